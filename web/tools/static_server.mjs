// A static server for the built site, on 127.0.0.1 only: for the tests and the benchmark
// on a free port, and for scripts/web (node static_server.mjs FOLDER [PORT]).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

export async function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    try {
      // A path that is no URL's (a malformed escape) is a file that is not there.
      const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
      const file = join(root, path.endsWith("/") ? `${path}index.html` : path);
      const body = await readFile(file);
      response.writeHead(200, { "content-type": kTypes[extname(file)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = "8000"] = process.argv.slice(2);
  const { url } = await serve(folder, Number(port));
  console.log(`kolvane's page at ${url} (Ctrl-C ends the server)`);
}
