// Moving through a run: to a step (Next, Back, Home, End, the slider),
// line by line (Next line, Back line), and Play; in predict mode a step
// waits for its question.
import { clamp } from './text.js';
import { questionOnTheWay, showPredict, focusAnswer } from './predict.js';
import { motionDone } from './motion.js';
import { placeCode } from './walking.js';
import { nextLine, previousLine, callsOf } from './lines.js';
import { embedded, bounds } from './embedding.js';
import { address, writeAddressSoon } from './linking.js';
import { walkable, show, drawMoment, tableMoment, showResults, showPanes, showLinePlace, showCallWalk } from './showing.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * Goes to step index, kept to the player's range; in predict mode it
 * stops at the step whose question is open.
 * @param {Panel} panel
 * @param {number} index
 */
export function go(panel, index) {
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
export function reach(panel, index, line = null) {
  const answering = document.activeElement && document.activeElement.closest('.question');
  panel.index = index;
  panel.call = line ? line.call : null;
  panel.line = line;
  show(panel);
  if (answering) panel.view.next.focus();
  if (!panel.timer) writeAddressSoon(panel);
}

/**
 * Next line or Back line: within the step the code and memory panes
 * follow; into another step the whole step is shown at its line, and in
 * predict mode a question before it stops the walk as Next would.
 * @param {Panel} panel
 * @param {boolean} forward
 */
export function walkLine(panel, forward) {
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
  showPanes(panel);
  showLinePlace(panel);
  showCallWalk(panel);
  panel.view.link.href = address(panel);
  writeAddressSoon(panel);
}

/** @param {Panel} panel */
export function stop(panel) {
  if (!panel.timer) return;
  clearTimeout(panel.timer);
  panel.timer = null;
  panel.view.play.textContent = 'Play';
  panel.view.play.setAttribute('aria-pressed', 'false');
  writeAddressSoon(panel);
}

/** @param {Panel} panel */
export function play(panel) {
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
