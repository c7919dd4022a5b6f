// Writes explorer.js: Emscripten's loader for the recorder followed by the
// recorder's WebAssembly, gzipped and in base64, as explorerModuleGzip.
// The page unpacks it with the browser's own DecompressionStream, so the
// page still opens from file:// with no request, at under half the size of
// the module inlined raw.
//
//   node pack_module.mjs LOADER.js MODULE.wasm OUTPUT.js
import fs from 'node:fs';
import zlib from 'node:zlib';

const [loader, wasm, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node pack_module.mjs LOADER.js MODULE.wasm OUTPUT.js');
  process.exit(2);
}
const packed = zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
fs.writeFileSync(output, `${fs.readFileSync(loader, 'utf8')}\nvar explorerModuleGzip = "${packed}";\n`);
