// Predict mode as a learner works it, keyboard only: on every tab a new
// exercise of every level, each question answered right, wrong and then
// right, or revealed, in turn; the answers come from the test's own
// models of the programs, and the score the page shows must be the one
// the learner earned. An exercise's link opens in predict mode with its
// input, and axe-core finds nothing with a question and a lesson open.
import { address, check, checkSame, group, modulesDir, open, text, value } from './harness.mjs';
import { avlModel, binaryText, dijkstraModel, lenientValue, parseShape, strictStop } from './models.mjs';
import { matrixOf } from './programs.mjs';
import path from 'node:path';

// What each step of a run is about, by the models, in the page's order.
function modelSteps(command, input) {
  if (command === 'dijkstra') {
    const { weights, n } = matrixOf(input);
    const { steps } = dijkstraModel(weights, n, 0);
    // Each visit with the state before it, then the end: a node left
    // unvisited means none could be reached.
    const last = steps[steps.length - 1];
    return [...steps.map((s, k) => ({ dijkstra: s, before: k > 0 ? steps[k - 1] : null })),
      { dijkstra: null, before: last, unreachable: last.visited.some((v) => !v) }];
  }
  if (command === 'avl') {
    const keys = input.trim().split(/\s+/).map(Number);
    const made = avlModel(keys);
    return made.map((m, k) => ({ avl: m, before: k > 0 ? parseShape(made[k - 1].shape) : null }));
  }
  const steps = [];
  if (command === 'convert') {
    for (const line of input.replace(/\n$/, '').split('\n')) {
      for (let k = 0; k < line.length; k++) steps.push({ convert: line, bit: k });
      steps.push({ convert: line, done: true });
    }
  } else {
    for (const v of input.trim().split(/\s+/).map(Number)) {
      const bits = v > 0 ? v.toString(2).length : 0;
      for (let k = 0; k < bits; k++) steps.push({ binary: v, bit: k });
      steps.push({ binary: v, done: true });
    }
  }
  return steps;
}

// The answer a part wants, read off its prompt and the model's step.
function rightAnswer(prompt, step) {
  if (/^Which node is visited next/.test(prompt)) return step.dijkstra ? String(step.dijkstra.node) : 'none';
  if (/which distances do its edges lower/.test(prompt)) {
    return step.dijkstra.edges.filter((e) => e.lowered).map((e) => `${e.to}=${step.dijkstra.distances[e.to]}`)
      .join(', ') || 'none';
  }
  if (/^Where does/.test(prompt)) {
    if (step.avl.made && step.avl.made.duplicate) return 'again';
    const { root, nodes } = step.before;
    let at = root;
    let parent = null;
    while (at !== null) {
      parent = at;
      at = step.avl.key < at ? nodes.get(at)[1] : nodes.get(at)[2];
    }
    return `${parent} ${step.avl.key < parent ? 'left' : 'right'}`;
  }
  if (/does the tree rotate/.test(prompt)) return step.avl.made && step.avl.made.rotation ? 'yes' : 'no';
  if (/^Which rotation/.test(prompt)) return `${step.avl.made.rotation} ${step.avl.made.at}`;
  if (/value so far/.test(prompt)) return String(lenientValue(step.convert.slice(step.convert.length - 1 - step.bit)));
  if (/strict rule stops here/.test(prompt)) return step.convert.length > 32 ? 'too_long' : 'foreign';
  if (/the remainder\?$/.test(prompt)) return String(Math.floor(step.binary / 2 ** step.bit) % 2);
  if (/Which slot of binary/.test(prompt)) return String(step.bit);
  if (/the finished string/.test(prompt)) return binaryText(step.binary);
  throw new Error(`a question the learner cannot read: ${prompt}`);
}

// How many parts the question before a step has, by the model.
function partsOf(step, index) {
  if (step.before && 'unreachable' in step) return step.unreachable ? 1 : 0;
  if (step.dijkstra !== undefined) {
    if (!step.before) return 0;
    // The next node is asked when two answers are possible: the unvisited
    // nodes, and none when one of them is at INF.
    const { visited, distances } = step.before;
    const unvisited = visited.map((v, i) => (v ? -1 : i)).filter((i) => i >= 0);
    const answers = unvisited.length + (unvisited.some((i) => distances[i] === 'INF') ? 1 : 0);
    return answers >= 2 ? 2 : 1;
  }
  if (step.avl) {
    if (index === 0) return 0;
    if (step.avl.made && step.avl.made.duplicate) return 1;
    if (step.before.nodes.size < 2) return 1;
    return step.avl.made && step.avl.made.rotation ? 3 : 2;
  }
  if (step.convert !== undefined) {
    if (step.done) return 0;
    const text = step.convert;
    const stops = text.length > 32 ? step.bit === 0 : strictStop(text) === text.length - 1 - step.bit;
    return stops ? 2 : 1;
  }
  return step.done ? 1 : 2;
}

// Gives an answer with the keyboard: typed and Enter, or chosen in the
// select with the arrow keys, then Tab to Check and Enter.
async function answer(page, command, given) {
  const input = `#${command}-answer`;
  const options = await page.$$eval(`${input} option`, (list) => list.map((o) => o.value));
  if (options.length === 0) {
    await page.keyboard.type(given);
    await page.keyboard.press('Enter');
    return;
  }
  const at = options.indexOf(given);
  for (let k = 0; k < (at < 0 ? 0 : at); k++) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
}

async function wrongAnswer(page, command, right) {
  const options = await page.$$eval(`#${command}-answer option`, (list) => list.map((o) => o.value).filter(Boolean));
  return options.length ? options.find((o) => o !== right) || '' : (right === '999' ? '998' : '999');
}

// Class mode, as a teacher presents it: the question large, nothing to
// type and no score; Reveal shows the part's answer, then goes on.
async function classMode() {
  await group('class mode: the question large, the answer only on Reveal, no score', async () => {
    const page = await open(`${address}#tab=dijkstra`);
    await page.click('#dijkstra-class');
    await page.focus('#dijkstra-next');
    await page.keyboard.press('ArrowRight');
    const view = () => page.evaluate(() => {
      const box = document.querySelector('#panel-dijkstra .question');
      const input = box.querySelector('.answer-input');
      return { open: !box.hidden, prompt: box.querySelector('.prompt').textContent,
        size: parseFloat(getComputedStyle(box.querySelector('.prompt')).fontSize),
        typed: Boolean(input && input.checkVisibility()), said: box.querySelector('.feedback').textContent,
        button: box.querySelector('.reveal').textContent, score: document.querySelector('#panel-dijkstra .score').textContent,
        counter: document.getElementById('dijkstra-counter').textContent, hash: location.hash };
    });
    const asked = await view();
    check(asked.open && asked.size >= 24 && !asked.typed && asked.score === '' && asked.button === 'Reveal the answer' &&
      asked.counter.startsWith('Step 1 ') && asked.hash.includes('mode=class'),
    'class mode: Next puts the question large, with nothing to type and no score, and the link says class mode',
    JSON.stringify(asked));
    const steps = modelSteps('dijkstra', await value(page, '#dijkstra-input'));
    await page.keyboard.press('Enter');
    const first = await view();
    checkSame([first.said, first.button, first.counter.startsWith('Step 1 ')],
      [`The answer: node ${steps[1].dijkstra.node}.`, 'Next', true], 'class mode: Reveal shows the answer, the step waits');
    await page.keyboard.press('Enter');
    const second = await view();
    check(/which distances do its edges lower/.test(second.prompt) && second.said === '' && second.button === 'Reveal the answer',
      'class mode: Next goes on to the next part, its answer not shown', JSON.stringify(second));
    await page.keyboard.press('Enter');
    const wanted = rightAnswer(second.prompt, steps[1]).split(', ').sort().join(', ');
    checkSame((await view()).said, `The answer: ${wanted}.`, 'class mode: the second part\'s answer on Reveal');
    await page.keyboard.press('Enter');
    const shown = await view();
    check(!shown.open && shown.counter.startsWith('Step 2 '), 'class mode: after the last answer, Next shows the step',
      JSON.stringify(shown));
    const fresh = await open(await page.evaluate(() => location.href));
    checkSame(await fresh.$eval('#dijkstra-class', (b) => b.getAttribute('aria-pressed')), 'true',
      'class mode: its link opens in class mode');
    await fresh.close();
    await page.close();
  });
}

export default async function predict() {
  await classMode();
  for (const command of ['dijkstra', 'avl', 'convert', 'binary']) {
    await group(`predict mode, ${command}: a learner works every exercise level by keyboard`, async () => {
      const page = await open(`${address}#tab=${command}`);
      const levels = await page.$$eval(`#${command}-level option`, (list) => list.length);
      check(levels > 0, `${command}: exercise levels to choose from (${levels})`);
      for (let level = 0; level < levels; level++) {
        await page.focus(`#${command}-level`);
        for (let k = 0; k < level; k++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        const where = `${command}, level ${level + 1}`;
        const input = await value(page, `#${command}-input`);
        const state = await page.evaluate((c) => ({ hash: location.hash,
          pressed: document.querySelector(`#panel-${c} .predict-toggle`).getAttribute('aria-pressed') }), command);
        check(state.pressed === 'true' && state.hash.includes('mode=predict'),
          `${where}: New exercise (Enter) starts in predict mode, its link says so`, JSON.stringify(state));
        const steps = modelSteps(command, input);
        let asked = 0;
        let right = 0;
        let turn = 0;
        await page.focus(`#${command}-next`);
        for (let guard = 0; guard < 400; guard++) {
          const counter = await text(page, `#${command}-counter`);
          const [, shown, total] = counter.match(/Step (\d+) of (\d+)/).map(Number);
          if (shown === total) break;
          await page.keyboard.press('ArrowRight');
          const pending = await page.$eval(`#panel-${command} .question`, (q) => !q.hidden);
          if (!pending) {
            check(Number((await text(page, `#${command}-counter`)).match(/Step (\d+)/)[1]) === shown + 1 &&
              partsOf(steps[shown], shown) === 0, `${where}: a step with no question shows at once, and the ` +
              `model has none for step ${shown + 1}`);
            continue;
          }
          const step = steps[shown];
          const parts = partsOf(step, shown);
          check(parts > 0, `${where}, step ${shown + 1}: a question where the model has one`);
          // Parts of one question, until the step shows.
          for (let part = 0; part < parts; part++) {
            const prompt = await text(page, `#${command}-prompt`);
            const focused = await page.evaluate((c) => document.activeElement.id === `${c}-answer`, command);
            check(focused, `${where}, step ${shown + 1}: the answer has the focus`);
            const wanted = rightAnswer(prompt, step);
            // Nothing on screen answers the question: the calls' results wait,
            // and the side table shows no result that is the answer.
            const panes = await page.evaluate((c) => {
              const panel = document.getElementById(`panel-${c}`);
              return { results: [...panel.querySelectorAll('.calls .result, .explorer-calls .result')]
                .map((r) => r.textContent), table: [...panel.querySelectorAll('table.state td')].map((td) => td.textContent).join(' | ') };
            }, command);
            const token = new RegExp(`(^|[^\\w-])${wanted.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}($|[^\\w])`);
            check(panes.results.every((r) => r === ' \u2192 ?') && (wanted.length < 2 || !token.test(panes.table)),
              `${where}, step ${shown + 1}: with "${prompt}" open, no call's result and nothing in the side table gives ` +
              `the answer (${wanted})`, JSON.stringify(panes));
            const mode = turn++ % 3;
            asked++;
            if (mode === 0) {
              right++;
              await answer(page, command, wanted);
            } else if (mode === 1) {
              // A first wrong answer names the rule and not the answer; a
              // second says the answer.
              const wrong = await wrongAnswer(page, command, wanted);
              await answer(page, command, wrong);
              const feedback = await text(page, `#panel-${command} .feedback`);
              const told = feedback.replace(/The rule: .*$/, '');
              // A choice's answer as its option reads.
              const shownAnswer = await page.$$eval(`#${command}-answer option`, (list, v) =>
                (list.find((o) => o.value === v) || { textContent: v }).textContent, wanted);
              const answerToken = new RegExp(`(^|[^\\w=-])${shownAnswer.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}($|[^\\w=])`);
              check(/^Not this time\. .*The rule: .+\. Try again, or Reveal the step\.$/.test(feedback) &&
                (shownAnswer === '' || !answerToken.test(told)),
              `${where}, step ${shown + 1}: a wrong answer names the rule, not the answer`,
              feedback);
              await page.focus(`#${command}-answer`);
              await page.$eval(`#${command}-answer`, (e) => { e.value = ''; });
              await answer(page, command, wrong);
              const second = await text(page, `#panel-${command} .feedback`);
              check(second.startsWith('Not this time: the answer is '), `${where}, step ${shown + 1}: a second wrong ` +
                'answer says the answer', second);
              const still = await text(page, `#${command}-counter`);
              check(still === counter, `${where}: the step waits for its answer`);
              await page.focus(`#${command}-answer`);
              await page.$eval(`#${command}-answer`, (e) => { e.value = ''; });
              await answer(page, command, wanted);
            } else {
              // Reveal: every part left counts as asked, none right.
              asked += parts - part - 1;
              await page.keyboard.press('Tab');
              await page.keyboard.press('Tab');
              const label = await page.evaluate(() => document.activeElement.textContent);
              await page.keyboard.press('Enter');
              check(label === 'Reveal', `${where}: Tab reaches Reveal (${label})`);
              break;
            }
            const open = await page.$eval(`#panel-${command} .question`, (q) => !q.hidden);
            if (!open) break;
          }
          const after = await text(page, `#${command}-counter`);
          check(Number(after.match(/Step (\d+)/)[1]) === shown + 1, `${where}: the answered step shows (${after})`);
          const score = await text(page, `#panel-${command} .score`);
          check(score.includes(`${right} of ${asked} right`), `${where}: the score is the one earned, ${right} of ${asked}`,
            score);
          await page.focus(`#${command}-next`);
        }
        const score = await text(page, `#panel-${command} .score`);
        checkSame(score, `Final score: ${right} of ${asked} right at the first try`, `${where}: the final score`);
      }
      // The exercise's link, opened anew, starts in predict mode with its
      // input and its level chosen; it opens there without its tab too.
      const link = await page.evaluate(() => location.href);
      const input = await value(page, `#${command}-input`);
      const level = await value(page, `#${command}-level`);
      const fresh = await open(link);
      const shown = (c) => ({ input: document.getElementById(`${c}-input`).value,
        level: document.getElementById(`${c}-level`).value,
        pressed: document.querySelector(`#panel-${c} .predict-toggle`).getAttribute('aria-pressed') });
      const again = await fresh.evaluate(shown, command);
      checkSame(again, { input, level, pressed: 'true' },
        `${command}: the exercise's link opens in predict mode with its input and its level (${level})`);
      if (command === 'dijkstra') {
        const untabbed = await open(link.replace('tab=dijkstra&', '').replace(/step=\d+/, 'step=3'));
        const opened = { ...await untabbed.evaluate(shown, command), ...await untabbed.evaluate((c) => ({
          hidden: document.getElementById(`panel-${c}`).hidden,
          counter: document.getElementById(`${c}-counter`).textContent }), command) };
        const step = 3;
        check(!opened.hidden && opened.input === input && opened.counter.startsWith(`Step ${step} of`),
          `a link with no tab opens the first tab at its step (${step})`, JSON.stringify(opened));
        await untabbed.close();
      }
      // With a question on screen and the lesson open, axe finds nothing.
      await fresh.focus(`#${command}-first`);
      await fresh.keyboard.press('Enter');
      await fresh.focus(`#${command}-next`);
      await fresh.keyboard.press('ArrowRight');
      await fresh.focus(`#panel-${command} .lesson-toggle`);
      await fresh.keyboard.press('Enter');
      const lesson = await fresh.$eval(`#${command}-lesson`, (e) => ({ hidden: e.hidden, text: e.textContent.length }));
      check(!lesson.hidden && lesson.text > 200, `${command}: Lesson (Enter) opens the lesson beside the drawing`);
      await fresh.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
      const violations = await fresh.evaluate(async () => (await window.axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21aa', 'best-practice'] })).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      check(violations.length === 0, `${command}: axe, a question and the lesson on screen: no violation`,
        violations.join('\n'));
      // A lesson taller than its box says there is more below until it is
      // scrolled to its end; each example opens in the tab as its input.
      const more = await fresh.$eval(`#${command}-lesson`, async (aside) => {
        const tall = aside.scrollHeight > aside.clientHeight;
        const before = aside.hasAttribute('data-more') && getComputedStyle(aside.querySelector('.more')).display !== 'none';
        aside.scrollTop = aside.scrollHeight;
        await new Promise((resolve) => setTimeout(resolve, 50));
        return { tall, before, after: aside.hasAttribute('data-more'),
          runs: aside.querySelectorAll('pre[data-run] + button.lesson-run').length,
          examples: aside.querySelectorAll('pre[data-run]').length };
      });
      check(more.before === more.tall && !more.after && more.runs === more.examples && more.runs > 0,
        `${command}: the lesson says "More below" while it is scrolled short of its end (it is ${more.tall ? '' : 'not '}` +
        `taller than its box), and each of its ${more.examples} examples has a control to open it`, JSON.stringify(more));
      await fresh.$eval(`#${command}-lesson .lesson-run`, (b) => b.click());
      await fresh.waitForFunction((c) => document.getElementById(`${c}-counter`).textContent.startsWith('Step 1 of'),
        {}, command);
      const opened = await fresh.$eval(`#${command}-input`, (e) => e.value);
      const expected = { dijkstra: '0 1 5\n-1 0 -1\n-1 -10 0\n', avl: '30 20 10\n', convert: '1101\n10a1\n',
        binary: '6 -5\n' }[command];
      checkSame(opened, expected, `${command}: the lesson's first example opens in the tab as its input`);
      await fresh.close();
    });
  }
}
