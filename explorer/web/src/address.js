// The page's address: the tab, the input, the source node and the step,
// in the part after '#' (never sent anywhere), so a link opens the same
// run at the same step. Pure, so it is tested under node.

/**
 * @typedef {object} Place
 * @property {string} tab
 * @property {string | null} input the input, null for the built-in data
 * @property {string | null} source
 * @property {number} step from 0
 * @property {number | null} line the walked line's number in the step, from 1; null for the step whole
 * @property {boolean} predict the run is worked in predict mode
 */

/**
 * The fragment for a place; a tab alone when nothing has run.
 * @param {{ tab: string, ran?: { input: string | null, source: string | null, step: number, line?: number | null,
 *   predict?: boolean } }} place
 */
export function writeFragment(place) {
  const parameters = new URLSearchParams();
  parameters.set('tab', place.tab);
  if (place.ran) {
    if (place.ran.source !== null) parameters.set('source', place.ran.source);
    parameters.set('step', String(place.ran.step + 1));
    if (place.ran.line) parameters.set('line', String(place.ran.line));
    if (place.ran.predict) parameters.set('mode', 'predict');
    if (place.ran.input !== null) parameters.set('input', place.ran.input);
  }
  return `#${parameters.toString()}`;
}

/**
 * The place a fragment names, or null when it names no tab of tabs. A
 * step that is not a whole number from 1 reads as the first; a line that
 * is not one reads as none (the step whole, as a link from before lines
 * were linked opens).
 * @param {string} hash
 * @param {string[]} tabs
 * @returns {Place | null}
 */
export function readFragment(hash, tabs) {
  const parameters = new URLSearchParams(hash.replace(/^#/, ''));
  const tab = parameters.get('tab');
  if (tab === null || !tabs.includes(tab)) return null;
  const step = Number(parameters.get('step'));
  const line = Number(parameters.get('line'));
  return { tab, input: parameters.get('input'), source: parameters.get('source'),
    step: Number.isInteger(step) && step >= 1 ? step - 1 : 0,
    line: parameters.has('line') && Number.isInteger(line) && line >= 1 ? line : null,
    predict: parameters.get('mode') === 'predict' };
}
