// The page as a whole: loading and its time to ready, stepping and the
// focus across steps, bad input and the size limit, the examples, links
// and history, every tab's layout on a phone and a desktop, the legend
// and dark mode, keyboard, screen reader and axe-core, file:// and the one
// file, and a scratch build whose planted changes must show on the page.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';
import {
  address, browser, check, checkSame, chooseExample, functionText, group, listen, modulesDir, open,
  outDir, pageDir, pause, ran, readStep, ready, runInput, same, serve, setInput, setValue, settle, shapeOf, shots, sourceRoot,
  stepOf, text, texts, toEnd, toStep, totalOf, value,
} from './harness.mjs';
import {
  avlModel, binaryText, denseWeights, dijkstraModel, lenientValue, strictValue,
} from './models.mjs';
import { isBuiltin, marrowfenDistances, matrixOf, unreachableDistances } from './programs.mjs';

const commands = ['dijkstra', 'avl', 'convert', 'binary'];

// Before the main page: the page while its module loads, and its time to
// ready against an empty page, each on pages of their own.
export async function beforeReady() {
  await group('Run before the module has loaded', async () => {
    const page = await open(null);
    const client = await page.createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', { rate: 20 });
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => ({ ready: document.body.dataset.ready,
      disabled: document.getElementById('dijkstra-run').disabled,
      status: document.getElementById('status').textContent, busy: document.getElementById('main').getAttribute('aria-busy') }));
    if (early.ready !== 'true') {
      check(early.disabled && /Loading/.test(early.status) && early.busy === 'true',
        'while the module loads, Run is disabled and the page says it is loading', JSON.stringify(early));
      await page.click('#dijkstra-run');
      await page.focus('#dijkstra-input');
      await page.keyboard.down('Control');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Control');
    } else {
      check(false, 'the module loaded before the page could be tried while loading (throttled 20 times)');
    }
    // Tried while loading; the rest of the load need not be slow.
    await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    const after = await page.evaluate(() => ({ disabled: document.getElementById('dijkstra-run').disabled,
      status: document.getElementById('status').textContent, counter: document.getElementById('dijkstra-counter').textContent }));
    check(!after.disabled && after.status === '' && after.counter.startsWith('Step 1 of'),
      'once loaded, Run is enabled and the built-in graph shows at its first step', JSON.stringify(after));
    await page.close();
  });

  // ---- time to ready against an empty page (reported, never asserted) ----
  await group('time to ready', async () => {
    const rounds = [];
    for (let round = 0; round < 5; round++) {
      const times = {};
      for (const [name, url] of [['empty', `${address}__empty.html`], ['static', `${address}__static.html`],
        ['page', address]]) {
        const context = await browser.createBrowserContext();
        const page = await open(null, { context });
        // When the body says it is ready, by the page's own figure where it
        // gives one.
        await page.evaluateOnNewDocument(() => {
          new MutationObserver(() => {
            if (window.readyAt === undefined && document.body && document.body.dataset.ready === 'true') {
              window.readyAt = performance.now();
            }
          }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
        });
        await page.goto(url);
        await ready(page);
        times[name] = await page.evaluate(() => (typeof window.explorerReadyMs === 'number' ? window.explorerReadyMs
          : window.readyAt));
        await context.close();
      }
      rounds.push(times);
    }
    const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
    const pageMs = median(rounds.map((r) => r.page));
    const emptyMs = median(rounds.map((r) => r.empty));
    const staticMs = median(rounds.map((r) => r.static));
    console.log(`time to ready, ${rounds.length} rounds (page/static/empty, ms): ` +
      `${rounds.map((r) => `${r.page.toFixed(0)}/${r.static.toFixed(0)}/${r.empty.toFixed(0)}`).join(' ')}; the medians:`);
    console.log(`ready: ${pageMs.toFixed(0)} ms; empty page: ${emptyMs.toFixed(0)} ms; ratio ${(pageMs / emptyMs).toFixed(2)}`);
    console.log(`the page's HTML and style alone, no script: ${staticMs.toFixed(0)} ms; ` +
      `ratio ${(staticMs / emptyMs).toFixed(2)}`);
  });
}

/**
 * In the page: what keeps the shown tab's first screen from holding the
 * drawing (at least 120 px of it) and the player's Back, Play, Next and
 * step counter.
 * @param {string} command
 */
function firstScreen(command) {
  const problems = [];
  const top = (e) => e.getBoundingClientRect().top + scrollY;
  const drawing = document.querySelector(`#panel-${command} svg.drawing`);
  if (top(drawing) > innerHeight - 120) problems.push(`the drawing starts at ${Math.round(top(drawing))} px of ${innerHeight}`);
  for (const name of ['back', 'play', 'next', 'counter']) {
    const bottom = document.getElementById(`${command}-${name}`).getBoundingClientRect().bottom + scrollY;
    if (bottom > innerHeight) problems.push(`${name} ends at ${Math.round(bottom)} px of ${innerHeight}`);
  }
  return problems;
}

/**
 * In the page: every word of a shown control of the tab, or of the tabs,
 * drawn broken over two lines.
 * @param {string} command
 */
function brokenWords(command) {
  const problems = [];
  const controls = document.querySelectorAll(`nav button, #panel-${command} button, #panel-${command} label, header summary`);
  for (const control of controls) {
    if (control.getClientRects().length === 0) continue;
    const walker = document.createTreeWalker(control, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      // Words read to a screen reader alone are drawn 1 px wide.
      if (text.parentElement.getBoundingClientRect().width <= 1) continue;
      for (const word of text.nodeValue.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        if (lines.size > 1) problems.push(`"${word[0]}" of "${control.textContent.trim().slice(0, 40)}" breaks over ${lines.size} lines`);
      }
    }
  }
  return problems;
}

export default async function pageWide({ page, builtinMatrix, readyMs }) {
  await group('stepping: ends, keys, slider and Play', async () => {
    await page.click('#tab-avl');
    await page.click('#avl-run');
    const state = () => page.evaluate(() => ({ counter: document.getElementById('avl-counter').textContent,
      back: document.getElementById('avl-back').disabled, first: document.getElementById('avl-first').disabled,
      next: document.getElementById('avl-next').disabled, last: document.getElementById('avl-last').disabled,
      play: document.getElementById('avl-play').textContent }));
    let s = await state();
    check(s.counter === 'Step 1 of 10' && s.back && s.first && !s.next, 'at the first step Back and First are disabled', JSON.stringify(s));
    await page.focus('#avl-lines');
    await page.keyboard.press('ArrowLeft');
    check((await state()).counter === 'Step 1 of 10', 'ArrowLeft at the first step stays there');
    await page.keyboard.press('End');
    s = await state();
    check(s.counter === 'Step 10 of 10' && s.next && s.last && !s.back, 'End goes to the last step, where Next is disabled', JSON.stringify(s));
    await page.keyboard.press('ArrowRight');
    await page.click('#avl-next');
    check((await state()).counter === 'Step 10 of 10', 'Next and ArrowRight at the last step do not wrap to the first');
    await page.keyboard.press('Home');
    check((await state()).counter === 'Step 1 of 10', 'Home goes to the first step');
    await toStep(page, 'avl', 6);
    const view = await page.evaluate(readStep, 'avl');
    check(view.counter === 'Step 7 of 10' && view.caption.includes('insert 75'), 'the slider goes to step 7 (insert 75)', view.caption);
    await page.keyboard.press('Home');
    await page.select('#avl-speed', '30');
    await page.click('#avl-play');
    check((await state()).play === 'Pause', 'Play becomes Pause while playing');
    await page.waitForFunction(() => document.getElementById('avl-play').textContent === 'Play', { timeout: 5000 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    s = await state();
    check(s.counter === 'Step 10 of 10' && s.play === 'Play', 'Play reaches the last step and stops there', JSON.stringify(s));
  });

  // A step redraws the drawing and the code pane; the focus stays on the
  // node or the call position it was on, not on the page's body.
  await group('a step keeps the focus: on a node of the drawing, on a call of the code pane', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    const focused = () => page.evaluate(() => {
      const active = document.activeElement;
      const calls = [...document.querySelectorAll('#dijkstra-code .calls:not(.explorer-calls) button')];
      const node = active && active.closest ? active.closest('#dijkstra-svg .node') : null;
      return { counter: document.getElementById('dijkstra-counter').textContent,
        node: node ? node.dataset.node : null, call: calls.indexOf(active),
        active: active === document.body ? 'body' : `${active.tagName.toLowerCase()}.${[...active.classList].join('.')}` };
    });
    await page.$eval('#dijkstra-svg g.node[data-node="2"]', (g) => g.focus());
    const before = await focused();
    await page.keyboard.press('ArrowRight');
    const after = await focused();
    check(before.node === '2' && stepOf(after.counter) === stepOf(before.counter) + 1 && after.node === '2',
      `ArrowRight on node 2 of the drawing steps (${after.counter}) and node 2 keeps the focus`, JSON.stringify(after));
    await page.$eval('#dijkstra-code .calls li:nth-child(2) button', (b) => b.focus());
    const onCall = await focused();
    await page.keyboard.press('ArrowRight');
    const afterCall = await focused();
    check(onCall.call === 1 && stepOf(afterCall.counter) === stepOf(onCall.counter) + 1 && afterCall.call === 1,
      `ArrowRight on the second call of the code pane steps (${afterCall.counter}) and the second call keeps the focus`,
      JSON.stringify(afterCall));
    await page.click('#dijkstra-reset');
  });

  await group('every tab opens at its first step', async () => {
    const fresh = await open(address);
    for (const command of ['dijkstra', 'avl', 'convert', 'binary']) {
      await fresh.click(`#tab-${command}`);
      const counter = await fresh.$eval(`#${command}-counter`, (e) => e.textContent);
      check(stepOf(counter) === 1 && totalOf(counter) > 1, `the ${command} tab opens at step 1 (${counter})`);
    }
    await fresh.close();
  });

  // ---- bad input: the reader's message, the place, the last run kept ----
  await group('bad input keeps the last good run and marks the place', async () => {
    await page.click('#tab-dijkstra');
    await setValue(page, '#dijkstra-input', builtinMatrix);
    await page.click('#dijkstra-run');
    await toEnd(page, 'dijkstra');
    await settle(page);
    const before = await page.evaluate(() => ({ svg: document.getElementById('dijkstra-svg').innerHTML,
      counter: document.getElementById('dijkstra-counter').textContent, cells: document.querySelectorAll('#dijkstra-state td').length }));
    const cases = [
      // [what, input, message (or a pattern), the character marked]
      ['a ragged row', '0 1 2\n1 0\n2 1 0\n',
        'line 2, column 4: row 2 ends after 2 weights: expected 3 weights like row 1 (line 1)', ' '],
      ['a NUL inside a weight', '0 1\n1\u00000 0\n', /^line 2, column 1: expected an integer, found '1\\x000'/, '1'],
      ['the typeset minus sign', '0 \u22121\n1 0\n', /^line 1, column 3: .*'\u22121'.*type '-'/, '\u2212'],
      ['a word that is not a number', '0 1\n1 x\n', /^line 2, column 3: expected an integer, found 'x'/, 'x'],
    ];
    for (const [what, input, message, marked] of cases) {
      await runInput(page, 'dijkstra', input);
      const shown = await page.evaluate(() => {
        const mark = document.querySelector('#panel-dijkstra .backdrop mark.line');
        return { error: document.getElementById('dijkstra-error').textContent,
          kept: document.getElementById('dijkstra-kept').textContent,
          svg: document.getElementById('dijkstra-svg').innerHTML, counter: document.getElementById('dijkstra-counter').textContent,
          cells: document.querySelectorAll('#dijkstra-state td').length,
          invalid: document.getElementById('dijkstra-input').getAttribute('aria-invalid'),
          line: mark && Number(mark.dataset.line), column: mark && Number(mark.dataset.column),
          at: mark && mark.querySelector('mark.at').textContent,
          before: mark && mark.firstChild && mark.firstChild.nodeType === 3 ? mark.firstChild.nodeValue : '' };
      });
      check(typeof message === 'string' ? shown.error === message : message.test(shown.error),
        `${what}: the reader's message "${shown.error}"`);
      check(!/\\xE2/.test(shown.error), `${what}: the message shows characters as typed`, shown.error);
      const [, line, column] = shown.error.match(/^line (\d+), column (\d+)/) || [];
      check(shown.line === Number(line) && shown.column === Number(column) && shown.at === marked && shown.invalid === 'true',
        `${what}: the editor marks line ${line}, column ${column} ('${marked}')`, JSON.stringify({ ...shown, svg: undefined }));
      check(shown.svg === before.svg && shown.counter === before.counter && shown.cells === before.cells && shown.kept !== '',
        `${what}: the last good run stays on screen, said so`, shown.counter);
    }
    // Over the recorder's limit, refused by the page itself: no place to
    // mark, and nothing about the source field.
    await runInput(page, 'dijkstra', `#${'x'.repeat(1048576)}\n`);
    check(await text(page, '#dijkstra-error') === 'the input has more than 1048576 bytes' &&
      await page.$eval('#dijkstra-source', (e) => e.getAttribute('aria-invalid')) !== 'true' &&
      await page.$eval('#dijkstra-input', (e) => e.getAttribute('aria-invalid')) === null &&
      await text(page, '#dijkstra-counter') === before.counter, 'an input over 1 MiB: refused, the last run kept');
    // The reader's NUL message of the conversions, past the NUL to the reader.
    await page.click('#tab-convert');
    await runInput(page, 'convert', '10\u000001\n');
    check(await text(page, '#convert-error') === 'line 1, column 3: expected a byte other than NUL (the conversions take C strings)',
      `a NUL in a string: the reader's own message (${await text(page, '#convert-error')})`);
    await runInput(page, 'convert', '1\n1101\n');
    await page.click('#tab-dijkstra');
    // A source out of range names the field, not a place in the matrix.
    await setValue(page, '#dijkstra-input', builtinMatrix);
    await page.$eval('#dijkstra-source', (e) => { e.value = '7'; });
    await page.click('#dijkstra-run');
    check(/^source: expected a node number from 0 to 4, found '7'/.test(await text(page, '#dijkstra-error')) &&
      await page.$eval('#dijkstra-source', (e) => e.getAttribute('aria-invalid')) === 'true',
    'a source out of range: the message names the source field, which is marked');
    await setValue(page, '#dijkstra-source', '0');
    await page.focus('#dijkstra-input');
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
    await toEnd(page, 'dijkstra');
    check(await text(page, '#dijkstra-error') === '' &&
      JSON.stringify(await texts(page, '#dijkstra-state td.distance')) === JSON.stringify(marrowfenDistances[0]),
    'after the message the built-in graph runs again (Ctrl+Enter in the editor)');
    const labels = await page.$$eval('label', (list) => list.map((l) => l.textContent).join(' '));
    check(!labels.includes('\u2212') && labels.includes('-1 and 0 for no edge'), "the page's labels write the minus sign as '-'");
  });

  // The page's limit holds for text that comes in at once: a paste or a
  // drop over 1 MiB is refused as it comes, the editor as it was.
  await group('pasting or dropping over 1 MiB into an editor is refused at once', async () => {
    const bring = (command, way, size) => page.evaluate((c, how, bytes) => {
      const input = document.getElementById(`${c}-input`);
      const before = input.value;
      const data = new DataTransfer();
      data.setData('text/plain', '1'.repeat(bytes));
      const event = how === 'paste' ? new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true })
        : new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
      input.focus();
      const refused = !input.dispatchEvent(event);
      return { refused, error: document.getElementById(`${c}-error`).textContent, kept: input.value === before };
    }, command, way, size);
    for (const command of commands) {
      await page.click(`#tab-${command}`);
      await page.click(`#${command}-reset`);
      for (const way of ['paste', 'drop']) {
        const got = await bring(command, way, 1048577);
        check(got.refused && got.error.includes('1048576 bytes') && got.kept,
          `${command}: a ${way} of 1048577 bytes is refused at once, the limit's message shown, the editor's text kept`,
          JSON.stringify(got));
      }
      await page.click(`#${command}-reset`);
    }
    const small = await bring('avl', 'paste', 8);
    check(!small.refused && small.error === '', 'a paste of 8 bytes is let through', JSON.stringify(small));
  });

  // ---- examples, each held to a reference or a model ----
  await group('examples', async () => {
    // Each tab opened first: a tab may set itself up only when opened.
    for (const command of commands) await page.click(`#tab-${command}`);
    const names = await page.evaluate(() => Object.fromEntries(['dijkstra', 'avl', 'convert', 'binary'].map((c) =>
      [c, [...document.getElementById(`${c}-examples`).options].slice(1).map((o) => o.textContent)])));
    check(names.dijkstra.length > 3 && names.avl.length > 3 && names.convert.length > 3 && names.binary.length > 3,
      'every tab has named examples', JSON.stringify(names));
    for (const command of ['dijkstra', 'avl', 'convert', 'binary']) {
      await page.click(`#tab-${command}`);
      for (const name of names[command]) {
        await chooseExample(page, command, name);
        const input = await page.$eval(`#${command}-input`, (e) => e.value);
        const error = await text(page, `#${command}-error`);
        const counter = await text(page, `#${command}-counter`);
        if (!check(error === '' && stepOf(counter) === 1, `${command} example "${name}" runs from its first step`, error || counter)) continue;
        if (name.includes('(built in)')) check(isBuiltin(command, input), `"${name}" is the program's own data`, input);
        await toEnd(page, command);
        const view = await page.evaluate(readStep, command);
        if (command === 'dijkstra') {
          const { n, weights } = matrixOf(input);
          const source = Number(await page.$eval('#dijkstra-source', (e) => e.value));
          const model = dijkstraModel(weights, n, source);
          const drawn = [...Array(n).keys()].map((i) => view.circles.find((c) => c.label === String(i)).dist);
          checkSame(drawn, model.distances, `"${name}": the drawn distances are the model's`);
          check(await page.$eval('#dijkstra-source', (e) => e.max) === String(n - 1), `"${name}": the source goes up to ${n - 1}`);
          if (name.startsWith('A node that cannot')) {
            checkSame(drawn, unreachableDistances, `"${name}": the distances of explorer/tests/expected/dijkstra_unreachable.txt`);
          }
          const edgeLabels = view.edges.map((e) => `${e.from}->${e.to} ${e.weight}`).sort();
          const matrixEdges = [];
          for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) if (weights[i * n + j] !== 0 && weights[i * n + j] !== -1) matrixEdges.push(`${i}->${j} ${weights[i * n + j]}`);
          checkSame(edgeLabels, matrixEdges.sort(), `"${name}": every edge drawn with its weight, sign included`);
        } else if (command === 'avl') {
          const keys = input.trim().split(/\s+/).map(Number);
          const model = avlModel(keys);
          const last = model[model.length - 1];
          check(view.counter === `Step ${keys.length} of ${keys.length}`, `"${name}": one step a key`);
          const rotation = name.match(/^(single|double)_rotate_(left|right)/);
          if (rotation) {
            check(view.caption.includes(`${rotation[0]} at ${last.made.at} lifts ${last.made.lifted}`) &&
              last.made.rotation === rotation[0], `"${name}": the last step makes ${rotation[0]}`, view.caption);
          }
          const shape = shapeOf(await text(page, '#avl-state td.shape'));
          if (keys.length <= 31) checkSame(shape, last.shape, `"${name}": the tree is the model's`);
        } else if (command === 'convert') {
          const strings = input.replace(/\n$/, '').split('\n');
          const s = strings[strings.length - 1];
          checkSame(view.footer, [`lenient (Wendlecrest): ${lenientValue(s)}`, `strict (Hestergrove): ${strictValue(s)}`],
            `"${name}": the last string's results are the rules'`);
          const lines = (await text(page, '#convert-lines')).split('\n').filter((l) => l !== '');
          checkSame(lines.map((l) => Number(l.split('-->')[1])),
            strings.flatMap((t) => [lenientValue(t), strictValue(t)]), `"${name}": every line's value is the rules'`);
        } else {
          const values = input.trim().split(/\s+/).map(Number);
          const lines = (await text(page, '#binary-lines')).split('\n').filter((l) => l !== '');
          checkSame(lines.map((l) => (l.split(':')[1] || '').trim()), values.map(binaryText),
            `"${name}": every line's digits are the division's`);
        }
      }
      // A random case runs and gives the model's answer; Reset brings the built-in data back.
      await page.click(`#${command}-random`);
      const input = await page.$eval(`#${command}-input`, (e) => e.value);
      check(await text(page, `#${command}-error`) === '' && stepOf(await text(page, `#${command}-counter`)) === 1,
        `${command}: Random runs a new case`, input);
      if (command === 'dijkstra') {
        await toEnd(page, command);
        const { n, weights } = matrixOf(input);
        const view = await page.evaluate(readStep, command);
        checkSame([...Array(n).keys()].map((i) => view.circles.find((c) => c.label === String(i)).dist),
          dijkstraModel(weights, n, 0).distances, 'the random graph\'s distances are the model\'s');
      }
      if (command === 'avl') {
        await toEnd(page, command);
        const keys = input.trim().split(/\s+/).map(Number);
        checkSame(shapeOf(await text(page, '#avl-state td.shape')), avlModel(keys).pop().shape, 'the random keys\' tree is the model\'s');
      }
      await page.click(`#${command}-reset`);
      const reset = await page.$eval(`#${command}-input`, (e) => e.value);
      check(isBuiltin(command, reset) && await text(page, `#${command}-error`) === '', `${command}: Reset brings the built-in data back`, reset);
    }
  });

  // The picker names the example on screen, and nothing once the editor
  // holds anything else.
  await group('the Example picker says "Choose\u2026" after Random, Reset, Back and Forward', async () => {
    const fresh = await open(address);
    for (const command of commands) {
      await fresh.click(`#tab-${command}`);
      const picker = () => fresh.$eval(`#${command}-examples`, (s) => ({ value: s.value,
        shown: s.selectedIndex >= 0 ? s.options[s.selectedIndex].textContent : null }));
      const names = await fresh.$$eval(`#${command}-examples option`, (list) => list.slice(1).map((o) => o.textContent));
      const blank = { value: '', shown: 'Choose\u2026' };
      const after = async (what, act, wanted) => {
        await act();
        if (wanted !== undefined) {
          await fresh.waitForFunction((c, t) => document.getElementById(`${c}-input`).value === t, { timeout: 3000 },
            command, wanted).catch(() => {});
        }
        checkSame(await picker(), blank, `${command}: after ${what} the picker says "Choose\u2026"`);
      };
      await chooseExample(fresh, command, names[1]);
      check((await picker()).shown === names[1], `${command}: the picker names the example chosen`);
      await after('Random', () => fresh.click(`#${command}-random`));
      await chooseExample(fresh, command, names[1]);
      await after('Reset', () => fresh.click(`#${command}-reset`));
      await chooseExample(fresh, command, names[1]);
      const first = await value(fresh, `#${command}-input`);
      await chooseExample(fresh, command, names[2]);
      const second = await value(fresh, `#${command}-input`);
      await after('Back', () => fresh.goBack(), first);
      await after('Forward', () => fresh.goForward(), second);
    }
    await fresh.close();
  });

  // ---- the address carries the run ----
  await group('a link that carries the run, and Back and Forward', async () => {
    await page.click('#tab-avl');
    await chooseExample(page, 'avl', 'Keys in ascending order');
    await toStep(page, 'avl', 11);
    await settle(page);
    // The address follows a move a moment later.
    await new Promise((resolve) => setTimeout(resolve, 400));
    const url = page.url();
    const here = await page.evaluate(() => ({ input: document.getElementById('avl-input').value,
      counter: document.getElementById('avl-counter').textContent, svg: document.getElementById('avl-svg').innerHTML }));
    check(/#/.test(url) && url.includes('tab=avl') && url.includes('step=12'), `the address holds tab, input and step: ${url.slice(0, 90)}...`);
    const other = await open(url);
    const there = await other.evaluate(() => ({ input: document.getElementById('avl-input').value,
      counter: document.getElementById('avl-counter').textContent, svg: document.getElementById('avl-svg').innerHTML,
      tab: document.body.dataset.command }));
    check(there.tab === 'avl' && there.input === here.input && there.counter === here.counter && there.svg === here.svg,
      'opening the address in a new page shows the same run at the same step', `${there.tab} ${there.counter}`);
    await other.close();
    // Two runs, then Back shows the first and Forward the second.
    await page.click('#tab-dijkstra');
    await chooseExample(page, 'dijkstra', 'A node that cannot');
    const first = await page.$eval('#dijkstra-input', (e) => e.value);
    await chooseExample(page, 'dijkstra', 'A self-loop');
    const second = await page.$eval('#dijkstra-input', (e) => e.value);
    await page.goBack();
    await page.waitForFunction((t) => document.getElementById('dijkstra-input').value === t, { timeout: 3000 }, first).catch(() => {});
    let v = await page.evaluate(readStep, 'dijkstra');
    check(await page.$eval('#dijkstra-input', (e) => e.value) === first && v.circles.length === matrixOf(first).n,
      'Back shows the run before, drawn');
    await page.goForward();
    await page.waitForFunction((t) => document.getElementById('dijkstra-input').value === t, { timeout: 3000 }, second).catch(() => {});
    v = await page.evaluate(readStep, 'dijkstra');
    check(await page.$eval('#dijkstra-input', (e) => e.value) === second && v.circles.length === matrixOf(second).n,
      'Forward shows the later run again');
  });

  // A tab is a place in the history like a run: Back from another tab's
  // run comes back through the tab switch to the run before it.
  await group('switching tabs is a step of the history', async () => {
    const fresh = await open(address);
    await chooseExample(fresh, 'dijkstra', 'A node that cannot');
    const input = await value(fresh, '#dijkstra-input');
    await fresh.click('#tab-avl');
    await chooseExample(fresh, 'avl', 'single_rotate_left');
    await fresh.goBack();
    await pause(300);
    await fresh.goBack();
    await fresh.waitForFunction(() => document.body.dataset.command === 'dijkstra', { timeout: 3000 }).catch(() => {});
    const back = await fresh.evaluate(() => ({ tab: document.body.dataset.command,
      selected: document.getElementById('tab-dijkstra').getAttribute('aria-selected'),
      hidden: document.getElementById('panel-dijkstra').hidden, input: document.getElementById('dijkstra-input').value,
      source: document.getElementById('dijkstra-source').value,
      nodes: document.querySelectorAll('#dijkstra-svg g.node').length }));
    checkSame({ ...back, input: back.input === input }, { tab: 'dijkstra', selected: 'true', hidden: false, input: true,
      source: '1', nodes: matrixOf(input).n },
    'a Dijkstra example, the AVL tab, an AVL example, Back twice: the Dijkstra tab with its example\'s run');
    await fresh.close();
  });

  // A link whose input does not read opens with the message over the
  // built-in run, as a bad input typed in would leave the last good run.
  await group('a link with a bad source, opened on a fresh page', async () => {
    const fresh = await open(`${address}#tab=dijkstra&source=9`);
    const shown = await fresh.evaluate(() => ({ error: document.getElementById('dijkstra-error').textContent,
      input: document.getElementById('dijkstra-input').value,
      labels: [...document.querySelectorAll('#dijkstra-svg g.node text.label')].map((t) => t.textContent) }));
    check(/^source: .*'9'/.test(shown.error), `the link's bad source is named: "${shown.error}"`);
    check(isBuiltin('dijkstra', shown.input) && same(shown.labels, ['0', '1', '2', '3', '4']),
      'under the message the built-in graph is drawn, its 5 nodes', JSON.stringify(shown.labels));
    await fresh.close();
  });

  // On a phone the page says what to do, and a first step, before any run
  // or link, already goes into the address.
  await group('a fresh page at 390 px: the how-to line, and the address after one step', async () => {
    const fresh = await open(address, { width: 390, height: 844 });
    const line = await fresh.evaluate(() => {
      const p = document.querySelector('header p');
      const box = p.getBoundingClientRect();
      return { display: getComputedStyle(p).display, visibility: getComputedStyle(p).visibility, top: box.top,
        height: box.height, inner: innerHeight, text: p.textContent.trim().slice(0, 60) };
    });
    check(line.display !== 'none' && line.visibility === 'visible' && line.height > 0 && line.top < line.inner,
      `at 390 px the how-to line is shown ("${line.text}...")`, JSON.stringify(line));
    await fresh.keyboard.press('ArrowRight');
    await fresh.waitForFunction(() => new URLSearchParams(location.hash.slice(1)).get('step') === '2', { timeout: 3000 })
      .catch(() => {});
    const after = await fresh.evaluate(() => ({ hash: location.hash.slice(0, 60),
      counter: document.getElementById('dijkstra-counter').textContent }));
    check(stepOf(after.counter) === 2 && new URLSearchParams(after.hash.slice(1)).get('step') === '2' &&
      new URLSearchParams(after.hash.slice(1)).get('tab') === 'dijkstra',
    'after a fresh load, one step (ArrowRight) goes into the address: step=2', JSON.stringify(after));
    await fresh.close();
  });

  // ---- readable at every size ----
  await group('readable: every tab at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      const where = `${width} x ${height}`;
      await chooseExample(small, 'dijkstra', 'Weights near 2^31');
      await small.click('#dijkstra-last');
      for (const command of commands) {
        await small.click(`#tab-${command}`);
        const view = await small.evaluate(readStep, command);
        const layout = await small.evaluate(() => ({ scroll: document.documentElement.scrollWidth, inner: window.innerWidth,
          tabs: [...document.querySelectorAll('[role="tab"]')].map((t) => t.getBoundingClientRect().top),
          editor: getComputedStyle(document.querySelector(`#${document.body.dataset.command}-input`)).whiteSpace }));
        check(layout.scroll <= layout.inner, `${where}, ${command}: no horizontal scrolling (${layout.scroll} in ${layout.inner})`);
        check(Math.max(...layout.tabs) - Math.min(...layout.tabs) < 3, `${where}: the tabs are on one line`);
        check(layout.editor === 'pre', `${where}, ${command}: the editor's rows do not wrap (${layout.editor})`);
        check(Math.min(...view.fontSizes) >= 11, `${where}, ${command}: no drawing text under 11 px`);
        check(view.scale > 0.99 && view.scale < 1.01, `${where}, ${command}: the drawing is drawn at its size, not scaled (${view.scale.toFixed(3)})`);
        const screen = await small.evaluate(firstScreen, command);
        check(screen.length === 0, `${where}, ${command}: the drawing and Back, Play, Next and the step counter share ` +
          'the first screen', screen.join('\n'));
        // Every control's words whole, the folds opened.
        const folds = await small.$$(`#panel-${command} .fold-toggle:not([hidden])`);
        for (const toggle of folds) if (await toggle.isVisible()) await toggle.click();
        const broken = await small.evaluate(brokenWords, command);
        for (const toggle of folds) if (await toggle.isVisible()) await toggle.click();
        check(broken.length === 0, `${where}, ${command}: no control's words break inside a word`, broken.join('\n'));
        await small.screenshot({ path: path.join(shots, `${command}-${width}x${height}.png`) });
        await small.screenshot({ path: path.join(shots, `${command}-${width}x${height}-full.png`), fullPage: true });
      }
      if (width === 390) {
        // The bit patterns of INF, -1 and the distances printed negative,
        // each focused in turn: inside the screen, the page never wider.
        await small.click('#tab-dijkstra');
        const seen = new Set();
        const escaped = [];
        for (const at of ['first', 'last']) {
          await small.click(`#dijkstra-${at}`);
          const tips = await small.evaluate(() => [...document.querySelectorAll('#dijkstra-memory .special')].map((s) => {
            s.focus();
            const bits = s.querySelector('.bits');
            const box = bits.getBoundingClientRect();
            return { value: s.firstChild.nodeValue, left: box.left, right: box.right, shown: getComputedStyle(bits).display !== 'none',
              scroll: document.documentElement.scrollWidth, inner: innerWidth, scrolled: scrollX };
          }));
          for (const t of tips) {
            seen.add(t.value === 'INF' || t.value === '-1' ? t.value : 'negative');
            if (!t.shown || t.left < 0 || t.right > t.inner || t.scroll > t.inner || t.scrolled !== 0) {
              escaped.push(`${at} step, ${t.value}: tip from ${t.left.toFixed(0)} to ${t.right.toFixed(0)} px, ` +
                `page ${t.scroll} px wide in ${t.inner}${t.shown ? '' : ', not shown'}`);
            }
          }
        }
        check(seen.size === 3 && escaped.length === 0,
          `${where}: the bit pattern of every INF, -1 and negative distance shows inside the screen, the page never wider`,
          `${[...seen].join(', ')}\n${escaped.slice(0, 6).join('\n')}`);
        await small.click('#tab-dijkstra');
      }
      await small.close();
    }
  });

  // On a phone the bar's folds are shut: a toggle opens its controls, by
  // keyboard too, and says so to a screen reader.
  await group('390 px: Save, Items and Exercises open under the bar from the keyboard', async () => {
    const phone = await open(address, { width: 390, height: 844 });
    const folds = await phone.evaluate(() => [...document.querySelectorAll('#panel-dijkstra .fold-toggle')].map((t) => {
      const fold = document.getElementById(t.getAttribute('aria-controls'));
      return { name: t.textContent.trim(), expanded: t.getAttribute('aria-expanded'), shut: getComputedStyle(fold).display === 'none' };
    }));
    check(folds.length === 3 && folds.every((f) => f.expanded === 'false' && f.shut),
      'at 390 px the three folds start shut, each toggle saying so', JSON.stringify(folds));
    await phone.focus('#dijkstra-takeaway-toggle');
    await phone.keyboard.press('Enter');
    await phone.keyboard.press('Tab');
    const opened = await phone.evaluate(() => ({ expanded: document.getElementById('dijkstra-takeaway-toggle').getAttribute('aria-expanded'),
      focused: document.activeElement.id, shown: getComputedStyle(document.getElementById('dijkstra-takeaway-fold')).display }));
    check(opened.expanded === 'true' && opened.shown !== 'none' && opened.focused === 'dijkstra-walk-toggle',
      'Enter on Save opens its controls (aria-expanded true), Tab goes on along the bar', JSON.stringify(opened));
    const reached = [];
    await phone.focus('#dijkstra-share-toggle');
    for (let k = 0; k < 3; k++) {
      await phone.keyboard.press('Tab');
      reached.push(await phone.evaluate(() => document.activeElement.id));
    }
    check(reached[0] === 'dijkstra-save-drawing', 'after the bar, Tab reaches the opened Save controls first',
      reached.join(', '));
    await phone.click('#dijkstra-takeaway-toggle');
    check(await phone.$eval('#dijkstra-takeaway-fold', (f) => getComputedStyle(f).display === 'none'),
      'a second press shuts the fold again');
    await phone.close();
  });

  await group('the largest inputs the readers take', async () => {
    const cases = [
      ['binary', Array(2048).fill('2147483647').join(' '), 2048 * 32],
      ['convert', Array(1000).fill('1'.repeat(64)).join('\n'), 1000 * 65],
      ['avl', Array.from({ length: 1000 }, (_, k) => 2147483647 - k * 4294967).join(' '), 1000],
      ['dijkstra', denseWeights(26, 2147483647), 27],
    ];
    for (const [command, input, steps] of cases) {
      await page.click(`#tab-${command}`);
      await setInput(page, command, input);
      const ms = await page.evaluate(async (c) => {
        const start = performance.now();
        document.getElementById(`${c}-run`).click();
        await new Promise((done) => {
          const wait = () => (document.getElementById(`panel-${c}`).hasAttribute('aria-busy') ? setTimeout(wait, 10) : done());
          wait();
        });
        document.getElementById(`${c}-last`).click();
        return performance.now() - start;
      }, command);
      const view = await page.evaluate(readStep, command);
      check(view.error === '' && view.counter === `Step ${steps} of ${steps}`,
        `${command}, the largest input: all ${steps} steps, the last one drawn (${ms.toFixed(0)} ms)`, view.error || view.counter);
      await page.click(`#${command}-reset`);
    }
  });

  // A long run goes to the background: the page answers meanwhile, says
  // how long it has run, and Stop ends it with nothing changed; without a
  // worker (the page's files from file://) it runs as any other.
  await group('a long run: in the background, its time shown, Stop keeps the last run', async () => {
    const integers = Array.from({ length: 2048 }, (_, k) => String((k * 2654435761) % 2147483647)).join('\n');
    const long = await open(`${address}#tab=binary`);
    await long.waitForFunction(() => window.explorerBackground === true, { timeout: 30000 });
    await setInput(long, 'binary', integers);
    const during = await long.evaluate(() => {
      const counter = () => document.getElementById('binary-counter').textContent;
      const before = counter();
      document.getElementById('binary-run').click();
      document.getElementById('binary-svg').dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
      return { before, after: counter(), busy: document.getElementById('panel-binary').getAttribute('aria-busy') };
    });
    check(during.busy === 'true' && stepOf(during.after) === stepOf(during.before) + 1 &&
      totalOf(during.after) === totalOf(during.before),
    'while 2,048 integers run, the tab is busy and ArrowRight still steps the run on screen', JSON.stringify(during));
    await long.waitForSelector('#binary-running:not([hidden]) #binary-stop-run:not([hidden])', { timeout: 10000 });
    const said = await text(long, '#binary-running-said');
    check(/^Running\u2026 \d+\.\d s$/.test(said), `past 100 ms the bar says how long it has run, with Stop ("${said}")`);
    await long.click('#binary-stop-run');
    await pause(1500);
    const stopped = await long.evaluate(() => ({ said: document.getElementById('binary-running-said').textContent,
      counter: document.getElementById('binary-counter').textContent, busy: document.getElementById('panel-binary').hasAttribute('aria-busy'),
      focus: document.activeElement.id }));
    check(/^Stopped after \d+\.\d s; the drawing still shows the last run that read correctly\.$/.test(stopped.said) &&
      stopped.counter === during.after && !stopped.busy && stopped.focus === 'binary-run',
    'Stop ends the run: it says so, the run on screen stays, and the focus goes back to Run', JSON.stringify(stopped));
    await long.click('#binary-run');
    await ran(long, 'binary');
    const done = await long.evaluate(() => ({ counter: document.getElementById('binary-counter').textContent,
      shown: !document.getElementById('binary-running').hidden }));
    checkSame([totalOf(done.counter), done.shown], [63459, false], 'run again, it ends with all 63,459 steps shown, the bar quiet');
    await long.close();

    const local = await open(`${pathToFileURL(path.join(pageDir, 'index.html')).href}#tab=binary`, { allowed: 'file:' });
    await setInput(local, 'binary', integers);
    await local.click('#binary-run');
    check(totalOf(await text(local, '#binary-counter')) === 63459,
      'from file://, with no worker, the long run is the page\'s own and done when Run returns');
    await local.close();
    const single = pathToFileURL(path.join(pageDir, 'explorer.html')).href;
    const one = await open(null, { allowed: single });
    await one.goto(`${single}#tab=binary`);
    await one.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    await one.waitForFunction(() => window.explorerBackground === true, { timeout: 30000 });
    await setInput(one, 'binary', integers);
    await one.click('#binary-run');
    const busy = await one.$eval('#panel-binary', (p) => p.getAttribute('aria-busy'));
    await ran(one, 'binary');
    checkSame([busy, totalOf(await text(one, '#binary-counter'))], ['true', 63459],
      'the one file runs it in its worker too (its loader read from the page)');
    await one.close();
  });

  await group('a legend, dark mode', async () => {
    for (const command of commands) await page.click(`#tab-${command}`);
    const legends = await page.evaluate(() => Object.fromEntries(['dijkstra', 'avl', 'convert', 'binary'].map((c) =>
      [c, [...document.querySelectorAll(`#${c}-legend li`)].map((li) => li.dataset.class)])));
    for (const [command, wanted] of [['dijkstra', ['node visited', 'node current', 'edge lowered', 'edge not-shorter', 'edge tree']],
      ['avl', ['node added', 'node lifted']], ['convert', ['cell current', 'cell read', 'cell stop']], ['binary', ['cell current']]]) {
      // An item names a mark by its kind and classes ("cell read stop" names
      // a stop, drawn on a cell already read).
      const names = (w) => legends[command].some((l) => l === w ||
        (l.split(' ')[0] === w.split(' ')[0] && l.split(' ').includes(w.split(' ')[1])));
      check(wanted.every(names), `the ${command} legend names ${wanted.join(', ')}`, legends[command].join(', '));
    }
    const dark = await open(null);
    await dark.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await dark.goto(address);
    await dark.waitForSelector('body[data-ready="true"]');
    const colours = await dark.evaluate(() => {
      const rgb = (c) => c.match(/\d+/g).slice(0, 3).map(Number);
      const light = (c) => { const [r, g, b] = rgb(c); return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; };
      return { paper: light(getComputedStyle(document.body).backgroundColor), ink: light(getComputedStyle(document.body).color),
        node: light(getComputedStyle(document.querySelector('#dijkstra-svg .node:not(.current) circle')).fill) };
    });
    check(colours.paper < 0.2 && colours.ink > 0.7 && colours.node < 0.4, 'with a dark system setting the page and its drawing are dark', JSON.stringify(colours));
    for (const command of ['dijkstra', 'avl']) {
      await dark.click(`#tab-${command}`);
      await dark.screenshot({ path: path.join(shots, `${command}-dark-1280x800.png`) });
    }
    await dark.close();
  });

  // Each legend sample looks like the mark it names, in light and dark: its
  // fill and stroke are those of a drawn mark of that class, found over
  // the steps of a run that draws every mark.
  await group('each legend sample looks like the mark it names, light and dark', async () => {
    const runs = { dijkstra: '0 1 1\n-1 0 5\n1 -1 0\n', avl: '30 20 10\n', convert: `10a1\n${'1'.repeat(34)}\n`, binary: '5\n' };
    for (const scheme of ['light', 'dark']) {
      const fresh = await open(null);
      await fresh.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await fresh.goto(address);
      await ready(fresh);
      for (const command of commands) {
        await fresh.click(`#tab-${command}`);
        await runInput(fresh, command, runs[command]);
        await fresh.focus(`#${command}-lines`);
        await fresh.keyboard.press('Home');
        const total = totalOf(await text(fresh, `#${command}-counter`));
        const best = new Map();
        for (let k = 0; k < total; k++) {
          if (k > 0) await fresh.keyboard.press('ArrowRight');
          for (const found of await fresh.evaluate(legendMarks, command)) {
            const known = best.get(found.legend);
            if (!known || (found.mark && (!known.mark || found.mark.extra.length < known.mark.extra.length))) best.set(found.legend, found);
          }
        }
        for (const [legend, { sample, mark }] of best) {
          check(mark && sample.fill === mark.fill && sample.stroke === mark.stroke,
            `${scheme}, ${command}: the legend's "${legend}" looks like the drawn mark (fill ${sample.fill}, stroke ${sample.stroke})`,
            mark ? `drawn ${mark.classes}: fill ${mark.fill}, stroke ${mark.stroke}` : 'no such mark drawn in the run');
        }
      }
      if (scheme === 'dark') {
        await fresh.click('#tab-dijkstra');
        await fresh.click('#dijkstra-reset');
        await fresh.click('#dijkstra-next');
        const looks = await fresh.evaluate(() => {
          const style = (e) => { const s = getComputedStyle(e); return `${s.fill} ${s.stroke}`; };
          return { visited: style(document.querySelector('#dijkstra-svg .node.visited:not(.current) circle')),
            unvisited: style(document.querySelector('#dijkstra-svg .node:not(.visited) circle')),
            sample: style(document.querySelector('#dijkstra-legend li[data-class="node visited"] circle')) };
        });
        check(looks.visited !== looks.unvisited && looks.sample !== looks.unvisited,
          'dark: visited and unvisited nodes look different, and so does the legend\'s visited sample', JSON.stringify(looks));
      }
      await fresh.close();
    }
  });

  await group('keyboard and screen reader: the code and memory panes', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    await page.focus('#dijkstra-next');
    const reached = new Set();
    for (let k = 0; k < 80 && reached.size < 2; k++) {
      await page.keyboard.press('Tab');
      const where = await page.evaluate(() => document.activeElement.closest('.code, .memory')?.className || '');
      if (where) reached.add(where.split(' ')[0]);
    }
    check(reached.has('code') && reached.has('memory'), 'Tab reaches the code pane and the memory pane', [...reached].join(','));
    const panes = await page.evaluate(() => [...document.querySelectorAll('#panel-dijkstra .code, #panel-dijkstra .memory')].map((p) =>
      ({ label: p.getAttribute('aria-label'), tab: p.tabIndex, summary: p.querySelector('.summary').textContent })));
    check(panes.every((p) => p.label && p.tab === 0 && p.summary.length > 20) && /distances/.test(panes[1].summary) &&
      /call/.test(panes[0].summary), 'both panes have a name and say in text what they show', JSON.stringify(panes));
  });

  // axe-core on every tab after a run, light and dark, on a desktop and a
  // phone: no violation of WCAG 2.0 and 2.1 A and AA, nor of its best
  // practices.
  await group('axe-core: every tab after a run, light and dark, at 1280 and 390 px', async () => {
    const fresh = await open(address);
    await fresh.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      await fresh.setViewport({ width, height });
      for (const scheme of ['light', 'dark']) {
        await fresh.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        for (const command of commands) {
          await fresh.click(`#tab-${command}`);
          await fresh.click(`#${command}-run`);
          await fresh.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
          const violations = await fresh.evaluate(async () => {
            const result = await window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] });
            return result.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(' ')) }));
          });
          check(violations.length === 0, `axe: the ${command} tab after a run, ${scheme}, ${width} px: no violation`,
            violations.map((v) => `  ${v.id}: ${v.targets.join(', ')}`).join('\n'));
        }
      }
    }
    await fresh.close();
  });

  // The built-in graph's tree, for the README.
  await group('a screenshot of the built-in graph\'s tree', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    await page.click('#dijkstra-last');
    const shot = path.join(outDir, 'explorer-page.png');
    await page.screenshot({ path: shot });
    check(fs.statSync(shot).size > 10000, `screenshot saved in ${shot}`);
  });

  // The same page from file://, with no server at all.
  await group('from file:// and as one file', async () => {
    const local = await open(pathToFileURL(path.join(pageDir, 'index.html')).href, { allowed: 'file:' });
    check(JSON.stringify(await local.$$eval('#dijkstra-state td.distance', (l) => l.map((e) => e.textContent))) ===
      JSON.stringify(['0', '4', '1', 'INF', 'INF']), 'the page works from file:// (at its first step)');
    await local.close();
    const single = path.join(pageDir, 'explorer.html');
    check(fs.existsSync(single), 'the build made the page as one file, explorer.html');
    const requests = [];
    const one = await open(null, { allowed: pathToFileURL(single).href });
    one.on('request', (request) => requests.push(request.url()));
    await one.goto(pathToFileURL(single).href);
    await one.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    await one.click('#dijkstra-last');
    checkSame(await one.$$eval('#dijkstra-state td.distance', (l) => l.map((e) => e.textContent)), marrowfenDistances[0],
      'the one file works from file://');
    check(requests.every((u) => u === pathToFileURL(single).href || u.startsWith('data:')),
      'the one file makes no request but for itself', requests.join('\n'));
    await one.close();
  });

  // ---- planted changes show on the page (a scratch build) ----
  // One scratch copy of the sources with three plants: a line in a program
  // function, which the code pane must show as built; the word the
  // recorder writes for a rotation, which the page's caption and note and
  // the terminal's explore must all say alike, as the one author of
  // every sentence; and the two arms of binary_convert's condition swapped,
  // the same digits from other lines, which the page's line walk and
  // explore --lines must both follow to the lines the planted source runs.
  // The page and a native explore build side by side.
  await group('the code pane shows the source as built: a change planted in a scratch copy', async () => {
    const cache = fs.readFileSync(path.join(outDir, 'CMakeCache.txt'), 'utf8');
    const setting = (name) => (cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm')) || [])[1];
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'explorer-scratch-'));
    const started = Date.now();
    try {
      const root = path.resolve(sourceRoot);
      const skipped = path.resolve(outDir);
      const copy = path.join(scratch, 'src');
      fs.cpSync(root, copy, { recursive: true, filter: (from) => {
        const name = path.basename(from);
        return from === root || !(name === '.git' || name === 'node_modules' || /^build/.test(path.relative(root, from)) ||
          path.resolve(from) === skipped);
      } });
      const graph = path.join(copy, 'shared', 'graph.cpp');
      const lines = fs.readFileSync(graph, 'utf8').split('\n');
      const start = lines.findIndex((l) => l.startsWith('void print_distance('));
      const planted = '    // A line planted by the page test in a scratch copy.';
      lines.splice(lines.indexOf('{', start) + 1, 0, planted);
      fs.writeFileSync(graph, lines.join('\n'));
      let reworded = 0;
      const recorder = path.join(copy, 'explorer', 'src');
      for (const file of fs.readdirSync(recorder).filter((f) => /\.(cpp|h)$/.test(f))) {
        const source = fs.readFileSync(path.join(recorder, file), 'utf8');
        const changed = source.replace(/\blifts\b/g, () => { reworded++; return 'raises'; });
        if (changed !== source) fs.writeFileSync(path.join(recorder, file), changed);
      }
      check(reworded > 0, `the word "lifts" of the recorder's rotation notes planted as "raises" (${reworded} places)`);
      const pellimore = path.join(copy, 'Pellimore', 'src', 'Pellimore.cpp');
      const unswapped = fs.readFileSync(pellimore, 'utf8');
      const swapped = swapArms(unswapped, '    if (value == 0) {');
      check(swapped !== unswapped, 'binary_convert\'s if (value == 0) { A } else { B } planted as if (!(value == 0)) { B } else { A }');
      fs.writeFileSync(pellimore, swapped);
      // The main page, built from the unplanted source, walks it first.
      const values = [6, 0];
      const before = await binaryWalks(page, values);
      await page.click('#binary-reset');
      await page.click('#tab-dijkstra');
      const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };
      const run = promisify(execFile);
      const options = { env, maxBuffer: 64 << 20 };
      // The two builds at once share the jobs a build may take.
      const jobs = ['--parallel', String(Math.max(1, Math.floor(Number(process.env.CMAKE_BUILD_PARALLEL_LEVEL || 8) / 2)))];
      const build = path.join(scratch, 'build');
      const native = path.join(scratch, 'native');
      const pageBuilt = (async () => {
        await run('cmake', ['-S', copy, '-B', build, '-G', setting('CMAKE_GENERATOR'),
          `-DCMAKE_TOOLCHAIN_FILE=${setting('CMAKE_TOOLCHAIN_FILE')}`, `-DCMAKE_BUILD_TYPE=${setting('CMAKE_BUILD_TYPE')}`,
          '-DBUILD_TESTING=OFF'], options);
        await run('cmake', ['--build', build, '--target', 'explorer_page', ...jobs], options);
      })();
      const nativeBuilt = (async () => {
        await run('cmake', ['--preset', 'release', '-B', native], { ...options, cwd: copy });
        await run('cmake', ['--build', native, '--target', 'explore', ...jobs], options);
      })();
      await Promise.all([pageBuilt, nativeBuilt]);
      const scratchServer = serve(path.join(build, 'explorer', 'web'));
      const scratchAddress = await listen(scratchServer);
      const changed = await open(scratchAddress, { allowed: scratchAddress });
      await changed.focus('#dijkstra-lines');
      await changed.click(`#panel-dijkstra .calls li:last-child button`);
      const view = await changed.evaluate(readStep, 'dijkstra');
      check(view.code.function.startsWith('print_distance in shared/graph.cpp') && view.code.own.some((l) => l.text === planted) &&
        same(view.code.own.map((l) => l.text), functionText('shared/graph.cpp', 'print_distance').lines.toSpliced(2, 0, planted)),
      `the scratch build's page shows print_distance with the planted line (built in ${((Date.now() - started) / 1000).toFixed(0)} s)`,
      JSON.stringify(view.code.own));
      // The rotation's words, from the terminal and from the page.
      const { stdout } = await run(path.join(native, 'explorer', 'explore'), ['avl', '30', '20', '10'], options);
      const said = (stdout.split('\n').find((l) => l.startsWith('# insert 10:')) || '').match(/single_rotate_left at 30 \S+ 20/);
      check(said && said[0].includes('raises'), `the scratch explore says the planted word: "${said && said[0]}"`, stdout);
      await changed.click('#tab-avl');
      await runInput(changed, 'avl', '30 20 10\n');
      await toStep(changed, 'avl', 2);
      const avlView = await changed.evaluate(readStep, 'avl');
      check(said && avlView.caption.includes(said[0]) && avlView.note.includes(said[0]),
        `the scratch page's caption and note say what explore says: "${said && said[0]}"`,
        `caption: ${avlView.caption}\nnote: ${avlView.note}`);
      // The swapped arms: binary_convert's lines on the page, walked line by
      // line, and in explore --lines, before the plant and after it, each
      // against the lines its source runs.
      await changed.bringToFront();
      const after = await binaryWalks(changed, values);
      const { stdout: terminal } = await run(path.join(native, 'explorer', 'explore'), ['binary', '--lines', ...values.map(String)],
        options);
      values.forEach((v, k) => {
        const planted = convertSegments(swapped, v);
        const expected = linesOf(planted).map((l) => `Pellimore/src/Pellimore.cpp:${l}`);
        checkSame(before[k], linesOf(convertSegments(unswapped, v)).map((l) => `Pellimore/src/Pellimore.cpp:${l}`),
          `the page walks binary_convert(${v})'s lines as the unplanted source runs them`);
        check(!same(before[k], expected) && same(after[k], expected),
          `the scratch page walks binary_convert(${v}) through the swapped arms: ${after[k].map((l) => l.split(':')[1]).join(' ')}`,
          `page:     ${JSON.stringify(after[k])}\nexpected: ${JSON.stringify(expected)}`);
        const block = callBlock(terminal, `#   binary_convert(${v}) -> `);
        checkSame(block, foldedText(planted, '#     '), `the scratch explore --lines folds the same lines for binary_convert(${v})`);
      });
      await changed.close();
      scratchServer.close();
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });

  // The page's size: the files its index.html loads, and the one file.
  const index = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  const served = ['index.html', ...[...index.matchAll(/<(?:script|link)\b[^>]*\b(?:src|href)="([^"#:?]+)"/g)].map((m) => m[1])];
  const bytes = served.reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
  const gzipped = served.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length, 0);
  const single = fs.readFileSync(path.join(pageDir, 'explorer.html'));
  console.log(`page files (${served.join(', ')}): ${bytes} bytes (${(bytes / 1024).toFixed(0)} KB), gzipped ${(gzipped / 1024).toFixed(0)} KB`);
  console.log(`one file: ${single.length} bytes (${(single.length / 1024).toFixed(0)} KB), gzipped ` +
    `${(zlib.gzipSync(single, { level: 9 }).length / 1024).toFixed(0)} KB`);
  console.log(`navigation to ready: ${typeof readyMs === 'number' ? `${readyMs.toFixed(0)} ms` : 'not given by the page'}`);
}

// text with the if that opens on the line head (alone on its line, its
// block closed by "} else {" and then "}" at its indentation) turned into
// if (!(condition)) with its two blocks swapped, in as many lines.
function swapArms(text, head) {
  const lines = text.split('\n');
  const at = lines.indexOf(head);
  const indent = head.match(/^ */)[0];
  const otherwise = lines.indexOf(`${indent}} else {`, at);
  const end = lines.indexOf(`${indent}}`, otherwise);
  if (at < 0 || otherwise < 0 || end < 0) return text;
  const condition = head.trim().slice('if ('.length, -') {'.length);
  lines.splice(at, end - at, `${indent}if (!(${condition})) {`, ...lines.slice(otherwise + 1, end), `${indent}} else {`,
    ...lines.slice(at + 1, otherwise));
  return lines.join('\n');
}

// The lines binary_convert runs for value (0 or more) in source, found by
// their statements: runs of plain lines, and each loop as its header line
// with its body's lines and how many times the body ran. A loop's header
// runs once more than its body, for the test that ends it.
function convertSegments(source, value) {
  const lines = source.split('\n');
  const from = lines.findIndex((l) => l.startsWith('char *binary_convert('));
  const at = (statement) => lines.findIndex((l, k) => k > from && l.trim().startsWith(statement)) + 1;
  const digits = value > 0 ? value.toString(2).length : 0;
  const close = at('return text;') + 1;
  const copy = { header: at('for (std::uint32_t j'), body: [at('text[j] =')], times: Math.max(digits, 1) };
  const tail = [[at('auto *text ='), at('if (text == nullptr)')], copy, [at("text[size] = '\\0';"), at('return text;'), close]];
  const head = [at('std::uint32_t size = 0;'), at('if (')];
  if (value === 0) return [[...head, at('binary[0] = 0;'), at('size = 1;'), ...tail[0]], ...tail.slice(1)];
  return [head, { header: at('for (std::uint32_t i'), body: [at('binary[i] ='), at('value /= 2;'), at('size++;')], times: digits },
    ...tail];
}

// The segments' lines in the order they run.
function linesOf(segments) {
  return segments.flatMap((s) => (Array.isArray(s) ? s
    : [...Array(s.times)].flatMap(() => [s.header, ...s.body]).concat(s.header)));
}

// The segments as explore --lines folds a call's lines, each line after
// prefix: "lines 12-13, 16", and a loop as its line, its iterations and
// each line of it with its count (here every line runs in every iteration).
function foldedText(segments, prefix) {
  const runs = (list) => list.reduce((out, l) => {
    const last = out[out.length - 1];
    if (last && last[1] + 1 === l) last[1] = l;
    else out.push([l, l]);
    return out;
  }, []).map(([a, b]) => (a === b ? `${a}` : `${a}-${b}`)).join(', ');
  return segments.map((s) => {
    if (Array.isArray(s)) return `${prefix}${s.length === 1 ? 'line' : 'lines'} ${runs(s)}\n`;
    const every = s.times === 1 ? 'the one iteration' : 'every iteration';
    return `${prefix}loop at line ${s.header}, ${s.times} ${s.times === 1 ? 'iteration' : 'iterations'}\n` +
      [[s.header, s.times + 1], ...s.body.map((l) => [l, s.times])].map(([l, n]) => `${prefix}  line ${l} \u00d7${n} (${every})\n`)
        .join('');
  }).join('');
}

// The lines explore --lines prints under the call line that starts with
// head: those up to the next call or note.
function callBlock(terminal, head) {
  const lines = terminal.split('\n');
  const at = lines.findIndex((l) => l.startsWith(head));
  if (at < 0) return '';
  const end = lines.findIndex((l, k) => k > at && !l.startsWith('#     '));
  return lines.slice(at + 1, end < 0 ? lines.length : end).map((l) => `${l}\n`).join('');
}

// binary_convert's lines for each of values (0 or more), as the binary
// tab's line walk shows them in the value's first step, which holds the
// call: a step per division (a digit of a value above 0), then the string's.
async function binaryWalks(page, values) {
  await page.click('#tab-binary');
  await runInput(page, 'binary', `${values.join(' ')}\n`);
  const walks = [];
  let step = 0;
  for (const v of values) {
    const divisions = v > 0 ? v.toString(2).length : 0;
    walks.push(await walkedLines(page, 'binary', step, step + divisions));
    step += divisions + 1;
  }
  return walks;
}

// The lines the steps first to last run, each as "file:line" from the code
// pane's heading and its marked line, as a learner reads them: Back line
// from step last shown whole, which stands after its last line, back
// through the steps' lines to the first's first.
async function walkedLines(page, command, first, last) {
  await toStep(page, command, last);
  return page.evaluate(([c, from]) => {
    const section = document.getElementById(`panel-${c}`);
    const step = () => Number((section.querySelector('.counter').textContent.match(/Step (\d+) of/) || [])[1]) - 1;
    const back = section.querySelector('.back-line');
    const walked = [];
    for (let n = 0; n < 10000 && !back.disabled; n++) {
      back.click();
      if (step() < from) break;
      const heading = section.querySelector('.code h3.line-heading');
      const current = section.querySelector('.code pre.line-walk > span.current[data-line]');
      if (current) {
        walked.push(`${heading ? (heading.textContent.match(/^Line \d+ of (\S+?)(,|$)/) || [])[1] : null}:` +
          `${current.dataset.line}`);
      }
    }
    return walked.reverse();
  }, [command, first]);
}

// For each legend item of a tab: its sample's fill and stroke, and those of
// the drawn mark of its classes with the fewest other classes (for a text,
// its node's). An "other" item ("edge" alone) matches a mark of none of
// the legend's other classes.
function legendMarks(command) {
  const drawing = document.getElementById(`${command}-svg`);
  const style = (e) => { const s = getComputedStyle(e); return { fill: s.fill, stroke: s.stroke }; };
  const items = [...document.querySelectorAll(`#${command}-legend li`)].map((li) => li.dataset.class);
  return items.map((legend) => {
    const [kind, ...wanted] = legend.split(' ');
    const others = items.filter((i) => i !== legend && i.startsWith(`${kind} `)).flatMap((i) => i.split(' ').slice(1));
    const li = document.querySelector(`#${command}-legend li[data-class="${legend}"]`);
    const shapes = { node: 'g.node > circle', edge: 'g.edge > path:not(.hit)', cell: 'g.cell > rect', link: 'line.link-line',
      text: `g.node > text${wanted.map((c) => `.${c}`).join('')}` };
    const sample = li.querySelector(`svg ${shapes[kind]}`);
    const marks = [...drawing.querySelectorAll(shapes[kind])].map((shape) => {
      const holder = kind === 'link' ? shape : shape.parentNode;
      const classes = [...holder.classList].filter((c) => c !== kind && c !== 'link-line');
      return { shape, classes, extra: classes.filter((c) => !wanted.includes(c)) };
    }).filter((m) => (kind === 'text' || wanted.every((c) => m.classes.includes(c))) &&
      (wanted.length > 0 || !m.classes.some((c) => others.includes(c))))
      .sort((a, b) => a.extra.length - b.extra.length);
    const mark = marks[0] ? { ...style(marks[0].shape), classes: marks[0].classes.join(' ') || '(none)', extra: marks[0].extra } : null;
    return { legend, sample: sample ? style(sample) : { fill: 'no sample', stroke: 'no sample' }, mark };
  });
}
