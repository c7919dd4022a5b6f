// The page's boot: the module starts compiling and the tabs and their
// controls show at once, Run saying it is loading, while the recorder's
// loader (explorer.js, the script after this one) still loads; then the
// module is instantiated, the first tab runs and the page
// says it is ready: body[data-ready] and window.explorerReadyMs. Each
// phase leaves a performance mark (explorer:...), so the time to ready
// can be told apart.
import { setUpPage, start } from './player.js';
import { setBackground } from './running.js';
import { makeBackground } from './background.js';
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
  // Long runs go to a worker once it is there; until then they run here.
  makeBackground(await compiled).then((worker) => {
    setBackground(worker);
    /** @type {any} */ (window).explorerBackground = worker !== null;
  }, () => {});
  performance.mark('explorer:first-run');
  find(document, '#status').textContent = '';
  find(document, '#main').setAttribute('aria-busy', 'false');
  /** @type {any} */ (window).explorerReadyMs = performance.now();
  document.body.dataset.ready = 'true';
}

/**
 * The recorder's WebAssembly, which explorer_data.js (the script before
 * this one) carries gzipped in base64: a data: address read as bytes,
 * through the browser's gunzip, then compiled, while the rest of the page
 * still loads.
 * @returns {Promise<WebAssembly.Module>}
 */
async function compileModule() {
  const packed = /** @type {any} */ (window).explorerModuleGzip;
  if (typeof packed !== 'string') throw new Error('explorer_data.js did not load');
  if (typeof DecompressionStream !== 'function') {
    throw new Error('this browser cannot unpack them (it has no DecompressionStream); a current browser can');
  }
  const bytes = await fetch(`data:application/gzip;base64,${packed}`);
  if (!bytes.body) throw new Error('the packed module could not be read');
  const unpacked = await new Response(bytes.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  performance.mark('explorer:unpacked');
  return WebAssembly.compile(unpacked);
}

/**
 * Starts the recorder once its loader (the next script) has run, on the
 * module compiled meanwhile.
 * @param {Promise<WebAssembly.Module>} compiled
 */
function instantiate(compiled) {
  const create = /** @type {any} */ (window).createExplorer;
  if (typeof create !== 'function') {
    load(Promise.reject(new Error('explorer.js did not load'))).catch(failed);
    return;
  }
  /**
   * Emscripten's hook: instantiate with its imports and hand the instance back.
   * @param {WebAssembly.Imports} imports
   * @param {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} done
   */
  const instantiateWasm = (imports, done) => {
    compiled.then(async (module) => done(await WebAssembly.instantiate(module, imports), module)).catch(failed);
    return {};
  };
  load(create({ instantiateWasm })).catch(failed);
}

const compiled = compileModule();
compiled.catch(() => {}); // reported when the loader asks for the module
performance.mark('explorer:script');
setUpPage();
performance.mark('explorer:controls');
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => instantiate(compiled));
else instantiate(compiled);
