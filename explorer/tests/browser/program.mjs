// The Programs tab, as a learner uses it: each of the five programs picked
// and its main walked by Next line to the end, where the output pane holds
// exactly the program's expected file (Hestergrove's counts by form, as
// the output harness in tests/golden takes them); at every line the pane
// grows by just the marked text, and only at a line of the source (read
// from disk here) that prints it. Wendlecrest's walk follows main into
// Wendlecrest.cpp and back. Then the picker, typed names and the
// recorder's message for a bad one, the address, the phone's width, and
// axe-core light and dark at a marked line.
import fs from 'node:fs';
import path from 'node:path';
import {
  address, check, checkSame, functionText, group, modulesDir, open, read, readStep, same, shots, sourceRoot, text, value,
} from './harness.mjs';

const names = ['Orrinvale', 'Ketterby', 'Fallowick', 'Wendlecrest', 'Hestergrove', 'Marrowfen', 'Quillstep', 'Brindlecot',
  'Pellimore'];
const TICK = /^The time tick counter : (\d+)$/;
const PLACEHOLDER = 'The time tick counter : <count>';

// Where output departs from the expected file, line by line, a count line
// taking any digits where the file has "<count>" (the second count above
// the first, the third their difference); null when it matches. Unless
// whole, output may stop short of the file.
function departs(output, expected, whole) {
  const got = output.split('\n');
  const last = got.pop();
  const want = expected.split('\n');
  want.pop();
  const counts = [];
  for (const [k, line] of got.entries()) {
    const tick = TICK.exec(line);
    if (want[k] === PLACEHOLDER && tick) counts.push(BigInt(tick[1]));
    else if (line !== want[k]) return `line ${k + 1} is "${line}", expected "${want[k]}"`;
  }
  if (whole && (last !== '' || got.length !== want.length)) return `${got.length} lines, expected ${want.length}`;
  if (counts.length === 3 && !(counts[1] > counts[0] && counts[2] === counts[1] - counts[0])) {
    return `the counts ${counts.join(', ')} are not one run's`;
  }
  return null;
}

// A source line that prints: a printf, or a call of one of the programs'
// printers; and the text of a printf whose format is a plain literal.
const PRINTS = /(^|[^A-Za-z0-9_])(std::)?(printf|print_\w+)\(/;
const literal = (source) => {
  const m = /printf\("((?:[^"\\%]|\\.)*)"\);/.exec(source);
  return m ? JSON.parse(`"${m[1]}"`) : null;
};

// What the tab shows of the walk: the step, where the walk is, the marked
// line (its number, its own text and the file its heading names), the
// output pane's text and its marked part, the line buttons.
function programView() {
  const section = document.getElementById('panel-program');
  const code = section.querySelector('.code');
  const heading = code.querySelector('h3.line-heading');
  const current = [...code.querySelectorAll('pre.line-walk > span.current')];
  const own = (s) => [...s.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.nodeValue).join('');
  const pane = section.querySelector('.memory pre.printed');
  const marks = pane ? [...pane.querySelectorAll('mark')] : [];
  return {
    counter: section.querySelector('.counter').textContent,
    place: section.querySelector('.line-place').textContent,
    heading: heading ? heading.textContent : null,
    file: heading ? (heading.textContent.match(/^Line \d+ of (\S+?)(,|$)/) || [])[1] : null,
    lines: current.map((s) => ({ line: Number(s.dataset.line), text: own(s) })),
    output: pane ? pane.textContent : null,
    marked: marks.map((m) => m.textContent),
    next: section.querySelector('.next-line').disabled,
    back: section.querySelector('.back-line').disabled,
  };
}

// The views after each press of Next line until it turns off (at most
// limit presses), pressed in the page itself.
function walkInPage(page, limit) {
  return page.evaluate(`(() => {
    const programView = ${programView};
    const button = document.getElementById('program-next-line');
    const views = [];
    while (!button.disabled && views.length < ${limit}) {
      button.click();
      views.push(programView());
    }
    return views;
  })()`);
}

// The faults of a walk against the expected file and the sources on disk;
// a walk that stopped short (whole false) is held to its lines alone.
function walkFaults(name, views, expected, whole = true) {
  const files = new Map();
  const lineOf = (file, line) => {
    if (!files.has(file)) files.set(file, read(file).split('\n'));
    return files.get(file)[line - 1];
  };
  const found = [];
  let before = '';
  const total = Number((views.length ? views[0].place.match(/ of (\d+) of the step/) || [] : [])[1]);
  if (whole && views.length !== total) found.push(`${views.length} presses of Next line, for the step's ${total} lines`);
  views.forEach((view, k) => {
    const where = `${name}, line ${k + 1} of the walk (${view.file} line ${view.lines.map((l) => l.line)})`;
    if (view.counter !== 'Step 1 of 1' || !view.place.startsWith(`Line ${k + 1} of ${total} of the step: `)) {
      found.push(`${where}: at "${view.counter}", "${view.place}"`);
    }
    if (view.lines.length !== 1 || !view.file) {
      found.push(`${where}: ${view.lines.length} lines marked`);
      return;
    }
    const [{ line, text: shown }] = view.lines;
    const source = lineOf(view.file, line);
    if (shown !== source) found.push(`${where}: the marked line reads "${shown}", the file "${source}"`);
    if (view.output === null || !view.output.startsWith(before)) {
      found.push(`${where}: the output so far "${view.output}" does not go on from "${before}"`);
      return;
    }
    const grown = view.output.slice(before.length);
    const marked = view.marked.join('');
    if (grown !== marked || view.marked.length > 1) {
      found.push(`${where}: printed ${JSON.stringify(grown)} but marked ${JSON.stringify(view.marked)}`);
    }
    if (grown !== '' && !PRINTS.test(source)) found.push(`${where}: "${source}" prints nothing, yet ${JSON.stringify(grown)} appeared`);
    const plain = literal(source);
    if (grown !== '' && plain !== null && grown !== plain) found.push(`${where}: printf of ${JSON.stringify(plain)} printed ${JSON.stringify(grown)}`);
    const fault = departs(view.output, expected, false);
    if (fault) found.push(`${where}: the output so far departs from ${name}.txt: ${fault}`);
    before = view.output;
  });
  const last = views[views.length - 1];
  if (last && whole) {
    const fault = departs(last.output, expected, true);
    if (fault) found.push(`${name}: at the end the output pane is not ${name}.txt: ${fault}`);
    if (!last.next || last.back) found.push(`${name}: at the last line Next line should be off and Back line on`);
  }
  return found;
}

// What axe-core finds on the page as it stands: WCAG 2.0 and 2.1 A and AA,
// and its best practices, as the page's other tabs are held to.
async function violations(page) {
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] });
    return result.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(' ')) }));
  });
  return found.map((v) => `  ${v.id}: ${v.targets.join(', ')}`);
}

// The drawing's rows as a learner reads them: each output line, and the
// file and line beside it.
const drawnRows = (page) => page.$$eval('#program-svg g.printed-row', (rows) => rows.map((g) => ({
  label: g.querySelector('.printed-by').textContent,
  text: [...g.querySelectorAll('.printed-text tspan')].map((t) => t.textContent).join('').replace(/\u00a0/g, ' '),
})));

export default async function program({ page }) {
  await group('Programs: each program\'s main walked by Next line prints its expected output, each line where it ran', async () => {
    await page.click('#tab-program');
    await page.waitForFunction(() => document.getElementById('program-counter').textContent !== '');
    checkSame([await value(page, '#program-input'), await value(page, '#program-pick')], ['Orrinvale\n', 'Orrinvale'],
      'the tab opens on its built-in program, Orrinvale, in the editor and the picker');
    const options = await page.$$eval('#program-pick option', (list) => list.map((o) => o.value));
    checkSame(options, names, 'the picker offers the nine programs');
    for (const name of names) {
      const expected = read(`${name}/expected/${name}.txt`);
      if (name !== 'Orrinvale') await page.select('#program-pick', name);
      await page.waitForFunction((n) => document.getElementById('program-state').textContent.includes(n), {}, name);
      const whole = await page.evaluate(programView);
      const step = await page.evaluate(readStep, 'program');
      const file = (/ in (\S+), lines/.exec(step.code.function || '') || [])[1];
      const main = file ? functionText(file, 'main') : null;
      check(step.note === `main of ${name}` && main !== null && same(step.code.own.map((l) => l.text), main.lines) &&
        step.code.own[0].line === main.first, `${name}: the whole step names main of ${name} and shows main as it stands in ${file}`,
      `${step.note}\n${step.code.function}`);
      check(departs(whole.output, expected, true) === null && whole.marked.length === 0,
        `${name}: shown whole, the output pane holds all of ${name}.txt, nothing marked`,
        departs(whole.output, expected, true) || whole.marked.join('|'));
      // Each row's label names a file beside main's, and a line of it.
      const rows = await drawnRows(page);
      const rowFaults = rows.map((r, k) => {
        const [base, line] = r.label.split(':');
        // A label names a file of main's folder, or of the graph module's.
        const beside = [path.join(path.dirname(file || ''), base), path.join('shared', base)]
          .find((f) => fs.existsSync(path.join(sourceRoot, f)));
        const source = file && beside ? read(beside).split('\n')[Number(line) - 1] : '';
        return PRINTS.test(source || '') ? null : `row ${k + 1} "${r.text}" beside ${r.label}, which reads "${source}"`;
      }).filter(Boolean);
      const drawn = rows.map((r) => `${r.text}\n`).join('');
      check(departs(drawn, expected, true) === null && rowFaults.length === 0,
        `${name}: the drawing writes each line of ${name}.txt beside a line of the source that prints it`,
        [departs(drawn, expected, true), ...rowFaults].join('\n'));

      // Pellimore's 70,000 lines are walked for their first 1,500: a thousand
      // and more conversions' worth is past any learner's walk.
      const views = await walkInPage(page, name === 'Pellimore' ? 1500 : 2000);
      const walked = name !== 'Pellimore';
      const faults = walkFaults(name, views, expected, walked);
      check(faults.length === 0, `${name}: Next line walks ${walked ? 'all ' : 'the first '}${views.length} lines of main; the ` +
        `output pane grows by the marked text only at lines that print it${walked ? ', and ends as the expected file' : ''}`,
      faults.slice(0, 10).join('\n'));
      if (name === 'Wendlecrest') {
        const files = views.map((v) => v.file);
        const into = files.filter((f, k) => k > 0 && f !== files[k - 1]).length;
        const convert = functionText('Wendlecrest/src/Wendlecrest.cpp', 'decimal_convert');
        const inside = views.filter((v) => v.file === 'Wendlecrest/src/Wendlecrest.cpp');
        const strings = expected.split('\n').filter((l) => l.startsWith('The decimal value of')).length;
        check(into === 2 * strings && inside.every((v) => v.heading.includes('in decimal_convert') &&
          v.lines[0].line >= convert.first && v.lines[0].line < convert.first + convert.lines.length),
        'Wendlecrest: the code pane follows main into decimal_convert in Wendlecrest.cpp and back, once for each ' +
          `of its ${strings} strings (${into} switches)`, [...new Set(files)].join(', '));
      }
      // One line back from the end: the line before it, with its own output marked.
      await page.click('#program-back-line');
      const back = await page.evaluate(programView);
      const previous = views[views.length - 2];
      checkSame([back.lines, back.output, back.marked], [previous.lines, previous.output, previous.marked],
        `${name}: Back line from ${walked ? 'the end' : 'where the walk stopped'} shows the line before it as Next line did`);
    }
  });

  await group('Programs: the keys walk lines, and the step shown again any other way is whole', async () => {
    await page.select('#program-pick', 'Ketterby');
    await page.waitForFunction(() => document.getElementById('program-state').textContent.includes('Ketterby'));
    await page.focus('#program-lines');
    const keyed = [];
    for (let k = 0; k < 3; k++) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.up('Shift');
      keyed.push(await page.evaluate(programView));
    }
    const source = read('Ketterby/src/Ketterby.cpp').split('\n');
    checkSame(keyed.map((v) => [v.file, v.lines.map((l) => l.line), v.marked]),
      [['Ketterby/src/main.cpp', [8], ['Myrtlegate\n']], ['Ketterby/src/main.cpp', [9], []],
        ['Ketterby/src/Ketterby.cpp', [source.findIndex((l) => l.includes('printf')) + 1], ['Function A Called!!!\n']]],
      'Shift+ArrowRight three times: Ketterby\'s title, the call of function_A, and its printf in Ketterby.cpp, each ' +
      'with what it printed');
    await page.click('#program-run');
    const again = await page.evaluate(programView);
    check(again.lines.length === 0 && again.place === '' && again.marked.length === 0 &&
      departs(again.output, read('Ketterby/expected/Ketterby.txt'), true) === null,
    'Run again shows the step whole: no line marked, the whole output', JSON.stringify(again));
  });

  await group('Programs: typed names, read by the recorder; a bad one changes nothing but the message', async () => {
    await page.click('#tab-program');
    await page.select('#program-pick', 'Fallowick');
    await page.waitForFunction(() => document.getElementById('program-state').textContent.includes('Fallowick'));
    await page.$eval('#program-input', (e) => { e.value = '  Wendlecrest \n'; });
    await page.click('#program-run');
    checkSame([await value(page, '#program-pick'), await text(page, '#program-error'), (await page.evaluate(programView)).output],
      ['Wendlecrest', '', read('Wendlecrest/expected/Wendlecrest.txt')],
      'a typed name with blanks around it runs that program, and the picker follows');
    const kept = { hash: await page.evaluate(() => location.hash), view: await page.evaluate(programView),
      svg: await page.$eval('#program-svg', (s) => s.innerHTML) };
    // Each message names the line and column of what was found there.
    const oneOf = `: one of ${names.join(', ')}`;
    for (const [typed, said] of [['Nowhere\n', `line 1, column 1: expected a program's name, found 'Nowhere'${oneOf}`],
      ['orrinvale\n', `line 1, column 1: expected a program's name, found 'orrinvale'${oneOf}`],
      ['   \n', 'line 2, column 1: expected a program\'s name, found the end of the input'],
      ['\n\n   Nowhere\n', `line 3, column 4: expected a program's name, found 'Nowhere'${oneOf}`],
      ['Ketterby Fallowick\n', 'line 1, column 10: expected nothing after a program\'s name, found \'Fallowick\'']]) {
      await page.$eval('#program-input', (e, t) => { e.value = t; }, typed);
      await page.click('#program-run');
      const error = await text(page, '#program-error');
      const after = { hash: await page.evaluate(() => location.hash), view: await page.evaluate(programView),
        svg: await page.$eval('#program-svg', (s) => s.innerHTML) };
      check(error === said &&
        await page.$eval('#program-input', (e) => e.getAttribute('aria-invalid')) === 'true' &&
        JSON.stringify(after) === JSON.stringify(kept) && await value(page, '#program-pick') === 'Wendlecrest',
      `${JSON.stringify(typed)}: the recorder's message names where and what was found (${said}); the run, ` +
        'the picker and the address stay as they were', error);
    }
    await page.select('#program-pick', 'Orrinvale');
    check(await text(page, '#program-error') === '' &&
      await page.$eval('#program-input', (e) => e.getAttribute('aria-invalid')) === null,
    'picking a program after a bad name runs it and clears the message');
  });

  await group('Programs: the address opens the same program, and Back returns to the one before', async () => {
    const fresh = await open(`${address}#tab=program&step=1&input=Hestergrove%0A`);
    const seen = { pick: await value(fresh, '#program-pick'), selected: await fresh.$eval('#tab-program',
      (t) => t.getAttribute('aria-selected')), state: await text(fresh, '#program-state') };
    check(seen.pick === 'Hestergrove' && seen.selected === 'true' && seen.state.includes('Hestergrove'),
      'an address naming Hestergrove opens the Programs tab on Hestergrove', JSON.stringify(seen));
    await fresh.select('#program-pick', 'Ketterby');
    const hash = await fresh.evaluate(() => location.hash);
    check(new URLSearchParams(hash.slice(1)).get('input') === 'Ketterby\n' &&
      new URLSearchParams(hash.slice(1)).get('tab') === 'program', `picking Ketterby writes it in the address (${hash})`);
    await fresh.goBack();
    await fresh.waitForFunction(() => document.getElementById('program-state').textContent.includes('Hestergrove'));
    check(await value(fresh, '#program-pick') === 'Hestergrove', 'Back shows Hestergrove again, in the picker too');
    const builtin = await open(`${address}#tab=program`);
    check(await value(builtin, '#program-pick') === 'Orrinvale' &&
      !new URLSearchParams((await builtin.evaluate(() => location.hash)).slice(1)).has('input'),
    'the tab alone opens Orrinvale, the built-in program, and its address carries no input');
  });

  await group('Programs: at 390 px, light and dark, with axe-core at a marked line', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      for (const scheme of ['light', 'dark']) {
        const fresh = await open(null, { width, height });
        await fresh.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await fresh.goto(`${address}#tab=program&step=1&input=Hestergrove%0A`);
        await fresh.waitForSelector('body[data-ready="true"]');
        await fresh.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        await fresh.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
        const where = `${width} px, ${scheme}`;
        const whole = await violations(fresh);
        check(whole.length === 0, `axe: the Programs tab after a run, ${where}: no violation`, whole.join('\n'));
        // The first count's line, inside print_timetick_count.
        for (let k = 0; k < 60; k++) {
          if ((await fresh.evaluate(programView)).marked.join('').startsWith('The time tick')) break;
          await fresh.click('#program-next-line');
        }
        const view = await fresh.evaluate(programView);
        const step = await fresh.evaluate(readStep, 'program');
        const layout = await fresh.evaluate(() => {
          const mark = document.querySelector('#program-memory mark');
          const pane = document.querySelector('#program-memory pre.printed');
          return { scroll: document.documentElement.scrollWidth, inner: innerWidth,
            tabs: [...document.querySelectorAll('[role="tab"]')].map((t) => t.getBoundingClientRect().top),
            cut: [...document.querySelectorAll('#panel-program pre')].filter((p) => p.scrollWidth > p.clientWidth + 1)
              .map((p) => p.className),
            mark: mark && getComputedStyle(mark).backgroundColor, pane: pane && getComputedStyle(pane).backgroundColor };
        });
        check(view.marked.length === 1 && view.file === 'Hestergrove/src/Hestergrove.cpp',
          `${where}: walked to the line in Hestergrove.cpp that prints the first count`, JSON.stringify(view));
        check(layout.scroll <= layout.inner && Math.max(...layout.tabs) - Math.min(...layout.tabs) < 3 &&
          layout.cut.length === 0 && Math.min(...step.fontSizes) >= 11 && step.scale > 0.99 && step.scale < 1.01,
        `${where}: no horizontal scrolling, the five tabs on one line, nothing cut, no drawing text under 11 px, ` +
          'the drawing at its size', JSON.stringify({ ...layout, fonts: Math.min(...step.fontSizes), scale: step.scale }));
        check(layout.mark && layout.mark !== layout.pane, `${where}: the line's own output is marked apart from the rest`,
          JSON.stringify(layout));
        const marked = await violations(fresh);
        check(marked.length === 0, `axe: the Programs tab at a marked line, ${where}: no violation`, marked.join('\n'));
        await fresh.screenshot({ path: path.join(shots, `program-${width}x${height}-${scheme}.png`), fullPage: true });
        await fresh.close();
      }
    }
  });

  await group('Programs: the page says how to walk a program', async () => {
    const how = await text(page, 'header .help p');
    check(/Programs/.test(how) && /main/.test(how) && how.includes('Next line'),
      'the keys help names the Programs tab, main and Next line', how);
  });
}
