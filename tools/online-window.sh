#!/usr/bin/env bash
# The leaderboard screen in the game's window on a virtual display, signed in to a games server
# that holds a native player's ranked run, and then with the server gone: both pictures and a
# contact sheet of the two in OUT_DIR. Exit 77 (ctest's skip) where there is no Xvfb.
#   online-window.sh SERVER GAME OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
server_bin=$1
game=$2
out=$3
command -v xvfb-run >/dev/null || { echo "online window: SKIPPED: no xvfb-run"; exit 77; }
rm -rf "$out"
mkdir -p "$out"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url=http://127.0.0.1:$port
"$server_bin" --listen "127.0.0.1:$port" --db "sqlite:$out/games.db" >"$out/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
bash "$root/tools/wait-healthy.sh" "$url" $server "$out/server.log"
ranked=$(bash "$root/tools/ranked-run.sh" "$game" "$url" "$out")
read -r name score <<<"$ranked"

window() {
  local shown=$1
  shift
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1100x24" "$game" --seed 3 --data-dir "$out/window" \
    --server "$url" --tap 1.5:leaderboardButton --screenshot "3.5:$out/leaderboard-$shown.png" \
    --state-out "$out/$shown.json" --seconds 4 "$@" >>"$out/window.log" 2>&1
}
window online
kill $server
wait $server || true
window offline

python3 - "$out" "$name" "$score" <<'PY' || { cat "$out/window.log"; exit 1; }
import json, sys
out, name, score = sys.argv[1], sys.argv[2], int(sys.argv[3])
for shown, status in (("online", "online"), ("offline", "offline")):
    s = json.load(open(f"{out}/{shown}.json"))
    o = s["online"]
    assert s["overlay"] == "leaderboard", (shown, s["overlay"])
    assert o["status"] == status, (shown, o["status"])
    # Offline, the board last seen stays on show.
    assert any(r["name"] == name and r["score"] == score for r in o["global"]), (shown, o["global"])
PY
montage -label '%t' -pointsize 18 -tile 2x1 -geometry +8+8 -background '#202020' -fill white \
  "$out/leaderboard-online.png" "$out/leaderboard-offline.png" "$out/contact-sheet.png"
echo "online window: $name $score on the board online and offline; $out/contact-sheet.png"
