// Walking a run by other grains than the step: the items a run is made of
// (which one holds a step, where the next and the previous start), the
// marked steps a learner jumps between (an AVL run's rotations), the calls
// of one step, and the item number a learner types, read strictly. Pure,
// so it is tested under node.

/** @typedef {import('./types').Item} Item */

/**
 * The items of a run made of a list (strings, integers), from its steps,
 * each tagged with the element of list it is of (step.item): an item
 * starts at its first step and is named by its call of the program's
 * function called name, or by its note without one.
 * @template {{ calls: { name: string, text: string }[], note: string }} T
 * @param {T[]} list
 * @param {{ item?: number }[]} steps
 * @param {string} name
 * @returns {Item[]}
 */
export function listItems(list, steps, name) {
  /** @type {number[]} */
  const firsts = [];
  steps.forEach((step, k) => {
    if (step.item !== undefined && firsts[step.item] === undefined) firsts[step.item] = k;
  });
  return list.map((element, n) => {
    const call = element.calls.find((c) => c.name === name);
    return { first: firsts[n], label: call ? call.text : element.note };
  });
}

/**
 * The place of the last of length ascending values at or before index
 * (value k being valueAt(k)): -1 for none.
 * @param {number} length
 * @param {(k: number) => number} valueAt
 * @param {number} index
 */
function lastAtOrBefore(length, valueAt, index) {
  let low = 0;
  let high = length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (valueAt(middle) <= index) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

/**
 * The number (from 0) of the item that holds step index: the last one
 * that starts at or before it; -1 when none does.
 * @param {Item[]} items in the order of their steps
 * @param {number} index
 */
export function itemAt(items, index) {
  return lastAtOrBefore(items.length, (k) => items[k].first, index);
}

/**
 * The first step of the item after the one that holds index, or null at
 * the last item.
 * @param {Item[]} items
 * @param {number} index
 */
export function nextItem(items, index) {
  const k = itemAt(items, index) + 1;
  return k < items.length ? items[k].first : null;
}

/**
 * The first step of the item before the one that holds index, or null at
 * the first item: from the middle of an item it goes to the one before,
 * not back to its own start.
 * @param {Item[]} items
 * @param {number} index
 */
export function previousItem(items, index) {
  const k = itemAt(items, index) - 1;
  return k >= 0 ? items[k].first : null;
}

/**
 * The first marked step after index, or null.
 * @param {number[]} marked ascending step numbers
 * @param {number} index
 */
export function nextMarked(marked, index) {
  const k = lastAtOrBefore(marked.length, (j) => marked[j], index) + 1;
  return k < marked.length ? marked[k] : null;
}

/**
 * The last marked step before index, or null.
 * @param {number[]} marked ascending step numbers
 * @param {number} index
 */
export function previousMarked(marked, index) {
  const k = lastAtOrBefore(marked.length, (j) => marked[j], index - 1);
  return k >= 0 ? marked[k] : null;
}

/**
 * The call by places from chosen among a step's count calls, or null past
 * either end: the walk stays inside the step.
 * @param {number | null} chosen null when no call is shown
 * @param {number} count
 * @param {number} by
 */
export function otherCall(chosen, count, by) {
  if (chosen === null) return null;
  const to = chosen + by;
  return to >= 0 && to < count ? to : null;
}

/**
 * What the item control says beside the number of item k: how many there
 * are and what item k is.
 * @param {Item[]} items
 * @param {number} k
 */
export function itemOf(items, k) {
  const item = items[k];
  return item ? `of ${items.length}: ${item.label}` : `of ${items.length}`;
}

/**
 * The item number a learner typed, read strictly: a whole number from 1
 * to count, digits only (a minus allowed, to say a negative one is out of
 * range), with blanks around it. Gives the item's number from 0, or the
 * message that says what was wrong.
 * @param {string} typed
 * @param {number} count
 * @returns {{ item: number } | { error: string }}
 */
export function readItemNumber(typed, count) {
  const text = typed.trim();
  const range = count === 1 ? 'the run has 1 item, item 1' : `type one from 1 to ${count}`;
  if (text === '') return { error: `The item number is empty: ${range}.` };
  if (!/^-?[0-9]+$/.test(text)) return { error: `The item number "${text}" is not a whole number: ${range}.` };
  const number = Number(text);
  if (number < 1 || number > count) {
    return { error: `The item number ${text} is out of range: ${count === 1 ? range : `the run has ${count} items, ${range}`}.` };
  }
  return { item: number - 1 };
}
