#!/usr/bin/env bash
# Fuzzes the replay reader (and the verifier behind it) with libFuzzer under ASan and UBSan:
#   tools/fuzz-replay.sh [SECONDS]   (default 300)
# Starts from tests/replay/corpus and merges what it finds back into it, kept small; a crash
# leaves its input in build-fuzz/findings/ and fails. Commit the corpus: ReplayCorpusTest
# plays every file of it in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
out=build-fuzz
jobs=${JOBS:-4}
mkdir -p "$out"
CXX=${CXX_FUZZ:-clang++} cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHARDWICK_FUZZ=ON \
  -DSHARDWICK_TESTS=OFF -DSHARDWICK_BENCH=OFF >"$out/configure.log" 2>&1 || { tail -20 "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs" --target shardwick_replay_fuzz
mkdir -p "$out/new" "$out/findings"
corpus=tests/replay/corpus
"$out/shardwick_replay_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/findings/" -print_final_stats=1 "$out/new" "$corpus"
# Keep only inputs that add coverage to what the corpus already has.
"$out/shardwick_replay_fuzz" -merge=1 "$corpus" "$out/new" >"$out/merge.log" 2>&1
echo "fuzz-replay: $(ls "$corpus" | wc -l) inputs in $corpus"
