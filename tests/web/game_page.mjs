// What every browser check of the game does with its page: a phone's screen, waits that retry a
// probe, the game's state as --dump gives it, and taps where a finger would make them.
import { strict as assert } from "node:assert";

// A phone held in landscape: 844 x 390 CSS pixels at three device pixels each.
export const phone = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(what, probe, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await probe().catch((e) => e);
    if (last && !(last instanceof Error)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

export const dump = async (page) =>
  JSON.parse(await page.evaluate("window.Module && Module._quillmarsh_dump ? quillmarshDump() : 'null'"));

export async function sceneIs(page, name) {
  const state = await dump(page);
  return state && state.scene === name ? state : null;
}

// Whether the object's screen point stayed the same for 300 ms and over at least three game
// frames (a slow machine may draw no frame between two looks, a fast one many in a moment), with
// the player with the page: the game takes no presses while it counts the player away.
export async function standsStill(page, name) {
  const point = () => page.evaluate(`quillmarshScreenPoint(${JSON.stringify(name)})`);
  const input = async () => JSON.parse(await page.evaluate("quillmarshInput()"));
  const before = await point(), from = (await input()).frame;
  if (before === "null") return false;
  await sleep(300);
  for (let tries = 0; (await input()).frame < from + 3; ++tries) {
    if (tries === 100) return false;  // no frames at all: the caller's wait decides
    await sleep(50);
  }
  return (await input()).focused && before === (await point());
}

export async function touch(page, type, points) {
  await page.send("Input.dispatchTouchEvent", { type, touchPoints: points });
}

// A finger down and up again a few frames later at a point of the page (CSS pixels).
export async function tapAt(page, x, y) {
  await touch(page, "touchStart", [{ x, y, id: 1 }]);
  await sleep(80);
  await touch(page, "touchEnd", []);
  await sleep(80);
}

// The page point over the object's screen point: game pixels have their origin bottom-left.
export async function pagePointOf(page, name) {
  const at = JSON.parse(await page.evaluate(`quillmarshScreenPoint(${JSON.stringify(name)})`));
  assert.ok(at, `${name} is not on the screen`);
  return { x: at[0] / phone.deviceScaleFactor, y: phone.height - at[1] / phone.deviceScaleFactor };
}

export async function tapObject(page, name) {
  const { x, y } = await pagePointOf(page, name);
  await tapAt(page, x, y);
}

// Presses a button of the menu once it has stopped sliding in.
export async function pressWhenStill(page, name) {
  await waitFor(`${name} in place`, () => standsStill(page, name), 10);
  await tapObject(page, name);
}
