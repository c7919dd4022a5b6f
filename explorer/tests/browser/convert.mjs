// The conversion tab: every character of the built-in strings read by both
// decimal_convert rules, against the test's own rules and the lines of
// Wendlecrest and Hestergrove; the calls the explorer makes itself kept
// apart from the program's, and the result named only once it is one.
import {
  check, checkCode, checkSame, everyStep, group, runInput, seenCode, text, toEnd,
} from './harness.mjs';
import { lenientValue, strictStop, strictValue } from './models.mjs';
import { hestergrove, wendlecrest } from './programs.mjs';

export default async function convert({ page }) {
  await group('binary text to integer, every digit of the built-in strings', async () => {
    await page.click('#tab-convert');
    check((await text(page, '#convert-counter')).startsWith('Step 1 of'), 'the conversion tab opens at its first step');
    const strings = (await page.$eval('#convert-input', (e) => e.value)).replace(/\n$/, '').split('\n');
    let item = 0;
    let read = 0;
    await everyStep(page, 'convert', async (view, k, total) => {
      const s = strings[item];
      const where = `convert step ${k + 1} of ${total} ("${s}")`;
      const end = read === s.length;
      // The cells left to right are the characters; their drawn bit runs from the right.
      checkSame(view.cells.map((c) => c.text), [...s].map((c) => (c >= ' ' && c <= '~' ? c : '\u00b7')),
        `${where}: the characters are drawn in order`);
      checkSame(view.cells.map((c) => Number(c.below)), [...s].map((_, p) => s.length - 1 - p), `${where}: each bit under its character`);
      const current = view.cells.map((c, p) => (c.classes.includes('current') ? p : -1)).filter((p) => p >= 0);
      checkSame(current, end ? [] : [s.length - 1 - read], `${where}: the character read is highlighted`);
      const readCells = view.cells.map((c, p) => (c.classes.includes('read') || c.classes.includes('current') ? p : -1)).filter((p) => p >= 0);
      checkSame(readCells, [...s].map((_, p) => p).filter((p) => s.length - 1 - p <= (end ? s.length : read)),
        `${where}: the characters read so far are marked`);
      const stop = strictStop(s);
      const stopped = view.cells.map((c, p) => (c.classes.includes('stop') ? p : -1)).filter((p) => p >= 0);
      checkSame(stopped, stop !== null && (end || s.length - 1 - stop <= read) ? [stop] : [],
        `${where}: the strict rule's stop is marked once it is read`);
      const value = lenientValue(s.slice(s.length - Math.min(read + 1, s.length)));
      if (end) {
        checkSame(view.footer, [`lenient (Wendlecrest): ${lenientValue(s)}`, `strict (Hestergrove): ${strictValue(s)}`],
          `${where}: both rules' results`);
        item++;
        read = 0;
      } else {
        check(view.footer.includes(`value so far: ${value}`), `${where}: the value so far is ${value}`, view.footer.join(' | '));
        read++;
      }
      if (k < 3 || end) await checkCode(page, 'convert', view, where, seenCode);
    });
    await toEnd(page, 'convert');
    const converted = (await text(page, '#convert-lines')).split('\n').filter((l) => l !== '');
    check(JSON.stringify(converted.filter((l, i) => i % 2 === 1)) === JSON.stringify(hestergrove),
      "the strict lines are Hestergrove's", converted.join('\n'));
    check(JSON.stringify(converted.filter((l, i) => i % 2 === 0).slice(0, 7)) ===
      JSON.stringify(wendlecrest), "the lenient lines are Wendlecrest's", converted.join('\n'));
  });

  // Reading the value so far, the explorer calls decimal_convert on the
  // tail of the string (text + k) itself: no program makes that call, so
  // it is listed apart, under a heading of its own. And the lenient rule
  // returns once, after its loop: the memory pane names a result only at
  // an item's last step.
  await group('the conversion: the explorer\'s own calls apart, "returns" only at the end', async () => {
    await page.click('#tab-convert');
    const strings = ['1101', '10a1', ''];
    await runInput(page, 'convert', `${strings.join('\n')}\n`);
    let item = 0;
    let read = 0;
    await everyStep(page, 'convert', async (view, k, total) => {
      const s = strings[item];
      const end = read === s.length;
      const where = `convert step ${k + 1} of ${total} ("${s}", ${end ? 'its last step' : `position ${s.length - 1 - read}`})`;
      const pane = await page.evaluate(() => {
        const code = document.querySelector('#panel-convert .code');
        const apart = code.querySelector('.explorer-calls');
        const isHeading = (e) => Boolean(e) && /^H[2-6]$/.test(e.tagName);
        const heading = !apart ? null : isHeading(apart.firstElementChild) ? apart.firstElementChild
          : isHeading(apart.previousElementSibling) ? apart.previousElementSibling
            : document.getElementById(apart.getAttribute('aria-labelledby') || '');
        return {
          apart: apart ? [...apart.querySelectorAll('li')].map((li) => li.textContent) : null,
          heading: heading ? heading.textContent.trim() : '',
          program: [...code.querySelectorAll('ol.calls li')].map((li) => li.textContent),
          memory: document.querySelector('#panel-convert .memory').textContent,
        };
      });
      const tail = /\(text \+ \d+\)/;
      if (!end) {
        const call = `decimal_convert(text + ${s.length - 1 - read})`;
        check(pane.apart !== null && pane.heading !== '' && pane.apart.some((c) => c.startsWith(call)) &&
          !pane.program.some((c) => tail.test(c)),
        `${where}: the explorer's own ${call} is listed apart, under "${pane.heading}", not among the program's calls`,
        JSON.stringify({ apart: pane.apart, program: pane.program }));
        check(!/\breturns\b/.test(pane.memory), `${where}: the memory pane names no result in the middle of the loop`,
          pane.memory);
        read++;
      } else {
        check(!pane.program.some((c) => tail.test(c)), `${where}: no call on the string's tail among the program's calls`,
          JSON.stringify(pane.program));
        check(/\breturns\b/.test(pane.memory), `${where}: at the item's last step the memory pane names what it returns`,
          pane.memory);
        item++;
        read = 0;
      }
    });
    await page.click('#convert-reset');
  });
}
