#!/usr/bin/env python3
"""Makes the web data's pictures smaller, in place.

Every PNG is recompressed losslessly (optipng); then, unless the picture is one whose colours a
palette would spoil (lossless_pictures.txt: logos and soft gradients), it is also reduced to a
palette (pngquant, only when the result keeps its quality gate) and the smaller of the two is
kept. Results are cached by the source's bytes, so a rebuild recompresses only what changed.

  tools/web/shrink_pictures.py DATA_DIR CACHE_DIR
"""

import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from stage_cache import StageCache

HERE = Path(__file__).resolve().parent
# Lossless: optimisation level 2 finds nearly all that higher levels find, in a fraction of
# the time.
OPTIPNG = ["optipng", "-quiet", "-o2", "-strip", "all"]
# Palette: refuse (and keep the lossless picture) when quality would drop below 80.
PNGQUANT = ["pngquant", "--quality=80-98", "--speed", "1", "--strip", "--force"]
WORKERS = 6


def tool_version(command: list) -> str:
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    return (result.stdout or result.stderr).splitlines()[0]


def keep_lossless() -> set:
    lines = (HERE / "lossless_pictures.txt").read_text().splitlines()
    return {line.strip() for line in lines if line.strip() and not line.startswith("#")}


def lossless(source: Path, out: Path):
    subprocess.run([*OPTIPNG, "-out", str(out), str(source)], check=True)


def palette(source: Path, out: Path) -> bool:
    result = subprocess.run([*PNGQUANT, "--output", str(out), str(source)], capture_output=True)
    if result.returncode == 99:  # below the quality gate: this picture stays lossless
        return False
    if result.returncode != 0:
        raise RuntimeError(f"pngquant failed on {source}: {result.stderr.decode().strip()}")
    optimised = out.with_name(out.stem + "_opt.png")
    lossless(out, optimised)
    optimised.replace(out)
    return True


def shrink(source: Path, allow_palette: bool, work: Path) -> Path:
    """The smallest of the source, its lossless recompression and (if allowed) its palette."""
    best = work / "lossless.png"
    lossless(source, best)
    quantised = work / "palette.png"
    if allow_palette and palette(source, quantised) and \
            quantised.stat().st_size < best.stat().st_size:
        best = quantised
    return best if best.stat().st_size < source.stat().st_size else source


class PictureCache:
    def __init__(self, folder: Path):
        self.cache = StageCache(folder)
        self.versions = f"{tool_version(['optipng', '--version'])}; " \
                        f"{tool_version(['pngquant', '--version'])}"

    def key(self, source: Path, allow_palette: bool) -> str:
        recipe = " ".join(OPTIPNG) + " | " + self.versions
        if allow_palette:
            recipe += " | " + " ".join(PNGQUANT)
        return self.cache.key(source, recipe)

    def place(self, source: Path, allow_palette: bool) -> tuple:
        """Puts the smaller picture in the source's place; returns the sizes before and after."""
        before = source.stat().st_size
        key = self.key(source, allow_palette)
        made = self.cache.get(key, ".png")
        if made is None:
            with tempfile.TemporaryDirectory() as work:
                made = self.cache.put(key, ".png", shrink(source, allow_palette, Path(work)))
        data = made.read_bytes()
        source.write_bytes(data)
        return before, len(data)


def main():
    data, cache_dir = Path(sys.argv[1]), Path(sys.argv[2])
    cache = PictureCache(cache_dir)
    lossless_names = keep_lossless()
    pictures = sorted(data.rglob("*.png"))
    with ThreadPoolExecutor(WORKERS) as pool:
        sizes = list(pool.map(lambda p: cache.place(p, p.stem not in lossless_names), pictures))
    before, after = sum(s[0] for s in sizes), sum(s[1] for s in sizes)
    print(f"pictures: {len(pictures)} files, {before} -> {after} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
