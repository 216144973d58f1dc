// Runs tools/web/ogg_check.c's page (built by tools/web/ogg_check.sh) in headless chromium and
// passes on what it prints; fails unless its last line says no file failed.
//   node --experimental-websocket tools/web/ogg_check.mjs CHECK_DIR
import { Browser } from "../../tests/web/chromium.mjs";
import { serve } from "../../tests/web/static_server.mjs";

const server = await serve(process.argv[2]);
const browser = await Browser.launch();
let verdict = null;
try {
  const page = await browser.newPage();
  page.on("Runtime.consoleAPICalled", (p) => {
    const text = p.args.map((a) => a.value ?? a.description).join(" ");
    console.log(text);
    if (text.startsWith("ogg check: ")) verdict = text;
  });
  page.on("Runtime.exceptionThrown", (p) => {
    verdict = "ogg check: " + (p.exceptionDetails.exception?.description || p.exceptionDetails.text);
  });
  await page.send("Page.navigate", { url: server.url + "check.html" });
  for (let i = 0; i < 300 && verdict === null; ++i) await new Promise((r) => setTimeout(r, 100));
} finally {
  await browser.close();
  server.close();
}
if (verdict !== "ogg check: 0 failed") {
  console.error(verdict ?? "ogg check: the page printed no verdict within 30 s");
  process.exit(1);
}
