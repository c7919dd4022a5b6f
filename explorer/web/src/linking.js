// A panel's place in the page's address: the fragment of the step shown,
// written as the learner moves (pushed for a new run or tab, replaced as a
// run is stepped), never by an embedded view.
import { writeFragment } from './address.js';
import { lineNumber, callsOf } from './lines.js';
import { embedded } from './embedding.js';

/** @typedef {import('./types').Panel} Panel */

/** @param {Panel} panel */
export function address(panel) {
  const { ran } = panel;
  return writeFragment({ tab: panel.command, ran: ran ? {
    input: ran.text === panel.builtin ? null : ran.text,
    source: panel.sourceInput ? ran.source : null,
    step: panel.index,
    line: panel.line && panel.steps.length ? lineNumber(callsOf(panel)(panel.index), panel.line).at : null,
    predict: panel.predict.on,
    classroom: panel.predict.classroom,
    level: ran.level,
  } : undefined });
}

/**
 * @param {Panel} panel
 * @param {'push' | 'replace'} mode
 */
export function writeAddress(panel, mode) {
  clearTimeout(panel.addressTimer);
  // An embedded view leaves its address, and the history of the page it
  // is embedded in, as they are.
  if (embedded) return;
  const url = address(panel);
  if (location.hash === url) return;
  try {
    if (mode === 'push') history.pushState(null, '', url);
    else history.replaceState(null, '', url);
  } catch (error) {
    // An address the browser refuses (too long) leaves the page as it is.
  }
}

/**
 * Stepping by key repeats fast; the address follows once it settles.
 * @param {Panel} panel
 */
export function writeAddressSoon(panel) {
  clearTimeout(panel.addressTimer);
  panel.addressTimer = setTimeout(() => writeAddress(panel, 'replace'), 300);
}
