// A keyed join: a pane's live elements brought to match a fresh drawing
// of the same pane. Each live element whose key matches stays, changed
// only where its attributes or text differ; the rest come or go. So a move
// touches only what changed, and the focus, a pane's scroll, an open
// disclosure and a screen reader's place stay where they were. A mark's
// key is what it draws (a node, an edge from → to, a tree key, a slot),
// else its kind and its place among its parent's children of that kind.
// Cost: O(n log n) for a join of n elements.

/** The attributes that name what a mark draws, the same in every moment. */
export const IDENTITY = ['data-key', 'data-node', 'data-slot', 'data-position', 'data-text', 'data-from', 'data-to',
  'data-depth', 'data-call', 'data-line', 'data-source'];

/** Attributes the learner sets on a live element (an opened disclosure), which a join leaves as they are. */
const KEPT = new Set(['open']);

/**
 * What a join did, outermost elements only: an element counted as changed
 * changed as a whole (its attributes, a leaf's text, or a drawn text's
 * lines).
 * @typedef {object} Changes
 * @property {Element[]} added
 * @property {Element[]} changed
 * @property {Element[]} removed
 */

/**
 * Called with each live element just before a join changes or removes
 * it, while it still looks as it did.
 * @typedef {(element: Element) => void} Before
 */

/** @type {WeakMap<Element, (details: HTMLDetailsElement) => void>} */
const fills = new WeakMap();
let listening = false;

/**
 * A disclosure whose content is made when it opens (a large tree as text,
 * a whole file): fill is called on the live element each time it opens,
 * and again after a join while it stays open.
 * @param {HTMLDetailsElement} details
 * @param {(details: HTMLDetailsElement) => void} fill
 */
export function lazy(details, fill) {
  fills.set(details, fill);
  if (listening) return;
  listening = true;
  // toggle does not bubble; a listener on the capture path hears it.
  document.addEventListener('toggle', (event) => {
    const target = /** @type {HTMLDetailsElement} */ (event.target);
    const found = fills.get(target);
    if (found && target.open) found(target);
  }, true);
}

const IDENTIFYING = new Set(IDENTITY);

/**
 * Each child's key among its siblings.
 * @param {Node} parent
 * @returns {[string, ChildNode][]}
 */
function keyed(parent) {
  /** @type {Map<string, number>} */
  const counts = new Map();
  /** @type {[string, ChildNode][]} */
  const out = [];
  for (let child = parent.firstChild; child; child = child.nextSibling) {
    let kind;
    if (child.nodeType !== Node.ELEMENT_NODE) {
      kind = `#${child.nodeName}`;
    } else {
      const element = /** @type {Element} */ (child);
      let ids = '';
      let className = '';
      // Names, then values: far quicker than walking the Attr objects.
      for (const name of element.getAttributeNames()) {
        if (IDENTIFYING.has(name)) ids += ` ${name}=${element.getAttribute(name)}`;
        else if (name === 'class') className = /** @type {string} */ (element.getAttribute(name));
      }
      // Attributes come in the order the drawing set them, the same for
      // the same kind of mark.
      kind = ids ? `${element.localName}[${ids}]` : `${element.localName}.${className.split(' ', 1)[0]}`;
    }
    const n = counts.get(kind) || 0;
    counts.set(kind, n + 1);
    out.push([n ? `${kind}#${n}` : kind, child]);
  }
  return out;
}

/**
 * Whether live has fresh's attributes, in the same order.
 * @param {Element} live
 * @param {Element} fresh
 */
function sameAttributes(live, fresh) {
  const had = live.getAttributeNames();
  const wanted = fresh.getAttributeNames();
  if (had.length !== wanted.length) return false;
  for (let k = 0; k < had.length; k++) {
    if (had[k] !== wanted[k] || live.getAttribute(had[k]) !== fresh.getAttribute(had[k])) return false;
  }
  return true;
}

/**
 * Sets live's attributes to fresh's, in fresh's order (so the two read
 * alike as text too), but those the learner sets.
 * @param {Element} live
 * @param {Element} fresh
 */
function syncAttributes(live, fresh) {
  const had = live.getAttributeNames();
  const wanted = fresh.getAttributeNames();
  if (had.length === wanted.length && had.every((name, k) => name === wanted[k])) {
    for (const name of wanted) {
      const value = /** @type {string} */ (fresh.getAttribute(name));
      if (!KEPT.has(name) && live.getAttribute(name) !== value) live.setAttribute(name, value);
    }
    return;
  }
  for (const name of had) if (!KEPT.has(name)) live.removeAttribute(name);
  for (const name of wanted) if (!KEPT.has(name)) live.setAttribute(name, /** @type {string} */ (fresh.getAttribute(name)));
}

/**
 * Whether an element draws nothing inside it but text.
 * @param {Element} element
 */
const leaf = (element) => element.childElementCount === 0;

/**
 * The entries of a list of numbers that form its longest ascending run
 * (not necessarily adjacent), as positions in the list. O(n log n).
 * @param {number[]} values
 */
function longestAscending(values) {
  /** @type {number[]} the position of the last entry of the best run of each length */
  const ends = [];
  /** @type {number[]} */
  const before = new Array(values.length).fill(-1);
  values.forEach((value, k) => {
    let low = 0;
    let high = ends.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (values[ends[middle]] < value) low = middle + 1;
      else high = middle;
    }
    if (low > 0) before[k] = ends[low - 1];
    ends[low] = k;
  });
  /** @type {Set<number>} */
  const run = new Set();
  for (let k = ends.length ? ends[ends.length - 1] : -1; k >= 0; k = before[k]) run.add(k);
  return run;
}

/**
 * Brings live's children to fresh's, moving fresh's new nodes into live.
 * The children kept move as little as they can: those in the longest run
 * already in fresh's order stay, the others move.
 * @param {Element} live
 * @param {Element} fresh
 * @param {Changes | null} changes null inside an element already counted as changed
 * @param {Before | undefined} before
 */
function joinChildren(live, fresh, changes, before) {
  /** @type {Map<string, ChildNode>} */
  const old = new Map(keyed(live));
  /** @type {ChildNode[]} */
  const order = [];
  /** @type {Map<ChildNode, number>} */
  const kept = new Map();
  for (const [key, child] of keyed(fresh)) {
    const match = old.get(key);
    if (match && match.nodeName === child.nodeName) {
      old.delete(key);
      kept.set(match, order.length);
      order.push(match);
      if (match.nodeType === Node.ELEMENT_NODE) {
        update(/** @type {Element} */ (match), /** @type {Element} */ (child), changes, before);
      } else if (match.nodeValue !== child.nodeValue) {
        if (changes && before) before(live);
        match.nodeValue = child.nodeValue;
        if (changes) changes.changed.push(live);
        changes = null;
      }
    } else {
      if (changes && child.nodeType === Node.ELEMENT_NODE) changes.added.push(/** @type {Element} */ (child));
      order.push(child);
    }
  }
  for (const gone of old.values()) {
    if (changes && gone.nodeType === Node.ELEMENT_NODE) {
      if (before) before(/** @type {Element} */ (gone));
      changes.removed.push(/** @type {Element} */ (gone));
    }
    gone.remove();
  }
  // What is left of live is the kept children in their old order.
  const places = [...live.childNodes].map((child) => /** @type {number} */ (kept.get(child)));
  if (places.length === order.length && places.every((place, k) => place === k)) return;
  const staying = new Set([...longestAscending(places)].map((k) => order[places[k]]));
  /** @type {ChildNode | null} */
  let next = null;
  for (let k = order.length - 1; k >= 0; k--) {
    const child = order[k];
    if (!staying.has(child)) live.insertBefore(child, next);
    next = child;
  }
}

/**
 * @param {Element} live
 * @param {Element} fresh
 * @param {Changes | null} changes
 * @param {Before | undefined} before
 */
function update(live, fresh, changes, before) {
  const leaves = leaf(live) && leaf(fresh);
  const same = sameAttributes(live, fresh);
  // A drawn text changes as one mark, its lines (tspans) with it.
  const differs = changes !== null && (!same || (leaves ? live.textContent !== fresh.textContent
    : live.localName === 'text' && live.innerHTML !== fresh.innerHTML));
  if (differs && changes && before) before(live);
  if (!same) syncAttributes(live, fresh);
  if (differs && changes) changes.changed.push(live);
  const inner = differs ? null : changes;
  if (leaves) {
    const text = fresh.textContent;
    if (live.textContent !== text) live.textContent = text;
  } else {
    joinChildren(live, fresh, inner, before);
  }
  const fill = fills.get(fresh);
  if (fill) fills.set(live, fill);
  else fills.delete(live);
  if (fill && /** @type {HTMLDetailsElement} */ (live).open) fill(/** @type {HTMLDetailsElement} */ (live));
}

/**
 * Brings live (its attributes and everything in it) to match fresh, a
 * drawing of the same pane made apart; fresh's new nodes move into live,
 * so fresh is spent. Gives what changed.
 * @param {Element} live
 * @param {Element} fresh
 * @param {Before} [before]
 * @returns {Changes}
 */
export function join(live, fresh, before) {
  /** @type {Changes} */
  const changes = { added: [], changed: [], removed: [] };
  syncAttributes(live, fresh);
  joinChildren(live, fresh, changes, before);
  return changes;
}

/**
 * A detached copy of a pane's element with its attributes and nothing
 * inside, for drawing a pane apart and joining it to the live one.
 * @template {Element} E
 * @param {E} live
 * @returns {E}
 */
export function blank(live) {
  return /** @type {E} */ (live.cloneNode(false));
}
