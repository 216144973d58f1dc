#!/usr/bin/env bash
# Makes the game's data folder for the browser build: what the page mounts at /data.
#   tools/web/stage_data.sh DESKTOP_BUILD_DIR OUT_DIR
# The scenes, the desktop build's generated art and sounds, and the font.
set -euo pipefail
desktop_dir=$1
out=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

mkdir -p "$out/fonts"
cp -r "$root/scenes" "$out/scenes"
cp -r "$desktop_dir/generated/." "$out/"
cp "$font" "$out/fonts/DejaVuSans.ttf"
