#!/usr/bin/env bash
# The page's first frame at a phone's pixel ratio: serves a browser build on 127.0.0.1 (gzipped,
# as tools/web-serve.py serves it) and loads it N times in Debian's Chromium set up as a phone.
# Usage: bench/start/web-start.sh [WEB_BUILD_DIR] [N] [--no-gpu]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web=${1:-$root/build-web}
runs=${2:-7}
log=$(mktemp)
WEB_SERVE_QUIET=1 python3 "$root/tools/web-serve.py" "$web" 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$log"; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/bench/start/web-first-frame.mjs" "${url}index.html" "$runs" "${@:3}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
