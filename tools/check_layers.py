#!/usr/bin/env python3
"""Checks that every include in src/ runs downward between folders.

A folder is one subfolder of src/platform/ (platform/core, platform/render, ...), one top
folder of src/ outside platform (run, run_interface, front_end, presentation, ads, shared), or
"main" for the files directly in src/. The rule:
  - platform/core includes no other platform folder: everything else stands on it;
  - no two folders include each other, except run and run_interface, which the game couples
    (the run drives its HUD and the HUD reads the run);
  - no platform folder includes a game folder: the engine knows no game class;
  - nor do longer loops close (a -> b -> c -> a), the coupled pair counted as one folder.
Prints each arrow that breaks the rule with the files that make it; exits 1 if there is any.

  tools/check_layers.py [SRC_DIR]     (default: the src/ beside this script's folder)
"""

import re
import sys
from collections import defaultdict
from graphlib import CycleError, TopologicalSorter
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ALLOWED_PAIRS = {frozenset(("run", "run_interface"))}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def folder_of(path: Path, src: Path) -> str:
    parts = path.relative_to(src).parts
    if len(parts) == 1:
        return "main"
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def resolve(include: str, including: Path, src: Path) -> Path | None:
    # Includes are written from src/ ("platform/core/world.h"); a few are relative to the
    # including file. Anything found in neither place (a system or generated header) is not ours.
    for candidate in (src / include, including.parent / include):
        if candidate.is_file():
            return candidate.resolve()
    return None


def arrows(src: Path) -> dict[tuple[str, str], set[str]]:
    """(from folder, to folder) -> the including files, for every arrow between two folders."""
    found: dict[tuple[str, str], set[str]] = defaultdict(set)
    src = src.resolve()
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        source = folder_of(path, src)
        for include in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target_path = resolve(include, path, src)
            if target_path is None:
                continue
            target = folder_of(target_path, src)
            if target != source:
                found[(source, target)].add(f"{path.relative_to(src)} -> {include}")
    return found


def is_platform(folder: str) -> bool:
    return folder.startswith("platform/")


def violations(found: dict[tuple[str, str], set[str]]) -> list[tuple[str, tuple[str, str]]]:
    broken = []
    for source, target in sorted(found):
        if source == "platform/core" and is_platform(target):
            broken.append(("core includes another platform folder", (source, target)))
        elif is_platform(source) and not is_platform(target):
            broken.append(("a platform folder includes a game folder", (source, target)))
        elif (
            (target, source) in found
            and frozenset((source, target)) not in ALLOWED_PAIRS
            # The other way is a platform folder seeing the game: that arrow is the one to name.
            and not (is_platform(target) and not is_platform(source))
        ):
            broken.append(("two folders include each other", (source, target)))
    return broken


def loop(found: dict[tuple[str, str], set[str]]) -> list[str] | None:
    """Folders that include each other round a loop of three or more, if there is one."""

    def node(folder: str) -> str:
        for pair in ALLOWED_PAIRS:
            if folder in pair:
                return "+".join(sorted(pair))
        return folder

    graph: dict[str, set[str]] = defaultdict(set)
    for source, target in found:
        if node(source) != node(target):
            graph[node(source)].add(node(target))
    try:
        TopologicalSorter(graph).prepare()
    except CycleError as error:
        # graphlib walks from a folder to those it includes backwards: turn it the include's way.
        return list(reversed(error.args[1]))
    return None


def main() -> int:
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    found = arrows(src)
    broken = violations(found)
    for reason, (source, target) in broken:
        print(f"{source} -> {target}: {reason}")
        for line in sorted(found[(source, target)]):
            print(f"    {line}")
    # Mutual pairs are named above; a loop is looked for only once there are none.
    circle = None if broken else loop(found)
    if circle:
        print("a loop of includes: " + " -> ".join(circle))
        for source, target in zip(circle, circle[1:]):
            for line in sorted(found.get((source, target), ())):
                print(f"    {line}")
    if broken:
        print(f"check_layers: {len(broken)} arrow(s) run the wrong way", file=sys.stderr)
        return 1
    if circle:
        print("check_layers: the folders' includes go round a loop", file=sys.stderr)
        return 1
    print(f"check_layers: {len(found)} arrows between folders, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
