// The page's reader: a Web Worker that reads the files it is given, one after another, with
// the core, and tells the page each file's record, then its findings. A file is read in
// pieces of kPiece bytes, never whole, so a file of any size takes the same memory; a piece
// is large because each synchronous read of the browser's costs more than its bytes.
//
// The page starts it from this function's text (a page opened from disk may start no
// worker from a file), with kolvaneCore beside it:
//   page -> worker  {type: "start", module}             the compiled core
//                   {type: "files", files: [{id, file}]} files to read, in this order
//   worker -> page  {type: "record", id, record}         what the viewer shows
//                   {type: "findings", id, findings, summary, warnings}
//                   {type: "progress", done, total}      bytes read of all given so far
"use strict";

function kolvaneWorker(scope, kolvaneCore) {
  const kPiece = 1 << 24;
  const kProgressEvery = 100;  // milliseconds between two progress messages
  const queue = [];
  let core = null;
  let total = 0;
  let done = 0;
  let told = 0;

  function progress(bytes) {
    done += bytes;
    const now = Date.now();
    if (now - told >= kProgressEvery || done === total) {
      told = now;
      scope.postMessage({ type: "progress", done, total });
    }
  }

  // The file's bytes as the core asks for them. A file that cannot be read (taken away,
  // or changed since it was picked) ends there; failed says why.
  function pieces(file, failed) {
    const reader = new FileReaderSync();
    let at = 0;
    let piece = new Uint8Array(0);
    let given = 0;
    return (size) => {
      if (given === piece.length) {
        if (at >= file.size || failed.reason) return null;
        const end = Math.min(file.size, at + kPiece);
        try {
          piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(at, end)));
        } catch (error) {
          failed.reason = `${error.name}: ${error.message}`;
          return null;
        }
        progress(end - at);
        at = end;
        given = 0;
      }
      const out = piece.subarray(given, given + size);
      given += out.length;
      return out;
    };
  }

  function readOne({ id, file }) {
    const failed = { reason: null };
    const record = core.read(pieces(file, failed));
    scope.postMessage({ type: "record", id, record }, [record.buffer]);
    const checked = core.check(pieces(file, failed));
    if (failed.reason) {
      checked.findings = [{ line: 0, severity: "error", message: `cannot read the file: ${failed.reason}` }];
      checked.summary = "1 error";
      checked.warnings = true;
    }
    scope.postMessage({ type: "findings", id, ...checked });
  }

  // A file the core fails on still gets its card: the defaults, and what went wrong.
  function readOneSafely(item) {
    try {
      readOne(item);
    } catch (error) {
      scope.postMessage({ type: "record", id: item.id, record: core.newRecord() });
      scope.postMessage({
        type: "findings", id: item.id, summary: "1 error", warnings: true,
        findings: [{ line: 0, severity: "error", message: `the page could not read the file: ${error.message}` }],
      });
    }
  }

  function run() {
    while (core && queue.length) readOneSafely(queue.shift());
  }

  scope.onmessage = async ({ data }) => {
    if (data.type === "start") {
      core = await kolvaneCore(data.module);
    } else if (data.type === "files") {
      for (const f of data.files) total += 2 * f.file.size;  // read, then checked
      queue.push(...data.files);
    }
    run();
  };
}
