// The page's boot: the tabs and their controls at once, Run saying it is
// loading, while the recorder (explorer.js, the script after this one)
// still loads; then the module compiles, the first tab runs and the page
// says it is ready: body[data-ready] and window.explorerReadyMs. Each
// phase leaves a performance mark (explorer:...), so the time to ready
// can be told apart.
import { setUpPage, start } from './player.js';
import { makeRecorder } from './recorder.js';
import { setSources } from './code.js';
import { find } from './dom.js';

/** @param {unknown} error */
function failed(error) {
  const status = find(document, '#status');
  status.textContent = `The programs could not be loaded: ${error instanceof Error ? error.message : error}`;
  status.classList.add('failed');
}

/** @param {Promise<any>} compiling */
async function load(compiling) {
  const recorder = makeRecorder(await compiling);
  performance.mark('explorer:compiled');
  setSources(recorder.sources());
  start(recorder);
  performance.mark('explorer:first-run');
  find(document, '#status').textContent = '';
  find(document, '#main').setAttribute('aria-busy', 'false');
  /** @type {any} */ (window).explorerReadyMs = performance.now();
  document.body.dataset.ready = 'true';
}

/**
 * The recorder's WebAssembly, which explorer.js carries gzipped in base64:
 * a data: address read as bytes, through the browser's gunzip.
 * @param {string} packed
 * @returns {Promise<ArrayBuffer>}
 */
async function unpack(packed) {
  if (typeof DecompressionStream !== 'function') {
    throw new Error('this browser cannot unpack them (it has no DecompressionStream); a current browser can');
  }
  const bytes = await fetch(`data:application/gzip;base64,${packed}`);
  if (!bytes.body) throw new Error('the packed module could not be read');
  const unpacked = new Response(bytes.body.pipeThrough(new DecompressionStream('gzip')));
  return unpacked.arrayBuffer();
}

/** Starts the module compiling once its script (the next one) has run. */
function compile() {
  const create = /** @type {any} */ (window).createExplorer;
  const packed = /** @type {any} */ (window).explorerModuleGzip;
  const compiling = typeof create === 'function' && typeof packed === 'string'
    ? unpack(packed).then((wasmBinary) => {
      performance.mark('explorer:unpacked');
      return create({ wasmBinary });
    })
    : Promise.reject(new Error('explorer.js did not load'));
  load(compiling).catch(failed);
}

performance.mark('explorer:script');
setUpPage();
performance.mark('explorer:controls');
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', compile);
else compile();
