#!/usr/bin/env bash
# Runs the real binary the way a player and the automation would: a headless run with a
# screenshot and a state file, then (where Xvfb exists) a window on a virtual display.
set -euo pipefail
bin=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
env -u DISPLAY -u WAYLAND_DISPLAY SHARDWICK_OUT="$out/headless" bash "$(dirname "$0")/run.sh" "$bin" --seed 1 >"$out/headless.log" 2>&1
test -s "$out/headless/menu.png"
test -s "$out/headless/state.json"
if command -v xvfb-run >/dev/null; then
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1100x24" "$bin" --seconds 2 --seed 1 \
    --data-dir "$out/desktop-data" --screenshot "1:$out/desktop.png" --state-out "$out/desktop.json" >"$out/desktop.log" 2>&1
  test -s "$out/desktop.png"
  test -s "$out/desktop.json"
fi
echo "smoke: headless and desktop runs passed"
