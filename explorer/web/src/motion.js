// Moving pictures: a new moment (a step, or a line walked) is joined into
// the drawing on screen at once, and for 200 to 400 ms the marks the join
// changed move from how they were to how they are. A mark keeps its element by its key (join.js):
// a mark that moved glides to its new place with its links following,
// marks whose look changed cross-fade in turn with a copy of their old
// look (the marks themselves, then edges and links, then distances,
// heights and the footer's running value), changed text rolls, marks that
// went fade out, and the current mark travels to the next. The copies are
// hidden from readers and pointers, and at the end they go and each mark
// is left exactly as the join drew it. Off under prefers-reduced-motion
// or the Motion switch. The same motion can be posed frame by frame in a
// drawing off screen, for a moving picture to save.
import { find } from './dom.js';
import { styledCopy } from './styled.js';
import { IDENTITY } from './join.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./join').Changes} Changes */
/** @typedef {import('./join').Before} Before */
/** @typedef {[number, number]} Window the share of the animation a change takes, from and to */
/** @typedef {(t: number) => void} Track */

const EARLY = /** @type {Window} */ ([0, 0.5]);
const MIDDLE = /** @type {Window} */ ([0.3, 0.8]);
const LATE = /** @type {Window} */ ([0.55, 1]);
const MOVE = /** @type {Window} */ ([0, 0.65]);
const LAND = /** @type {Window} */ ([0.45, 0.55]);
const ROLL = 8;
// A drawing of more marks than this (a dense graph, a fitted tree of
// a thousand keys) changes at once: copying its look each step would cost
// more than the motion is worth.
const MOST_ELEMENTS = 1500;

/** @type {WeakMap<Panel, { finish: () => void, done: Promise<void> }>} */
const running = new WeakMap();
/** @type {WeakMap<Panel, { data: Panel['data'], at: string }>} the moment each panel's drawing shows */
const drawn = new WeakMap();
/** @type {Set<HTMLInputElement>} */
const switches = new Set();
/** @type {Set<Panel>} */
const panels = new Set();
let wanted = true;
let asked = false;

/**
 * Whether steps move: the Motion switch, which starts off when the
 * system asks for reduced motion and follows it when that changes.
 */
export function motionWanted() {
  if (!asked) {
    asked = true;
    const reduced = matchMedia('(prefers-reduced-motion: reduce)');
    wanted = !reduced.matches;
    reduced.addEventListener('change', () => setMotion(!reduced.matches));
  }
  return wanted;
}

/** @param {boolean} on */
function setMotion(on) {
  wanted = on;
  for (const box of switches) box.checked = on;
  if (!on) for (const panel of panels) finishMotion(panel);
}

/**
 * Sets up the panel's Motion switch.
 * @param {Panel} panel
 */
export function setUpMotion(panel) {
  const box = /** @type {HTMLInputElement} */ (find(panel.section, '.motion'));
  box.id = `${panel.command}-motion`;
  box.checked = motionWanted();
  box.addEventListener('change', () => setMotion(box.checked));
  switches.add(box);
  panels.add(panel);
}

/**
 * Ends the panel's animation at once: its layer goes, the drawing shows.
 * @param {Panel} panel
 */
export function finishMotion(panel) {
  const run = running.get(panel);
  if (run) run.finish();
}

/**
 * When the panel's animation is over (at once when there is none).
 * @param {Panel} panel
 * @returns {Promise<void>}
 */
export function motionDone(panel) {
  const run = running.get(panel);
  return run ? run.done : Promise.resolve();
}

/**
 * How a mark the join changed or removed looked before: a styled copy,
 * where it stood and when in the motion its kind changes.
 * @typedef {object} Was
 * @property {Element} copy
 * @property {Element | null} parent
 * @property {Node | null} next
 * @property {Window} window
 */

const KEYED = IDENTITY.map((name) => `[${name}]`).join(', ');
const CURRENT = '[data-node].current, [data-position].current, [data-slot].current';

/**
 * Draws the panel's moment with draw, which joins it into the drawing on
 * screen (telling before of each mark it is about to change or remove)
 * and gives what changed; a new moment of the same run (another step, or
 * another line walked), drawn at the same width, moves there. A redraw
 * for a zoom or pan (moved), a new run or a hidden drawing never moves.
 * @param {Panel} panel
 * @param {(before?: Before) => Changes} draw
 * @param {boolean} [moved]
 */
export function drawStep(panel, draw, moved) {
  finishMotion(panel);
  const { svg } = panel.view;
  const last = drawn.get(panel);
  const at = `${panel.index} ${panel.line ? `${panel.line.call} ${panel.line.index}` : 'whole'}`;
  const moves = !moved && wanted && last !== undefined && last.data === panel.data && last.at !== at &&
    svg.getClientRects().length > 0 && svg.getElementsByTagName('*').length <= MOST_ELEMENTS;
  drawn.set(panel, { data: panel.data, at });
  const box = svg.parentElement;
  if (!moves || !box) {
    draw();
    return;
  }
  const watched = watch(svg);
  const changes = draw(watched.before);
  // The new moment is on screen already: a fault in its motion must not
  // cost the learner the rest of the step.
  try {
    const motion = watched.motion(changes);
    if (motion) play(panel, box, motion, lasting(motion, panel.timer ? Number(panel.view.speed.value) : 0));
  } catch (error) {
    finishMotion(panel);
    console.error('the step could not move:', error);
  }
}

/**
 * How long a motion takes, in ms: shorter at a fast speed of Play (steps
 * a second; 0 when not playing), so each step still has its time.
 * @param {Scene} motion
 * @param {number} rate
 */
function lasting(motion, rate) {
  return (motion.moving ? 400 : 300) * (rate ? Math.min(1, 2 / rate) : 1);
}

/**
 * Watches a drawing through a join: before is the join's hook, and motion
 * gives the motion of what the join changed (null when nothing moves: a
 * drawing of another width or of too many marks).
 * @param {SVGSVGElement} svg
 */
function watch(svg) {
  const width = (svg.getAttribute('viewBox') || '').split(' ')[2];
  /** @type {Map<Element, [number, number]>} */
  const places = new Map();
  for (const mark of svg.querySelectorAll(KEYED)) {
    const at = anchor(mark);
    if (at) places.set(mark, at);
  }
  const current = svg.querySelector(CURRENT);
  const from = current && anchor(current);
  /** @type {Map<Element, Was>} */
  const was = new Map();
  return {
    /** @type {Before} */
    before: (element) => {
      was.set(element, { copy: styledCopy(element, true), parent: element.parentElement, next: element.nextSibling,
        window: phase(element) });
    },
    /**
     * @param {Changes} changes
     * @returns {Scene | null}
     */
    motion(changes) {
      if ((svg.getAttribute('viewBox') || '').split(' ')[2] !== width ||
        svg.getElementsByTagName('*').length > MOST_ELEMENTS) return null;
      const motion = scene();
      try {
        compose(motion, svg, changes, places, was, from);
      } catch (error) {
        // Nothing is written on the marks until it plays: its ghosts go.
        for (const copy of motion.ghosts) copy.remove();
        throw error;
      }
      return motion.tracks.length > 0 ? motion : null;
    },
  };
}

/**
 * The motion to a new moment as still frames, for a moving picture made
 * away from the screen: draw joins the moment into svg (a drawing of the
 * page's look, shown or not), and the motion that Play at rate steps a
 * second would show can then be posed at any t from 0 to 1 and ended,
 * which leaves the drawing as the join drew it. Null when nothing moves.
 * @param {SVGSVGElement} svg
 * @param {(before?: Before) => Changes} draw
 * @param {number} rate
 * @returns {{ ms: number, pose: (t: number) => void, end: () => void } | null}
 */
export function motionFrames(svg, draw, rate) {
  const watched = watch(svg);
  const motion = watched.motion(draw(watched.before));
  if (!motion) return null;
  return {
    ms: lasting(motion, rate),
    pose: (t) => { for (const track of motion.tracks) track(t); },
    end: () => {
      for (const copy of motion.ghosts) copy.remove();
      motion.restore();
    },
  };
}

/**
 * Where a mark is: the centre of its first circle or rect, else its text's place.
 * @param {Element} element
 * @returns {[number, number] | null}
 */
function anchor(element) {
  const shape = element.matches('circle, rect') ? element : element.querySelector('circle, rect');
  /** @param {Element} e @param {string} a */
  const n = (e, a) => Number(e.getAttribute(a)) || 0;
  if (shape && shape.localName === 'circle') return [n(shape, 'cx'), n(shape, 'cy')];
  if (shape) return [n(shape, 'x') + n(shape, 'width') / 2, n(shape, 'y') + n(shape, 'height') / 2];
  if (element.localName === 'text') return [n(element, 'x'), n(element, 'y')];
  return null;
}

const ACROSS = new Set(['x', 'cx', 'x1', 'x2']);
const DOWN = new Set(['y', 'cy', 'y1', 'y2']);

/**
 * What a leaf mark looks like, its place taken as if shifted by shift.
 * @param {Element} element
 * @param {[number, number]} shift
 */
function look(element, shift) {
  const parts = [element.localName, element.textContent || ''];
  // A link is where its nodes are: only its look counts.
  const link = element.localName === 'line';
  for (const { name, value } of element.attributes) {
    if (link && (ACROSS.has(name) || DOWN.has(name))) continue;
    if (ACROSS.has(name)) parts.push(`${name}=${(Number(value) + shift[0]).toFixed(1)}`);
    else if (DOWN.has(name)) parts.push(`${name}=${(Number(value) + shift[1]).toFixed(1)}`);
    else parts.push(`${name}=${value}`);
  }
  return parts.join(' ');
}

/**
 * When in the animation a mark changes: the marks first, then edges and
 * links, then distances, heights and the footer's lines.
 * @param {Element} element
 * @returns {Window}
 */
function phase(element) {
  if (element.closest('.dist, .dist-box, .height, .footer')) return LATE;
  if (element.closest('.edge, .link-line')) return MIDDLE;
  return EARLY;
}

/**
 * Progress within a window, eased in and out.
 * @param {number} t
 * @param {Window} window
 */
function eased(t, [from, to]) {
  const s = Math.min(1, Math.max(0, (t - from) / (to - from)));
  return s * s * (3 - 2 * s);
}

/**
 * A mark's opacity going from from to to (times its own) over window.
 * It is written into the style attribute as text, not through the
 * element's style object: a style object once written leaves the
 * attribute to be written again from it, and a mark put back without
 * one would read style="" where its static drawing has none.
 * @param {Element} element
 * @param {number} from
 * @param {number} to
 * @param {Window} window
 * @returns {Track}
 */
function fade(element, from, to, window) {
  const own = element.getAttribute('style') || '';
  const base = Number(/** @type {SVGElement} */ (element).style.opacity || 1);
  return (t) => {
    element.setAttribute('style', `${own}${own ? ';' : ''}opacity:${base * (from + (to - from) * eased(t, window))}`);
  };
}

/**
 * A mark's offset from its place: by, eased away over window, plus fixed.
 * @param {Element} element
 * @param {[number, number]} by
 * @param {Window} window
 * @param {[number, number]} [fixed]
 * @returns {Track}
 */
function shift(element, by, window, fixed = [0, 0]) {
  return (t) => {
    const left = 1 - eased(t, window);
    element.setAttribute('transform', `translate(${(fixed[0] + by[0] * left).toFixed(2)} ${(fixed[1] + by[1] * left).toFixed(2)})`);
  };
}

/**
 * A copy of old marks made a ghost: hidden from readers and pointers, and
 * named by nothing the page or its tests look for.
 * @param {Element} copy
 */
function ghostOf(copy) {
  for (const element of [copy, ...copy.querySelectorAll('*')]) {
    const classes = element.getAttribute('class');
    if (classes !== null) element.setAttribute('data-class', classes);
    for (const name of ['class', 'id', 'tabindex', 'role', ...IDENTITY]) element.removeAttribute(name);
  }
  copy.setAttribute('data-was', '');
  copy.setAttribute('aria-hidden', 'true');
  copy.setAttribute('style', `${copy.getAttribute('style') || ''};pointer-events:none`);
  return copy;
}

/**
 * The leaves of a mark (itself when it holds no element), by their kind
 * and place under it.
 * @param {Element} root
 * @returns {Map<string, Element>}
 */
function leaves(root) {
  /** @type {Map<string, Element>} */
  const found = new Map();
  /** @type {(element: Element, name: string) => void} */
  const walk = (element, name) => {
    if (element.localName === 'text' || element.childElementCount === 0) {
      found.set(name, element);
      return;
    }
    /** @type {Map<string, number>} */
    const counts = new Map();
    for (const child of element.children) {
      if (child.localName === 'title' || child.localName === 'defs') continue;
      const kind = `${child.localName}.${(child.getAttribute('class') || '').split(' ')[0]}`;
      const n = counts.get(kind) || 0;
      counts.set(kind, n + 1);
      walk(child, `${name}/${kind}#${n}`);
    }
  };
  walk(root, '');
  return found;
}

/**
 * One motion's parts: its tracks, the ghosts it shows and how it puts
 * each live mark it writes on back as the join drew it.
 * @typedef {object} Scene
 * @property {Track[]} tracks
 * @property {Element[]} ghosts
 * @property {boolean} moving some mark changes place, which takes longer
 * @property {(element: Element) => void} keep saves a live mark before the motion writes on it
 * @property {() => void} restore
 */

/** @returns {Scene} */
function scene() {
  /** @type {(() => void)[]} */
  const restores = [];
  /** @type {Set<Element>} */
  const kept = new Set();
  return {
    tracks: [],
    ghosts: [],
    moving: false,
    keep(element) {
      if (kept.has(element)) return;
      kept.add(element);
      const saved = ['style', 'transform', 'x1', 'y1', 'x2', 'y2'].map((name) => [name, element.getAttribute(name)]);
      restores.push(() => {
        for (const [name, value] of saved) {
          if (value === null) element.removeAttribute(/** @type {string} */ (name));
          else element.setAttribute(/** @type {string} */ (name), value);
        }
      });
    },
    restore() {
      for (const restore of restores) restore();
    },
  };
}

/**
 * The keyed marks that moved glide from their old places, and each link's
 * ends follow its nodes; gives the moves, old place less new, and a link
 * follower for the ghosts of links that went.
 * @param {Scene} motion
 * @param {SVGSVGElement} svg
 * @param {Map<Element, [number, number]>} places each keyed mark's place before
 */
function glide(motion, svg, places) {
  /** @type {Map<Element, [number, number]>} */
  const moves = new Map();
  for (const [mark, a] of places) {
    if (!mark.isConnected) continue;
    const b = anchor(mark);
    if (b && Math.hypot(a[0] - b[0], a[1] - b[1]) > 0.5) moves.set(mark, [a[0] - b[0], a[1] - b[1]]);
  }
  /** @type {Map<string, [number, number]>} a node's move by the key its links name it by */
  const nodeMoves = new Map();
  for (const [mark, move] of moves) {
    const key = mark.getAttribute('data-key') ?? mark.getAttribute('data-node');
    if (key !== null) nodeMoves.set(key, move);
    motion.keep(mark);
    motion.tracks.push(shift(mark, move, MOVE));
  }
  /**
   * @param {Element} line
   * @param {number} start 1 for a live link (it comes from the old place), 0 for a ghost
   */
  const follow = (line, start) => {
    const a = nodeMoves.get(line.getAttribute('data-from') || line.getAttribute('data-was-from') || '') || [0, 0];
    const b = nodeMoves.get(line.getAttribute('data-to') || line.getAttribute('data-was-to') || '') || [0, 0];
    if (!a[0] && !a[1] && !b[0] && !b[1]) return;
    if (start === 1) motion.keep(line);
    const at = ['x1', 'y1', 'x2', 'y2'].map((name) => Number(line.getAttribute(name)));
    motion.tracks.push((t) => {
      const k = start - eased(t, MOVE);
      [a[0], a[1], b[0], b[1]].forEach((d, i) => line.setAttribute(['x1', 'y1', 'x2', 'y2'][i], (at[i] + d * k).toFixed(2)));
    });
  };
  for (const line of svg.querySelectorAll('line[data-from]')) follow(line, 1);
  /** @param {Element | null} element */
  const moveOf = (element) => {
    for (let e = element; e && e !== svg; e = e.parentElement) {
      const move = moves.get(e);
      if (move) return move;
    }
    return null;
  };
  return { moves, moveOf, follow };
}

/**
 * The tracks and ghosts of a motion: the marks that moved glide, the
 * current mark travels, marks that came fade in, the leaves of changed
 * marks whose look changed cross-fade with their old looks in their
 * turn, and marks that went fade out.
 * @param {Scene} motion
 * @param {SVGSVGElement} svg
 * @param {Changes} changes
 * @param {Map<Element, [number, number]>} places
 * @param {Map<Element, Was>} was
 * @param {[number, number] | null} from
 */
function compose(motion, svg, changes, places, was, from) {
  const { tracks } = motion;
  const { moves, moveOf, follow } = glide(motion, svg, places);
  motion.moving = moves.size > 0;
  /**
   * A ghost of an old look, put where it stood, fading out over window
   * and rolling away to roll.
   * @param {Element} copy
   * @param {Element} parent
   * @param {Node | null} next
   * @param {Window} window
   * @param {[number, number]} [roll]
   */
  const ghost = (copy, parent, next, window, roll = [0, 0]) => {
    const ends = ['data-from', 'data-to'].map((name) => copy.getAttribute(name));
    ghostOf(copy);
    if (ends[0] !== null) copy.setAttribute('data-was-from', ends[0]);
    if (ends[1] !== null) copy.setAttribute('data-was-to', ends[1]);
    parent.insertBefore(copy, next && next.parentNode === parent ? next : null);
    motion.ghosts.push(copy);
    tracks.push(fade(copy, 1, 0, window));
    // Inside a mark that moves it is carried along; its own place is the old one.
    const carried = moveOf(parent);
    if (carried || roll[1]) tracks.push(shift(copy, roll, [window[1], window[0]], carried ? [-carried[0], -carried[1]] : [0, 0]));
    if (copy.localName === 'line') follow(copy, 0);
  };
  /**
   * A live mark fading in over window.
   * @param {Element} element
   * @param {Window} window
   */
  const appear = (element, window) => {
    motion.keep(element);
    tracks.push(fade(element, 0, 1, window));
  };
  const shape = travel(motion, svg, from);
  for (const element of changes.added) appear(element, phase(element));
  for (const element of changes.changed) {
    const old = was.get(element);
    if (!old) continue;
    const before = leaves(old.copy);
    const after = leaves(styledCopy(element, true));
    const live = leaves(element);
    for (const [name, now] of after) {
      const mark = live.get(name);
      if (!mark) continue;
      const then = before.get(name);
      const window = shape && mark === shape ? LAND : phase(mark);
      if (!then) {
        appear(mark, window);
        continue;
      }
      const move = moveOf(mark);
      if (look(then, move ? [-move[0], -move[1]] : [0, 0]) === look(now, [0, 0])) continue;
      const parent = /** @type {Element} */ (mark.parentElement);
      if (mark.localName === 'text' && then.textContent !== now.textContent) {
        // New words roll in once the old have rolled out, never over them.
        const middle = (window[0] + window[1]) / 2;
        appear(mark, [middle, window[1]]);
        tracks.push(shift(mark, [0, ROLL], [middle, window[1]]));
        ghost(then, parent, mark.nextSibling, [window[0], middle], [0, -ROLL]);
      } else {
        appear(mark, window);
        ghost(then, parent, mark.nextSibling, window);
      }
    }
    for (const [name, then] of before) {
      if (!after.has(name)) ghost(then, element, null, phase(element));
    }
  }
  for (const element of changes.removed) {
    const old = was.get(element);
    if (old && old.parent && old.parent.isConnected) ghost(old.copy, old.parent, old.next, old.window);
  }
}

/**
 * The current mark travels from where it was to where it is: a ring of its
 * colour, which hides no text it passes. Gives the shape it lands on, which
 * shows its new look as it lands.
 * @param {Scene} motion
 * @param {SVGSVGElement} svg
 * @param {[number, number] | null} from
 */
function travel(motion, svg, from) {
  const to = svg.querySelector(CURRENT);
  const shape = to ? to.querySelector('circle, rect') : null;
  const b = to && anchor(to);
  if (!shape || !from || !b || Math.hypot(from[0] - b[0], from[1] - b[1]) <= 0.5) return shape;
  const traveller = /** @type {SVGElement} */ (styledCopy(shape));
  traveller.setAttribute('style', `stroke:${traveller.style.fill};stroke-width:4px;fill:none;stroke-dasharray:none`);
  ghostOf(traveller).setAttribute('data-travels', '');
  svg.append(traveller);
  motion.ghosts.push(traveller);
  motion.tracks.push(shift(traveller, [from[0] - b[0], from[1] - b[1]], EARLY), fade(traveller, 1, 0, LAND));
  return shape;
}

/**
 * Plays a motion's tracks over duration ms, the drawing's box marked
 * data-moving meanwhile; at the end, or when finished early, the ghosts
 * go and the marks are put back.
 * @param {Panel} panel
 * @param {Element} box
 * @param {Scene} motion
 * @param {number} duration
 */
function play(panel, box, motion, duration) {
  for (const track of motion.tracks) track(0);
  box.setAttribute('data-moving', '');
  const begun = performance.now();
  /** @type {() => void} */
  let resolve = () => {};
  /** @type {Promise<void>} */
  const done = new Promise((r) => { resolve = () => r(); });
  let frameId = 0;
  const finish = () => {
    cancelAnimationFrame(frameId);
    clearTimeout(timer);
    for (const copy of motion.ghosts) copy.remove();
    motion.restore();
    box.removeAttribute('data-moving');
    if (running.get(panel) === run) running.delete(panel);
    resolve();
  };
  /** @param {number} at */
  const step = (at) => {
    const t = Math.min(1, Math.max(0, (at - begun) / duration));
    for (const track of motion.tracks) track(t);
    if (t >= 1) finish();
    else frameId = requestAnimationFrame(step);
  };
  // Frames stop in a tab out of sight; the animation ends all the same.
  const timer = setTimeout(finish, duration + 250);
  const run = { finish, done };
  running.set(panel, run);
  frameId = requestAnimationFrame(step);
}
