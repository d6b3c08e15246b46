#!/usr/bin/env bash
# Starts the game: in a window where a display exists, otherwise a short headless run that
# leaves screenshots and a state file behind (the game prints where they are).
set -euo pipefail
bin=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
out=${SHARDWICK_OUT:-build/headless}
mkdir -p "$out"
echo "No display found: running headless for 20 s of game time."
exec "$bin" --headless --autoplay --seconds 20 --screenshot "1:$out/menu.png" --screenshot "12:$out/run.png" \
  --state-out "$out/state.json" --data-dir "$out/data" "$@"
