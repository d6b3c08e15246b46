#!/usr/bin/env bash
# The replay table across build types: the runs of tools/replay-cross-build.sh, recorded by the
# game in BUILD, verified by shardwick-verify built at -O0 (Debug), -O2 (RelWithDebInfo), -O3
# (Release), -Os (MinSizeRel), with ASan and UBSan, and in WebAssembly under node. Every
# column must give the hashes of the first, second by second. Heavy (five more builds of the
# simulation), so it is a script, not part of make test; the cross-build test there checks the
# test build against WebAssembly.
#   replay-build-table.sh [BUILD [OUT_DIR]]    (build, build-replay-table)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
out=${2:-build-replay-table}
jobs=${JOBS:-4}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac
web=${WEB:-$root/build-web}
make --no-print-directory build BUILD="$build" JOBS="$jobs" >/dev/null
verifiers=()
for kind in Debug:Debug RelWithDebInfo:RelWithDebInfo Release:Release MinSizeRel:MinSizeRel Sanitize:RelWithDebInfo; do
  name=${kind%%:*}
  type=${kind#*:}
  sanitize=OFF
  [ "$name" = Sanitize ] && sanitize=ON
  cmake -S "$root" -B "$out/$name" -DCMAKE_BUILD_TYPE="$type" -DSHARDWICK_SANITIZE=$sanitize -DSHARDWICK_TESTS=OFF \
    -DSHARDWICK_BENCH=OFF -DSHARDWICK_SERVER=OFF >"$out/$name.configure.log" 2>&1
  cmake --build "$out/$name" --target shardwick-verify -j "$jobs" >"$out/$name.build.log" 2>&1 \
    || { tail -30 "$out/$name.build.log"; echo "replay table: the $name build failed"; exit 1; }
  verifiers+=("$name=$out/$name/shardwick-verify")
done
exec bash "$root/tools/replay-cross-build.sh" "$build/shardwick" "$build/shardwick-verify" "$web" "$out/runs" \
  "${verifiers[@]}"
