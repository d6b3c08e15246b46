#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only, as a static host would: the right type for
.wasm, gzip for clients that take it, and no caching by the browser itself (the game's service
worker does that).  Usage: web-serve.py FOLDER [PORT]  (port 0 picks a free one)."""
import gzip
import http.server
import os
import sys
from functools import partial

COMPRESS = {".wasm", ".js", ".data", ".html", ".json", ".webmanifest", ".svg"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }
    packed = {}  # path -> (mtime, gzip bytes)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in COMPRESS or "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        mtime = os.stat(path).st_mtime
        cached = self.packed.get(path)
        if cached is None or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), 6))
            self.packed[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        if os.environ.get("WEB_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"web-serve: no page in {folder}; run make web first")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), partial(Handler, directory=folder))
    print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
