// The short lesson of each tab, written once in lessons/ and embedded in
// the page when it is bundled; every run a lesson shows is checked against
// the program by the tests.
import dijkstra from '../lessons/dijkstra.html';
import avl from '../lessons/avl.html';
import convert from '../lessons/convert.html';
import binary from '../lessons/binary.html';
import { el, find } from './dom.js';
import { lessonInput } from './lesson_input.js';

/** @type {Record<string, string>} */
const lessons = { dijkstra, avl, convert, binary };

/**
 * The Lesson control of a panel opens and closes its lesson beside the
 * drawing; each example's control opens it in its tab as the input, and
 * a lesson taller than its box says there is more below.
 * @param {import('./types').Panel} panel
 * @param {(text: string, source: number) => void} open runs an input in the tab
 */
export function setUpLesson(panel, open) {
  const root = panel.section;
  const button = find(root, '.lesson-toggle');
  const aside = find(root, '.lesson');
  aside.id = `${panel.command}-lesson`;
  button.id = `${panel.command}-lesson-toggle`;
  aside.setAttribute('aria-label', 'Lesson');
  aside.tabIndex = 0;
  button.setAttribute('aria-controls', aside.id);
  button.addEventListener('click', () => {
    if (!aside.firstChild) {
      // The lessons are the page's own files, written with the page.
      const template = document.createElement('template');
      template.innerHTML = lessons[panel.command] || '';
      aside.appendChild(template.content);
      for (const pre of aside.querySelectorAll('pre[data-run]')) {
        const { text, source } = lessonInput(panel.command, pre.getAttribute('data-run') || '',
          pre.getAttribute('data-input'));
        const run = el(null, 'button', { type: 'button', class: 'lesson-run' }, 'Open this run in the tab');
        run.addEventListener('click', () => open(text, source));
        pre.after(run);
      }
      el(aside, 'p', { class: 'more', 'aria-hidden': 'true' }, 'More below \u2193');
      aside.addEventListener('scroll', () => moreBelow(aside));
      new ResizeObserver(() => moreBelow(aside)).observe(aside);
    }
    aside.hidden = !aside.hidden;
    button.setAttribute('aria-expanded', String(!aside.hidden));
    moreBelow(aside);
  });
}

/**
 * Marks a lesson that is scrolled short of its end.
 * @param {HTMLElement} aside
 */
function moreBelow(aside) {
  aside.toggleAttribute('data-more', aside.scrollTop + aside.clientHeight < aside.scrollHeight - 4);
}
