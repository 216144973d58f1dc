#!/usr/bin/env python3
"""Splits the browser build's data folder into the packs the page fetches, in this order:

  data-splash.pack what the game starts with: every scene, template, material and animation
                   file, the font, and the pictures and sounds the splash scene names (directly
                   or through its materials)
  data-menu.pack   the pictures and sounds the menu names; they come while the splash shows,
                   and the menu waits for them
  data-run.pack    the other pictures and sounds: what a run needs; a run waits for them
  data-music.pack  music (sounds longer than the longest effect that is decoded whole), the
                   menu's first; the game starts it whenever it arrives

A pack is "QMPK", the length of its index as a little-endian 32-bit number, the index (UTF-8
JSON: {"files": [[PATH, BYTES], ...]}, paths relative to the data folder) and then the files'
bytes, one after the other in the index's order, so that the page can hand each file over as
soon as its last byte is in. SITE_DIR/packs.json lists each pack's files.

  tools/web/make_packs.py DATA_DIR SITE_DIR
"""

import json
import struct
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree clean
from encode_sounds import STREAMED_SECONDS, wav_seconds  # noqa: E402  (the same limit and reader)

MAGIC = b"QMPK"


def ogg_seconds(data: bytes) -> float:
    # The sample rate from the identification header, the last sample from the last page.
    packet = 27 + data[26]
    rate = struct.unpack_from("<I", data, packet + 12)[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack_from("<Q", data, last + 6)[0] if last >= 0 else 0
    return granule / rate if rate else 0.0


def sound_seconds(path: Path) -> float:
    data = path.read_bytes()
    if data[:4] == b"RIFF":
        return wav_seconds(data)
    if data[:4] == b"OggS":
        return ogg_seconds(data)
    return 0.0


def strings_in(value, found: set):
    if isinstance(value, str):
        found.add(value)
    elif isinstance(value, dict):
        for item in value.values():
            strings_in(item, found)
    elif isinstance(value, list):
        for item in value:
            strings_in(item, found)


def named_by_scene(data: Path, scene: str) -> set:
    """Every string a scene, its templates and the materials they name contain."""
    names, queue = set(), [data / "scenes" / f"{scene}.json"]
    seen = set()
    while queue:
        file = queue.pop()
        if file in seen or not file.is_file():
            continue
        seen.add(file)
        found = set()
        strings_in(json.loads(file.read_text()), found)
        names |= found
        for name in found:
            queue.append(data / "scenes" / "templates" / f"{name}.json")
            queue.append(data / "materials" / f"{name}.json")
    return names


def stage_of(relative: Path, data: Path, named: dict) -> str:
    folder, stem = relative.parts[0], relative.stem
    if folder == "sounds" and sound_seconds(data / relative) > STREAMED_SECONDS:
        return "music"
    if folder not in ("textures", "sounds"):
        return "splash"
    # A strip's frames (NAME_0, NAME_1, ...) go with the strip.
    base = stem.rsplit("_", 1)[0] if stem.rsplit("_", 1)[-1].isdigit() else stem
    for stage in ("splash", "menu"):
        if stem in named[stage] or base in named[stage]:
            return stage
    return "run"


def write_pack(path: Path, data: Path, files: list):
    index = json.dumps({"files": [[f.as_posix(), (data / f).stat().st_size] for f in files]},
                       separators=(",", ":")).encode()
    with open(path.with_suffix(".tmp"), "wb") as out:
        out.write(MAGIC + struct.pack("<I", len(index)) + index)
        for f in files:
            out.write((data / f).read_bytes())
    path.with_suffix(".tmp").replace(path)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_packs.py DATA_DIR SITE_DIR")
    data, site = Path(argv[1]), Path(argv[2])
    named = {"splash": named_by_scene(data, "splash"), "menu": named_by_scene(data, "Mainmenu")}
    stages = {"splash": [], "menu": [], "run": [], "music": []}
    for file in sorted(p for p in data.rglob("*") if p.is_file() and not p.name.startswith(".")):
        relative = file.relative_to(data)
        stages[stage_of(relative, data, named)].append(relative)
    # The menu's music first: it is wanted sooner than the run's.
    stages["music"].sort(key=lambda f: (f.stem not in named["menu"], f.as_posix()))
    # Packs of an earlier split, and their compressed copies, would be taken for this build's.
    for old in site.glob("data-*.pack*"):
        if old.name.split(".pack")[0].removeprefix("data-") not in stages:
            old.unlink()
    listing = {}
    for stage, files in stages.items():
        write_pack(site / f"data-{stage}.pack", data, files)
        listing[f"data-{stage}.pack"] = [f.as_posix() for f in files]
        size = sum((data / f).stat().st_size for f in files)
        print(f"data-{stage}.pack: {len(files)} files, {size} bytes", file=sys.stderr)
    # Which files each pack holds, for the page to tell the game what is still on its way.
    (site / "packs.json").write_text(json.dumps(listing, separators=(",", ":")))


if __name__ == "__main__":
    main(sys.argv)
