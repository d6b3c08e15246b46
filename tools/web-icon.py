#!/usr/bin/python3
"""Draws the game's icon: a four-pointed throwing star on the night sky of the backdrop, as an
SVG and as PNGs at the sizes home screens ask for.  Usage: web-icon.py OUT_DIR"""
import math
import pathlib
import struct
import sys
import zlib

TOP, BOTTOM = (0x1B, 0x21, 0x40), (0x46, 0x2F, 0x6A)
STAR = (0xEE, 0xF1, 0xF7)
OUTER, INNER, HOLE = 0.40, 0.12, 0.045  # fractions of the side
TURN = math.radians(12)  # a little spin, as in flight
SIZES = (192, 512)


def star_points():
    pts = []
    for i in range(8):
        r = OUTER if i % 2 == 0 else INNER
        a = TURN + i * math.pi / 4 - math.pi / 2
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    return pts


def edge_distance(x, y, pts):
    """Signed distance to the star's outline (positive inside), valid near the edge."""
    inside = False
    best = 1e9
    n = len(pts)
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best if inside else -best


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw(size):
    pts = star_points()
    rows = []
    for j in range(size):
        y = (j + 0.5) / size
        sky = mix(TOP, BOTTOM, y)
        row = bytearray([0])
        for i in range(size):
            x = (i + 0.5) / size
            cover = max(0.0, min(1.0, 0.5 + edge_distance(x, y, pts) * size))
            hole = max(0.0, min(1.0, 0.5 + (HOLE - math.hypot(x - 0.5, y - 0.5)) * size))
            row += bytes(mix(sky, STAR, cover * (1 - hole)))
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    head = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def svg():
    pts = " ".join(f"{x * 512:.1f},{y * 512:.1f}" for x, y in star_points())
    hex_ = lambda c: "#%02x%02x%02x" % c
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{hex_(TOP)}"/><stop offset="1" stop-color="{hex_(BOTTOM)}"/></linearGradient></defs>
<rect width="512" height="512" fill="url(#sky)"/>
<polygon points="{pts}" fill="{hex_(STAR)}"/>
<circle cx="256" cy="256" r="{HOLE * 512:.1f}" fill="{hex_(mix(TOP, BOTTOM, 0.5))}"/>
</svg>
"""


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "icon.svg").write_text(svg())
    for size in SIZES:
        (out / f"icon-{size}.png").write_bytes(draw(size))


if __name__ == "__main__":
    main()
