#!/usr/bin/env bash
# The browser build served by the games server, with a score a native game sent first: the
# page, held as a phone in headless Chromium, shows it on its world board. Exit 77 (ctest's
# skip) only where the web toolchain or puppeteer cannot be installed.
#   web-online.sh WEB_BUILD_DIR SERVER GAME OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$1
server_bin=$2
game=$3
out=$4
skip() {
  echo "web online: SKIPPED: $*"
  exit 77
}
rm -rf "$out"
mkdir -p "$out"
rc=0
bash "$root/tools/web-build.sh" "$web" >"$out/build.log" 2>&1 || rc=$?
[ $rc -eq 3 ] && skip "the web toolchain cannot be installed on this machine ($(tail -1 "$out/build.log"))"
[ $rc -ne 0 ] && { tail -40 "$out/build.log"; echo "web online: the browser build failed"; exit 1; }
tests=$root/web/test
if [ ! -d "$tests/node_modules/puppeteer-core" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >"$out/npm.log" 2>&1) ||
    skip "puppeteer-core cannot be installed ($(tail -1 "$out/npm.log"))"
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url=http://127.0.0.1:$port/
"$server_bin" --listen "127.0.0.1:$port" --db "sqlite:$out/games.db" --web "$web" >"$out/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
bash "$root/tools/wait-healthy.sh" "${url%/}" $server "$out/server.log"
ranked=$(bash "$root/tools/ranked-run.sh" "$game" "$url" "$out")
read -r name score <<<"$ranked"
echo "web online: the native game's run is on the board: $name $score"
node "$tests/online.mjs" "$url" "$out" "$name" "$score"
