#!/usr/bin/env python3
"""Cuts the web data's font down to the characters the game can show, in place.

Kept: printable ASCII, Latin-1, every character of any string in the scenes (JSON escapes
decoded) and every character of the game's source, escapes in its strings decoded (taking whole
files keeps any string, at the cost of a few extra characters from comments). Hinting, kerning and metrics stay, so text
is laid out and drawn as with the whole font. Cached by the font's and the characters' bytes.

  tools/web/subset_font.py FONT_FILE CACHE_DIR SOURCE_DIR...
"""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from stage_cache import StageCache

SOURCE_FILES = ("*.h", "*.cpp")
# A character written as an escape in a C++ string: \u, \U, or UTF-8 bytes as \x.
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|((?:\\x[0-9a-fA-F]{2})+)")
# Glyphs never drawn as text but kept anyway: the replacement character and the
# invisible spaces a string may hold.
ALWAYS = "\ufffd\u00a0\u200b\u2009\u202f"


def json_strings(value, found: set):
    if isinstance(value, str):
        found.update(value)
    elif isinstance(value, dict):
        for key, item in value.items():
            found.update(key)
            json_strings(item, found)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, found)


def escaped_characters(text: str) -> set:
    found = set()
    for short, long, utf8 in ESCAPE.findall(text):
        if short or long:
            found.add(chr(int(short or long, 16)))
        else:
            found.update(bytes.fromhex(utf8.replace("\\x", "")).decode("utf-8", "ignore"))
    return found


def characters(folders: list) -> str:
    found = {chr(c) for c in range(0x20, 0x7f)} | {chr(c) for c in range(0xa0, 0x100)}
    found |= set(ALWAYS)
    for folder in folders:
        for file in sorted(Path(folder).rglob("*.json")):
            json_strings(json.loads(file.read_text(encoding="utf-8")), found)
        for pattern in SOURCE_FILES:
            for file in sorted(Path(folder).rglob(pattern)):
                text = file.read_text(encoding="utf-8", errors="ignore")
                found |= set(text) | escaped_characters(text)
    return "".join(sorted(c for c in found if c.isprintable() or c in ALWAYS))


def main():
    font, cache_dir, folders = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3:]
    cache = StageCache(cache_dir)
    text = characters(folders)
    # The browser build's SDL_ttf kerns with FreeType's kern table (it has no HarfBuzz to read
    # GPOS), so that table is kept too.
    options = ["--layout-features=*", "--legacy-kern", "--hinting", "--notdef-outline",
               "--name-IDs=*", "--name-languages=*", "--no-recalc-bounds", "--drop-tables="]
    key = cache.key(font, " ".join(options) + "\0" + text)
    made = cache.get(key, ".ttf")
    if made is None:
        with tempfile.TemporaryDirectory() as work:
            chars = Path(work) / "characters.txt"
            chars.write_text(text, encoding="utf-8")
            out = Path(work) / "font.ttf"
            subprocess.run(["pyftsubset", str(font), f"--text-file={chars}",
                            f"--output-file={out}", *options], check=True)
            made = cache.put(key, ".ttf", out)
    before = font.stat().st_size
    font.write_bytes(made.read_bytes())
    print(f"font: {len(text)} characters, {before} -> {font.stat().st_size} bytes",
          file=sys.stderr)


if __name__ == "__main__":
    main()
