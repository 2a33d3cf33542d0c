// The native build the page's core is compared with: botinfo, and the reader's cases as
// files. Both come from the native preset (scripts/test builds them before the web stage);
// KOLVANE_NATIVE names another build folder.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { runInThisContext } from "node:vm";
import { createRequire } from "node:module";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const site = join(root, "build/web/site");
const native = process.env.KOLVANE_NATIVE || join(root, "build/native");
export const botinfoPath = join(native, "src/botinfo/botinfo");

for (const path of [botinfoPath, join(site, "index.html")]) {
  if (!existsSync(path)) throw new Error(`${path} is missing: build the native and web presets first`);
}

// botinfo with these arguments: its status, standard output and error (as bytes with
// {encoding: "buffer"}). Never throws for a status other than 0.
export function botinfo(args, { input, encoding = "utf8" } = {}) {
  return new Promise((done, failed) => {
    const child = execFile(botinfoPath, args, { encoding, maxBuffer: 1 << 28 }, (error, stdout, stderr) => {
      if (error && typeof error.code !== "number") failed(error);
      else done({ status: error ? error.code : 0, stdout, stderr });
    });
    if (input !== undefined) child.stdin.end(input);
  });
}

// The reader's cases and the examples, each file's path and bytes.
export function readerCaseFiles() {
  const out = mkdtempSync(join(tmpdir(), "kolvane-cases-"));
  return new Promise((done, failed) => {
    execFile(join(native, "tests/reader_case_files"), [join(root, "examples"), out], (error) => {
      if (error) return failed(error);
      const folder = join(out, "writer");
      done(readdirSync(folder).sort().map((name) => {
        const path = join(folder, name);
        return { path, bytes: readFileSync(path) };
      }));
    });
  });
}

// The site's own scripts, as the page loads them: the core's and the worker's functions,
// and the module's bytes.
export function siteScripts() {
  runInThisContext(readFileSync(join(site, "kolvane-wasm.js"), "utf8"));
  const require = createRequire(import.meta.url);
  const { kolvaneCore, kolvaneWasmBytes } = require(join(site, "core.js"));
  const { kolvaneWorker } = require(join(site, "worker.js"));
  return { kolvaneCore, kolvaneWorker, wasmBytes: kolvaneWasmBytes(globalThis.kolvaneWasm) };
}

// The core as the page loads it.
export async function loadCore() {
  const { kolvaneCore, wasmBytes } = siteScripts();
  return kolvaneCore(await WebAssembly.compile(wasmBytes));
}

// The pieces of bytes for the core to read, piece bytes each (all at once by default).
export function piecesOf(bytes, piece = bytes.length) {
  let at = 0;
  return () => {
    const out = bytes.subarray(at, at + piece);
    at += out.length;
    return out;
  };
}

// Runs job on each item, at most width at a time; the results in the items' order.
export async function eachAtOnce(items, width, job) {
  const results = new Array(items.length);
  let next = 0;
  async function lane() {
    while (next < items.length) {
      const i = next++;
      results[i] = await job(items[i], i);
    }
  }
  await Promise.all(Array.from({ length: width }, lane));
  return results;
}
