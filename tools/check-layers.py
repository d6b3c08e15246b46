#!/usr/bin/env python3
"""Checks every C++ file's includes against the arrows of docs/layout.md.

Usage: check-layers.py [ROOT]. Prints one line per breach and exits 1 when there is any.
The table in docs/layout.md is the only statement of the rules: this script holds none.
"""
import os
import re
import sys

SOURCE_ROOTS = ("src", "server", "tests", "bench")
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANGLED = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)
# Headers of the window system and of the browser: the simulation must not see them.
SHELL_HEADER = re.compile(r"^(SDL|SDL2/|emscripten)")


class Layer:
    def __init__(self, name, folders, allows, sdl, sdl_files):
        self.name = name
        self.folders = folders
        self.allows = allows
        self.sdl = sdl
        self.sdl_files = sdl_files  # the files of a "no" layer that may still reach SDL

    def may_reach_sdl(self, rel):
        return self.sdl or any(rel == f"{folder}/{name}" for folder in self.folders for name in self.sdl_files)


def read_table(root):
    path = os.path.join(root, "docs", "layout.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    section = text.split("## Arrows", 1)
    if len(section) != 2:
        sys.exit(f"{path}: no '## Arrows' section")
    layers = []
    for line in section[1].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 4 or not line.lstrip().startswith("|") or cells[0] in ("layer", "") or set(cells[0]) <= set("-"):
            continue
        folders = re.findall(r"`([^`]+)`", cells[1])
        sdl = re.fullmatch(r"(yes|no)( but (`[^`]+`\s*)+)?", cells[3])
        if not sdl or not folders:
            sys.exit(f"{path}: cannot read the row for {cells[0]!r}")
        layers.append(Layer(cells[0], folders, cells[2].split(), sdl.group(1) == "yes", re.findall(r"`([^`]+)`", cells[3])))
    if not layers:
        sys.exit(f"{path}: the Arrows table is empty")
    return layers


def expand(layers):
    """Each layer's allowed layer names, with src/* and server/* spelled out."""
    by_name = {l.name: l for l in layers}
    out = {}
    for layer in layers:
        allowed = {layer.name}
        for token in layer.allows:
            if token.endswith("/*"):
                top = token[:-2] + "/"
                allowed |= {l.name for l in layers if all(f.startswith(top) or f == top[:-1] for f in l.folders)}
            elif token in by_name:
                allowed.add(token)
            else:
                sys.exit(f"docs/layout.md: layer {layer.name} names an unknown layer {token!r}")
        out[layer.name] = allowed
    return out


def layer_of(rel, layers):
    best, best_len = None, -1
    folder = os.path.dirname(rel)
    for layer in layers:
        for f in layer.folders:
            if (folder == f or folder.startswith(f + "/")) and len(f) > best_len:
                best, best_len = layer, len(f)
    return best


def include_roots(rel):
    """Where a quoted include of this file is looked for, as the build's include paths are."""
    top = rel.split("/", 1)[0]
    if rel.startswith("tests/server/"):
        return ["tests/server", "server", "src"]
    if rel.startswith("bench/server/"):
        return ["bench/server", "server", "src"]
    return {"src": ["src"], "server": ["server", "src"], "tests": ["tests", "src"], "bench": ["bench", "tests", "src"]}[top]


def source_files(root):
    for top in SOURCE_ROOTS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    layers = read_table(root)
    allowed = expand(layers)
    files = list(source_files(root))
    quoted, angled = {}, {}
    for rel in files:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        quoted[rel] = QUOTED.findall(text)
        angled[rel] = ANGLED.findall(text)

    def resolve(rel, inc):
        for base in [os.path.dirname(rel)] + include_roots(rel):
            candidate = os.path.normpath(os.path.join(base, inc)).replace(os.sep, "/")
            if candidate in quoted:
                return candidate
        return None

    edges = {rel: [(inc, resolve(rel, inc)) for inc in quoted[rel]] for rel in files}
    breaches = []
    for rel in files:
        layer = layer_of(rel, layers)
        if layer is None:
            breaches.append(f"{rel}: its folder is in no layer of docs/layout.md")
            continue
        for inc, target in edges[rel]:
            if target is None:
                continue  # not one of ours (a generated or system header)
            to = layer_of(target, layers)
            if to is not None and to.name not in allowed[layer.name]:
                breaches.append(f"{rel}: includes {target} ({layer.name} may not include {to.name})")
        if not layer.may_reach_sdl(rel):
            chain = shell_header_chain(rel, edges, angled)
            if chain:
                breaches.append(f"{rel}: reaches <{chain[-1]}> through " + " -> ".join(chain[:-1]) +
                                f" ({layer.name} includes no SDL or browser header)")
    for line in breaches:
        print(line)
    if breaches:
        print(f"check-layers: {len(breaches)} include(s) against docs/layout.md")
        return 1
    print(f"check-layers: {len(files)} files keep to the arrows of docs/layout.md")
    return 0


def shell_header_chain(start, edges, angled):
    """The include path from start to a window-system header, or None."""
    seen = {start}
    stack = [(start, [start])]
    while stack:
        rel, path = stack.pop()
        for header in angled[rel]:
            if SHELL_HEADER.match(header):
                return path + [header]
        for _, target in edges[rel]:
            if target is not None and target not in seen:
                seen.add(target)
                stack.append((target, path + [target]))
    return None


if __name__ == "__main__":
    sys.exit(main())
