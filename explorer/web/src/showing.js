// Showing a panel's moment: the controls, the note, the drawing, the side
// table, the code, the memory and the output as they stand at the step
// and line the panel is at, each pane joined into the one on screen.
import { el, clear } from './dom.js';
import { drawingWidth, drawingScale, scaleToBox } from './draw.js';
import { join, blank } from './join.js';
import { renderCode } from './code.js';
import { renderMemory } from './memory.js';
import { outputAt } from './moments.js';
import { showPredict, asking } from './predict.js';
import { drawStep } from './motion.js';
import { placeCode, keepLineInView, showLineNow } from './walking.js';
import { showShare } from './share.js';
import { nextLine, previousLine, runHasLines, lineNumber, linesOf, fileAt, iterationAt, iterationText, callsOf } from './lines.js';
import { itemAt, nextItem, previousItem, nextMarked, previousMarked, otherCall, itemOf } from './items.js';
import { bounds } from './embedding.js';
import { address } from './linking.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * Whether a run's steps have lines to walk, worked out once a run.
 * @type {WeakMap<import('./types').Step[], boolean>}
 */
export const walkable = new WeakMap();

/**
 * Where the focus is inside a pane that a step draws again, to put it
 * back on the same mark afterwards: the pane, and the attribute and value
 * that name the mark.
 * @param {Panel} panel
 */
function focusPlace(panel) {
  const active = document.activeElement;
  if (!active || active === document.body) return null;
  const { svg, code, memory } = panel.view;
  const pane = [svg, code, memory].find((p) => p.contains(active));
  if (!pane) return null;
  for (const name of ['data-node', 'data-call', 'data-key', 'data-slot']) {
    const mark = active.closest(`[${name}]`);
    if (mark && pane.contains(mark)) return { pane, name, value: mark.getAttribute(name) };
  }
  return { pane, name: null, value: null };
}

/**
 * @param {NonNullable<ReturnType<typeof focusPlace>>} place
 */
function restoreFocus(place) {
  const mark = place.name ? place.pane.querySelector(`[${place.name}="${place.value}"]`) : null;
  const target = /** @type {HTMLElement | SVGElement} */ (mark || place.pane);
  if (document.activeElement !== target) target.focus({ preventScroll: true });
}

/**
 * Shows the panel's current step: controls, note, drawing, table, code,
 * memory and the output so far.
 * @param {Panel} panel
 * @param {boolean} [moved] drawn again for a zoom or pan, not a new step
 */
export function show(panel, moved) {
  const { view, steps } = panel;
  const total = steps.length;
  const index = panel.index;
  const [first, last] = bounds(panel);
  view.first.disabled = view.back.disabled = index <= first;
  view.next.disabled = view.last.disabled = index >= last;
  view.play.disabled = last <= first;
  view.slider.disabled = last <= first;
  view.slider.min = String(first + 1);
  view.slider.max = String(Math.max(last + 1, 1));
  view.slider.value = String(index + 1);
  showLinePlace(panel);
  if (total === 0) return;
  const place = focusPlace(panel);
  const counter = `Step ${index + 1} of ${total}`;
  view.counter.textContent = counter;
  view.slider.setAttribute('aria-valuetext', counter);
  const step = steps[index];
  clear(view.note);
  if (step.list) {
    el(view.note, 'p', {}, step.list[0]);
    // A long list scrolls in its box, which a keyboard can reach.
    const long = step.list[1].length > 8;
    const list = el(view.note, 'ul', { tabindex: long ? 0 : undefined, role: long ? 'region' : undefined,
      'aria-label': long ? 'what each edge did' : undefined });
    for (const item of step.list[1]) el(list, 'li', {}, item);
  } else {
    el(view.note, 'p', {}, step.note);
  }
  view.svg.setAttribute('aria-label', `${counter}: ${step.label}`);
  placeCode(panel);
  drawMoment(panel, moved);
  tableMoment(panel);
  showPanes(panel);
  view.link.href = address(panel);
  showPredict(panel);
  showWalk(panel, false);
  showShare(panel);
  if (place) restoreFocus(place);
}

/**
 * The code pane with its current line kept in view, the line under the
 * drawing, the memory and the output, at the panel's moment.
 * @param {Panel} panel
 */
export function showPanes(panel) {
  const step = panel.steps[panel.index];
  renderCode(panel, step.calls, step.ownCalls || []);
  keepLineInView(panel);
  showLineNow(panel);
  renderMemory(panel, momentOf(panel, false));
  showOutput(panel);
}

/**
 * A call chosen in the code pane: its source, and the memory it touched.
 * @param {Panel} panel
 * @param {number} k
 * @param {boolean} [focus] the call's button takes the focus (chosen by it, not walked to)
 */
export function chooseCall(panel, k, focus = true) {
  panel.call = k;
  panel.line = null;
  showLinePlace(panel);
  const step = panel.steps[panel.index];
  if (placeCode(panel) || step.atLine) {
    drawMoment(panel, false);
    tableMoment(panel);
    showOutput(panel);
  }
  renderCode(panel, step.calls, step.ownCalls || []);
  showLineNow(panel);
  renderMemory(panel, momentOf(panel, false));
  showCallWalk(panel);
  const button = /** @type {HTMLElement | null} */ (panel.view.code.querySelector(`button[data-call="${k}"]`));
  if (button && focus) button.focus();
}

/**
 * The drawing alone drawn again, for a zoom, a pan or new room: the other
 * panes stand as they are.
 * @param {Panel} panel
 */
export function redraw(panel) {
  if (panel.steps[panel.index]) drawMoment(panel, true);
}

/**
 * Where the panel stands, as a step's panes are drawn from it.
 * @param {Panel} panel
 * @param {boolean} moved drawn again for a zoom or pan
 * @returns {import('./types').Moment}
 */
export function momentOf(panel, moved) {
  return { line: panel.line, call: panel.call, width: drawingWidth(panel), asking: asking(panel), moved,
    chosen: panel.own.chosen ?? null, zoom: panel.own.zoom ?? null };
}

/**
 * The drawing at the panel's moment, joined into the one on screen.
 * @param {Panel} panel
 * @param {boolean} [moved]
 */
export function drawMoment(panel, moved = false) {
  const step = panel.steps[panel.index];
  const at = momentOf(panel, moved);
  const live = panel.view.svg;
  // Read before the join, while the page's style is still worked out.
  const scale = drawingScale(live);
  drawStep(panel, (before) => {
    const fresh = blank(live);
    step.draw(fresh, at);
    const changes = join(live, fresh, before);
    scaleToBox(live, scale);
    panel.drawnWidth = at.width;
    return changes;
  }, moved);
}

/**
 * The side table and the space under it at the panel's moment.
 * @param {Panel} panel
 */
export function tableMoment(panel) {
  const { view } = panel;
  const table = blank(view.sideTable);
  const extra = blank(view.underTable);
  panel.steps[panel.index].table(table, extra, momentOf(panel, false));
  join(view.sideTable, table);
  join(view.underTable, extra);
}

/**
 * The panes whose results a question on screen hides (the side table and
 * the calls), drawn again as a question opens or predict mode ends.
 * @param {Panel} panel
 */
export function showResults(panel) {
  const step = panel.steps[panel.index];
  if (!step) return;
  tableMoment(panel);
  renderCode(panel, step.calls, step.ownCalls || []);
}

/**
 * The output pane: what the programs had printed by the step's end, or by
 * the walked line.
 * @param {Panel} panel
 */
export function showOutput(panel) {
  const { steps, index, line, view } = panel;
  const step = steps[index];
  view.output.textContent = line
    ? outputAt(callsOf(panel)(index), line, index > 0 ? steps[index - 1].output() : '', step.output())
    : step.output();
  // Scrolled to its end in the next frame, which lays the page out anyway,
  // rather than laying it out here once more.
  requestAnimationFrame(() => { view.output.scrollTop = view.output.scrollHeight; });
}

/**
 * The line buttons, and where the walk is: the line's number in the
 * step, its file and line, and the loop's iteration.
 * @param {Panel} panel
 */
export function showLinePlace(panel) {
  const { view, steps } = panel;
  let has = walkable.get(steps);
  if (has === undefined) {
    has = runHasLines(callsOf(panel), steps.length);
    walkable.set(steps, has);
  }
  const at = { step: panel.index, place: panel.line };
  view.nextLine.disabled = !has || !nextLine(callsOf(panel), steps.length, at);
  view.backLine.disabled = !has || !previousLine(callsOf(panel), steps.length, at);
  const place = panel.line;
  const calls = place && steps.length ? callsOf(panel)(panel.index) : [];
  const lines = place ? linesOf(calls[place.call]) : null;
  if (!place || !lines) {
    view.linePlace.textContent = '';
    return;
  }
  const { at: number, of } = lineNumber(calls, place);
  const loop = iterationAt(lines, place.index);
  view.linePlace.textContent = `Line ${number} of ${of} of the step: ${fileAt(lines, place.index)} ` +
    `line ${lines.order[place.index]}${loop ? `, ${iterationText(loop)}` : ''}`;
}

/**
 * The walk's controls for the step shown. The item number follows the
 * step unless the learner has typed one that is not yet taken (always,
 * when rewrite).
 * @param {Panel} panel
 * @param {boolean} rewrite
 */
export function showWalk(panel, rewrite) {
  const { walk, items, marked, index } = panel;
  const k = itemAt(items, index);
  walk.itemBack.disabled = previousItem(items, index) === null;
  walk.itemNext.disabled = nextItem(items, index) === null;
  const input = walk.itemNumber;
  if (rewrite || input.value === input.dataset.shown || document.activeElement !== input) {
    input.value = input.dataset.shown = String(k + 1);
    input.removeAttribute('aria-invalid');
    walk.itemProblem.textContent = '';
  }
  walk.itemOf.textContent = itemOf(items, k);
  walk.markBack.disabled = previousMarked(marked, index) === null;
  walk.markNext.disabled = nextMarked(marked, index) === null;
  showCallWalk(panel);
}

/** @param {Panel} panel */
export function callCount(panel) {
  return panel.steps[panel.index] ? callsOf(panel)(panel.index).length : 0;
}

/** @param {Panel} panel */
export function showCallWalk(panel) {
  const { walk } = panel;
  const count = callCount(panel);
  walk.callBack.disabled = otherCall(panel.call, count, -1) === null;
  walk.callNext.disabled = otherCall(panel.call, count, 1) === null;
  walk.callOf.textContent = panel.call !== null && count > 0 ? `call ${panel.call + 1} of ${count}` : '';
}
