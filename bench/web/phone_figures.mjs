// The browser build as a phone on a mobile network meets it, in Debian's headless chromium with
// the network and the CPU emulated through the DevTools protocol: a 915 x 412 screen at 2.625
// device pixels, touch, 4x slower CPU; "Slow 4G" (150 ms, 200 000 B/s down) and a 9 Mbit/s line.
// Every visit is a first one (a fresh browser profile and server), but the offline one, which
// follows a first visit with the server gone.
//   phoneFigures(site, { runs, line })  prints "name value unit" lines through `line`
import { Browser } from "../../tests/web/chromium.mjs";
import { serve } from "../../tests/web/static_server.mjs";
import { frameClock, intervals, sleep, waitFor } from "./page_watch.mjs";

const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true };
const slow4g = { latency: 150, downloadThroughput: 200000, uploadThroughput: 84375 };
const nineMbit = { latency: 40, downloadThroughput: 1125000, uploadThroughput: 375000 };

// Watches the game from inside the page: when the menu's Play button has stood still for
// 300 ms (the menu can be tapped from the start of that stillness), and every frame's start.
const watcher = frameClock + `
  let still = null;
  const look = setInterval(() => {
    if (!window.Module || !Module.calledRun) return;
    const point = quillmarshScreenPoint("PlayBtn");
    const now = performance.now();
    if (point === "null" || !still || still.point !== point) still = { point, since: now };
    else if (now - still.since >= 300) {
      window.qmMenuTappableAt = still.since;
      window.qmPlayAt = JSON.parse(point);
      clearInterval(look);
    }
  }, 50);`;

async function phonePage(browser, network) {
  const page = await browser.newPage();
  await page.send("Network.enable");
  await page.send("Network.setCacheDisabled", { cacheDisabled: false });
  if (network) await page.send("Network.emulateNetworkConditions", { offline: false, ...network });
  await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: watcher });
  // Bytes as they come over the wire (compressed), with the wall time they came at.
  page.arrivals = [];
  page.on("Network.dataReceived", (p) => page.arrivals.push([Date.now(), p.encodedDataLength]));
  page.finished = new Map();
  page.on("Network.loadingFinished", (p) => page.finished.set(p.requestId, p.encodedDataLength));
  return page;
}

const bytesBy = (page, wallMs) =>
  page.arrivals.reduce((sum, [at, bytes]) => (at <= wallMs ? sum + bytes : sum), 0);

// One visit: when the loading screen drew (first contentful paint), when the menu could be
// tapped, and when a run stood ready after a tap on Play; the bytes in all and before the menu.
async function visit(browser, url, network, { playRun = true } = {}) {
  const page = await phonePage(browser, network);
  await page.send("Page.navigate", { url });
  const menuAt = await waitFor(page, "window.qmMenuTappableAt", 240);
  const origin = await page.evaluate("performance.timeOrigin");
  const drawnAt = await page.evaluate(
      "performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? -1");
  const result = { drawnAt, menuAt, menuBytes: bytesBy(page, origin + menuAt) };
  if (playRun) {
    // A tap on Play as a finger makes it, again if a slow frame let the first one pass by.
    for (let tries = 0; tries < 5; ++tries) {
      const point = JSON.parse(await page.evaluate("quillmarshScreenPoint('PlayBtn')"));
      if (!point) break;
      const at = { x: point[0] / phone.deviceScaleFactor,
                   y: phone.height - point[1] / phone.deviceScaleFactor };
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...at, id: 1 }] });
      await sleep(150);

      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      const loadingShows = "(() => { const s = JSON.parse(quillmarshDump()); return s.scene !== 'Mainmenu' || " +
                           "s.objects.find((o) => o.name === 'LoadingMenu')?.position[1] < 1.5; })()";
      if (await waitFor(page, loadingShows, 5).catch(() => false)) break;
    }
    result.runAt = await waitFor(page, `(() => {
      const state = JSON.parse(quillmarshDump());
      const prompt = state.objects.find((o) => o.name === "TapToStart");
      return state.scene === "gameplay" && state.statics.PlayerController.currentState === 0 &&
             prompt?.activeInHierarchy ? performance.now() : null; })()`, 240);
    await waitFor(page, "window.quillmarshAllFilesIn", 240);
    await sleep(500);
    result.allBytes = [...page.finished.values()].reduce((a, b) => a + b, 0);
  }
  result.page = page;
  return result;
}

// Frames of an autoplayed run at 4x slower CPU on the phone's screen, over 33 ms apart.
async function longFrames(browser, url, seconds) {
  const page = await phonePage(browser, null);
  await page.send("Page.navigate", { url: url + "?scene=gameplay&autoplay&seed=1" });
  await waitFor(page, "window.quillmarshFirstFrameAt", 120);
  await sleep(3000);  // past the walk-in
  const skip = await page.evaluate("frameStarts.length");
  await sleep(seconds * 1000);
  const starts = (await page.evaluate("frameStarts")).slice(skip);
  page.close();
  const gaps = intervals(starts);
  return { over: gaps.filter((g) => g > 33).length, longest: Math.max(0, ...gaps) };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

export async function phoneFigures(site, { runs, line }) {
  const figures = {};
  const add = (name, value) => (figures[name] ||= []).push(value);
  for (let run = 0; run < runs; ++run) {
    for (const [label, network] of [["slow4g", slow4g], ["9mbit", nineMbit]]) {
      const server = await serve(site);
      const browser = await Browser.launch();
      try {
        const first = await visit(browser, server.url + "index.html", network,
                                  { playRun: label === "slow4g" });
        add(`web_phone_${label}_menu_ms`, first.menuAt);
        if (label === "slow4g") {
          add("web_phone_slow4g_drawn_ms", first.drawnAt);
          add("web_phone_slow4g_run_ms", first.runAt);
          add("web_phone_bytes_before_menu", first.menuBytes);
          add("web_phone_bytes_all", first.allBytes);
          // A second visit with no network at all: the service worker's copy or nothing.
          const ready = await first.page.evaluate(
              "navigator.serviceWorker ? Promise.race([navigator.serviceWorker.ready.then(() => true)," +
              " new Promise((r) => setTimeout(() => r(false), 20000))]) : false");
          first.page.close();
          await server.close();
          if (ready) {
            const offline = await visit(browser, server.url + "index.html", null, { playRun: false })
              .catch(() => null);
            if (offline) {
              add("web_phone_offline_menu_ms", offline.menuAt);
              offline.page.close();
            }
          }
        } else {
          first.page.close();
        }
      } finally {
        await browser.close();
        await server.close().catch(() => {});
      }
    }
    const server = await serve(site);
    const browser = await Browser.launch();
    try {
      const frames = await longFrames(browser, server.url + "index.html", 20);
      add("web_phone_run_frames_over_33ms", frames.over);
      add("web_phone_run_longest_frame_ms", frames.longest);
    } finally {
      await browser.close();
      await server.close();
    }
  }
  const units = { ms: "ms", bytes: "bytes", over_33ms: "frames" };
  for (const [name, values] of Object.entries(figures)) {
    const unit = name.endsWith("_ms") ? units.ms : name.includes("bytes") ? units.bytes : units.over_33ms;
    line(name, median(values), unit);
  }
  // -1: the offline visit did not reach the menu.
  if (!figures.web_phone_offline_menu_ms) line("web_phone_offline_menu_ms", -1, "ms");
}
