// A tab's panel set up: its editor and controls from the page's
// templates, every control wired to the player's parts, and the
// technique's own.
import { el, find } from './dom.js';
import { drawLegend } from './draw.js';
import { clearMarks, guardLimit } from './editor.js';
import { setUpLesson } from './lessons.js';
import { freshPredict, showPredict, setUpPredict } from './predict.js';
import { setUpMotion } from './motion.js';
import { setUpPresent } from './present.js';
import { setUpSave } from './save.js';
import { setUpFolds } from './folds.js';
import { setUpShare } from './share.js';
import { embedded, bounds } from './embedding.js';
import { address, writeAddress } from './linking.js';
import { show, chooseCall, redraw, showResults } from './showing.js';
import { go, reach, walkLine, stop, play } from './stepping.js';
import { recorder, run, stopRunning } from './running.js';
import { findWalk, setUpWalk } from './item_walk.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Technique} Technique */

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
  const root = panel.section;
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
export function setUpPanel(technique) {
  const { command } = technique;
  const section = find(document, `#panel-${command}`);
  const label = find(find(section, '.editor'), 'label');
  label.after(/** @type {HTMLTemplateElement} */ (find(document, '#editor')).content.cloneNode(true));
  section.appendChild(/** @type {HTMLTemplateElement} */ (find(document, '#controls')).content.cloneNode(true));
  /** @type {Record<string, Element>} */
  const found = {};
  for (const name of ['run', 'first', 'back', 'play', 'next', 'last', 'speed', 'slider', 'counter', 'link', 'error',
    'kept', 'place', 'note', 'svg', 'zoom', 'edit', 'legend', 'code', 'memory', 'examples', 'random', 'reset']) {
    found[name] = find(section, name === 'svg' ? '.drawing' : `.${name}`);
    found[name].id = `${command}-${name}`;
  }
  // The side table and what stands under it, and the output pane, keep
  // the ids of their classes.
  for (const [name, className] of [['nextLine', 'next-line'], ['backLine', 'back-line'], ['linePlace', 'line-place'],
    ['running', 'running'], ['runningSaid', 'running-said'], ['stopRun', 'stop-run'], ['sideTable', 'state'],
    ['underTable', 'extra'], ['output', 'lines']]) {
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
  const panel = { technique, command, section: /** @type {HTMLElement} */ (section), view, input, backdrop: find(section, '.backdrop'), steps: [], index: 0,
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
    stopRunning(panel, true);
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
