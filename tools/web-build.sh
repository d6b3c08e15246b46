#!/usr/bin/env bash
# make web: installs what is missing, builds or reuses the dependency prefix (cached outside the
# clone), builds the game with emscripten and leaves a servable page in build-web/ (or $1).
# Exit code 3: the web toolchain cannot be had on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
bash tools/web-setup.sh
prefix=$(bash tools/web-deps.sh | tail -1)
# The linker's JS optimiser needs Debian's acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$out/assets"
abs_out=$(cd "$out" && pwd)

# The font, cut to the characters the game draws; redone when the game's texts may have changed.
font=$abs_out/assets/font.ttf
if [ ! -s "$font" ] || [ tools/web-font.py -nt "$font" ] || [ -n "$(find src -newer "$font" -name '*.h' -print -quit)" ]; then
  full=${SHARDWICK_FONT:-$(fc-match -f '%{file}' 'DejaVu Sans:bold')}
  /usr/bin/python3 tools/web-font.py "$full" src "$font"
fi
if [ ! -s "$out/icon-512.png" ] || [ tools/web-icon.py -nt "$out/icon-512.png" ]; then
  /usr/bin/python3 tools/web-icon.py "$out"
fi

# CMake keeps the folders it found each library in: a new prefix (a changed recipe) needs a fresh cache.
if [ -f "$out/CMakeCache.txt" ] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$prefix" "$out/CMakeCache.txt"; then
  rm -f "$out/CMakeCache.txt"
fi
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSHARDWICK_WEB_FONT="$font" >"$out/configure.log" 2>&1 ||
  { tail -30 "$out/configure.log" >&2; exit 1; }
# The game, and its verifier for node (the cross-build replay test runs it).
cmake --build "$out" -j "$jobs" --target shardwick shardwick-verify

cp web/index.html web/device.js web/manifest.webmanifest "$out/"
# A new build gets a new cache in the service worker; an unchanged one keeps it.
version=$(cat "$out"/shardwick.js "$out"/shardwick.wasm "$out"/shardwick.data web/index.html web/device.js web/manifest.webmanifest \
  web/sw.js | sha256sum | cut -c1-12)
sed "s/@VERSION@/$version/" web/sw.js >"$out/sw.js.tmp" && mv "$out/sw.js.tmp" "$out/sw.js"

total=0
for f in shardwick.wasm shardwick.js shardwick.data; do
  n=$(gzip -9c "$out/$f" | wc -c)
  total=$((total + n))
  printf 'web: %-16s %9d bytes, %8d gzip\n' "$f" "$(stat -c %s "$out/$f")" "$n"
done
awk -v t="$total" 'BEGIN { printf "web: download %d bytes gzip (%.2f MB)\n", t, t / 1048576 }'
echo "web: page in $out/index.html; make serve-web serves it"
