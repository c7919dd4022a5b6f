// Walking a run by item (Next item, the item number), by landmark (Next
// rotation) and by call: the controls and their keys.
import { find } from './dom.js';
import { nextItem, previousItem, nextMarked, previousMarked, otherCall, readItemNumber } from './items.js';
import { chooseCall, showWalk, callCount } from './showing.js';
import { go, stop } from './stepping.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * @param {Element} section
 * @param {string} command
 * @returns {import('./types').Walk}
 */
export function findWalk(section, command) {
  /** @type {Record<string, Element>} */
  const found = {};
  for (const name of ['item-back', 'item-next', 'item-number', 'item-of', 'item-problem', 'marks', 'mark-back',
    'mark-next', 'call-back', 'call-next', 'call-of']) {
    const element = find(section, `.${name}`);
    element.id = `${command}-${name}`;
    found[name.replace(/-(.)/, (_, c) => c.toUpperCase())] = element;
  }
  return /** @type {import('./types').Walk} */ (/** @type {unknown} */ (found));
}

/**
 * Goes to the item whose number was typed; a number that is not one says
 * why, and nothing else happens.
 * @param {Panel} panel
 */
function goToTypedItem(panel) {
  const { walk } = panel;
  if (panel.items.length === 0) return;
  const read = readItemNumber(walk.itemNumber.value, panel.items.length);
  if ('error' in read) {
    walk.itemNumber.setAttribute('aria-invalid', 'true');
    walk.itemProblem.textContent = read.error;
    return;
  }
  stop(panel);
  go(panel, panel.items[read.item].first);
  showWalk(panel, true);
}

/** @param {Panel} panel */
export function setUpWalk(panel) {
  const { walk, technique, command } = panel;
  /** @param {(p: Panel) => number | null} where */
  const jump = (where) => () => {
    const to = where(panel);
    if (to !== null) go(panel, to);
  };
  walk.itemBack.addEventListener('click', jump((p) => previousItem(p.items, p.index)));
  walk.itemNext.addEventListener('click', jump((p) => nextItem(p.items, p.index)));
  walk.itemNumber.setAttribute('aria-describedby', `${command}-item-of ${command}-item-problem`);
  // Enter takes the number at once; leaving the control takes it too.
  walk.itemNumber.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    goToTypedItem(panel);
  });
  walk.itemNumber.addEventListener('change', () => goToTypedItem(panel));
  walk.itemNumber.addEventListener('input', () => {
    walk.itemNumber.removeAttribute('aria-invalid');
    walk.itemProblem.textContent = '';
  });
  if (technique.landmark) {
    walk.marks.hidden = false;
    walk.markBack.textContent = `Previous ${technique.landmark.name}`;
    walk.markNext.textContent = `Next ${technique.landmark.name}`;
    walk.markBack.title = `The ${technique.landmark.name} before this step ({)`;
    walk.markNext.title = `The ${technique.landmark.name} after this step (})`;
  }
  walk.markBack.addEventListener('click', jump((p) => previousMarked(p.marked, p.index)));
  walk.markNext.addEventListener('click', jump((p) => nextMarked(p.marked, p.index)));
  /** @param {number} by */
  const walkCall = (by) => () => {
    const to = otherCall(panel.call, callCount(panel), by);
    if (to !== null) chooseCall(panel, to, false);
  };
  walk.callBack.addEventListener('click', walkCall(-1));
  walk.callNext.addEventListener('click', walkCall(1));
}

/**
 * The walk's keys, each the press of its button: ] and [ by item, } and {
 * by landmark, . and , by call. Gives whether key is one of them.
 * @param {Panel} panel
 * @param {string} key
 */
export function walkKey(panel, key) {
  const { walk } = panel;
  const button = /** @type {Record<string, HTMLButtonElement>} */ ({ ']': walk.itemNext, '[': walk.itemBack,
    '}': walk.markNext, '{': walk.markBack, '.': walk.callNext, ',': walk.callBack })[key];
  if (!button) return false;
  if (button !== walk.callNext && button !== walk.callBack) stop(panel);
  button.click();
  return true;
}
