// The presenting view, for a projector: the drawing and the step's note
// fill the window in large type, the controls come down to the steps and
// a small bar, and the code and memory panes are a key away (c, m). The
// Present button or p enters and leaves it, Escape closes an open pane
// first (and says so) and then leaves it; the run,
// its step and the address stay as they are. The layout is page.css's
// (html.presenting); the drawing is drawn again for its new room.
import { find } from './dom.js';

/** @typedef {import('./types').Panel} Panel */

/** @type {Map<string, Panel>} */
const panels = new Map();
const PANES = ['code', 'memory'];

export function presenting() {
  return document.documentElement.classList.contains('presenting');
}

/**
 * A control of the panel's bar.
 * @param {Panel} panel
 * @param {string} name
 * @returns {HTMLButtonElement}
 */
function control(panel, name) {
  return find(panel.section, `.${name}`);
}

/**
 * Shows one of the panes over the note, or none (''); the bar's hint says
 * what Escape does now, and said, when given, is told as it happens.
 * @param {string} pane
 * @param {string} [said]
 */
function showPane(pane, said = '') {
  document.documentElement.dataset.pane = pane;
  for (const panel of panels.values()) {
    for (const name of PANES) control(panel, `show-${name}`).setAttribute('aria-pressed', String(name === pane));
    control(panel, 'escape-does').textContent = pane ? `closes the ${pane}` : 'leaves';
    control(panel, 'present-said').textContent = said;
  }
}

/**
 * Enters or leaves the presenting view.
 * @param {Panel} panel
 * @param {boolean} on
 */
function present(panel, on) {
  document.documentElement.classList.toggle('presenting', on);
  showPane('');
  for (const other of panels.values()) control(other, 'present').setAttribute('aria-pressed', String(on));
  if (panel.steps.length) panel.actions.show(true);
  control(panel, 'present').focus();
}

/**
 * A pane's key: shows it, or hides it when it is shown.
 * @param {Panel} panel
 * @param {string} pane
 * @param {string} [said] what to tell as it happens
 */
function togglePane(panel, pane, said = '') {
  const shown = document.documentElement.dataset.pane === pane;
  showPane(shown ? '' : pane, said);
  if (!shown) panel.view[/** @type {'code' | 'memory'} */ (pane)].focus({ preventScroll: true });
  else control(panel, `show-${pane}`).focus();
}

/**
 * p presents and leaves; while presenting, c and m show a pane and
 * Escape hides it, or leaves. Escape that undid something else (a
 * half-chosen edge) does nothing more.
 * @param {KeyboardEvent} event
 */
function onKey(event) {
  if (event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) return;
  const panel = panels.get(document.body.dataset.command || '');
  const target = /** @type {Element} */ (event.target);
  if (!panel || (event.key !== 'Escape' && target.matches('textarea, input, select, [contenteditable]'))) return;
  const key = event.key.toLowerCase();
  if (key === 'p') present(panel, !presenting());
  else if (!presenting()) return;
  else if (key === 'escape' && document.documentElement.dataset.pane) {
    const pane = document.documentElement.dataset.pane;
    togglePane(panel, pane, `The ${pane} pane is closed; Esc again leaves presenting.`);
  }
  else if (key === 'escape') present(panel, false);
  else if (key === 'c' || key === 'm') togglePane(panel, key === 'c' ? 'code' : 'memory');
  else return;
  event.preventDefault();
}

/**
 * Sets up the panel's Present button and pane buttons, and the keys once.
 * @param {Panel} panel
 */
export function setUpPresent(panel) {
  if (panels.size === 0) document.addEventListener('keydown', onKey);
  panels.set(panel.command, panel);
  const button = control(panel, 'present');
  button.id = `${panel.command}-present`;
  button.setAttribute('aria-pressed', String(presenting()));
  button.addEventListener('click', () => present(panel, !presenting()));
  for (const pane of PANES) {
    const show = control(panel, `show-${pane}`);
    show.id = `${panel.command}-show-${pane}`;
    show.addEventListener('click', () => togglePane(panel, pane));
  }
}
