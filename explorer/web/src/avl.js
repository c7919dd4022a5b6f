// The AVL tree: Brindlecot's insert_node and rotations, one step a key,
// drawn as the tree after the key with the rotation just made (zoom and
// pan for large trees); beside it the key's search path and the tree as
// text; in memory the avl_node records the step wrote, before and after.
import { el, svg } from './dom.js';
import { lazy } from './join.js';
import { frame, caption, captionExtra } from './draw.js';
import { memoryHeading } from './memory.js';
import { linesOf } from './lines.js';
import { madeBy, stepWrites } from './moments.js';
import { setUpZoom, freshZoom } from './zoom.js';
import { clamp, plural } from './text.js';
import { choice } from './ask.js';
import { randomInt, range } from './random.js';
import { ROTATION_NAMES } from './avl_json.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Step} Step */
/** @typedef {import('./avl_json').AvlRun} AvlRun */
/** @typedef {import('./avl_json').AvlNode} AvlNode */
/** @typedef {AvlRun['steps'][number]} AvlStep */
/** @typedef {Map<number, AvlNode>} Tree */

// The width of a key's character (a digit or '-') in ems, with room to
// spare: a label sized by it fits its circle.
const GLYPH = 0.7;

// A copy of the whole tree every SNAPSHOT steps, so that any step's tree
// is near one: a run keeps what each step changed, not the tree again.
const SNAPSHOT = 64;

/**
 * The tree after step k, for any k.
 * @param {AvlRun} data
 * @returns {(k: number) => Tree}
 */
export function avlTrees(data) {
  /** @type {Tree[]} */
  const snapshots = [];
  /** @type {Tree} */
  const nodes = new Map();
  data.steps.forEach((step, k) => {
    if (k % SNAPSHOT === 0) snapshots.push(new Map(nodes));
    for (const node of step.changed) nodes.set(node[0], node);
  });
  return (k) => {
    const tree = new Map(snapshots[Math.floor(k / SNAPSHOT)]);
    for (let s = Math.floor(k / SNAPSHOT) * SNAPSHOT; s <= k; s++) {
      for (const node of data.steps[s].changed) tree.set(node[0], node);
    }
    return tree;
  };
}

/**
 * The tree as the notes write it, "20:1 (10:0, −)", with the recorder's
 * mark for an empty subtree.
 * @param {Tree} tree
 * @param {number | null} key
 * @param {string} empty
 * @returns {string}
 */
export function shapeText(tree, key, empty) {
  const node = key === null ? undefined : tree.get(key);
  if (!node) return empty;
  const [k, height, left, right] = node;
  if (left === null && right === null) return `${k}:${height}`;
  return `${k}:${height} (${shapeText(tree, left, empty)}, ${shapeText(tree, right, empty)})`;
}

/**
 * @param {AvlRun} data
 * @returns {Step[]}
 */
export function avlSteps(data) {
  const treeAt = avlTrees(data);
  const last = data.steps.length - 1;
  // The changed nodes as they were before the step (null for the new one):
  // as the recorder read them where it gives them, for a rotation, else
  // from the tree before the step.
  /** @type {(step: AvlStep, k: number) => (AvlNode | null)[]} */
  const previous = (step, k) => {
    if (step.previous) return step.previous;
    const before = k > 0 ? treeAt(k - 1) : new Map();
    return step.changed.map((n) => before.get(n[0]) || null);
  };
  /**
   * What step k shows: the step whole, or at a walked line the tree as
   * insert_node's lines have left it so far.
   * @param {import('./types').Moment} moment
   * @param {number} k
   */
  const at = (moment, k) => {
    const step = data.steps[k];
    const before = k > 0 ? treeAt(k - 1) : new Map();
    if (!moment.line) return { step, tree: treeAt(k), previous: previous(step, k), before };
    return { ...stateAtLine(step, before, moment.line), before };
  };
  return data.steps.map((step, k) => ({
    ask: () => insertQuestion(step, k > 0 ? treeAt(k - 1) : new Map()),
    note: step.note,
    calls: step.calls,
    output: () => (k === last ? data.messages + data.printed : data.linesNote),
    label: step.note,
    atLine: true,
    draw: (drawing, moment) => {
      const shown = at(moment, k);
      drawTree(drawing, shown.step, shown.tree, moment, shown.previous);
    },
    table: (table, _extra, moment) => {
      const shown = at(moment, k);
      avlTable(table, shown.step, shown.tree, data.empty);
    },
    memory: (parent, moment) => {
      const shown = at(moment, k);
      return avlMemory(parent, shown.step, shown.previous, shown.before, treeAt, k, moment.line !== null);
    },
  }));
}

/**
 * An insertion at the line at place of its walk: the tree before it with
 * the writes of insert_node's lines up to that line ("node 60 left" =
 * "50"), the new node once a link points to it (into an empty tree, once
 * insert_node's leaf holds it); the root still the old
 * one, which the driver replaces only when insert_node returns, and shown
 * from the top of the tree that holds it (a rotation at the root lifts a
 * node over it before then); the rotation marked once its call has begun.
 * @param {AvlStep} step
 * @param {Tree} before
 * @param {import('./lines').Place} place
 * @returns {{ step: AvlStep, tree: Tree, previous: (AvlNode | null)[] }}
 */
export function stateAtLine(step, before, place) {
  const tree = new Map(before);
  const calls = step.calls;
  /** @type {Map<number, AvlNode | null>} */
  const was = new Map();
  for (const w of stepWrites(calls)) {
    if (!madeBy(w, place)) break;
    const found = /^node (-?\d+) (height|left|right)$/.exec(w.slot);
    if (!found) continue;
    const key = Number(found[1]);
    const old = tree.get(key) || (key === step.key ? /** @type {AvlNode} */ ([key, 0, null, null]) : undefined);
    if (!old) continue;
    if (!was.has(key)) was.set(key, before.get(key) || null);
    const node = /** @type {AvlNode} */ ([...old]);
    const field = { height: 1, left: 2, right: 3 }[/** @type {'height' | 'left' | 'right'} */ (found[2])];
    node[field] = w.value === 'null' ? null : Number(w.value);
    tree.set(key, node);
    for (const child of [node[2], node[3]]) {
      if (child === step.key && !tree.has(child)) {
        tree.set(child, [child, 0, null, null]);
        was.set(child, null);
      }
    }
  }
  const changed = [...was.keys()].map((key) => /** @type {AvlNode} */ (tree.get(key)));
  const previousNodes = [...was.values()];
  // The top of the tree that holds the old root.
  /** @type {Map<number, number>} */
  const parents = new Map();
  for (const node of tree.values()) for (const child of [node[2], node[3]]) if (child !== null) parents.set(child, node[0]);
  let root = rootOf(before);
  for (let hops = 0; root !== null && parents.has(root) && hops <= tree.size; hops++) root = /** @type {number} */ (parents.get(root));
  // Into an empty tree the new node is the whole tree once insert_node's
  // leaf holds it.
  const walked = linesOf(calls[0]);
  if (root === null && walked && !tree.has(step.key) && walked.locals.some(([at, k, value]) =>
    at <= place.index && walked.names[k][0].endsWith(' leaf') && value !== 'nullptr')) {
    tree.set(step.key, [step.key, 0, null, null]);
    changed.push([step.key, 0, null, null]);
    previousNodes.push(null);
  }
  if (root === null && tree.has(step.key)) root = step.key;
  const traced = linesOf(calls[0]);
  const rotating = step.rotation !== null && traced !== null && traced.frames
    .some(([at, , name]) => name !== undefined && /rotate/.test(traced.functions[name]) && madeBy({ call: 0, index: at }, place));
  return {
    step: { ...step, root, changed, rotation: rotating ? step.rotation : null },
    tree,
    previous: previousNodes,
  };
}

/**
 * The run's items: each key inserted, a step each, as the recorder
 * captions it.
 * @param {AvlRun} data
 * @returns {import('./types').Item[]}
 */
export function avlItems(data) {
  return data.steps.map((s, k) => ({ first: k, label: s.caption }));
}

/**
 * The steps whose insertion made a rotation.
 * @param {AvlRun} data
 */
export function avlRotations(data) {
  return data.steps.flatMap((s, k) => (s.rotation ? [k] : []));
}

/** Brindlecot's rotations with the textbook's name of the case each mends. */
const CASES = ['left-left', 'right-right', 'left-right', 'right-left'];
export const ROTATIONS = ROTATION_NAMES.map((name, k) => /** @type {const} */ ([name, `${name} (the ${CASES[k]} case)`]));

/**
 * Before an insertion: where the key lands, whether the tree rotates, and
 * which rotation at which node.
 * @param {AvlStep} step
 * @param {Tree} before the tree before the step
 * @returns {import('./types').Part[]}
 */
function insertQuestion(step, before) {
  if (step.failed) return [];
  /** @type {import('./types').Part[]} */
  const parts = [];
  if (before.size > 0) {
    // The free slots along the key's search path: where it could land.
    /** @type {[string, string][]} */
    const places = [['again', 'already in the tree: nothing changes']];
    for (const key of step.path) {
      const node = before.get(key);
      if (node && node[2] === null) places.push([`${key} left`, `the left child of ${key}`]);
      if (node && node[3] === null) places.push([`${key} right`, `the right child of ${key}`]);
    }
    const parent = step.path[step.path.length - 1];
    parts.push(choice(`Where does ${step.key} land?`, places,
      step.duplicate ? 'again' : `${parent} ${step.key < parent ? 'left' : 'right'}`,
      'from the root down, a key goes left of a greater key and right of a smaller one, until a free slot; ' +
        'a key already in the tree changes nothing'));
  }
  if (step.duplicate || before.size < 2) return parts;
  parts.push(choice(`Inserting ${step.key}: does the tree rotate?`, [['yes', 'yes'], ['no', 'no']],
    step.rotation ? 'yes' : 'no',
    'the tree rotates when, on the way back up from the new node, a node\'s subtrees differ in height by 2'));
  if (step.rotation) {
    /** @type {[string, string][]} */
    const options = [];
    for (const [name, label] of ROTATIONS) for (const at of step.path) options.push([`${name} ${at}`, `${label} at ${at}`]);
    parts.push(choice('Which rotation, at which node?', options, `${step.rotation} ${step.at}`,
      'the lowest unbalanced node on the path rotates: a single rotation when the new key went the same way ' +
        'twice below it (left-left, right-right), a double one when it turned (left-right, right-left)'));
  }
  return parts;
}

/**
 * The tree's nodes in order, each with its depth.
 * @param {Tree} tree
 * @param {number | null} root
 */
function inorder(tree, root) {
  /** @type {{ node: AvlNode, level: number }[]} */
  const places = [];
  let depth = 0;
  /** @type {(key: number | null, level: number) => void} */
  const walk = (key, level) => {
    const node = key === null ? undefined : tree.get(key);
    if (!node) return;
    walk(node[2], level + 1);
    places.push({ node, level });
    depth = Math.max(depth, level);
    walk(node[3], level + 1);
  };
  walk(root, 0);
  return { places, depth };
}

/**
 * @param {SVGSVGElement} drawing
 * @param {AvlStep} step
 * @param {Tree} tree
 * @param {import('./types').Moment} moment
 * @param {(AvlNode | null)[]} previous
 */
function drawTree(drawing, step, tree, moment, previous) {
  const { width, moved } = moment;
  const { places, depth } = inorder(tree, step.root);
  const columns = Math.max(places.length, 1);
  const levelGap = width < 500 ? 50 : 58;
  const text = step.caption;
  const extra = captionExtra(text, width);
  const top = 68 + extra;
  const height = top + levelGap * depth + 44;
  frame(drawing, width, height);
  const zoom = moment.zoom || freshZoom();
  const fit = Math.min((width - 20) / columns, 60);
  const widest = places.reduce((m, p) => Math.max(m, String(p.node[0]).length), 1);
  const maxScale = Math.max(60, GLYPH * 13 * widest + 30);
  // Unless zoomed, a tree too wide to read whole is drawn where its keys
  // can be read, around the step's key; Fit shows the whole shape.
  // Readable is where the longest key fits its circle at the 11 px floor.
  const readable = Math.max(34, GLYPH * 11 * widest + 12);
  const scale = clamp(zoom.scale || Math.max(fit, readable), fit, maxScale);
  const span = columns * scale;
  const column = new Map(places.map((p, c) => [p.node[0], c]));
  const focusKey = step.rotation ? step.lifted : step.key;
  if (span <= width - 20) {
    zoom.pan = (width - span) / 2;
  } else {
    const at = focusKey === null ? undefined : column.get(focusKey);
    if (!moved && at !== undefined) {
      // Follow the step: bring its key into view when it is out of it.
      const x = zoom.pan + (at + 0.5) * scale;
      if (x < 30 || x > width - 30) zoom.pan = width / 2 - (at + 0.5) * scale;
    }
    zoom.pan = clamp(zoom.pan, width - 10 - span, 10);
  }
  zoom.applied = scale;
  zoom.fit = fit;
  zoom.max = maxScale;
  zoom.readable = readable;
  /** @param {number} key */
  const x = (key) => zoom.pan + ((column.get(key) || 0) + 0.5) * scale;
  /** @param {number} level */
  const y = (level) => top + level * levelGap;
  const levels = new Map(places.map((p) => [p.node[0], p.level]));
  const links = svg(drawing, 'g', { class: 'links' });
  const nodes = svg(drawing, 'g', { class: 'nodes' });
  /** @param {number} px */
  const visible = (px) => px > -width && px < 2 * width;
  const added = step.duplicate || step.failed ? null : step.key;
  // The links this step made: a new node's, and each one a changed node
  // points to anew.
  const newLinks = new Set();
  step.changed.forEach((n, i) => {
    for (const side of /** @type {const} */ ([2, 3])) {
      const was = previous[i];
      if (n[side] !== null && (!was || was[side] !== n[side])) newLinks.add(`${n[0]}-${n[side]}`);
    }
  });
  let hidden = 0;
  for (const { node, level } of places) {
    const [key, heightOf, left, right] = node;
    const px = x(key);
    for (const child of [left, right]) {
      if (child === null) continue;
      const cx = x(child);
      if (!visible(px) && !visible(cx)) continue;
      svg(links, 'line', { x1: px.toFixed(1), y1: y(level), x2: cx.toFixed(1), y2: y(levels.get(child) || 0),
        class: `link-line${newLinks.has(`${key}-${child}`) ? ' new' : ''}`, 'data-from': key, 'data-to': child });
    }
    if (!visible(px)) continue;
    // The circle grows to hold its key at 13 px, short of the next column;
    // the text shrinks to fit it, down to 11 px.
    const label = String(key);
    const need = (GLYPH * 13 * label.length + 6) / 2;
    const r = clamp(Math.max(Math.min(17, scale * 0.45), Math.min(need, scale * 0.48)), 2.5, 60);
    const size = Math.min(13, (2 * r - 6) / (GLYPH * label.length));
    const classes = ['node'];
    if (key === added) classes.push('added');
    if (step.rotation && key === step.lifted) classes.push('lifted');
    if (step.rotation && key === step.at) classes.push('rotated');
    const group = svg(nodes, 'g', { class: classes.join(' '), 'data-key': key });
    svg(group, 'circle', { cx: px.toFixed(1), cy: y(level), r: r.toFixed(1) });
    if (size >= 11) {
      // The page's rules set a drawing's text size, so a smaller one is a class.
      svg(group, 'text', { x: px.toFixed(1), y: y(level), class: size >= 13 ? 'label' : `label size-${Math.floor(size)}` },
        label);
      if (scale >= 28) svg(group, 'text', { x: px.toFixed(1), y: y(level) + r + 13, class: 'height' }, `h ${heightOf}`);
    } else {
      hidden++;
      svg(group, 'title', {}, `key ${key}, height ${heightOf}`);
    }
  }
  svg(drawing, 'rect', { x: 0, y: 0, width, height: 46 + extra, class: 'caption-back' });
  caption(drawing, text, width);
  if (hidden > 0) {
    svg(drawing, 'text', { x: 10, y: 42 + extra, class: 'hint-text' },
      `${plural(places.length, 'node')}: zoom in (+) to read the keys`);
  } else if (span > width) {
    svg(drawing, 'text', { x: 10, y: 42 + extra, class: 'hint-text' },
      `${plural(places.length, 'node')}, part shown; Fit shows all`);
  }
}

/**
 * @param {HTMLTableElement} table
 * @param {AvlStep} step
 * @param {Tree} tree
 * @param {string} empty
 */
function avlTable(table, step, tree, empty) {
  const rows = [['key', String(step.key), 'key'], ['search path', step.path.join(' ') || '(empty tree)', 'path'],
    ['rebalancing', step.rebalancing, 'rebalancing']];
  for (const [title, text, className] of rows) {
    const row = el(table, 'tr');
    el(row, 'th', { scope: 'row' }, title);
    el(row, 'td', { class: className }, text);
  }
  const row = el(table, 'tr');
  el(row, 'th', { scope: 'row' }, 'tree');
  const cell = el(row, 'td', { class: 'shape' });
  if (tree.size <= 31) {
    cell.textContent = shapeText(tree, step.root, empty);
  } else {
    // A large tree as text would run for pages: it waits behind a summary.
    const details = el(cell, 'details');
    el(details, 'summary', {}, `${tree.size} nodes: the tree as text`);
    lazy(details, (shown) => {
      if (shown.childNodes.length === 1) el(shown, 'p', { class: 'shape-text' }, shapeText(tree, step.root, empty));
    });
  }
}

/**
 * One avl_node record, before and after where the step changed it.
 * @param {Element} parent
 * @param {AvlNode | null} before
 * @param {AvlNode} after
 * @param {string} title
 */
function nodeBox(parent, before, after, title) {
  const box = el(parent, 'div', { class: `node-box${before ? '' : ' new'}`, role: 'group', 'aria-label': title,
    'data-key': after[0] });
  el(box, 'div', { class: 'title' }, title);
  const fields = el(box, 'dl');
  const names = ['key', 'height', 'left', 'right'];
  names.forEach((name, f) => {
    el(fields, 'dt', {}, name);
    const dd = el(fields, 'dd', { 'data-field': name });
    /** @param {number | null} v */
    const shown = (v) => (v === null ? 'nullptr' : f >= 2 ? `\u2192 node ${v}` : String(v));
    if (before && before[f] !== after[f]) {
      el(dd, 'span', { class: 'was' }, shown(before[f]));
      el(dd, 'span', { class: 'now' }, shown(after[f]));
      el(dd, 'span', { class: 'sr' }, ' (changed)');
    } else {
      el(dd, 'span', { class: 'now' }, shown(after[f]));
    }
  });
  return box;
}

/**
 * The root before a step: the one key of the earlier tree that no node
 * points to.
 * @param {Tree} before
 */
function rootOf(before) {
  const children = new Set();
  for (const node of before.values()) {
    if (node[2] !== null) children.add(node[2]);
    if (node[3] !== null) children.add(node[3]);
  }
  for (const key of before.keys()) if (!children.has(key)) return key;
  return null;
}

/**
 * @param {HTMLElement} parent
 * @param {AvlStep} step
 * @param {(AvlNode | null)[]} previous
 * @param {Tree} before
 * @param {(k: number) => Tree} treeAt
 * @param {number} k
 * @param {boolean} atLine shown at a walked line: the records so far
 */
function avlMemory(parent, step, previous, before, treeAt, k, atLine) {
  memoryHeading(parent, `avl_node records this step wrote ${atLine ? 'so far' : ''}, before and after`.replace('  ', ' '));
  const boxes = el(parent, 'div', { class: 'nodes' });
  step.changed.forEach((after, i) => {
    const was = previous[i];
    nodeBox(boxes, was, after, was ? `node ${after[0]}` : `node ${after[0]}, new from make_node`);
  });
  if (step.changed.length === 0) el(boxes, 'p', {}, 'No record changed.');
  const all = el(parent, 'details', { class: 'all-nodes' });
  el(all, 'summary', {}, 'Every avl_node of the tree after this step');
  lazy(all, (shown) => {
    if (shown.querySelector('.nodes')) return;
    const tree = treeAt(k);
    const list = el(shown, 'div', { class: 'nodes' });
    for (const { node } of inorder(tree, rootOf(tree)).places) nodeBox(list, null, node, `node ${node[0]}`).classList.remove('new');
  });
  const rootBefore = k > 0 ? rootOf(before) : null;
  // The driver's root takes insert_node's result only once it returns.
  const root = atLine ? rootBefore : step.root;
  el(parent, 'p', { class: 'root' }, `root \u2192 ${root === null ? 'nullptr' : `node ${root}`}` +
    (rootBefore !== root && k > 0 ? ` (was node ${rootBefore})` : ''));
  const changedText = step.changed.map((n, i) => {
    const was = previous[i];
    if (!was) return `new node ${n[0]}`;
    const parts = [];
    if (was[1] !== n[1]) parts.push(`height ${was[1]} to ${n[1]}`);
    if (was[2] !== n[2]) parts.push(`left ${was[2] ?? 'nullptr'} to ${n[2] ?? 'nullptr'}`);
    if (was[3] !== n[3]) parts.push(`right ${was[3] ?? 'nullptr'} to ${n[3] ?? 'nullptr'}`);
    return `node ${n[0]}: ${parts.join(', ')}`;
  });
  return `The tree's avl_node records (key, height, left, right) that this step changed${atLine ? ' up to this line' : ''}` +
    `${changedText.length ? `: ${changedText.join('; ')}` : ': none'}.`;
}

/**
 * n different keys from 1 to 99.
 * @param {number} n
 */
function distinctKeys(n) {
  const keys = new Set();
  while (keys.size < n) keys.add(randomInt(1, 99));
  return [...keys];
}

/** @type {import('./types').Technique<AvlRun>} */
export const avl = {
  command: 'avl',
  steps: avlSteps,
  items: avlItems,
  landmark: { name: 'rotation', steps: avlRotations },
  legend: [
    ['node', 'added', 'key just inserted'], ['node', 'lifted', 'node the rotation lifted'],
    ['node', 'rotated', 'node the rotation was made at'], ['link', 'new', 'link this step made'],
    ['text', 'height', 'h: the node\'s height'],
  ],
  examples: [
    ['Brindlecot\'s keys (built in)', null],
    ['single_rotate_left: two steps to the left', '30 20 10\n'],
    ['single_rotate_right: two steps to the right', '10 20 30\n'],
    ['double_rotate_left: left, then right', '30 10 20\n'],
    ['double_rotate_right: right, then left', '10 30 20\n'],
    ['Keys in ascending order (1 to 31): it stays balanced', () => `${range(1, 31).join(' ')}\n`],
    ['A key inserted twice', '5 3 8 3\n'],
    ['The 32-bit extremes and negative keys', '0 -2147483648 2147483647 -1 1\n'],
    ['1,000 keys in ascending order', () => `${range(1, 1000).join(' ')}\n`],
  ],
  random: () => `${Array.from({ length: 12 }, () => randomInt(1, 99)).join(' ')}\n`,
  exercises: ROTATIONS.map(([name, label], k) => /** @type {import('./types').Exercise} */ ([
    label.replace(`${name} (`, '').replace(')', '').replace(/^./, (c) => c.toUpperCase()) + `: ${name}`,
    () => {
      // Three keys in the case's order, then a few more that land anywhere.
      const [a, b, c] = distinctKeys(3).sort((x, y) => x - y);
      const order = [[c, b, a], [a, b, c], [c, a, b], [a, c, b]][k];
      return `${[...order, ...distinctKeys(2)].join(' ')}\n`;
    }])),
  mainCalls: [...ROTATION_NAMES, 'insert_node'],
  rows: 3,
  drawingRole: 'img',
  setUp: setUpZoom,
  afterRun: (panel) => { panel.own.zoom = freshZoom(); },
};
