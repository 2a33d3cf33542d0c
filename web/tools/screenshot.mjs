// The README's picture of the page: the page in headless Chromium with the example bot and
// a file of odd codes given, and the first card's "Edit" pressed.
//   node screenshot.mjs OUT.png
import { join } from "node:path";

import { launch } from "../test/support/browser.mjs";
import { root, site } from "../test/support/native.mjs";
import { serve } from "./static_server.mjs";

const [out] = process.argv.slice(2);
const server = await serve(site);
const chromium = await launch();
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 1280, height: 1500 });
  await page.goto(server.url);
  await page.waitForSelector("body[data-ready]");
  const input = await page.$("#files");
  await input.uploadFile(join(root, "examples/Bolt.bot"), join(root, "tests/fixtures/odd_codes.bot"));
  await page.waitForFunction(() => document.querySelectorAll(".card .finding-list, .card .summary").length >= 2 &&
    ![...document.querySelectorAll(".card .summary")].some((s) => s.textContent === "checking..."));
  await page.waitForFunction(() => !document.getElementById("status").textContent.includes("reading"));
  await page.click(".card .edit");
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: out });
} finally {
  await chromium.close();
  await server.close();
}
