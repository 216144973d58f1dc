#!/usr/bin/env python3
"""Turns the web data's WAV sounds into Ogg Vorbis where that is smaller on the wire, in place.

Music (longer than the mixer's streaming limit) always becomes Ogg: the sounds are mono, and
Vorbis quality 0 is about 40 kbit/s for them, a tenth of what brotli makes of the WAV. An effect
becomes Ogg only when the Ogg file is smaller than the WAV after brotli: Vorbis has a few
kilobytes of headers, so the shortest clicks stay WAV. The game loads sounds/NAME.ogg when
sounds/NAME.wav is absent. Results are cached by the source's bytes.

  tools/web/encode_sounds.py DATA_DIR CACHE_DIR
"""

import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from stage_cache import StageCache

# Sounds longer than this are streamed as music (the audio back end's own limit).
STREAMED_SECONDS = 8.0
MUSIC_QUALITY = "0"
# Effects are short and full of sharp attacks, where Vorbis's pre-echo would show first.
EFFECT_QUALITY = "4"
WORKERS = 6


def wav_seconds(data: bytes) -> float:
    offset, byte_rate, data_bytes = 12, 0, 0
    while offset + 8 <= len(data):
        chunk, size = data[offset:offset + 4], struct.unpack_from("<I", data, offset + 4)[0]
        if chunk == b"fmt ":
            byte_rate = struct.unpack_from("<I", data, offset + 16)[0]
        elif chunk == b"data":
            data_bytes = min(size, len(data) - offset - 8)
        offset += 8 + size + (size & 1)
    return data_bytes / byte_rate if byte_rate else 0.0


def brotli_bytes(path: Path) -> int:
    result = subprocess.run(["brotli", "-c", "-q", "11", str(path)], capture_output=True, check=True)
    return len(result.stdout)


def encode(source: Path, quality: str, out: Path):
    subprocess.run(["oggenc", "--quiet", "-q", quality, "-o", str(out), str(source)], check=True)


def encoded(source: Path, work: Path) -> Path:
    """The Ogg file when it is the smaller download, else the source."""
    music = wav_seconds(source.read_bytes()) > STREAMED_SECONDS
    ogg = work / "sound.ogg"
    encode(source, MUSIC_QUALITY if music else EFFECT_QUALITY, ogg)
    if not music and ogg.stat().st_size >= brotli_bytes(source):
        return source
    return ogg


def place(source: Path, cache: StageCache, recipe: str) -> tuple:
    """Puts NAME.ogg in place of NAME.wav where that is smaller; returns the sizes before and
    after."""
    key = cache.key(source, recipe)
    made = cache.get(key, ".ogg") or cache.get(key, ".wav")
    if made is None:
        with tempfile.TemporaryDirectory() as work:
            chosen = encoded(source, Path(work))
            made = cache.put(key, chosen.suffix, chosen)
    before = source.stat().st_size
    if made.suffix == ".ogg":
        source.with_suffix(".ogg").write_bytes(made.read_bytes())
        source.unlink()
    return before, made.stat().st_size


def main():
    data, cache_dir = Path(sys.argv[1]), Path(sys.argv[2])
    cache = StageCache(cache_dir)
    version = subprocess.run(["oggenc", "--version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    recipe = f"{version} music -q {MUSIC_QUALITY} effects -q {EFFECT_QUALITY} " \
             f"over {STREAMED_SECONDS} s | brotli -q 11"
    sounds = sorted(data.rglob("*.wav"))
    with ThreadPoolExecutor(WORKERS) as pool:
        sizes = list(pool.map(lambda s: place(s, cache, recipe), sounds))
    before, after = sum(s[0] for s in sizes), sum(s[1] for s in sizes)
    print(f"sounds: {len(sounds)} files, {before} -> {after} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
