// The Share box: the link to the step shown, and the <iframe> snippet of
// the embedded view of a range of its steps (looping, at the player's
// speed, playing at once or not), each ready to copy. A range typed wrong
// says which field and why, and the snippet waits for a good one.
import { find } from './dom.js';
import { embedFragment, iframeSnippet, readRange } from './embed.js';

/** @typedef {import('./types').Panel} Panel */

/** @type {WeakMap<Panel, () => void>} */
const refreshers = new WeakMap();

/** @param {Element} box @param {string} name */
const input = (box, name) => /** @type {HTMLInputElement} */ (find(box, `.${name}`));

/**
 * @param {Panel} panel
 * @param {Element} section the panel
 * @param {() => string} fragmentOf the fragment of the step shown
 */
export function setUpShare(panel, section, fragmentOf) {
  const { command } = panel;
  const toggle = find(section, '.share-toggle');
  const box = /** @type {HTMLElement} */ (find(section, '.share'));
  box.id = `${command}-share`;
  toggle.id = `${command}-share-toggle`;
  toggle.setAttribute('aria-controls', box.id);
  for (const name of ['share-link', 'share-from', 'share-to', 'share-loop', 'share-autoplay', 'share-snippet',
    'share-problem', 'share-copy-link', 'share-copy-snippet']) find(box, `.${name}`).id = `${command}-${name}`;
  const link = input(box, 'share-link');
  const from = input(box, 'share-from');
  const to = input(box, 'share-to');
  const snippet = /** @type {HTMLTextAreaElement} */ (find(box, '.share-snippet'));
  const problem = find(box, '.share-problem');
  const base = () => location.href.split('#')[0];
  const refresh = () => {
    if (box.hidden) return;
    link.value = base() + fragmentOf();
    const total = panel.steps.length;
    const range = readRange(from.value, to.value, total);
    for (const field of [from, to]) field.removeAttribute('aria-invalid');
    if ('error' in range) {
      (range.error.startsWith('To') ? to : from).setAttribute('aria-invalid', 'true');
      problem.textContent = `${range.error}; the embed below is for the last good range.`;
      return;
    }
    problem.textContent = '';
    const fragment = embedFragment(fragmentOf(), { ...range, loop: input(box, 'share-loop').checked,
      speed: Number(panel.view.speed.value), autoplay: input(box, 'share-autoplay').checked });
    const tab = find(document, `#tab-${command} .long`).textContent;
    snippet.value = iframeSnippet(base() + fragment, `Explorer: ${tab}, steps ${range.from + 1} to ${range.to + 1}`);
  };
  refreshers.set(panel, refresh);
  toggle.addEventListener('click', () => {
    box.hidden = !box.hidden;
    toggle.setAttribute('aria-expanded', String(!box.hidden));
    if (!box.hidden) {
      from.value = String(panel.index + 1);
      to.value = String(panel.steps.length);
      snippet.value = '';
      refresh();
    }
  });
  for (const field of box.querySelectorAll('input')) field.addEventListener('input', refresh);
  panel.view.speed.addEventListener('change', refresh);
  for (const [button, field] of /** @type {[string, HTMLInputElement | HTMLTextAreaElement][]} */ ([
    ['share-copy-link', link], ['share-copy-snippet', snippet]])) {
    find(box, `.${button}`).addEventListener('click', () => {
      field.select();
      if (navigator.clipboard) navigator.clipboard.writeText(field.value).catch(() => {});
    });
  }
}

/**
 * The Share box follows the step shown, when it is open.
 * @param {Panel} panel
 */
export function showShare(panel) {
  const refresh = refreshers.get(panel);
  if (refresh) refresh();
}
