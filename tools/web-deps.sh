#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType,
# libpng, zlib, Box2D) with emscripten from Debian's source packages, into a prefix cached
# outside the clone: ${XDG_CACHE_HOME:-~/.cache}/shardwick-web/<key>, where the key names the
# source packages' versions, the compiler and this recipe. A second clone, or CI on the same
# machine, finds it built. Prints the prefix as its last line.
# Emscripten's own ports would download their sources, so they are not used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_CACHE=${EM_CACHE:-}
sources=(zlib libpng1.6 freetype box2d libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image)
headers=(nlohmann-json3-dev libcli11-dev)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Bump when the steps below change what ends up in the prefix.
recipe=4

log() { echo "web-deps: $*" >&2; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/shardwick-web

# One line per source package: its .dsc name, which carries the exact version apt would fetch.
source_names() {
  { flock -s "${TMPDIR:-/tmp}/shardwick-apt.lock" apt-get source --print-uris -qq "${sources[@]}" 2>/dev/null || true; } | { grep -o "[^/ ']*\.dsc'" || true; } |
    tr -d "'" | sort
}
dscs=
for attempt in 1 2 3; do
  dscs=$(source_names)
  [ "$(echo "$dscs" | grep -c .)" -eq ${#sources[@]} ] && break
  dscs=
  # apt's lists may be mid-update by another process on the machine.
  sleep $((attempt * 2))
done
if [ -z "$dscs" ]; then
  newest=$(ls -td "$cache"/*/prefix/.complete 2>/dev/null | head -1 || true)
  if [ -n "$newest" ]; then
    log "apt cannot name the source packages now; using the newest built prefix"
    dirname "$newest"
    exit 0
  fi
  log "cannot find the source packages (is there a deb-src entry?)"
  exit 3
fi
hdrs=$(dpkg-query -W "${headers[@]}")
# Careful: not head, which leaves emcc writing into a closed pipe now and then; under pipefail
# that failed the whole web build with nothing in its log.
emver=$(emcc --version 2>/dev/null | sed -n 1p)
key=$( { echo "$dscs"; echo "$hdrs"; echo "$emver"; echo "recipe $recipe"; } | sha256sum | cut -c1-16)
root=$cache/$key
prefix=$root/prefix
mkdir -p "$root"

# Two builds at once (make web beside the test's own) wait for each other rather than collide.
exec 9>"$root/lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log "building the dependency prefix in $root (a few minutes, once)"
rm -rf "$root/src" "$root/build" "$prefix"
mkdir -p "$root/src" "$root/build" "$prefix/include"
# apt warns that root downloads unsandboxed into a folder its own user cannot enter; harmless.
( cd "$root/src" && apt-get source --download-only -qq "${sources[@]}" 2>&1 >/dev/null | grep -v unsandboxed >&2 || true )
for p in "${sources[@]}"; do
  ls "$root/src/${p}_"*.orig.tar.* >/dev/null 2>&1 || { log "the source package $p could not be fetched"; exit 3; }
done

# The upstream tarball of each package is enough: Debian's patches are about packaging.
unpack() {
  local pkg=$1 tarball dir
  tarball=$(ls "$root/src/${pkg}_"*.orig.tar.* | head -1)
  dir=$root/build/$pkg-src
  mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=1
  if declare -F "prepare_$pkg" >/dev/null; then "prepare_$pkg" "$dir"; fi
  echo "$dir"
}

cmake_build() {
  local pkg=$1 src
  shift
  src=$(unpack "$pkg")
  log "$pkg"
  emcmake cmake -S "$src" -B "$root/build/$pkg" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$root/build/$pkg.log" 2>&1 || { tail -30 "$root/build/$pkg.log" >&2; exit 1; }
  cmake --build "$root/build/$pkg" -j "$jobs" >>"$root/build/$pkg.log" 2>&1 || { tail -30 "$root/build/$pkg.log" >&2; exit 1; }
  cmake --install "$root/build/$pkg" >>"$root/build/$pkg.log" 2>&1 || { tail -30 "$root/build/$pkg.log" >&2; exit 1; }
}

build_zlib() {
  local src
  src=$(unpack zlib)
  log zlib
  # Its tarball lacks files that its CMake build expects; the configure script works.
  ( cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" install ) \
    >"$root/build/zlib.log" 2>&1 || { tail -30 "$root/build/zlib.log" >&2; exit 1; }
}

# The page downloads every byte of these libraries, so they are built for size (-Os: nothing the
# page does each frame was measurably slower) and without the parts it never calls.
# SDL2 first and alone: its configure checks are most of the time, and the rest need it. Left
# out: the C library's iconv (SDL's own converts between the UTF forms, all the game needs; musl's
# brings tables for every legacy Asian charset, about a tenth of the page), YUV, RLE and palette
# blits, and the subsystems the game never starts. The software renderer stays: it is the page's
# fallback where the browser has no WebGL.
build_sdl2() {
  export CFLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0"
  cmake_build libsdl2 -DCMAKE_BUILD_TYPE=MinSizeRel -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_SYSTEM_ICONV=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
}

# FreeType reads only the game's own font, a hinted TrueType file (tools/web-font.py keeps its
# bytecode, so the autofitter is never asked for either): the TrueType driver and the smooth
# renderer are registered, every other font format and renderer is left out, and so are the
# options only those formats use. Each glyph renders exactly as with the full library.
prepare_freetype() {
  cat >"$1/include/freetype/config/ftmodule.h" <<'MODULES'
/* The modules the browser build registers (tools/web-deps.sh). */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  local option
  for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
    FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_GX_VAR_SUPPORT \
    TT_CONFIG_OPTION_BDF; do
    grep -q "^#define $option\b" "$1/include/freetype/config/ftoption.h" || { log "freetype: no $option to turn off"; exit 1; }
    sed -i "s|^#define $option\b.*|/* & */|" "$1/include/freetype/config/ftoption.h"
  done
}

build_zlib
build_sdl2 &
sdl_pid=$!
cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# With its own zlib disabled FreeType compiles a private copy whose symbols clash with zlib's.
cmake_build freetype -DCMAKE_BUILD_TYPE=MinSizeRel -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
wait $sdl_pid
cmake_build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
cmake_build libsdl2-mixer -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON
cmake_build libsdl2-image -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_INSTALL=ON

# Header-only libraries: Debian's own headers, copied so that no host include folder is searched.
# Their CMake files find the headers relative to themselves, so they move along.
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
touch "$prefix/.complete"
rm -rf "$root/build" "$root/src"
log "prefix ready"
echo "$prefix"
