// The tests serve a site with the deployed server itself (tools/web/serve.mjs, whose head lists
// the options: hide, extra, port, stall, hold), so that what they measure is what a phone gets.
export { acceptedEncodings, serve } from "../../tools/web/serve.mjs";
