// Running a panel's input through the recorder: here, or in the
// background for a long one, with its time shown and Stop; bad input
// shows its message over the last good run.
import { el, clear } from './dom.js';
import { clamp, utf8Length } from './text.js';
import { showProblem, clearProblem } from './editor.js';
import { resetPredict } from './predict.js';
import { placeNumbered, callsOf } from './lines.js';
import { bounds } from './embedding.js';
import { writeAddress } from './linking.js';
import { show } from './showing.js';
import { stop } from './stepping.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').RunHow} RunHow */
/** @typedef {import('./recorder').Recorder} Recorder */
/** @typedef {import('./background').Background} Background */

/** @type {Recorder | null} */
export let recorder = null;

/**
 * The recorder has loaded.
 * @param {Recorder} loaded
 */
export function setRecorder(loaded) {
  recorder = loaded;
}

/** @type {Background | null} */
let background = null;

/** Inputs of more bytes than this, run from a control, run in the background. */
const LONG_INPUT = 8192;

/** Runs in the background, by panel: Stop ends one. */
/** @type {WeakMap<Panel, { stop: () => string }>} */
const running = new WeakMap();

const KEPT_LAST = 'The drawing still shows the last run that read correctly.';

const KEPT_BUILTIN = 'The drawing shows the built-in data meanwhile.';

/**
 * Runs the editor's input; gives whether it read correctly. Bad input
 * shows its message and leaves the last good run on screen.
 * @param {Panel} panel
 * @param {RunHow} [how]
 */
export function run(panel, how = {}) {
  if (!recorder) return false;
  stop(panel);
  stopRunning(panel, false);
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
  panel.items = panel.technique.items(data, panel.steps);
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
  const { section } = panel;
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
 * Ends the panel's run in the background, if one is going (Stop says so
 * aloud; a new run over it says nothing). Gives the seconds it ran, null
 * for no run going.
 * @param {Panel} panel
 * @param {boolean} aloud
 */
export function stopRunning(panel, aloud) {
  const job = running.get(panel);
  if (!job) return null;
  const ran = job.stop();
  const { view } = panel;
  view.running.hidden = !aloud;
  view.runningSaid.textContent = !aloud ? '' : `Stopped after ${ran} s${panel.ran ? `; ${KEPT_LAST.toLowerCase()}` : '.'}`;
  return ran;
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
 * The worker for long runs is there (null: there is none).
 * @param {Background | null} worker
 */
export function setBackground(worker) {
  background = worker;
}
