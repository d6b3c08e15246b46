#!/usr/bin/env bash
# Long headless autoplay check, not part of `make test`: plays SECONDS (3600 by default) of
# seeded autoplay and prints the wall time, game seconds per wall second, heap allocations
# made after the first 10 s of play, and the resident memory at 600 s and at the end.
#   tools/longrun.sh [BINARY] [SECONDS] [SEED]
# Allocations are counted by a small malloc interposer built here (it needs cc); the count
# after 10 s is the count of the long run minus that of a 10 s run with the same seed, which
# plays the same first 10 s and exits the same way (no state file, whose size grows with play).
set -euo pipefail
bin=${1:-build/shardwick}
seconds=${2:-3600}
seed=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/count.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
static unsigned long long calls;
static void* (*real_malloc)(size_t);
static void* (*real_calloc)(size_t, size_t);
static void* (*real_realloc)(void*, size_t);
static char scratch[4096];
static size_t used;
void* malloc(size_t n) {
  if (!real_malloc) real_malloc = (void* (*)(size_t))dlsym(RTLD_NEXT, "malloc");
  ++calls;
  return real_malloc(n);
}
void* calloc(size_t a, size_t b) {
  if (!real_calloc) {
    /* dlsym itself may calloc before the real one is known */
    size_t n = (a * b + 15) & ~(size_t)15;
    if (used + n > sizeof scratch) return NULL;
    void* p = scratch + used;
    used += n;
    real_calloc = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "calloc");
    return p;
  }
  ++calls;
  return real_calloc(a, b);
}
void* realloc(void* p, size_t n) {
  if (!real_realloc) real_realloc = (void* (*)(void*, size_t))dlsym(RTLD_NEXT, "realloc");
  ++calls;
  return real_realloc(p, n);
}
void free(void* p) {
  static void (*real_free)(void*);
  if ((char*)p >= scratch && (char*)p < scratch + sizeof scratch) return;
  if (!real_free) real_free = (void (*)(void*))dlsym(RTLD_NEXT, "free");
  real_free(p);
}
__attribute__((destructor)) static void report(void) {
  const char* path = getenv("ALLOC_COUNT_FILE");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (f) { fprintf(f, "%llu\n", calls); fclose(f); }
}
C
cc -O2 -shared -fPIC -o "$work/count.so" "$work/count.c" -ldl

run() {  # seconds -> prints "wall_seconds max_rss_kb allocations"
  # The interposer goes to the game only, not to time(1), which would overwrite the count.
  /usr/bin/time -f '%e %M' -o "$work/time" \
    env ALLOC_COUNT_FILE="$work/allocs" LD_PRELOAD="$work/count.so" \
    "$bin" --headless --autoplay --seed "$seed" --seconds "$1" >/dev/null 2>&1
  echo "$(cat "$work/time") $(cat "$work/allocs")"
}

read -r _ _ warm_allocs < <(run 10)
read -r _ rss600 _ < <(run 600)
read -r wall rssEnd allocs < <(run "$seconds")
echo "game seconds:                 $seconds (seed $seed)"
echo "wall time:                    ${wall} s"
awk -v g="$seconds" -v w="$wall" 'BEGIN { printf "game seconds per wall second: %.0f\n", (w > 0 ? g / w : 0) }'
echo "allocations after 10 s:       $((allocs - warm_allocs))"
echo "resident memory at 600 s:     $((rss600 / 1024)) MB"
echo "resident memory at $seconds s:    $((rssEnd / 1024)) MB"
