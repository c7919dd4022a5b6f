// Walking a run line by line: the source lines the recorder says each call
// ran (its "lines"), call after call in the order the code pane lists
// them, and on across steps; and for one position its file, the innermost
// loop's iteration, the writes its line made and the lines run before it.
// Nothing here draws: the player moves, the code and memory panes mark.

/** @typedef {import('./types').Call} Call */
/** @typedef {NonNullable<Call['lines']>} Lines */
/** @typedef {Lines['writes'][number]} Write */

/**
 * A line of a step: the call (its number in the step's list) and the
 * index in that call's order.
 * @typedef {{ call: number, index: number }} Place
 */

/**
 * Where the walk is: a step, and its line, null for the whole step.
 * @typedef {{ step: number, place: Place | null }} Position
 */

/**
 * A step's calls as the code pane lists them and the walk goes through
 * them: the program's, then the explorer's own.
 * @param {Pick<import('./types').Step, 'calls' | 'ownCalls'>} step
 * @returns {Call[]}
 */
export const walkCalls = (step) => [...(step.calls || []), ...(step.ownCalls || [])];

/**
 * Each step of a panel's run as its calls, the program's then the
 * explorer's own, as the code pane lists them.
 * @param {{ steps: import('./types').Step[] }} panel
 */
export const callsOf = (panel) => (/** @type {number} */ s) => walkCalls(panel.steps[s]);

/**
 * A call's lines, null when it has none to walk (a build without traces,
 * or nothing of the programs' code ran).
 * @param {Call | undefined} call
 * @returns {Lines | null}
 */
export function linesOf(call) {
  const lines = call && call.lines;
  return lines && lines.order.length > 0 ? lines : null;
}

/**
 * The first line of calls from call `from` on.
 * @param {Call[]} calls
 * @param {number} [from]
 * @returns {Place | null}
 */
function firstFrom(calls, from = 0) {
  for (let k = from; k < calls.length; k++) if (linesOf(calls[k])) return { call: k, index: 0 };
  return null;
}

/**
 * The last line of the calls before call `upto`.
 * @param {Call[]} calls
 * @param {number} [upto]
 * @returns {Place | null}
 */
function lastBefore(calls, upto = calls.length) {
  for (let k = upto - 1; k >= 0; k--) {
    const lines = linesOf(calls[k]);
    if (lines) return { call: k, index: lines.order.length - 1 };
  }
  return null;
}

/**
 * The line after place in the same step, or null past the step's last.
 * @param {Call[]} calls
 * @param {Place} place
 */
function after(calls, place) {
  const lines = linesOf(calls[place.call]);
  if (lines && place.index + 1 < lines.order.length) return { call: place.call, index: place.index + 1 };
  return firstFrom(calls, place.call + 1);
}

/**
 * The line before place in the same step, or null before the step's first.
 * @param {Call[]} calls
 * @param {Place} place
 */
function before(calls, place) {
  if (place.index > 0 && linesOf(calls[place.call])) return { call: place.call, index: place.index - 1 };
  return lastBefore(calls, place.call);
}

/**
 * The first position of step `step`: its first line, or the whole step
 * when it has none.
 * @param {(step: number) => Call[]} callsOf
 * @param {number} step
 * @returns {Position}
 */
const stepStart = (callsOf, step) => ({ step, place: firstFrom(callsOf(step)) });

/**
 * Next line, always later in time: the next line of the step, else the
 * next step's first line (the whole next step when it has none). A whole
 * step stands as after its last line, so from it too the walk goes on
 * into the next step; but a run of one step starts its walk there. Null
 * at the run's end.
 * @param {(step: number) => Call[]} callsOf each step's calls, as the code pane lists them
 * @param {number} count the run's steps
 * @param {Position} at
 * @returns {Position | null}
 */
export function nextLine(callsOf, count, at) {
  // A run of one step (a whole program's main) has no step after it: its
  // walk starts at its first line.
  const within = at.place ? after(callsOf(at.step), at.place) : count === 1 ? firstFrom(callsOf(at.step)) : null;
  if (within) return { step: at.step, place: within };
  return at.step + 1 < count ? stepStart(callsOf, at.step + 1) : null;
}

/**
 * Back line, always earlier in time: from a whole step its last line;
 * from a line the line before in the step, else the previous step's last
 * line (the whole previous step when it has none). Null before the run's
 * first line.
 * @param {(step: number) => Call[]} callsOf
 * @param {number} count
 * @param {Position} at
 * @returns {Position | null}
 */
export function previousLine(callsOf, count, at) {
  if (at.step < 0 || at.step >= count) return null;
  const calls = callsOf(at.step);
  const within = at.place ? before(calls, at.place) : lastBefore(calls);
  if (within) return { step: at.step, place: within };
  if (at.step === 0) return null;
  return { step: at.step - 1, place: lastBefore(callsOf(at.step - 1)) };
}

/**
 * Whether any call of any step has lines to walk.
 * @param {(step: number) => Call[]} callsOf
 * @param {number} count
 */
export function runHasLines(callsOf, count) {
  for (let s = 0; s < count; s++) if (firstFrom(callsOf(s))) return true;
  return false;
}

/**
 * The file a position's line is in: files[0] until the first switch,
 * then the file of the last switch at or before it.
 * @param {Lines} lines
 * @param {number} index
 */
export function fileAt(lines, index) {
  let file = 0;
  let from = -1;
  for (const [at, to] of lines.switches) {
    if (at <= index && at >= from) {
      file = to;
      from = at;
    }
  }
  return lines.files[file];
}

/**
 * The innermost loop run that holds the position (the one that began
 * last), and which of its iterations the position is in.
 * @param {Lines} lines
 * @param {number} index
 * @returns {{ line: number, iteration: number, of: number } | null}
 */
export function iterationAt(lines, index) {
  /** @type {Lines['loops'][number] | null} */
  let inner = null;
  for (const loop of lines.loops) {
    if (loop.starts.length === 0 || index < loop.starts[0] || index >= loop.end) continue;
    if (inner && (loop.starts[0] < inner.starts[0] || (loop.starts[0] === inner.starts[0] && loop.end >= inner.end))) {
      continue;
    }
    inner = loop;
  }
  if (!inner) return null;
  let iteration = inner.first || 0;
  for (const start of inner.starts) if (start <= index) iteration++;
  return { line: inner.line, iteration, of: inner.of || inner.starts.length };
}

/** @param {{ iteration: number, of: number }} at */
export const iterationText = (at) => `iteration ${at.iteration} of ${at.of}`;

/**
 * What the line at index wrote.
 * @param {Lines} lines
 * @param {number} index
 * @returns {Write[]}
 */
export function writesAt(lines, index) {
  return lines.writes.filter((w) => w.at === index);
}

/**
 * The lines the step ran before place, by file: the earlier calls' lines
 * and the call's own before it.
 * @param {Call[]} calls
 * @param {Place} place
 */
export function ranBefore(calls, place) {
  /** @type {Map<string, Set<number>>} */
  const ran = new Map();
  for (let k = 0; k <= place.call && k < calls.length; k++) {
    const lines = linesOf(calls[k]);
    if (!lines) continue;
    const upto = k === place.call ? place.index : lines.order.length;
    for (let p = 0; p < upto; p++) {
      const file = fileAt(lines, p);
      const set = ran.get(file) || new Set();
      set.add(lines.order[p]);
      ran.set(file, set);
    }
  }
  return ran;
}

/**
 * The place's number among the step's lines, from 1, and their count.
 * @param {Call[]} calls
 * @param {Place} place
 */
export function lineNumber(calls, place) {
  let at = 0;
  let of = 0;
  calls.forEach((call, k) => {
    const lines = linesOf(call);
    if (!lines) return;
    if (k < place.call) at += lines.order.length;
    else if (k === place.call) at += place.index + 1;
    of += lines.order.length;
  });
  return { at, of };
}

/**
 * The place whose number among the step's lines is n (from 1, as
 * lineNumber counts), or null past the step's last line.
 * @param {Call[]} calls
 * @param {number} n
 * @returns {Place | null}
 */
export function placeNumbered(calls, n) {
  let left = n;
  for (let call = 0; call < calls.length; call++) {
    const lines = linesOf(calls[call]);
    if (!lines) continue;
    if (left <= lines.order.length) return left >= 1 ? { call, index: left - 1 } : null;
    left -= lines.order.length;
  }
  return null;
}

/**
 * A value made the first time it is wanted, then kept: a run of thousands
 * of steps cuts the lines of only the steps it shows.
 * @template T
 * @param {() => T} make
 * @returns {() => T}
 */
export function once(make) {
  /** @type {{ value: T } | null} */
  let made = null;
  return () => {
    if (!made) made = { value: make() };
    return made.value;
  };
}

/**
 * The part of a call's lines that ran from index from to index to
 * (exclusive), as lines of their own: one step's part of a longer call (a
 * division's iteration, a character's). Its indexes start again at 0; a
 * loop keeps the iterations that start inside the part, and a run the part
 * cuts says how many ran before it and in all; the frames open
 * where it starts, each with its locals' last values, stand at its index 0,
 * so that the part shows the whole state it starts in. Null when empty.
 * @param {Lines} lines
 * @param {number} from
 * @param {number} to
 * @returns {Lines | null}
 */
export function sliceLines(lines, from, to) {
  const end = Math.min(to, lines.order.length);
  if (from >= end) return null;
  // The file the part starts in, as the switch the whole trace made last.
  let file = 0;
  /** @type {[number, number][]} */
  const switches = [];
  for (const [at, to2] of lines.switches) {
    if (at <= from) file = to2;
    else if (at < end) switches.push([at - from, to2]);
  }
  if (file !== 0) switches.unshift([0, file]);
  const loops = lines.loops.map((loop) => {
    const starts = loop.starts.filter((s) => s >= from && s < end).map((s) => s - from);
    const first = (loop.first || 0) + loop.starts.filter((s) => s < from).length;
    const of = loop.of || loop.starts.length;
    const kept = { line: loop.line, starts, end: Math.min(loop.end, end) - Math.min(loop.end, from) };
    return first > 0 || starts.length < of ? { ...kept, first, of } : kept;
  }).filter((loop) => loop.starts.length > 0);
  const writes = lines.writes.filter((w) => w.at >= from && w.at < end).map((w) => ({ ...w, at: w.at - from }));
  // The frames open at from, and each one's locals as last stored.
  /** @type {{ function: number | undefined, locals: Map<number, string> }[]} */
  const open = [];
  let f = 0;
  let l = 0;
  for (let at = 0; at <= from; at++) {
    for (; f < lines.frames.length && lines.frames[f][0] === at; f++) {
      const [, depth, entered] = lines.frames[f];
      open.length = Math.min(open.length, depth + 1);
      while (open.length < depth + 1) open.push({ function: undefined, locals: new Map() });
      if (entered !== undefined) open[depth] = { function: entered, locals: new Map() };
    }
    for (; at < from && l < lines.locals.length && lines.locals[l][0] === at; l++) {
      const [, k, value] = lines.locals[l];
      if (open.length) open[open.length - 1].locals.set(k, value);
    }
  }
  /** @type {Lines['frames']} */
  const frames = [];
  /** @type {Lines['locals']} */
  const locals = [];
  open.forEach((frame, depth) => {
    frames.push(frame.function === undefined ? [0, depth] : [0, depth, frame.function]);
    // A store is in the frame running at its index: only the running
    // frame's locals can stand at 0, the frames below it start empty.
    if (depth === open.length - 1) for (const [k, value] of frame.locals) locals.push([0, k, value]);
  });
  for (; f < lines.frames.length && lines.frames[f][0] < end; f++) {
    const [at, depth, entered] = lines.frames[f];
    frames.push(entered === undefined ? [at - from, depth] : [at - from, depth, entered]);
  }
  const carried = locals.length;
  for (const [at, k, value] of lines.locals) if (at >= from && at < end) locals.push([at - from, k, value]);
  return { files: lines.files, order: lines.order.slice(from, end), switches, loops, writes,
    functions: lines.functions, frames, names: lines.names, locals, ...(carried ? { carried } : {}) };
}
