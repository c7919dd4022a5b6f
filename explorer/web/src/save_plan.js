// What a save of many steps is made of: the range of steps typed in From
// step and To step, read strictly, and the frames of a moving picture of
// steps at Play's speed, with their delays in the hundredths of a second
// a GIF counts in.

/**
 * The steps to save from the two fields, from 0: an empty field is the
 * first or the last step; anything else must be a step of the run, and
 * From step must not come after To step. A bad field is named in the
 * error.
 * @param {string} fromText
 * @param {string} toText
 * @param {number} total the run's steps
 * @returns {{ from: number, to: number } | { error: string, field: 'from' | 'to' }}
 */
export function readRange(fromText, toText, total) {
  const range = total === 1 ? 'the run has 1 step, step 1' : `type one from 1 to ${total.toLocaleString('en')}`;
  /**
   * @param {string} typed
   * @param {string} name
   * @param {number} empty
   * @returns {number | string} the step from 0, or what is wrong
   */
  const read = (typed, name, empty) => {
    const text = typed.trim().replace(/,/g, '');
    if (text === '') return empty;
    if (!/^-?[0-9]+$/.test(text)) return `${name} "${typed.trim()}" is not a whole number: ${range}.`;
    const number = Number(text);
    if (number < 1 || number > total) {
      return `${name} ${typed.trim()} is out of range: ${total === 1 ? range : `the run has ${total.toLocaleString('en')} steps, ${range}`}.`;
    }
    return number - 1;
  };
  const from = read(fromText, 'From step', 0);
  if (typeof from === 'string') return { error: from, field: 'from' };
  const to = read(toText, 'To step', total - 1);
  if (typeof to === 'string') return { error: to, field: 'to' };
  if (from > to) return { error: `From step ${from + 1} comes after to step ${to + 1}: make From step the earlier.`, field: 'from' };
  return { from, to };
}

/** The shortest delay a GIF frame is shown for as given: browsers show shorter ones far slower. */
export const SHORTEST = 2;
/**
 * About how long each in-between frame of a motion is shown, in ms: some
 * 12 frames a second move smoothly enough, and each frame costs a GIF of a
 * large drawing kilobytes.
 */
const FRAME_MS = 80;

/**
 * How long each step is shown at rate steps a second, as Play shows it:
 * in hundredths of a second, at least the shortest a GIF keeps.
 * @param {number} rate
 */
export function stepDelay(rate) {
  return Math.max(SHORTEST, Math.round(100 / rate));
}

/**
 * The frames of the motion into a step that lasts ms at rate steps a
 * second: the in-between frames, each its t in the motion and its delay,
 * and how long the step before stays as it is first (from the end of its
 * own motion), so that each step takes its delay in all. A motion too
 * short for an in-between frame has none: the step before stays its whole
 * delay.
 * @param {number} rate
 * @param {number} ms
 * @returns {{ still: number, between: [t: number, delay: number][] }}
 */
export function motionTimes(rate, ms) {
  const whole = stepDelay(rate);
  const parts = Math.max(1, Math.round(ms / FRAME_MS));
  const each = Math.max(SHORTEST, Math.round(ms / parts / 10));
  /** @type {[number, number][]} */
  const between = [];
  for (let i = 1; i < parts && whole - each * (between.length + 1) >= SHORTEST; i++) between.push([i / parts, each]);
  return { still: whole - each * between.length, between };
}
