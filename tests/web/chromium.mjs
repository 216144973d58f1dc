// Debian's chromium, headless, driven over the DevTools protocol by a WebSocket (node's own, from
// --experimental-websocket on node 20). Nothing here downloads a browser: the one on PATH (or
// QM_CHROMIUM) is used.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function chromiumPath() {
  if (process.env.QM_CHROMIUM) return process.env.QM_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set QM_CHROMIUM)");
}

// One DevTools session on one page target: send() resolves with the result, on() listens.
class Session {
  constructor(url) {
    this.socket = new WebSocket(url);
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Map();
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(method + ": " + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners.get(message.method) || []) listener(message.params);
      }
    };
  }
  open() {
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error("cannot reach the page's DevTools socket"));
    });
  }
  // A call the browser never answers fails after `seconds` instead of holding the test for ever
  // (the waits that retry a probe then simply try again).
  send(method, params = {}, seconds = 30) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer in ${seconds} s`));
      }, seconds * 1000);
      const settle = (finish) => (value) => {
        clearTimeout(timer);
        finish(value);
      };
      this.waiting.set(id, { resolve: settle(resolve), reject: settle(reject), method });
    });
  }
  on(method, listener) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(listener);
  }
  // The value of a page expression (awaited when it is a promise); page exceptions throw here.
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
                                   { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails)
      throw new Error("page: " + (result.exceptionDetails.exception?.description ||
                                  result.exceptionDetails.text));
    return result.result.value;
  }
  // Ends the session and closes its tab, so that a finished check leaves no game running.
  close() {
    this.socket.close();
    return this.closeTab ? this.closeTab().catch(() => {}) : Promise.resolve();
  }
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), "quillmarsh-chromium-"));
    const args = [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-default-apps",
      "--disable-extensions", "--mute-audio", "--remote-debugging-port=0",
      "--user-data-dir=" + profile, "about:blank",
    ];
    // Chromium refuses to start as root with its sandbox on; nobody else needs it off.
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    // A process group of its own, so that closing ends chromium's helper processes too.
    const child = spawn(chromiumPath(), args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
    let stderr = "";
    child.stderr.on("data", (chunk) => { stderr += chunk; });
    const portFile = join(profile, "DevToolsActivePort");
    for (let i = 0; !existsSync(portFile) || readFileSync(portFile, "utf8").split("\n").length < 2; ++i) {
      if (child.exitCode !== null || i > 300)
        throw new Error("chromium did not start:\n" + stderr.slice(-2000));
      await new Promise((r) => setTimeout(r, 100));
    }
    const port = readFileSync(portFile, "utf8").split("\n")[0];
    return new Browser(child, profile, port);
  }
  constructor(child, profile, port) {
    this.child = child;
    this.profile = profile;
    this.port = port;
  }
  // A new tab, its DevTools session open with the page, runtime and log domains on.
  async newPage() {
    const response = await fetch(`http://127.0.0.1:${this.port}/json/new?about:blank`,
                                 { method: "PUT" });
    const target = await response.json();
    const session = new Session(target.webSocketDebuggerUrl);
    await session.open();
    session.targetId = target.id;
    session.closeTab = () => fetch(`http://127.0.0.1:${this.port}/json/close/${target.id}`);
    await session.send("Page.enable");
    await session.send("Runtime.enable");
    await session.send("Log.enable");
    return session;
  }
  async close() {
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.once("exit", resolve);
    });
    try {
      process.kill(-this.child.pid, "SIGTERM");
    } catch {
      // already gone
    }
    await exited;
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
