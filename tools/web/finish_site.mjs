// Puts the page into the built site and stamps it with this build's files.
//   node tools/web/finish_site.mjs WEB_SOURCE_DIR SITE_DIR
// The page's "__QM_BUILD_INFO__" (a string literal) becomes this build's description:
//   {"id": HEX, "files": {NAME: {"bytes": RAW_SIZE, "sha256": HEX}, ...},
//    "packs": {PACK: [PATH, ...], ...}}
// for every file the page fetches, so that it can show progress in bytes, check what came and
// tell the game which files are still on their way (packs.json, from tools/web/make_packs.py).
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [source, site] = process.argv.slice(2);
const fetched = readdirSync(site).filter((name) =>
  name === "quillmarsh.js" || name === "quillmarsh.wasm" || name.endsWith(".pack"));
const files = {};
const whole = createHash("sha256");
for (const name of fetched.sort()) {
  const bytes = readFileSync(join(site, name));
  const sha256 = createHash("sha256").update(bytes).digest("hex");
  files[name] = { bytes: bytes.length, sha256 };
  whole.update(name + " " + sha256 + "\n");
}
const packs = JSON.parse(readFileSync(join(site, "packs.json"), "utf8"));
const info = JSON.stringify({ id: whole.digest("hex").slice(0, 16), files, packs });
const page = readFileSync(join(source, "index.html"), "utf8");
writeFileSync(join(site, "index.html"), page.replace('"__QM_BUILD_INFO__"', info));
