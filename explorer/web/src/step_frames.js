// The drawings of a range of steps, made off screen for the files that
// hold many: in a hidden drawing beside the shown one (so it has the shown
// one's width and look, and the shown one stays as it is), each step
// whole, as after its last line, whichever line is walked; with motion,
// each step after the first joined into the one before, its motion there
// to pose frame by frame as Play would show it.
import { join, blank } from './join.js';
import { motionFrames } from './motion.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * One picture of the range: step k settled, or (motion given) the motion
 * into step k, to pose at any t before it settles; the drawing shows it.
 * @typedef {object} Frame
 * @property {number} k
 * @property {SVGSVGElement} drawing
 * @property {{ ms: number, pose: (t: number) => void } | null} motion
 */

/**
 * The range's pictures, in order, in one hidden drawing that goes when
 * the walk ends (or is left early). A frame's drawing holds only until
 * the next is asked for.
 * @param {Panel} panel
 * @param {{ from: number, to: number, light: boolean, rate: number | null }} how
 *   light: in the light look, whatever the system's (for paper); rate: the
 *   motion between steps at this speed of Play (steps a second), or none
 * @returns {Generator<Frame, void, void>}
 */
export function* stepFrames(panel, { from, to, light, rate }) {
  const { svg } = panel.view;
  const { steps } = panel;
  const hidden = /** @type {SVGSVGElement} */ (svg.cloneNode(false));
  for (const name of ['id', 'tabindex', 'role', 'aria-roledescription']) hidden.removeAttribute(name);
  hidden.setAttribute('aria-hidden', 'true');
  hidden.classList.add('drawing-copy');
  if (light) hidden.classList.add('light-look');
  svg.after(hidden);
  /** @type {import('./types').Moment} */
  const at = { line: null, call: null, width: panel.drawnWidth || 640, asking: false, moved: false, chosen: null,
    zoom: panel.own.zoom ? { ...panel.own.zoom } : null };
  try {
    for (let k = from; k <= to; k++) {
      hidden.setAttribute('aria-label', `Step ${k + 1} of ${steps.length}: ${steps[k].label}`);
      if (rate !== null && k > from) {
        const fresh = blank(hidden);
        steps[k].draw(fresh, at);
        const motion = motionFrames(hidden, (before) => join(hidden, fresh, before), rate);
        if (motion) {
          try {
            yield { k, drawing: hidden, motion };
          } finally {
            motion.end();
          }
        }
      } else {
        hidden.replaceChildren();
        steps[k].draw(hidden, at);
      }
      yield { k, drawing: hidden, motion: null };
    }
  } finally {
    hidden.remove();
  }
}
