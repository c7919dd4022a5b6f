// Walking a step's lines at a desktop's width: the code pane stands beside
// the drawing, so that the picture and the line that ran are on screen
// together, and the current line is kept in view inside the pane without
// moving the page. Elsewhere (a phone, the presenting view) the panes stay
// where they are.
import { presenting } from './present.js';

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
