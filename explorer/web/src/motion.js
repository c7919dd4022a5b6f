// Moving pictures: a new step's static drawing is drawn at once, and for
// 200 to 400 ms a layer over it, hidden from readers and pointers, moves
// from the drawing that was on screen to the new one. Marks keep their
// identity by data-key, data-node, data-slot, data-position, data-text
// and data-from/data-to: a mark that moved glides to its new place with
// its links following, marks that changed look cross-fade in turn (the
// marks themselves, then edges and links, then distances, heights and
// the footer's running value), changed text rolls, and the current mark
// travels to the next. Then the layer goes and the static drawing, never
// touched, shows. Off under prefers-reduced-motion or the Motion switch.
import { SVG, find } from './dom.js';
import { styledCopy } from './styled.js';
import { IDENTITY } from './join.js';

/** @typedef {import('./types').Panel} Panel */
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
/** @type {WeakMap<Panel, { data: any, index: number }>} */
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
function motionWanted() {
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
  const box = /** @type {HTMLInputElement} */ (find(panel.view.run.closest('.controls') || document, '.motion'));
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
 * Draws the panel's step with draw; a new step of the same run, drawn at
 * the same width, moves there from the drawing on screen. A redraw for a
 * zoom or pan (moved), a new run or a hidden drawing never moves.
 * @param {Panel} panel
 * @param {() => void} draw
 * @param {boolean} [moved]
 */
export function drawStep(panel, draw, moved) {
  finishMotion(panel);
  const { svg } = panel.view;
  const last = drawn.get(panel);
  const moves = !moved && wanted && last !== undefined && last.data === panel.data && last.index !== panel.index &&
    svg.getClientRects().length > 0 && svg.getElementsByTagName('*').length <= MOST_ELEMENTS;
  const before = moves ? styledCopy(svg) : null;
  const width = panel.drawnWidth;
  draw();
  drawn.set(panel, { data: panel.data, index: panel.index });
  if (before && panel.drawnWidth === width && svg.getElementsByTagName('*').length <= MOST_ELEMENTS) {
    // The static drawing is on screen already: a fault in its motion
    // must not cost the learner the rest of the step.
    try {
      animate(panel, before, styledCopy(svg));
    } catch (error) {
      console.error('the step could not move:', error);
    }
  }
}

/**
 * Each element's name across two drawings: its keys, or its kind and
 * place under its parent's name.
 * @param {Element} root
 */
function names(root) {
  /** @type {Map<string, Element>} */
  const byName = new Map();
  /** @type {Map<Element, string>} */
  const nameOf = new Map();
  /** @type {Set<string>} */
  const keyed = new Set();
  /** @type {(parent: Element, name: string) => void} */
  const walk = (parent, parentName) => {
    /** @type {Map<string, number>} */
    const counts = new Map();
    for (const child of parent.children) {
      const keys = IDENTITY.filter((a) => child.hasAttribute(a)).map((a) => `${a}=${child.getAttribute(a)}`);
      if (child.localName === 'title' || child.localName === 'defs') continue;
      let name;
      if (keys.length) {
        name = `${child.localName}[${keys.join(' ')}]`;
        keyed.add(name);
      } else {
        const kind = `${child.localName}.${(child.getAttribute('class') || '').split(' ')[0]}`;
        const n = counts.get(kind) || 0;
        counts.set(kind, n + 1);
        name = `${parentName}/${kind}#${n}`;
      }
      byName.set(name, child);
      nameOf.set(child, name);
      if (child.localName !== 'text') walk(child, name);
    }
  };
  walk(root, '');
  return { byName, nameOf, keyed };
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
 * @param {Element} element
 * @param {number} from
 * @param {number} to
 * @param {Window} window
 * @returns {Track}
 */
function fade(element, from, to, window) {
  const style = /** @type {SVGElement} */ (element).style;
  const base = Number(style.opacity || 1);
  return (t) => { style.opacity = String(base * (from + (to - from) * eased(t, window))); };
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
 * The animation from the drawing that was on screen (before) to the one
 * drawn now (after), both styled copies, in a layer over the drawing.
 * @param {Panel} panel
 * @param {SVGSVGElement} before
 * @param {SVGSVGElement} after
 */
function animate(panel, before, after) {
  const { svg } = panel.view;
  const box = svg.parentElement;
  if (!box) return;
  const old = names(before);
  const now = names(after);
  /** @type {Track[]} */
  const tracks = [];
  /** @type {Map<string, [number, number]>} how far each keyed mark has to come, old place less new */
  const moves = new Map();
  for (const [name, element] of now.byName) {
    const was = old.byName.get(name);
    if (!was || !now.keyed.has(name)) continue;
    const a = anchor(was);
    const b = anchor(element);
    if (a && b && Math.hypot(a[0] - b[0], a[1] - b[1]) > 0.5) moves.set(name, [a[0] - b[0], a[1] - b[1]]);
  }
  /** @param {Element} element in after or before */
  const moveOf = (element) => {
    const table = now.nameOf.has(element) ? now.nameOf : old.nameOf;
    for (let e = /** @type {Element | null} */ (element); e && e !== after && e !== before; e = e.parentElement) {
      const move = moves.get(/** @type {string} */ (table.get(e)));
      if (move) return move;
    }
    return null;
  };
  // A node's move by the key its links name it by.
  /** @type {Map<string, [number, number]>} */
  const nodeMoves = new Map();
  for (const [name, move] of moves) {
    const element = /** @type {Element} */ (now.byName.get(name));
    const key = element.getAttribute('data-key') ?? element.getAttribute('data-node');
    if (key !== null) nodeMoves.set(key, move);
  }
  for (const [name, move] of moves) tracks.push(shift(/** @type {Element} */ (now.byName.get(name)), move, MOVE));
  // A link's ends follow its nodes; one that the step took away follows
  // them from where they were.
  /**
   * @param {Element} line
   * @param {number} from 1 for a link of after (it comes from the old place), 0 for one of before
   */
  const follow = (line, from) => {
    const a = nodeMoves.get(line.getAttribute('data-from') || '') || [0, 0];
    const b = nodeMoves.get(line.getAttribute('data-to') || '') || [0, 0];
    if (!a[0] && !a[1] && !b[0] && !b[1]) return;
    const at = ['x1', 'y1', 'x2', 'y2'].map((name) => Number(line.getAttribute(name)));
    tracks.push((t) => {
      const k = from - eased(t, MOVE);
      [a[0], a[1], b[0], b[1]].forEach((d, i) => line.setAttribute(['x1', 'y1', 'x2', 'y2'][i], (at[i] + d * k).toFixed(2)));
    });
  };
  for (const line of after.querySelectorAll('line[data-from]')) follow(line, 1);
  /**
   * A mark of before, shown over after as it was, fading out over window
   * and rolling away to roll.
   * @param {Element} was
   * @param {Window} window
   * @param {[number, number]} [roll]
   * @param {Element} [over] its new look, which it is drawn just over
   */
  const ghost = (was, window, roll = [0, 0], over) => {
    const copy = /** @type {Element} */ (was.cloneNode(true));
    copy.setAttribute('data-was', '');
    const parentName = old.nameOf.get(/** @type {Element} */ (was.parentElement));
    const parent = over ? /** @type {Element} */ (over.parentElement) : (parentName && now.byName.get(parentName)) || after;
    if (over) over.after(copy);
    else parent.append(copy);
    tracks.push(fade(copy, 1, 0, window));
    // Inside a mark that moves it is carried along; its own place is the old one.
    const carried = moveOf(parent);
    if (carried || roll[1]) tracks.push(shift(copy, roll, [window[1], window[0]],
      carried ? [-carried[0], -carried[1]] : [0, 0]));
    if (copy.localName === 'line') follow(copy, 0);
    return copy;
  };
  // The current mark travels from where it was to where it is, and
  // shows its new look as it lands.
  const current = '[data-node].current, [data-position].current, [data-slot].current';
  const from = before.querySelector(current);
  const to = after.querySelector(current);
  const shape = to && from && old.nameOf.get(from) !== now.nameOf.get(to) ? to.querySelector('circle, rect') : null;
  const a = from && anchor(from);
  const b = to && anchor(to);
  if (shape && a && b) {
    // A ring of the current mark's colour, which hides no text it passes.
    const traveller = /** @type {SVGElement} */ (shape.cloneNode(false));
    const style = traveller.style;
    Object.assign(style, { stroke: style.fill, strokeWidth: '4px', fill: 'none', strokeDasharray: 'none' });
    traveller.setAttribute('data-travels', '');
    after.append(traveller);
    tracks.push(shift(traveller, [a[0] - b[0], a[1] - b[1]], EARLY), fade(traveller, 1, 0, LAND));
  }
  // Marks that came, went or changed.
  for (const [name, element] of now.byName) {
    const was = old.byName.get(name);
    if (!was) {
      const parent = /** @type {Element} */ (element.parentElement);
      if (parent !== after && !old.byName.has(now.nameOf.get(parent) || '')) continue;
      tracks.push(fade(element, 0, 1, phase(element)));
      continue;
    }
    const leaf = element.localName === 'text' || element.children.length === 0;
    if (!leaf) continue;
    const move = moveOf(element);
    const kept = look(was, move ? [-move[0], -move[1]] : [0, 0]) === look(element, [0, 0]);
    if (kept) continue;
    const window = element === shape ? LAND : phase(element);
    if (element.localName === 'text' && was.textContent !== element.textContent) {
      // New words roll in once the old have rolled out, never over them.
      const middle = (window[0] + window[1]) / 2;
      tracks.push(fade(element, 0, 1, [middle, window[1]]), shift(element, [0, ROLL], [middle, window[1]]));
      ghost(was, [window[0], middle], [0, -ROLL], element);
    } else {
      tracks.push(fade(element, 0, 1, window));
      ghost(was, window, [0, 0], element);
    }
  }
  for (const [name, was] of old.byName) {
    if (now.byName.has(name)) continue;
    const parentName = old.nameOf.get(/** @type {Element} */ (was.parentElement));
    if (parentName && !now.byName.has(parentName)) continue;
    ghost(was, phase(was));
  }
  if (tracks.length === 0) return;
  const layer = document.createElementNS(SVG, 'svg');
  for (const name of ['viewBox', 'width', 'height']) layer.setAttribute(name, svg.getAttribute(name) || '');
  layer.setAttribute('class', 'motion-layer');
  layer.setAttribute('aria-hidden', 'true');
  for (const element of after.querySelectorAll('title, defs')) element.remove();
  // Its marks keep their classes only as words: no rule of the page, and
  // no search of the drawing's marks, finds them.
  for (const element of after.querySelectorAll('*')) {
    const classes = element.getAttribute('class');
    if (classes !== null) element.setAttribute('data-class', classes);
    for (const name of ['class', 'id', 'tabindex', 'role']) element.removeAttribute(name);
  }
  layer.append(...after.childNodes);
  const there = svg.getBoundingClientRect();
  const frame = box.getBoundingClientRect();
  const shown = getComputedStyle(svg);
  Object.assign(layer.style, { left: `${there.left - frame.left - box.clientLeft + box.scrollLeft}px`,
    top: `${there.top - frame.top - box.clientTop + box.scrollTop}px`, background: shown.backgroundColor,
    borderRadius: shown.borderRadius });
  const speed = panel.timer ? Math.min(1, 2 / (Number(panel.view.speed.value) || 2)) : 1;
  const duration = (moves.size ? 400 : 300) * speed;
  for (const track of tracks) track(0);
  box.append(layer);
  const opacity = svg.style.opacity;
  svg.style.opacity = '0';
  const begun = performance.now();
  /** @type {() => void} */
  let resolve = () => {};
  /** @type {Promise<void>} */
  const done = new Promise((r) => { resolve = () => r(); });
  let frameId = 0;
  const finish = () => {
    cancelAnimationFrame(frameId);
    clearTimeout(timer);
    layer.remove();
    svg.style.opacity = opacity;
    if (running.get(panel) === run) running.delete(panel);
    resolve();
  };
  /** @param {number} at */
  const step = (at) => {
    const t = Math.min(1, Math.max(0, (at - begun) / duration));
    for (const track of tracks) track(t);
    if (t >= 1) finish();
    else frameId = requestAnimationFrame(step);
  };
  // Frames stop in a tab out of sight; the animation ends all the same.
  const timer = setTimeout(finish, duration + 250);
  const run = { finish, done };
  running.set(panel, run);
  frameId = requestAnimationFrame(step);
}
