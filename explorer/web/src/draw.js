// Drawing primitives shared by the techniques: the frame a drawing is laid
// out in, its caption, wrapped lines of text, arrow markers, a row of
// cells and the legend's samples. A drawing is laid out in CSS pixels for
// the width of its box and drawn at that width, never scaled (but in the
// presenting view, which scales it up), so its text keeps the size it was
// given; a new width draws it again.
import { svg, el, SVG } from './dom.js';
import { wrap } from './text.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').LegendEntry} LegendEntry */

/**
 * The scale its box shows a drawing at: 1, but larger in the presenting
 * view (page.css's --drawing-scale), for a drawing laid out for less room.
 * @param {Element | null} box
 */
function boxScale(box) {
  return (box && Number(getComputedStyle(box).getPropertyValue('--drawing-scale'))) || 1;
}

/** @param {Panel} panel */
export function drawingWidth(panel) {
  const box = panel.view.svg.parentElement;
  return Math.max(260, Math.floor((box ? box.clientWidth : 0) / boxScale(box)) || 640);
}

/**
 * Sizes a drawing (empty, as a moment's drawing starts) for its width
 * and height.
 * @param {SVGSVGElement} drawing
 * @param {number} width
 * @param {number} height
 */
export function frame(drawing, width, height) {
  drawing.setAttribute('viewBox', `0 0 ${width} ${height}`);
  drawing.setAttribute('width', String(width));
  drawing.setAttribute('height', String(height));
  drawing.style.width = `${width}px`;
}

/**
 * The scale a drawing's box shows it at.
 * @param {SVGSVGElement} drawing
 */
export const drawingScale = (drawing) => boxScale(drawing.parentElement);

/**
 * Scales a drawing on the page by the scale its box asks for (the
 * presenting view's), still fitting the box's height.
 * @param {SVGSVGElement} drawing
 * @param {number} scale
 */
export function scaleToBox(drawing, scale) {
  const box = drawing.parentElement;
  if (scale === 1) return;
  const [, , width, height] = (drawing.getAttribute('viewBox') || '0 0 0 0').split(' ').map(Number);
  const shown = !box || !box.clientHeight ? scale : Math.min(scale, box.clientHeight / height);
  drawing.setAttribute('width', String(width * shown));
  drawing.setAttribute('height', String(height * shown));
  drawing.style.width = `${width * shown}px`;
}

/**
 * Arrowheads for edges, one per kind, named prefix-arrow-KIND.
 * @param {Element} drawing
 * @param {string} prefix
 */
export function markers(drawing, prefix) {
  const defs = svg(drawing, 'defs');
  for (const kind of ['plain', 'lowered', 'bad', 'tree']) {
    const marker = svg(defs, 'marker', { id: `${prefix}-arrow-${kind}`, viewBox: '0 0 10 10', refX: 9,
      refY: 5, markerWidth: 9, markerHeight: 9, markerUnits: 'userSpaceOnUse', orient: 'auto-start-reverse' });
    svg(marker, 'path', { d: 'M0,0 L10,5 L0,10 z', class: `marker-${kind}` });
  }
}

/**
 * Lines of text one under the other, from the first line's baseline y.
 * @param {Element} drawing
 * @param {string[]} texts
 * @param {number} x
 * @param {number} y
 * @param {string} className
 * @param {number} step
 */
export function lines(drawing, texts, x, y, className, step) {
  const element = svg(drawing, 'text', { x, y, class: className });
  texts.forEach((t, k) => svg(element, 'tspan', { x, dy: k ? step : 0 }, t));
  return element;
}

export const CAPTION_LINE = 17;
const CAPTION_CHAR = 9;

/**
 * The height a caption takes past its first line.
 * @param {string} text
 * @param {number} width
 */
export function captionExtra(text, width) {
  return CAPTION_LINE * (wrap(text, width, CAPTION_CHAR).length - 1);
}

/**
 * The caption at the top of a drawing.
 * @param {Element} drawing
 * @param {string} text
 * @param {number} width
 */
export function caption(drawing, text, width) {
  lines(drawing, wrap(text, width, CAPTION_CHAR), 10, 20, 'caption', CAPTION_LINE);
}

/**
 * @typedef {object} Cell
 * @property {string} text
 * @property {string} [below]
 * @property {string} [className]
 * @property {Record<string, string | number>} data
 */

/**
 * A caption, cells in rows (whole bytes to a row where they fit, so bits
 * line up) and footer lines under them.
 * @param {SVGSVGElement} drawing
 * @param {number} width
 * @param {string} title
 * @param {Cell[]} cells
 * @param {string[]} footer
 */
export function drawCells(drawing, width, title, cells, footer) {
  const size = 34;
  const fits = Math.max(4, Math.floor((width - 24) / (size + 4)));
  const perRow = fits >= 8 ? fits - (fits % 8) : fits;
  const rows = Math.max(1, Math.ceil(cells.length / perRow));
  const rowHeight = size + 24;
  const extra = captionExtra(title, width);
  const footLines = footer.map((line) => wrap(line, width, 7.9));
  const footHeight = footLines.reduce((sum, l) => sum + 18 * l.length + 4, 0);
  frame(drawing, width, 44 + extra + rows * rowHeight + footHeight + 12);
  caption(drawing, title, width);
  cells.forEach((c, i) => {
    const x = 12 + (i % perRow) * (size + 4);
    const y = 40 + extra + Math.floor(i / perRow) * rowHeight;
    const group = svg(drawing, 'g', { class: `cell ${c.className || ''}`.trim(), ...c.data });
    svg(group, 'rect', { x, y, width: size, height: size, rx: 3 });
    svg(group, 'text', { x: x + size / 2, y: y + size / 2, class: 'char' }, c.text);
    if (c.below !== undefined) svg(group, 'text', { x: x + size / 2, y: y + size + 14, class: 'small' }, c.below);
  });
  let y = 44 + extra + rows * rowHeight + 16;
  for (const texts of footLines) {
    lines(drawing, texts, 12, y, 'footer', 18);
    y += 18 * texts.length + 4;
  }
}

/**
 * The legend: each entry's sample drawn with the very classes of the mark
 * it names, so it looks as the mark does, light or dark.
 * @param {HTMLElement} list
 * @param {LegendEntry[]} entries
 */
export function drawLegend(list, entries) {
  for (const [kind, className, text] of entries) {
    const item = el(list, 'li', { 'data-class': `${kind} ${className}`.trim() });
    const sample = /** @type {SVGSVGElement} */ (document.createElementNS(SVG, 'svg'));
    sample.setAttribute('viewBox', '0 0 34 18');
    sample.setAttribute('aria-hidden', 'true');
    item.appendChild(sample);
    if (kind === 'node') {
      svg(svg(sample, 'g', { class: `node ${className}` }), 'circle', { cx: 17, cy: 9, r: 7 });
    } else if (kind === 'edge') {
      svg(svg(sample, 'g', { class: `edge ${className}` }), 'path', { d: 'M2,9 L32,9' });
    } else if (kind === 'link') {
      svg(sample, 'line', { x1: 2, y1: 9, x2: 32, y2: 9, class: `link-line ${className}` });
    } else if (kind === 'cell') {
      svg(svg(sample, 'g', { class: `cell ${className}` }), 'rect', { x: 9, y: 1, width: 16, height: 16, rx: 2 });
    } else {
      svg(svg(sample, 'g', { class: 'node' }), 'text', { x: 17, y: 13, class: className, 'text-anchor': 'middle' },
        className === 'height' ? 'h' : '7');
    }
    el(item, 'span', {}, text);
  }
}

/**
 * The side table as one row of named fields, each [name, text, class].
 * @param {HTMLTableElement} table
 * @param {[string, string, string][]} fields
 */
export function fieldRow(table, fields) {
  const row = el(table, 'tr');
  for (const [name, text, className] of fields) {
    el(row, 'th', { scope: 'row' }, name);
    el(row, 'td', { class: className }, text);
  }
}
