// Making page and SVG elements, and the values the programs print
// specially (INF, -1), which carry their bit patterns on hover or focus.
import { bits32 } from './text.js';

export const SVG = 'http://www.w3.org/2000/svg';

/** @typedef {Record<string, string | number | boolean | null | undefined>} Attributes */

/**
 * An HTML element with its attributes (null, undefined and false left out)
 * and text, appended to parent when there is one.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {Element | null} parent
 * @param {K} tag
 * @param {Attributes} [attributes]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[K]}
 */
export function el(parent, tag, attributes, text) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value !== undefined && value !== null && value !== false) element.setAttribute(key, String(value));
  }
  if (text !== undefined) element.textContent = text;
  if (parent) parent.appendChild(element);
  return element;
}

/**
 * An SVG element, likewise.
 * @param {Element} parent
 * @param {string} name
 * @param {Attributes} [attributes]
 * @param {string} [text]
 * @returns {SVGElement}
 */
export function svg(parent, name, attributes, text) {
  const element = /** @type {SVGElement} */ (document.createElementNS(SVG, name));
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value !== undefined && value !== null && value !== false) element.setAttribute(key, String(value));
  }
  if (text !== undefined) element.textContent = text;
  parent.appendChild(element);
  return element;
}

/** @param {Element} element */
export function clear(element) {
  element.replaceChildren();
}

/**
 * The element a selector finds under root; its absence is a fault of the
 * page's own markup, so it throws rather than going on with nothing.
 * @template {Element} [E=HTMLElement]
 * @param {ParentNode} root
 * @param {string} selector
 * @returns {E}
 */
export function find(root, selector) {
  const found = root.querySelector(selector);
  if (!found) throw new Error(`the page has no ${selector}`);
  return /** @type {E} */ (/** @type {unknown} */ (found));
}

let specialCount = 0;

/**
 * A value the programs print specially: as they print it, a button whose
 * tip gives its meaning and bits.
 * @param {Element} parent
 * @param {string} text
 * @param {number} value
 * @param {string} meaning
 */
export function special(parent, text, value, meaning) {
  const id = `bits-${++specialCount}`;
  const button = el(parent, 'button', { type: 'button', class: 'special', 'aria-describedby': id }, text);
  el(button, 'span', { class: 'bits', id }, `${meaning}: ${bits32(value)}`);
  return button;
}

/**
 * A distance as print_distance writes it; INF and values past 2^31 - 1
 * (which it prints as negative) carry their bits.
 * @param {Element} parent
 * @param {string} text
 */
export function distanceSlot(parent, text) {
  if (text === 'INF') return special(parent, 'INF', 0xFFFFFFFF, 'INF, 0xFFFFFFFF, every bit set');
  const value = Number(text);
  if (value < 0) {
    return special(parent, text, value, `${value >>> 0} as unsigned, printed as ${text} by %3d`);
  }
  return el(parent, 'span', { title: bits32(value) }, text);
}

/**
 * A 32-bit slot of visited or path.
 * @param {Element} parent
 * @param {number} value
 */
export function intSlot(parent, value) {
  if (value === -1) return special(parent, '-1', -1, "-1 in two's complement, every bit set");
  return el(parent, 'span', { title: bits32(value) }, String(value));
}
