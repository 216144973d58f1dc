// The browser build's progress in a full localStorage: one purchase writes the shield and the
// price together or not at all. The storage is filled to its quota so that rewriting the wallet
// ("900" -> "700", the same size) still fits and a new shield entry does not; after a reload the
// game must hold 900 coins and no shield (the purchase not kept) or 700 and one (kept), never
// 700 coins and no shield. The player is told that progress is not being saved.
//   node --experimental-websocket tests/web/storage_test.mjs [build-web]
import { strict as assert } from "node:assert";
import { resolve } from "node:path";
import { Browser } from "./chromium.mjs";
import { dump, phone, pressWhenStill, sceneIs, tapAt, waitFor } from "./game_page.mjs";
import { serve } from "./static_server.mjs";

const site = resolve(process.argv[2] || "build-web");
async function openMenu(page, url) {
  await page.send("Page.navigate", { url });
  await waitFor("the splash", () => sceneIs(page, "splash"));
  await tapAt(page, 420, 200);
  await waitFor("the menu", () => sceneIs(page, "Mainmenu"), 10);
}

// Fills the storage with one entry as long as it takes: what is left holds less than one more
// character, so a new entry is refused and a value rewritten at its own size is not.
const fillStorage = `(() => {
  let low = 0, high = 16 * 1024 * 1024;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    try { localStorage.setItem("another game's data", "x".repeat(mid)); low = mid; }
    catch (e) { high = mid - 1; }
  }
  localStorage.setItem("another game's data", "x".repeat(low));
  return low;
})()`;

const browser = await Browser.launch();
const server = await serve(site);
let failed = false;
try {
  const url = server.url + "index.html";
  const page = await browser.newPage();
  await page.send("Emulation.setDeviceMetricsOverride", phone);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.navigate", { url });
  await waitFor("the splash", () => sceneIs(page, "splash"));
  await page.evaluate("localStorage.clear(); localStorage.setItem('quillmarsh:TotalCoins', '900')");
  const filled = await page.evaluate(fillStorage);
  assert.ok(filled > 0, "the storage takes no filler");
  const refusesNewEntries = await page.evaluate(
      "(() => { try { localStorage.setItem('quillmarsh:probe', '1'); localStorage.removeItem('quillmarsh:probe'); return false; } catch (e) { return true; } })()");
  assert.ok(refusesNewEntries, "the storage is not full");

  await openMenu(page, url);
  assert.equal((await dump(page)).progress.TotalCoins, 900);
  await pressWhenStill(page, "StoreBtn");
  await pressWhenStill(page, "BuyShieldt");
  await waitFor("the purchase in the session", async () => (await dump(page)).progress.ShieldCount === 1, 10);
  const notice = await waitFor("the not-saved notice", () => page.evaluate(
      "getComputedStyle(document.getElementById('notice')).display === 'block' && " +
      "document.getElementById('notice').textContent"), 10);
  assert.match(notice, /not being saved/);
  const storage = JSON.parse(await page.evaluate(
      "JSON.stringify([localStorage.getItem('quillmarsh:TotalCoins'), localStorage.getItem('quillmarsh:ShieldCount')])"));

  await openMenu(page, url);
  const after = (await dump(page)).progress;
  const whole = (after.TotalCoins === 900 && after.ShieldCount === undefined) ||
                (after.TotalCoins === 700 && after.ShieldCount === 1);
  assert.ok(whole, `after a reload: ${after.TotalCoins} coins and ${after.ShieldCount ?? "no"} shield ` +
                   `(the storage held ${storage[0]} and ${storage[1]})`);
  console.log(`storage: a purchase in a full storage left ${after.TotalCoins} coins and ` +
              `${after.ShieldCount ?? 0} shields after a reload`);
  page.close();
  console.log("storage test passed");
} catch (error) {
  failed = true;
  console.error("storage test failed: " + (error.stack || error));
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
