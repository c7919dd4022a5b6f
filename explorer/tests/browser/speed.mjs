// How fast the page answers, reported and never asserted (the goals are
// met, or missed, in benchmarks/README.md): from a key to the second
// painted frame after it, the first that can show the move, medians of
// 15 moves, at 1280 x 800, for the built-in graph, the 26-node example,
// 1,000 AVL keys, 2,048 integers and 1,000 strings of 64 characters, with
// motion on and off; one pan frame of the 1,000-key tree; Play's steps a
// second at its top speed.
import { address, group, open } from './harness.mjs';

const dense = (n) => Array.from({ length: n }, (_, i) => Array.from({ length: n },
  (_, j) => (i === j ? 0 : 1 + ((i * 7 + j * 13) % 40))).join(' ')).join('\n') + '\n';
const keys = Array.from({ length: 1000 }, (_, k) => ((k * 7919) % 100003) - 50000).join(' ') + '\n';
const integers = Array.from({ length: 2048 }, (_, k) => (k * 1048573) % 2147483647).join(' ') + '\n';
let seed = 7;
const coin = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed < 1073741824 ? '0' : '1';
};
const strings = Array.from({ length: 1000 }, () => Array.from({ length: 64 }, coin).join('')).join('\n') + '\n';

const inputs = [['dijkstra', 'the built-in graph', null], ['dijkstra', 'the 26-node graph', dense(26)],
  ['avl', '1,000 AVL keys', keys], ['binary', '2,048 integers', integers], ['convert', '1,000 strings of 64', strings]];

// In the page: the medians of moves made by a key sent to the document (or
// to the drawing, for a pan), each timed to the second frame after it.
async function moves(command, key, shift, onDrawing, times) {
  const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const target = onDrawing ? document.getElementById(`${command}-svg`) : document.body;
  const took = [];
  for (let k = 0; k < times; k++) {
    const start = performance.now();
    target.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey: shift, bubbles: true, cancelable: true }));
    await frames();
    took.push(performance.now() - start);
  }
  took.sort((a, b) => a - b);
  return took[Math.floor(took.length / 2)];
}

export default async function speed() {
  await group('speed: a key to its painted frame, a pan, Play (reported, never asserted)', async () => {
    const page = await open(address, { width: 1280, height: 800 });
    await page.evaluate(`window.moves = ${moves}`);
    const rows = [];
    for (const [command, name, input] of inputs) {
      await page.click(`#tab-${command}`);
      const run = await page.evaluate(async (c, text) => {
        const box = document.getElementById(`${c}-input`);
        if (text === null) document.getElementById(`${c}-reset`).click();
        else box.value = text;
        // The longest time between two frames while it runs: how long the
        // page could not answer.
        let longest = 0;
        let last = performance.now();
        let on = true;
        const frame = () => {
          const now = performance.now();
          longest = Math.max(longest, now - last);
          last = now;
          if (on) requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        const start = performance.now();
        document.getElementById(`${c}-run`).click();
        await new Promise((done) => {
          const wait = () => (document.getElementById(`panel-${c}`).hasAttribute('aria-busy') ? setTimeout(wait, 10) : done());
          wait();
        });
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        on = false;
        return { ms: performance.now() - start, longest };
      }, command, input);
      const row = [name, `run ${run.ms.toFixed(0)} ms (the longest frame meanwhile ${run.longest.toFixed(0)} ms)`];
      for (const motion of [true, false]) {
        await page.$eval(`#${command}-motion`, (box, on) => { if (box.checked !== on) box.click(); }, motion);
        await page.evaluate((c) => document.getElementById(`${c}-first`).click(), command);
        const next = await page.evaluate((c) => window.moves(c, 'ArrowRight', false, false, 15), command);
        await page.evaluate((c) => document.getElementById(`${c}-first`).click(), command);
        const line = await page.evaluate((c) => window.moves(c, 'ArrowRight', true, false, 15), command);
        row.push(`motion ${motion ? 'on' : 'off'}: step ${next.toFixed(1)} ms, line ${line.toFixed(1)} ms`);
      }
      if (command === 'avl') {
        const pan = await page.evaluate(() => window.moves('avl', 'ArrowLeft', true, true, 15));
        row.push(`pan ${pan.toFixed(1)} ms`);
      }
      rows.push(row.join('; '));
    }
    // Play at its top speed over the built-in tree's steps, to the end.
    await page.click('#tab-avl');
    await page.evaluate(() => document.getElementById('avl-reset').click());
    await page.$eval('#avl-motion', (box) => { if (!box.checked) box.click(); });
    await page.select('#avl-speed', '30');
    const played = await page.evaluate(() => new Promise((resolve) => {
      document.getElementById('avl-run').click();
      const counter = document.getElementById('avl-counter');
      let steps = 0;
      new MutationObserver(() => { steps++; }).observe(counter, { childList: true, characterData: true, subtree: true });
      const play = document.getElementById('avl-play');
      const start = performance.now();
      play.click();
      const wait = () => {
        if (play.textContent === 'Play') resolve(steps / ((performance.now() - start) / 1000));
        else setTimeout(wait, 10);
      };
      setTimeout(wait, 10);
    }));
    rows.push(`Play at 30 steps/s, Brindlecot's keys: ${played.toFixed(1)} steps a second`);
    for (const row of rows) console.log(`speed: ${row}`);
  });
}
