// Walking a step's lines at a desktop's width: the code pane stands beside
// the drawing, so that the picture and the line that ran are on screen
// together, and the current line is kept in view inside the pane without
// moving the page. Narrower (a phone), the panes stay below the drawing,
// and the line and what it wrote stand under the drawing instead.
import { presenting } from './present.js';
import { writesOfLine } from './moments.js';
import { walkCalls } from './lines.js';

/** The narrowest window where the drawing and the code fit side by side. */
const WIDE = '(min-width: 1100px)';

/**
 * Puts the code pane beside the drawing while a line is walked, and back
 * under it otherwise; true when it moved, so the drawing has new room.
 * @param {import('./types').Panel} panel
 */
export function placeCode(panel) {
  const { view } = panel;
  const beside = Boolean(panel.line) && !presenting() && window.matchMedia(WIDE).matches;
  const home = beside ? view.stage : view.inside;
  if (view.code.parentElement === home) return false;
  view.stage.classList.toggle('walking', beside);
  if (beside) home.appendChild(view.code);
  else home.prepend(view.code);
  view.code.style.maxHeight = '';
  return true;
}

/**
 * Scrolls the code pane, when it scrolls, to bring the current line to the
 * middle of the part of the pane on screen; the page itself does not move.
 * @param {import('./types').Panel} panel
 */
export function keepLineInView(panel) {
  const pane = panel.view.code;
  const current = pane.querySelector('pre.line-walk > span.current');
  if (!current) return;
  if (pane.parentElement === panel.view.stage) {
    // Beside the drawing the pane ends where the window does, so that it
    // scrolls its line into the part of it on screen.
    const room = window.innerHeight - Math.max(pane.getBoundingClientRect().top, 0) - 8;
    pane.style.maxHeight = room >= 120 ? `${Math.floor(room)}px` : '';
  } else {
    pane.style.maxHeight = '';
  }
  if (pane.scrollHeight <= pane.clientHeight) return;
  const box = pane.getBoundingClientRect();
  const shown = { top: Math.max(box.top, 0), bottom: Math.min(box.bottom, window.innerHeight) };
  if (shown.bottom <= shown.top) return;
  const line = current.getBoundingClientRect();
  pane.scrollTop += line.top - shown.top - (shown.bottom - shown.top - line.height) / 2;
}

/**
 * Under the drawing, on a narrow screen while a line is walked: the line
 * as the code pane shows it, and what it wrote.
 * @param {import('./types').Panel} panel
 */
export function showLineNow(panel) {
  const { view } = panel;
  const current = view.code.querySelector('pre.line-walk > span.current');
  const step = panel.steps[panel.index];
  if (!panel.line || !current || !step || presenting() || window.matchMedia(WIDE).matches) {
    view.lineNow.hidden = true;
    return;
  }
  const text = [...current.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.nodeValue).join('');
  const writes = writesOfLine(walkCalls(step), panel.line)
    .filter((w) => w.slot !== 'output');
  const file = view.code.querySelector('h3.line-heading');
  view.lineNow.textContent = `${file ? file.textContent.replace(/,.*$/, '') : 'Line'}: ${text.trim()}` +
    (writes.length ? ` (writes ${writes.map((w) => `${w.slot} = ${w.value}`).join(', ')})` : '');
  view.lineNow.hidden = false;
}
