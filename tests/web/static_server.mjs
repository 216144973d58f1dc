// Serves one folder on 127.0.0.1 with the types a browser insists on (application/wasm for
// streaming compilation). Files outside the folder are never served.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".pack": "application/octet-stream", ".png": "image/png",
  ".json": "application/json",
};

// `hide` names files to answer 404 for; `extra` maps more URL paths to files elsewhere.
export function serve(root, { hide = [], extra = {}, port = 0 } = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = extra[path] || normalize(join(root, path === "/" ? "index.html" : path));
    if (!(extra[path] || file.startsWith(normalize(root) + sep)) ||
        hide.some((name) => file.endsWith(name))) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((r) => server.close(r)),
    }));
  });
}
