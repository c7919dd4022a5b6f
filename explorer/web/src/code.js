// The code pane: the calls a step made, in the order they ran, and the
// chosen call's function in the program's own file, with the line of its
// caller that made it; walking lines, the function that holds the current
// line, marked as a debugger marks it. The files come from the module,
// embedded in it at build time; nothing here retypes a program's code.
import { asking } from './predict.js';
import { el, find } from './dom.js';
import { join, blank, lazy } from './join.js';
import { clamp, plural } from './text.js';
import { linesOf, fileAt, iterationAt, iterationText, ranBefore, walkCalls } from './lines.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Call} Call */

/** @typedef {{ path: string, name: string, first: number, last: number }} FunctionPlace */

/** @type {{ files: Map<string, string[]>, functions: Map<string, FunctionPlace> } | null} */
let sources = null;

/**
 * Keeps the programs' files and where each function is in them.
 * @param {{ files: { path: string, text: string }[],
 *           functions: { path: string, name: string, first: number, last: number }[] }} data
 */
export function setSources(data) {
  sources = {
    files: new Map(data.files.map((f) => [f.path, f.text.replace(/\n$/, '').split('\n')])),
    functions: new Map(data.functions.map((f) => [`${f.path} ${f.name}`, f])),
  };
}

/**
 * @param {string} name
 * @param {string} path
 */
function functionOf(name, path) {
  return sources ? sources.functions.get(`${path} ${name}`) : undefined;
}

/**
 * The innermost function of a file that holds a line.
 * @param {string} path
 * @param {number} line
 */
function functionHolding(path, line) {
  /** @type {FunctionPlace | undefined} */
  let found;
  for (const f of sources ? sources.functions.values() : []) {
    if (f.path === path && f.first <= line && line <= f.last && (!found || f.last - f.first < found.last - found.first)) {
      found = f;
    }
  }
  return found;
}

/**
 * The lines first to last of a file, each marked with the classes given.
 * A listing taller than its box scrolls, so it takes the keyboard's focus.
 * @param {Element} parent
 * @param {string} path
 * @param {number} first
 * @param {number} last
 * @param {(line: number) => string} classes
 * @param {string} label
 */
function listing(parent, path, first, last, classes, label) {
  const lines = sources ? sources.files.get(path) || [] : [];
  const pre = el(parent, 'pre', { class: 'listing', tabindex: 0, role: 'region', 'aria-label': label,
    'data-source': `${path}:${first}-${last}` });
  for (let k = first; k <= last; k++) {
    el(pre, 'span', { 'data-line': k, class: classes(k) || undefined }, lines[k - 1]);
  }
  return pre;
}

/**
 * The call a step is about, shown first: the first of mainCalls it made,
 * else its first call.
 * @param {Call[]} calls
 * @param {string[]} mainCalls
 */
export function mainCall(calls, mainCalls) {
  for (const name of mainCalls) {
    const k = calls.findIndex((c) => c.name === name);
    if (k >= 0) return k;
  }
  return 0;
}

/**
 * A list of calls as buttons, the chosen one pressed.
 * @param {Element} list
 * @param {Call[]} calls
 * @param {number} offset the first call's number among all the step's calls
 * @param {number} chosen
 * @param {boolean} hidden the results wait for a question's answer
 * @param {number | null} walking the call whose line is walked: it and
 *   those after it have not returned at that line
 */
function callButtons(list, calls, offset, chosen, hidden, walking) {
  calls.forEach((call, j) => {
    const k = offset + j;
    const item = el(list, 'li');
    const button = el(item, 'button', { type: 'button', 'aria-pressed': String(k === chosen), 'data-call': k },
      call.text);
    if (call.result && hidden) {
      el(button, 'span', { class: 'result', title: 'shown once the question is answered' }, ' \u2192 ?');
    } else if (call.result && walking !== null && k >= walking) {
      el(button, 'span', { class: 'result' }, ' (not returned yet)');
    } else if (call.result) {
      el(button, 'span', { class: 'result' }, ` \u2192 ${call.result}`);
    }
  });
}

/**
 * Fills the code pane for a step: the program's calls, then the
 * explorer's own (the calls it makes to work a value out, which the
 * program does not make), and the chosen call's source. The pane's
 * buttons are heard by the player, by their data-call.
 * @param {Panel} panel
 * @param {Call[] | null} calls
 * @param {Call[]} ownCalls
 */
export function renderCode(panel, calls, ownCalls) {
  const pane = panel.view.code;
  const own = find(pane, '.explorer-calls');
  own.hidden = find(pane, '.explorer-calls-heading').hidden = ownCalls.length === 0;
  const live = [find(pane, '.calls'), own, find(pane, '.source-view')];
  const fresh = live.map((element) => blank(element));
  fillCode(panel, calls, ownCalls, fresh[0], fresh[1], fresh[2], find(pane, '.summary'));
  live.forEach((element, k) => join(element, fresh[k]));
  // A listing taller than its box keeps the current line in view.
  const pre = /** @type {HTMLElement | null} */ (live[2].querySelector('pre.line-walk'));
  const current = /** @type {HTMLElement | null} */ (pre && pre.querySelector('.current'));
  if (!pre || !current) return;
  requestAnimationFrame(() => {
    const top = current.offsetTop - pre.offsetTop;
    if (top < pre.scrollTop || top + current.offsetHeight > pre.scrollTop + pre.clientHeight) {
      pre.scrollTop = top - pre.clientHeight / 3;
    }
    // And the pane itself, where it scrolls (the presenting view's), never
    // the page.
    const section = pre.closest('section');
    if (!section || section.scrollHeight <= section.clientHeight) return;
    const line = current.getBoundingClientRect();
    const box = section.getBoundingClientRect();
    if (line.top < box.top || line.bottom > box.bottom) section.scrollTop += line.top - box.top - section.clientHeight / 3;
  });
}

/**
 * The code pane's parts, drawn apart.
 * @param {Panel} panel
 * @param {Call[] | null} calls
 * @param {Call[]} ownCalls
 * @param {HTMLElement} list
 * @param {HTMLElement} own
 * @param {HTMLElement} view
 * @param {HTMLElement} summary
 */
function fillCode(panel, calls, ownCalls, list, own, view, summary) {
  const all = walkCalls({ calls, ownCalls });
  if (all.length === 0) {
    summary.textContent = calls ? 'This step calls no function of the programs.'
      : 'This run carries no record of the calls.';
    return;
  }
  const programCalls = calls || [];
  if (panel.call === null) panel.call = programCalls.length ? mainCall(programCalls, panel.technique.mainCalls) : 0;
  const chosen = clamp(panel.call, 0, all.length - 1);
  summary.textContent = programCalls.length
    ? `${plural(programCalls.length, 'call')} of the programs' functions at this step, ` +
      'in the order they ran. Choose one to see its source.'
    : 'The program makes no call of its own at this step. Choose a call to see its source.';
  const walking = panel.line ? panel.line.call : null;
  callButtons(list, programCalls, 0, chosen, asking(panel), walking);
  callButtons(own, ownCalls, programCalls.length, chosen, asking(panel), walking);
  const call = all[chosen];
  const walked = panel.line && panel.line.call === chosen && linesOf(call) ? panel.line : null;
  const walkedIn = walked ? currentLine(view, all, walked) : null;
  const place = functionOf(call.name, call.path);
  if (!place || !sources) {
    if (!walked) el(view, 'p', {}, `The source of ${call.name} (${call.path}) is not among the embedded files.`);
    return;
  }
  if (!walked) {
    el(view, 'h3', { class: 'function' },
      `${call.name} in ${call.path}, lines ${place.first} to ${place.last}: the function that ran`);
    listing(view, call.path, place.first, place.last, () => 'ran', `the source of ${call.name}`).classList.add('own');
  }
  // The recorder names the driver's line that made the call.
  const line = call.driver ? call.driver.line : null;
  // A walk in the driver's own lines already shows the driver.
  const inDriver = Boolean(walkedIn && call.driver && walkedIn.name === call.driver.name &&
    walkedIn.path === call.driver.path);
  if (call.driver && !inDriver) {
    const driver = functionOf(call.driver.name, call.driver.path);
    if (driver) {
      const where = line ? `the call is on line ${line}` : 'the call is inside it';
      el(view, 'h3', { class: 'driver' },
        `called from ${call.driver.name} in ${call.driver.path}, lines ${driver.first} to ${driver.last}: ${where}`);
      listing(view, call.driver.path, driver.first, driver.last, (k) => (k === line ? 'call' : ''),
        `the source of ${call.driver.name}`).classList.add('caller');
    }
  }
  const file = el(view, 'details', { class: 'file' });
  el(file, 'summary', {}, `The whole file ${call.path}`);
  const files = sources.files;
  lazy(file, (shown) => {
    if (shown.querySelector('pre')) return;
    const sameFile = call.driver && call.driver.path === call.path;
    const pre = listing(shown, call.path, 1, (files.get(call.path) || []).length, (k) => {
      if (sameFile && k === line) return 'call';
      return k >= place.first && k <= place.last ? 'ran' : '';
    }, `the file ${call.path}`);
    pre.style.maxHeight = '28rem';
    const top = /** @type {HTMLElement | null} */ (pre.querySelector(`[data-line="${place.first}"]`));
    if (top) pre.scrollTop = top.offsetTop - pre.offsetTop - 8;
  });
}

/**
 * The line a walk is at: the function that holds it, in whichever file
 * the call has gone into, with an arrow at the line, the lines the step
 * ran before it marked lighter, and the innermost loop's iteration.
 * @param {Element} view
 * @param {Call[]} calls the step's calls, as listed
 * @param {import('./lines').Place} at
 * @returns {{ name: string, path: string } | null} the function shown, null for none
 */
function currentLine(view, calls, at) {
  const lines = /** @type {import('./lines').Lines} */ (linesOf(calls[at.call]));
  const file = fileAt(lines, at.index);
  const line = lines.order[at.index];
  const holder = functionHolding(file, line);
  const length = sources ? (sources.files.get(file) || []).length : 0;
  const heading = el(view, 'h3', { class: 'line-heading' },
    `Line ${line} of ${file}${holder ? `, in ${holder.name}` : ''}`);
  const loop = iterationAt(lines, at.index);
  if (loop) {
    heading.append(', the loop of line ', String(loop.line), ': ');
    el(heading, 'span', { class: 'iteration' }, iterationText(loop));
  }
  if (length === 0) {
    el(view, 'p', {}, `The file ${file} is not among the embedded files.`);
    return null;
  }
  const ran = ranBefore(calls, at).get(file) || new Set();
  const pre = listing(view, file, holder ? holder.first : Math.max(1, line - 4),
    holder ? holder.last : Math.min(length, line + 4),
    (k) => (k === line ? 'current' : ran.has(k) ? 'done' : ''), `the source around line ${line} of ${file}`);
  pre.classList.add('line-walk');
  for (const span of pre.querySelectorAll('.done')) el(span, 'span', { class: 'sr' }, ' (ran before)');
  const current = /** @type {HTMLElement | null} */ (pre.querySelector(`[data-line="${line}"]`));
  if (current) el(current, 'span', { class: 'sr' }, ' (current line)');
  return holder ? { name: holder.name, path: holder.path } : null;
}
