// Editing the graph in its drawing: two nodes chosen (mouse or keyboard)
// and a weight typed set an edge, and the matrix in the editor follows.
import { el, clear } from './dom.js';
import { hasEdge, isWeight } from './layout.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./dijkstra_json').DijkstraRun} DijkstraRun */

/**
 * The run on the shortest paths tab, which holds graphs alone.
 * @param {Panel} panel
 */
export const graphRun = (panel) => /** @type {DijkstraRun | null} */ (panel.data);

/**
 * The editor's controls, made once with the tab.
 * @param {Panel} panel
 */
function controls(panel) {
  const { edit } = panel.own;
  if (!edit) throw new Error('the graph editor is not set up');
  return edit;
}

const START = 'Or click (or press Enter on) two nodes in the drawing, then type the weight (Escape cancels).';

/**
 * The matrix as the editor shows it, columns aligned.
 * @param {number[]} weights
 * @param {number} n
 */
export function matrixText(weights, n) {
  const width = Math.max(...weights.map((w) => String(w).length));
  const rows = [];
  for (let i = 0; i < n; i++) {
    rows.push(weights.slice(i * n, i * n + n).map((w) => String(w).padStart(width)).join(' '));
  }
  return rows.join('\n') + '\n';
}

/**
 * @param {Panel} panel
 * @param {string} text
 * @param {boolean} [bad]
 */
function say(panel, text, bad) {
  const { message } = controls(panel);
  message.className = bad ? 'message bad' : 'message';
  message.textContent = text;
}

/**
 * The editing controls under the drawing.
 * @param {Panel} panel
 */
export function setUpEdit(panel) {
  const box = panel.view.edit;
  box.hidden = false;
  el(box, 'span', {}, 'Edit an edge:');
  const from = el(box, 'select', { 'aria-label': 'from node', class: 'from' });
  el(box, 'span', { 'aria-hidden': 'true' }, '\u2192');
  const to = el(box, 'select', { 'aria-label': 'to node', class: 'to' });
  const weight = el(box, 'input', { type: 'text', inputmode: 'numeric', 'aria-label': 'weight',
    placeholder: 'weight', class: 'weight', autocomplete: 'off' });
  const set = el(box, 'button', { type: 'button', class: 'set' }, 'Set edge');
  const remove = el(box, 'button', { type: 'button', class: 'remove' }, 'Remove edge');
  const message = el(box, 'p', { class: 'message', role: 'status' }, START);
  panel.own.edit = { from, to, weight, message };
  panel.own.chosen = null;
  const fill = () => {
    const data = graphRun(panel);
    if (!data) return;
    const w = data.weights[Number(from.value) * data.count + Number(to.value)];
    weight.value = isWeight(w) ? String(w) : '';
  };
  from.addEventListener('change', fill);
  to.addEventListener('change', fill);
  set.addEventListener('click', () => editEdge(panel, false));
  remove.addEventListener('click', () => editEdge(panel, true));
  weight.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      editEdge(panel, false);
    }
  });
}

/**
 * After a run: the node choices follow the graph's size, and a message
 * about an edit other than the one just run goes.
 * @param {Panel} panel
 */
export function editAfterRun(panel) {
  const { from, to } = controls(panel);
  const data = graphRun(panel);
  if (!data) return;
  const n = data.count;
  for (const select of [from, to]) {
    const keep = Number(select.value) || 0;
    clear(select);
    for (let i = 0; i < n; i++) el(select, 'option', { value: i }, String(i));
    select.value = String(Math.min(keep, n - 1));
  }
  if ((panel.own.chosen ?? -1) >= n) panel.own.chosen = null;
  if (panel.own.justEdited) panel.own.justEdited = false;
  else if (panel.own.chosen === null) say(panel, START);
}

/**
 * Drops a half-chosen edge; gives whether there was one.
 * @param {Panel} panel
 */
export function cancelEdit(panel) {
  if (panel.own.chosen === null) return false;
  panel.own.chosen = null;
  say(panel, START);
  panel.actions.show();
  return true;
}

/**
 * A node chosen in the drawing: the edge's start, then its end.
 * @param {Panel} panel
 * @param {number} node
 */
export function chooseNode(panel, node) {
  const { from, to, weight } = controls(panel);
  const data = graphRun(panel);
  if (!data) return;
  if (panel.own.chosen === null) {
    panel.own.chosen = node;
    from.value = String(node);
    say(panel, `From ${node}: now choose the node the edge goes to.`);
    panel.actions.show();
    return;
  }
  to.value = String(node);
  from.value = String(panel.own.chosen);
  panel.own.chosen = null;
  const w = data.weights[Number(from.value) * data.count + node];
  weight.value = isWeight(w) ? String(w) : '';
  say(panel, `Edge ${from.value} \u2192 ${node}: type its weight and press Enter, or Remove edge.`);
  panel.actions.show();
  weight.focus();
  weight.select();
}

/**
 * Sets or removes the chosen edge and runs the new matrix.
 * @param {Panel} panel
 * @param {boolean} removing
 */
function editEdge(panel, removing) {
  const { from, to, weight } = controls(panel);
  const data = graphRun(panel);
  if (!data) return;
  const i = Number(from.value);
  const j = Number(to.value);
  const weights = data.weights.slice();
  const k = i * data.count + j;
  if (removing) {
    if (!hasEdge(weights, data.count, i, j)) return say(panel, `There is no edge ${i} \u2192 ${j} to remove.`, true);
    weights[k] = i === j ? 0 : -1;
  } else {
    const typed = weight.value.trim();
    const value = /^-?[0-9]{1,10}$/.test(typed) ? Number(typed) : NaN;
    if (!(value >= -2147483648 && value <= 2147483647)) {
      return say(panel, `weight: expected an integer from -2147483648 to 2147483647, found '${typed}'`, true);
    }
    if (!isWeight(value)) return say(panel, `weight: ${value} means no edge; use Remove edge`, true);
    weights[k] = value;
  }
  panel.own.chosen = null;
  panel.input.value = matrixText(weights, data.count);
  say(panel, removing ? `Removed ${i} \u2192 ${j}; the matrix follows.`
    : `Set ${i} \u2192 ${j} to ${weights[k]}; the matrix follows.`);
  panel.own.justEdited = true;
  panel.actions.run({ history: 'push', keepStep: true });
}
