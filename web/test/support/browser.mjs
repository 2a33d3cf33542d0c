// Headless Chromium for the tests and the benchmark, driven by puppeteer-core: Debian's
// /usr/bin/chromium unless KOLVANE_CHROMIUM names another, on a profile made for the run
// and removed after it. Chromium refuses to run as root inside its sandbox, so only then
// is the sandbox turned off.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "kolvane-chromium-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.KOLVANE_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
  const pid = browser.process()?.pid;
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      try {
        if (pid) process.kill(pid);
      } catch {
        // already gone, as it should be
      }
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
