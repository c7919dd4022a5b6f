// Zoom and pan of a drawing too wide to read whole (the AVL tree of many
// keys): buttons, keys, a pinch (a wheel with Ctrl) and a drag. The
// drawing reads panel.own.zoom and writes back the scales it allows.
import { find } from './dom.js';
import { clamp } from './text.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * @typedef {object} Zoom
 * @property {number | null} scale the learner's scale, null for the drawing's own
 * @property {number} pan
 * @property {number} [applied] the scale drawn
 * @property {number} [fit] the scale that shows the whole drawing
 * @property {number} [max]
 * @property {number} [readable] the smallest scale whose keys can be read
 */

/** @returns {Zoom} */
export function freshZoom() {
  return { scale: null, pan: 0 };
}

/** @param {Panel} panel */
export function setUpZoom(panel) {
  const { view } = panel;
  view.zoom.hidden = false;
  panel.own.zoom = freshZoom();
  const redraw = () => panel.actions.redraw();
  /** The zoom now: a fresh run or Fit puts a new one in place. */
  const zoomNow = () => {
    if (!panel.own.zoom) panel.own.zoom = freshZoom();
    return panel.own.zoom;
  };
  /**
   * @param {number} factor
   * @param {number} [at] the x that stays in place
   */
  const zoomBy = (factor, at) => {
    const zoom = zoomNow();
    const width = panel.drawnWidth || 0;
    const old = zoom.applied || 1;
    // The first step in from a view too small to read goes straight to
    // where the keys can be read.
    const wanted = factor > 1 && old < (zoom.readable || 0) ? (zoom.readable || old) : old * factor;
    const scale = clamp(wanted, zoom.fit || 1, zoom.max || 60);
    const centre = at !== undefined ? at : width / 2;
    zoom.pan = centre - ((centre - zoom.pan) * scale) / old;
    zoom.scale = scale;
    redraw();
  };
  const fit = () => {
    panel.own.zoom = { scale: zoomNow().fit ?? null, pan: 0 };
    redraw();
  };
  find(view.zoom, '.zoom-in').addEventListener('click', () => zoomBy(2));
  find(view.zoom, '.zoom-out').addEventListener('click', () => zoomBy(0.5));
  find(view.zoom, '.zoom-fit').addEventListener('click', fit);
  const drawing = view.svg;
  drawing.addEventListener('keydown', (event) => {
    if (event.key === '+' || event.key === '=') zoomBy(2);
    else if (event.key === '-') zoomBy(0.5);
    else if (event.key === '0') fit();
    else if (event.shiftKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      zoomNow().pan += event.key === 'ArrowLeft' ? 120 : -120;
      redraw();
    } else return;
    event.preventDefault();
  });
  drawing.addEventListener('wheel', (event) => {
    // A pinch on a touchpad comes as a wheel with Ctrl; a plain wheel
    // scrolls the page as everywhere else.
    if (!event.ctrlKey) return;
    event.preventDefault();
    const box = drawing.getBoundingClientRect();
    zoomBy(event.deltaY < 0 ? 1.25 : 0.8, event.clientX - box.left);
  }, { passive: false });
  /** @type {{ x: number, pan: number, moved: boolean, frame: number } | null} */
  let drag = null;
  drawing.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    drag = { x: event.clientX, pan: zoomNow().pan, moved: false, frame: 0 };
  });
  drawing.addEventListener('pointermove', (event) => {
    if (!drag) return;
    const dx = event.clientX - drag.x;
    if (!drag.moved && Math.abs(dx) < 4) return;
    if (!drag.moved) drawing.setPointerCapture(event.pointerId);
    drag.moved = true;
    zoomNow().pan = drag.pan + dx;
    if (!drag.frame) {
      drag.frame = requestAnimationFrame(() => {
        if (drag) drag.frame = 0;
        redraw();
      });
    }
  });
  const end = () => { drag = null; };
  drawing.addEventListener('pointerup', end);
  drawing.addEventListener('pointercancel', end);
}
