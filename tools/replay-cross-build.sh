#!/usr/bin/env bash
# The same replay plays the same in the native build and in the WebAssembly build under node:
# runs recorded here (autoplay; a random tapper that loses its lives; a script with a pause,
# the pause card's Menu, a chest opened and a second run) are verified by both builds, and
# every per-second hash of the two playbacks must be identical. Prints the table.
# Exit 77 (ctest's skip) only where the web toolchain cannot be installed.
#   replay-cross-build.sh SHARDWICK NATIVE_VERIFY WEB_BUILD_DIR OUT_DIR [NAME=VERIFY]...
# Each NAME=VERIFY after them (another build of shardwick-verify: -O0, -O3, sanitizers...) is
# held to the same hashes as one more column. WEB_BUILD_DIR "-": no WebAssembly column.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$1
native=$2
web=$3
out=$4
shift 4
extra=("$@")
rm -rf "$out"
mkdir -p "$out"

wasm=""
if [ "$web" != - ]; then
  rc=0
  bash "$root/tools/web-build.sh" "$web" >"$out/build.log" 2>&1 || rc=$?
  if [ $rc -eq 3 ]; then
    echo "replay cross-build: SKIPPED: the web toolchain cannot be installed on this machine ($(tail -1 "$out/build.log"))"
    exit 77
  fi
  [ $rc -ne 0 ] && { tail -40 "$out/build.log"; echo "replay cross-build: the web build failed"; exit 1; }
  wasm=$web/shardwick-verify.js
  [ -s "$wasm" ] || { echo "replay cross-build: $wasm was not built"; exit 1; }
fi

tapper() { bash "$root/tools/tapper.sh" "$@"; }

declare -A cases
cases[autoplay]="--seed 5 --seconds 60 --autoplay"
cases[tapper]="--seed 8 --seconds 120 --tap 0.5:startButton $(tapper 8 120)"
cases[pauseMenuChest]="--seed 3 --seconds 30 --tap 0.5:startButton --tap 1:left --tap 1.4:left --tap 1.9:left
  --tap 2.3:left --tap 2.6:left --tap 3.1:left --tap 3.5:left --key 4:P --tap 5:menuButton --tap 7.5:chestButton
  --tap 9:openSpriteCase --tap 11:closeLootBoxMenu --tap 13.5:startButton --tap 15:right --tap 16:left --key 17:P
  --key 18:P --tap 19:right --tap 20:left --tap 21:right --tap 23:left"

failed=0
header=""
for e in "${extra[@]}"; do header="$header ${e%%=*}"; done
printf '%-16s %8s %8s %6s %6s %8s  %s%s\n' case seconds hashes lost score native wasm "$header"
for name in autoplay tapper pauseMenuChest; do
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$out/$name-data" --record "$out/$name.swr" ${cases[$name]} \
    >"$out/$name.record.log" 2>&1 || { cat "$out/$name.record.log"; echo "replay cross-build: $name was not recorded"; exit 1; }
  "$native" --hashes "$out/$name.swr" >"$out/$name.native.json" 2>"$out/$name.native.err" || true
  if [ -n "$wasm" ]; then
    NODE_PATH=${NODE_PATH:-/usr/share/nodejs} node "$wasm" --hashes "$out/$name.swr" >"$out/$name.wasm.json" \
      2>"$out/$name.wasm.err" || true
  else
    cp "$out/$name.native.json" "$out/$name.wasm.json"
    : >"$out/$name.wasm.err"
  fi
  read -r ok_n secs n_hashes lost score < <(python3 -c '
import json,sys
j=json.load(open(sys.argv[1]))
print(j["ok"], j["seconds"], len(j["hashes"]), j["lost"], j["score"])' "$out/$name.native.json")
  ok_w=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["ok"])' "$out/$name.wasm.json" 2>/dev/null || echo "none")
  # Both playbacks, hash by hash: the same JSON line, hashes and all.
  same=yes
  cmp -s "$out/$name.native.json" "$out/$name.wasm.json" || same=no
  columns=""
  for e in "${extra[@]}"; do
    label=${e%%=*}
    "${e#*=}" --hashes "$out/$name.swr" >"$out/$name.$label.json" 2>"$out/$name.$label.err" || true
    if cmp -s "$out/$name.native.json" "$out/$name.$label.json"; then
      columns="$columns same"
    else
      columns="$columns DIFF"
      same=no
      echo "  $label: $(head -c 400 "$out/$name.$label.json") $(tail -c 600 "$out/$name.$label.err")"
    fi
  done
  [ -n "$wasm" ] || ok_w=-
  printf '%-16s %8s %8s %6s %6s %8s  %s%s\n' "$name" "$secs" "$n_hashes" "$lost" "$score" "$ok_n" "$ok_w (same: $same)" "$columns"
  if [ "$ok_n" != True ] || { [ -n "$wasm" ] && [ "$ok_w" != True ]; } || [ "$same" != yes ]; then
    failed=1
    echo "  native: $(head -c 400 "$out/$name.native.json") $(head -c 400 "$out/$name.native.err")"
    echo "  wasm:   $(head -c 400 "$out/$name.wasm.json") $(tail -c 400 "$out/$name.wasm.err")"
  fi
done
# The tapper is there to lose: a run that ends by the rules, not by the clock.
grep -q '"lost":true' "$out/tapper.native.json" || { echo "replay cross-build: the tapper's run did not end"; failed=1; }
if [ $failed -eq 0 ]; then
  echo "replay cross-build: every per-second hash identical, native${extra:+ (every build)}${wasm:+ and WebAssembly}"
fi
exit $failed
