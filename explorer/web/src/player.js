// The player: each tab's panel, its run of the recorder and its steps,
// shown one at a time (Next, Back, Home, End, the slider, Play) or line by
// line (Next line, Back line), by item (Next item, the item number), by
// landmark (Next rotation) and by call, the address that carries the run,
// and the keys. It knows the techniques only through what each one
// exports.
import { el, clear, find } from './dom.js';
import { clamp, utf8Length } from './text.js';
import { drawLegend, drawingWidth, drawingScale, scaleToBox } from './draw.js';
import { join, blank } from './join.js';
import { renderCode } from './code.js';
import { renderMemory } from './memory.js';
import { outputAt } from './moments.js';
import { showProblem, clearProblem, clearMarks, guardLimit } from './editor.js';
import { writeFragment, readFragment } from './address.js';
import { techniques } from './techniques.js';
import { setUpLesson } from './lessons.js';
import { freshPredict, questionOnTheWay, resetPredict, showPredict, setUpPredict, focusAnswer, asking } from './predict.js';
import { drawStep, motionDone, setUpMotion } from './motion.js';
import { setUpPresent } from './present.js';
import { placeCode, keepLineInView, showLineNow } from './walking.js';
import { setUpSave } from './save.js';
import { setUpFolds } from './folds.js';
import { readEmbed } from './embed.js';
import { setUpShare, showShare } from './share.js';
import { nextLine, previousLine, runHasLines, lineNumber, linesOf, fileAt, iterationAt, iterationText, placeNumbered, walkCalls } from './lines.js';
import { itemAt, nextItem, previousItem, nextMarked, previousMarked, otherCall, itemOf, readItemNumber } from './items.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').RunHow} RunHow */
/** @typedef {import('./types').Technique} Technique */
/** @typedef {import('./recorder').Recorder} Recorder */
/** @typedef {import('./background').Background} Background */

const commands = techniques.map((t) => t.command);
/** @type {Record<string, Panel>} */
const panels = {};
/** @type {Recorder | null} */
let recorder = null;
/** @type {Background | null} */
let background = null;
/** Inputs of more bytes than this, run from a control, run in the background. */
const LONG_INPUT = 8192;
/** Runs in the background, by panel: Stop ends one. */
/** @type {WeakMap<Panel, { stop: () => void }>} */
const running = new WeakMap();
/** @type {ResizeObserver | null} */
let resized = null;
/**
 * The embedded view the address asked for when the page opened, or null
 * for the whole page.
 * @type {import('./embed').Embed | null}
 */
const embedded = readEmbed(location.hash);

const KEPT_LAST = 'The drawing still shows the last run that read correctly.';
const KEPT_BUILTIN = 'The drawing shows the built-in data meanwhile.';

/**
 * A tab's panel, set up the first time it is wanted: a tab that is never
 * opened costs the page nothing.
 * @param {string} command
 */
function panelOf(command) {
  let panel = panels[command];
  if (!panel) {
    panel = setUpPanel(/** @type {Technique} */ (techniques.find((t) => t.command === command)));
    panels[command] = panel;
    const box = panel.view.svg.parentElement;
    if (resized && box) resized.observe(box);
    if (recorder) enable(panel, recorder);
    else panel.view.run.textContent = 'Loading\u2026';
  }
  return panel;
}

function currentPanel() {
  return panelOf(document.body.dataset.command || commands[0]);
}

/**
 * The recorder is there: the panel's controls work.
 * @param {Panel} panel
 * @param {Recorder} loaded
 */
function enable(panel, loaded) {
  panel.builtin = loaded.builtin(panel.command);
  panel.view.run.textContent = 'Run';
  for (const control of [panel.view.run, panel.view.examples, panel.view.random, panel.view.reset]) {
    control.disabled = false;
  }
  const exercise = /** @type {HTMLButtonElement | null} */ (document.getElementById(`${panel.command}-exercise`));
  if (exercise) exercise.disabled = false;
}

/**
 * Runs the editor's input; gives whether it read correctly. Bad input
 * shows its message and leaves the last good run on screen.
 * @param {Panel} panel
 * @param {RunHow} [how]
 */
function run(panel, how = {}) {
  if (!recorder) return false;
  stop(panel);
  stopRunning(panel, '');
  const text = panel.input.value;
  const source = panel.sourceInput ? panel.sourceInput.value.trim() : '0';
  const bytes = utf8Length(text);
  if (bytes > recorder.limit.bytes) {
    return take(panel, how, text, source, { ok: false, error: recorder.limit.error, line: null, column: null, whole: true });
  }
  // A long input run from a control goes to the background, where the
  // page answers meanwhile; the run on screen stays until it is done.
  if (background && how.history === 'push' && bytes > LONG_INPUT) {
    runInBackground(panel, how, text, source, background);
    return true;
  }
  return take(panel, how, text, source, recorder.run(panel.command, text, source));
}

/**
 * Shows a run's answer: its steps at the step how asks for, or, for bad
 * input, its message over the last good run. Gives whether it read
 * correctly.
 * @param {Panel} panel
 * @param {RunHow} how
 * @param {string} text
 * @param {string} source
 * @param {any} data the recorder's answer
 */
function take(panel, how, text, source, data) {
  if (!data.ok) {
    const kept = !panel.ran ? '' : panel.ran.text === panel.builtin ? KEPT_BUILTIN : KEPT_LAST;
    showProblem(panel, data, how.history === 'push', kept);
    return false;
  }
  clearProblem(panel);
  const keep = how.keepStep ? panel.index : 0;
  panel.data = data;
  panel.ran = { text, source, level: how.level ?? null };
  panel.call = null;
  panel.line = null;
  panel.steps = panel.technique.steps(data);
  panel.items = panel.technique.items(data);
  panel.marked = panel.technique.landmark ? panel.technique.landmark.steps(data) : [];
  panel.index = clamp(how.step !== undefined ? how.step : keep, ...bounds(panel));
  markSlider(panel);
  if (how.line && panel.steps.length) {
    panel.line = placeNumbered(callsOf(panel)(panel.index), how.line);
    if (panel.line) panel.call = panel.line.call;
  }
  resetPredict(panel, how.predict !== undefined ? how.predict : panel.predict.on,
    how.predict !== undefined ? Boolean(how.classroom) : panel.predict.classroom);
  if (panel.technique.afterRun) panel.technique.afterRun(panel);
  show(panel);
  if (how.history) writeAddress(panel, how.history);
  return true;
}

/**
 * Runs the input in the background: after 100 ms the bar says it is
 * running, for how long, with Stop; the answer is shown when it comes,
 * unless a new run or Stop came first.
 * @param {Panel} panel
 * @param {RunHow} how
 * @param {string} text
 * @param {string} source
 * @param {Background} worker
 */
function runInBackground(panel, how, text, source, worker) {
  const { view } = panel;
  const job = worker.run(panel.command, text, source);
  const started = performance.now();
  const seconds = () => ((performance.now() - started) / 1000).toFixed(1);
  const tell = () => { view.runningSaid.textContent = `Running\u2026 ${seconds()} s`; };
  const shown = setTimeout(() => {
    view.running.hidden = false;
    view.stopRun.hidden = false;
    tell();
  }, 100);
  const ticking = setInterval(tell, 100);
  const section = /** @type {HTMLElement} */ (view.stage.closest('[role="tabpanel"]'));
  section.setAttribute('aria-busy', 'true');
  const end = () => {
    clearTimeout(shown);
    clearInterval(ticking);
    section.removeAttribute('aria-busy');
    view.stopRun.hidden = true;
    running.delete(panel);
  };
  const mine = { stop: () => {
    job.stop();
    end();
    return seconds();
  } };
  running.set(panel, mine);
  job.result.then((data) => {
    if (running.get(panel) !== mine) return;
    end();
    view.running.hidden = true;
    if (data) take(panel, how, text, source, data);
  }, (error) => {
    if (running.get(panel) !== mine) return;
    end();
    view.runningSaid.textContent = `The run failed: ${error instanceof Error ? error.message : error}`;
  });
}

/**
 * Ends the panel's run in the background, if one is going, saying so
 * (said, with the seconds it ran) or saying nothing ('').
 * @param {Panel} panel
 * @param {string} said
 */
function stopRunning(panel, said) {
  const job = running.get(panel);
  if (!job) return;
  const ran = job.stop();
  panel.view.running.hidden = said === '';
  panel.view.runningSaid.textContent = said.replace('%s', String(ran));
}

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
function show(panel, moved) {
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
  renderCode(panel, step.calls, step.ownCalls || []);
  keepLineInView(panel);
  showLineNow(panel);
  renderMemory(panel, momentOf(panel, false));
  showOutput(panel);
  view.link.href = address(panel);
  showPredict(panel);
  showWalk(panel, false);
  showShare(panel);
  if (place) restoreFocus(place);
}

/**
 * A call chosen in the code pane: its source, and the memory it touched.
 * @param {Panel} panel
 * @param {number} k
 * @param {boolean} [focus] the call's button takes the focus (chosen by it, not walked to)
 */
function chooseCall(panel, k, focus = true) {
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

/** The most ticks the slider shows; a run with more shows none. */
const MOST_TICKS = 64;

/**
 * The slider's ticks: the landmark steps (the rotations), else the first
 * step of each item, as a list the slider names.
 * @param {Panel} panel
 */
function markSlider(panel) {
  const { slider } = panel.view;
  const id = `${panel.command}-landmarks`;
  let list = document.getElementById(id);
  if (!list) {
    list = el(null, 'datalist', { id });
    slider.after(list);
    slider.setAttribute('list', id);
  }
  clear(list);
  const steps = panel.marked.length ? panel.marked : panel.items.map((item) => item.first);
  // More ticks than the slider has room for would draw one dark bar.
  if (steps.length > MOST_TICKS) return;
  for (const step of steps) el(list, 'option', { value: step + 1 });
}

/**
 * The drawing alone drawn again, for a zoom, a pan or new room: the other
 * panes stand as they are.
 * @param {Panel} panel
 */
function redraw(panel) {
  if (panel.steps[panel.index]) drawMoment(panel, true);
}

/**
 * Where the panel stands, as a step's panes are drawn from it.
 * @param {Panel} panel
 * @param {boolean} moved drawn again for a zoom or pan
 * @returns {import('./types').Moment}
 */
function momentOf(panel, moved) {
  return { line: panel.line, call: panel.call, width: drawingWidth(panel), asking: asking(panel), moved,
    chosen: panel.own.chosen ?? null, zoom: panel.own.zoom ?? null };
}

/**
 * The drawing at the panel's moment, joined into the one on screen.
 * @param {Panel} panel
 * @param {boolean} [moved]
 */
function drawMoment(panel, moved = false) {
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
function tableMoment(panel) {
  const { view } = panel;
  const table = blank(view.state);
  const extra = blank(view.extra);
  panel.steps[panel.index].table(table, extra, momentOf(panel, false));
  join(view.state, table);
  join(view.extra, extra);
}

/**
 * The panes whose results a question on screen hides (the side table and
 * the calls), drawn again as a question opens or predict mode ends.
 * @param {Panel} panel
 */
function showResults(panel) {
  const step = panel.steps[panel.index];
  if (!step) return;
  tableMoment(panel);
  renderCode(panel, step.calls, step.ownCalls || []);
}

/**
 * The first and last step the player goes to: the run's, or the embedded
 * view's range of it.
 * @param {Panel} panel
 * @returns {[number, number]}
 */
function bounds(panel) {
  const last = panel.steps.length - 1;
  if (!embedded) return [0, last];
  const to = clamp(embedded.to ?? last, 0, last);
  return [clamp(embedded.from ?? 0, 0, to), to];
}

/**
 * @param {Panel} panel
 * @param {number} index
 */
function go(panel, index) {
  if (panel.steps.length === 0) return;
  // In predict mode a step waits for its question to be answered.
  const { stop: to, question } = questionOnTheWay(panel, clamp(index, ...bounds(panel)));
  if (question) panel.predict.pending = question;
  if (to === panel.index) {
    if (panel.predict.pending) {
      stop(panel);
      showPredict(panel);
      showResults(panel);
      focusAnswer(panel);
    }
    return;
  }
  reach(panel, to);
  if (panel.predict.pending && panel.predict.pending.step === to + 1) {
    stop(panel);
    focusAnswer(panel);
  }
}

/**
 * Shows step index, as a whole or at one of its lines.
 * @param {Panel} panel
 * @param {number} index
 * @param {import('./lines').Place | null} [line]
 */
function reach(panel, index, line = null) {
  const answering = document.activeElement && document.activeElement.closest('.question');
  panel.index = index;
  panel.call = line ? line.call : null;
  panel.line = line;
  show(panel);
  if (answering) panel.view.next.focus();
  if (!panel.timer) writeAddressSoon(panel);
}

// ---- the line grain ----

/**
 * Each step's calls as the code pane lists them, the program's then the
 * explorer's own.
 * @param {Panel} panel
 */
const callsOf = (panel) => (/** @type {number} */ s) =>
  walkCalls(panel.steps[s]);

/** @type {WeakMap<import('./types').Step[], boolean>} */
const walkable = new WeakMap();

/**
 * Next line or Back line: within the step the code and memory panes
 * follow; into another step the whole step is shown at its line, and in
 * predict mode a question before it stops the walk as Next would.
 * @param {Panel} panel
 * @param {boolean} forward
 */
function walkLine(panel, forward) {
  const { steps } = panel;
  if (!walkable.get(steps)) return;
  const to = (forward ? nextLine : previousLine)(callsOf(panel), steps.length, { step: panel.index, place: panel.line });
  if (!to) return;
  stop(panel);
  if (to.step !== panel.index) {
    if (questionOnTheWay(panel, to.step).stop !== to.step) go(panel, to.step);
    else reach(panel, to.step, to.place);
    return;
  }
  panel.line = to.place;
  panel.call = to.place ? to.place.call : panel.call;
  const step = steps[panel.index];
  // The memory and the output show the state after the line, and so do
  // the drawing and its table where the technique draws lines' states.
  // A moved code pane leaves the drawing new room.
  if (placeCode(panel) || step.atLine) {
    drawMoment(panel, false);
    tableMoment(panel);
  }
  renderCode(panel, step.calls, step.ownCalls || []);
  keepLineInView(panel);
  showLineNow(panel);
  renderMemory(panel, momentOf(panel, false));
  showOutput(panel);
  showLinePlace(panel);
  showCallWalk(panel);
  panel.view.link.href = address(panel);
  writeAddressSoon(panel);
}

/**
 * The output pane: what the programs had printed by the step's end, or by
 * the walked line.
 * @param {Panel} panel
 */
function showOutput(panel) {
  const { steps, index, line, view } = panel;
  const step = steps[index];
  view.lines.textContent = line
    ? outputAt(callsOf(panel)(index), line, index > 0 ? steps[index - 1].lines() : '', step.lines())
    : step.lines();
  // Scrolled to its end in the next frame, which lays the page out anyway,
  // rather than laying it out here once more.
  requestAnimationFrame(() => { view.lines.scrollTop = view.lines.scrollHeight; });
}

/**
 * The line buttons, and where the walk is: the line's number in the
 * step, its file and line, and the loop's iteration.
 * @param {Panel} panel
 */
function showLinePlace(panel) {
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

/** @param {Panel} panel */
function stop(panel) {
  if (!panel.timer) return;
  clearTimeout(panel.timer);
  panel.timer = null;
  panel.view.play.textContent = 'Play';
  panel.view.play.setAttribute('aria-pressed', 'false');
  writeAddressSoon(panel);
}

/** @param {Panel} panel */
function play(panel) {
  if (panel.timer) {
    stop(panel);
    return;
  }
  const [first, last] = bounds(panel);
  if (last <= first) return;
  const loop = Boolean(embedded && embedded.loop);
  if (panel.index >= last) go(panel, first);
  const rate = Number(panel.view.speed.value);
  panel.view.play.textContent = 'Pause';
  panel.view.play.setAttribute('aria-pressed', 'true');
  // A step waits for its time and for its animation to end.
  const tick = () => {
    const due = performance.now() + 1000 / rate;
    go(panel, loop && panel.index >= last ? first : panel.index + 1);
    if (panel.index >= last && !loop) {
      stop(panel);
      return;
    }
    const timer = panel.timer;
    if (!timer) return;
    motionDone(panel).then(() => {
      if (panel.timer === timer) panel.timer = setTimeout(tick, Math.max(0, due - performance.now()));
    });
  };
  panel.timer = setTimeout(tick, 1000 / rate);
}

// ---- walking by item, by landmark and by call ----

/**
 * @param {Element} section
 * @param {string} command
 * @returns {import('./types').Walk}
 */
function findWalk(section, command) {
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
 * The walk's controls for the step shown. The item number follows the
 * step unless the learner has typed one that is not yet taken (always,
 * when rewrite).
 * @param {Panel} panel
 * @param {boolean} rewrite
 */
function showWalk(panel, rewrite) {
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
function callCount(panel) {
  return panel.steps[panel.index] ? callsOf(panel)(panel.index).length : 0;
}

/** @param {Panel} panel */
function showCallWalk(panel) {
  const { walk } = panel;
  const count = callCount(panel);
  walk.callBack.disabled = otherCall(panel.call, count, -1) === null;
  walk.callNext.disabled = otherCall(panel.call, count, 1) === null;
  walk.callOf.textContent = panel.call !== null && count > 0 ? `call ${panel.call + 1} of ${count}` : '';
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
function setUpWalk(panel) {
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
function walkKey(panel, key) {
  const { walk } = panel;
  const button = /** @type {Record<string, HTMLButtonElement>} */ ({ ']': walk.itemNext, '[': walk.itemBack,
    '}': walk.markNext, '{': walk.markBack, '.': walk.callNext, ',': walk.callBack })[key];
  if (!button) return false;
  if (button !== walk.callNext && button !== walk.callBack) stop(panel);
  button.click();
  return true;
}

// ---- the address ----

/** @param {Panel} panel */
function address(panel) {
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
function writeAddress(panel, mode) {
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
function writeAddressSoon(panel) {
  clearTimeout(panel.addressTimer);
  panel.addressTimer = setTimeout(() => writeAddress(panel, 'replace'), 300);
}

/**
 * Opens the run the address names; an address with no tab opens the
 * first tab's built-in run. Bad input in it shows its message over the
 * built-in run when the tab has shown nothing yet.
 */
function applyAddress() {
  const wanted = readFragment(location.hash, commands);
  const panel = panelOf(wanted ? wanted.tab : commands[0]);
  selectTab(panel.command, false, null);
  panel.view.examples.value = '';
  panel.input.value = wanted && wanted.input !== null ? wanted.input : panel.builtin;
  if (panel.sourceInput) panel.sourceInput.value = (wanted && wanted.source) || '0';
  const step = wanted ? wanted.step : 0;
  const line = wanted ? wanted.line : null;
  const predict = wanted ? wanted.predict : false;
  const classroom = wanted ? wanted.classroom : false;
  // The exercise's level, when the input was made for one, is chosen again.
  const level = wanted && wanted.level !== null && wanted.level < panel.technique.exercises.length ? wanted.level : null;
  const levels = /** @type {HTMLSelectElement | null} */ (document.getElementById(`${panel.command}-level`));
  if (levels && level !== null) levels.value = String(level);
  if (embedded) {
    if (embedded.speed !== null) panel.view.speed.value = String(embedded.speed);
    if (run(panel, { step: Math.max(step, embedded.from ?? 0) })) {
      if (embedded.autoplay) play(panel);
      return;
    }
  }
  if (run(panel, { step, line, predict, classroom, level }) || panel.data) return;
  const typed = panel.input.value;
  const source = panel.sourceInput ? panel.sourceInput.value : '0';
  panel.input.value = panel.builtin;
  if (panel.sourceInput) panel.sourceInput.value = '0';
  run(panel);
  panel.input.value = typed;
  if (panel.sourceInput) panel.sourceInput.value = source;
  run(panel);
}

// ---- tabs and set-up ----

/**
 * Shows a tab; its first showing runs its built-in data. history, when
 * given, is how the address follows.
 * @param {string} command
 * @param {boolean} focus
 * @param {'push' | 'replace' | null} mode
 */
function selectTab(command, focus, mode) {
  for (const c of commands) {
    const tab = find(document, `#tab-${c}`);
    const selected = c === command;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    find(document, `#panel-${c}`).hidden = !selected;
    if (!selected && panels[c]) stop(panels[c]);
    if (selected && focus) tab.focus();
  }
  document.body.dataset.command = command;
  const panel = panelOf(command);
  if (!recorder || mode === null) return;
  // A panel drawn while hidden is drawn again by the resize observer,
  // once it has its width.
  if (!panel.ran && !panel.view.error.textContent) {
    panel.input.value = panel.builtin;
    run(panel);
  }
  writeAddress(panel, mode);
}

/**
 * Puts new input in the editor and runs it (an example, Random, Reset,
 * an exercise, which starts in predict mode).
 * @param {Panel} panel
 * @param {string} text
 * @param {number} source
 * @param {boolean} [predict]
 * @param {number | null} [level] the exercise level the input was made for
 */
function load(panel, text, source, predict, level = null) {
  if (!recorder) return;
  panel.input.value = text;
  if (panel.sourceInput) panel.sourceInput.value = String(source);
  run(panel, { history: 'push', predict, level });
}

/** @param {Panel} panel */
function setUpExercises(panel) {
  const root = panel.view.note.parentElement || document;
  const level = /** @type {HTMLSelectElement} */ (find(root, '.exercise-level'));
  level.id = `${panel.command}-level`;
  panel.technique.exercises.forEach(([name], k) => el(level, 'option', { value: k }, name));
  const button = /** @type {HTMLButtonElement} */ (find(root, '.exercise'));
  button.id = `${panel.command}-exercise`;
  button.disabled = true;
  button.addEventListener('click', () => {
    const k = Number(level.value) || 0;
    const [, make, source] = panel.technique.exercises[k];
    panel.view.examples.value = '';
    load(panel, make(), source || 0, true, k);
  });
}

/** @param {Panel} panel */
function setUpExamples(panel) {
  const { technique } = panel;
  const select = panel.view.examples;
  el(select, 'option', { value: '' }, 'Choose\u2026');
  technique.examples.forEach(([name], k) => el(select, 'option', { value: k }, name));
  select.addEventListener('change', () => {
    if (select.value === '' || !recorder) return;
    const [, input, source] = technique.examples[Number(select.value)];
    load(panel, input === null ? recorder.builtin(panel.command) : typeof input === 'function' ? input() : input,
      source || 0);
  });
  panel.view.random.addEventListener('click', () => {
    select.value = '';
    load(panel, technique.random(), 0);
  });
  panel.view.reset.addEventListener('click', () => {
    select.value = '';
    if (recorder) load(panel, recorder.builtin(panel.command), 0);
  });
}

/**
 * @param {Technique} technique
 * @returns {Panel}
 */
function setUpPanel(technique) {
  const { command } = technique;
  const section = find(document, `#panel-${command}`);
  const label = find(find(section, '.editor'), 'label');
  label.after(/** @type {HTMLTemplateElement} */ (find(document, '#editor')).content.cloneNode(true));
  section.appendChild(/** @type {HTMLTemplateElement} */ (find(document, '#controls')).content.cloneNode(true));
  /** @type {Record<string, Element>} */
  const found = {};
  for (const name of ['run', 'first', 'back', 'play', 'next', 'last', 'speed', 'slider', 'counter', 'link', 'error',
    'kept', 'place', 'note', 'svg', 'zoom', 'edit', 'legend', 'state', 'extra', 'code', 'memory', 'lines',
    'examples', 'random', 'reset']) {
    found[name] = find(section, name === 'svg' ? '.drawing' : `.${name}`);
    found[name].id = `${command}-${name}`;
  }
  for (const [name, className] of [['nextLine', 'next-line'], ['backLine', 'back-line'], ['linePlace', 'line-place'],
    ['running', 'running'], ['runningSaid', 'running-said'], ['stopRun', 'stop-run']]) {
    found[name] = find(section, `.${className}`);
    found[name].id = `${command}-${className}`;
  }
  found.stage = find(section, '.view');
  found.inside = find(section, '.inside');
  found.lineNow = find(section, '.line-now');
  const view = /** @type {import('./types').View} */ (/** @type {unknown} */ (found));
  const input = /** @type {HTMLTextAreaElement} */ (find(section, 'textarea'));
  input.id = `${command}-input`;
  input.setAttribute('aria-describedby', `${command}-error`);
  input.rows = technique.rows;
  /** @type {Panel} */
  const panel = { technique, command, view, input, backdrop: find(section, '.backdrop'), steps: [], index: 0,
    items: [], marked: [], walk: findWalk(section, command),
    data: null, ran: null, timer: null, builtin: '', call: null, line: null, own: {},
    sourceInput: /** @type {HTMLInputElement | null} */ (document.getElementById(`${command}-source`)),
    predict: freshPredict(),
    actions: { run: (how) => run(panel, how), show: (moved) => show(panel, moved), reach: (k) => reach(panel, k),
      redraw: () => redraw(panel) } };
  view.svg.setAttribute('role', technique.drawingRole);
  view.svg.setAttribute('aria-roledescription', 'drawing');
  drawLegend(view.legend, technique.legend);
  for (const control of [view.examples, view.random, view.reset]) control.disabled = true;
  view.run.addEventListener('click', () => run(panel, { history: 'push' }));
  view.stopRun.addEventListener('click', () => {
    stopRunning(panel, `Stopped after %s s; ${panel.ran ? KEPT_LAST.toLowerCase() : ''}`.replace(/; $/, '.'));
    view.run.focus();
  });
  view.first.addEventListener('click', () => go(panel, bounds(panel)[0]));
  view.back.addEventListener('click', () => go(panel, panel.index - 1));
  view.next.addEventListener('click', () => go(panel, panel.index + 1));
  view.last.addEventListener('click', () => go(panel, bounds(panel)[1]));
  view.nextLine.addEventListener('click', () => walkLine(panel, true));
  view.backLine.addEventListener('click', () => walkLine(panel, false));
  view.play.addEventListener('click', () => play(panel));
  view.speed.addEventListener('change', () => {
    if (panel.timer) {
      stop(panel);
      play(panel);
    }
  });
  view.slider.addEventListener('input', () => {
    stop(panel);
    go(panel, Number(view.slider.value) - 1);
  });
  if (embedded) {
    // The embedded view's one link opens the whole page at the step.
    view.link.textContent = 'Open in the explorer';
    view.link.target = '_blank';
    view.link.rel = 'noopener';
  }
  view.link.addEventListener('click', (event) => {
    if (embedded) return;
    event.preventDefault();
    writeAddress(panel, 'replace');
    const url = location.href;
    if (navigator.clipboard) navigator.clipboard.writeText(url).catch(() => {});
    view.link.textContent = 'Link in the address bar (copied)';
    setTimeout(() => { view.link.textContent = 'Link to this step'; }, 2500);
  });
  setUpExamples(panel);
  setUpExercises(panel);
  setUpLesson(panel, (text, source) => {
    panel.view.examples.value = '';
    load(panel, text, source);
  });
  setUpPredict(panel, (on, classroom) => {
    panel.predict.on = on;
    panel.predict.classroom = classroom;
    panel.predict.pending = null;
    showPredict(panel);
    showResults(panel);
    writeAddress(panel, 'replace');
  });
  guardLimit(panel, () => (recorder ? recorder.limit : null));
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      run(panel, { history: 'push' });
    }
  });
  input.addEventListener('scroll', () => {
    panel.backdrop.scrollTop = input.scrollTop;
    panel.backdrop.scrollLeft = input.scrollLeft;
  });
  input.addEventListener('input', () => {
    clearMarks(panel);
    view.examples.value = '';
    if (technique.edited) technique.edited(panel);
  });
  const source = panel.sourceInput;
  if (source) {
    source.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        run(panel, { history: 'push' });
      }
    });
    source.addEventListener('change', () => run(panel, { history: 'push' }));
  }
  setUpWalk(panel);
  // The code pane's call buttons, heard once: a join keeps or replaces them.
  view.code.addEventListener('click', (event) => {
    const button = /** @type {Element} */ (event.target).closest('button[data-call]');
    if (button && view.code.contains(button)) chooseCall(panel, Number(button.getAttribute('data-call')));
  });
  setUpMotion(panel);
  setUpPresent(panel);
  setUpSave(panel);
  if (technique.setUp) technique.setUp(panel);
  // A tab with no exercises has no predict mode and no lesson either.
  if (technique.exercises.length === 0) {
    find(section, '.predict-bar').hidden = true;
    find(section, '.lesson-toggle').hidden = true;
  }
  setUpFolds(section, command);
  setUpShare(panel, section, () => address(panel));
  return panel;
}

/**
 * Sets the page up before the recorder has loaded: the tabs, the keys and
 * the shown tab's controls are there at once, its Run saying it is
 * loading; the other tabs' panels are set up when first opened.
 */
export function setUpPage() {
  if (embedded) document.documentElement.classList.add('embedded');
  for (const command of commands) {
    const tab = find(document, `#tab-${command}`);
    tab.addEventListener('click', () => selectTab(command, false, 'push'));
    tab.addEventListener('keydown', (event) => {
      const k = commands.indexOf(command);
      const n = commands.length;
      const to = /** @type {Record<string, number>} */ ({ ArrowRight: k + 1, ArrowLeft: k + n - 1, Home: 0,
        End: n - 1 })[event.key];
      if (to === undefined) return;
      event.preventDefault();
      selectTab(commands[to % n], true, 'push');
    });
  }
  document.addEventListener('keydown', (event) => {
    const target = /** @type {Element} */ (event.target);
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const panel = currentPanel();
    if (!panel) return;
    if (event.key === 'Escape') {
      if (panel.technique.cancel && panel.technique.cancel(panel)) event.preventDefault();
      return;
    }
    if (target.matches('textarea, input, select, [role="tab"]')) return;
    if (walkKey(panel, event.key)) {
      event.preventDefault();
      return;
    }
    // Shift with an arrow walks lines, but pans a drawing that zooms.
    const line = event.shiftKey && (event.key === 'ArrowRight' || event.key === 'ArrowLeft');
    if (line && !(target.matches('.drawing') && panel.own.zoom)) {
      event.preventDefault();
      walkLine(panel, event.key === 'ArrowRight');
      return;
    }
    if (event.shiftKey && target.matches('.drawing')) return;
    const to = /** @type {Record<string, number>} */ ({ ArrowRight: panel.index + 1, ArrowLeft: panel.index - 1,
      Home: bounds(panel)[0], End: bounds(panel)[1] })[event.key];
    if (to === undefined) return;
    event.preventDefault();
    stop(panel);
    go(panel, to);
  });
  resized = new ResizeObserver(() => {
    const panel = currentPanel();
    if (!panel.steps.length) return;
    if (drawingWidth(panel) !== panel.drawnWidth) show(panel);
  });
  window.addEventListener('popstate', () => applyAddress());
  window.addEventListener('hashchange', () => {
    const wanted = readFragment(location.hash, commands);
    if (wanted && address(panelOf(wanted.tab)) !== location.hash) applyAddress();
  });
  const wanted = readFragment(location.hash, commands);
  selectTab(wanted ? wanted.tab : commands[0], false, null);
}

/**
 * The worker for long runs is there (null: there is none).
 * @param {Background | null} worker
 */
export function setBackground(worker) {
  background = worker;
}

/**
 * The recorder has loaded: every control works, and the address's run (or
 * the first tab's built-in one) is shown.
 * @param {Recorder} loaded
 */
export function start(loaded) {
  recorder = loaded;
  for (const panel of Object.values(panels)) enable(panel, loaded);
  applyAddress();
}
