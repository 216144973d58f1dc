#!/usr/bin/env python3
"""Writes the game's SVG sources, materials and asset manifest.

    python3 tools/art/make_art.py        (from the repository root)

The build rasterises assets/art/**/*.svg with rsvg-convert; this script is how those sources are
made, so that one palette and one set of drawing helpers give every texture the same style.
Sounds are written by hand in assets/sounds/*.sfx; their first comment line describes them.
"""

import json
import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # keep the source tree clean

import art  # noqa: E402
import enemies  # noqa: E402
import fx  # noqa: E402
import items  # noqa: E402
import player  # noqa: E402
import settings_art  # noqa: E402
import ui  # noqa: E402
import worlds  # noqa: E402

MODULES = [player, items, enemies, fx, worlds, ui, settings_art]


def sound_entries():
    sounds = {}
    for sfx in sorted((ROOT / "assets" / "sounds").glob("*.sfx")):
        first = sfx.read_text().splitlines()[0] if sfx.stat().st_size else ""
        about = first.lstrip("#").strip()
        entry = {"about": about}
        if any(l.strip() == "loop" for l in sfx.read_text().splitlines()):
            entry["loop"] = True
        sounds[sfx.stem] = entry
    return sounds


def write_if_changed(p, content):
    p.parent.mkdir(parents=True, exist_ok=True)
    if p.exists() and p.read_text() == content:
        return
    p.write_text(content)


def main():
    for m in MODULES:
        m.build()
    art_dir = ROOT / "assets" / "art"
    mat_dir = ROOT / "assets" / "materials"
    names = set()
    wanted = set()
    textures = {}
    for t in art.TEXTURES:
        if t["name"] in names:
            sys.exit(f"texture {t['name']} is defined twice")
        names.add(t["name"])
        p = art_dir / t["folder"] / f"{t['name']}.svg"
        wanted.add(p)
        write_if_changed(p, t["svg"])
        entry = {"size": t["size"], "about": t["about"]}
        if t["frames"] > 1:
            entry["frames"] = t["frames"]
            entry["frameSize"] = t["frame_size"]
            entry["frameTextures"] = [f"{t['name']}_{i}" for i in range(t["frames"])]
        textures[t["name"]] = entry
    # Sources of textures that no longer exist would otherwise linger and fail the build.
    for old in art_dir.rglob("*.svg"):
        if old not in wanted:
            old.unlink()
    frame_names = {f for e in textures.values() for f in e.get("frameTextures", [])}
    materials = {}
    wanted = set()
    for name, (data, about) in sorted(art.MATERIALS.items()):
        tex = data.get("texture")
        if tex is not None and tex not in textures and tex not in frame_names:
            sys.exit(f"material {name} names a texture {tex} that is not made")
        p = mat_dir / f"{name}.json"
        wanted.add(p)
        write_if_changed(p, json.dumps(data) + "\n")
        materials[name] = {"about": about}
    for old in mat_dir.glob("*.json"):
        if old not in wanted:
            old.unlink()
    anim_dir = ROOT / "assets" / "animations"
    animations = {}
    wanted = set()
    for name, (clip, about) in sorted(art.ANIMATIONS.items()):
        p = anim_dir / f"{name}.json"
        wanted.add(p)
        write_if_changed(p, json.dumps(clip, indent=1) + "\n")
        animations[name] = {"about": about}
    for old in anim_dir.glob("*.json"):
        if old not in wanted:
            old.unlink()
    manifest = {
        "about": ("Every generated asset. Textures are build/generated/textures/NAME.png; an "
                  "entry with frames > 1 is a horizontal strip of equal frames, each also "
                  "written alone as one of frameTextures (NAME_0 ...). Sounds are "
                  "sounds/NAME.wav (16-bit mono PCM), materials materials/NAME.json, animation "
                  "clips animations/NAME.json. Sprites are drawn at 96 px per world unit (the "
                  "player's 192 px frame is 2 units tall); layouts are in world units."),
        "textures": dict(sorted(textures.items())),
        "materials": materials,
        "animations": animations,
        "sounds": sound_entries(),
        "layouts": {name: {"about": about, **data}
                    for name, (data, about) in sorted(art.LAYOUTS.items())},
    }
    write_if_changed(art_dir / "manifest.json", json.dumps(manifest, indent=1) + "\n")
    print(f"{len(textures)} textures, {len(materials)} materials, {len(animations)} animations, "
          f"{len(manifest['sounds'])} sounds, {len(manifest['layouts'])} layouts")


if __name__ == "__main__":
    main()
