// The page's boot: the tabs and their controls at once, then the recorder
// (explorer.js, whose script comes after this one) loaded and compiled,
// and the ready signal: body[data-ready] and window.explorerReadyMs.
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

async function load() {
  const create = /** @type {any} */ (window).createExplorer;
  if (typeof create !== 'function') throw new Error('explorer.js did not load');
  const recorder = makeRecorder(await create());
  setSources(recorder.sources());
  start(recorder);
  find(document, '#status').textContent = '';
  find(document, '#main').setAttribute('aria-busy', 'false');
  /** @type {any} */ (window).explorerReadyMs = performance.now();
  document.body.dataset.ready = 'true';
}

setUpPage();
// explorer.js is the next script: it has run once the document is parsed.
if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', () => load().catch(failed));
} else {
  load().catch(failed);
}
