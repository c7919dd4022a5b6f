// The integer-to-binary tab: Pellimore's output for its built-in values,
// and binary[] division by division against repeated division.
import { checkCode, checkSame, check, everyStep, group, runInput, seenCode, text, toEnd } from './harness.mjs';
import { binaryText } from './models.mjs';
import { pellimore } from './programs.mjs';

export default async function binary({ page }) {
  await group('integer to binary text, binary[] division by division', async () => {
    await page.click('#tab-binary');
    check((await text(page, '#binary-counter')).startsWith('Step 1 of'), 'the binary tab opens at its first step');
    await toEnd(page, 'binary');
    check(await text(page, '#binary-lines') === pellimore, "0 to 1024 give Pellimore's output");
    const values = [0, 5, -3, 1024, 2147483647];
    await runInput(page, 'binary', values.join(' '));
    let item = 0;
    let divided = 0;
    await everyStep(page, 'binary', async (view, k, total) => {
      const value = values[item];
      const digits = binaryText(value);
      const where = `binary step ${k + 1} of ${total} (${value})`;
      const divisions = value > 0 ? digits.length : 0;
      if (divided < divisions) {
        checkSame(view.cells.map((c) => c.text), [...digits].reverse().slice(0, divided + 1),
          `${where}: binary[0..${divided}] hold the remainders, least significant first`);
        checkSame(view.cells.map((c) => c.classes.includes('current')), view.cells.map((_, i) => i === divided),
          `${where}: the digit just stored is highlighted`);
        checkSame(view.memory.rows['binary[]'].map((s) => s.value), [...digits].reverse().slice(0, divided + 1),
          `${where}: memory's binary[] holds the same digits`);
        divided++;
      } else {
        checkSame(view.cells.map((c) => c.text).join(''), digits, `${where}: the string is ${digits || 'empty'}`);
        checkSame(view.memory.rows['text[]'].map((s) => s.value), [...digits.split('').map((c) => `'${c}'`), "'\\0'"],
          `${where}: memory's text[] is the copy out of binary[] and its '\\0'`);
        item++;
        divided = 0;
      }
      if (k < 2 || divided === 0) await checkCode(page, 'binary', view, where, seenCode);
    });
  });
}
