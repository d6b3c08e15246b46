#!/usr/bin/env bash
# The whole replay table by hand: the build types of tools/replay-build-types.sh (the
# replay_build_types test) and the WebAssembly verifier under node in one table.
#   replay-build-table.sh [BUILD [OUT_DIR]]    (build, build-replay-table)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
out=${2:-build-replay-table}
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac
make --no-print-directory build BUILD="$build" JOBS="${JOBS:-4}" >/dev/null
exec bash "$root/tools/replay-build-types.sh" "$build/shardwick" "$build/shardwick-verify" "$out" \
  "${WEB:-$root/build-web}"
