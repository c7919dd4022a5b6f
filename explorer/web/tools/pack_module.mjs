// Writes the recorder for the page as two scripts: explorer_data.js, the
// recorder's WebAssembly gzipped and in base64 (explorerModuleGzip), which
// the page loads first so that it can start compiling it at once, and
// explorer.js, Emscripten's loader. The page unpacks the module with the
// browser's own DecompressionStream, so it still opens from file:// with no
// request, at under half the size of the module inlined raw.
//
//   node pack_module.mjs LOADER.js MODULE.wasm OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [loader, wasm, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node pack_module.mjs LOADER.js MODULE.wasm OUT_DIR');
  process.exit(2);
}
const packed = zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
fs.writeFileSync(path.join(outDir, 'explorer_data.js'), `var explorerModuleGzip = "${packed}";\n`);
fs.copyFileSync(loader, path.join(outDir, 'explorer.js'));
