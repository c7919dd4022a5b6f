// The state at one line of a step, from what the step's lines wrote: each
// slot those lines write holds, at a line, the last value written to it
// up to that line (its value before the step until then), and the output
// is what the lines up to it printed. O(writes of the step) a query.
import { linesOf } from './lines.js';

/** @typedef {import('./types').Call} Call */
/** @typedef {import('./lines').Place} Place */
/** @typedef {{ call: number, index: number, slot: string, value: string }} PlacedWrite */
/** @typedef {Record<string, (string | number)[]>} Arrays */

/**
 * Every write of the step's lines, in the order they ran, with its place.
 * @param {Call[]} calls the step's calls, as the walk goes through them
 * @returns {PlacedWrite[]}
 */
export function stepWrites(calls) {
  /** @type {PlacedWrite[]} */
  const out = [];
  calls.forEach((c, call) => {
    const lines = linesOf(c);
    if (lines) for (const w of lines.writes) out.push({ call, index: w.at, slot: w.slot, value: w.value });
  });
  return out;
}

/**
 * Whether write w was made by the line at place or an earlier one.
 * @param {{ call: number, index: number }} w
 * @param {Place} place
 */
export const madeBy = (w, place) => w.call < place.call || (w.call === place.call && w.index <= place.index);

/**
 * An array slot's write, "distances[3]", as its array and index.
 * @param {string} slot
 * @returns {{ array: string, index: number } | null}
 */
export function arraySlot(slot) {
  const found = /^(\w+)\[(\d+)\]$/.exec(slot);
  return found ? { array: found[1], index: Number(found[2]) } : null;
}

/**
 * The arrays as they stand after the line at place: end is the step's
 * end state, start the state before it. A slot no line of the step
 * writes keeps its end value (the driver's own writes among them).
 * Values keep the type of the end state's slot.
 * @param {Call[]} calls
 * @param {Place} place
 * @param {Arrays} end
 * @param {Arrays} start
 * @returns {Arrays}
 */
export function arraysAt(calls, place, end, start) {
  /** @type {Arrays} */
  const out = {};
  for (const name of Object.keys(end)) out[name] = end[name].slice();
  const writes = stepWrites(calls).map((w) => ({ w, at: arraySlot(w.slot) }))
    .filter(({ at }) => at && out[at.array] && at.index < out[at.array].length);
  for (const { at } of writes) {
    const { array, index } = /** @type {{ array: string, index: number }} */ (at);
    out[array][index] = start[array][index];
  }
  for (const { w, at } of writes) {
    if (!madeBy(w, place)) continue;
    const { array, index } = /** @type {{ array: string, index: number }} */ (at);
    out[array][index] = typeof end[array][index] === 'number' ? Number(w.value) : w.value;
  }
  return out;
}

/**
 * The writes the line at place made itself.
 * @param {Call[]} calls
 * @param {Place} place
 */
export function writesOfLine(calls, place) {
  return stepWrites(calls).filter((w) => w.call === place.call && w.index === place.index);
}

/**
 * The output after the line at place: before the step, before; in the
 * step, what its lines printed up to place. When the step's own output
 * ends with what its lines print, what comes before that (a listing
 * printed before the run) counts as printed before its lines; output no
 * walked line printed shows only once the step is over.
 * @param {Call[]} calls
 * @param {Place} place
 * @param {string} before the output before the step
 * @param {string} after the output after the step
 */
export function outputAt(calls, place, before, after) {
  const printed = stepWrites(calls).filter((w) => w.slot === 'output');
  const walked = printed.map((w) => w.value).join('');
  const own = after.startsWith(before) ? after.slice(before.length) : '';
  if (walked === '' || !own.endsWith(walked)) return before;
  return before + own.slice(0, own.length - walked.length) +
    printed.filter((w) => madeBy(w, place)).map((w) => w.value).join('');
}

/**
 * @typedef {object} FrameView one call frame at a line
 * @property {string} function
 * @property {{ declared: string, argument: number, value: string, changed: boolean }[]} locals
 *   its parameters and locals in the order first stored, with their last value
 */

/**
 * The call frames open after the line at index of a call's lines, the
 * traced call's own first: each frame's locals with the last value stored
 * in them up to that line, those the line itself stored marked. A frame
 * entered at an index starts empty there; a return drops the frames above.
 * @param {import('./lines').Lines} lines
 * @param {number} index
 * @param {string} name the traced function's name, for a part that starts inside it
 * @returns {FrameView[]}
 */
export function framesAt(lines, index, name) {
  /** @type {{ function: string, locals: Map<number, { value: string, changed: boolean }> }[]} */
  const stack = [{ function: name, locals: new Map() }];
  const frames = lines.frames || [];
  const locals = lines.locals || [];
  const names = lines.names || [];
  const carried = lines.carried || 0;
  let f = 0;
  let l = 0;
  const functions = lines.functions || [];
  for (let at = 0; at <= index; at++) {
    for (; f < frames.length && frames[f][0] === at; f++) {
      const [, depth, entered] = frames[f];
      stack.length = Math.min(stack.length, depth + 1);
      while (stack.length < depth + 1) stack.push({ function: '', locals: new Map() });
      if (entered !== undefined) stack[depth] = { function: functions[entered], locals: new Map() };
    }
    // A store is in the frame running at its index.
    for (; l < locals.length && locals[l][0] === at; l++) {
      const [, k, value] = locals[l];
      // The values a part opens with were stored before it.
      stack[stack.length - 1].locals.set(k, { value, changed: at === index && l >= carried });
    }
  }
  return stack.map((frame) => ({
    function: frame.function,
    locals: [...frame.locals].map(([k, v]) => ({ declared: names[k][0], argument: names[k][1], ...v })),
  }));
}
