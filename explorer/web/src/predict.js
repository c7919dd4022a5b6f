// Predict mode: before a step is shown the learner says what comes next,
// and the answer is checked against the run the programs' functions made.
// A right answer shows the step; a wrong one names the rule the step
// follows (and what the answer in particular misses), the expected answer
// only after a second wrong try, and nothing of the parts still to come;
// the learner tries again or reveals it. The score counts the parts
// answered right at the first try.
import { el, clear, find } from './dom.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Part} Part */

/** @returns {import('./types').Predict} */
export function freshPredict() {
  return { on: false, classroom: false, answered: new Set(), asked: 0, right: 0, pending: null, pick: () => false };
}

/**
 * Whether a question is on screen, before the step after the one shown:
 * what would answer it (a call's result, a result in the side table)
 * waits until it is answered or revealed.
 * @param {Panel} panel
 */
export function asking(panel) {
  const { predict } = panel;
  return Boolean(predict.on && predict.pending && predict.pending.step === panel.index + 1);
}

/**
 * The furthest step a move to index may show: the step before the first
 * unanswered question on the way; and that question when it is not on
 * screen yet, for the move to put (a query: it changes nothing).
 * @param {Panel} panel
 * @param {number} index
 * @returns {{ stop: number, question: import('./types').Predict['pending'] }}
 */
export function questionOnTheWay(panel, index) {
  const { predict } = panel;
  if (!predict.on || index <= panel.index) return { stop: index, question: null };
  for (let k = panel.index + 1; k <= index; k++) {
    const ask = panel.steps[k].ask;
    if (!ask || predict.answered.has(k)) continue;
    if (predict.pending && predict.pending.step === k) return { stop: k - 1, question: null };
    const parts = ask();
    if (parts.length === 0) continue;
    return { stop: k - 1, question: { step: k, parts, part: 0, tries: 0 } };
  }
  return { stop: index, question: null };
}

/**
 * A new run: no question answered yet, the score from nothing.
 * @param {Panel} panel
 * @param {boolean} on
 * @param {boolean} classroom in class mode
 */
export function resetPredict(panel, on, classroom) {
  const { predict } = panel;
  predict.on = on;
  predict.classroom = on && classroom;
  predict.answered = new Set();
  predict.asked = 0;
  predict.right = 0;
  predict.pending = null;
  showPredict(panel);
}

/** @param {Panel} panel */
function scoreText(panel) {
  const { predict } = panel;
  const end = panel.index === panel.steps.length - 1 && panel.steps.length > 0;
  return `${end ? 'Final score' : 'Score'}: ${predict.right} of ${predict.asked} right at the first try`;
}

/**
 * Draws predict mode's part of the panel: the toggle, the score and the
 * question on screen, if any.
 * @param {Panel} panel
 */
export function showPredict(panel) {
  const { predict } = panel;
  const box = find(panel.section, '.question');
  const toggle = find(panel.section, '.predict-toggle');
  const score = find(panel.section, '.score');
  toggle.setAttribute('aria-pressed', String(predict.on));
  find(panel.section, '.class-toggle').setAttribute('aria-pressed', String(predict.classroom));
  // A class is not scored: the teacher reveals each answer.
  score.textContent = predict.on && !predict.classroom ? scoreText(panel) : '';
  box.toggleAttribute('data-class', predict.classroom);
  const pending = predict.on ? predict.pending : null;
  if (!pending || pending.step !== panel.index + 1) {
    box.hidden = true;
    return;
  }
  const part = pending.parts[pending.part];
  box.hidden = false;
  find(box, '.prompt').textContent = part.prompt;
  find(box, '.reveal').textContent = !predict.classroom ? 'Reveal' : pending.shown ? 'Next' : 'Reveal the answer';
  const answer = find(box, '.answer');
  if (answer.dataset.for === `${pending.step} ${pending.part}`) return;
  answer.dataset.for = `${pending.step} ${pending.part}`;
  clear(answer);
  const id = `${panel.command}-answer`;
  if (part.options) {
    const select = el(answer, 'select', { id, class: 'answer-input', 'aria-labelledby': `${panel.command}-prompt` });
    el(select, 'option', { value: '' }, 'Choose\u2026');
    for (const [value, label] of part.options) el(select, 'option', { value }, label);
  } else {
    el(answer, 'input', { id, type: 'text', class: 'answer-input', autocomplete: 'off', spellcheck: 'false',
      'aria-labelledby': `${panel.command}-prompt` });
  }
  find(box, '.feedback').textContent = '';
}

/**
 * Checks the answer to the part on screen.
 * @param {Panel} panel
 * @param {string} answer
 */
function check(panel, answer) {
  const { predict } = panel;
  const pending = predict.pending;
  if (!pending) return;
  const part = pending.parts[pending.part];
  const box = find(panel.section, '.question');
  const feedback = find(box, '.feedback');
  if (pending.tries === 0) predict.asked++;
  pending.tries++;
  if (!part.accepts(answer)) {
    feedback.className = 'feedback wrong';
    feedback.textContent = wrongText(part, answer, pending.tries);
    return;
  }
  if (pending.tries === 1) predict.right++;
  if (pending.part + 1 < pending.parts.length) {
    predict.pending = { ...pending, part: pending.part + 1, tries: 0 };
    showPredict(panel);
    feedback.className = 'feedback right';
    feedback.textContent = `Right: ${part.expected}.`;
    focusAnswer(panel);
    return;
  }
  settle(panel, pending.step);
}

/**
 * What a wrong answer is told: the rule, and what this answer misses; on
 * the second wrong try and after, the answer itself.
 * @param {Part} part
 * @param {string} answer
 * @param {number} tries the tries so far, this one included
 */
export function wrongText(part, answer, tries) {
  const rule = `The rule: ${part.rule}.`;
  if (tries >= 2) return `Not this time: the answer is ${part.expected}. ${rule} Give it to go on, or Reveal the step.`;
  const hint = part.hint ? part.hint(answer) : null;
  return `Not this time. ${hint ? `${hint} ` : ''}${rule} Try again, or Reveal the step.`;
}

/**
 * The question of step k is done with: the step is shown.
 * @param {Panel} panel
 * @param {number} k
 */
function settle(panel, k) {
  panel.predict.answered.add(k);
  panel.predict.pending = null;
  panel.actions.reach(k);
}

/**
 * Shows the step the question stands before, the pending part counted
 * as asked and not right.
 * @param {Panel} panel
 */
function reveal(panel) {
  const { predict } = panel;
  const pending = predict.pending;
  if (!pending) return;
  if (predict.classroom) {
    revealToClass(panel, pending);
    return;
  }
  if (pending.tries === 0) predict.asked++;
  // The parts never put count as asked too: the learner did not answer them.
  predict.asked += pending.parts.length - pending.part - 1;
  settle(panel, pending.step);
}

/**
 * In class mode Reveal shows the part's answer, and then goes on: to the
 * next part, or after the last to the step.
 * @param {Panel} panel
 * @param {NonNullable<import('./types').Predict['pending']>} pending
 */
function revealToClass(panel, pending) {
  const box = find(panel.section, '.question');
  const feedback = find(box, '.feedback');
  if (!pending.shown) {
    panel.predict.pending = { ...pending, shown: true };
    showPredict(panel);
    feedback.className = 'feedback right';
    feedback.textContent = `The answer: ${pending.parts[pending.part].expected}.`;
    return;
  }
  if (pending.part + 1 < pending.parts.length) {
    panel.predict.pending = { ...pending, part: pending.part + 1, tries: 0, shown: false };
    showPredict(panel);
    focusAnswer(panel);
    return;
  }
  settle(panel, pending.step);
}

/** @param {Panel} panel */
export function focusAnswer(panel) {
  const input = /** @type {HTMLElement | null} */ (panel.predict.classroom
    ? document.querySelector(`#panel-${panel.command} .question .reveal`)
    : document.getElementById(`${panel.command}-answer`));
  if (input) input.focus();
}

/**
 * The toggles, the question's form and the drawing's pick.
 * @param {Panel} panel
 * @param {(on: boolean, classroom: boolean) => void} toggled predict mode, and class mode in it
 */
export function setUpPredict(panel, toggled) {
  const root = panel.section;
  const box = /** @type {HTMLFormElement} */ (find(root, '.question'));
  find(box, '.prompt').id = `${panel.command}-prompt`;
  find(root, '.predict-toggle').addEventListener('click', () => toggled(!panel.predict.on, false));
  const classToggle = find(root, '.class-toggle');
  classToggle.id = `${panel.command}-class`;
  classToggle.addEventListener('click', () => toggled(!panel.predict.classroom, !panel.predict.classroom));
  box.addEventListener('submit', (event) => {
    event.preventDefault();
    const input = /** @type {HTMLInputElement | HTMLSelectElement | null} */ (box.querySelector('.answer-input'));
    if (input) check(panel, input.value);
  });
  find(box, '.reveal').addEventListener('click', () => reveal(panel));
  panel.predict.pick = (node) => {
    const pending = panel.predict.pending;
    if (!panel.predict.on || !pending || pending.step !== panel.index + 1) return false;
    if (!pending.parts[pending.part].pickNode || panel.predict.classroom) return false;
    check(panel, String(node));
    return true;
  };
}
