"""A folder of results keyed by what went in: the input file's bytes and the recipe that made
the result (the tool's options and version). A rebuild takes a result from here instead of
running the slow tool again; a changed input or recipe misses and is made anew."""

import hashlib
import os
import shutil
from pathlib import Path


class StageCache:
    def __init__(self, folder: Path):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)

    def key(self, source: Path, recipe: str) -> str:
        digest = hashlib.sha256(recipe.encode())
        digest.update(b"\0")
        digest.update(source.read_bytes())
        return digest.hexdigest()

    def get(self, key: str, suffix: str):
        path = self.folder / f"{key}{suffix}"
        return path if path.is_file() else None

    def put(self, key: str, suffix: str, made: Path) -> Path:
        # Written under a temporary name and renamed, so that a build stopped half-way never
        # leaves a partial result that a later build would take as finished.
        path = self.folder / f"{key}{suffix}"
        temporary = self.folder / f".{key}.{os.getpid()}{suffix}"
        shutil.copyfile(made, temporary)
        os.replace(temporary, path)
        return path
