# shellcheck shell=bash
# The C libraries the web build links, built for WebAssembly from Debian's own source packages
# (sourced by scripts/web). Debian's emscripten cannot fetch its "ports", so SDL2, FreeType,
# SDL2_ttf, SDL2_image, SDL2_mixer, Box2D and SQLite are fetched with `apt-get source` and
# built with emcmake into one prefix. The prefix lives in a cache keyed by the source packages'
# versions, the toolchain's version and this file, so a second build only builds the game.

# Binary package -> the Debian source package the web build compiles in its place.
QM_WEB_SOURCES=(
  libsdl2-dev:libsdl2
  libfreetype-dev:freetype
  libsdl2-ttf-dev:libsdl2-ttf
  libsdl2-image-dev:libsdl2-image
  libsdl2-mixer-dev:libsdl2-mixer
  libbox2d-dev:box2d
  libsqlite3-dev:sqlite3
)

QM_WEB_CACHE_ROOT="${QM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmarsh-web}"

# Debian's emcc runs its JavaScript tools under the system node, which may be a newer one that
# does not look where Debian's node-* packages (acorn and friends) put their modules.
qm_web_env() {
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  # The toolchain's cache is read-only on Debian; a writable copy keeps emcc from failing when it
  # wants to record something (it never needs to fetch: everything it links is built here).
  export EM_CACHE="$QM_WEB_CACHE_ROOT/emcache"
  if [[ ! -d $EM_CACHE ]]; then
    mkdir -p "$QM_WEB_CACHE_ROOT"
    cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
  fi
}

# The version apt would install of a binary package, which is also the source version to build.
qm_web_candidate() {
  apt-cache policy "$1" | awk '/Candidate:/ {print $2}'
}

# One line per source package plus the toolchain, hashed: the cache folder's name.
qm_web_key() {
  local entry
  {
    for entry in "${QM_WEB_SOURCES[@]}"; do
      echo "${entry#*:}=$(qm_web_candidate "${entry%%:*}")"
    done
    emcc --version | head -n1
    cat "${BASH_SOURCE[0]}"
  } | sha256sum | cut -c1-16
}

# apt options that read a source list of this project's instead of the machine's.
qm_web_apt() {
  local apt_dir="$QM_WEB_CACHE_ROOT/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir" -o Debug::NoLocking=1 "$@"
}

# Built for size: every byte of these libraries is sent to a phone, and none of them is where
# a frame spends its time (Box2D is, so it keeps the speed-first flags).
QM_WEB_SIZE_FLAGS=(-DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG")

qm_web_cmake_build() {  # SOURCE_DIR BUILD_DIR PREFIX [cmake args...]
  local src=$1 build=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { echo "web deps: building $(basename "$src") failed; see $build.log" >&2; tail -n 30 "$build.log" >&2; return 1; }
}

# SQLite ships an autoconf tree; the host's configure makes the amalgamation, emcc compiles it
# (for size: the game's few queries are nowhere near a frame).
qm_web_build_sqlite() {  # SOURCE_DIR PREFIX
  local src=$1 prefix=$2
  (
    cd "$src" && ./configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1 &&
      emcc -Oz -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 &&
      emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
      cp sqlite3.h sqlite3ext.h "$prefix/include/"
  ) || { echo "web deps: building SQLite failed (see $src/*.log)" >&2; return 1; }
}

# FreeType registers every font driver it is built with, so each is linked in. The game's font is
# TrueType: its driver, the tables it reads (sfnt, psnames), the auto-hinter for light hinting
# and the two rasterisers are all that text needs.
qm_web_freetype_modules() {  # SOURCE_DIR
  cat >"$1/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
}

# Prints the prefix holding every library, building what the cache does not hold yet.
qm_web_deps() {
  qm_web_env
  local key dir prefix
  key=$(qm_web_key)
  dir="$QM_WEB_CACHE_ROOT/$key"
  prefix="$dir/prefix"
  if [[ -f $dir/complete ]]; then
    echo "$prefix"
    return 0
  fi
  echo "Building the web build's libraries into $dir (once per library version)" >&2
  rm -rf "$dir"
  mkdir -p "$dir/src" "$prefix/lib" "$prefix/include"
  qm_web_apt update -qq >"$dir/apt-update.log" 2>&1 ||
    { echo "web deps: apt-get update for the source list failed; see $dir/apt-update.log" >&2; return 1; }
  local entry pkg version
  for entry in "${QM_WEB_SOURCES[@]}"; do
    pkg=${entry#*:}
    version=$(qm_web_candidate "${entry%%:*}")
    (cd "$dir/src" && qm_web_apt source -qq "$pkg=$version" >"$pkg.log" 2>&1) ||
      { echo "web deps: apt-get source $pkg=$version failed; see $dir/src/$pkg.log" >&2; return 1; }
  done
  local s="$dir/src" b="$dir/build"
  mkdir -p "$b"
  # The game draws with OpenGL itself: SDL's 2D renderers would only add to the download.
  qm_web_cmake_build "$(echo "$s"/libsdl2-2*/)" "$b/sdl2" "$prefix" "${QM_WEB_SIZE_FLAGS[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_RENDER=OFF || return 1
  qm_web_freetype_modules "$(echo "$s"/freetype-2*/)"
  qm_web_cmake_build "$(echo "$s"/freetype-2*/)" "$b/freetype" "$prefix" "${QM_WEB_SIZE_FLAGS[@]}" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON || return 1
  qm_web_cmake_build "$(echo "$s"/libsdl2-ttf-2*/)" "$b/sdl2_ttf" "$prefix" "${QM_WEB_SIZE_FLAGS[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || return 1
  # SDL_image reads and writes PNG only: the game's pictures are all PNG.
  qm_web_cmake_build "$(echo "$s"/libsdl2-image-2*/)" "$b/sdl2_image" "$prefix" "${QM_WEB_SIZE_FLAGS[@]}" \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF || return 1
  qm_web_cmake_build "$(echo "$s"/libsdl2-mixer-2*/)" "$b/sdl2_mixer" "$prefix" "${QM_WEB_SIZE_FLAGS[@]}" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB || return 1
  qm_web_cmake_build "$(echo "$s"/box2d-2*/)" "$b/box2d" "$prefix" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || return 1
  qm_web_build_sqlite "$(echo "$s"/sqlite3-3*/)" "$prefix" || return 1
  touch "$dir/complete"
  echo "$prefix"
}
