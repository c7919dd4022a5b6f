// A keyed join: a pane's live elements brought to match a fresh drawing
// of the same pane. Each live element whose key matches stays, changed
// only where its attributes or text differ; the rest come or go. So a move
// touches only what changed, and the focus, a pane's scroll, an open
// disclosure and a screen reader's place stay where they were. A mark's
// key is what it draws (a node, an edge from → to, a tree key, a slot),
// else its kind and its place among its parent's children of that kind.
// Cost: O(elements of the fresh drawing) per join.

/** The attributes that name what a mark draws, the same in every moment. */
export const IDENTITY = ['data-key', 'data-node', 'data-slot', 'data-position', 'data-text', 'data-from', 'data-to',
  'data-depth', 'data-call', 'data-line', 'data-source'];

/** Attributes the learner sets on a live element (an opened disclosure), which a join leaves as they are. */
const KEPT = new Set(['open']);

/**
 * What a join did, outermost elements only: an element counted as changed
 * changed as a whole (its attributes, or a leaf's text).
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
  for (const child of parent.childNodes) {
    let kind;
    if (child.nodeType !== Node.ELEMENT_NODE) {
      kind = `#${child.nodeName}`;
    } else {
      const element = /** @type {Element} */ (child);
      const ids = IDENTITY.filter((a) => element.hasAttribute(a)).map((a) => `${a}=${element.getAttribute(a)}`);
      kind = ids.length ? `${element.localName}[${ids.join(' ')}]`
        : `${element.localName}.${(element.getAttribute('class') || '').split(' ')[0]}`;
    }
    const n = counts.get(kind) || 0;
    counts.set(kind, n + 1);
    out.push([`${kind}#${n}`, child]);
  }
  return out;
}

/**
 * An element's attribute names in order, but those the learner sets.
 * @param {Element} element
 */
const namesOf = (element) => element.getAttributeNames().filter((name) => !KEPT.has(name));

/**
 * Whether live has fresh's attributes, in the same order.
 * @param {Element} live
 * @param {Element} fresh
 */
function sameAttributes(live, fresh) {
  const wanted = namesOf(fresh);
  const had = namesOf(live);
  return wanted.length === had.length &&
    wanted.every((name, k) => name === had[k] && live.getAttribute(name) === fresh.getAttribute(name));
}

/**
 * Sets live's attributes to fresh's, in fresh's order (so the two read
 * alike as text too).
 * @param {Element} live
 * @param {Element} fresh
 */
function syncAttributes(live, fresh) {
  const wanted = namesOf(fresh);
  const had = namesOf(live);
  if (wanted.length === had.length && wanted.every((name, k) => name === had[k])) {
    for (const name of wanted) {
      const value = /** @type {string} */ (fresh.getAttribute(name));
      if (live.getAttribute(name) !== value) live.setAttribute(name, value);
    }
    return;
  }
  for (const name of had) live.removeAttribute(name);
  for (const name of wanted) live.setAttribute(name, /** @type {string} */ (fresh.getAttribute(name)));
}

/**
 * Whether an element draws nothing inside it but text.
 * @param {Element} element
 */
const leaf = (element) => element.childElementCount === 0;

/**
 * Brings live's children to fresh's, moving fresh's new nodes into live.
 * @param {Element} live
 * @param {Element} fresh
 * @param {Changes | null} changes null inside an element already counted as changed
 * @param {Before | undefined} before
 */
function joinChildren(live, fresh, changes, before) {
  /** @type {Map<string, ChildNode>} */
  const old = new Map(keyed(live));
  let cursor = live.firstChild;
  for (const [key, child] of keyed(fresh)) {
    const match = old.get(key);
    /** @type {ChildNode} */
    let placed = child;
    if (match && match.nodeName === child.nodeName) {
      old.delete(key);
      placed = match;
      if (match.nodeType === Node.ELEMENT_NODE) {
        update(/** @type {Element} */ (match), /** @type {Element} */ (child), changes, before);
      } else if (match.nodeValue !== child.nodeValue) {
        if (changes && before) before(live);
        match.nodeValue = child.nodeValue;
        if (changes) changes.changed.push(live);
        changes = null;
      }
    } else if (changes && child.nodeType === Node.ELEMENT_NODE) {
      changes.added.push(/** @type {Element} */ (child));
    }
    if (placed === cursor) cursor = cursor.nextSibling;
    else live.insertBefore(placed, cursor);
  }
  for (const gone of old.values()) {
    if (changes && gone.nodeType === Node.ELEMENT_NODE) {
      if (before) before(/** @type {Element} */ (gone));
      changes.removed.push(/** @type {Element} */ (gone));
    }
    gone.remove();
  }
}

/**
 * @param {Element} live
 * @param {Element} fresh
 * @param {Changes | null} changes
 * @param {Before | undefined} before
 */
function update(live, fresh, changes, before) {
  const differs = changes !== null && (!sameAttributes(live, fresh) ||
    (leaf(live) && leaf(fresh) && live.textContent !== fresh.textContent));
  if (differs && changes && before) before(live);
  syncAttributes(live, fresh);
  if (differs && changes) changes.changed.push(live);
  const inner = differs ? null : changes;
  if (leaf(live) && leaf(fresh)) {
    if (live.textContent !== fresh.textContent) live.textContent = fresh.textContent;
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
