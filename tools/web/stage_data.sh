#!/usr/bin/env bash
# Makes the game's data folder for the browser build: what the page mounts at /data.
#   tools/web/stage_data.sh DESKTOP_BUILD_DIR OUT_DIR
# The scenes, the desktop build's generated art and sounds, and the font, made small for a
# phone's network: pictures recompressed (lossless, or a palette where it does not show),
# sounds as Ogg Vorbis where that is smaller, the font cut down to the characters the game
# shows. The desktop data is left as it is. What the slow tools make is cached by the source's
# bytes in DESKTOP_BUILD_DIR/web-stage-cache (or QM_WEB_STAGE_CACHE), so a rebuild is quick.
set -euo pipefail
# The helpers import each other; no compiled copies beside them in the source tree.
export PYTHONDONTWRITEBYTECODE=1
desktop_dir=$1
out=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tools="$root/tools/web"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
cache="${QM_WEB_STAGE_CACHE:-$desktop_dir/web-stage-cache}"

mkdir -p "$out/fonts"
cp -r "$root/scenes" "$out/scenes"
cp -r "$desktop_dir/generated/." "$out/"
cp "$font" "$out/fonts/DejaVuSans.ttf"

python3 "$tools/shrink_pictures.py" "$out" "$cache/pictures"
python3 "$tools/encode_sounds.py" "$out" "$cache/sounds"
python3 "$tools/subset_font.py" "$out/fonts/DejaVuSans.ttf" "$cache/fonts" "$root/scenes" "$root/src"
