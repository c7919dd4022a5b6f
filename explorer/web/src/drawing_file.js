// A drawing as a file to take away: a standalone SVG with the page's
// computed look written into it (so it reads as shown, light or dark),
// and as an image to draw on a canvas, for a PNG or a moving picture's frame.
import { SVG } from './dom.js';
import { styledCopy } from './styled.js';

/**
 * The drawing as a standalone SVG file's text: its size, a background of
 * the page's paper, a title saying the step, and each look once in a
 * style element (named from prefix) rather than on every element.
 * @param {SVGSVGElement} drawing
 * @param {string} prefix
 */
export function drawingFile(drawing, prefix = 's') {
  const copy = styledCopy(drawing);
  const [width, height] = drawingSize(drawing);
  copy.setAttribute('width', String(width));
  copy.setAttribute('height', String(height));
  for (const name of ['tabindex', 'role', 'aria-roledescription', 'aria-label', 'aria-hidden', 'id', 'class']) {
    copy.removeAttribute(name);
  }
  for (const element of copy.querySelectorAll('[tabindex], [role]')) {
    element.removeAttribute('tabindex');
    element.removeAttribute('role');
  }
  /** @type {Map<string, string>} */
  const looks = new Map();
  for (const element of copy.querySelectorAll('[style]')) {
    const look = /** @type {string} */ (element.getAttribute('style'));
    if (!looks.has(look)) looks.set(look, `${prefix}${looks.size}`);
    element.classList.add(/** @type {string} */ (looks.get(look)));
    element.removeAttribute('style');
  }
  const style = document.createElementNS(SVG, 'style');
  style.textContent = [...looks].map(([look, name]) => `.${name}{${look}}`).join('\n');
  const back = document.createElementNS(SVG, 'rect');
  for (const [name, value] of [['width', '100%'], ['height', '100%'], ['fill', getComputedStyle(drawing).backgroundColor]]) {
    back.setAttribute(name, value);
  }
  const title = document.createElementNS(SVG, 'title');
  title.textContent = drawing.getAttribute('aria-label') || '';
  copy.prepend(title, style, back);
  return new XMLSerializer().serializeToString(copy);
}

/**
 * The drawing's size in its own units (CSS pixels at 1x), from its viewBox.
 * @param {SVGSVGElement} drawing
 * @returns {[number, number]}
 */
export function drawingSize(drawing) {
  const [, , width, height] = (drawing.getAttribute('viewBox') || '0 0 0 0').split(' ').map(Number);
  return [width, height];
}

/**
 * An SVG file's text as an image, ready to draw on a canvas.
 * @param {string} file
 */
export async function imageOf(file) {
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(file)}`;
  await image.decode();
  return image;
}

/**
 * A PNG of an SVG file's text at factor times its size.
 * @param {string} file
 * @param {[number, number]} size
 * @param {number} factor
 * @returns {Promise<Blob>}
 */
export async function pngOf(file, [width, height], factor) {
  const image = await imageOf(file);
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(width * factor);
  canvas.height = Math.round(height * factor);
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).drawImage(image, 0, 0, canvas.width, canvas.height);
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))),
    'image/png'));
}
