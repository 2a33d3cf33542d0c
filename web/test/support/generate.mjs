// Bot files made up from a seed, for comparing the page's core with botinfo: mostly what a
// bot file holds, with the mistakes authors make and the edges of the format mixed in.

// A small, fast generator of numbers 0 <= n < 1 from a seed (mulberry32).
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const kKeywords = ["wait;name=", "wait;shirt=", "wait;pants=", "wait;teamshirt=", "wait;teampants=",
  "wait;skin=", "wait;qwskin=", "wait;skill="];

export function botFile(seed) {
  const r = random(seed);
  const pick = (list) => list[Math.floor(r() * list.length)];
  const int = (low, high) => low + Math.floor(r() * (high - low + 1));
  const number = () => pick([
    () => String(int(0, 255)), () => String(int(-40000, 40000)), () => String(int(0, 20)),
    () => `${int(0, 300)}.5`, () => `+${int(0, 99)}`, () => ` ${int(0, 99)}`, () => "abc",
    () => "", () => `${int(1, 9)}e3`, () => "0".repeat(int(1, 40)) + int(1, 9),
  ])();
  const value = () => pick([
    () => `wait;impulse ${number()}`, () => `wait;impulse ${number()}`, () => `wait;impulse ${number()}`,
    () => "wait;impulse_0", () => "wait;rand", () => "wait;other", () => "wait;impulse",
  ])();
  const noise = () => pick([
    "// a comment", "", "say hello", "WAIT;impulse 3", " wait;impulse 5", "wait;Name=",
    "wait;shirt= red", "wait;skil=", "\tmore", "wait;addbot", "wait;impulse 7\u00e9", "x\u0000y",
  ]);
  const end = pick(["\r\n", "\r\n", "\r\n", "\r", "\n", "\r\r\n"]);
  const lines = [`// made up from seed ${seed}`];
  for (let n = int(0, 14); n > 0; n--) {
    const roll = r();
    if (roll < 0.6) {
      const keyword = pick(kKeywords);
      lines.push(keyword);
      const values = keyword.endsWith("name=") || keyword.endsWith("qwskin=") ? int(0, 18) : int(0, 2);
      for (let v = 0; v < values; v++) lines.push(value());
      if (r() < 0.5) lines.push("wait;impulse_0");
    } else if (roll < 0.85) {
      lines.push(noise());
    } else {
      lines.push(value());
    }
  }
  if (r() < 0.7) lines.push("wait;addbot");
  if (r() < 0.2) lines.push(...kKeywords.slice(0, 2), "wait;impulse 3");
  const text = lines.join(end) + (r() < 0.8 ? end : "");
  return Buffer.from(text, "latin1");
}

// SETTING=VALUE lists for botinfo --write, good and bad.
export function settings(seed) {
  const r = random(seed);
  const pick = (list) => list[Math.floor(r() * list.length)];
  const int = (low, high) => low + Math.floor(r() * (high - low + 1));
  const name = () => pick(["Bolt", "\\{Bolt\\}", "a\\\\b", "\\x01\\xFF", "", "123456789012345",
    "1234567890123456", "\\xG1", "\\{x", "tab\there", "Zo\\{\\}e", "\\x00"]);
  const colour = () => pick(["0", "4", "13", "14", "15", "16", "-1", "red", "Light Blue", "rand",
    "random", "none", "RED", "purple", "x"]);
  const number = () => pick([String(int(0, 254)), String(int(-5, 300)), "none", "", "1e2", "+5"]);
  const out = [];
  for (let n = int(0, 6); n > 0; n--) {
    out.push(pick([
      () => `name=${name()}`, () => `shirt=${colour()}`, () => `pants=${colour()}`,
      () => `teamshirt=${colour()}`, () => `teampants=${colour()}`, () => `skill=${number()}`,
      () => `skin=${number()}`, () => `qwskin=${pick(["base", "", "\\{red\\}", "toolongskin"])}`,
      () => `namecodes=${Array.from({ length: int(0, 16) }, () => int(-300, 300)).join(",")}`,
      () => `qwskincodes=${int(-5, 260)},${int(0, 100)}`, () => "colour=4", () => "skill",
    ])());
  }
  return out;
}

// A big bot file of about `bytes` bytes whose bot is named Big: the name, filler lines, then
// the tail.
export function bigBotFile(bytes, { filler, tail = "wait;addbot\r\n" }) {
  const head = "wait;name=\r\nwait;impulse 66\r\nwait;impulse 105\r\nwait;impulse 103\r\nwait;impulse_0\r\n";
  return head + filler.repeat(Math.floor(bytes / filler.length)) + tail;
}
