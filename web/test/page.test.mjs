// The page in headless Chromium, served by the test's own server on 127.0.0.1 and opened
// from disk: the cards for files given through the file button, the strip's pixels, making
// a bot by keyboard, hostile names, big files, accessibility and that nothing is sent.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { launch } from "./support/browser.mjs";
import { bigBotFile } from "./support/generate.mjs";
import { decodePng } from "./support/png.mjs";
import { botinfo, root, site } from "./support/native.mjs";
import { serve } from "../tools/static_server.mjs";

const kBolt = join(root, "examples/Bolt.bot");
const kStripScale = 2;  // the page's scale at the test's window width

let server;
let chromium;
let scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "kolvane-web-page-"));
  server = await serve(site);
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function fileIn(name, bytes) {
  const path = join(scratch, name);
  writeFileSync(path, bytes);
  return path;
}

// The page, opened and ready, with whatever it says in its console kept for a failure;
// prepare(page) runs before it is opened.
async function open(url = server.url, prepare = async () => {}) {
  const page = await chromium.browser.newPage();
  await prepare(page);
  await page.setViewport({ width: 1200, height: 900 });
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("dialog", (d) => { problems.push(`dialog: ${d.message()}`); d.dismiss(); });
  await page.goto(url);
  await page.waitForSelector("body[data-ready]", { timeout: 15000 });
  page.problems = problems;
  return page;
}

async function give(page, paths) {
  const input = await page.$("#files");
  await input.uploadFile(...paths);
  await page.waitForFunction((n) => document.querySelectorAll(".card").length >= n &&
    ![...document.querySelectorAll(".card .summary")].some((s) => s.textContent === "checking..."),
  { timeout: 120000 }, paths.length);
}

// Each card as the page shows it: its name, its rows, its findings.
function cards(page) {
  return page.$$eval(".card", (all) => all.map((card) => ({
    name: document.getElementById(card.getAttribute("aria-labelledby")).textContent,
    rows: [...card.querySelectorAll(".preview .row")].map((row) => {
      const canvas = row.querySelector("canvas");
      return [row.querySelector("dt").textContent, canvas ? canvas.getAttribute("aria-label") : row.querySelector("dd").textContent];
    }),
    findings: [...card.querySelectorAll(".finding")].map((f) => f.textContent),
    summary: card.querySelector(".summary").textContent,
  })));
}

// What a card says of its file's check, as nativeFindings gives it.
const checkOf = ({ findings, summary, name }) => ({ findings, summary, name });

// botinfo --check's lines for a file, as the page words them.
async function nativeFindings(path, name) {
  const { stdout } = await botinfo(["--check", path]);
  const lines = stdout.trimEnd().split("\n").map((l) => l.slice(path.length));
  const summary = lines.pop().slice(2);
  return {
    findings: lines.map((l) => l.replace(/^:(\d+): /, "line $1: ").replace(/^: /, "")),
    summary,
    name,
  };
}

const kBoltRows = [["Name", "Bolt"], ["Shirt", "RED"], ["Pants", "? RANDOM ?"], ["TeamShirt", "? RANDOM ?"],
  ["TeamPants", "Not Used"], ["Skill", "150"], ["Skin", "0"], ["QWSkin", "base"]];
const kDefaultRows = [["Name", "no name"], ["Shirt", "Not Used"], ["Pants", "Not Used"], ["TeamShirt", "Not Used"],
  ["TeamPants", "Not Used"], ["Skill", "n/a"], ["Skin", "n/a"], ["QWSkin", "n/a"]];

describe("showing files", () => {
  test("files given through the file button are cards in the window's words, sorted by name", async () => {
    const page = await open();
    const notABot = fileIn("notes.txt", "Just some notes.\nwait;nothing here\n");
    const odd = join(root, "tests/fixtures/odd_codes.bot");
    await give(page, [notABot, odd, kBolt]);
    const shown = await cards(page);
    assert.deepEqual(shown.map((c) => c.name), ["Bolt.bot", "notes.txt", "odd_codes.bot"]);
    assert.deepEqual(shown[0].rows, kBoltRows);
    assert.deepEqual(shown[1].rows, kDefaultRows);
    for (const [card, path] of [[shown[0], kBolt], [shown[1], notABot], [shown[2], odd]]) {
      const native = await nativeFindings(path, card.name);
      assert.deepEqual(checkOf(card), native);
    }
    const warned = (await Promise.all([kBolt, notABot, odd].map((p) => botinfo(["--check", p]))))
      .filter((r) => r.status === 1).length;
    await page.waitForFunction(() => !document.getElementById("status").textContent.includes("reading"));
    assert.equal(await page.$eval("#status", (s) => s.textContent), `3 files, ${warned} with warnings.`);

    await page.type("#filter", "bot");
    await page.waitForFunction(() => document.getElementById("status").textContent.includes("shown"));
    assert.deepEqual(await page.$$eval(".card:not([hidden]) h3", (h) => h.map((e) => e.textContent)),
      ["Bolt.bot", "odd_codes.bot"]);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("the name strip's pixels are botinfo --render-name's, never smoothed", async () => {
    const page = await open();
    const odd = join(root, "tests/fixtures/odd_codes.bot");
    await give(page, [kBolt, odd]);
    const strips = await page.$$eval(".card .strip", (all) => all.map((c) => ({
      width: c.width, height: c.height, cssWidth: c.clientWidth,
      data: [...c.getContext("2d").getImageData(0, 0, c.width, c.height).data],
    })));
    for (const [strip, path] of [[strips[0], kBolt], [strips[1], odd]]) {
      const out = join(scratch, "strip.png");
      await botinfo(["--render-name", out, "--scale", String(kStripScale), path]);
      const native = decodePng(readFileSync(out));
      assert.equal(strip.cssWidth, strip.width, "one canvas pixel to one CSS pixel");
      assert.deepEqual({ width: strip.width, height: strip.height, data: Buffer.from(strip.data) },
        { width: native.width, height: native.height, data: Buffer.from(native.data) }, path);
    }
    await page.close();
  });

  test("the values are as wide as the window's controls, in the window's font", async () => {
    const page = await open();
    await give(page, [kBolt]);
    const widths = await page.$$eval(".card .shown", (all) => all.map((e) => [e.classList[1], getComputedStyle(e).minWidth]));
    assert.deepEqual(widths, [["shown-shirt", "114px"], ["shown-pants", "114px"], ["shown-teamshirt", "114px"],
      ["shown-teampants", "114px"], ["shown-skill", "33px"], ["shown-skin", "33px"], ["shown-qwskin", "73px"]]);
    const font = await page.$eval(".card .preview", (e) => [getComputedStyle(e).fontFamily, getComputedStyle(e).fontSize]);
    assert.deepEqual(font, ['Verdana, "DejaVu Sans", sans-serif', "11px"]);
    await page.close();
  });

  test("hostile file names and file contents stay text", async () => {
    const page = await open();
    const hostile = ["<img src=x onerror=alert(1)>.bot", "\u0001\u001b[31mred\u007f\ttab.bot"];
    const qwskinMarkup = "wait;qwskin=\r\n" + [...Buffer.from("<b>x")].map((c) => `wait;impulse ${c}\r\n`).join("") +
      "wait;impulse_0\r\nwait;addbot\r\n";
    await give(page, [fileIn(hostile[0], readFileSync(kBolt)), fileIn(hostile[1], qwskinMarkup)]);
    const shown = await cards(page);
    assert.deepEqual(shown.map((c) => c.name).sort(), [...hostile].sort());
    assert.equal(shown.find((c) => c.name === hostile[1]).rows[7][1], "<b>x");
    assert.equal(await page.$$eval("main img, main b, main script", (e) => e.length), 0);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // A big bot file named Big, whose shirt, at its end, is RED.
  const filler = "// filler line of a big bot file\r\nwait;impulse 3\r\n";
  const bigFile = (name, bytes) =>
    fileIn(name, bigBotFile(bytes, { filler, tail: "wait;shirt=\r\nwait;impulse 4\r\nwait;addbot\r\n" }));

  // A 100 MB file is read and checked in a few tenths of a second: given three times, the
  // reading lasts long enough for the progress bar. A file whose bot ends at its start,
  // read last, leaves most of its bytes to the checking pass alone: the bar goes all the
  // same.
  test("100 MB files keep the page answering while they are read, with a progress bar", async () => {
    const big = bigFile("big.bot", 100e6);
    const early = fileIn("early.bot", "wait;name=\r\nwait;impulse 69\r\nwait;impulse_0\r\nwait;addbot\r\n" +
      filler.repeat(Math.floor(30e6 / filler.length)));
    const page = await open();
    const input = await page.$("#files");
    await input.uploadFile(big, big, big, early);
    // The page takes typing and answers while the worker is still at the file.
    await page.type("#filter", "big");
    const answered = await page.evaluate(() => ({
      filter: document.getElementById("filter").value,
      stillReading: ![...document.querySelectorAll(".card .summary")].some((s) => s.textContent !== "checking..."),
    }));
    assert.deepEqual(answered, { filter: "big", stillReading: true });
    await page.waitForFunction(() => !document.getElementById("progress").hidden, { timeout: 60000 });
    await page.waitForFunction(() => document.querySelectorAll(".card").length === 4 &&
      [...document.querySelectorAll(".card .summary")].every((s) => s.textContent !== "checking..."),
    { timeout: 120000 });
    const shown = await cards(page);
    const native = await nativeFindings(big, "big.bot");
    for (const card of shown.slice(0, 3)) {
      assert.deepEqual(card.rows.slice(0, 2), [["Name", "Big"], ["Shirt", "RED"]]);
      assert.deepEqual(checkOf(card), native);
    }
    assert.deepEqual(shown[3].rows[0], ["Name", "E"]);
    assert.deepEqual(checkOf(shown[3]),
      await nativeFindings(early, "early.bot"));
    await page.waitForFunction(() => document.getElementById("progress").hidden, { timeout: 5000 });
    await page.close();
  });

  // Where a browser cannot let the core wait for a piece, the worker reads a big file
  // itself, piece by piece, with no readers.
  test("without WebAssembly's promise integration a big file is read in pieces all the same", async () => {
    const big = bigFile("big-alone.bot", 40e6);
    const page = await open(server.url, (p) => p.evaluateOnNewDocument(() => delete WebAssembly.Suspending));
    assert.equal(await page.evaluate(() => kolvaneCanSuspend()), false);
    await give(page, [big]);
    const [card] = await cards(page);
    assert.deepEqual(card.rows.slice(0, 2), [["Name", "Big"], ["Shirt", "RED"]]);
    assert.deepEqual(checkOf(card),
      await nativeFindings(big, "big-alone.bot"));
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("making a bot", () => {
  async function downloads() {
    const folder = mkdtempSync(join(scratch, "downloads-"));
    const session = await chromium.browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
    return async () => {
      for (let i = 0; i < 100; i++) {
        const done = readdirSync(folder).filter((f) => !f.endsWith(".crdownload"));
        if (done.length) return { name: done[0], bytes: readFileSync(join(folder, done[0])) };
        await new Promise((r) => setTimeout(r, 100));
      }
      throw new Error("nothing was downloaded");
    };
  }

  async function tabTo(page, selector) {
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press("Tab");
      if (await page.evaluate((s) => document.activeElement.matches(s), selector)) return;
    }
    throw new Error(`Tab never reached ${selector}`);
  }

  test("Bolt composed by keyboard alone downloads botinfo --write's bytes", async () => {
    const page = await open();
    const downloaded = await downloads();
    await tabTo(page, "#f-name");
    await tabTo(page, ".glyph");               // the picker starts at code 65, "A"
    await page.keyboard.press("ArrowRight");   // 66, "B"
    await page.keyboard.press("Enter");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    await page.keyboard.press("End");
    await page.keyboard.type("olt");
    await tabTo(page, "input[name=f-shirt]");  // on "Not Used", 15: right wraps to 0
    for (let i = 0; i < 5; i++) await page.keyboard.press("ArrowRight");
    await tabTo(page, "input[name=f-pants]");
    await page.keyboard.press("ArrowLeft");    // 14, random
    await tabTo(page, "input[name=f-teamshirt]");
    await page.keyboard.press("ArrowLeft");
    await tabTo(page, "#f-skill");
    await page.keyboard.type("150");
    await tabTo(page, "#f-skin");
    await page.keyboard.type("0");
    await tabTo(page, "#f-qwskin-set");
    await page.keyboard.press("Space");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    await page.keyboard.type("base");
    const live = await page.$$eval("#live .row", (rows) => rows.map((r) =>
      [r.querySelector("dt").textContent, r.querySelector("canvas")?.getAttribute("aria-label") ?? r.querySelector("dd").textContent]));
    assert.deepEqual(live, kBoltRows);
    await tabTo(page, "#download");
    await page.keyboard.press("Enter");
    const file = await downloaded();
    const native = await botinfo(["--write", "-", "name=Bolt", "shirt=red", "pants=random", "teamshirt=14",
      "skill=150", "skin=0", "qwskin=base"], { encoding: "buffer" });
    assert.equal(file.name, "Bolt.bot");
    assert.deepEqual(file.bytes, native.stdout);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("Edit starts from the file's record and downloads botinfo --write --from's bytes", async () => {
    const page = await open();
    const downloaded = await downloads();
    await give(page, [kBolt]);
    await page.click(".card .edit");
    assert.equal(await page.$eval("#f-name", (i) => i.value), "Bolt");
    assert.equal(await page.$eval("input[name=f-shirt]:checked", (i) => i.value), "4");
    await page.click("#download");
    const file = await downloaded();
    assert.deepEqual(file.bytes, (await botinfo(["--write", "-", "--from", kBolt], { encoding: "buffer" })).stdout);
    await page.close();
  });

  test("a setting botinfo refuses says botinfo's reason and downloads nothing", async () => {
    const page = await open();
    await page.type("#f-skill", "300");
    const said = await page.$eval("#f-skill-error", (e) => e.textContent);
    const native = await botinfo(["--write", "-", "skill=300"]);
    assert.equal(`botinfo: ${said}`, native.stderr.split("\n")[0]);
    assert.equal(await page.$eval("#download", (b) => b.disabled), true);
    await page.close();
  });
});

describe("the page itself", () => {
  test("axe-core finds no violations, with cards and the form", async () => {
    const page = await open();
    await give(page, [kBolt, join(root, "tests/fixtures/odd_codes.bot")]);
    await page.$eval("#thumbnails", (box) => box.click());
    await page.setBypassCSP(true);
    const axe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
    await page.evaluate(readFileSync(axe, "utf8"));
    const violations = await page.evaluate(async () =>
      (await axe.run(document, { resultTypes: ["violations"] })).violations.map((v) =>
        `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")})`));
    assert.deepEqual(violations, []);
    await page.close();
  });

  test("opened from disk it works the same", async () => {
    const page = await open(pathToFileURL(join(site, "index.html")).href);
    await give(page, [kBolt]);
    assert.deepEqual((await cards(page))[0].rows, kBoltRows);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("the test's server answers a path that is no URL's with 404, and serves on", async () => {
    const answer = await fetch(`${server.url}%E0%A4%A`);
    assert.equal(answer.status, 404);
    assert.equal((await fetch(`${server.url}index.html`)).status, 200);
  });

  test("once open, the page asks for nothing, whatever it is given and made", async () => {
    const page = await open();
    const asked = [];
    page.on("request", (r) => { if (!/^(blob|data):/.test(r.url())) asked.push(r.url()); });
    await give(page, [kBolt]);
    await page.click(".card .edit");
    await page.type("#f-name", "x");
    assert.deepEqual(asked, []);
    const csp = await page.$eval("meta[http-equiv=Content-Security-Policy]", (m) => m.content);
    assert.match(csp, /default-src 'none'/);
    assert.match(csp, /connect-src 'none'/);
    await page.close();
  });
});
