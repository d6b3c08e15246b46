#!/usr/bin/env bash
# Watch in the game's window on a virtual display: a run is lost, WATCH is pressed, the run
# plays again and ends as it ended, and the game comes back with its menu and result as they
# were. The run's recording, played by the verifier headless, must end with the same score as
# the run and its playback in the window. Pictures of the playback and of the menu after it in
# OUT_DIR. Exit 77 (ctest's skip) where there is no Xvfb.
#   watch-window.sh GAME VERIFY OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$1
verify=$2
out=$3
command -v xvfb-run >/dev/null || { echo "watch window: SKIPPED: no xvfb-run"; exit 77; }
rm -rf "$out"
mkdir -p "$out"

# The tapper's run is lost at about 15 s; WATCH waits for the menu to be back.
# shellcheck disable=SC2046
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1100x24" "$game" --seed 8 --data-dir "$out/data" \
  --record "$out/run.swr" --tap 0.5:startButton $(bash "$root/tools/tapper.sh" 8 14.8) --tap 17.5:watchButton \
  --screenshot "25:$out/watching.png" --screenshot "36:$out/back.png" --state-out "$out/state.json" --seconds 36.5 \
  >"$out/window.log" 2>&1 || { tail -30 "$out/window.log"; echo "watch window: the game failed"; exit 1; }
"$verify" "$out/run.swr" >"$out/verify.json" || { cat "$out/verify.json"; echo "watch window: the recording does not verify"; exit 1; }

python3 - "$out" <<'PY' || { tail -30 "$out/window.log"; exit 1; }
import json, re, sys
out = sys.argv[1]
log = open(f"{out}/window.log").read()
state = json.load(open(f"{out}/state.json"))
verified = json.load(open(f"{out}/verify.json"))
watching, ended, back = (log.find(s) for s in ("replay: watching the last run", "replay: the watched run ended",
                                                "replay: back to the game"))
assert 0 <= watching < ended < back, ("watch, its end and the way back, in that order", watching, ended, back)
watched = float(re.search(r"the watched run ended with score (\S+)", log).group(1))
assert verified["lost"], verified
assert watched == verified["scoreExact"], ("the window's playback ends as the recording", watched, verified)
assert not state["watching"] and not state["isStartGame"], "back in the menu"
assert state["lastScore"] == verified["scoreExact"], ("the menu shows the run it showed", state["lastScore"], verified)
assert state["bestScore"] == verified["scoreExact"], ("the best is the run", state["bestScore"])
assert any(l["name"] == "watchButton" for l in state["labels"]), "the result card keeps its buttons"
print(f"watch window: the run ({verified['score']} points, {verified['seconds']} s) played again in the window "
      "and the menu came back as it was")
PY
test -s "$out/watching.png" && test -s "$out/back.png"
