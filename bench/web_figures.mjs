// The browser build's figures, as "name value unit" lines:
//   download sizes of the page, the script, the wasm and each data pack, raw, gzipped and
//   brotli-compressed, and the brotli totals before the menu shows and for the whole game;
//   a phone on a mobile network (bench/web/phone_figures.mjs): when the loading screen, the menu
//   and a run come on Slow 4G and at 9 Mbit/s with a 4x slower CPU, the bytes sent, a second
//   visit offline, and the run's long frames;
//   navigation to the first drawn frame in headless chromium, the game's page and an empty
//   WebGL 2 page (bench/web/empty_webgl2.html) in the same browser, the median of several loads;
//   the run's frames (autoplayed) against the empty page's frames: the time between animation
//   frames, median and p99, and the CPU time inside one, median and p99.
// On the phone-sized screen of the browser test (844 x 390 CSS pixels at 3 device pixels each),
// with chromium's software WebGL (SwiftShader), so the figures are this machine's, not a phone's.
//   node --experimental-websocket bench/web_figures.mjs BUILD_WEB [--quick]
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { Browser } from "../tests/web/chromium.mjs";
import { serve } from "../tests/web/static_server.mjs";
import { siteSizes, totals } from "../tools/web/wire_sizes.mjs";
import { frameClock, intervals, sleep, waitFor } from "./web/page_watch.mjs";
import { phoneFigures } from "./web/phone_figures.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || "build-web");
const quick = process.argv.includes("--quick");
const loads = quick ? 2 : 5;
const runSeconds = quick ? 8 : 30;
const phone = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };

function line(name, value, unit) {
  console.log(`${name} ${Number.isInteger(value) ? value : value.toFixed(3)} ${unit}`);
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.round(p * (sorted.length - 1)))] : 0;
}

for (const [name, file] of [["page", "index.html"], ["script", "quillmarsh.js"],
                            ["wasm", "quillmarsh.wasm"], ["splash", "data-splash.pack"], ["menu", "data-menu.pack"],
                            ["run", "data-run.pack"], ["music", "data-music.pack"]]) {
  const bytes = readFileSync(join(site, file));
  line(`web_download_${name}_bytes`, bytes.length, "bytes");
  line(`web_download_${name}_gzip_bytes`, gzipSync(bytes, { level: 9 }).length, "bytes");
  line(`web_download_${name}_brotli_bytes`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length, "bytes");
}
// What a phone receives (brotli on the wire) before the menu can show, and for the whole game.
const downloadTotals = totals(siteSizes(site));
line("web_download_before_menu_brotli_bytes", downloadTotals.menu.brotli, "bytes");
line("web_download_total_brotli_bytes", downloadTotals.all.brotli, "bytes");

async function openPage(browser) {
  const page = await browser.newPage();
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: frameClock });
  return page;
}

// How often a wait here asks its page: often, so that a wait ends soon after the value is set.
const pollMs = 20;

// Navigation start to the end of the first animation frame that drew (performance.now() counts
// from the navigation's start).
async function firstFrame(browser, url, marker) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await openPage(browser);
    await page.send("Page.navigate", { url });
    times.push(await waitFor(page, marker, 60, pollMs));
    page.close();
  }
  return percentile(times, 0.5);
}

const server = await serve(site, { extra: { "/empty.html": join(here, "web/empty_webgl2.html") } });
const browser = await Browser.launch();
try {
  line("web_first_frame_game_ms",
       await firstFrame(browser, server.url + "index.html", "window.quillmarshFirstFrameAt"), "ms");
  line("web_first_frame_empty_ms",
       await firstFrame(browser, server.url + "empty.html", "window.firstFrameAt"), "ms");

  // The run, played by the bot from the start of the run scene for a while, at the phone's
  // pixel ratio and at 1 (a ninth of the pixels: what the fill costs).
  const run = async (deviceScaleFactor) => {
    const page = await openPage(browser);
    await page.send("Emulation.setDeviceMetricsOverride", { ...phone, deviceScaleFactor });
    await page.send("Page.navigate", { url: server.url + "index.html?scene=gameplay&autoplay&seed=1" });
    await waitFor(page, "window.quillmarshFirstFrameAt", 60, pollMs);
    await sleep(2000);  // past the walk-in and the first loads
    const skip = await page.evaluate("frameStarts.length");
    await page.evaluate("quillmarshStatsRestart()");
    await sleep(runSeconds * 1000);
    const gaps = intervals((await page.evaluate("frameStarts")).slice(skip));
    const stats = JSON.parse(await page.evaluate("quillmarshStats()"));
    page.close();
    return { gaps, stats };
  };
  const { gaps: gameGaps, stats } = await run(phone.deviceScaleFactor);
  const { gaps: lowGaps, stats: lowStats } = await run(1);

  const empty = await openPage(browser);
  await empty.send("Page.navigate", { url: server.url + "empty.html" });
  await waitFor(empty, "window.firstFrameAt", 30, pollMs);
  await sleep(1000);
  const emptySkip = await empty.evaluate("frameStarts.length");
  await sleep(Math.min(runSeconds, 10) * 1000);
  const emptyGaps = intervals((await empty.evaluate("frameStarts")).slice(emptySkip));
  const emptyWork = (await empty.evaluate("frameTimes")).slice(emptySkip);
  empty.close();

  line("web_run_frames", gameGaps.length + 1, "frames");
  line("web_run_frame_interval_p50_ms", percentile(gameGaps, 0.5), "ms");
  line("web_run_frame_interval_p99_ms", percentile(gameGaps, 0.99), "ms");
  line("web_empty_frame_interval_p50_ms", percentile(emptyGaps, 0.5), "ms");
  line("web_empty_frame_interval_p99_ms", percentile(emptyGaps, 0.99), "ms");
  line("web_run_frame_cpu_p50_ms", stats.frame_us.p50 / 1000, "ms");
  line("web_run_frame_cpu_p99_ms", stats.frame_us.p99 / 1000, "ms");
  line("web_empty_frame_cpu_p50_ms", percentile(emptyWork, 0.5), "ms");
  line("web_empty_frame_cpu_p99_ms", percentile(emptyWork, 0.99), "ms");
  line("web_run_dpr1_frame_interval_p50_ms", percentile(lowGaps, 0.5), "ms");
  line("web_run_dpr1_frame_interval_p99_ms", percentile(lowGaps, 0.99), "ms");
  line("web_run_dpr1_frame_cpu_p50_ms", lowStats.frame_us.p50 / 1000, "ms");
  line("web_run_dpr1_frame_cpu_p99_ms", lowStats.frame_us.p99 / 1000, "ms");
} finally {
  await browser.close();
  await server.close();
}
await phoneFigures(site, { runs: quick ? 1 : 3, line });
