// The action bar's folds: on a narrow screen Save, Items and Exercises
// keep their controls folded under the bar until their toggle opens them,
// so the drawing and the player share the first screen; on a wide one the
// stylesheet shows every fold and draws no toggle.
import { find } from './dom.js';

/**
 * Wires each fold toggle of the panel's bar to its fold; a fold the tab
 * has no use for (hidden) takes its toggle with it.
 * @param {Element} section the panel
 * @param {string} command
 */
export function setUpFolds(section, command) {
  for (const toggle of section.querySelectorAll('.fold-toggle')) {
    const name = toggle.getAttribute('data-fold') || '';
    const fold = /** @type {HTMLElement} */ (find(section, `.fold.${name}`));
    fold.id = `${command}-${name}-fold`;
    toggle.id = `${command}-${name}-toggle`;
    toggle.setAttribute('aria-controls', fold.id);
    /** @type {HTMLElement} */ (toggle).hidden = fold.hidden;
    toggle.addEventListener('click', () => {
      const open = fold.classList.toggle('open');
      toggle.setAttribute('aria-expanded', String(open));
    });
  }
}
