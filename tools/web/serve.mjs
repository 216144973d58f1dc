// Serves a built site on 127.0.0.1 for trying the browser build.
//   node tools/web/serve.mjs SITE_DIR PORT
import { serve } from "../../tests/web/static_server.mjs";

const [site, port] = process.argv.slice(2);
const server = await serve(site, { port: Number(port) });
console.error(`Serving ${site} at ${server.url}`);
