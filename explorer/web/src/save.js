// The Save controls: the step's drawing as an SVG or a PNG at twice the
// screen's scale; a range of steps (every step unless From step and To
// step say otherwise) as SVG files in a zip, as one printable page, or as
// an animated GIF with the motion between steps at Play's speed. A save
// that takes a while says how far it has come and can be stopped, and
// the page answers meanwhile. Nothing is fetched: the files are made in
// the page.
import { el, find } from './dom.js';
import { plural } from './text.js';
import { finishMotion, motionWanted } from './motion.js';
import { drawingFile, drawingSize, imageOf, pngOf } from './drawing_file.js';
import { printablePage } from './handout.js';
import { stepFrames } from './step_frames.js';
import { gifWriter } from './gif.js';
import { zipStored } from './zip.js';
import { readRange, motionTimes, stepDelay } from './save_plan.js';

/** @typedef {import('./types').Panel} Panel */

/** The most steps Save all steps draws: a run past it would take minutes. */
export const MOST_STEPS = 20000;
/** The most steps an animated GIF holds: each is a frame or more of pixels. */
export const MOST_GIF_STEPS = 1000;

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

// ---- long work that the page answers through ----

/** How long a save works before the page has its turn, in ms. */
const SLICE = 40;
/** A save longer than this says how far it has come, and can be stopped. */
const SHOWN_AFTER = 100;
/** How often that is said again, in ms (it is read out as a status). */
const SAID_EVERY = 250;

/** The page's turn: what came meanwhile (a click, a key, a paint) is done. */
const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * A long save's clock and its Stop control: breathe gives the page its
 * turn once a slice of work is done, and past SHOWN_AFTER shows Stop and
 * says how far the work has come.
 * @param {HTMLElement} said
 * @param {HTMLButtonElement} stop
 * @param {HTMLElement} after where the focus goes back to when Stop goes
 */
function longWork(said, stop, after) {
  const began = performance.now();
  let slice = began;
  let saidAt = -Infinity;
  let stopped = false;
  const press = () => { stopped = true; };
  stop.addEventListener('click', press);
  return {
    get stopped() { return stopped; },
    /** @param {() => string} saying how far the work has come */
    async breathe(saying) {
      const now = performance.now();
      if (now - slice < SLICE) return;
      if (now - began > SHOWN_AFTER) {
        stop.hidden = false;
        if (now - saidAt >= SAID_EVERY) {
          said.textContent = saying();
          saidAt = now;
        }
      }
      await turn();
      slice = performance.now();
    },
    end() {
      stop.removeEventListener('click', press);
      if (document.activeElement === stop) after.focus();
      stop.hidden = true;
    },
  };
}

// ---- the files of many steps ----

/**
 * What a range of steps is called: in a file's name (empty for every
 * step) and in a sentence.
 * @param {{ from: number, to: number }} range
 * @param {number} total
 */
function rangeNames({ from, to }, total) {
  const whole = from === 0 && to === total - 1;
  return { file: whole ? '' : `-${from + 1}-to-${to + 1}`,
    of: whole ? `of ${total.toLocaleString('en')}` : `of steps ${(from + 1).toLocaleString('en')} to ${(to + 1).toLocaleString('en')}` };
}

/**
 * The drawings of the range as SVG files' texts, in the light look or as
 * shown; null when stopped.
 * @param {Panel} panel
 * @param {{ from: number, to: number }} range
 * @param {boolean} light
 * @param {(k: number) => string} prefix each file's names for its looks
 * @param {ReturnType<typeof longWork>} work
 * @param {() => boolean} going
 */
async function drawings(panel, range, light, prefix, work, going) {
  const { of } = rangeNames(range, panel.steps.length);
  /** @type {string[]} */
  const files = [];
  for (const { k, drawing } of stepFrames(panel, { ...range, light, rate: null })) {
    if (!going()) return null;
    files.push(drawingFile(drawing, prefix(k)));
    await work.breathe(() => `Drawing step ${(k + 1).toLocaleString('en')} ${of}\u2026`);
  }
  return going() ? files : null;
}

/**
 * The range as an animated GIF at Play's speed: each step's drawing as
 * shown, at its size, held for the step's time, and with motion on the
 * frames of its motion from the step before. Every frame is as large as
 * the range's largest drawing, a smaller one on the drawing's paper round
 * it. Null when stopped.
 * @param {Panel} panel
 * @param {{ from: number, to: number }} range
 * @param {ReturnType<typeof longWork>} work
 * @param {() => boolean} going
 */
async function animation(panel, range, work, going) {
  const { of } = rangeNames(range, panel.steps.length);
  const rate = Number(panel.view.speed.value) || 2;
  let [width, height] = [0, 0];
  for (const { k, drawing } of stepFrames(panel, { ...range, light: false, rate: null })) {
    if (!going()) return null;
    const [w, h] = drawingSize(drawing);
    [width, height] = [Math.max(width, Math.ceil(w)), Math.max(height, Math.ceil(h))];
    await work.breathe(() => `Measuring step ${(k + 1).toLocaleString('en')} ${of}\u2026`);
  }
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [width, height];
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: true }));
  /** @param {SVGSVGElement} drawing */
  const pixels = async (drawing) => {
    const image = await imageOf(drawingFile(drawing));
    context.fillStyle = getComputedStyle(drawing).backgroundColor;
    context.fillRect(0, 0, width, height);
    const [w, h] = drawingSize(drawing);
    context.drawImage(image, 0, 0, w, h);
    return context.getImageData(0, 0, width, height);
  };
  const gif = gifWriter();
  // A step's drawing waits for its delay until it is known whether a
  // motion follows it, which takes part of its time.
  /** @type {ImageData | null} */
  let settled = null;
  for (const { k, drawing, motion } of stepFrames(panel, { ...range, light: false, rate: motionWanted() ? rate : null })) {
    const saying = () => `Drawing step ${(k + 1).toLocaleString('en')} ${of}\u2026`;
    if (!going()) return null;
    if (motion) {
      const { still, between } = motionTimes(rate, motion.ms);
      if (settled) gif.frame(settled, still);
      settled = null;
      for (const [t, delay] of between) {
        motion.pose(t);
        gif.frame(await pixels(drawing), delay);
        await work.breathe(saying);
        if (!going()) return null;
      }
    } else {
      if (settled) gif.frame(settled, stepDelay(rate));
      settled = await pixels(drawing);
      await work.breathe(saying);
    }
  }
  if (!going() || !settled) return null;
  gif.frame(settled, stepDelay(rate));
  return gif.bytes();
}

// ---- the controls ----

/**
 * Sets up the panel's Save drawing and Save all steps.
 * @param {Panel} panel
 */
export function setUpSave(panel) {
  const { command, view } = panel;
  const box = find(panel.section, '.takeaway');
  const one = /** @type {HTMLButtonElement} */ (find(box, '.save-drawing'));
  const oneFormat = /** @type {HTMLSelectElement} */ (find(box, '.save-format'));
  const all = /** @type {HTMLButtonElement} */ (find(box, '.save-all'));
  const allFormat = /** @type {HTMLSelectElement} */ (find(box, '.save-all-format'));
  const from = /** @type {HTMLInputElement} */ (find(box, '.save-from'));
  const to = /** @type {HTMLInputElement} */ (find(box, '.save-to'));
  const stop = /** @type {HTMLButtonElement} */ (find(box, '.save-stop'));
  const said = find(box, '.saved');
  for (const [element, name] of /** @type {[Element, string][]} */ ([[one, 'save-drawing'], [oneFormat, 'save-format'],
    [all, 'save-all'], [allFormat, 'save-all-format'], [from, 'save-from'], [to, 'save-to'], [stop, 'save-stop'],
    [said, 'saved']])) element.id = `${command}-${name}`;
  for (const field of [from, to]) {
    field.setAttribute('aria-describedby', said.id);
    field.addEventListener('input', () => field.removeAttribute('aria-invalid'));
  }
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
      download(`${name}.png`, await pngOf(file, drawingSize(view.svg), 2 * (window.devicePixelRatio || 1)));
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
    for (const field of [from, to]) field.removeAttribute('aria-invalid');
    const range = readRange(from.value, to.value, total);
    if ('error' in range) {
      (range.field === 'from' ? from : to).setAttribute('aria-invalid', 'true');
      said.textContent = `${range.error} Nothing was saved.`;
      return;
    }
    const count = range.to - range.from + 1;
    const format = allFormat.value;
    const gif = format === 'gif';
    const most = gif ? MOST_GIF_STEPS : MOST_STEPS;
    if (count > most) {
      /** @param {number} n */
      const number = (n) => n.toLocaleString('en');
      const steps = count === total ? `This run has ${number(count)} steps`
        : `Steps ${number(range.from + 1)} to ${number(range.to + 1)} are ${number(count)} steps`;
      said.textContent = `${steps}; ${gif ? 'an animated GIF' : 'Save all steps'} takes up to ${number(most)}` +
        `${gif || count < total ? ': choose fewer in From step and To step' : ''}.`;
      return;
    }
    busy(true);
    const work = longWork(said, stop, all);
    const { data } = panel;
    const going = () => !work.stopped && panel.data === data;
    const { file: suffix } = rangeNames(range, total);
    const digits = Math.max(String(total).length, 2);
    said.textContent = `Drawing ${count === 1 ? '1 step' : `${count.toLocaleString('en')} steps`}\u2026`;
    try {
      /** @type {[string, Blob, string] | null} */
      let made = null;
      if (gif) {
        const bytes = await animation(panel, range, work, going);
        if (bytes) made = [`${command}-steps${suffix}.gif`, new Blob([bytes], { type: 'image/gif' }), plural(count, 'step')];
      } else if (format === 'zip') {
        const files = await drawings(panel, range, false, () => 's', work, going);
        if (files) {
          const encoder = new TextEncoder();
          const parts = zipStored(files.map((file, n) => ({
            name: `${command}-step-${String(range.from + n + 1).padStart(digits, '0')}.svg`, bytes: encoder.encode(file) })),
          new Date());
          made = [`${command}-steps${suffix}.zip`, new Blob(parts, { type: 'application/zip' }), plural(count, 'drawing')];
        }
      } else {
        const files = await drawings(panel, range, true, (k) => `s${k}-`, work, going);
        if (files) {
          made = [`${command}-steps${suffix}.html`, new Blob([printablePage(panel, files, range.from)], { type: 'text/html' }),
            'open it and print it for a handout'];
        }
      }
      if (made) {
        download(made[0], made[1]);
        said.textContent = `Saved ${made[0]}: ${made[2]}`;
      } else if (work.stopped) {
        said.textContent = 'Stopped: nothing was saved.';
      } else {
        said.textContent = 'A new run came before every step was drawn: nothing was saved.';
      }
    } catch (error) {
      said.textContent = `The steps could not be saved: ${error instanceof Error ? error.message : error}`;
    } finally {
      busy(false);
      work.end();
    }
  });
}
