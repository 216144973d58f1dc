// The browser build played in Debian's headless chromium on a phone-sized screen with touch:
// splash to menu with the first tap (which also lets the sound start), a touch lands on the
// game pixel under the finger, Play, tap to start, a jump, the run draws the game's colours,
// the run ends, and after a reload the result is still there; a second tab sees the first's
// coins; the page's plain messages for missing data and a refusing storage; the loading screen
// and the run's files arriving late; a stalled download tried again; the browser's Back as the
// game's; a lost WebGL context given back. Any console error, and any call WebGL refused, fails
// the test.
//   node --experimental-websocket tests/web/browser_test.mjs [build-web]
import { strict as assert } from "node:assert";
import { resolve } from "node:path";
import { Browser } from "./chromium.mjs";
import { dump, phone, pressWhenStill, sceneIs, sleep, standsStill, tapAt, tapObject, touch,
         waitFor } from "./game_page.mjs";
import { decodePng } from "./png.mjs";
import { serve } from "./static_server.mjs";

const site = resolve(process.argv[2] || "build-web");


// The page last opened, so that a failure can say where the game stood.
let lastPage = null;

// A page of the game with its console watched: every error is kept for the end.
async function openGame(browser, url, errors) {
  const page = await browser.newPage();
  lastPage = page;
  page.on("Runtime.consoleAPICalled", (p) => {
    if (p.type === "error" || p.type === "assert")
      errors.push("console." + p.type + ": " + p.args.map((a) => a.value ?? a.description).join(" "));
  });
  page.on("Runtime.exceptionThrown", (p) =>
    errors.push("exception: " + (p.exceptionDetails.exception?.description || p.exceptionDetails.text)));
  page.on("Log.entryAdded", (p) => {
    // WebGL reports a call it refused (a parameter it does not know, say) only as a warning,
    // and the draw goes on wrong: that counts as an error too.
    const refusedGl = p.entry.level === "warning" && p.entry.source === "rendering";
    // The page goes full screen at the first tap; a touch that lands while the browser resizes
    // the page for it cannot be cancelled, which the browser reports. Nothing scrolls (the page
    // takes no gestures of its own), so that report is no fault of the game's.
    const fullScreenResize = p.entry.source === "intervention" &&
                             /cancel a touchstart event with cancelable=false/.test(p.entry.text);
    if ((p.entry.level === "error" || refusedGl) && !fullScreenResize)
      errors.push("log: " + p.entry.text + " " + (p.entry.url || ""));
  });
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.navigate", { url });
  return page;
}

const stored = (state, key) => state.progress?.[key];

const objectNamed = (state, name) => state.objects.find((o) => o.name === name);

// What a failure prints of the game: its scene and clock, and the objects the waits look at.
async function describeGame(page) {
  const state = await dump(page);
  if (!state) return "no game on the page";
  const shown = ["Player", "TapToStart", "Hud", "JumpButton", "GameOver"].map((name) => {
    const object = objectNamed(state, name);
    if (!object) return `${name} absent`;
    const at = object.position.map((v) => v.toFixed(3)).join(",");
    return `${name} ${object.activeInHierarchy ? "active" : "inactive"} at ${at}`;
  });
  const input = await page.evaluate("quillmarshInput()");
  return `scene ${state.scene}, frame ${state.frame}, time ${state.time?.toFixed(2)} ` +
         `(unscaled ${state.unscaledTime?.toFixed(2)}, scale ${state.timeScale}); ` +
         `runner state ${state.statics?.PlayerController?.currentState}; ${shown.join("; ")}; ` +
         `input ${input}`;
}

function component(state, objectName, type) {
  const object = state.objects.find((o) => o.name === objectName && o.activeInHierarchy !== false);
  return object?.components.find((c) => c.type === type)?.fields;
}

// The runner has walked in and stands under "tap to start": the prompt shows once the runner is
// idle. Its position alone cannot tell, since on a slow machine no frame may pass between two
// looks at it; and until the run's objects have started, the prompt and the runner's state are
// still what the scene file and the last run left.
async function runnerStanding(page) {
  // What the runner did at each look, for the message if it never stands.
  const seen = [];
  try {
    await waitFor("the runner standing", async () => {
      const state = await dump(page);
      const prompt = objectNamed(state, "TapToStart");
      const { PlayerController: runner, InGameUIController: hud } = state.statics;
      seen.push(`${state.frame}:${objectNamed(state, "Player")?.position[0].toFixed(2)}/${runner.currentState}`);
      return state.scene === "gameplay" && runner.Static && hud.Static && runner.currentState === 0 &&
             prompt?.activeInHierarchy && prompt.components.find((c) => c.type === "Renderer")?.enabled;
    }, 30);
  } catch (error) {
    error.message += `; frame:x/state at each look: ${seen.slice(-60).join(" ")}`;
    throw error;
  }
}



// Share of the screenshot in coarse colour buckets: a blank or one-colour canvas has one.
async function screenshotColours(page) {
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  const { width, height, pixels } = decodePng(Buffer.from(shot.data, "base64"));
  const buckets = new Map();
  for (let i = 0; i < pixels.length; i += 4 * 7) {
    const key = (pixels[i] >> 5) * 64 + (pixels[i + 1] >> 5) * 8 + (pixels[i + 2] >> 5);
    buckets.set(key, (buckets.get(key) || 0) + 1);
  }
  const total = [...buckets.values()].reduce((a, b) => a + b, 0);
  const common = [...buckets.values()].filter((n) => n / total > 0.005).length;
  // Whatever the world's look, the HUD shows red hearts and gold coins.
  let red = 0, gold = 0;
  for (let i = 0; i < pixels.length; i += 4 * 7) {
    const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
    if (r > 200 && g < 90 && b < 90) ++red;
    if (r > 200 && g > 150 && b < 90) ++gold;
  }
  return { width, height, common, red: red / total, gold: gold / total };
}

async function playThrough(browser, server, errors) {
  const page = await openGame(browser, server.url + "index.html", errors);
  await waitFor("the splash", () => sceneIs(page, "splash"));
  const soundBefore = await page.evaluate("Module.SDL2?.audioContext?.state ?? 'none'");
  assert.equal(soundBefore, "none", "sound must wait for the player's first press");

  // The first tap skips the splash and lets the sound start.
  await tapAt(page, 420, 200);
  await waitFor("the menu after the first tap", () => sceneIs(page, "Mainmenu"), 10);
  const sound = await waitFor("the sound device",
                              () => page.evaluate("Module.SDL2?.audioContext?.state"), 10);
  assert.equal(sound, "running");

  // The canvas draws at the device's pixel ratio, and a finger lands on the game pixel under it.
  const input0 = JSON.parse(await page.evaluate("quillmarshInput()"));
  assert.deepEqual(input0.screen, [phone.width * 3, phone.height * 3]);
  const cases = [[100, 50], [800, 380], [5, 5]];
  for (const [x, y] of cases) {
    await touch(page, "touchStart", [{ x, y, id: 7 }]);
    const seen = await waitFor("the touch", async () => {
      const input = JSON.parse(await page.evaluate("quillmarshInput()"));
      return input.touches.length ? input.touches[0] : null;
    }, 10);
    assert.ok(Math.abs(seen.x - x * 3) <= 2 && Math.abs(seen.y - (phone.height - y) * 3) <= 2,
              `a touch at ${x},${y} on the page read as ${seen.x},${seen.y} in the game`);
    await touch(page, "touchEnd", []);
    await sleep(80);
  }
  // Two fingers at once are two touches.
  await touch(page, "touchStart", [{ x: 200, y: 300, id: 1 }, { x: 600, y: 300, id: 2 }]);
  const two = await waitFor("two touches", async () => {
    const input = JSON.parse(await page.evaluate("quillmarshInput()"));
    return input.touches.length === 2 ? input.touches : null;
  }, 10);
  assert.notEqual(two[0].id, two[1].id);
  await touch(page, "touchEnd", []);
  await sleep(100);
  await waitFor("the menu still up", () => sceneIs(page, "Mainmenu"), 10);

  const coinsBefore = stored(await dump(page), "TotalCoins") ?? 0;
  await tapObject(page, "PlayBtn");
  const run = await waitFor("the run scene", () => sceneIs(page, "gameplay"), 15);
  assert.ok(component(run, "Player", "PlayerController"), "the run has a player");

  // The runner walks in and stands under "tap to start"; the first tap starts the run.
  const playerX = async () => objectNamed(await dump(page), "Player").position[0];
  await runnerStanding(page);
  await tapAt(page, 420, 150);
  await waitFor("the run running", async () => {
    const state = await dump(page);
    return objectNamed(state, "Hud")?.activeInHierarchy;
  }, 10);
  const startX = await playerX();

  // Jump: the jump button's release raises the jump, the runner leaves the ground. The HUD
  // slides in when the run starts, so the button is pressed once it stands still. At the longest
  // step the game takes (a third of a second) the rise shows in one frame only, under half a unit.
  await waitFor("the jump button in place", () => standsStill(page, "JumpButton"), 10);
  const groundY = (await dump(page)).objects.find((o) => o.name === "Player").position[1];
  await tapObject(page, "JumpButton");
  await waitFor("the runner in the air", async () => {
    const player = (await dump(page)).objects.find((o) => o.name === "Player");
    return player.position[1] > groundY + 0.25;
  }, 10);
  // The picture is taken while the runner is still up: left alone it soon meets a gap, and on a
  // slow machine the score card may already cover the run a second later.
  const colours = await screenshotColours(page);
  assert.equal(colours.width, phone.width * 3);
  assert.ok(colours.common >= 6, `the run draws few colours (${colours.common})`);
  assert.ok(colours.red > 0.001 && colours.gold > 0.0005,
            `no hearts or coins in the run's picture (${colours.red}, ${colours.gold})`);
  await waitFor("the runner running on", async () => (await playerX()) > startX + 3, 10);

  // Left alone, the runner meets the course's dangers and the run ends.
  let lastSeen = "";
  const ended = await waitFor("the run's end", async () => {
    const state = await dump(page);
    const game = component(state, "GameController", "GameController");
    const hud = component(state, "InGameUI", "InGameUIController");
    lastSeen = `time scale ${state.timeScale}, lives ${hud?.HelthCount}, runner at ` +
               `${objectNamed(state, "Player").position.map((v) => v.toFixed(1))}`;
    return game && game.isGameEnded ? state : null;
  }, 150).catch((error) => { throw new Error(`${error.message}; ${lastSeen}`); });
  const best = await waitFor("the best distance stored", async () => {
    const value = stored(await dump(page), "bestDistance");
    return value > 0 ? value : null;
  }, 15);
  const coins = stored(await dump(page), "TotalCoins") ?? 0;
  assert.ok(coins >= coinsBefore);
  assert.ok(ended);

  // A second tab of the game sees this tab's progress; a reload keeps it.
  const other = await openGame(browser, server.url + "index.html", errors);
  const otherState = await waitFor("the second tab", () => dump(other).then((s) => s?.scene ? s : null));
  assert.equal(stored(otherState, "bestDistance"), best);
  await page.send("Page.reload");
  const again = await waitFor("the reloaded splash", () => sceneIs(page, "splash"));
  assert.equal(stored(again, "bestDistance"), best, "the best distance survives a reload");
  assert.equal(stored(again, "TotalCoins") ?? 0, coins, "the coins survive a reload");
  const raw = await page.evaluate("localStorage.getItem('quillmarsh:bestDistance')");
  assert.equal(Number(raw), best);
  other.close();
  page.close();
  return { best, coins };
}

// The frame a page's game last ran, and whether it counts the player as away.
async function frameAndFocus(page) {
  const state = await dump(page);
  const input = JSON.parse(await page.evaluate("quillmarshInput()"));
  return { frame: state.frame, focused: input.focused };
}

// Shows this tab (the others of the browser go hidden) and waits for its frames to run again.
async function bringToFront(browser, page) {
  await page.send("Target.activateTarget", { targetId: page.targetId }).catch(async () => {
    await fetch(`http://127.0.0.1:${browser.port}/json/activate/${page.targetId}`);
  });
  const from = (await dump(page))?.frame ?? 0;
  await waitFor("frames in the tab in front", async () => ((await dump(page))?.frame ?? 0) > from + 2, 10);
}

async function openMenu(browser, url, errors) {
  const page = await openGame(browser, url, errors);
  await waitFor("the splash", () => sceneIs(page, "splash"));
  await tapAt(page, 420, 200);
  await waitFor("the menu", () => sceneIs(page, "Mainmenu"), 10);
  return page;
}


// A hidden tab holds the run and its sound at once; showing it again finds the run paused.
async function hiddenTabPauses(browser, server, errors) {
  const page = await openGame(browser, server.url + "index.html?scene=gameplay", errors);
  await runnerStanding(page);
  await tapAt(page, 420, 150);  // starts the run, and lets the sound start
  await waitFor("the run running", async () => objectNamed(await dump(page), "Hud")?.activeInHierarchy, 10);
  await waitFor("the sound device", () => page.evaluate("Module.SDL2?.audioContext?.state === 'running'"), 10);
  assert.equal((await dump(page)).timeScale, 1);

  const cover = await browser.newPage();
  await cover.send("Target.activateTarget", { targetId: cover.targetId });
  assert.equal(await page.evaluate("document.hidden"), true, "the game's tab is behind another");
  const away = await frameAndFocus(page);
  assert.notEqual(await page.evaluate("Module.SDL2.audioContext.state"), "running");
  await sleep(500);
  assert.equal((await frameAndFocus(page)).frame, away.frame, "no frames run in a hidden tab");

  // Back in front: the first frame is an ordinary step, not the time spent away, and the run
  // waits paused for the player.
  await page.send("Target.activateTarget", { targetId: page.targetId });
  const back = await waitFor("the first frame back", async () => {
    const input = JSON.parse(await page.evaluate("quillmarshInput()"));
    return input.frame > away.frame ? input : null;
  }, 10);
  if (back.frame === away.frame + 1) {
    assert.ok(back.frameTime < 0.05, `the first frame back stepped ${back.frameTime} s`);
    assert.equal(back.focused, false, "the first frame back is the one the game hears of the time away in");
  }
  await waitFor("the player back", async () => JSON.parse(await page.evaluate("quillmarshInput()")).focused, 10);
  await sleep(300);
  assert.equal((await dump(page)).timeScale, 0, "the run is paused after the player was away");
  assert.equal(await page.evaluate("Module.SDL2.audioContext.state"), "running");
  cover.close();
  page.close();
}

// In the menu: the store links open a new tab, and Exit, which a page cannot honour by
// closing, goes back to the splash.
async function menuLinksAndExit(browser, server, errors) {
  const page = await openMenu(browser, server.url + "index.html", errors);
  const before = (await (await fetch(`http://127.0.0.1:${browser.port}/json/list`)).json()).length;
  await pressWhenStill(page, "MoreBtn");
  const opened = await waitFor("a new tab for the store link", async () => {
    const targets = await (await fetch(`http://127.0.0.1:${browser.port}/json/list`)).json();
    return targets.length > before ? targets : null;
  }, 10);
  assert.ok(opened.some((t) => t.type === "page" && /^https?:/.test(t.url) && !t.url.includes("127.0.0.1")),
            "the store link's tab shows the store's address");
  await bringToFront(browser, page);
  assert.equal((await dump(page)).scene, "Mainmenu", "the game stays where it was");
  await pressWhenStill(page, "ExitBtn");
  await waitFor("the splash after Exit", () => sceneIs(page, "splash"), 10);
  page.close();
}

// Two tabs spend from one wallet: neither purchase is lost to the other tab's copy.
async function twoTabsShareTheWallet(browser, server, errors) {
  const url = server.url + "index.html";
  const first = await openGame(browser, url, errors);
  await waitFor("the splash", () => sceneIs(first, "splash"));
  await first.evaluate("localStorage.clear(); localStorage.setItem('quillmarsh:TotalCoins', '5000')");
  await first.send("Page.reload");
  await waitFor("the splash", () => sceneIs(first, "splash"));
  await tapAt(first, 420, 200);
  await waitFor("the menu", () => sceneIs(first, "Mainmenu"), 10);
  const second = await openMenu(browser, url, errors);
  assert.equal(stored(await dump(second), "TotalCoins"), 5000);

  await pressWhenStill(second, "StoreBtn");
  await pressWhenStill(second, "BuyShieldt");
  const afterShield = await waitFor("the shield bought", async () => {
    const state = await dump(second);
    return stored(state, "ShieldCount") === 1 ? stored(state, "TotalCoins") : null;
  }, 10);
  assert.ok(afterShield < 5000);

  await bringToFront(browser, first);
  await pressWhenStill(first, "StoreBtn");
  await pressWhenStill(first, "BuyMagnet");
  const final = await waitFor("the magnet bought", async () => {
    const state = await dump(first);
    return stored(state, "MagnetCount") >= 1 ? state : null;
  }, 10);
  const magnetPrice = afterShield - stored(final, "TotalCoins");
  assert.ok(magnetPrice > 0, `the magnet cost nothing or the shield's price came back (${afterShield} -> ${stored(final, "TotalCoins")})`);
  assert.equal(stored(final, "ShieldCount"), 1, "the other tab's shield is kept");
  assert.equal(Number(await first.evaluate("localStorage.getItem('quillmarsh:TotalCoins')")),
               stored(final, "TotalCoins"));
  second.close();
  first.close();
}

// A phone's notch and home bar: the page's safe-area insets reach the game in canvas pixels.
async function safeAreaReachesTheGame(browser, server, errors) {
  const page = await browser.newPage();
  const insets = { top: 0, left: 44, bottom: 21, right: 30 };
  const supported = await page.send("Emulation.setSafeAreaInsetsOverride", { insets })
    .then(() => true, () => false);
  if (!supported) {
    console.log("browser: this chromium cannot pretend a notch; the safe-area check is skipped");
    page.close();
    return;
  }
  page.close();
  const game = await openGame(browser, server.url + "index.html", errors);
  await game.send("Emulation.setSafeAreaInsetsOverride", { insets });
  await waitFor("the splash", () => sceneIs(game, "splash"));
  // The insets are read with the screen's size; a resize (the phone turned) reads them again.
  await game.send("Emulation.setDeviceMetricsOverride", { ...phone, width: phone.width - 2 });
  const seen = await waitFor("the insets in the game", async () => {
    const input = JSON.parse(await game.evaluate("quillmarshInput()"));
    return input.safeArea.some((v) => v > 0) ? input.safeArea : null;
  }, 10);
  assert.deepEqual(seen, [insets.left * 3, insets.top * 3, insets.right * 3, insets.bottom * 3]);
  game.close();
}

// The page's plain messages: without its data, without WebGL 2, and with a storage that
// refuses writes (the game plays on and nothing already stored is lost).
async function plainMessages(browser, server) {
  const ignored = [];  // these pages fail on purpose
  const messageShown = (page) => page.evaluate(
      "getComputedStyle(document.getElementById('message')).display === 'block' && " +
      "document.getElementById('message').textContent");

  // A pack the server does not have, and one that fails its check (another file in its place):
  // tried a few times, then one plain message.
  for (const options of [{ hide: ["data-splash.pack"] },
                         { extra: { "/data-splash.pack": resolve(site, "data-menu.pack") } }]) {
    const bare = await serve(site, options);
    const noData = await openGame(browser, bare.url + "index.html", ignored);
    assert.match(await waitFor("the missing-data message", () => messageShown(noData), 30),
                 /data did not load/);
    noData.close();
    await bare.close();
  }

  const noWebgl = await browser.newPage();
  await noWebgl.send("Page.addScriptToEvaluateOnNewDocument", { source:
      "const real = HTMLCanvasElement.prototype.getContext;" +
      "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {" +
      "  return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };" });
  await noWebgl.send("Page.navigate", { url: server.url + "index.html" });
  assert.match(await waitFor("the WebGL 2 message", () => messageShown(noWebgl), 20), /WebGL 2/);
  noWebgl.close();

  const refusing = await browser.newPage();
  await refusing.send("Emulation.setDeviceMetricsOverride", phone);
  await refusing.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await refusing.send("Page.addScriptToEvaluateOnNewDocument", { source:
      "localStorage.clear(); localStorage.setItem('quillmarsh:TotalCoins', '900');" +
      "Storage.prototype.setItem = function () {" +
      "  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };" });
  await refusing.send("Page.navigate", { url: server.url + "index.html" });
  await waitFor("the splash", () => sceneIs(refusing, "splash"));
  await tapAt(refusing, 420, 200);
  await waitFor("the menu", () => sceneIs(refusing, "Mainmenu"), 10);
  await pressWhenStill(refusing, "StoreBtn");
  await pressWhenStill(refusing, "BuyShieldt");
  const notice = await waitFor("the not-saved notice", () => refusing.evaluate(
      "getComputedStyle(document.getElementById('notice')).display === 'block' && " +
      "document.getElementById('notice').textContent"), 10);
  assert.match(notice, /not being saved/);
  const state = await dump(refusing);
  assert.equal(stored(state, "ShieldCount"), 1, "the session plays on with the purchase");
  assert.equal(await refusing.evaluate("localStorage.getItem('quillmarsh:TotalCoins')"), "900",
               "what was stored is untouched");
  assert.equal(state.scene, "Mainmenu");
  refusing.close();
}

// Requests for files matching `pattern` wait until released (DevTools' request interception):
// a file that comes late, or (never released) a download that never starts.
async function holdRequests(page, pattern) {
  const held = [];
  page.on("Fetch.requestPaused", (p) => held.push(p.requestId));
  // From the network, never from the service worker's copy of an earlier visit.
  await page.send("Network.enable");
  await page.send("Network.setBypassServiceWorker", { bypass: true });
  await page.send("Fetch.enable", { patterns: [{ urlPattern: pattern, requestStage: "Request" }] });
  return {
    count: () => held.length,
    releaseAll: async () => {
      await page.send("Fetch.disable");
      for (const id of held.splice(0)) await page.send("Fetch.continueRequest", { requestId: id }).catch(() => {});
    },
  };
}

const objectX = async (page, name) => objectNamed(await dump(page), name)?.position[0];

// The loading screen is the first thing drawn, in the splash's colours with its progress, and
// gives way to the splash once the game draws; a run's files that come late keep Play on the
// game's loading panel until they are in, and then the run plays.
async function loadingAndStages(browser, server, errors) {
  const page = await browser.newPage();
  lastPage = page;
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const runFiles = await holdRequests(page, "*data-run.pack*");
  const gameErrors = [];
  page.on("Runtime.exceptionThrown", (p) => gameErrors.push(p.exceptionDetails.text));
  await page.send("Page.navigate", { url: server.url + "index.html" });
  const progress = await waitFor("the loading screen's progress", () => page.evaluate(
      "document.querySelector('#loading .detail').textContent.match(/\\d+%/) && " +
      "getComputedStyle(document.getElementById('loading')).opacity === '1' && " +
      "document.querySelector('#loading .detail').textContent"), 10);
  assert.match(progress, /MB/);
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  const { pixels } = decodePng(Buffer.from(shot.data, "base64"));
  let cream = 0;
  for (let i = 0; i < pixels.length; i += 4 * 11)
    if (pixels[i] > 240 && pixels[i + 1] > 230 && pixels[i + 2] > 200) ++cream;
  assert.ok(cream / (pixels.length / 44) > 0.5, "the loading screen is drawn in the splash's colours");

  await waitFor("the splash", () => sceneIs(page, "splash"));
  await waitFor("the loading screen gone", () => page.evaluate(
      "getComputedStyle(document.getElementById('loading')).opacity === '0'"), 10);
  await tapAt(page, 420, 200);
  await waitFor("the menu while the run's files are held", () => sceneIs(page, "Mainmenu"), 10);
  assert.ok(runFiles.count() >= 1, "the run's files were asked for");
  await pressWhenStill(page, "PlayBtn");
  await waitFor("the loading panel", async () => objectNamed(await dump(page), "LoadingMenu")?.position[1] < 1.5, 10);
  await sleep(3000);
  assert.equal((await dump(page)).scene, "Mainmenu", "Play waits for the run's files");
  await runFiles.releaseAll();
  await runnerStanding(page);
  await tapAt(page, 420, 150);
  await waitFor("the run running", async () => objectNamed(await dump(page), "Hud")?.activeInHierarchy, 10);
  const colours = await screenshotColours(page);
  assert.ok(colours.common >= 6 && colours.gold > 0.0005, "the run draws its pictures");
  assert.deepEqual(gameErrors, []);
  page.close();
}

// A download that never gets going, and one that stops half-way, are noticed within seconds,
// said in the player's words and tried again; the game then loads as usual.
async function stalledDownload(browser, server, errors) {
  const page = await browser.newPage();
  lastPage = page;
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  const stalled = await holdRequests(page, "*data-splash.pack*");
  await page.send("Page.navigate", { url: server.url + "index.html" });
  const said = await waitFor("the stall said", () => page.evaluate(
      "document.querySelector('#loading .stall').textContent"), 15);
  assert.match(said, /connection stopped/i);
  await waitFor("the second try", async () => stalled.count() >= 2 || null, 15);
  await stalled.releaseAll();
  await waitFor("the splash after the retry", () => sceneIs(page, "splash"), 30);
  assert.equal(await page.evaluate("document.querySelector('#loading .stall').textContent"), "");
  page.close();

  // And one that stops half-way (a phone changing cells): the server sends part of the wasm and
  // then nothing more on that connection.
  const halting = await serve(site, { stall: { "quillmarsh.wasm": 300000 } });
  const cut = await openGame(browser, halting.url + "index.html", errors);
  const saidAgain = await waitFor("the half-way stall said", () => cut.evaluate(
      "document.querySelector('#loading .stall').textContent"), 20);
  assert.match(saidAgain, /connection stopped/i);
  await waitFor("the splash after the half-way stall", () => sceneIs(cut, "splash"), 40);
  cut.close();
  await halting.close();
}

// The browser's Back is the game's: in the store it closes the store and the page stays; on
// the menu, where the game would quit, it leaves the page.
async function backIsTheGamesBack(browser, server, errors) {
  const page = await openGame(browser, "about:blank", errors);
  await page.send("Page.navigate", { url: server.url + "index.html" });
  await waitFor("the splash", () => sceneIs(page, "splash"));
  await tapAt(page, 420, 200);
  await waitFor("the menu", () => sceneIs(page, "Mainmenu"), 10);
  await pressWhenStill(page, "StoreBtn");
  await waitFor("the store open", async () => Math.abs(await objectX(page, "StoreMenu")) < 0.5, 10);
  await page.evaluate("history.back()");
  await waitFor("the store closed by Back", async () => Math.abs(await objectX(page, "StoreMenu")) > 5, 10);
  assert.match(await page.evaluate("location.href"), /index\.html/, "Back in the store stays on the page");
  assert.equal((await dump(page)).scene, "Mainmenu");
  await sleep(700);  // past the game's guard against a bounced Back
  await page.evaluate("history.back()");
  await waitFor("the page left by Back on the menu",
                () => page.evaluate("location.href === 'about:blank'").catch(() => false), 10);
  page.close();
}

// A lost WebGL context pauses the run; once the browser gives it back, the game draws again.
async function lostContextComesBack(browser, server, errors) {
  const page = await openGame(browser, server.url + "index.html?scene=gameplay", errors);
  await runnerStanding(page);
  await tapAt(page, 420, 150);
  await waitFor("the run running", async () => objectNamed(await dump(page), "Hud")?.activeInHierarchy, 10);
  await page.evaluate("window.qmLoseContext = document.getElementById('canvas')" +
                      ".getContext('webgl2').getExtension('WEBGL_lose_context'); qmLoseContext.loseContext()");
  await waitFor("the run paused while the context is gone", async () => (await dump(page)).timeScale === 0, 10);
  await sleep(500);
  await page.evaluate("qmLoseContext.restoreContext()");
  await waitFor("the game drawing again", async () => (await screenshotColours(page)).common >= 6, 15);
  assert.equal((await dump(page)).scene, "gameplay");
  page.close();
}

const server = await serve(site);
const browser = await Browser.launch();
const errors = [];
let failed = false;
// QM_BROWSER_TEST=name[,name] runs only those parts (while working on one).
const only = process.env.QM_BROWSER_TEST?.split(",");
const parts = {
  run: async () => {
    const result = await playThrough(browser, server, errors);
    console.log(`browser: a run ended with best distance ${result.best} and ${result.coins} coins; both kept across a reload`);
  },
  hidden: () => hiddenTabPauses(browser, server, errors),
  menu: () => menuLinksAndExit(browser, server, errors),
  safe: () => safeAreaReachesTheGame(browser, server, errors),
  tabs: () => twoTabsShareTheWallet(browser, server, errors),
  messages: () => plainMessages(browser, server),
  loading: () => loadingAndStages(browser, server, errors),
  stall: () => stalledDownload(browser, server, errors),
  back: () => backIsTheGamesBack(browser, server, errors),
  context: () => lostContextComesBack(browser, server, errors),
};
try {
  for (const [name, part] of Object.entries(parts)) {
    if (only && !only.includes(name)) continue;
    await part();
    console.log(`browser: ${name} passed`);
  }
  assert.deepEqual(errors, [], "the console stayed free of errors");
  console.log("browser test passed");
} catch (error) {
  failed = true;
  console.error("browser test failed: " + (error.stack || error));
  if (lastPage) console.error("the game then: " + (await describeGame(lastPage).catch((e) => e)));
  if (errors.length) console.error("console errors:\n  " + errors.join("\n  "));
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
