#!/usr/bin/env bash
# A random tapper's script for the game's command line: presses at uneven gaps (0.12 to 0.51 s)
# to both sides from 1 s until UNTIL, from a small generator of its own, the same on every
# machine. It loses its lives: a run that ends by the rules, not by the clock.
#   tapper.sh SEED UNTIL    prints --tap T:left|right ...
set -euo pipefail
awk -v seed="$1" -v until="$2" 'BEGIN {
  s = seed; t = 1.0
  while (t < until) {
    s = (s * 1103515245 + 12345) % 2147483648; side = (int(s / 65536) % 2) ? "right" : "left"
    printf "--tap %.3f:%s ", t, side
    s = (s * 1103515245 + 12345) % 2147483648; t += 0.12 + (int(s / 65536) % 40) / 100.0
  }
}'
