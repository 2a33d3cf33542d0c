// The page's reading worker under Node, over made-up files whose reads the test controls:
// what it tells the page when a file cannot be read, or the core fails on one.
import assert from "node:assert/strict";
import { before, test } from "node:test";

import { siteScripts } from "./support/native.mjs";

const { kolvaneCore, kolvaneWorker, wasmBytes } = siteScripts();
const kSyncPiece = 1 << 24;  // the worker's own pieces

let defaults;

before(async () => {
  defaults = (await kolvaneCore(await WebAssembly.compile(wasmBytes))).newRecord();
});

// A file of the page's over bytes, as the worker reads it: each read's start is kept in
// reads, and a read that reaches past failAt fails as a browser's does.
function fileOf(bytes, failAt = Infinity) {
  const file = { size: bytes.length, reads: [] };
  file.slice = (start, end) => ({
    read() {
      file.reads.push(start);
      if (end > failAt) throw new DOMException("the file changed", "NotReadableError");
      return new Uint8Array(bytes.subarray(start, end)).buffer;
    },
  });
  return file;
}

globalThis.FileReaderSync = class {
  readAsArrayBuffer(blob) {
    return blob.read();
  }
};

// The worker given files, on the core as change makes it, until each file has its
// findings: everything it told the page, and how often the core checked a file.
function readInWorker(files, change = (core) => core) {
  return new Promise((done) => {
    const told = [];
    let checks = 0;
    const scope = {
      postMessage(message) {
        told.push(message);
        if (told.filter((m) => m.type === "findings").length === files.length) done({ told, checks });
      },
    };
    const core = async (module, options) => {
      const made = change(await kolvaneCore(module, options));
      return { ...made, check: (next) => (checks++, made.check(next)) };
    };
    kolvaneWorker(scope, core, wasmBytes, false);
    // Given before the core is ready, the files come before its warming up.
    scope.onmessage({ data: { type: "files", files: files.map((file, i) => ({ id: i + 1, file })) } });
  });
}

const bot = (name, bytes) => {
  const head = Buffer.from(`wait;name=\r\n${[...name].map((c) => `wait;impulse ${c.charCodeAt(0)}\r\n`).join("")}wait;impulse_0\r\n`);
  const out = Buffer.alloc(bytes, "/");
  head.copy(out);
  return out;
};

test("a file whose read fails midway keeps the defaults, has one error and is not checked", async () => {
  const file = fileOf(bot("Bolt", kSyncPiece + 1000), kSyncPiece);
  const { told, checks } = await readInWorker([file]);
  const records = told.filter((m) => m.type === "record");
  assert.deepEqual(records.map((m) => m.record), [defaults]);
  const { type, ...findings } = told.find((m) => m.type === "findings");
  assert.deepEqual(findings, {
    id: 1, summary: "1 error", warnings: true,
    findings: [{ line: 0, severity: "error", message: "cannot read the file: NotReadableError: the file changed" }],
  });
  assert.equal(checks, 0);
  assert.deepEqual(file.reads, [0, kSyncPiece]);
});

test("a core that fails on a file after its record gives one card, and the next file is read", async () => {
  const failing = fileOf(bot("Bolt", 100));
  const next = fileOf(bot("Next", 100));
  let checked = 0;
  const { told } = await readInWorker([failing, next], (core) => ({
    ...core,
    check: (read) => {
      if (checked++ === 0) throw new Error("out of memory");
      return core.check(read);
    },
  }));
  assert.deepEqual(told.filter((m) => m.type === "record").map((m) => m.id), [1, 2]);
  const findings = told.filter((m) => m.type === "findings");
  assert.deepEqual(findings.map((m) => m.id), [1, 2]);
  assert.deepEqual(findings[0].findings, [{ line: 0, severity: "error", message: "the page could not read the file: out of memory" }]);
});
