// The game's service worker: it keeps one build of the game in the cache "quillmarsh-ID", so
// that a second visit starts from the phone itself, offline too, and it hands a page only files
// of the build that page belongs to.
//
// A new build (a new sw.js, since its build description changes) installs beside the old one:
// it caches every file of its own, checked against the build's hashes, or installs not at all.
// It then waits: the old build's pages keep the old build until the last of them closes, and the
// next page opened gets the new one. A page may offer the player the update sooner: it posts
// "skip-waiting" to the waiting worker and reloads on `controllerchange`.
// Nothing here touches localStorage: progress lives there, whichever build runs.
"use strict";

// Stamped by tools/web/finish_site.mjs: {"id": HEX, "files": {NAME: {"bytes", "sha256"}}}, the
// same description the page carries, and the page's own files (the page as "./" and
// "index.html", the manifest, the icons).
const build = "__QM_BUILD_INFO__";
const pageFiles = "__QM_STATIC_FILES__";

const cachePrefix = "quillmarsh-";
const cacheName = cachePrefix + build.id;
// The client that asked this worker to take over early, if one did (see "activate").
let askedToTakeOver = null;

// A file of this build as the page asks for it: NAME?v=ID beside sw.js.
const versionedUrl = (name) => new URL(name + "?v=" + build.id, self.location).href;
const siteUrl = (path) => new URL(path, self.location).href;
// The name of a URL's file inside the site ("" for the site's folder itself).
const nameInSite = (url) => url.href.split(/[?#]/)[0].slice(siteUrl("./").length);

async function sha256Hex(bytes) {
  const digest = await crypto.subtle.digest("SHA-256", bytes);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// A response made anew from its bytes, to store: the body is already decoded, so it no longer
// carries the encoding it came with.
function storable(response, bytes) {
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");
  headers.delete("Vary");
  headers.set("Content-Length", String(bytes.byteLength));
  return new Response(bytes, { status: response.status, statusText: response.statusText, headers });
}

async function fetchBytes(url, cacheMode) {
  const response = await fetch(url, { cache: cacheMode });
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return { response, bytes: await response.arrayBuffer() };
}

// A game file of this build: from an older build's cache when its bytes are the same (an update
// then downloads only what changed), else from the network; its hash is checked either way, so
// that a file from another build is never stored as this one's.
async function gameFileEntry(name) {
  const { sha256 } = build.files[name];
  for (const older of await caches.keys()) {
    if (!older.startsWith(cachePrefix) || older === cacheName) continue;
    const cache = await caches.open(older);
    for (const request of await cache.keys()) {
      if (nameInSite(new URL(request.url)) !== name) continue;
      const response = await cache.match(request);
      const bytes = await response.arrayBuffer();
      if ((await sha256Hex(bytes)) === sha256) return [versionedUrl(name), storable(response, bytes)];
    }
  }
  // The HTTP cache may answer a versioned file; if what it holds is not this build's, ask the
  // server itself once more.
  for (const mode of ["default", "reload"]) {
    const { response, bytes } = await fetchBytes(versionedUrl(name), mode);
    if ((await sha256Hex(bytes)) === sha256) return [versionedUrl(name), storable(response, bytes)];
  }
  throw new Error(`${name} on the server is not this build's`);
}

// The page and its small files, fetched past the HTTP cache's guesses; the page must be the one
// stamped with this build, not a newer one deployed meanwhile.
async function pageFileEntry(path) {
  const { response, bytes } = await fetchBytes(siteUrl(path), "no-cache");
  const isPage = path === "./" || path === "index.html";
  if (isPage && !new TextDecoder().decode(bytes).includes(`"id":"${build.id}"`))
    throw new Error(`${path} on the server belongs to another build`);
  return [siteUrl(path), storable(response, bytes)];
}

// Every file or none: a failure (a file missing, storage full) fails the install, the cache made
// so far is dropped, and the worker already there stays.
async function cacheThisBuild() {
  const entries = await Promise.all([
    ...pageFiles.map(pageFileEntry),
    ...Object.keys(build.files).map(gameFileEntry),
  ]);
  try {
    const cache = await caches.open(cacheName);
    await Promise.all(entries.map(([url, response]) => cache.put(url, response)));
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
}

// Older builds' caches go once no page of theirs can still need them: at once after the usual
// wait, but after an early takeover only when no other page was open (else at the next update).
async function dropOlderBuilds() {
  if (askedToTakeOver !== null) {
    const open = await self.clients.matchAll({ type: "window" });
    if (open.some((client) => client.id !== askedToTakeOver)) return;
  }
  for (const name of await caches.keys())
    if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
}

// This build's copy of a request (older builds' copies still kept serve their own pages), else
// the network; if both fail the page sees a failed download and says so in its own words.
async function cacheFirst(request, key) {
  const own = await caches.open(cacheName);
  const cached = (await own.match(key)) || (await caches.match(request));
  return cached || fetch(request);
}

self.addEventListener("install", (event) => event.waitUntil(cacheThisBuild()));
self.addEventListener("activate", (event) => event.waitUntil(dropOlderBuilds()));
self.addEventListener("message", (event) => {
  if (event.data !== "skip-waiting") return;
  askedToTakeOver = event.source?.id ?? null;
  event.waitUntil(self.skipWaiting());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || !url.href.startsWith(siteUrl("./"))) return;
  const name = nameInSite(url);
  if (request.mode === "navigate") {
    // The page whatever its address's options (index.html?scene=gameplay).
    if (name === "" || name === "index.html") event.respondWith(cacheFirst(request, siteUrl(name || "./")));
  } else if (Object.hasOwn(build.files, name) || pageFiles.includes(name)) {
    event.respondWith(cacheFirst(request, request));
  }
});
