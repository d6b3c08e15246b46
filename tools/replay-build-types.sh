#!/usr/bin/env bash
# The replay table across build types: the runs of tools/replay-cross-build.sh, recorded by the
# game of this build, played by its own verifier (-O2) and by shardwick-verify built again at
# -O0 (with the asserts on), -O3, -Os and -O1 with ASan and UBSan. Every column must give the
# first column's hashes, second by second. With WEB_BUILD_DIR the WebAssembly verifier under
# node is one more column.
#   replay-build-types.sh SHARDWICK NATIVE_VERIFY OUT_DIR [WEB_BUILD_DIR]
# Only the verifier and the libraries under it are built, all four builds under one make so
# they share its job slots (JOBS, half the cores by default), and they are kept in OUT_DIR/verifiers: a
# second run rebuilds only what changed. No -g in them: the debug information changes no code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$1
native=$2
out=$3
web=${4:--}
cores=$(nproc 2>/dev/null || echo 4)
jobs=${JOBS:-$((cores > 4 ? cores / 2 : 2))}
mkdir -p "$out/verifiers"
out=$(cd "$out" && pwd)

# NAME:CMAKE_BUILD_TYPE:SANITIZE:FLAGS, the slowest to build first.
types=("Sanitize:RelWithDebInfo:ON:-O1 -DNDEBUG" "Release:Release:OFF:-O3 -DNDEBUG"
  "MinSizeRel:MinSizeRel:OFF:-Os -DNDEBUG" "Debug:Debug:OFF:-O0")
rules=""
verifiers=()
for t in "${types[@]}"; do
  IFS=: read -r name type sanitize flags <<<"$t"
  dir=$out/verifiers/$name
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$type")
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "-DCMAKE_CXX_FLAGS_$upper=$flags" \
    -DSHARDWICK_SANITIZE="$sanitize" -DSHARDWICK_TESTS=OFF -DSHARDWICK_BENCH=OFF -DSHARDWICK_SERVER=OFF \
    >"$dir.configure.log" 2>&1 || { tail -20 "$dir.configure.log"; echo "replay build types: $name does not configure"; exit 1; }
  rules="$rules$name:
	+@\$(MAKE) --no-print-directory -C '$dir' shardwick-verify >'$dir.build.log' 2>&1 || { tail -30 '$dir.build.log'; echo 'replay build types: the $name build failed'; exit 1; }
"
  verifiers+=("$name=$dir/shardwick-verify")
done
started=$SECONDS
names=$(for t in "${types[@]}"; do printf '%s ' "${t%%:*}"; done)
# Niced: beside the suite's other tests it takes the cores they leave idle.
printf 'all: %s\n%s' "$names" "$rules" | nice -n 10 make --no-print-directory -j "$jobs" -f - all
echo "replay build types: the verifiers built in $((SECONDS - started)) s (JOBS=$jobs)"
exec bash "$root/tools/replay-cross-build.sh" "$game" "$native" "$web" "$out/runs" "${verifiers[@]}"
