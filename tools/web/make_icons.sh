#!/usr/bin/env bash
# Renders the site's icons from the game's own art: the runner, standing, on the menu's sky.
#   tools/web/make_icons.sh SITE_DIR
# Writes icon-192.png and icon-512.png (the manifest's; the runner stays inside the middle 80%,
# so a launcher may cut them to any shape), apple-touch-icon.png (180) and favicon.png (32).
# Nothing is drawn again while the art, this script and rsvg-convert stay the same.
set -euo pipefail
site=$1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runner="$root/assets/art/player/player_idle.svg"
sizes=(icon-192.png:192 icon-512.png:512 apple-touch-icon.png:180 favicon.png:32)

key=$({ cat "$runner" "${BASH_SOURCE[0]}"; rsvg-convert --version; } | sha256sum | cut -c1-16)
stamp="$site/.icons-key"
all_there=true
for entry in "${sizes[@]}"; do [[ -f $site/${entry%%:*} ]] || all_there=false; done
if $all_there && [[ -f $stamp && $(<"$stamp") == "$key" ]]; then
  exit 0
fi

# The runner's own drawing nested in a square: the menu's sky (the palette's light and plain
# blue), the ground it stands on, the runner a little under two thirds of the height.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drawing=$(sed -e '/^<!--.*-->$/d' -e 's/<svg [^>]*>/<svg x="84" y="66" width="344" height="344" viewBox="0 0 192 192">/' "$runner")
cat >"$work/icon.svg" <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
<defs>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#a6d1ff"/>
<stop offset="1" stop-color="#3a8cff"/>
</linearGradient>
</defs>
<rect width="512" height="512" fill="url(#sky)"/>
<circle cx="256" cy="240" r="176" fill="#ffd93b" opacity="0.9"/>
<rect y="392" width="512" height="120" fill="#6fd13c"/>
<rect y="392" width="512" height="14" fill="#3b9a2a"/>
$drawing
</svg>
EOF
for entry in "${sizes[@]}"; do
  rsvg-convert -w "${entry##*:}" -h "${entry##*:}" -o "$work/${entry%%:*}" "$work/icon.svg"
done
for entry in "${sizes[@]}"; do mv "$work/${entry%%:*}" "$site/"; done
echo "$key" >"$stamp"
