#!/usr/bin/env bash
# The window's first frame, the game against the floor program, on the clock both print (from
# SDL's start): runs them in turn N times on the display in $DISPLAY and prints each median.
# The floor with one screen-sized picture drawn is timed too: what any drawn first frame costs.
# Usage: bench/start/window-start.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?build folder}
runs=${2:-11}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shown() { "$@" 2>&1 | sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p'; }
: >"$data/game"
: >"$data/floor"
: >"$data/picture"
for _ in $(seq "$runs"); do
  shown "$build/shardwick" --seconds 0.01 --data-dir "$data/d" >>"$data/game"
  shown "$build/shardwick_window_floor" >>"$data/floor"
  shown "$build/shardwick_window_floor" --picture >>"$data/picture"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
g=$(median "$data/game")
f=$(median "$data/floor")
p=$(median "$data/picture")
awk -v g="$g" -v f="$f" -v p="$p" -v n="$runs" 'BEGIN {
  printf "window first frame, median of %d: game %d ms, floor %d ms, ratio %.2f; floor with a picture %d ms, ratio %.2f\n", n, g, f, g / f, p, p / f }'
