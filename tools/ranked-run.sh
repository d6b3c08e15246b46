#!/usr/bin/env bash
# A native player's ranked run against a games server, as a script plays it: one visit for its
# tickets, then a run in real time from the start button with throws to both sides. Prints the
# player's name and the run's score as the world board has them; fails when the run was not ranked.
#   ranked-run.sh GAME SERVER_URL OUT_DIR
set -euo pipefail
game=$1
url=$2
out=$3
mkdir -p "$out"
native() {
  "$game" --headless --seed 7 --data-dir "$out/native" --server "$url" --realtime --state-out "$out/native.json" "$@" \
    >>"$out/native.log" 2>&1
}
native --seconds 2.5
throws=()
for i in $(seq 0 23); do
  t=$((20 + 4 * i))
  side=left
  [ $((i % 2)) -eq 1 ] && side=right
  throws+=(--tap "$((t / 10)).$((t % 10)):$side")
done
native --seconds 40 --tap 0.5:startButton "${throws[@]}"
python3 - "$out/native.json" <<'PY' || { cat "$out/native.log" >&2; exit 1; }
import json, sys
o = json.load(open(sys.argv[1]))["online"]
mine = [r for r in o["global"] if r["me"]]
if o["lastRunRank"] is None or not mine:
    sys.exit("ranked-run: the run was not ranked: " + json.dumps(o))
print(o["name"], mine[0]["score"])
PY
