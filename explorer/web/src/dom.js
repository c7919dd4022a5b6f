// Making page and SVG elements, and a value shown with its bit pattern on
// hover or focus (the techniques say which: INF, -1).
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
