// kolvane's core, the C++ reader, checker, writer and pictures compiled to WebAssembly, as
// the page, its reading worker and the tests under Node call it. The calls are those of
// web/core/page_calls.h; this file only moves numbers, texts and pixels across.
//
// A classic script with one function, so that the page can load it from disk and hand its
// text to the worker: kolvaneCore(module) gives a promise of the calls for one instance of
// the compiled module.
//
// kolvaneCore(module, {suspending: true}) makes an instance whose reads may wait for their
// bytes: its byte source may give a promise of the next piece, and the core's stack then
// waits, off the thread, until it comes (WebAssembly's JavaScript Promise Integration,
// where the browser has it: kolvaneCanSuspend()). read and check then give promises, one
// read at a time.
"use strict";

function kolvaneCanSuspend() {
  return typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function";
}

async function kolvaneCore(module, { suspending = false } = {}) {
  const utf8 = new TextDecoder("utf-8");
  const encoder = new TextEncoder();
  const sources = new Map();
  let nextSource = 1;
  let exports = null;

  const bytesAt = (pointer, size) => new Uint8Array(exports.memory.buffer, pointer, size);
  const isPromise = (value) => typeof value?.then === "function";
  // f of value, or of what the promise value gives.
  const andThen = (value, f) => (isPromise(value) ? value.then(f) : f(value));
  // call(), and then done(), once what call gives is there.
  function finishing(call, done) {
    let result;
    try {
      result = call();
    } catch (error) {
      done();
      throw error;
    }
    if (isPromise(result)) return result.finally(done);
    done();
    return result;
  }

  // The byte source of the file being read: up to size bytes at buffer. What a piece holds
  // beyond size waits for the next reads. A read that fails gives the core its reason.
  function sourceRead(source, buffer, size) {
    const from = sources.get(source);
    const give = (piece) => {
      if (!piece || piece.length === 0) return 0;
      const n = Math.min(piece.length, size);
      bytesAt(buffer, n).set(piece.subarray(0, n));
      from.rest = piece.subarray(n);
      return n;
    };
    const failed = (error) => {
      const why = encoder.encode(error?.message || String(error) || "the read failed").subarray(0, size);
      bytesAt(buffer, why.length).set(why);
      return -why.length;
    };
    if (from.rest.length) return give(from.rest);
    let piece;
    try {
      piece = from.next();
    } catch (error) {
      return failed(error);
    }
    return isPromise(piece) ? piece.then(give, failed) : give(piece);
  }

  const imports = {
    env: {
      kv_source_read: suspending ? new WebAssembly.Suspending(sourceRead) : sourceRead,
      emscripten_notify_memory_growth() {},
    },
    wasi_snapshot_preview1: {
      proc_exit(code) {
        throw new Error(`kolvane's core stopped (${code})`);
      },
    },
  };
  const instance = await WebAssembly.instantiate(module, imports);
  exports = instance.exports;
  exports._initialize();
  // The calls that read a file.
  const kvRead = suspending ? WebAssembly.promising(exports.kv_read) : exports.kv_read;
  const kvCheck = suspending ? WebAssembly.promising(exports.kv_check) : exports.kv_check;

  const fields = exports.kv_record_fields();
  const output = exports.kv_output_new();
  const recordAt = exports.kv_alloc(fields * 2);

  const outputBytes = () =>
    bytesAt(exports.kv_output_data(output), exports.kv_output_size(output)).slice();
  const outputText = () => utf8.decode(outputBytes());

  // Netstrings, "LENGTH:BYTES,", one after another.
  function netstrings(bytes) {
    const out = [];
    for (let at = 0; at < bytes.length;) {
      const colon = bytes.indexOf(58, at);
      const length = Number(utf8.decode(bytes.subarray(at, colon)));
      out.push(bytes.subarray(colon + 1, colon + 1 + length));
      at = colon + 2 + length;
    }
    return out;
  }
  const rows = (width) => {
    const all = netstrings(outputBytes());
    const out = [];
    for (let i = 0; i + width <= all.length; i += width) out.push(all.slice(i, i + width));
    return out;
  };

  // Each call copies the record in, and out again when the call changes it.
  function withRecord(record, call) {
    new Int16Array(exports.memory.buffer, recordAt, fields).set(record);
    return andThen(call(recordAt), (result) => {
      record.set(new Int16Array(exports.memory.buffer, recordAt, fields));
      return result;
    });
  }

  function withText(text, call) {
    const bytes = typeof text === "string" ? encoder.encode(text) : text;
    const at = exports.kv_alloc(bytes.length);
    bytesAt(at, bytes.length).set(bytes);
    return finishing(() => call(at, bytes.length), () => exports.kv_free(at));
  }

  // A read calls next() for the file's next piece, of any length, and an empty piece or
  // null at the end; a suspending core's may give a promise of it. A read that fails
  // throws, or its promise rejects, with the reason as the error's message.
  function withSource(next, call) {
    const source = nextSource++;
    sources.set(source, { next, rest: new Uint8Array(0) });
    return finishing(() => call(source), () => sources.delete(source));
  }

  // The findings and summary in the output, as kv_check gives them.
  function checked(warnings) {
    const all = netstrings(outputBytes()).map((b) => utf8.decode(b));
    const findings = [];
    for (let i = 0; i + 3 < all.length; i += 3)
      findings.push({ line: Number(all[i]), severity: all[i + 1], message: all[i + 2] });
    return { findings, summary: all[all.length - 1], warnings };
  }

  function picture(width, height) {
    return { width, height, data: new Uint8ClampedArray(outputBytes().buffer) };
  }

  return {
    newRecord() {
      const record = new Int16Array(fields);
      withRecord(record, (at) => exports.kv_clear(at));
      return record;
    },
    // The record, and for a file that cannot be read to its end, which keeps the defaults,
    // what check gives for it (unreadable; null for every other file).
    read(next) {
      const record = new Int16Array(fields);
      return andThen(withSource(next, (source) => withRecord(record, (at) => kvRead(output, at, source))),
        (failed) => ({ record, unreadable: failed ? checked(true) : null }));
    },
    // The findings, in botinfo's words, and whether one is a warning.
    check(next) {
      return andThen(withSource(next, (source) => kvCheck(output, source, 0, 0)), (warned) => checked(warned === 1));
    },
    // What botinfo --check prints for the file under that name.
    report(next, name) {
      return andThen(withSource(next, (source) =>
        withText(name, (at, size) => kvCheck(output, source, at, size))), outputText);
    },
    json(record, name) {
      withText(name, (at, size) => withRecord(record, (r) => exports.kv_json(output, r, at, size)));
      return outputText();
    },
    // botinfo --write's SETTING=VALUE: null when the record took it, botinfo's reason if not.
    apply(record, setting) {
      const refused = withText(setting, (at, size) =>
        withRecord(record, (r) => exports.kv_apply_setting(output, r, at, size)));
      return refused ? outputText() : null;
    },
    unset(record, key) {
      withText(key, (at, size) => withRecord(record, (r) => exports.kv_unset(r, at, size)));
    },
    // The bytes botinfo --write writes, or the reason no file gives the record.
    write(record) {
      const refused = withRecord(record, (r) => exports.kv_write(output, r));
      return refused ? { reason: outputText() } : { bytes: outputBytes() };
    },
    downloadName(record) {
      withRecord(record, (r) => exports.kv_download_name(output, r));
      return outputText();
    },
    shown(record) {
      withRecord(record, (r) => exports.kv_shown(output, r));
      return rows(6).map((row) => {
        const [caption, key, text, background, textColour, weight] = row.map((b) => utf8.decode(b));
        return { caption, key, text, background, textColour, weight: Number(weight) };
      });
    },
    // The window's font, and the width of the control that shows each setting, in pixels.
    look() {
      exports.kv_look(output);
      const [font, fontPixels, ...rest] = netstrings(outputBytes()).map((b) => utf8.decode(b));
      const widths = {};
      for (let i = 0; i + 1 < rest.length; i += 2) widths[rest[i]] = Number(rest[i + 1]);
      return { font, fontPixels: Number(fontPixels), widths };
    },
    form(record) {
      withRecord(record, (r) => exports.kv_form(output, r));
      return rows(7).map((row) => {
        const [key, kind, lowest, highest, value, set, exact] = row.map((b) => utf8.decode(b));
        return { key, kind, lowest, highest, value, set: set === "set", exact: exact === "exact" };
      });
    },
    colours() {
      exports.kv_colours(output);
      return rows(2).map(([caption, background]) => ({
        caption: utf8.decode(caption),
        background: utf8.decode(background),
      }));
    },
    // Pictures as ImageData takes them: width, height and RGBA bytes.
    renderName(record, scale) {
      const width = withRecord(record, (r) => exports.kv_render_name(output, r, scale));
      return width ? picture(width, width / 15) : null;
    },
    renderThumbnail(record, size) {
      const width = withRecord(record, (r) => exports.kv_render_thumbnail(output, r, size));
      return width ? picture(width, width) : null;
    },
    glyphSheet() {
      const width = exports.kv_glyph_sheet(output);
      return picture(width, width);
    },
  };
}

// The module's bytes from the script that names them (kolvane-wasm.js).
function kolvaneWasmBytes(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

if (typeof module === "object") module.exports = { kolvaneCore, kolvaneWasmBytes };
