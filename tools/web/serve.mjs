// Serves a built site on 127.0.0.1, the way a phone should receive it; the browser tests use the
// same code, so that they measure what is deployed.
//   node tools/web/serve.mjs SITE_DIR PORT
//
// Each file goes out as NAME.br (Content-Encoding: br) when the request accepts brotli and
// tools/web/finish_site.mjs wrote one, else as NAME.gz, else as it is; Vary: Accept-Encoding
// always. Types are the ones browsers insist on (application/wasm for streaming compilation).
// Caching: the page, sw.js and the manifest are revalidated on every visit (no-cache, with an
// ETag); a request carrying ?v= names one build's file and is kept for a year (immutable);
// anything else is kept a few minutes. Nothing outside the site is ever served.
//
// serve(root, options) resolves with { url, port, requests, release(name), close() }.
// Options (all optional):
//   port   the port to listen on (0, the default, picks a free one)
//   hide   file names to answer 404 for, as if they were missing: ["quillmarsh.wasm"]
//   extra  more URL paths mapped to files anywhere: {"/probe.html": "/tmp/probe.html"}
//   stall  {NAME: N}: the first GET of NAME sends its headers and N bytes of its body, then
//          nothing more, the connection held open (a download that stops mid-way on a phone's
//          network); later requests are answered in full
//   hold   [NAME, ...]: answers for NAME wait, headers and all, until release(NAME) is called
//          (a file that arrives late); once released, NAME is answered at once
// NAME is a file name in the site ("data-run.pack"), whatever the query or encoding asked.
// `requests` lists every answer given: { method, path, status, encoding, bytes } (bytes of the
// body sent, after compression).
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { basename, extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".json": "application/json",
  ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
  ".pack": "application/octet-stream", ".data": "application/octet-stream",
  ".png": "image/png", ".ico": "image/x-icon", ".svg": "image/svg+xml", ".ogg": "audio/ogg",
  ".txt": "text/plain; charset=utf-8", ".br": "application/octet-stream",
  ".gz": "application/octet-stream",
};

// Fetched afresh (revalidated) on every visit: they say which build is current.
const revalidated = new Set(["index.html", "sw.js", "manifest.webmanifest"]);
const shortMaxAge = 300;

// The encodings the client accepts, by Accept-Encoding's rules: a q of 0 refuses one, and "*"
// stands for every encoding not named.
export function acceptedEncodings(header = "") {
  const named = new Map();
  for (const part of header.split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    if (!token) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    named.set(token, q ? Number(q.slice(2)) > 0 : true);
  }
  const accepts = (coding) => named.has(coding) ? named.get(coding) : named.get("*") === true;
  return ["br", "gzip"].filter(accepts);
}

function cacheControl(name, query) {
  if (revalidated.has(name)) return "no-cache";
  if (query.has("v")) return "public, max-age=31536000, immutable";
  return `public, max-age=${shortMaxAge}`;
}

async function readIfFile(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? { body: await readFile(path), info } : null;
  } catch {
    return null;
  }
}

// The variant to send: the precompressed file the client accepts, else the file itself.
async function chooseVariant(file, acceptEncoding) {
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!acceptedEncodings(acceptEncoding).includes(encoding)) continue;
    const found = await readIfFile(file + suffix);
    if (found) return { ...found, encoding };
  }
  const found = await readIfFile(file);
  return found && { ...found, encoding: "identity" };
}

// The file a URL path names inside the site, or null for one outside it. Dot files (the build's
// own notes, such as .icons-key) are not part of the site.
function resolveInSite(root, extra, path) {
  if (extra[path]) return extra[path];
  if (path.split("/").some((segment) => segment.startsWith("."))) return null;
  const base = resolve(root);
  const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
  return file.startsWith(base + sep) ? file : null;
}

// What every answer with a file says: its type, how long to keep it, which encoding, its tag.
function headersFor(file, url, variant) {
  const tag = createHash("sha1").update(variant.body).digest("base64url").slice(0, 20);
  const headers = {
    "Content-Type": types[extname(file)] || "application/octet-stream",
    "Cache-Control": cacheControl(basename(file), url.searchParams),
    Vary: "Accept-Encoding",
    ETag: `"${tag}-${variant.encoding}"`,
    "Last-Modified": variant.info.mtime.toUTCString(),
  };
  if (variant.encoding !== "identity") headers["Content-Encoding"] = variant.encoding;
  return headers;
}

export function serve(root, { hide = [], extra = {}, port = 0, stall = {}, hold = [] } = {}) {
  const requests = [];
  const stalled = new Set();
  const held = new Map(hold.map((name) => [name, []]));  // name -> answers waiting for release
  const sockets = new Set();

  const answer = async (request, response) => {
    const finish = (status, headers, body, encoding = "identity") => {
      requests.push({ method: request.method, path: request.url, status, encoding,
                      bytes: request.method === "HEAD" || !body ? 0 : body.length });
      response.writeHead(status, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    };
    if (request.method !== "GET" && request.method !== "HEAD") {
      finish(405, { Allow: "GET, HEAD", "Content-Length": 0 });
      return;
    }
    let url, path;
    try {
      url = new URL(request.url, "http://site");
      path = decodeURIComponent(url.pathname);
    } catch {
      finish(400, { "Content-Length": 0 });
      return;
    }
    const file = path.includes("\0") ? null : resolveInSite(root, extra, path);
    const name = file && basename(file);
    if (name && held.has(name)) await new Promise((resume) => held.get(name).push(resume));
    const variant = file && !hide.some((hidden) => file.endsWith(hidden)) &&
                    await chooseVariant(file, request.headers["accept-encoding"]);
    if (!variant) {
      finish(404, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" },
             Buffer.from("Not found\n"));
      return;
    }
    const headers = headersFor(file, url, variant);
    if (request.headers["if-none-match"]?.split(",").some((tag) => tag.trim() === headers.ETag)) {
      finish(304, headers);
      return;
    }
    headers["Content-Length"] = variant.body.length;
    if (request.method === "GET" && Object.hasOwn(stall, name) && !stalled.has(name)) {
      stalled.add(name);
      const sent = variant.body.subarray(0, stall[name]);
      requests.push({ method: request.method, path: request.url, status: 200,
                      encoding: variant.encoding, bytes: sent.length, stalled: true });
      response.writeHead(200, headers);
      response.write(sent);  // and nothing more: the socket stays open until close()
      return;
    }
    finish(200, headers, variant.body, variant.encoding);
  };

  const server = createServer((request, response) => {
    answer(request, response).catch((error) => {
      console.error(`serve: ${request.url}: ${error.stack || error}`);
      if (!response.headersSent) response.writeHead(500, { "Content-Length": 0 });
      response.end();
    });
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  const release = (name) => {
    for (const resume of held.get(name) || []) resume();
    held.delete(name);
  };
  const close = () => new Promise((done) => {
    for (const name of [...held.keys()]) release(name);
    server.close(() => done());
    for (const socket of sockets) socket.destroy();  // stalled and idle keep-alive ones too
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const bound = server.address().port;
      resolve({ url: `http://127.0.0.1:${bound}/`, port: bound, requests, release, close });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const [site, port] = process.argv.slice(2);
  if (!site || !/^\d+$/.test(port || "")) {
    console.error("usage: node tools/web/serve.mjs SITE_DIR PORT");
    process.exit(2);
  }
  const server = await serve(site, { port: Number(port) });
  console.error(`Serving ${site} at ${server.url}`);
}
