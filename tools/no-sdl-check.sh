#!/usr/bin/env bash
# Fails when the program needs SDL (or any SDL library) at run time or has SDL symbols in it:
# the replay verifier and the server must build and run where SDL is not installed.
set -euo pipefail
bin="$1"
needed=$(readelf -d "$bin" | grep NEEDED || true)
if grep -qi sdl <<<"$needed"; then
  echo "$bin needs SDL:"; grep -i sdl <<<"$needed"; exit 1
fi
if nm -C "$bin" 2>/dev/null | grep -q ' SDL_'; then
  echo "$bin holds SDL symbols:"; nm -C "$bin" | grep ' SDL_' | head; exit 1
fi
echo "$bin: no SDL ($(grep -c NEEDED <<<"$needed") libraries needed: $(sed -E 's/.*\[(.*)\]/\1/' <<<"$needed" | tr '\n' ' '))"
