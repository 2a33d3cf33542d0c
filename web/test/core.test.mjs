// The core in WebAssembly, as the page loads it, against the native botinfo: the same
// records, findings, bytes and pixels for the reader's cases, the examples and a few
// thousand made-up bot files.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { botFile, random, settings } from "./support/generate.mjs";
import { decodePng } from "./support/png.mjs";
import { botinfo, eachAtOnce, loadCore, piecesOf, readerCaseFiles, root } from "./support/native.mjs";

const kMadeUp = 3000;
const kAtOnce = 12;

let core;
let files;  // {path, bytes}: the cases, the examples, the made-up files
let scratch;

before(async () => {
  core = await loadCore();
  scratch = mkdtempSync(join(tmpdir(), "kolvane-web-core-"));
  const cases = await readerCaseFiles();
  const madeUp = Array.from({ length: kMadeUp }, (_, seed) => {
    const path = join(scratch, `made-up-${seed}.bot`);
    const bytes = botFile(seed);
    writeFileSync(path, bytes);
    return { path, bytes };
  });
  files = [...cases, ...madeUp];
});

after(() => rmSync(scratch, { recursive: true, force: true }));

const read = (bytes) => core.read(piecesOf(bytes)).record;

describe("reading", () => {
  test("every file gives botinfo --json's record", async () => {
    const wrong = [];
    await eachAtOnce(files, kAtOnce, async ({ path, bytes }) => {
      const { stdout } = await botinfo(["--json", path]);
      const mine = core.json(read(bytes), path);
      if (`${mine}\n` !== stdout) wrong.push(`${path}:\n  native ${stdout}  page   ${mine}`);
    });
    assert.deepEqual(wrong, []);
  });

  test("the record is the same whatever pieces the file comes in", () => {
    const r = random(7);
    for (const { path, bytes } of files.slice(0, 400)) {
      const whole = core.json(read(bytes), path);
      const piece = 1 + Math.floor(r() * 300);
      assert.equal(core.json(core.read(piecesOf(bytes, piece)).record, path), whole, `${path} in pieces of ${piece}`);
    }
  });

  test("a file of several chunks, with a long line across them", async () => {
    const long = Buffer.concat([
      Buffer.from("wait;name=\r\nwait;impulse 66\r\nwait;impulse_0\r\n// "),
      Buffer.alloc(200000, "x"),
      Buffer.from("\r\n" + "wait;skill=\r\nwait;impulse 7\r\n".repeat(20000) + "wait;addbot\r\n"),
    ]);
    const path = join(scratch, "long.bot");
    writeFileSync(path, long);
    const { stdout } = await botinfo(["--json", path]);
    assert.equal(`${core.json(read(long), path)}\n`, stdout);
  });

  // The core asks for far fewer bytes at a time than a piece may hold.
  test("a piece longer than the core reads at once is read to its end", async () => {
    const file = Buffer.from(`// ${"x".repeat(3e6)}\r\nwait;name=\r\nwait;impulse 66\r\nwait;impulse_0\r\nwait;addbot\r\n`);
    const path = join(scratch, "long-piece.bot");
    writeFileSync(path, file);
    const { stdout } = await botinfo(["--json", path]);
    for (const piece of [file.length, 65537, 1 << 20]) {
      assert.equal(`${core.json(core.read(piecesOf(file, piece)).record, path)}\n`, stdout, `pieces of ${piece}`);
    }
  });
});

describe("checking", () => {
  test("every file gives botinfo --check's report", async () => {
    const batches = [];
    for (let i = 0; i < files.length; i += 200) batches.push(files.slice(i, i + 200));
    await eachAtOnce(batches, kAtOnce, async (batch) => {
      const { stdout } = await botinfo(["--check", ...batch.map((f) => f.path)]);
      const mine = batch.map(({ path, bytes }) => core.report(piecesOf(bytes), path)).join("");
      if (mine === stdout) return;
      for (const { path, bytes } of batch) {
        const { stdout: one } = await botinfo(["--check", path]);
        assert.equal(core.report(piecesOf(bytes), path), one, path);
      }
    });
  });

  test("the findings one by one, as the page lists them", async () => {
    const path = join(root, "examples/Bolt.bot");
    const checked = core.check(piecesOf(readFileSync(path)));
    const report = (await botinfo(["--check", path])).stdout;
    const lines = report.trimEnd().split("\n").map((l) => l.slice(path.length));
    assert.deepEqual(
      [...checked.findings.map((f) => `:${f.line}: ${f.severity}: ${f.message}`), `: ${checked.summary}`],
      lines);
    assert.equal(checked.warnings, true);
    const clean = core.check(piecesOf(Buffer.from("wait;name=\r\nwait;impulse 66\r\nwait;impulse_0\r\nwait;addbot\r\n")));
    assert.deepEqual(clean, { findings: [], summary: "no findings", warnings: false });
  });
});

describe("a file that cannot be read to its end", () => {
  // Bolt, whose read fails after its first 60 bytes, within its name.
  const failing = () => {
    const pieces = piecesOf(readFileSync(join(root, "examples/Bolt.bot")), 20);
    let given = 0;
    return () => {
      if (given++ === 3) throw new Error("NotReadableError: the file changed");
      return pieces();
    };
  };
  const unreadable = {
    findings: [{ line: 0, severity: "error", message: "cannot read the file: NotReadableError: the file changed" }],
    summary: "1 error",
    warnings: true,
  };

  test("keeps the defaults and says why", () => {
    assert.deepEqual(core.read(failing()), { record: core.newRecord(), unreadable });
    assert.deepEqual(core.read(piecesOf(readFileSync(join(root, "examples/Bolt.bot")))).unreadable, null);
  });

  test("has the one error as its findings, and in botinfo's report", () => {
    assert.deepEqual(core.check(failing()), unreadable);
    assert.equal(core.report(failing(), "Bolt.bot"),
      "Bolt.bot: error: cannot read the file: NotReadableError: the file changed\nBolt.bot: 1 error\n");
  });
});

describe("writing", () => {
  test("settings give botinfo --write's bytes, or its reason", async () => {
    const lists = Array.from({ length: 600 }, (_, seed) => settings(seed));
    await eachAtOnce(lists, kAtOnce, async (list) => {
      const native = await botinfo(["--write", "-", "--", ...list], { encoding: "buffer" });
      const record = core.newRecord();
      let reason = null;
      for (const s of list) {
        reason = core.apply(record, s);
        if (reason) break;
      }
      const written = reason ? null : core.write(record);
      if (native.status === 0) {
        assert.equal(reason, null, list.join(" "));
        assert.deepEqual(Buffer.from(written.bytes), native.stdout, list.join(" "));
      } else {
        const said = native.stderr.toString().split("\n")[0];
        assert.equal(`botinfo: ${reason ?? `no bot file gives this record, so none is written: ${written.reason}`}`,
          said, list.join(" "));
      }
    });
  });

  test("every file's record, written, is botinfo --write --from's file", async () => {
    await eachAtOnce(files.slice(0, 600), kAtOnce, async ({ path, bytes }) => {
      const native = await botinfo(["--write", "-", "--from", path], { encoding: "buffer" });
      const written = core.write(read(bytes));
      if (native.status === 0) assert.deepEqual(Buffer.from(written.bytes), native.stdout, path);
      else assert.ok(written.reason, path);
    });
  });

  test("a name's text in the form gives its codes back", () => {
    const record = core.newRecord();
    const r = random(3);
    const lists = [...Array.from({ length: 255 }, (_, i) => [i + 1]),
      ...Array.from({ length: 300 }, () => Array.from({ length: 1 + Math.floor(r() * 15) }, () => 1 + Math.floor(r() * 255)))];
    for (const codes of lists) {
      assert.equal(core.apply(record, `namecodes=${codes.join(",")}`), null);
      const [name] = core.form(record);
      assert.equal(name.exact, true, codes.join(","));
      const again = core.newRecord();
      assert.equal(core.apply(again, `name=${name.value}`), null, name.value);
      assert.deepEqual(again, record, `${codes.join(",")} as ${name.value}`);
    }
    assert.equal(core.apply(record, "name=\\{Bolt\\}!"), null);
    assert.equal(core.form(record)[0].value, "\\{Bolt\\}!");
    assert.equal(core.apply(record, "namecodes=66,300,65"), null);
    assert.equal(core.form(record)[0].exact, false);
  });

  test("unset puts a field back as nothing set, the QW skin's flag too", () => {
    const record = core.newRecord();
    for (const s of ["qwskin=", "skill=7", "shirt=red"]) core.apply(record, s);
    for (const key of ["qwskin", "skill", "shirt"]) core.unset(record, key);
    assert.deepEqual(record, core.newRecord());
  });

  test("the file's name to save as", () => {
    const cases = [
      ["name=Bolt", "Bolt.bot"], ["name=\\{Bolt\\}", "Bolt.bot"], ["name=a/b:c*d", "a_b_c_d.bot"],
      ["name=", "bot.bot"], ["name= dots.. ", "dots.bot"], ["name=\\x01\\x7F", "bot.bot"],
      ["namecodes=-5,72,300,105", "Hi.bot"],
    ];
    for (const [setting, expected] of cases) {
      const record = core.newRecord();
      assert.equal(core.apply(record, setting), null);
      assert.equal(core.downloadName(record), expected, setting);
    }
  });
});

describe("showing", () => {
  const row = (rec, key) => core.shown(rec).find((r) => r.key === key);
  const made = (...list) => {
    const record = core.newRecord();
    for (const s of list) assert.equal(core.apply(record, s), null, s);
    return record;
  };

  test("the window's captions, in its order, each with its setting", () => {
    assert.deepEqual(core.shown(core.newRecord()).map((r) => [r.caption, r.key]), [
      ["Name", "name"], ["Shirt", "shirt"], ["Pants", "pants"], ["TeamShirt", "teamshirt"],
      ["TeamPants", "teampants"], ["Skill", "skill"], ["Skin", "skin"], ["QWSkin", "qwskin"]]);
  });

  test("values as the window shows them", () => {
    const cases = [
      [[], "shirt", { text: "Not Used", background: "system 11", textColour: "#000000", weight: 700 }],
      [["shirt=4"], "shirt", { text: "RED", background: "#FF0000", textColour: "#000000", weight: 700 }],
      [["pants=rand"], "pants", { text: "? RANDOM ?", background: "#404040", textColour: "#000000", weight: 700 }],
      [["teampants=13"], "teampants", { text: "BRIGHT BLUE", background: "#0000FF", textColour: "#000000", weight: 700 }],
      [[], "skill", { text: "n/a", background: "system 4", textColour: "system 18", weight: 400 }],
      [["skill=0"], "skill", { text: "0", background: "system 4", textColour: "system 18", weight: 400 }],
      [["skin=254"], "skin", { text: "254", background: "system 4", textColour: "system 18", weight: 400 }],
      [[], "qwskin", { text: "n/a", background: "system 4", textColour: "system 8", weight: 400 }],
      [["qwskin="], "qwskin", { text: "", background: "system 4", textColour: "system 8", weight: 400 }],
      [["qwskincodes=98,233,0,65"], "qwskin", { text: "b\u00e9A", background: "system 4", textColour: "system 8", weight: 400 }],
      [["qwskincodes=60,128,1"], "qwskin", { text: "<\u20ac\u00b7", background: "system 4", textColour: "system 8", weight: 400 }],
      [["name=\\{Bolt\\}"], "name", { text: "Bolt", background: "#000000", textColour: "#000000", weight: 400 }],
    ];
    for (const [list, key, expected] of cases) {
      const { caption, key: _, ...shown } = row(made(...list), key);
      assert.deepEqual(shown, expected, `${list.join(" ")}: ${caption}`);
    }
  });

  test("a colour the table has no row for shows as Not Used", () => {
    const file = Buffer.from("wait;shirt=\r\nwait;impulse -3\r\nwait;addbot\r\n");
    const record = read(file);
    assert.equal(core.json(record, ""), core.json(made("shirt=15"), "").replace('"Shirt":15', '"Shirt":-3'));
    assert.equal(row(record, "shirt").text, "Not Used");
    assert.equal(row(record, "shirt").background, "system 11");
  });

  test("the colour table, for the form's swatches", () => {
    const colours = core.colours();
    assert.equal(colours.length, 16);
    assert.deepEqual(colours[4], { caption: "RED", background: "#FF0000" });
    assert.deepEqual(colours[15], { caption: "Not Used", background: "system 11" });
  });
});

describe("pictures", () => {
  const png = async (args) => {
    const out = join(scratch, `picture-${Math.random()}.png`);
    const { status, stderr } = await botinfo([...args, out]);
    assert.equal(status, 0, stderr);
    return decodePng(readFileSync(out));
  };

  // Each picture against botinfo's, on some of the files, in three sizes.
  const kPictures = [
    { what: "the name strip", option: "--render-name", size: "--scale", sizes: [1, 2, 3], every: 40,
      draw: (record, scale) => core.renderName(record, scale) },
    { what: "the thumbnail", option: "--render-thumbnail", size: "--size", sizes: [32, 96, 256], every: 60,
      draw: (record, size) => core.renderThumbnail(record, size) },
  ];
  for (const { what, option, size, sizes, every, draw } of kPictures) {
    test(`${what} is botinfo ${option}'s, pixel for pixel`, async () => {
      const some = files.filter((_, i) => i % every === 0);
      await eachAtOnce(some, kAtOnce, async ({ path, bytes }, i) => {
        const value = sizes[i % sizes.length];
        const native = await png([size, String(value), path, option]);
        const mine = draw(read(bytes), value);
        assert.deepEqual({ ...mine, data: Buffer.from(mine.data) }, { ...native, data: Buffer.from(native.data) }, path);
      });
    });
  }

  test("pictures out of range are none", () => {
    const record = core.newRecord();
    for (const scale of [0, 33]) assert.equal(core.renderName(record, scale), null);
    for (const size of [0, 2561]) assert.equal(core.renderThumbnail(record, size), null);
  });

  test("the glyph sheet has glyph B where the sheet's layout puts code 66", () => {
    const sheet = core.glyphSheet();
    assert.equal(sheet.width, 128);
    const lit = (code) => {
      let n = 0;
      for (let y = 0; y < 8; y++) {
        for (let x = 0; x < 8; x++) {
          const at = (((code >> 4) * 8 + y) * 128 + (code % 16) * 8 + x) * 4;
          n += sheet.data[at] + sheet.data[at + 1] + sheet.data[at + 2] > 0 ? 1 : 0;
        }
      }
      return n;
    };
    assert.equal(lit(32), 0);
    assert.ok(lit(66) > 8);
  });
});
