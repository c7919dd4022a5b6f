// The page's address: the tab, the input, the source node and the step,
// in the part after '#' (never sent anywhere), so a link opens the same
// run at the same step. Pure, so it is tested under node.

/**
 * @typedef {object} Linked
 * @property {string} tab
 * @property {string | null} input the input, null for the built-in data
 * @property {string | null} source
 * @property {number} step from 0
 * @property {number | null} line the walked line's number in the step, from 1; null for the step whole
 * @property {boolean} predict the run is worked in predict mode
 * @property {boolean} classroom and in class mode (mode=class)
 * @property {number | null} level the exercise level the input was made for, from 0; null for none
 */

/**
 * The fragment for a place; a tab alone when nothing has run.
 * @param {{ tab: string, ran?: { input: string | null, source: string | null, step: number, line?: number | null,
 *   predict?: boolean, classroom?: boolean, level?: number | null } }} place
 */
export function writeFragment(place) {
  const parameters = new URLSearchParams();
  parameters.set('tab', place.tab);
  if (place.ran) {
    if (place.ran.source !== null) parameters.set('source', place.ran.source);
    parameters.set('step', String(place.ran.step + 1));
    if (place.ran.line) parameters.set('line', String(place.ran.line));
    if (place.ran.predict) parameters.set('mode', place.ran.classroom ? 'class' : 'predict');
    if (typeof place.ran.level === 'number') parameters.set('level', String(place.ran.level + 1));
    if (place.ran.input !== null) parameters.set('input', place.ran.input);
  }
  return `#${parameters.toString()}`;
}

/**
 * The run a fragment names, or null when it names no tab of tabs; one
 * that names a step and no tab is on the first tab. A step, a line or a
 * level that is not a whole number from 1 reads as the first step, the
 * step whole (as a link from before lines were linked opens) and no level.
 * @param {string} hash
 * @param {string[]} tabs
 * @returns {Linked | null}
 */
export function readFragment(hash, tabs) {
  const parameters = new URLSearchParams(hash.replace(/^#/, ''));
  const tab = parameters.get('tab') ?? (parameters.has('step') ? tabs[0] : null);
  if (tab === null || !tabs.includes(tab)) return null;
  /** @param {string} name */
  const counted = (name) => {
    const n = Number(parameters.get(name));
    return parameters.has(name) && Number.isInteger(n) && n >= 1 ? n : null;
  };
  const step = counted('step');
  const level = counted('level');
  return { tab, input: parameters.get('input'), source: parameters.get('source'),
    step: step === null ? 0 : step - 1, line: counted('line'),
    predict: ['predict', 'class'].includes(parameters.get('mode') || ''), classroom: parameters.get('mode') === 'class',
    level: level === null ? null : level - 1 };
}
