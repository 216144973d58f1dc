// What the browser build sends over the wire: each file's size raw, gzipped (-9) and brotli'd
// (quality 11, as the server compresses), and the totals for the menu (the page, the script,
// the wasm and the packs the splash and the menu wait for) and for the whole game.
//   node tools/web/wire_sizes.mjs BUILD_WEB
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

// data-core.pack is what builds before the splash and menu packs had instead of both.
export const MENU_FILES = ["index.html", "quillmarsh.js", "quillmarsh.wasm", "data-core.pack",
                           "data-splash.pack", "data-menu.pack"];
export const LATER_FILES = ["data-run.pack", "data-music.pack"];

export function wireSize(bytes) {
  return {
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: 11,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        [constants.BROTLI_PARAM_LGWIN]: 24,
      },
    }).length,
  };
}

// [file, sizes] for every file of the site that the page fetches, menu first.
export function siteSizes(site) {
  return [...MENU_FILES, ...LATER_FILES]
    .filter((file) => existsSync(join(site, file)))
    .map((file) => [file, wireSize(readFileSync(join(site, file)))]);
}

function sum(rows) {
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const [, size] of rows) for (const key of Object.keys(total)) total[key] += size[key];
  return total;
}

export function totals(rows) {
  return { menu: sum(rows.filter(([file]) => MENU_FILES.includes(file))), all: sum(rows) };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const rows = siteSizes(resolve(process.argv[2] || "build-web"));
  const { menu, all } = totals(rows);
  const print = (name, s) =>
    console.log(`${name.padEnd(18)} ${String(s.raw).padStart(10)} ${String(s.gzip).padStart(10)} ${String(s.brotli).padStart(10)}`);
  console.log(`${"file".padEnd(18)} ${"raw".padStart(10)} ${"gzip -9".padStart(10)} ${"brotli 11".padStart(10)}`);
  for (const [file, size] of rows) print(file, size);
  print("menu total", menu);
  print("whole game", all);
}
