// The memory pane: structures as the programs' code holds them, drawn as
// rows of slots and records; the techniques say what goes in it. Walking
// lines, a line that writes shows its writes over the step's memory.
import { el, find } from './dom.js';
import { join, blank } from './join.js';
import { linesOf, writesAt, walkCalls } from './lines.js';
import { framesAt } from './moments.js';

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
 * Fills the memory pane with the current step's structures at the moment.
 * @param {Panel} panel
 * @param {import('./types').Moment} at
 */
export function renderMemory(panel, at) {
  const step = panel.steps[panel.index];
  const pane = panel.view.memory;
  const live = find(pane, '.cells');
  const cells = blank(live);
  const summary = step.memory(cells, at);
  if (panel.line) {
    const calls = walkCalls(step);
    showWrites(cells, calls, panel.line);
    const walked = calls[panel.line.call];
    const lines = linesOf(walked);
    if (lines) showFrames(cells, framesAt(lines, panel.line.index, walked.name));
  }
  join(live, cells);
  const said = find(pane, '.summary');
  if (said.textContent !== summary) said.textContent = summary;
}

/**
 * The call frames open at the walked line, outermost first, each with its
 * parameters and locals as the line leaves them; the running frame and
 * what the line stored are marked.
 * @param {HTMLElement} cells
 * @param {import('./moments').FrameView[]} frames
 */
function showFrames(cells, frames) {
  memoryHeading(cells, 'Call frames at this line, the running one last');
  const list = el(cells, 'ol', { class: 'frames' });
  frames.forEach((frame, depth) => {
    const running = depth === frames.length - 1;
    const item = el(list, 'li', { class: `frame${running ? ' current' : ''}`, 'data-depth': depth,
      'aria-current': running ? 'true' : undefined });
    const args = frame.locals.filter((v) => v.argument > 0).sort((a, b) => a.argument - b.argument);
    el(item, 'code', { class: 'frame-call' },
      `${frame.function}(${args.map((v) => `${v.declared.split(' ').pop()} = ${v.value}`).join(', ')})`);
    if (running) el(item, 'span', { class: 'sr' }, ' (running)');
    if (frame.locals.length === 0) return;
    const locals = el(item, 'ul', { class: 'locals' });
    for (const local of frame.locals) {
      const row = el(locals, 'li', { class: local.changed ? 'changed' : undefined, 'data-local': local.declared });
      el(row, 'code', {}, `${local.declared} = ${local.value}`);
      if (local.changed) el(row, 'span', { class: 'sr' }, ' (stored by this line)');
    }
  });
}

/**
 * What the walked line writes, above the step's memory, and each slot it
 * writes that the pane draws (an array's, as name[index]) marked.
 * @param {HTMLElement} cells
 * @param {import('./types').Call[]} calls the step's calls, as the code pane lists them
 * @param {import('./lines').Place} at
 */
function showWrites(cells, calls, at) {
  const lines = linesOf(calls[at.call]);
  const writes = lines ? writesAt(lines, at.index) : [];
  if (!lines || writes.length === 0) return;
  const line = lines.order[at.index];
  const said = el(null, 'p', { class: 'line-write', 'data-line': line }, `Line ${line} writes `);
  writes.forEach((write, k) => {
    if (k > 0) said.append(', ');
    el(said, 'code', { 'data-slot': write.slot }, `${write.slot} = ${write.value}`);
    const [, name, index] = /^(\w+)\[(\d+)\]$/.exec(write.slot) || [];
    if (!name) return;
    for (const row of cells.querySelectorAll('.row')) {
      const slot = (row.getAttribute('aria-label') || '').startsWith(`${name}[`)
        ? row.querySelector(`.slot[data-slot="${index}"]`) : null;
      if (!slot) continue;
      slot.classList.add('written');
      el(slot, 'span', { class: 'sr' }, ` (line ${line} writes ${write.value})`);
    }
  });
  cells.prepend(said);
}
