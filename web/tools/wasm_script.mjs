// Writes a WebAssembly module as a classic script that names its bytes, base64:
//   node wasm_script.mjs IN.wasm OUT.js
// A page opened from disk may load scripts but fetch nothing, not even a file beside it.
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const base64 = readFileSync(input).toString("base64");
writeFileSync(output, `// kolvane's core, built from its C++ sources (web/core/page_calls.h).\n` +
  `var kolvaneWasm = "${base64}";\n`);
