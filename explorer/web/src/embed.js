// The embedded view: a run's drawing, its caption and the player bar
// alone, for a teacher's slide or blog, with the steps it plays (from, to),
// whether it loops, its speed and whether it starts playing all in the
// address. Pure, so it is tested under node.

/** The speeds the player offers, in steps a second. */
export const SPEEDS = [1, 2, 4, 10, 30];

/**
 * @typedef {object} Embed
 * @property {number | null} from the first step shown, from 0; null for the run's first
 * @property {number | null} to the last step shown, from 0; null for the run's last
 * @property {boolean} loop Play starts again at from after to
 * @property {number | null} speed steps a second, one of SPEEDS; null for the page's own
 * @property {boolean} autoplay Play starts once the run is shown
 */

/**
 * The embedded view a fragment asks for, or null for the whole page. A
 * step number or speed that is not one reads as none given, as a step
 * does in a link.
 * @param {string} hash
 * @returns {Embed | null}
 */
export function readEmbed(hash) {
  const parameters = new URLSearchParams(hash.replace(/^#/, ''));
  if (parameters.get('embed') !== '1') return null;
  /** @param {string} name */
  const counted = (name) => {
    const n = Number(parameters.get(name));
    return parameters.has(name) && Number.isInteger(n) && n >= 1 ? n - 1 : null;
  };
  let from = counted('from');
  let to = counted('to');
  if (from !== null && to !== null && from > to) [from, to] = [to, from];
  const speed = Number(parameters.get('speed'));
  return { from, to, loop: parameters.get('loop') === '1', speed: SPEEDS.includes(speed) ? speed : null,
    autoplay: parameters.get('autoplay') === '1' };
}

/**
 * The fragment of the embedded view of a place's fragment: the run and
 * its step as the place has them, and the embed's own fields.
 * @param {string} fragment the place's, from writeFragment
 * @param {{ from: number, to: number, loop: boolean, speed: number, autoplay: boolean }} embed steps from 0
 */
export function embedFragment(fragment, embed) {
  const parameters = new URLSearchParams(fragment.replace(/^#/, ''));
  parameters.delete('line');
  parameters.delete('mode');
  parameters.set('step', String(embed.from + 1));
  parameters.set('embed', '1');
  parameters.set('from', String(embed.from + 1));
  parameters.set('to', String(embed.to + 1));
  if (embed.loop) parameters.set('loop', '1');
  parameters.set('speed', String(embed.speed));
  if (embed.autoplay) parameters.set('autoplay', '1');
  return `#${parameters.toString()}`;
}

/** @param {string} text */
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

/**
 * The HTML a teacher pastes into a page to embed the view at url.
 * @param {string} url
 * @param {string} title what the frame shows, for a screen reader
 */
export function iframeSnippet(url, title) {
  return `<iframe src="${attribute(url)}" title="${attribute(title)}" width="720" height="560" ` +
    'style="border: 1px solid #d0d7de; border-radius: 6px" loading="lazy"></iframe>';
}

/**
 * Reads the Share box's step range as typed: whole step numbers from 1 to
 * total, from no later than to, or an error that names the field.
 * @param {string} fromText
 * @param {string} toText
 * @param {number} total
 * @returns {{ from: number, to: number } | { error: string }}
 */
export function readRange(fromText, toText, total) {
  /** @param {string} text @param {string} name */
  const step = (text, name) => {
    const t = text.trim();
    if (!/^\d+$/.test(t)) return `${name}: "${t.slice(0, 20)}" is not a step number (1 to ${total})`;
    const n = Number(t);
    return n >= 1 && n <= total ? n - 1 : `${name}: step ${t} is not in this run (1 to ${total})`;
  };
  const from = step(fromText, 'From');
  if (typeof from === 'string') return { error: from };
  const to = step(toText, 'To');
  if (typeof to === 'string') return { error: to };
  if (from > to) return { error: `From: step ${from + 1} comes after To, step ${to + 1}` };
  return { from, to };
}
