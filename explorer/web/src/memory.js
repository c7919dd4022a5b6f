// The memory pane: structures as the programs' code holds them, drawn as
// rows of slots and records; the techniques say what goes in it.
import { el, clear, find } from './dom.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * @param {Element} parent
 * @param {string} text
 */
export function memoryHeading(parent, text) {
  return el(parent, 'h3', {}, text);
}

/**
 * @template V
 * @typedef {object} RowOptions
 * @property {boolean} [headed] the caller gave the row a heading of its own
 * @property {Set<number>} [changed] slots this step wrote
 * @property {number} [current]
 * @property {number} [stop]
 * @property {(slot: HTMLElement, value: V, index: number) => void} value draws one slot's value
 */

/**
 * One array as a row of slots; name labels it, and heads it unless the
 * caller has given it a heading of its own.
 * @template V
 * @param {Element} parent
 * @param {string} name
 * @param {V[]} values
 * @param {RowOptions<V>} options
 */
export function arrayRow(parent, name, values, options) {
  if (!options.headed) memoryHeading(parent, name);
  const row = el(parent, 'div', { class: 'row', role: 'list', 'aria-label': name });
  values.forEach((value, i) => {
    const changed = Boolean(options.changed && options.changed.has(i));
    const classes = ['slot'];
    if (changed) classes.push('changed');
    if (options.current === i) classes.push('current');
    if (options.stop === i) classes.push('stop');
    const slot = el(row, 'div', { class: classes.join(' '), role: 'listitem', 'data-slot': i });
    el(slot, 'span', { class: 'index' }, `[${i}]`);
    options.value(slot, value, i);
    if (changed) el(slot, 'span', { class: 'sr' }, ' (changed)');
  });
  return row;
}

/**
 * Fills the memory pane with the current step's structures.
 * @param {Panel} panel
 */
export function renderMemory(panel) {
  const step = panel.steps[panel.index];
  const pane = panel.view.memory;
  const cells = find(pane, '.cells');
  clear(cells);
  find(pane, '.summary').textContent = step.memory(panel, cells);
}
