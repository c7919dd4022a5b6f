// The short lesson of each tab, written once in lessons/ and embedded in
// the page when it is bundled; every run a lesson shows is checked against
// the program by the tests.
import dijkstra from '../lessons/dijkstra.html';
import avl from '../lessons/avl.html';
import convert from '../lessons/convert.html';
import binary from '../lessons/binary.html';
import { find } from './dom.js';

/** @type {Record<string, string>} */
const lessons = { dijkstra, avl, convert, binary };

/**
 * The Lesson control of a panel opens and closes its lesson beside the
 * drawing.
 * @param {import('./types').Panel} panel
 */
export function setUpLesson(panel) {
  const root = panel.view.note.parentElement || document;
  const button = find(root, '.lesson-toggle');
  const aside = find(root, '.lesson');
  aside.id = `${panel.command}-lesson`;
  aside.setAttribute('aria-label', 'Lesson');
  aside.tabIndex = 0;
  button.setAttribute('aria-controls', aside.id);
  button.addEventListener('click', () => {
    if (!aside.firstChild) {
      // The lessons are the page's own files, written with the page.
      const template = document.createElement('template');
      template.innerHTML = lessons[panel.command] || '';
      aside.appendChild(template.content);
    }
    aside.hidden = !aside.hidden;
    button.setAttribute('aria-expanded', String(!aside.hidden));
  });
}
