# shellcheck shell=bash
# Shared by scripts/test and scripts/run (sourced, not run).

# Everything the build, the tests and the game need, as Debian packages.
QM_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libglm-dev libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-dejavu-core xvfb xauth librsvg2-bin
  clang clang-format clang-tidy libclang-rt-14-dev jq
)

# What the browser build and its test add: Debian's emscripten (with dpkg-dev for apt-get
# source, binaryen's wasm-opt to shrink the wasm) and chromium to play it in; the web data is
# made small with optipng and pngquant (pictures), vorbis-tools' oggenc and brotli (sounds)
# and fonttools' pyftsubset (the font).
QM_WEB_PACKAGES=(emscripten dpkg-dev binaryen chromium optipng pngquant vorbis-tools brotli fonttools)

# The repository root, whatever folder the caller runs from.
QM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QM_ROOT

qm_as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "Installing packages needs root: run this as root, or install sudo" >&2
    return 1
  fi
}

# Installs only the packages that are missing; a ready machine runs no apt-get at all.
qm_install_missing() {
  local missing=() package
  for package in "${QM_PACKAGES[@]}"; do
    if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
      missing+=("$package")
    fi
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}" >&2
  qm_as_root env DEBIAN_FRONTEND=noninteractive apt-get update
  qm_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}
