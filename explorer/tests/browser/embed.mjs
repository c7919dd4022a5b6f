// The embedded view as a teacher's page holds it: the Share box's
// snippet pasted into a page of its own, the view in its iframe showing
// the drawing, its caption and the player bar alone, playing the range it
// names (looping or not) and leaving the host page's history alone; from
// the one file too, and clean under axe-core.
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { address, check, checkSame, group, modulesDir, open, pageDir, pause, readStep, stepOf } from './harness.mjs';

// What of the panel a learner can see in the embedded view.
function seenParts(command) {
  const shown = (e) => {
    const box = e ? e.getBoundingClientRect() : null;
    return Boolean(box && box.width > 1 && box.height > 1 && getComputedStyle(e).visibility !== 'hidden');
  };
  const panel = document.getElementById(`panel-${command}`);
  const controls = [...panel.querySelectorAll('button, input, select, textarea, a')].filter(shown)
    .map((e) => e.id.replace(`${command}-`, ''));
  return { controls, header: [...document.querySelectorAll('header > *')].some(shown), tabs: shown(document.querySelector('nav')),
    note: shown(panel.querySelector('.note')), side: shown(panel.querySelector('.side')),
    code: shown(panel.querySelector('.inside')), output: shown(panel.querySelector('.output')),
    drawing: shown(panel.querySelector('svg.drawing')),
    caption: (panel.querySelector('svg.drawing .caption') || { textContent: '' }).textContent,
    hash: location.hash };
}

// The counter's texts as they change, kept in the frame.
function recordCounter(command) {
  window.counted = [];
  const counter = document.getElementById(`${command}-counter`);
  new MutationObserver(() => window.counted.push(counter.textContent)).observe(counter, { childList: true, characterData: true, subtree: true });
}

async function frameOf(host) {
  await host.waitForFunction((a) => [...document.querySelectorAll('iframe')].some((f) => f.src.startsWith(a)), {}, address);
  for (let k = 0; k < 100; k++) {
    const frame = host.frames().find((f) => f !== host.mainFrame() && f.url().startsWith(address));
    if (frame && await frame.$('body[data-ready="true"]').catch(() => null)) return frame;
    await pause(100);
  }
  throw new Error('the embedded view never got ready');
}

export default async function embed({ page }) {
  await group('Share: the link and the embed of a range of steps, a bad range named and the snippet kept', async () => {
    await page.click('#tab-avl');
    await page.click('#avl-reset');
    await page.click('#avl-next');
    await page.click('#avl-next');
    await page.select('#avl-speed', '2');
    await page.click('#avl-share-toggle');
    const opened = await page.evaluate(() => ({ expanded: document.getElementById('avl-share-toggle').getAttribute('aria-expanded'),
      from: document.getElementById('avl-share-from').value, to: document.getElementById('avl-share-to').value,
      link: document.getElementById('avl-share-link').value, snippet: document.getElementById('avl-share-snippet').value }));
    check(opened.expanded === 'true' && opened.from === '3' && opened.to === '10' &&
      new URLSearchParams(opened.link.split('#')[1]).get('step') === '3' && opened.link.startsWith(address),
    'Share opens on the step shown: its link, and the embed from it to the last step', JSON.stringify(opened));
    await page.$eval('#avl-share-to', (e) => { e.value = ''; });
    await page.type('#avl-share-to', '7');
    const good = await page.$eval('#avl-share-snippet', (e) => e.value);
    const src = (good.match(/src="([^"]*)"/) || [])[1] || '';
    const fields = new URLSearchParams(src.replace(/&amp;/g, '&').split('#')[1]);
    checkSame(['embed', 'from', 'to', 'loop', 'speed', 'autoplay', 'tab'].map((n) => fields.get(n)),
      ['1', '3', '7', '1', '2', '1', 'avl'], 'the snippet\'s frame names the embed, steps 3 to 7, looping, at 2 steps/s, playing at once');
    check(/title="Explorer: AVL tree, steps 3 to 7"/.test(good), 'the frame has a title that says what it shows', good);
    const bad = [];
    for (const [from, to, said] of [['0', '7', 'From: step 0 is not in this run (1 to 10)'],
      ['8', '7', 'From: step 8 comes after To, step 7'], ['3', '11', 'To: step 11 is not in this run (1 to 10)'],
      ['x', '7', 'From: "x" is not a step number (1 to 10)']]) {
      await page.$eval('#avl-share-from', (e, v) => { e.value = v; }, from);
      await page.$eval('#avl-share-to', (e, v) => { e.value = v; e.dispatchEvent(new Event('input', { bubbles: true })); }, to);
      const seen = await page.evaluate(() => ({ problem: document.getElementById('avl-share-problem').textContent,
        snippet: document.getElementById('avl-share-snippet').value,
        invalid: ['from', 'to'].filter((n) => document.getElementById(`avl-share-${n}`).getAttribute('aria-invalid') === 'true') }));
      if (!seen.problem.startsWith(said) || seen.snippet !== good || seen.invalid.length !== 1 ||
        !said.toLowerCase().startsWith(seen.invalid[0])) bad.push(`${from}-${to}: ${JSON.stringify(seen)}`);
    }
    check(bad.length === 0, 'a bad range says which field and why, marks it, and leaves the last good snippet', bad.join('\n'));
    await page.$eval('#avl-share-from', (e) => { e.value = '3'; });
    await page.$eval('#avl-share-to', (e) => { e.value = '7'; e.dispatchEvent(new Event('input', { bubbles: true })); });
    await page.click('#avl-share-toggle');

    // The snippet pasted into a page of the teacher's.
    const host = await open(null, { width: 900, height: 700 });
    await host.setContent(`<!doctype html><html lang="en"><head><title>A slide</title></head><body><h1>Rotations</h1>${good}</body></html>`);
    const historyBefore = await host.evaluate(() => history.length);
    const frame = await frameOf(host);
    await frame.evaluate(recordCounter, 'avl');
    await host.waitForFunction(() => true);
    await frame.waitForFunction(() => window.counted.length >= 12, { timeout: 20000 });
    const counted = (await frame.evaluate(() => window.counted)).map(stepOf);
    const loops = counted.some((s, k) => k > 0 && s === 3 && counted[k - 1] === 7);
    check(counted.every((s) => s >= 3 && s <= 7) && loops, 'the embed plays steps 3 to 7 and loops back to 3 after 7',
      counted.join(' '));
    const parts = await frame.evaluate(seenParts, 'avl');
    checkSame({ ...parts, caption: undefined, hash: undefined }, { controls: ['first', 'back', 'play', 'next', 'last', 'slider', 'link'],
      header: false, tabs: false, note: false, side: false, code: false, output: false, drawing: true },
    'the embedded view shows the drawing and the player bar alone (and its link to the whole page)');
    checkSame([await host.evaluate(() => history.length), parts.hash === new URL(src.replace(/&amp;/g, '&')).hash],
      [historyBefore, true], 'playing leaves the host page\'s history and the frame\'s address as they were');
    await host.close();
  });

  await group('the embedded view: the range at its ends, the same drawing as the page, no loop stops at the end', async () => {
    const fragment = '#tab=avl&embed=1&from=3&to=5&speed=30';
    const still = await open(`${address}${fragment}`, { width: 720, height: 560 });
    const ends = [];
    ends.push(await still.$eval('#avl-counter', (c) => c.textContent));
    await still.$eval('#avl-svg', (e) => e.focus());
    await still.keyboard.press('End');
    ends.push(await still.$eval('#avl-counter', (c) => c.textContent));
    await still.keyboard.press('ArrowRight');
    ends.push(await still.$eval('#avl-counter', (c) => c.textContent));
    await still.keyboard.press('Home');
    ends.push(await still.$eval('#avl-counter', (c) => c.textContent));
    await still.keyboard.press('ArrowLeft');
    ends.push(await still.$eval('#avl-counter', (c) => c.textContent));
    const disabled = await still.evaluate(() => ['first', 'back', 'next', 'last'].map((n) => document.getElementById(`avl-${n}`).disabled));
    checkSame([ends.map(stepOf), disabled], [[3, 5, 5, 3, 3], [true, true, false, false]],
      'Home and End go to the range\'s ends, the arrows stop there, and Back is off at its first step');
    const embedded = await still.evaluate(readStep, 'avl');
    const whole = await open(`${address}#tab=avl&step=3`);
    const full = await whole.evaluate(readStep, 'avl');
    checkSame([embedded.caption, embedded.circles.map((c) => [c.label, c.height])], [full.caption, full.circles.map((c) => [c.label, c.height])],
      'the embed\'s step 3 draws what the whole page draws at step 3');
    await whole.close();
    await still.click('#avl-play');
    await still.waitForFunction(() => document.getElementById('avl-play').textContent === 'Play', { timeout: 5000 });
    check(stepOf(await still.$eval('#avl-counter', (c) => c.textContent)) === 5,
      'without loop, Play plays to the range\'s last step and stops');
    await pause(400);
    checkSame(await still.evaluate(() => location.hash), fragment, 'stepping and playing leave the embedded view\'s address as it was');
    await still.close();

    const single = pathToFileURL(path.join(pageDir, 'explorer.html')).href;
    const one = await open(null, { allowed: single });
    await one.goto(`${single}#tab=binary&embed=1&from=2&to=4`);
    await one.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    const parts = await one.evaluate(seenParts, 'binary');
    check(!parts.header && !parts.note && parts.drawing && stepOf(await one.$eval('#binary-counter', (c) => c.textContent)) === 2,
      'the one file opens the embedded view too (from file://, at step 2)', JSON.stringify(parts));
    await one.close();
  });

  await group('axe-core: the embedded view and the Share box, light and dark, at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      for (const scheme of ['light', 'dark']) {
        const where = `${scheme}, ${width} px`;
        const view = await open(`${address}#tab=dijkstra&embed=1&from=2&to=4`, { width, height });
        await view.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await view.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
        const whole = await open(`${address}#tab=dijkstra&step=2`, { width, height });
        await whole.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await whole.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
        await whole.click('#dijkstra-share-toggle');
        for (const [name, p] of [['the embedded view', view], ['the Share box', whole]]) {
          const found = await p.evaluate(async () => {
            const result = await window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] });
            return result.violations.map((v) => `  ${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
          });
          check(found.length === 0, `axe: ${name}, ${where}: no violation`, found.join('\n'));
        }
        await view.close();
        await whole.close();
      }
    }
  });
}
