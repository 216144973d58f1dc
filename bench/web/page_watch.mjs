// What the browser benches (bench/web_figures.mjs, bench/web/phone_figures.mjs) watch a page
// with: a clock of every animation frame's start, installed in the page before its own scripts,
// and a wait for a value the page sets.

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every animation frame's start, whoever asks for it, into window.frameStarts, so that any two
// pages are timed the same way. A script for Page.addScriptToEvaluateOnNewDocument.
export const frameClock = `
  window.frameStarts = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.frameStarts.push(performance.now());
    callback(time);
  });`;

// The time between each two frame starts in a row.
export function intervals(starts) {
  const gaps = [];
  for (let i = 1; i < starts.length; ++i) gaps.push(starts[i] - starts[i - 1]);
  return gaps;
}

// The value of `expression` in the page once it is set (not undefined, null or false), asked
// every `everyMs` ms; throws after `seconds`, with the last error the page gave, if any.
export async function waitFor(page, expression, seconds, everyMs = 100) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    const value = await page.evaluate(expression).catch((e) => { last = e; });
    if (value !== undefined && value !== null && value !== false) return value;
    await sleep(everyMs);
  }
  throw new Error(`timed out waiting for ${expression} (last: ${last})`);
}
