// The player: each tab's panel, set up the first time it is wanted, the
// tabs, the page's keys and the run the address names when the page opens.
// Its parts each hold one idea: setting a panel up (panel_setup), walking
// a run by item and call (item_walk), running its input (running), moving
// through the run (stepping), showing a moment (showing), the address
// (linking) and the embedded view's range (embedding); each imports only
// parts after it in that list. It knows the techniques only through
// what each one exports.
import { find } from './dom.js';
import { drawingWidth } from './draw.js';
import { readFragment } from './address.js';
import { techniques } from './techniques.js';
import { embedded, bounds } from './embedding.js';
import { address, writeAddress } from './linking.js';
import { show } from './showing.js';
import { go, walkLine, stop, play } from './stepping.js';
import { recorder, run, setRecorder } from './running.js';
import { walkKey } from './item_walk.js';
import { setUpPanel } from './panel_setup.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Technique} Technique */
/** @typedef {import('./recorder').Recorder} Recorder */

const commands = techniques.map((t) => t.command);

/** @type {Record<string, Panel>} */
const panels = {};

/** @type {ResizeObserver | null} */
let resized = null;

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
 * The recorder has loaded: every control works, and the address's run (or
 * the first tab's built-in one) is shown.
 * @param {Recorder} loaded
 */
export function start(loaded) {
  setRecorder(loaded);
  for (const panel of Object.values(panels)) enable(panel, loaded);
  applyAddress();
}
