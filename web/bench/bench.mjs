// The page's weight and speed, as figures (scripts/bench-web): what it transfers, gzip; the
// time from files given to the first card painted, for 1 and for 1,000 files; and a 100 MB
// file read in the page next to the native botinfo reading it.
//   node bench.mjs [RUNS]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { launch } from "../test/support/browser.mjs";
import { bigBotFile, botFile } from "../test/support/generate.mjs";
import { botinfoPath, loadCore, piecesOf, root, site } from "../test/support/native.mjs";
import { serve } from "../tools/static_server.mjs";

const runs = Number(process.argv[2] || 5);
const kWeightLimit = 150 * 1024;
const kBigBytes = 100e6;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const load = () => `load ${loadavg().map((l) => l.toFixed(2)).join(" ")}`;
const scratch = mkdtempSync(join(tmpdir(), "kolvane-bench-web-"));

// ---- Weight ---------------------------------------------------------------------------
console.log("What the page transfers, gzip -9 (target: HTML + JS + WebAssembly at most 150 KiB):");
let total = 0;
// The site's files as the web zip lists them (NAME, a tab, the file), the licence aside.
const siteFiles = readFileSync(join(site, "../web-contents.txt"), "utf8").trimEnd().split("\n")
  .map((line) => line.split("\t")).filter(([, path]) => path.startsWith(`${site}/`));
for (const [name, path] of siteFiles) {
  const bytes = readFileSync(path);
  const gzip = gzipSync(bytes, { level: 9 }).length;
  total += gzip;
  console.log(`  ${name.padEnd(16)} ${String(bytes.length).padStart(7)} bytes, ${String(gzip).padStart(6)} gzip`);
}
console.log(`  all              ${(total / 1024).toFixed(1)} KiB gzip (${total <= kWeightLimit ? "within" : "OVER"} the target)`);

// ---- The first card -------------------------------------------------------------------
const server = await serve(site);
const chromium = await launch();

async function firstCard(paths) {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(server.url);
  await page.waitForSelector("body[data-ready]");
  const input = await page.$("#files");
  await input.uploadFile(...paths);
  await page.waitForFunction(() => performance.getEntriesByName("kolvane:first-card").length > 0,
    { timeout: 300000, polling: 10 });
  const ms = await page.evaluate(() => performance.getEntriesByName("kolvane:first-card")[0].duration);
  await page.close();
  return ms;
}

const one = [join(root, "examples/Bolt.bot")];
const thousand = Array.from({ length: 1000 }, (_, seed) => {
  const path = join(scratch, `bot-${String(seed).padStart(4, "0")}.bot`);
  writeFileSync(path, botFile(seed));
  return path;
});
console.log(`\nFrom files given to the first card painted, median of ${runs} (targets: 50 ms, 1 s):`);
const oneTimes = [], thousandTimes = [];
for (let i = 0; i < runs; i++) {
  oneTimes.push(await firstCard(one));
  thousandTimes.push(await firstCard(thousand));
}
console.log(`  1 file:      ${median(oneTimes).toFixed(1)} ms   (all: ${oneTimes.map((t) => t.toFixed(1)).join(" ")}; ${load()})`);
console.log(`  1,000 files: ${median(thousandTimes).toFixed(1)} ms   (all: ${thousandTimes.map((t) => t.toFixed(1)).join(" ")}; ${load()})`);

// ---- A 100 MB file ----------------------------------------------------------------------
// A bot file of 100 MB that the reader reads to its end: its name, then wait lines.
const big = join(scratch, "big.bot");
writeFileSync(big, bigBotFile(kBigBytes, { filler: "wait;skill=\r\nwait;impulse 150\r\n// a comment line between the settings\r\n" }));
const megabytes = readFileSync(big).length / 1e6;

// The whole process, as a person running it waits for it, the file in the page cache.
function nativeRun(args) {
  const start = process.hrtime.bigint();
  execFileSync(botinfoPath, args);
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const nativeRead = () => nativeRun(["--json", big]);
// botinfo reads a big file on up to four cores; the page's core reads on one. So botinfo
// is also timed on one core, the first this benchmark may run on, through taskset.
const firstCore = readFileSync("/proc/self/status", "utf8").match(/^Cpus_allowed_list:\s*(\d+)/m)[1];
function nativeOneCoreRead() {
  const start = process.hrtime.bigint();
  execFileSync("taskset", ["-c", firstCore, botinfoPath, "--json", big]);
  return Number(process.hrtime.bigint() - start) / 1e6;
}
console.log(`\nA ${megabytes.toFixed(0)} MB file read, best of ${runs}, page and native in turn (target: the page at least a third of native):`);
// The core alone, in WebAssembly under Node, from memory: what the page's reading costs
// beyond the browser's own reading of the file.
const core = await loadCore();
const bigBytes = readFileSync(big);
function coreRead() {
  const start = performance.now();
  core.read(piecesOf(bigBytes, 1 << 24));
  return performance.now() - start;
}
const pageTimes = [], nativeTimes = [], oneCoreTimes = [], startTimes = [], coreTimes = [];
for (let i = 0; i < runs; i++) {
  pageTimes.push(await firstCard([big]));  // the card shows once the read pass is through
  nativeTimes.push(nativeRead());
  oneCoreTimes.push(nativeOneCoreRead());
  startTimes.push(nativeRun(["--version"]));
  coreTimes.push(coreRead());
}
const pageBest = Math.min(...pageTimes), nativeBest = Math.min(...nativeTimes), coreBest = Math.min(...coreTimes);
const speed = (ms) => `${ms.toFixed(0)} ms, ${(megabytes / ms * 1000).toFixed(0)} MB/s`;
const all = (times) => `(median ${median(times).toFixed(0)} ms; all: ${times.map((t) => t.toFixed(0)).join(" ")})`;
console.log(`  page (file given to card):     ${speed(pageBest)}   ${all(pageTimes)}`);
console.log(`  native botinfo --json:         ${speed(nativeBest)}   ${all(nativeTimes)}`);
console.log(`  the same on one core:          ${speed(Math.min(...oneCoreTimes))}   ${all(oneCoreTimes)}`);
console.log(`    of which starting botinfo:   ${Math.min(...startTimes).toFixed(1)} ms (botinfo --version, best)`);
console.log(`  the core in WebAssembly, Node: ${speed(coreBest)} (from memory, no file reading)`);
console.log(`  page / native speed:           ${(nativeBest / pageBest).toFixed(2)} (medians ${(median(nativeTimes) / median(pageTimes)).toFixed(2)}); the core alone ${(nativeBest / coreBest).toFixed(2)}; to botinfo on one core ${(Math.min(...oneCoreTimes) / pageBest).toFixed(2)} (medians ${(median(oneCoreTimes) / median(pageTimes)).toFixed(2)})   (${load()})`);

await chromium.close();
await server.close();
rmSync(scratch, { recursive: true, force: true });
