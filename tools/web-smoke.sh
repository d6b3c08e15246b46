#!/usr/bin/env bash
# The web smoke: builds the browser build when needed (the dependency prefix comes from the
# cache outside the clone once built), serves it on 127.0.0.1 and plays it in headless
# Chromium: the smoke run, the phone held in the hand (every button by finger, a turn
# sideways, the device features) and Lighthouse's audit; and checks that the font has every
# language's letters. With the native game, a run it shares is opened by its link and must play
# in the page to the same end. Exit 77 (ctest's skip) only where the web toolchain cannot be
# installed.
#   web-smoke.sh WEB_BUILD_DIR OUT_DIR [SHARDWICK]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$1
out=$2
game=${3:-}
skip() {
  echo "web smoke: SKIPPED: $*"
  exit 77
}
mkdir -p "$out"
rc=0
bash "$root/tools/web-build.sh" "$web" >"$out/build.log" 2>&1 || rc=$?
[ $rc -eq 3 ] && skip "the web toolchain cannot be installed on this machine ($(tail -1 "$out/build.log"))"
[ $rc -ne 0 ] && { tail -40 "$out/build.log"; echo "web smoke: the browser build failed"; exit 1; }
grep '^web: download' "$out/build.log"

tests=$root/web/test
/usr/bin/python3 "$root/tools/web-font.py" --covers "$web/assets/font.ttf"

if [ ! -d "$tests/node_modules/puppeteer-core" ] || [ ! -d "$tests/node_modules/lighthouse" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >"$out/npm.log" 2>&1) ||
    skip "puppeteer-core and lighthouse cannot be installed ($(tail -1 "$out/npm.log"))"
fi

WEB_SERVE_QUIET=1 python3 "$root/tools/web-serve.py" "$web" 0 >"$out/serve.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out/serve.log" || true)
  [ -n "$url" ] && break
  kill -0 $server 2>/dev/null || { cat "$out/serve.log"; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "web smoke: the server did not start"; exit 1; }
failed=0
for script in smoke phone audit; do
  echo "web $script:"
  node "$tests/$script.mjs" "${url}index.html" "$out" || { echo "web $script: FAILED"; failed=1; }
done
if [ -n "$game" ]; then
  # The tapper's run is lost at about 15 s; SHARE waits for the menu to be back.
  # shellcheck disable=SC2046
  "$game" --headless --seed 8 --data-dir "$out/shared-run" --tap 0.5:startButton $(bash "$root/tools/tapper.sh" 8 14.8) \
    --tap 17.5:shareRunButton --seconds 18 --state-out "$out/shared-run.json" >"$out/shared-run.log" 2>&1 ||
    { tail -20 "$out/shared-run.log"; echo "web replay: the native run failed"; exit 1; }
  echo "web replay:"
  node "$tests/replay.mjs" "${url}index.html" "$out" "$out/shared-run.json" || { echo "web replay: FAILED"; failed=1; }
fi
exit $failed
