// The page's reader: a Web Worker that reads the files it is given, one after another, with
// the core, and tells the page each file's record, then its findings. A file is read in
// pieces, never whole, so a file of any size takes the same memory.
//
// A browser reads a file's bytes on the thread that asked for them, and only while that
// thread is free: a worker busy in the core reads nothing meanwhile. So where the core can
// wait for its bytes (kolvaneCanSuspend), a big file's pieces are read by helper workers,
// the readers (kolvaneReader), several at once and a few pieces ahead, and handed over
// without a copy; the core parses one piece while the next ones are read. Elsewhere, and
// for a small file, the worker reads its pieces itself, with the browser's synchronous
// reads, each of which costs more than its bytes: those pieces are large.
//
// The page starts it from this function's text (a page opened from disk may start no
// worker from a file), with kolvaneCore beside it, the core's bytes, which it compiles, and
// whether its core can wait for its bytes (kolvaneCanSuspend, as the page found):
//   page -> worker  {type: "readers", readers}          a port to each reader
//                   {type: "files", files: [{id, file}]} files to read, in this order
//   worker -> page  {type: "record", id, record}         what the viewer shows
//                   {type: "findings", id, findings, summary, warnings}
//                   {type: "progress", done, total}      bytes read of all given so far
"use strict";

function kolvaneWorker(scope, kolvaneCore, wasmBytes, suspending) {
  const kSyncPiece = 1 << 24;      // a piece read by the worker itself
  const kReaderPiece = 1 << 23;    // a piece read by a reader
  const kPiecesAhead = 4;          // pieces asked for and not yet parsed, at most
  const kProgressEvery = 100;      // milliseconds between two progress messages
  const queue = [];
  let core = null;
  let readers = [];
  let reading = false;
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

  // The file's pieces, read here. A file that cannot be read (taken away, or changed since
  // it was picked) ends there, with the browser's reason.
  function readHere(file) {
    const reader = new FileReaderSync();
    let at = 0;
    return () => {
      if (at >= file.size) return null;
      const end = Math.min(file.size, at + kSyncPiece);
      let piece;
      try {
        piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(at, end)));
      } catch (error) {
        throw new Error(`${error.name}: ${error.message}`);
      }
      progress(end - at);
      at = end;
      return piece;
    };
  }

  // The file's pieces, read by the readers, piece i by reader i mod n: a promise of each.
  let nextRead = 1;
  const awaited = new Map();  // "read:piece" -> what to do with it when it comes
  function readByReaders(file) {
    const read = nextRead++;
    const pieces = new Map();  // piece -> the promise of its bytes
    let asked = 0;
    let askedTo = 0;  // the end of the pieces asked for
    let taken = 0;
    for (const port of readers) port.postMessage({ read, file });
    function ask() {
      while (askedTo < file.size && asked - taken < kPiecesAhead) {
        const piece = asked++;
        const start = askedTo;
        askedTo = Math.min(file.size, start + kReaderPiece);
        pieces.set(piece, new Promise((resolve) => awaited.set(`${read}:${piece}`, resolve)));
        readers[piece % readers.length].postMessage({ read, piece, start, end: askedTo });
      }
    }
    ask();
    return () => {
      if (taken >= asked) return null;
      const piece = taken++;
      const got = pieces.get(piece);
      pieces.delete(piece);
      ask();
      return got.then(({ buffer, error }) => {
        if (error) throw new Error(error);
        progress(buffer.byteLength);
        return new Uint8Array(buffer);
      });
    };
  }

  function answered({ data }) {
    const key = `${data.read}:${data.piece}`;
    awaited.get(key)?.(data);
    awaited.delete(key);
  }

  function pieces(file) {
    return readers.length && file.size > kReaderPiece ? readByReaders(file) : readHere(file);
  }

  // A file that cannot be read to its end is not checked: the core has said why already.
  // A file the core fails on still gets its one card: the defaults, unless its record came
  // already, and what went wrong. A pass that stops before the file's end (at its
  // "wait;addbot") leaves bytes unread, which count as read once the file is done, so that
  // the progress comes to its end.
  async function readOneSafely({ id, file }) {
    const before = done;
    let recordTold = false;
    try {
      const { record, unreadable } = await core.read(pieces(file));
      scope.postMessage({ type: "record", id, record }, [record.buffer]);
      recordTold = true;
      const checked = unreadable || await core.check(pieces(file));
      scope.postMessage({ type: "findings", id, ...checked });
    } catch (error) {
      if (!recordTold) scope.postMessage({ type: "record", id, record: core.newRecord() });
      scope.postMessage({
        type: "findings", id, summary: "1 error", warnings: true,
        findings: [{ line: 0, severity: "error", message: `the page could not read the file: ${error.message}` }],
      });
    }
    progress(before + 2 * file.size - done);
  }

  // The engine first runs a call of the core as it compiled it at once, and the faster code
  // it compiles for a call that runs long only from a later call on: a file's read is one
  // call, so the first file would be read all the way by the slower code. A made-up bot
  // file, read twice and checked at the start, makes those first calls.
  async function warmUp() {
    const lines = "wait;skill=\r\nwait;impulse 150\r\n// a line between the settings\r\n";
    const text = new TextEncoder().encode(
      `wait;name=\r\nwait;impulse 66\r\nwait;impulse_0\r\n${lines.repeat(16000)}wait;addbot\r\n`);
    const once = (bytes) => {
      let given = false;
      return () => (given ? null : (given = true, bytes));
    };
    // Each step is short, and files given meanwhile come first.
    const steps = [() => core.read(once(text)), () => core.read(once(text)),
      () => core.check(once(text.subarray(0, text.length >> 3)))];
    for (const step of steps) {
      if (queue.length) return;
      await step();
    }
  }

  // One call of the core at a time, the warming up first: a core that waits for its bytes
  // is still in the middle of its call.
  let warm = false;
  async function run() {
    if (reading || !core) return;
    reading = true;
    try {
      if (!warm) {
        warm = true;
        await warmUp();
      }
      while (queue.length) await readOneSafely(queue.shift());
    } finally {
      reading = false;
    }
  }

  // The readers come where the core can wait; until they have come, the worker reads
  // every file itself.
  scope.onmessage = ({ data }) => {
    if (data.type === "readers") {
      readers = data.readers;
      for (const port of readers) port.onmessage = answered;
    } else if (data.type === "files") {
      for (const f of data.files) total += 2 * f.file.size;  // read, then checked
      queue.push(...data.files);
      run();
    }
  };
  (async () => {
    core = await kolvaneCore(await WebAssembly.compile(wasmBytes), { suspending });
    run();
  })();
}

// A reader: reads the pieces of files that the worker asks for, one at a time, with the
// browser's synchronous read (several readers so read faster than fewer with several reads
// under way each), and hands each over whole, its buffer transferred, not copied.
// Started, like the worker, from its function's text; the page gives it its port to the
// worker:
//   page -> reader    {port}
//   worker -> reader  {read, file}                  the file of read number read
//                     {read, piece, start, end}     its bytes start..end
//   reader -> worker  {read, piece, buffer}         those bytes, or {read, piece, error}
function kolvaneReader(scope) {
  const files = new Map();  // read -> its file, the last few
  const kFilesKept = 4;
  const reader = new FileReaderSync();
  scope.onmessage = ({ data: { port } }) => {
    port.onmessage = ({ data }) => {
      if (data.file) {
        files.set(data.read, data.file);
        for (const read of files.keys()) if (files.size > kFilesKept) files.delete(read);
        return;
      }
      const { read, piece, start, end } = data;
      try {
        const buffer = reader.readAsArrayBuffer(files.get(read).slice(start, end));
        port.postMessage({ read, piece, buffer }, [buffer]);
      } catch (error) {
        port.postMessage({ read, piece, error: `${error.name}: ${error.message}` });
      }
    };
  };
}

if (typeof module === "object") module.exports = { kolvaneWorker, kolvaneReader };
