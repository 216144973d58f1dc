// Finishes the built site: the page, its service worker, manifest and icons go in, the page and
// the worker are stamped with this build's files, and every file worth compressing gets its
// brotli and gzip copies beside it for the server to send.
//   node tools/web/finish_site.mjs WEB_SOURCE_DIR SITE_DIR
// The string literal "__QM_BUILD_INFO__" in the page and in sw.js becomes this build's
// description:
//   {"id": HEX16, "files": {NAME: {"bytes": RAW_SIZE, "sha256": HEX}, ...},
//    "packs": {PACK: [PATH, ...], ...}}
// for every file the page fetches (the script, the wasm, the packs), so that the page can show
// progress in bytes, check what came, fetch each as NAME?v=ID and tell the game which files are
// still on their way (packs.json, from tools/web/make_packs.py). The id covers those files
// and the page's own ones (the page, sw.js, the manifest, the icons, as written in the source),
// so that any change makes a new build for the service worker. The worker is stamped without the
// packs index, which it does not need; its "__QM_STATIC_FILES__" becomes the list of the page's
// own files.
// NAME.br (brotli, quality 11) and NAME.gz (gzip -9) are kept only where smaller than NAME; the
// copies are made again only for files whose bytes changed (noted in SITE_DIR/.compressed.json).
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { brotliCompress, constants, gzip } from "node:zlib";

const [source, site] = process.argv.slice(2);
if (!source || !site) {
  console.error("usage: node tools/web/finish_site.mjs WEB_SOURCE_DIR SITE_DIR");
  process.exit(2);
}
const tools = dirname(fileURLToPath(import.meta.url));
const icons = ["favicon.png", "apple-touch-icon.png", "icon-192.png", "icon-512.png"];
const pageFiles = ["./", "index.html", "manifest.webmanifest", ...icons];
const textual = /\.(html|js|mjs|json|webmanifest)$/;

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// Whole or not at all: a server answering during a rebuild never sends half a file.
function writeWhole(path, bytes) {
  writeFileSync(path + ".part", bytes);
  renameSync(path + ".part", path);
}

function makeIcons() {
  const made = spawnSync("bash", [join(tools, "make_icons.sh"), site], { stdio: "inherit" });
  if (made.status !== 0) throw new Error("tools/web/make_icons.sh failed");
}

function describeBuild(gameFiles, sources) {
  const files = {};
  const whole = createHash("sha256");
  for (const name of gameFiles) {
    const bytes = readFileSync(join(site, name));
    files[name] = { bytes: bytes.length, sha256: sha256(bytes) };
    whole.update(`${name} ${files[name].sha256}\n`);
  }
  const packsIndex = join(site, "packs.json");
  const packsText = existsSync(packsIndex) ? readFileSync(packsIndex) : Buffer.from("{}");
  whole.update(`packs ${sha256(packsText)}\n`);
  for (const [name, bytes] of Object.entries(sources)) whole.update(`page ${name} ${sha256(bytes)}\n`);
  return { id: whole.digest("hex").slice(0, 16), files, packs: JSON.parse(packsText) };
}

function stamp(text, name, replacements) {
  for (const [placeholder, value] of replacements) {
    if (!text.includes(placeholder)) {
      console.warn(`finish_site: ${name} has no ${placeholder} to stamp`);
      continue;
    }
    text = text.replace(placeholder, JSON.stringify(value));
  }
  return Buffer.from(text);
}

async function compressions(name, bytes) {
  const mode = textual.test(name) ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC;
  const [br, gz] = await Promise.all([
    promisify(brotliCompress)(bytes, { params: {
      [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
      [constants.BROTLI_PARAM_MODE]: mode, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    } }),
    promisify(gzip)(bytes, { level: 9 }),
  ]);
  return { br, gz };
}

// Writes NAME.br and NAME.gz where they are smaller than NAME, removes them where not.
async function precompress(files, notes) {
  await Promise.all(Object.entries(files).map(async ([name, bytes]) => {
    const hash = sha256(bytes);
    const note = notes[name];
    const upToDate = note?.sha256 === hash &&
        ["br", "gz"].every((suffix) => note[suffix] === existsSync(join(site, `${name}.${suffix}`)));
    if (upToDate) return;
    const copies = await compressions(name, bytes);
    notes[name] = { sha256: hash };
    for (const [suffix, compressed] of Object.entries(copies)) {
      const path = join(site, `${name}.${suffix}`);
      notes[name][suffix] = compressed.length < bytes.length;
      if (notes[name][suffix]) writeWhole(path, compressed);
      else rmSync(path, { force: true });
    }
  }));
}

const gameFiles = readdirSync(site).filter((name) =>
  name === "quillmarsh.js" || name === "quillmarsh.wasm" || name.endsWith(".pack")).sort();
makeIcons();
const sources = {
  "index.html": readFileSync(join(source, "index.html")),
  "sw.js": readFileSync(join(source, "sw.js")),
  "manifest.webmanifest": readFileSync(join(source, "manifest.webmanifest")),
  ...Object.fromEntries(icons.map((name) => [name, readFileSync(join(site, name))])),
};
const info = describeBuild(gameFiles, sources);
const written = {
  "manifest.webmanifest": sources["manifest.webmanifest"],
  "sw.js": stamp(sources["sw.js"].toString(), "sw.js",
                 [['"__QM_BUILD_INFO__"', { id: info.id, files: info.files }],
                  ['"__QM_STATIC_FILES__"', pageFiles]]),
  "index.html": stamp(sources["index.html"].toString(), "index.html", [['"__QM_BUILD_INFO__"', info]]),
};

const notesPath = join(site, ".compressed.json");
const notes = existsSync(notesPath) ? JSON.parse(readFileSync(notesPath, "utf8")) : {};
const compressible = { ...Object.fromEntries(gameFiles.map((name) => [name, readFileSync(join(site, name))])),
                       ...written };
await precompress(compressible, notes);
for (const name of Object.keys(notes)) if (!(name in compressible)) delete notes[name];
// Copies left by files this build no longer has.
for (const name of readdirSync(site)) {
  const base = name.replace(/\.(br|gz)$/, "");
  if (base !== name && !(base in compressible)) rmSync(join(site, name));
}
writeWhole(notesPath, JSON.stringify(notes, null, 1));
// The page last, so that it never names a build whose files are not all in place.
for (const name of ["manifest.webmanifest", "sw.js", "index.html"]) writeWhole(join(site, name), written[name]);
console.error(`finish_site: build ${info.id}, ${gameFiles.length} game files`);
