// The editor: a problem's message with its line and column marked in the
// input, and the recorder's input limit held at the door, so text past it
// never reaches the editor (a paste of megabytes would freeze the page).
import { el, clear } from './dom.js';
import { indexOfByteColumn, utf8Length } from './text.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * Marks line and column (bytes, from 1) in the backdrop behind the input
 * and writes the line with a caret under the place; gives the place's
 * index in the line, or nothing when there is no place.
 * @param {Panel} panel
 * @param {number | null} line
 * @param {number} [column]
 */
function markPlace(panel, line, column = 1) {
  const { input, backdrop } = panel;
  clear(backdrop);
  panel.view.place.textContent = '';
  if (!line) return 0;
  const lines = input.value.split('\n');
  const before = lines.slice(0, line - 1).join('\n') + (line > 1 ? '\n' : '');
  const text = (lines[line - 1] || '').replace(/\r$/, '');
  const at = indexOfByteColumn(text, column);
  const atLength = at < text.length ? (/** @type {number} */ (text.codePointAt(at)) >= 0x10000 ? 2 : 1) : 0;
  backdrop.append(before);
  const mark = el(backdrop, 'mark', { class: 'line', 'data-line': line, 'data-column': column });
  mark.append(text.slice(0, at));
  el(mark, 'mark', { class: 'at' }, atLength ? text.slice(at, at + atLength) : ' ');
  mark.append(text.slice(at + atLength));
  backdrop.append(`\n${lines.slice(line).join('\n')} `);
  backdrop.scrollTop = input.scrollTop;
  backdrop.scrollLeft = input.scrollLeft;
  panel.view.place.textContent = `line ${line} | ${text}\n${' '.repeat(String(line).length + 8 + at)}^`;
  input.setAttribute('aria-invalid', 'true');
  return at;
}

/**
 * @typedef {object} Problem
 * @property {string} error
 * @property {number | null} line
 * @property {number | null} column
 * @property {boolean} [whole] about the whole input, not a place in it
 */

/**
 * Shows a bad input's message and marks its place; explicit (a Run the
 * learner asked for) also selects the place in the editor.
 * @param {Panel} panel
 * @param {Problem} problem
 * @param {boolean} explicit
 * @param {string} kept what the drawing shows meanwhile
 */
export function showProblem(panel, problem, explicit, kept) {
  const { view } = panel;
  view.error.textContent = problem.error;
  view.kept.textContent = kept;
  // The matrix reader names a place for every message of its own, so a
  // message without one, but for a refusal of the whole input, is about
  // the source field.
  const inSource = Boolean(panel.sourceInput) && problem.line == null && !problem.whole;
  if (panel.sourceInput) panel.sourceInput.setAttribute('aria-invalid', String(inSource));
  if (problem.line != null) {
    const at = markPlace(panel, problem.line, problem.column || 1);
    if (explicit) {
      const lines = panel.input.value.split('\n');
      const start = lines.slice(0, problem.line - 1).reduce((sum, l) => sum + l.length + 1, 0) + at;
      panel.input.setSelectionRange(start, start + 1);
    }
  } else {
    markPlace(panel, null);
    panel.input.removeAttribute('aria-invalid');
  }
}

/** @param {Panel} panel */
export function clearProblem(panel) {
  panel.view.error.textContent = '';
  panel.view.kept.textContent = '';
  markPlace(panel, null);
  panel.input.removeAttribute('aria-invalid');
  if (panel.sourceInput) panel.sourceInput.removeAttribute('aria-invalid');
}

/** @param {Panel} panel */
export function clearMarks(panel) {
  clear(panel.backdrop);
}

/**
 * Refuses a paste or a drop that would take the input past the recorder's
 * limit, with its message, before the text reaches the editor; until the
 * recorder has loaded (and nothing can run) any text comes in.
 * @param {Panel} panel
 * @param {() => { bytes: number, error: string } | null} limitOf the recorder's limit, null before it loads
 */
export function guardLimit(panel, limitOf) {
  const { input } = panel;
  /**
   * @param {string} incoming the text coming in
   * @param {boolean} replacing it takes the selection's place (a paste; a drop adds)
   * @param {number} bytes
   */
  const tooLong = (incoming, replacing, bytes) => {
    const rest = replacing
      ? input.value.slice(0, input.selectionStart) + input.value.slice(input.selectionEnd) : input.value;
    // Cheap first: a UTF-16 unit takes at least one byte and at most three.
    if (rest.length + incoming.length <= bytes / 3) return false;
    if (rest.length + incoming.length > bytes) return true;
    return utf8Length(rest) + utf8Length(incoming) > bytes;
  };
  /**
   * @param {Event} event
   * @param {string} text
   * @param {boolean} replacing
   */
  const guard = (event, text, replacing) => {
    const limit = limitOf();
    if (!limit || !tooLong(text, replacing, limit.bytes)) return;
    event.preventDefault();
    showProblem(panel, { error: limit.error, line: null, column: null, whole: true }, false,
      'The editor keeps its text.');
  };
  input.addEventListener('paste', (event) => {
    guard(event, event.clipboardData ? event.clipboardData.getData('text/plain') : '', true);
  });
  input.addEventListener('drop', (event) => {
    guard(event, event.dataTransfer ? event.dataTransfer.getData('text/plain') : '', false);
  });
}
