// The site as a phone gets it, in Debian's headless chromium: the server's encodings, types and
// cache headers (and its stalled and held files for tests); a first visit that fills the service
// worker's cache; a second visit with the server gone that still reaches the menu with no failed
// request; the manifest and icons; a new build that replaces the old one only once the old
// build's page has closed, downloads only what changed and keeps the progress in localStorage;
// a new build whose install fails, which leaves the working one in place; and a new build that
// the page takes at once by asking the waiting worker to take over ("skip-waiting").
//   node --experimental-websocket tests/web/offline_test.mjs [--fixture] [SITE]
// SITE (build-web by default) is copied and played with its own page; --fixture plays a small
// stand-in page (tests/web/fixtures/offline_page.html) with made-up game files instead, which
// checks the worker and the server without the game.
import { strict as assert } from "node:assert";
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
         writeFileSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { Browser } from "./chromium.mjs";
import { phone, sleep, waitFor } from "./game_page.mjs";
import { serve } from "./static_server.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const fixture = process.argv.includes("--fixture");
const siteArgument = process.argv.slice(2).find((a) => !a.startsWith("--"));
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");


// ---- The site under test, in a folder of its own so that builds can be stamped anew. ----

// Bytes that look like what each kind of file holds: text compresses, pictures and sound not.
function madeUpBytes(seed, size, text) {
  const chunks = [];
  for (let i = 0, total = 0; total < size; ++i) {
    const chunk = text ? Buffer.from(`{"file": ${i}, "seed": "${seed}", "frames": [1, 2, 3]}\n`)
                       : createHash("sha512").update(`${seed} ${i}`).digest();
    chunks.push(chunk);
    total += chunk.length;
  }
  return Buffer.concat(chunks).subarray(0, size);
}

function finishSite(web, site) {
  execFileSync("node", [join(root, "tools/web/finish_site.mjs"), web, site], { stdio: "inherit" });
}

function prepareSite(work) {
  const web = join(work, "web"), site = join(work, "site");
  mkdirSync(web);
  mkdirSync(site);
  for (const name of ["sw.js", "manifest.webmanifest"]) copyFileSync(join(root, "web", name), join(web, name));
  if (fixture) {
    copyFileSync(join(root, "tests/web/fixtures/offline_page.html"), join(web, "index.html"));
    const files = { "quillmarsh.js": [20000, true], "quillmarsh.wasm": [300000, false],
                    "data-splash.pack": [120000, true], "data-menu.pack": [80000, false], "data-run.pack": [100000, false],
                    "data-music.pack": [150000, false] };
    for (const [name, [size, text]] of Object.entries(files))
      writeFileSync(join(site, name), madeUpBytes(name, size, text));
  } else {
    const source = resolve(siteArgument || join(root, "build-web"));
    copyFileSync(join(root, "web/index.html"), join(web, "index.html"));
    for (const name of readdirSync(source))
      if (statSync(join(source, name)).isFile()) copyFileSync(join(source, name), join(site, name));
  }
  finishSite(web, site);
  return { web, site };
}

// The build description stamped into sw.js.
function buildOf(site) {
  const text = readFileSync(join(site, "sw.js"), "utf8");
  return JSON.parse(text.match(/^const build = (\{.*\});$/m)[1]);
}

// ---- The server, over plain HTTP. ----

function get(url, { headers = {}, method = "GET", path } = {}) {
  return new Promise((done, fail) => {
    const target = new URL(url);
    const call = httpRequest({ host: target.hostname, port: target.port, method, headers,
                               path: path || target.pathname + target.search }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(chunks) }));
    });
    call.on("error", fail);
    call.end();
  });
}

async function serverAnswers(site) {
  const raw = (name) => readFileSync(join(site, name));
  const server = await serve(site, { stall: { "data-music.pack": 1000 }, hold: ["data-run.pack"] });
  try {
    // The precompressed copies decode to the files themselves, and are only kept where smaller.
    for (const name of ["quillmarsh.js", "quillmarsh.wasm", "data-splash.pack", "data-menu.pack", "data-run.pack",
                        "data-music.pack", "index.html", "sw.js", "manifest.webmanifest"]) {
      for (const [suffix, decode] of [[".br", brotliDecompressSync], [".gz", gunzipSync]]) {
        let copy;
        try { copy = raw(name + suffix); } catch { continue; }
        assert.ok(copy.length < raw(name).length, `${name}${suffix} is smaller than ${name}`);
        assert.ok(decode(copy).equals(raw(name)), `${name}${suffix} decodes to ${name}`);
      }
    }
    assert.ok(raw("quillmarsh.js.br").length < raw("quillmarsh.js.gz").length);
    if (fixture) assert.throws(() => raw("quillmarsh.wasm.br"), "random bytes are sent as they are");

    const cases = [
      // [path, Accept-Encoding, encoding sent, Content-Type, Cache-Control]
      ["/", "gzip, deflate, br", "br", "text/html; charset=utf-8", "no-cache"],
      ["/index.html?scene=gameplay", "gzip", "gzip", "text/html; charset=utf-8", "no-cache"],
      ["/sw.js", "br;q=0, gzip", "gzip", "text/javascript; charset=utf-8", "no-cache"],
      ["/manifest.webmanifest", "*", "br", "application/manifest+json", "no-cache"],
      ["/quillmarsh.js?v=1", "br", "br", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"],
      ["/data-splash.pack?v=1", "identity", "identity", "application/octet-stream", "public, max-age=31536000, immutable"],
      ["/icon-192.png", "br", "identity", "image/png", "public, max-age=300"],
    ];
    if (fixture) cases.push(["/quillmarsh.wasm?v=1", "br, gzip", "identity", "application/wasm",
                             "public, max-age=31536000, immutable"]);
    else cases.push(["/quillmarsh.wasm?v=1", "br, gzip", "br", "application/wasm",
                     "public, max-age=31536000, immutable"]);
    for (const [path, accept, encoding, type, cache] of cases) {
      const answer = await get(server.url.slice(0, -1) + path, { headers: { "Accept-Encoding": accept } });
      const file = path.slice(1).split("?")[0] || "index.html";
      const sent = raw(file + { br: ".br", gzip: ".gz", identity: "" }[encoding]);
      const what = `${path} with Accept-Encoding: ${accept}`;
      assert.equal(answer.status, 200, what);
      assert.equal(answer.headers["content-encoding"], encoding === "identity" ? undefined : encoding, what);
      assert.ok(answer.body.equals(sent), `${what}: the body is the ${encoding} file`);
      assert.equal(Number(answer.headers["content-length"]), sent.length, what);
      assert.equal(answer.headers["content-type"], type, what);
      assert.equal(answer.headers["cache-control"], cache, what);
      assert.equal(answer.headers.vary, "Accept-Encoding", what);
    }

    const head = await get(server.url + "index.html", { method: "HEAD", headers: { "Accept-Encoding": "br" } });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(Number(head.headers["content-length"]), raw("index.html.br").length);
    const again = await get(server.url + "index.html", { headers: { "If-None-Match": head.headers.etag,
                                                                   "Accept-Encoding": "br" } });
    assert.equal(again.status, 304, "an unchanged page is not sent again");
    for (const path of ["/missing.pack", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc/passwd",
                        "/.compressed.json", "/.icons-key", "/data%00.pack"]) {
      assert.equal((await get(server.url, { path })).status, 404, path);
    }
    assert.equal((await get(server.url, { path: "/%E0%A4%A" })).status, 400);
    assert.equal((await get(server.url, { method: "POST" })).status, 405);

    // A stalled download: the headers promise the whole file, a thousand bytes come, then
    // nothing; the next request gets it all.
    const stalled = await new Promise((done, fail) => {
      const call = httpRequest(server.url + "data-music.pack", (response) => {
        let received = 0;
        response.on("data", (chunk) => { received += chunk.length; });
        setTimeout(() => done({ received, length: Number(response.headers["content-length"]), call }), 500);
      });
      call.on("error", () => {});
      call.on("response", () => {}).end();
      setTimeout(() => fail(new Error("no headers for the stalled file")), 5000);
    });
    assert.equal(stalled.received, 1000);
    assert.equal(stalled.length, raw("data-music.pack").length);
    assert.ok((await get(server.url + "data-music.pack")).body.equals(raw("data-music.pack")));
    stalled.call.destroy();

    // A held file answers once released, and at once from then on.
    let heldAnswer = null;
    const held = get(server.url + "data-run.pack").then((answer) => { heldAnswer = answer; });
    await sleep(300);
    assert.equal(heldAnswer, null, "a held file waits");
    server.release("data-run.pack");
    await held;
    assert.ok(heldAnswer.body.equals(raw("data-run.pack")));
    assert.equal((await get(server.url + "data-run.pack")).status, 200);
  } finally {
    await server.close();
  }
}

// ---- The browser. ----

// A page with its console, its failed requests and its responses watched.
async function openPage(browser, url, log) {
  const page = await browser.newPage();
  page.on("Runtime.consoleAPICalled", (p) => {
    if (p.type === "error" || p.type === "assert")
      log.errors.push("console." + p.type + ": " + p.args.map((a) => a.value ?? a.description).join(" "));
  });
  page.on("Runtime.exceptionThrown", (p) =>
    log.errors.push("exception: " + (p.exceptionDetails.exception?.description || p.exceptionDetails.text)));
  page.on("Log.entryAdded", (p) => {
    if (p.entry.level === "error") log.errors.push("log: " + p.entry.text + " " + (p.entry.url || ""));
  });
  page.on("Network.loadingFailed", (p) => log.failed.push(`${p.requestId} ${p.errorText}`));
  page.on("Network.responseReceived", (p) => log.responses.push(p.response));
  await page.send("Network.enable");
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (url) await page.send("Page.navigate", { url });
  return page;
}
const newLog = () => ({ errors: [], failed: [], responses: [] });

const dumpOf = async (page) =>
  JSON.parse(await page.evaluate("typeof quillmarshDump === 'function' ? quillmarshDump() : 'null'"));

// Splash, a tap, the menu.
async function reachMenu(page) {
  await waitFor("the splash", async () => (await dumpOf(page))?.scene === "splash", 60);
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 420, y: 200, id: 1 }] });
  await sleep(80);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  return waitFor("the menu", async () => {
    const state = await dumpOf(page);
    return state?.scene === "Mainmenu" ? state : null;
  }, 20);
}

// What the page's origin holds: the worker's state and the caches with their entries.
const originState = (page) => page.evaluate(`(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const caches_ = {};
  for (const name of await caches.keys())
    caches_[name] = (await (await caches.open(name)).keys()).map((r) => r.url).sort();
  return { active: registration?.active?.state ?? null, waiting: registration?.waiting?.state ?? null,
           installing: registration?.installing?.state ?? null,
           controlled: !!navigator.serviceWorker.controller, caches: caches_ };
})()`);

// Every URL this build's cache must hold.
function expectedEntries(url, build) {
  const pageFiles = ["", "index.html", "manifest.webmanifest", "favicon.png", "apple-touch-icon.png",
                     "icon-192.png", "icon-512.png"];
  return [...pageFiles.map((p) => url + p), ...Object.keys(build.files).map((n) => `${url}${n}?v=${build.id}`)].sort();
}

const gameFileUrls = (url, build) => Object.keys(build.files).map((n) => `${url}${n}?v=${build.id}`);

// The worker versions the browser knows, by the DevTools' ServiceWorker domain.
async function watchWorkers(browser) {
  const page = await browser.newPage();
  const versions = new Map();
  page.on("ServiceWorker.workerVersionUpdated", (p) => {
    for (const version of p.versions) versions.set(version.versionId, version.status);
  });
  await page.send("ServiceWorker.enable");
  return { page, versions };
}

function reportBytes(build, requests) {
  let raw = 0, sent = 0;
  console.log("offline: first visit, bytes raw -> as sent (encoding)");
  for (const name of Object.keys(build.files)) {
    const answers = requests.filter((r) => r.path.split("?")[0] === "/" + name && r.status === 200);
    for (const answer of answers) {
      console.log(`  ${name.padEnd(18)} ${String(build.files[name].bytes).padStart(9)} -> ${String(answer.bytes).padStart(9)} (${answer.encoding})`);
      raw += build.files[name].bytes;
      sent += answer.bytes;
    }
  }
  const others = requests.filter((r) => !(r.path.split("?")[0].slice(1) in build.files));
  const otherBytes = others.reduce((sum, r) => sum + r.bytes, 0);
  console.log(`  page, worker, manifest, icons: ${others.length} answers, ${otherBytes} bytes sent`);
  console.log(`  all: game files ${raw} raw, ${sent + otherBytes} bytes sent in all`);
}

// What the stages below share: the browser, the site's folders, the origin, the server of the
// moment, and the console errors of every page that should have had none.
function stageContext(browser, { web, site }, server) {
  return { browser, web, site, server, url: server.url, port: server.port, errors: [] };
}

async function restartServer(context, options = {}) {
  await context.server.close();
  context.server = await serve(context.site, { port: context.port, ...options });
}

// Stamps the next build: the page changes (a comment at its end), and in the fixture a pack.
function nextBuild(context, marker, changedPack) {
  const page = join(context.web, "index.html");
  writeFileSync(page, readFileSync(page, "utf8") + `<!-- ${marker} -->\n`);
  if (fixture && changedPack) writeFileSync(join(context.site, changedPack), madeUpBytes(marker, 100000, false));
  finishSite(context.web, context.site);
  return buildOf(context.site);
}

const pageText = (page) => page.evaluate("new XMLSerializer().serializeToString(document)");
const askForUpdate = (page) =>
  page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true, () => true)");

// First visit: the game loads from the server (each file once), then the worker caches the build.
async function firstVisit(context, build) {
  const log = newLog();
  const page = await openPage(context.browser, context.url + "index.html", log);
  await reachMenu(page);
  const cached = await waitFor("the worker active with its cache full", async () => {
    const state = await originState(page);
    const entries = state.caches["quillmarsh-" + build.id];
    return state.active === "activated" && entries?.length === expectedEntries(context.url, build).length
        ? state : null;
  }, 60).catch(async (error) => {
    // A page that never registers sw.js shows here as no worker at all.
    error.message += `; the origin then: ${JSON.stringify(await originState(page))}`;
    throw error;
  });
  assert.deepEqual(Object.keys(cached.caches), ["quillmarsh-" + build.id]);
  assert.deepEqual(cached.caches["quillmarsh-" + build.id], expectedEntries(context.url, build));
  reportBytes(build, context.server.requests);
  for (const name of Object.keys(build.files)) {
    const gets = context.server.requests.filter((r) => r.path === `/${name}?v=${build.id}` && r.method === "GET");
    assert.equal(gets.length, 1, `${name} is downloaded once on the first visit (the worker gets it from the HTTP cache)`);
  }
  assert.deepEqual(log.failed, []);
  context.errors.push(...log.errors);
  await page.close();
}

// The manifest is linked, parses without complaint and its icons load (from the cache too).
async function manifestAndIcons(page, url) {
  const manifest = await page.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, [], "the manifest parses without errors");
  assert.equal(manifest.url, url + "manifest.webmanifest");
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.name, "quillmarsh");
  assert.equal(parsed.display, "fullscreen");
  assert.equal(parsed.orientation, "landscape");
  const sizes = await page.evaluate(`(async () => {
    const sizeOf = async (href) => {
      const bytes = new DataView(await (await fetch(href)).arrayBuffer());
      return bytes.getUint32(16) + "x" + bytes.getUint32(20);
    };
    const manifest = await (await fetch("manifest.webmanifest")).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) => [icon.sizes, await sizeOf(icon.src)]));
    const linked = (rel) => document.querySelector('link[rel="' + rel + '"]')?.href ?? null;
    return { icons, touch: await sizeOf(linked("apple-touch-icon")), favicon: await sizeOf(linked("icon")) };
  })()`);
  for (const [declared, actual] of sizes.icons) assert.equal(actual, declared, "an icon has its declared size");
  assert.deepEqual([...new Set(sizes.icons.map(([declared]) => declared))].sort(), ["192x192", "512x512"]);
  assert.equal(sizes.touch, "180x180");
  assert.match(sizes.favicon, /^(16x16|32x32|48x48)$/);
  const installable = await page.send("Page.getInstallabilityErrors").catch(() => null);
  if (installable) assert.deepEqual(installable.installabilityErrors, [], "the page is installable");
}

// Second visit with no server at all: the menu, every game file from the worker's cache. The page
// stays open (the first build's page, for the update).
async function offlineVisit(context, build) {
  await context.server.close();
  const log = newLog();
  const started = Date.now();
  const page = await openPage(context.browser, context.url + "index.html", log);
  await reachMenu(page);
  console.log(`offline: the menu showed ${Date.now() - started} ms after the offline navigation began`);
  assert.deepEqual(log.failed, [], "no request failed offline");
  for (const gameUrl of gameFileUrls(context.url, build)) {
    const response = log.responses.find((r) => r.url === gameUrl);
    assert.ok(response?.fromServiceWorker, `${gameUrl} came from the worker`);
  }
  await manifestAndIcons(page, context.url);
  context.errors.push(...log.errors);
  context.server = await serve(context.site, { port: context.port });
  return page;
}

// A second build installs beside the open page of the first, which keeps the first build; once
// that page is closed the second takes over, and the first one's cache goes. The next page is the
// second build, every game file from its cache, the progress as it was.
async function updateAfterClose(context, oldPage, first) {
  await oldPage.evaluate("localStorage.setItem('quillmarsh:TotalCoins', '4321'), " +
                         "localStorage.setItem('quillmarsh:ShieldCount', '3')");
  const second = nextBuild(context, "second build", "data-run.pack");
  assert.notEqual(second.id, first.id);
  const changed = Object.keys(second.files).filter((n) => second.files[n].sha256 !== first.files[n]?.sha256);
  const requestsBefore = context.server.requests.length;
  const workers = await watchWorkers(context.browser);
  await askForUpdate(oldPage);
  const waiting = await waitFor("the second build waiting", async () => {
    const state = await originState(oldPage);
    return state.waiting === "installed" ? state : null;
  }, 60);
  assert.deepEqual(Object.keys(waiting.caches).sort(), ["quillmarsh-" + first.id, "quillmarsh-" + second.id].sort());
  assert.deepEqual(waiting.caches["quillmarsh-" + second.id], expectedEntries(context.url, second));
  const oldFile = Object.keys(first.files)[0];
  assert.equal(await oldPage.evaluate(`fetch("${oldFile}?v=${first.id}").then((r) => r.arrayBuffer())
      .then((b) => crypto.subtle.digest("SHA-256", b)).then((d) => Array.from(new Uint8Array(d),
      (x) => x.toString(16).padStart(2, "0")).join(""))`), first.files[oldFile].sha256,
               "the open page still gets its own build's files");
  assert.equal((await dumpOf(oldPage)).scene, "Mainmenu");
  const updateDownloads = context.server.requests.slice(requestsBefore).map((r) => r.path.split("?")[0].slice(1))
      .filter((name) => Object.hasOwn(second.files, name));
  assert.deepEqual(updateDownloads.sort(), changed.sort(), "the update downloads only the changed files");
  await oldPage.close();

  await waitFor("the first build's worker gone", async () =>
    [...workers.versions.values()].includes("redundant") ? true : null, 30);
  await workers.page.close();
  const requestsAtReopen = context.server.requests.length;
  const log = newLog();
  const page = await openPage(context.browser, context.url + "index.html", log);
  const menu = await reachMenu(page);
  assert.match(await pageText(page), /<!-- second build -->/, "the reopened page is the second build's");
  const after = await originState(page);
  assert.deepEqual(Object.keys(after.caches), ["quillmarsh-" + second.id], "the first build's cache is gone");
  assert.ok(after.controlled);
  for (const gameUrl of gameFileUrls(context.url, second)) {
    const response = log.responses.find((r) => r.url === gameUrl);
    assert.ok(response?.fromServiceWorker, `${gameUrl} came from the second build's cache`);
  }
  const fromServer = context.server.requests.slice(requestsAtReopen)
      .filter((r) => Object.hasOwn(second.files, r.path.split("?")[0].slice(1)));
  assert.deepEqual(fromServer, [], "no game file came from the server");
  assert.equal(menu.progress.TotalCoins, 4321, "the coins survive the update");
  assert.equal(menu.progress.ShieldCount, 3, "the shields survive the update");
  assert.deepEqual(log.failed, []);
  context.errors.push(...log.errors);
  return { page, build: second };
}

// A build whose page cannot be fetched: its install fails, the running build stays, and no
// half-filled cache is left.
async function failedUpdate(context, page, running) {
  await restartServer(context, { hide: ["index.html"] });
  const next = nextBuild(context, "build with no page on the server");
  await askForUpdate(page);
  const state = await waitFor("the failed install to end", async () => {
    const now = await originState(page);
    return now.installing === null ? now : null;
  }, 60);
  assert.equal(state.waiting, null, "a failed install leaves no waiting worker");
  assert.equal(state.active, "activated");
  assert.deepEqual(Object.keys(state.caches), ["quillmarsh-" + running.id], "no cache of the failed build");
  assert.notEqual(next.id, running.id);
  await restartServer(context);
}

// The page may take an update at once: it asks the waiting worker to take over, reloads on the
// change of controller and is the new build; with no other page open the old cache goes.
async function earlyTakeover(context, page, running) {
  const next = nextBuild(context, "build taken at once", "data-music.pack");
  await askForUpdate(page);
  await waitFor("the next build waiting", async () => (await originState(page)).waiting === "installed", 60);
  await page.evaluate(`(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const changed = new Promise((resolve) =>
      navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
    registration.waiting.postMessage("skip-waiting");
    await changed;
    return true;
  })()`);
  await page.send("Page.reload");
  await reachMenu(page);
  assert.match(await pageText(page), /<!-- build taken at once -->/);
  const state = await originState(page);
  assert.deepEqual(Object.keys(state.caches), ["quillmarsh-" + next.id], `the cache of ${running.id} is gone`);
  await page.close();
}

async function offlineAndUpdate(browser, work) {
  const first = buildOf(work.site);
  const context = stageContext(browser, work, await serve(work.site));
  try {
    await firstVisit(context, first);
    const oldPage = await offlineVisit(context, first);
    const { page, build } = await updateAfterClose(context, oldPage, first);
    await failedUpdate(context, page, build);
    await earlyTakeover(context, page, build);
  } finally {
    await context.server.close();
  }
  return context.errors;
}

const work = mkdtempSync(join(tmpdir(), "quillmarsh-offline-"));
let browser = null;
let failed = false;
try {
  const prepared = prepareSite(work);
  await serverAnswers(prepared.site);
  console.log("offline: server answers passed");
  browser = await Browser.launch();
  const errors = await offlineAndUpdate(browser, prepared);
  assert.deepEqual(errors, [], "the console stayed free of errors");
  console.log(`offline test passed (${fixture ? "fixture page" : "the game's page"})`);
} catch (error) {
  failed = true;
  console.error("offline test failed: " + (error.stack || error));
} finally {
  if (browser) await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
