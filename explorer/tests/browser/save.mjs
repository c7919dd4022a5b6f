// Saving many steps as a learner and a teacher do: an animated GIF of a
// range of steps, decoded here (omggif) frame by frame, its first and last
// frames held to the PNGs Save drawing writes of those steps and its frames
// and delays to the range and the speed; a range of steps typed in From
// step and To step, in every format, and a bad range refused with its
// field named and nothing saved; and a long save (the binary tab's
// built-in run) that says how far it has come, can be stopped, saves
// nothing then and leaves the page answering clicks and keys meanwhile.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { address, check, checkSame, group, modulesDir, open, pause, runInput, same, settle, text, toStep, totalOf }
  from './harness.mjs';
import { downloadsBegun, keepDownloads, nextDownload } from './downloads.mjs';

const require = createRequire(path.join(modulesDir, 'index.js'));
const { GifReader } = require('omggif');

// A GIF's size and frames as a viewer shows them: each frame's delay
// (hundredths of a second), its disposal and the whole picture then as
// RGBA, each frame drawn over what the one before left (its transparent
// pixels show it through; a frame disposed of by 2 leaves its rectangle
// cleared).
function gifFrames(file) {
  const reader = new GifReader(new Uint8Array(fs.readFileSync(file)));
  const shown = new Uint8Array(reader.width * reader.height * 4);
  let clear = null;
  const frames = Array.from({ length: reader.numFrames() }, (_, k) => {
    const info = reader.frameInfo(k);
    if (clear) {
      for (let y = clear.y; y < clear.y + clear.height; y++) shown.fill(0, (y * reader.width + clear.x) * 4, (y * reader.width + clear.x + clear.width) * 4);
    }
    if (info.disposal === 3) throw new Error(`frame ${k + 1} is disposed of by restoring the one before, which this reader does not do`);
    reader.decodeAndBlitFrameRGBA(k, shown);
    clear = info.disposal === 2 ? info : null;
    return { delay: info.delay, disposal: info.disposal, x: info.x, y: info.y, width: info.width, height: info.height,
      pixels: shown.slice() };
  });
  return { width: reader.width, height: reader.height, loops: reader.loopCount(), frames };
}

// In the page: how far a frame (width x height, RGBA in base64) is from a
// PNG (base64, factor times the frame's scale), past whose drawing the
// frame must show the PNG's paper. Off: the share of the frame's pixels
// that no pixel of the PNG matches within tolerance in every channel, at
// the same place or one pixel off it (the smoothed edges of two scales
// differ). Paper: the share of pixels amid the paper (the PNG's paper
// there and all round) that are not the paper's very colour, within 2: a
// trace left by the drawing before shows there.
async function mismatch(png, frame, width, height, factor, tolerance) {
  const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [width, height];
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.imageSmoothingQuality = 'high';
  const [w, h] = [bitmap.width / factor, bitmap.height / factor];
  context.drawImage(bitmap, 0, 0, w, h);
  const paper = context.getImageData(0, 0, 1, 1).data;
  context.fillStyle = `rgb(${paper[0]}, ${paper[1]}, ${paper[2]})`;
  context.fillRect(Math.floor(w), 0, width, height);
  context.fillRect(0, Math.floor(h), width, height);
  const want = context.getImageData(0, 0, width, height).data;
  const got = Uint8Array.from(atob(frame), (c) => c.charCodeAt(0));
  const within = (a, b, at, there, most) => [0, 1, 2].every((c) => Math.abs(a[at + c] - b[there + c]) <= most);
  let bad = 0;
  let stained = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = (y * width + x) * 4;
      let near = false;
      let amid = true;
      for (let dy = -1; dy <= 1; dy++) {
        for (let dx = -1; dx <= 1; dx++) {
          const [u, v] = [x + dx, y + dy];
          if (u < 0 || v < 0 || u >= width || v >= height) continue;
          const there = (v * width + u) * 4;
          near ||= within(got, want, at, there, tolerance);
          amid &&= within(want, paper, there, 0, 0);
        }
      }
      if (!near) bad++;
      if (amid && !within(got, paper, at, 0, 2)) stained++;
    }
  }
  return { off: bad / (width * height), paper: stained / (width * height) };
}

// How far a decoded frame is from a saved PNG (see mismatch).
const TOLERANCE = 40;
const frameAgainst = (page, png, gif, frame) => page.evaluate(mismatch, fs.readFileSync(png.file).toString('base64'),
  Buffer.from(frame.pixels).toString('base64'), gif.width, gif.height, png.factor, TOLERANCE);
// A frame that is its step: almost every pixel matched, its paper clean.
const SAME = 0.002;
const STAINED = 0.0002;
const fine = (m) => m.off < SAME && m.paper < STAINED;
const percent = (share) => `${(share * 100).toFixed(2)}%`;
const told = (m) => `${percent(m.off)} off, ${percent(m.paper)} of its paper stained`;

// The PNG Save drawing writes of a step (from 0), and its scale.
async function pngOfStep(page, command, k) {
  await toStep(page, command, k);
  await settle(page);
  await page.select(`#${command}-save-format`, 'png');
  const coming = nextDownload(`gif-test-${command}-`);
  await page.click(`#${command}-save-drawing`);
  const png = await coming;
  return { ...png, factor: 2 * await page.evaluate(() => window.devicePixelRatio || 1) };
}

// Saves the range (typed as given, '' for empty) in a format; the file.
async function saveAll(page, command, format, from, to) {
  await page.$eval(`#${command}-save-from`, (e, v) => { e.value = v; }, from);
  await page.$eval(`#${command}-save-to`, (e, v) => { e.value = v; }, to);
  await page.select(`#${command}-save-all-format`, format);
  const coming = nextDownload();
  await page.click(`#${command}-save-all`);
  return coming;
}

const setMotion = (page, command, on) => page.$eval(`#${command}-motion`, (box, wanted) => {
  if (box.checked !== wanted) box.click();
}, on);
const setSpeed = (page, command, rate) => page.select(`#${command}-speed`, String(rate));

// A zip's names and texts, as Python's zipfile reads them.
function unzip(file) {
  const script = 'import json, sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n' +
    'print(json.dumps({"bad": z.testzip(), "names": z.namelist(), "texts": [z.read(n).decode("utf-8") for n in z.namelist()]}))';
  return JSON.parse(execFileSync('python3', ['-c', script, file], { maxBuffer: 256 << 20 }).toString());
}

export default async function save() {
  await keepDownloads();

  await group('Save all steps as an animated GIF: its first and last frames are the PNGs of those steps', async () => {
    const page = await open(`${address}#tab=dijkstra`);
    const total = totalOf(await text(page, '#dijkstra-counter'));
    check(total >= 6, `the built-in Dijkstra run has ${total} steps, enough for a range of 4 inside it`);
    const [first, last] = [1, 4];
    const pngs = [await pngOfStep(page, 'dijkstra', first), await pngOfStep(page, 'dijkstra', first + 1),
      await pngOfStep(page, 'dijkstra', last)];
    const size = await page.$eval('#dijkstra-svg', (svg) => svg.getAttribute('viewBox').split(' ').slice(2).map(Number));
    // Motion on, at 2 steps a second: each step's time, 50 hundredths,
    // holds its settled drawing and the frames of its motion.
    await setMotion(page, 'dijkstra', true);
    await setSpeed(page, 'dijkstra', 2);
    const saved = await saveAll(page, 'dijkstra', 'gif', String(first + 1), String(last + 1));
    const gif = gifFrames(saved.file);
    const count = last - first + 1;
    const delays = gif.frames.map((f) => f.delay);
    checkSame([saved.name, gif.width, gif.height, gif.loops, gif.frames.every((f) => f.x === 0 && f.y === 0 &&
      f.width === gif.width && f.height === gif.height)], [`dijkstra-steps-${first + 1}-to-${last + 1}.gif`,
      Math.ceil(size[0]), Math.ceil(size[1]), 0, true],
    'the GIF of steps 2 to 5 is named for them, is the drawing at 1x, loops for ever, every frame whole');
    check(delays.reduce((a, b) => a + b, 0) === count * 50 && delays.every((d) => d >= 2) && gif.frames.length > count,
      `at 2 steps/s with motion: ${gif.frames.length} frames for ${count} steps, their delays adding to ${count} x 0.5 s, ` +
      'none under 2 hundredths', JSON.stringify(delays));
    const [own, next, end] = [await frameAgainst(page, pngs[0], gif, gif.frames[0]),
      await frameAgainst(page, pngs[1], gif, gif.frames[0]), await frameAgainst(page, pngs[2], gif, gif.frames.at(-1))];
    check(fine(own) && fine(end) && next.off > 4 * SAME,
      `the first frame is step 2's PNG (${told(own)}; against step 3's ${percent(next.off)} off), ` +
      `the last is step 5's (${told(end)})`);
    // Each step's time begins with its settled drawing, then comes the
    // motion into the next step: frames of neither step, some of them
    // unlike both steps (a part of the motion may not have begun yet).
    const starts = delays.map((_, k) => delays.slice(0, k).reduce((a, b) => a + b, 0));
    const settled = starts.flatMap((start, k) => (start % 50 === 0 ? [k] : []));
    const differ = (a, b) => a.pixels.some((v, i) => v !== b.pixels[i]);
    const motions = settled.slice(1).map((end, n) => Array.from({ length: end - settled[n] - 1 }, (_, i) => settled[n] + 1 + i));
    const moving = motions.filter((frames, n) => frames.some((k) => differ(gif.frames[k], gif.frames[settled[n]]) &&
      differ(gif.frames[k], gif.frames[settled[n + 1]])));
    check(settled.length === count && moving.length === count - 1,
      `the frames at each step's start are its ${count} settled drawings; between each two, the motion ` +
      `(${motions.map((m) => m.length).join(', ')} frames), some frame of it unlike both steps (${moving.length} of ${count - 1})`);
    // Motion off, at 10 steps a second: one frame a step, each 10 hundredths,
    // the same pixels as the settled frames with motion.
    await setMotion(page, 'dijkstra', false);
    await setSpeed(page, 'dijkstra', 10);
    const still = gifFrames((await saveAll(page, 'dijkstra', 'gif', String(first + 1), String(last + 1))).file);
    checkSame(still.frames.map((f) => f.delay), Array(count).fill(10),
      'with Motion off at 10 steps/s the GIF has one frame a step, each shown 0.1 s');
    const stillEnd = await frameAgainst(page, pngs[2], still, still.frames.at(-1));
    check(!differ(still.frames[0], gif.frames[0]) && fine(stillEnd),
      `its first frame is pixel for pixel the first with motion, its last step 5's PNG (${told(stillEnd)})`);
    // A tree that grows: every frame is the largest drawing's size, a
    // smaller one on its paper; its last frame, drawn over by each step's
    // changes, shows the last step alone.
    await page.click('#tab-avl');
    await runInput(page, 'avl', `${Array.from({ length: 40 }, (_, k) => (k * 37) % 101).join(' ')}\n`);
    const avlTotal = totalOf(await text(page, '#avl-counter'));
    const sizes = [];
    for (let k = 0; k < avlTotal; k++) {
      await toStep(page, 'avl', k);
      sizes.push(await page.$eval('#avl-svg', (svg) => svg.getAttribute('viewBox').split(' ').slice(2).map(Number)));
    }
    const avlPngs = [await pngOfStep(page, 'avl', 0), await pngOfStep(page, 'avl', avlTotal - 1)];
    await setSpeed(page, 'avl', 30);
    const tree = gifFrames((await saveAll(page, 'avl', 'gif', '', '')).file);
    const widest = [Math.ceil(Math.max(...sizes.map((s) => s[0]))), Math.ceil(Math.max(...sizes.map((s) => s[1])))];
    const ends = [await frameAgainst(page, avlPngs[0], tree, tree.frames[0]),
      await frameAgainst(page, avlPngs[1], tree, tree.frames.at(-1))];
    checkSame([tree.width, tree.height, tree.frames.length, tree.frames.every((f) => f.delay === 3)],
      [...widest, avlTotal, true], `the AVL run's GIF (${avlTotal} steps at 30 steps/s, Motion off) is its largest ` +
      `drawing's size, ${widest.join(' x ')} (the first is ${sizes[0].join(' x ')}), a frame a step of 0.03 s`);
    check(ends.every(fine), `its first and last frames are the PNGs of its first and last steps, on the paper round ` +
      `them (${ends.map(told).join('; ')})`);
    await setMotion(page, 'avl', true);
    // The other tabs: a GIF of their first steps, a frame a step, as large
    // as the largest of them (a program's run is one step, walked by line).
    const others = [];
    for (const [command, input] of [['convert', '10a1\n'], ['binary', '5 0 300\n'], ['program', 'Hestergrove\n']]) {
      await page.click(`#tab-${command}`);
      await runInput(page, command, input);
      const steps = Math.min(4, totalOf(await text(page, `#${command}-counter`)));
      const sized = [];
      for (let k = 0; k < steps; k++) {
        await toStep(page, command, k);
        sized.push(await page.$eval(`#${command}-svg`, (svg) => svg.getAttribute('viewBox').split(' ').slice(2).map(Number)));
      }
      await setMotion(page, command, false);
      const file = await saveAll(page, command, 'gif', '1', String(steps));
      await setMotion(page, command, true);
      const got = gifFrames(file.file);
      const wanted = [Math.ceil(Math.max(...sized.map((z) => z[0]))), Math.ceil(Math.max(...sized.map((z) => z[1])))];
      const name = steps === totalOf(await text(page, `#${command}-counter`)) ? `${command}-steps.gif`
        : `${command}-steps-1-to-${steps}.gif`;
      if (!same([file.name, got.frames.length, got.width, got.height], [name, steps, ...wanted]) ||
        steps < (command === 'program' ? 1 : 2)) {
        others.push(`${command}: ${file.name}, ${got.frames.length} frames of ${got.width} x ${got.height} for ${steps} steps`);
      }
    }
    check(others.length === 0, 'the conversion, integer and program tabs save their first steps as a GIF, a frame a step, ' +
      'each the size of their largest drawing', others.join('\n'));
  });

  await group('Save all steps saves the range typed: steps 3 to 7 in every format; a bad range saves nothing', async () => {
    const page = await open(`${address}#tab=avl`);
    await runInput(page, 'avl', '30 20 10 25 5 1 40 50 45\n');
    const total = totalOf(await text(page, '#avl-counter'));
    check(total >= 8, `the AVL run has ${total} steps, more than the range`);
    const wanted = [3, 4, 5, 6, 7];
    const zip = await saveAll(page, 'avl', 'zip', '3', ' 7 ');
    const read = unzip(zip.file);
    const pad = (k) => String(k).padStart(Math.max(2, String(total).length), '0');
    checkSame([zip.name, read.bad, read.names, read.texts.map((t) => (t.match(/<title>(Step \d+ of \d+):/) || [])[1])],
      ['avl-steps-3-to-7.zip', null, wanted.map((k) => `avl-step-${pad(k)}.svg`), wanted.map((k) => `Step ${k} of ${total}`)],
      'steps 3 to 7 as a zip: avl-steps-3-to-7.zip holds exactly their five drawings, named and titled for them');
    check((await text(page, '#avl-saved')) === 'Saved avl-steps-3-to-7.zip: 5 drawings',
      `and says so: "${await text(page, '#avl-saved')}"`);
    const sheet = await saveAll(page, 'avl', 'page', '3', '7');
    const html = fs.readFileSync(sheet.file, 'utf8');
    checkSame([sheet.name, [...html.matchAll(/<h2>(Step \d+ of \d+)<\/h2>/g)].map((m) => m[1]), (html.match(/<svg/g) || []).length >= 5,
      /<h1>[^<]*, steps 3 to 7<\/h1>/.test(html)], ['avl-steps-3-to-7.html', wanted.map((k) => `Step ${k} of ${total}`), true, true],
    'as a printable page: steps 3 to 7 alone, each headed with its step, the title naming the range');
    await setMotion(page, 'avl', false);
    const gif = await saveAll(page, 'avl', 'gif', '3', '7');
    checkSame([gif.name, gifFrames(gif.file).frames.length], ['avl-steps-3-to-7.gif', 5],
      'as an animated GIF with Motion off: a frame for each of the five steps');
    await setMotion(page, 'avl', true);
    // Bad ranges, in every format: the field named, marked, nothing saved.
    const before = downloadsBegun();
    const bad = [
      ['0', '', 'from', /^From step 0 is out of range: the run has \d+ steps, type one from 1 to \d+\. Nothing was saved\.$/],
      ['', 'seven', 'to', /^To step "seven" is not a whole number: type one from 1 to \d+\. Nothing was saved\.$/],
      ['2.5', '4', 'from', /^From step "2\.5" is not a whole number/],
      ['', String(total + 1), 'to', new RegExp(`^To step ${total + 1} is out of range`)],
      ['7', '3', 'from', /^From step 7 comes after to step 3: make From step the earlier\. Nothing was saved\.$/],
    ];
    const wrong = [];
    for (const format of ['zip', 'page', 'gif']) {
      for (const [from, to, field, message] of bad) {
        await page.$eval('#avl-save-from', (e, v) => { e.value = v; }, from);
        await page.$eval('#avl-save-to', (e, v) => { e.value = v; }, to);
        await page.select('#avl-save-all-format', format);
        await page.click('#avl-save-all');
        const seen = await page.evaluate(() => ({ said: document.getElementById('avl-saved').textContent,
          from: document.getElementById('avl-save-from').getAttribute('aria-invalid'),
          to: document.getElementById('avl-save-to').getAttribute('aria-invalid') }));
        if (!message.test(seen.said) || seen[field] !== 'true' || seen[field === 'from' ? 'to' : 'from'] !== null) {
          wrong.push(`${format} "${from}" to "${to}": ${JSON.stringify(seen)}`);
        }
      }
    }
    await pause(1500);
    check(wrong.length === 0 && downloadsBegun() === before,
      `${bad.length} bad ranges in each of the 3 formats: each says what is wrong with the field it names, marks that ` +
      `field and saves nothing (${downloadsBegun() - before} downloads began)`, wrong.join('\n'));
  });

  await group('a long Save all steps says how far it has come, answers keys and clicks, and Stop saves nothing', async () => {
    const page = await open(`${address}#tab=binary`);
    const total = totalOf(await text(page, '#binary-counter'));
    check(total > 10000, `the binary tab's built-in run has ${total.toLocaleString('en')} steps`);
    const before = downloadsBegun();
    await page.select('#binary-save-all-format', 'zip');
    await page.click('#binary-save-all');
    const progress = new RegExp(`^Drawing step ([\\d,]+) of ${total.toLocaleString('en')}\u2026$`);
    const reached = async () => Number(((await text(page, '#binary-saved')).match(progress) || [, '0'])[1].replace(/,/g, ''));
    await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById('binary-saved').textContent) &&
      !document.getElementById('binary-save-stop').hidden, { timeout: 10000 }, progress.source);
    const seen = await reached();
    // The page answers meanwhile: a key and a click each move a step.
    const counter = () => text(page, '#binary-counter');
    const atFirst = await counter();
    await page.keyboard.press('ArrowRight');
    const afterKey = await counter();
    await page.click('#binary-next');
    const afterClick = await counter();
    await pause(300);
    const later = await reached();
    checkSame([atFirst.startsWith('Step 1 of'), afterKey.startsWith('Step 2 of'), afterClick.startsWith('Step 3 of'),
      later > seen], [true, true, true, true],
    `while saving, it says "Drawing step ${seen.toLocaleString('en')} of ${total.toLocaleString('en')}\u2026" and then ` +
    `step ${later.toLocaleString('en')}; meanwhile the arrow key and Next each move a step (${afterKey}; ${afterClick})`);
    await page.click('#binary-save-stop');
    await page.waitForFunction(() => document.getElementById('binary-saved').textContent === 'Stopped: nothing was saved.',
      { timeout: 5000 });
    await pause(1500);
    const after = await page.evaluate(() => ({ stop: document.getElementById('binary-save-stop').hidden,
      save: document.getElementById('binary-save-all').disabled, focus: document.activeElement.id,
      copies: document.querySelectorAll('.drawing-copy').length }));
    checkSame([after, downloadsBegun() - before], [{ stop: true, save: false, focus: 'binary-save-all', copies: 0 }, 0],
      'Stop ends it: "Stopped: nothing was saved.", no download, Stop gone and the focus back on Save all steps, ready ' +
      'again, no hidden drawing left');
    // An animated GIF of so many steps is refused; a range of them is not.
    await page.select('#binary-save-all-format', 'gif');
    await page.click('#binary-save-all');
    const refused = await text(page, '#binary-saved');
    const range = await saveAll(page, 'binary', 'gif', '10,001', '10,003');
    checkSame([refused, range.name, gifFrames(range.file).frames.length > 0, downloadsBegun() - before],
      [`This run has ${total.toLocaleString('en')} steps; an animated GIF takes up to 1,000: choose fewer in From step ` +
        'and To step.', 'binary-steps-10001-to-10003.gif', true, 1],
    'a GIF of all 10,253 steps is refused, saying how to choose fewer; steps 10,001 to 10,003 are saved');
  });
}
