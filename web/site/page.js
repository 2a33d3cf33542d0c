// The page: cards for the bot files it is given, and a form that makes one. What a card
// shows, what the form takes and what it writes all come from the core (core.js); this
// file only puts it on the page, always as text, never as markup.
"use strict";

(async function page() {
  const $ = (id) => document.getElementById(id);
  const kThumbnailSize = 96;
  const kStatusEvery = 500;     // milliseconds between two updates of the status line
  const kProgressAfter = 300;   // milliseconds of reading before the progress bar shows
  // What Windows 10 shows for the system colours the window uses, by GetSysColor index:
  // COLOR_MENU, COLOR_WINDOWTEXT, COLOR_INACTIVEBORDER, COLOR_BTNTEXT.
  const kSystemColours = { 4: "#F0F0F0", 8: "#000000", 11: "#F4F7FC", 18: "#000000" };
  const kSurface = "#FFFFFF";  // the page's, where the window shows its own
  const kMinContrast = 4.5;
  const kReaders = 4;           // workers that read a big file's pieces, one each at a time

  // The reading worker first, with the core's bytes in its text: it compiles and warms up
  // its core while the page sets itself up (a message would only reach it once the page is
  // done). Then, where the core can wait for its bytes, the readers of a big file's pieces,
  // each with a port to the worker (worker.js says why).
  const suspending = kolvaneCanSuspend();
  const workerSource = new Blob([
    '"use strict";\n', `const kolvaneWasm = ${JSON.stringify(kolvaneWasm)};\n`,
    kolvaneWasmBytes.toString(), "\n", kolvaneCore.toString(), "\n", kolvaneWorker.toString(),
    `\nkolvaneWorker(self, kolvaneCore, kolvaneWasmBytes(kolvaneWasm), ${suspending});\n`,
  ], { type: "text/javascript" });
  const worker = new Worker(URL.createObjectURL(workerSource));
  if (suspending) {
    const readerSource = URL.createObjectURL(new Blob(
      ['"use strict";\n', kolvaneReader.toString(), "\nkolvaneReader(self);\n"], { type: "text/javascript" }));
    const ports = [];
    for (let i = 0; i < kReaders; i++) {
      const channel = new MessageChannel();
      new Worker(readerSource).postMessage({ port: channel.port2 }, [channel.port2]);
      ports.push(channel.port1);
    }
    worker.postMessage({ type: "readers", readers: ports }, ports);
  }

  const core = await kolvaneCore(await WebAssembly.compile(kolvaneWasmBytes(kolvaneWasm)));
  const collator = new Intl.Collator(undefined, { numeric: true });
  // The window's font, and its controls' widths (set on each value), as the core has them.
  const look = core.look();
  document.documentElement.style.setProperty("--window-font", JSON.stringify(look.font));
  document.documentElement.style.setProperty("--window-font-size", `${look.fontPixels}px`);
  // The name strip's scale: every pixel a whole block, as large as fits a phone's width.
  const stripScale = Math.min(window.innerWidth, screen.width || Infinity) >= 560 ? 2 : 1;

  // ---- Drawing ------------------------------------------------------------------------

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function canvasOf(picture) {
    const canvas = element("canvas");
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.style.width = `${picture.width}px`;
    canvas.style.height = `${picture.height}px`;
    canvas.getContext("2d").putImageData(
      new ImageData(picture.data, picture.width, picture.height), 0, 0);
    return canvas;
  }

  // "#RRGGBB" for a colour of the core's: its own, a system colour's, or none ("").
  function colourOf(colour) {
    const system = /^system (\d+)$/.exec(colour);
    if (system) return kSystemColours[system[1]] || null;
    return colour || null;
  }

  // WCAG's relative luminance of "#RRGGBB".
  function luminance(hex) {
    const channel = (i) => {
      const c = parseInt(hex.slice(i, i + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  }

  const contrast = (a, b) => {
    const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (l1 + 0.05) / (l2 + 0.05);
  };

  // The window's text colour where it reads well on the swatch, else white or black,
  // whichever reads better: the swatch keeps its colour.
  function readableOn(background, wanted) {
    const text = wanted || "#000000";
    if (contrast(text, background) >= kMinContrast) return text;
    return contrast("#FFFFFF", background) >= contrast("#000000", background) ? "#FFFFFF" : "#000000";
  }

  function paintValue(target, shown) {
    const background = colourOf(shown.background) || kSurface;
    target.textContent = shown.text;
    target.style.backgroundColor = background;
    target.style.color = readableOn(background, colourOf(shown.textColour));
    target.style.fontWeight = String(shown.weight);
  }

  // What the window shows for record: each caption beside its value, the name as its strip.
  // Gives the view and the name's text.
  function preview(record, title) {
    const shown = core.shown(record);
    const list = element("dl", "preview");
    for (const row of shown) {
      const item = element("div", `row row-${row.key}`);
      item.append(element("dt", "caption", row.caption));
      const value = element("dd", "value");
      if (row.key === "name") {
        const strip = canvasOf(core.renderName(record, stripScale));
        strip.className = "strip";
        strip.setAttribute("role", "img");
        strip.setAttribute("aria-label", row.text === "" ? "no name" : row.text);
        value.append(strip);
      } else {
        const text = element("span", `shown shown-${row.key}`);
        text.style.minWidth = `${look.widths[row.key]}px`;
        paintValue(text, row);
        value.append(text);
      }
      item.append(value);
      list.append(item);
    }
    const view = element("div", "view");
    view.append(list);
    if ($("thumbnails").checked) {
      const thumbnail = canvasOf(core.renderThumbnail(record, kThumbnailSize));
      thumbnail.className = "thumbnail";
      thumbnail.setAttribute("role", "img");
      thumbnail.setAttribute("aria-label", `thumbnail of ${title}`);
      view.append(thumbnail);
    }
    return { view, name: shown[0].text };
  }

  // ---- The collection -----------------------------------------------------------------

  const entries = new Map();  // id -> {id, name, article, record, findings}
  const shownOrder = [];      // the entries that have a card, sorted by name
  let nextId = 1;
  let statusTold = 0;
  let statusTimer = 0;
  let readingSince = 0;

  function cardFor(entry) {
    const article = element("article", "card");
    const heading = element("h3", "file-name", entry.name);
    heading.id = `card-${entry.id}`;
    article.setAttribute("aria-labelledby", heading.id);
    const { view, name } = preview(entry.record, entry.name);
    entry.shownName = name;
    article.append(heading, view);
    const findings = element("section", "findings");
    findings.setAttribute("aria-label", `findings for ${entry.name}`);
    findings.append(element("p", "summary", "checking..."));
    const edit = element("button", "edit", "Edit");
    edit.type = "button";
    edit.setAttribute("aria-label", `Edit ${entry.name}`);
    edit.addEventListener("click", () => editRecord(entry.record, entry.name));
    article.append(findings, edit);
    article.hidden = !matchesFilter(entry);
    return article;
  }

  function showFindings(entry) {
    const section = entry.article.querySelector(".findings");
    const list = element("ul", "finding-list");
    for (const f of entry.findings.findings) {
      const item = element("li", `finding finding-${f.severity}`);
      if (f.line > 0) item.append(element("span", "line", `line ${f.line}`), ": ");
      item.append(element("span", "severity", f.severity), `: ${f.message}`);
      list.append(item);
    }
    section.replaceChildren(element("p", "summary", entry.findings.summary));
    if (list.childElementCount) section.append(list);
  }

  // The cards stay sorted by file name: a new one goes where it belongs.
  function place(entry) {
    let low = 0;
    let high = shownOrder.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (collator.compare(shownOrder[mid].name, entry.name) <= 0) low = mid + 1;
      else high = mid;
    }
    $("cards").insertBefore(entry.article, shownOrder[low] ? shownOrder[low].article : null);
    shownOrder.splice(low, 0, entry);
  }

  function matchesFilter(entry) {
    const wanted = $("filter").value.trim().toLowerCase();
    if (!wanted) return true;
    const botName = entry.shownName || "";
    return entry.name.toLowerCase().includes(wanted) || botName.toLowerCase().includes(wanted);
  }

  function plural(n, one, many) {
    return `${n.toLocaleString("en")} ${n === 1 ? one : many}`;
  }

  function tellStatus() {
    statusTimer = 0;
    statusTold = Date.now();
    const all = entries.size;
    const checked = [...entries.values()].filter((e) => e.findings);
    const warned = checked.filter((e) => e.findings.warnings).length;
    const visible = shownOrder.filter((e) => !e.article.hidden).length;
    let text = all === 0 ? "No files yet." :
      `${plural(all, "file", "files")}, ${warned === 0 ? "none" : warned.toLocaleString("en")} with warnings`;
    if (checked.length < all) text += `; reading ${checked.length.toLocaleString("en")} of ${all.toLocaleString("en")}`;
    if (visible < shownOrder.length) text += `; ${plural(visible, "card", "cards")} shown`;
    text += ".";
    $("status").textContent = text;
  }

  function statusSoon() {
    if (statusTimer) return;
    const wait = Math.max(0, kStatusEvery - (Date.now() - statusTold));
    statusTimer = setTimeout(tellStatus, wait);
  }

  // Files as an input gives them, a folder's with their paths.
  const namedFiles = (files) => [...files].map((file) => ({ file, name: file.webkitRelativePath || file.name }));

  function addFiles(named) {
    const batch = named.map(({ file, name }) => ({ id: nextId++, name, file }));
    if (batch.length === 0) return;
    performance.mark("kolvane:files-given");
    batch.sort((a, b) => collator.compare(a.name, b.name));
    for (const { id, name } of batch) entries.set(id, { id, name });
    readingSince = Date.now();
    sendFiles(batch.map(({ id, file }) => ({ id, file })));
    statusSoon();
  }

  // Handing a file to the worker copies it (a fifth of a millisecond each): the first goes
  // alone, so its card comes at once, the rest a few at a time between other work.
  const kFilesAtOnce = 50;
  function sendFiles(files, first = true) {
    const now = files.slice(0, first ? 1 : kFilesAtOnce);
    worker.postMessage({ type: "files", files: now });
    if (files.length > now.length) setTimeout(() => sendFiles(files.slice(now.length), false));
  }

  // Records come faster than cards can be drawn: each frame takes as many as fit in
  // kFrameBudget, so the first card shows at once and the page keeps answering.
  const kFrameBudget = 8;
  const pending = [];
  let flushing = false;
  let firstCardTold = false;

  function recordRead(id, record) {
    pending.push([id, record]);
    if (!flushing) {
      flushing = true;
      requestAnimationFrame(flush);
    }
  }

  function flush() {
    const until = performance.now() + kFrameBudget;
    while (pending.length && performance.now() < until) {
      const [id, record] = pending.shift();
      const entry = entries.get(id);
      entry.record = record;
      entry.article = cardFor(entry);
      if (entry.findings) showFindings(entry);
      if (!firstCardTold) {
        firstCardTold = true;
        entry.article.querySelector("h3").setAttribute("elementtiming", "kolvane:first-card");
      }
      place(entry);
    }
    flushing = pending.length > 0;
    if (flushing) requestAnimationFrame(flush);
    statusSoon();
  }

  // When the first card was painted, for the benchmark: from the files given to then.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.identifier === "kolvane:first-card") {
        performance.measure("kolvane:first-card", { start: "kolvane:files-given", end: e.renderTime || e.loadTime });
      }
    }
  }).observe({ type: "element", buffered: true });

  function readingProgress(done, total) {
    const bar = $("progress");
    if (done >= total) {
      bar.hidden = true;
      return;
    }
    bar.value = done / total;
    if (Date.now() - readingSince > kProgressAfter) bar.hidden = false;
  }

  worker.onmessage = ({ data }) => {
    if (data.type === "record") {
      recordRead(data.id, data.record);
    } else if (data.type === "findings") {
      const entry = entries.get(data.id);
      entry.findings = data;
      if (entry.article) showFindings(entry);
    } else if (data.type === "progress") {
      readingProgress(data.done, data.total);
    }
    statusSoon();
  };

  // ---- Giving files -------------------------------------------------------------------

  $("pick-files").addEventListener("click", () => $("files").click());
  $("pick-folder").addEventListener("click", () => $("folder").click());
  for (const input of [$("files"), $("folder")]) {
    input.addEventListener("change", () => {
      addFiles(namedFiles(input.files));
      input.value = "";
    });
  }

  // Everything in a dropped folder, its folders included, each named by its path.
  async function filesIn(entry, path) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      return [{ file, name: path + file.name }];
    }
    const reader = entry.createReader();
    const out = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) return out;
      for (const child of batch) out.push(...await filesIn(child, `${path}${entry.name}/`));
    }
  }

  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    $("drop").classList.add("dragging");
  });
  document.addEventListener("dragleave", () => $("drop").classList.remove("dragging"));
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    $("drop").classList.remove("dragging");
    const items = [...event.dataTransfer.items].map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
    if (items.some((i) => !i)) {
      addFiles(namedFiles(event.dataTransfer.files));
      return;
    }
    const found = [];
    for (const item of items) found.push(...await filesIn(item, ""));
    addFiles(found);
  });

  $("filter").addEventListener("input", () => {
    for (const entry of shownOrder) entry.article.hidden = !matchesFilter(entry);
    statusSoon();
  });

  $("thumbnails").addEventListener("change", () => {
    for (const entry of shownOrder) {
      entry.article.querySelector(".view").replaceWith(preview(entry.record, entry.name).view);
    }
  });

  // ---- Making a bot -------------------------------------------------------------------

  let made = core.newRecord();
  const fields = new Map();  // key -> {fact, input, error, ...}
  const colours = core.colours();
  const captions = new Map(core.shown(made).map((row) => [row.key, row.caption]));

  function fieldError(key, reason) {
    const field = fields.get(key);
    field.error.textContent = reason || "";
    field.input.setAttribute("aria-invalid", reason ? "true" : "false");
    field.failed = Boolean(reason);
  }

  // Applies what a field says to the record being made.
  function take(key) {
    const field = fields.get(key);
    const fact = field.fact;
    let reason = null;
    if (fact.kind === "colour") {
      const picked = field.input.querySelector("input:checked");
      if (picked) reason = core.apply(made, `${key}=${picked.value}`);
    } else if (field.setBox && !field.setBox.checked) {
      core.unset(made, key);
      field.input.disabled = true;
    } else {
      if (field.setBox) field.input.disabled = false;
      const value = field.input.value;
      if (fact.kind === "number" && value.trim() === "") core.unset(made, key);
      else reason = core.apply(made, `${key}=${value}`);
    }
    fieldError(key, reason);
    showMade();
  }

  function showMade() {
    $("live").replaceChildren(preview(made, "the bot being made").view);
    const failed = [...fields.values()].filter((f) => f.failed).map((f) => captions.get(f.fact.key));
    const written = core.write(made);
    const why = failed.length ? `${failed.join(", ")}: see above` : written.reason || "";
    $("download").disabled = Boolean(why);
    $("download-why").textContent = why ? `Not yet: ${why}.` : `Saves ${core.downloadName(made)}.`;
  }

  function textField(fact, row) {
    const input = element("input");
    input.type = "text";
    input.id = `f-${fact.key}`;
    input.autocomplete = "off";
    input.spellcheck = false;
    const label = element("label", "caption", captions.get(fact.key));
    label.htmlFor = input.id;
    row.append(label, input);
    const field = { fact, input };
    if (fact.kind === "number") {
      input.inputMode = "numeric";
      row.append(element("span", "hint", `${fact.lowest}..${fact.highest}; empty: n/a`));
    } else {
      row.append(element("span", "hint", `at most ${fact.highest} characters`));
    }
    if (!fact.set && fact.kind === "text") {
      // A text with a flag: not given at all ("n/a") until the box is ticked.
      const box = element("input");
      box.type = "checkbox";
      box.id = `f-${fact.key}-set`;
      const boxLabel = element("label", "set", ` ${captions.get(fact.key)} given`);
      boxLabel.prepend(box);
      row.append(boxLabel);
      box.addEventListener("change", () => take(fact.key));
      field.setBox = box;
      input.disabled = true;
    }
    input.addEventListener("input", () => take(fact.key));
    return field;
  }

  function colourField(fact, row) {
    const group = element("fieldset", "swatches");
    group.id = `f-${fact.key}`;
    group.append(element("legend", "caption", captions.get(fact.key)));
    colours.forEach((colour, index) => {
      const label = element("label", "swatch");
      const radio = element("input");
      radio.type = "radio";
      radio.name = `f-${fact.key}`;
      radio.value = String(index);
      radio.checked = String(index) === fact.value;
      radio.addEventListener("change", () => take(fact.key));
      const text = element("span");
      paintValue(text, { text: colour.caption, background: colour.background, textColour: "#000000", weight: 700 });
      label.append(radio, text);
      group.append(label);
    });
    row.append(group);
    return { fact, input: group };
  }

  // The sheet drawn once, 256 buttons over its cells, one tab stop: the arrow keys move
  // among them, Enter or a click adds one to the name.
  function glyphPicker(nameInput) {
    const kCell = 24;
    const sheet = canvasOf(core.glyphSheet());
    const picture = element("canvas", "glyph-sheet");
    picture.setAttribute("aria-hidden", "true");  // the buttons over it say what each cell is
    picture.width = picture.height = 16 * kCell;
    const context = picture.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(sheet, 0, 0, picture.width, picture.height);
    const grid = element("div", "glyphs");
    grid.style.setProperty("--cell", `${kCell}px`);
    grid.setAttribute("role", "group");
    grid.setAttribute("aria-label", "Glyphs: add one to the name");
    grid.append(picture);
    const scratch = core.newRecord();
    const buttons = [];
    for (let code = 0; code < 256; code++) {
      const button = element("button", "glyph");
      button.type = "button";
      button.tabIndex = code === 65 ? 0 : -1;
      button.style.gridArea = `${Math.floor(code / 16) + 1} / ${(code % 16) + 1}`;
      let text = null;
      if (code > 0) {
        core.apply(scratch, `namecodes=${code}`);
        text = core.form(scratch)[0].value;
      }
      const character = text === null ? "" : core.shown(scratch)[0].text;
      button.setAttribute("aria-label", text === null ? `code ${code}: ends a name` : `code ${code}, ${character}`);
      button.title = text === null ? "code 0 ends a name" : `code ${code}: ${text}`;
      if (text === null) button.setAttribute("aria-disabled", "true");
      button.addEventListener("click", () => {
        if (text === null) return;
        const at = nameInput.selectionStart ?? nameInput.value.length;
        const end = nameInput.selectionEnd ?? at;
        nameInput.setRangeText(text, at, end, "end");
        nameInput.dispatchEvent(new Event("input"));
      });
      button.addEventListener("keydown", (event) => {
        const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -16, ArrowDown: 16, Home: -code, End: 255 - code };
        if (!(event.key in moves)) return;
        event.preventDefault();
        const next = buttons[Math.max(0, Math.min(255, code + moves[event.key]))];
        for (const b of buttons) b.tabIndex = b === next ? 0 : -1;
        next.focus();
      });
      buttons.push(button);
      grid.append(button);
    }
    return grid;
  }

  function buildForm() {
    const form = $("form");
    for (const fact of core.form(made)) {
      const row = element("div", `field field-${fact.kind}`);
      const field = fact.kind === "colour" ? colourField(fact, row) : textField(fact, row);
      field.error = element("p", "error");
      field.error.id = `f-${fact.key}-error`;
      field.error.setAttribute("aria-live", "polite");
      field.input.setAttribute("aria-describedby", field.error.id);
      row.append(field.error);
      if (fact.key === "name") row.append(glyphPicker(field.input));
      fields.set(fact.key, field);
      form.append(row);
    }
    form.addEventListener("submit", (event) => event.preventDefault());
  }

  // "Edit" on a card: the form starts from that file's record.
  function editRecord(record, name) {
    made = record.slice();
    for (const fact of core.form(made)) {
      const field = fields.get(fact.key);
      field.fact = { ...field.fact, value: fact.value, set: fact.set };
      if (fact.kind === "colour") {
        for (const radio of field.input.querySelectorAll("input")) radio.checked = radio.value === fact.value;
      } else {
        field.input.value = fact.value;
        if (field.setBox) {
          field.setBox.checked = fact.set;
          field.input.disabled = !fact.set;
        }
      }
      // Codes no text gives stay in the record until the field is typed in; a note says so.
      fieldError(fact.key, null);
      if (!fact.exact) {
        field.error.textContent =
          `${name}'s ${captions.get(fact.key)} has codes outside 1..255, which no text gives: typing here replaces them`;
      }
    }
    showMade();
    $("make").scrollIntoView();
    fields.get("name").input.focus();
  }

  $("download").addEventListener("click", () => {
    const written = core.write(made);
    if (!written.bytes) return;
    const link = element("a");
    link.href = URL.createObjectURL(new Blob([written.bytes], { type: "application/octet-stream" }));
    link.download = core.downloadName(made);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  buildForm();
  showMade();
  document.body.dataset.ready = "true";
})();
