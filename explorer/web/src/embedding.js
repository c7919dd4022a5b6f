// The embedded view the page opened as, if any, and the range of steps the
// player goes over: the run's whole, or the embedded view's part of it.
import { clamp } from './text.js';
import { readEmbed } from './embed.js';

/** @typedef {import('./types').Panel} Panel */

/**
 * The embedded view the address asked for when the page opened, or null
 * for the whole page.
 * @type {import('./embed').Embed | null}
 */
export const embedded = readEmbed(location.hash);

/**
 * The first and last step the player goes to: the run's, or the embedded
 * view's range of it.
 * @param {Panel} panel
 * @returns {[number, number]}
 */
export function bounds(panel) {
  const last = panel.steps.length - 1;
  if (!embedded) return [0, last];
  const to = clamp(embedded.to ?? last, 0, last);
  return [clamp(embedded.from ?? 0, 0, to), to];
}
