// Drawings to take away: the step's drawing as a standalone SVG (the
// page's computed look written into it, so it reads as shown, light or
// dark) or as a PNG at twice the screen's scale; every step's drawing as
// SVG files in a zip (stored, with CRC-32) or as one printable page with
// each step's note. Nothing is fetched: the files are made in the page.
import { el, find, SVG } from './dom.js';
import { plural } from './text.js';
import { styledCopy } from './styled.js';
import { finishMotion } from './motion.js';

/** @typedef {import('./types').Panel} Panel */

/** The most steps Save all steps draws: a run past it would take minutes. */
export const MOST_STEPS = 20000;

/**
 * The drawing as a standalone SVG file's text: its size, a background of
 * the page's paper, a title saying the step, and each look once in a
 * style element (named from prefix) rather than on every element.
 * @param {SVGSVGElement} drawing
 * @param {string} prefix
 */
export function drawingFile(drawing, prefix = 's') {
  const copy = styledCopy(drawing);
  const [, , width, height] = (drawing.getAttribute('viewBox') || '0 0 0 0').split(' ').map(Number);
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
 * A PNG of an SVG file's text, drawn through an image on a canvas of
 * factor times its size.
 * @param {string} file
 * @param {number} width
 * @param {number} height
 * @param {number} factor
 * @returns {Promise<Blob>}
 */
export async function pngOf(file, width, height, factor) {
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(file)}`;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(width * factor);
  canvas.height = Math.round(height * factor);
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))),
    'image/png'));
}

// ---- a zip of stored files ----

const CRC_TABLE = Uint32Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

/**
 * The CRC-32 of bytes, as zip and PNG reckon it.
 * @param {Uint8Array} bytes
 */
export function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

/**
 * A zip archive of files stored as they are (no compression), every one
 * dated date; names in ASCII.
 * @param {{ name: string, bytes: Uint8Array }[]} files
 * @param {Date} date
 * @returns {Uint8Array<ArrayBuffer>}
 */
export function zip(files, date) {
  const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
  const day = ((Math.max(date.getFullYear(), 1980) - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
  const encoder = new TextEncoder();
  /** @type {Uint8Array[]} */
  const parts = [];
  /** @type {Uint8Array[]} */
  const central = [];
  let offset = 0;
  for (const { name, bytes } of files) {
    const title = encoder.encode(name);
    const crc = crc32(bytes);
    // The fields a local header and a central entry share, from "version
    // needed" on: version 1.0, no flags, stored, time, date, CRC, sizes,
    // name length, no extra field.
    const shared = [[10, 2], [0, 2], [0, 2], [time, 2], [day, 2], [crc, 4], [bytes.length, 4], [bytes.length, 4],
      [title.length, 2], [0, 2]];
    parts.push(record([[0x04034b50, 4], ...shared]), title, bytes);
    central.push(record([[0x02014b50, 4], [20, 2], ...shared, [0, 2], [0, 2], [0, 2], [0, 4], [offset, 4]]), title);
    offset += 30 + title.length + bytes.length;
  }
  const size = central.reduce((sum, part) => sum + part.length, 0);
  const end = record([[0x06054b50, 4], [0, 2], [0, 2], [files.length, 2], [files.length, 2], [size, 4], [offset, 4], [0, 2]]);
  const whole = new Uint8Array(offset + size + end.length);
  let at = 0;
  for (const part of [...parts, ...central, end]) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

/**
 * Little-endian fields, each [value, bytes].
 * @param {number[][]} fields
 */
function record(fields) {
  const bytes = new Uint8Array(fields.reduce((sum, [, size]) => sum + size, 0));
  const view = new DataView(bytes.buffer);
  let at = 0;
  for (const [value, size] of fields) {
    if (size === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value >>> 0, true);
    at += size;
  }
  return bytes;
}

// ---- the controls ----

/**
 * Hands the browser a file to save.
 * @param {string} name
 * @param {Blob} blob
 */
function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = el(null, 'a', { href: url, download: name });
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

/** How many drawings Save all steps makes between two looks at the page. */
const CHUNK = 100;

/**
 * Every step's drawing as an SVG file, drawn a hundred at a time in a
 * hidden drawing beside the shown one (so it has the shown one's width and
 * look, and the shown one stays as it is), saying how far it has come;
 * null when a new run came meanwhile.
 * @param {Panel} panel
 * @param {(k: number) => string} prefix
 * @param {(done: number) => void} progress
 * @param {boolean} light in the light look, whatever the system's (for paper)
 * @returns {Promise<string[] | null>}
 */
async function everyDrawing(panel, prefix, progress, light) {
  const { svg } = panel.view;
  const { steps, data } = panel;
  const hidden = /** @type {SVGSVGElement} */ (svg.cloneNode(false));
  for (const name of ['id', 'tabindex', 'role', 'aria-roledescription']) hidden.removeAttribute(name);
  hidden.setAttribute('aria-hidden', 'true');
  hidden.classList.add('drawing-copy');
  if (light) hidden.classList.add('light-look');
  svg.after(hidden);
  /** @type {string[]} */
  const files = [];
  try {
    while (files.length < steps.length) {
      if (panel.data !== data) return null;
      // Each step whole, as after its last line, whichever line is walked.
      /** @type {import('./types').Moment} */
      const at = { line: null, call: null, width: panel.drawnWidth || 640, asking: false, moved: false, chosen: null,
        zoom: panel.own.zoom ? { ...panel.own.zoom } : null };
      for (const end = Math.min(steps.length, files.length + CHUNK); files.length < end;) {
        const k = files.length;
        hidden.replaceChildren();
        steps[k].draw(hidden, at);
        hidden.setAttribute('aria-label', `Step ${k + 1} of ${steps.length}: ${steps[k].label}`);
        files.push(drawingFile(hidden, prefix(k)));
      }
      progress(files.length);
      await painted();
    }
    return files;
  } finally {
    hidden.remove();
  }
}

/** @param {string} text */
const escaped = (text) => text.replace(/[&<>"]/g, (c) => `&${{ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot' }[c]};`);

/**
 * One page with the legend and every step's drawing and note, to print as
 * a handout: light, as paper is, in a dark page too.
 * @param {Panel} panel
 * @param {string[]} drawings drawn in the light look
 */
function printablePage(panel, drawings) {
  const tab = find(document, `#tab-${panel.command} .long`).textContent || panel.command;
  const probe = el(document.body, 'div', { class: 'light-look' });
  const body = getComputedStyle(probe);
  const [ink, paper] = [body.color, body.backgroundColor];
  probe.remove();
  // The legend as the light look draws it.
  const { legend } = panel.view;
  legend.classList.add('light-look');
  const samples = styledCopy(legend);
  legend.classList.remove('light-look');
  samples.removeAttribute('id');
  samples.removeAttribute('class');
  const total = panel.steps.length;
  const steps = panel.steps.map((step, k) => {
    const note = step.list
      ? `<p>${escaped(step.list[0])}</p><ul>${step.list[1].map((item) => `<li>${escaped(item)}</li>`).join('')}</ul>`
      : `<p>${escaped(step.note)}</p>`;
    return `<section><h2>Step ${k + 1} of ${total}</h2><div class="note">${note}</div>\n${drawings[k]}</section>`;
  });
  const input = panel.ran ? panel.ran.text : '';
  return `<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Explorer: ${escaped(tab)}, every step</title>` +
    `<style>:root{color-scheme:light}body{margin:1.5rem;font:14px/1.45 system-ui,sans-serif;color:${ink};` +
    `background:${paper}}` +
    'h1{font-size:1.3rem}h2{font-size:1rem;margin:0 0 .3rem}section{break-inside:avoid;margin:0 0 1.5rem}' +
    '.note{font-family:ui-monospace,monospace}.note p,.note ul{margin:0 0 .4rem}svg{display:block;max-width:100%;height:auto}' +
    '.legend{list-style:none;padding:0;margin:0 0 1.5rem;display:flex;flex-wrap:wrap;gap:.3rem 1.2rem}' +
    '.legend li{display:flex;align-items:center;gap:.4rem}.legend svg{width:34px;height:18px}' +
    'pre{white-space:pre-wrap}*{print-color-adjust:exact;-webkit-print-color-adjust:exact}</style></head>\n<body>' +
    `<h1>Explorer: ${escaped(tab)}, every step</h1><h2>The input</h2><pre>${escaped(input)}</pre>\n` +
    `<h2>What the marks mean</h2><ul class="legend">${samples.innerHTML}</ul>\n${steps.join('\n')}` +
    '\n</body></html>\n';
}

/**
 * Waits until the page has shown what it says before a long piece of work.
 * @returns {Promise<void>}
 */
const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

/**
 * Sets up the panel's Save drawing and Save all steps.
 * @param {Panel} panel
 */
export function setUpSave(panel) {
  const { command, view } = panel;
  const box = find(view.run.closest('.controls') || document, '.takeaway');
  const one = /** @type {HTMLButtonElement} */ (find(box, '.save-drawing'));
  const oneFormat = /** @type {HTMLSelectElement} */ (find(box, '.save-format'));
  const all = /** @type {HTMLButtonElement} */ (find(box, '.save-all'));
  const allFormat = /** @type {HTMLSelectElement} */ (find(box, '.save-all-format'));
  const said = find(box, '.saved');
  for (const [element, name] of /** @type {[Element, string][]} */ ([[one, 'save-drawing'], [oneFormat, 'save-format'],
    [all, 'save-all'], [allFormat, 'save-all-format'], [said, 'saved']])) element.id = `${command}-${name}`;
  /** @param {boolean} busy */
  const busy = (busy) => { one.disabled = all.disabled = busy; };
  one.addEventListener('click', async () => {
    if (!panel.steps.length) return;
    const name = `${command}-step-${panel.index + 1}`;
    // The step as it stands, not a frame of its motion.
    finishMotion(panel);
    const file = drawingFile(view.svg);
    if (oneFormat.value === 'svg') {
      download(`${name}.svg`, new Blob([file], { type: 'image/svg+xml' }));
      said.textContent = `Saved ${name}.svg`;
      return;
    }
    busy(true);
    try {
      const [, , width, height] = (view.svg.getAttribute('viewBox') || '0 0 0 0').split(' ').map(Number);
      download(`${name}.png`, await pngOf(file, width, height, 2 * (window.devicePixelRatio || 1)));
      said.textContent = `Saved ${name}.png`;
    } catch (error) {
      said.textContent = `The PNG could not be made: ${error instanceof Error ? error.message : error}`;
    } finally {
      busy(false);
    }
  });
  all.addEventListener('click', async () => {
    const total = panel.steps.length;
    if (!total) return;
    if (total > MOST_STEPS) {
      said.textContent = `This run has ${total.toLocaleString('en')} steps; Save all steps takes up to ` +
        `${MOST_STEPS.toLocaleString('en')}.`;
      return;
    }
    busy(true);
    said.textContent = `Drawing ${plural(total, 'step')}\u2026`;
    await painted();
    try {
      const digits = Math.max(String(total).length, 2);
      const zipped = allFormat.value === 'zip';
      const drawings = await everyDrawing(panel, zipped ? () => 's' : (k) => `s${k}-`,
        (done) => { said.textContent = `Drawn ${done} of ${plural(total, 'step')}\u2026`; }, !zipped);
      if (!drawings) {
        said.textContent = 'A new run came before every step was drawn: nothing was saved.';
      } else if (zipped) {
        const encoder = new TextEncoder();
        const files = drawings.map((file, k) => ({ name: `${command}-step-${String(k + 1).padStart(digits, '0')}.svg`,
          bytes: encoder.encode(file) }));
        download(`${command}-steps.zip`, new Blob([zip(files, new Date())], { type: 'application/zip' }));
        said.textContent = `Saved ${command}-steps.zip: ${plural(total, 'drawing')}`;
      } else {
        download(`${command}-steps.html`, new Blob([printablePage(panel, drawings)], { type: 'text/html' }));
        said.textContent = `Saved ${command}-steps.html: open it and print it for a handout`;
      }
    } finally {
      busy(false);
    }
  });
}
