#!/usr/bin/env bash
# Builds the game for the web into build/web/ (index.html, pelvoran.js, pelvoran.wasm, pelvoran.data) with
# Debian's emscripten. Our libraries are built once from Debian's source packages, statically, into
# build/web-deps/prefix; a library is rebuilt only when its version or its recipe here changes.
#
#   bash scripts/web.sh            dependencies (cached) and the game
#   bash scripts/web.sh --deps     the dependencies only
#   bash scripts/web.sh --test     then the tests in headless Chromium: every recorded level solution
#                                  against the native program (build/release, built if missing), remote
#                                  settings over HTTP, a touch run on a phone's viewport with a reload, and
#                                  the subset fonts' coverage of every text
#
# PV_JOBS caps the parallel jobs (default: the cores this process may use).
#
# Emscripten's own ports download at build time, which cannot work here, so none is used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
out=$root/build/web
jobs=${PV_JOBS:-$(nproc)}
only_deps=0 run_test=0
[ "${1:-}" = "--deps" ] && only_deps=1
[ "${1:-}" = "--test" ] && run_test=1

# --- the tools -----------------------------------------------------------------------------------------
packages=(emscripten dpkg-dev cmake ninja-build python3-fonttools tcl fonts-noto-core fonts-noto-cjk)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # The source archive is the one the machine's binary packages come from, with its release suites (not
  # the security suite, whose superseded versions cannot be fetched).
  echo "web: adding the source archive of this machine's apt sources"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types: deb(\n|$)/ && !/Suites:[^\n]*-security/ {
           sub(/Types: deb/, "Types: deb-src"); print }' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | grep -v -- '-security' | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  missing+=(__update)
fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  pkgs=()
  for p in "${missing[@]}"; do [ "$p" = __update ] || pkgs+=("$p"); done
  [ ${#pkgs[@]} -eq 0 ] || "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${pkgs[@]}"
fi

# Emscripten 3.1.6 predates Node's built-in fetch, which its output and emconfigure trip over; its JS
# modules (acorn and friends) are Debian packages outside Node's default search path.
export NODE_OPTIONS=--no-experimental-fetch
export NODE_PATH=/usr/share/nodejs
export EM_IGNORE_SANITY=1

# The source packages, pinned to the release versions (apt-get source cannot fetch superseded security
# versions, and a newer point release changes nothing we rely on).
declare -A version=(
  [libsdl2]=2.26.5+dfsg-1 [box2d]=2.4.1-3 [sqlite3]=3.40.1-2+deb12u2 [freetype]=2.12.1+dfsg-5+deb12u4
  [harfbuzz]=6.0.0+dfsg-3 [libsdl2-ttf]=2.20.1+dfsg-2 [libsdl2-image]=2.6.3+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2 [fmtlib]=9.1.0+ds1-2 [spdlog]=1:1.10.0+ds-0.4
  [nlohmann-json3]=3.11.2-2 [cli11]=2.1.2+ds-1
)
# Everything C++ is compiled with WebAssembly exceptions, as the game is: the two modes do not mix.
opt_flags="-O2"
cxx_flags="$opt_flags -fwasm-exceptions"

mkdir -p "$deps/src" "$deps/build" "$deps/stamp" "$prefix/lib" "$prefix/include"

# Unpacks the orig tarball of source package $1 into build/web-deps/build/$1 and prints that folder.
unpack() {
  local pkg=$1 v=${version[$1]}
  local upstream=${v#*:}
  upstream=${upstream%-*}
  local tarball
  tarball=$(ls "$deps/src/${pkg}_${upstream}.orig.tar."* 2>/dev/null | head -1 || true)
  if [ -z "$tarball" ]; then
    (cd "$deps/src" && apt-get source --download-only -q "$pkg=$v" >/dev/null)
    tarball=$(ls "$deps/src/${pkg}_${upstream}.orig.tar."* | head -1)
  fi
  rm -rf "$deps/build/$pkg"
  mkdir -p "$deps/build/$pkg"
  tar xf "$tarball" -C "$deps/build/$pkg" --strip-components=1
  echo "$deps/build/$pkg"
}

# Runs the recipe function build_$1 unless the stamp for this version and recipe is there.
dep() {
  local pkg=$1
  local recipe
  recipe=$(declare -f "build_${pkg//-/_}" | sha1sum | cut -c1-12)
  local stamp="$deps/stamp/$pkg-${version[$pkg]//:/_}-$recipe-$(echo "$cxx_flags" | sha1sum | cut -c1-8)"
  [ -f "$stamp" ] && return 0
  echo "web: building $pkg ${version[$pkg]}"
  local t0=$SECONDS
  local src
  src=$(unpack "$pkg")
  # In a subshell of its own, so that any failing step of the recipe stops it (set -e does not hold in a
  # command whose status is tested).
  (set -e; cd "$src"; "build_${pkg//-/_}" "$src") >"$deps/build/$pkg.log" 2>&1 &
  wait $! || {
    echo "web: $pkg failed; the last lines of $deps/build/$pkg.log:" >&2
    tail -30 "$deps/build/$pkg.log" >&2
    exit 1
  }
  rm -f "$deps/stamp/$pkg-"[0-9]*
  touch "$stamp"
  echo "web: $pkg done in $((SECONDS - t0)) s"
}

# A CMake project, configured for emscripten, built and installed into the prefix; $1 is the source folder.
cmake_dep() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$opt_flags" -DCMAKE_CXX_FLAGS="$cxx_flags" "$@"
  cmake --build "$src/_build" -j "$jobs"
  cmake --install "$src/_build"
}

# SDL's CMake project runs some three hundred configure checks, one emcc link each, which took longer than
# all the other libraries together. Its sources are compiled directly instead, with the configuration SDL
# keeps for this platform (include/SDL_config_emscripten.h: no threads, WebGL through GLES2, the browser's
# audio, events and files). Backends of other platforms compile to nothing; a CMake package like SDL's own
# is written for the libraries and the game that look for it.
build_libsdl2() {
  local s=$1/src
  local files=("$s"/*.c "$s"/render/*/*.c "$s"/video/yuv2rgb/*.c)
  local d
  for d in atomic audio cpuinfo dynapi events file haptic hidapi joystick libm locale misc power render sensor \
           stdlib thread timer video audio/disk audio/dummy audio/emscripten filesystem/emscripten haptic/dummy \
           joystick/emscripten joystick/virtual loadso/dlopen locale/emscripten misc/emscripten power/emscripten \
           sensor/dummy thread/generic timer/unix video/dummy video/emscripten video/offscreen; do
    files+=("$s/$d"/*.c)
  done
  mkdir -p _obj
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'o=_obj/$(echo "$1" | sed "s|^$2/||; s|/|_|g").o; emcc '"$opt_flags"' -w -fno-strict-aliasing \
       -DNDEBUG -I"$3/include" -idirafter "$2/video/khronos" -c "$1" -o "$o"' _ {} "$s" "$1"
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" _obj/*.o
  mkdir -p "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  cp include/*.h "$prefix/include/SDL2/"
  local v=${version[libsdl2]%%+*}
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 $v, built by scripts/web.sh as a static library for the web.
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a" IMPORTED_LINK_INTERFACE_LANGUAGES "C"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_prefix}/include;\${_sdl2_prefix}/include/SDL2")
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  # main() is the program's own here.
  add_library(SDL2::SDL2main INTERFACE IMPORTED)
endif()
set(SDL2_FOUND TRUE)
set(SDL2_INCLUDE_DIR "\${_sdl2_prefix}/include/SDL2")
set(SDL2_INCLUDE_DIRS "\${_sdl2_prefix}/include;\${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2)
set(SDL2_STATIC_LIBRARIES SDL2::SDL2-static)
CMAKE
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$v")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION OR NOT PACKAGE_FIND_VERSION_MAJOR EQUAL 2)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CMAKE
  rm -f "$prefix/lib/cmake/SDL2/"SDL2*Targets*.cmake
}
build_box2d() {
  cmake_dep "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
# SQLite's own build makes its tools for the host it runs on, which under emconfigure means JavaScript: the
# single-file amalgamation is made natively, then compiled on its own. The game uses one connection on the
# main thread.
build_sqlite3() {
  ./configure >/dev/null
  make sqlite3.c sqlite3.h >/dev/null
  emcc $opt_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  mkdir -p "$prefix/include"
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
# No compressed fonts, PNG glyphs or HarfBuzz here: FreeType is built before HarfBuzz, which needs it.
build_freetype() {
  cmake_dep "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}
build_harfbuzz() {
  cmake_dep "$1" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF
}
build_libsdl2_ttf() {
  cmake_dep "$1" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
}
# Our art is SVG; PNG is read by stb_image and written (screenshots) by the bundled miniz.
build_libsdl2_image() {
  cmake_dep "$1" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  # The installed config asks for libpng whenever PNG is on, though stb_image reads it here.
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}
# Our clips are synthesised into WAV-shaped chunks; no decoder is needed.
build_libsdl2_mixer() {
  cmake_dep "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}
build_fmtlib() {
  cmake_dep "$1" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
}
build_spdlog() {
  cmake_dep "$1" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_NO_THREAD_ID=ON
}
build_nlohmann_json3() {
  cmake_dep "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_cli11() {
  cmake_dep "$1" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

t_deps=$SECONDS
for pkg in libsdl2 box2d sqlite3 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer fmtlib spdlog \
           nlohmann-json3 cli11; do
  dep "$pkg"
done
echo "web: dependencies ready in $((SECONDS - t_deps)) s ($prefix)"
[ $only_deps -eq 1 ] && exit 0

# --- the game --------------------------------------------------------------------------------------------
# The fonts, cut down to the characters the game's texts use (the full faces are about 21 MB).
t_game=$SECONDS
fonts=$out/fonts
if [ ! -f "$out/fonts.done" ] || [ -n "$(find data src web/subset_fonts.py -newer "$out/fonts.done" -print -quit)" ]; then
  rm -rf "$fonts"
  /usr/bin/python3 web/subset_fonts.py "$fonts" data src /usr/share/fonts/opentype/noto \
    /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu
  touch "$out/fonts.done"
fi

emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DPV_TESTS=OFF -DPV_BENCH=OFF -DPV_CCACHE=OFF -DPV_WEB_FONTS_DIR="$fonts" >"$out.configure.log" 2>&1 || {
  tail -40 "$out.configure.log" >&2
  exit 1
}
cmake --build "$out" -j "$jobs" --target pelvoran
echo "web: game built in $((SECONDS - t_game)) s"
for f in index.html pelvoran.js pelvoran.wasm pelvoran.data; do
  printf 'web: %-14s %9d bytes\n' "$f" "$(stat -c %s "$out/$f")"
done

[ $run_test -eq 1 ] || exit 0

# --- the tests in the browser ------------------------------------------------------------------------------
# Headless Chromium from Debian, driven by puppeteer-core from the npm registry (pinned: the tests use its
# touch API). The native program and the font test come from build/release (or PV_NATIVE_DIR), which the
# test script has built already in CI; they are built here when missing.
t_test=$SECONDS
need=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
[ ${#need[@]} -eq 0 ] || "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
puppeteer_version=24.43.1
if ! grep -qs "\"version\": \"$puppeteer_version\"" build/web-test/node_modules/puppeteer-core/package.json; then
  mkdir -p build/web-test
  echo '{"private": true}' >build/web-test/package.json
  (cd build/web-test && env -u NODE_OPTIONS -u NODE_PATH npm install --no-audit --no-fund --loglevel=error \
     "puppeteer-core@$puppeteer_version")
fi
native=${PV_NATIVE_DIR:-build/release}
if [ ! -x "$native/pelvoran" ] || [ ! -x "$native/tests/tests_screens" ]; then
  bash scripts/setup.sh
  [ -f "$native/build.ninja" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCH=OFF
  cmake --build "$native" -j "$jobs" --target pelvoran tests_screens
fi

failed=0
# Every localised text can be drawn from the faces packaged in pelvoran.data alone.
echo "web: test: the subset fonts cover every text"
if ! PV_SUBSET_FONTS_DIR="$fonts" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     "$native/tests/tests_screens" --gtest_filter=FontCoverage.TheSubsetFacesCoverEveryText >"$out.fonts.log" 2>&1 ||
   ! grep -q "^\[  PASSED  \] 1 test" "$out.fonts.log"; then
  cat "$out.fonts.log"
  failed=1
fi
# The test's own Node, not the emscripten settings above.
run_node() { env -u NODE_OPTIONS -u NODE_PATH node "$@" || failed=1; }
echo "web: test: every recorded solution, in the browser and natively"
run_node web/compare_levels.js --native "$native/pelvoran"
echo "web: test: remote settings fetched by the browser"
run_node web/remote_settings.js
echo "web: test: a phone's touches through the menu, level 1 and a reload"
run_node web/touch_smoke.js --screenshot build/web-test/phone.png
echo "web: tests done in $((SECONDS - t_test)) s"
[ $failed -eq 0 ] || { echo "web: a browser test failed" >&2; exit 1; }
