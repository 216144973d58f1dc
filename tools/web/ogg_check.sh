#!/usr/bin/env bash
# Checks that the browser build's SDL_mixer decodes the web data's Ogg sounds, whole and
# streamed, in chromium: a small page built against the same libraries as the game.
#   tools/web/ogg_check.sh [BUILD_WEB]    (after scripts/web; default build-web)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
# shellcheck source=scripts/web_deps.sh
source "$QM_ROOT/scripts/web_deps.sh"
site="${1:-$QM_ROOT/build-web}"
# Built beside the site, not in it: the site folder is what gets served.
check="$QM_ROOT/build-ogg-check"
qm_web_env
prefix=$(qm_web_deps)
rm -rf "$check"
mkdir -p "$check/sounds"
cp "$site"/data/sounds/*.ogg "$check/sounds/"
(
  cd "$check"
  emcc -O1 "$QM_ROOT/tools/web/ogg_check.c" -I"$prefix/include" \
    "$prefix/lib/libSDL2_mixer.a" "$prefix/lib/libSDL2.a" -o check.js \
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 --embed-file sounds \
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$QM_ROOT/web/emscripten_helpers.json"
  echo '<!doctype html><meta charset="utf-8"><script src="check.js"></script>' >check.html
)
node --experimental-websocket "$QM_ROOT/tools/web/ogg_check.mjs" "$check"
