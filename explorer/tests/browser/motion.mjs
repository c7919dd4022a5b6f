// Moving pictures, the presenting view and the drawings a learner takes
// away. A step's motion is read frame by frame from the drawing's own
// marks and held to the static drawings of the two steps, as a page with
// motion off draws them; reduced motion and the Motion switch draw at once; Play
// at 30 steps/s waits for each animation and ends on the last step. The
// presenting view is measured at 1280 x 720: no text under 24 px, nothing
// that scrolls, the link's run and step kept, the panes a key away, axe
// clean. Every saved file is opened by itself: the SVG holds the page's
// marks, texts and colours, the PNG is the drawing at twice the scale,
// Python's zipfile reads the zip, and the printable page prints to PDF.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  address, check, checkSame, group, modulesDir, open, pageDir, pause, ready, runInput, same, settle,
  shots, text, toStep, totalOf,
} from './harness.mjs';
import { keepDownloads, nextDownload, saved } from './downloads.mjs';

const commands = ['dijkstra', 'avl', 'convert', 'binary'];

// ---- read in the page (installed there by helpers) ----

// The centres on screen of the circles of a drawing (not of an old look
// fading out, which has no key), by key.
function circleCentres(root) {
  return Object.fromEntries(root ? [...root.querySelectorAll('g[data-key]')].map((g) => {
    const c = [...g.children].find((e) => e.localName === 'circle' && !e.hasAttribute('data-was')).getBoundingClientRect();
    return [g.dataset.key, [c.x + c.width / 2, c.y + c.height / 2]];
  }) : []);
}

// Clicks a control and reads each frame of the motion that follows until
// it ends (its drawing's box no longer data-moving), with read (a helper's
// name) on the drawing.
function framesAfter(command, control, read) {
  const drawing = document.getElementById(`${command}-svg`);
  const box = drawing.parentElement;
  return new Promise((resolve) => {
    const started = performance.now();
    document.getElementById(`${command}-${control}`).click();
    const result = { movingAtOnce: box.hasAttribute('data-moving'), frames: [], ms: 0 };
    const frame = () => {
      if (!box.hasAttribute('data-moving')) {
        Object.assign(result, { ms: performance.now() - started, liveAfter: drawing.innerHTML,
          ghostsAfter: drawing.querySelectorAll('[data-was]').length });
        resolve(result);
        return;
      }
      result.frames.push(window[read](drawing));
      requestAnimationFrame(frame);
    };
    frame();
  });
}

// The opacity of each mark a selector finds in the drawing, its own
// times its groups' (null for none); "selector|words" takes the one whose
// text starts with the words.
function opacities(drawing) {
  return window.selectors.map((wanted) => {
    const [selector, words] = wanted.split('|');
    const e = [...drawing.querySelectorAll(selector)].find((m) => !words || m.textContent.startsWith(words));
    if (!e) return null;
    let opacity = 1;
    for (let x = e; x && x !== drawing; x = x.parentElement) opacity *= Number(getComputedStyle(x).opacity);
    return opacity;
  });
}

// The left edge of the ring the current mark travels in, if any.
function ringLeft(drawing) {
  const ring = drawing.querySelector('[data-travels]');
  return ring ? ring.getBoundingClientRect().x : null;
}

// The marks of a drawing (the page's, or a saved file's root): each keyed
// mark with its keys, classes and displayed texts, every displayed text in
// order, and the look of each painted shape and text.
function marksOf(root) {
  const shown = (e) => e.checkVisibility() && e.getBBox().width > 0;
  const classes = (e) => [...e.classList].filter((c) => !/^s\d+$/.test(c)).sort().join(' ');
  const keys = (e) => [...e.attributes].filter((a) => a.name.startsWith('data-')).map((a) => `${a.name}=${a.value}`).join(' ');
  const marks = [...root.querySelectorAll('g[data-key], g[data-node], g[data-from], g[data-slot], g[data-position], ' +
    'g[data-text], line[data-from]')].map((e) => ({ tag: e.localName, keys: keys(e), classes: classes(e),
    texts: [...e.querySelectorAll('text')].filter(shown).map((t) => t.textContent) }));
  const texts = [...root.querySelectorAll('text')].filter(shown).map((t) => t.textContent);
  const looks = [...root.querySelectorAll('circle, rect:not([width="100%"]), path, line, text')].filter(shown).map((e) => {
    const s = getComputedStyle(e);
    return `${e.localName} ${s.fill} ${s.stroke} ${s.strokeWidth} ${e.localName === 'text' ? `${s.fontSize} ${s.fontWeight}` : ''}`;
  });
  return { marks, texts, looks, viewBox: root.getAttribute('viewBox') };
}

const helpers = [circleCentres, framesAfter, opacities, ringLeft, marksOf];
// Puts the helpers in the page's window, for page.evaluate to call.
const install = (page) => page.evaluate(helpers.map((f) => `window.${f.name} = ${f};`).join('\n'));

// Every text shown in the window smaller than 24 px (an SVG text by its
// size times its drawing's scale), and whatever scrolls.
function presentingProblems() {
  const small = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const e = n.parentElement;
    if (!n.nodeValue.trim() || !e.checkVisibility()) continue;
    const r = e.getBoundingClientRect();
    // Text for screen readers only sits in a box of 1 px.
    if (r.width <= 1 || r.height <= 1 || r.bottom <= 0 || r.top >= innerHeight) continue;
    const size = parseFloat(getComputedStyle(e).fontSize) * (e instanceof SVGElement ? e.ownerSVGElement.getScreenCTM().a : 1);
    if (size < 24) small.push(`${e.localName}.${e.getAttribute('class')} "${n.nodeValue.trim().slice(0, 30)}": ${size.toFixed(1)} px`);
  }
  const page = document.scrollingElement;
  const scrolls = [...document.querySelectorAll('*')].filter((e) => e.checkVisibility() &&
    ['auto', 'scroll'].includes(getComputedStyle(e).overflowY) && e.scrollHeight > e.clientHeight + 1)
    .map((e) => `${e.localName}.${e.className}`);
  if (page.scrollHeight > innerHeight || page.scrollWidth > innerWidth) scrolls.push(`the page (${page.scrollWidth} x ${page.scrollHeight})`);
  const outside = [...document.querySelectorAll('.panel:not([hidden]) .note, .panel:not([hidden]) .drawing')]
    .filter((e) => { const r = e.getBoundingClientRect(); return r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth; })
    .map((e) => e.className.baseVal ?? e.className);
  return { small, scrolls, outside };
}


// A PNG's width and height from its header, when it is a PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, k) => bytes[k] === b) || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// A zip as Python's zipfile reads it: its names, whether every CRC
// holds, and each entry's text.
function unzip(file) {
  const script = 'import json, sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nbad = z.testzip()\n' +
    'print(json.dumps({"bad": bad, "names": z.namelist(), "stored": all(i.compress_type == 0 for i in z.infolist()),' +
    ' "texts": [] if bad else [z.read(n).decode("utf-8") for n in z.namelist()]}))';
  return JSON.parse(execFileSync('python3', ['-c', script, file], { maxBuffer: 256 << 20 }).toString());
}

export default async function motion() {
  await keepDownloads();
  // ---- moving pictures ----
  await group('motion: an AVL rotation glides, in the drawing itself, from one static drawing to the next', async () => {
    // Brindlecot's third key, 70, makes single_rotate_right at 50: 50 and
    // 60 move, 70 is new.
    const still = await open(null);
    await still.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await still.goto(`${address}#tab=avl`);
    await ready(still);
    await install(still);
    const staticAt = async (k) => {
      await toStep(still, 'avl', k);
      return still.evaluate(() => ({ svg: document.getElementById('avl-svg').innerHTML,
        centres: window.circleCentres(document.getElementById('avl-svg')) }));
    };
    const [second, third] = [await staticAt(1), await staticAt(2)];
    const page = await open(`${address}#tab=avl`);
    await install(page);
    await toStep(page, 'avl', 1);
    await settle(page);
    const centres = () => page.evaluate(() => ({ live: window.circleCentres(document.getElementById('avl-svg')),
      ghosts: document.querySelectorAll('#avl-svg [data-was]').length }));
    const before = await centres();
    const run = await page.evaluate(() => window.framesAfter('avl', 'next', 'circleCentres'));
    const after = await centres();
    const near = (a, b) => a && b && Math.hypot(a[0] - b[0], a[1] - b[1]) < 1;
    check(same(before.live, second.centres) && run.movingAtOnce && run.frames.length >= 5,
      `the drawing's own marks play the step, ${run.frames.length} frames in ${run.ms.toFixed(0)} ms`,
      JSON.stringify({ before: before.live, second: second.centres, frames: run.frames.length }));
    check(run.ms >= 200, `the step takes its time: at least 200 ms (${run.ms.toFixed(0)} ms)`);
    const first = run.frames[0];
    const last = run.frames[run.frames.length - 1];
    for (const key of ['50', '60']) {
      const path = run.frames.map((f) => f[key]);
      const distinct = new Set(path.map((p) => p.map((v) => v.toFixed(0)).join(','))).size;
      check(near(first[key], second.centres[key]) && near(last[key], third.centres[key]) && distinct >= 4 &&
        !near(second.centres[key], third.centres[key]),
      `node ${key} glides from its place in step 2 to its place in step 3 over ${distinct} places`,
      JSON.stringify({ from: second.centres[key], to: third.centres[key], path }));
    }
    check(near(last['70'], third.centres['70']) && !('70' in second.centres), 'the new node 70 shows at its place in step 3');
    checkSame([run.liveAfter === third.svg, run.ghostsAfter], [true, 0],
      'when the motion ends the drawing is step 3\'s static drawing byte for byte, no old look left');
    check(same(after.live, third.centres) && after.ghosts === 0,
      'after the motion the nodes are where step 3\'s static drawing puts them');
  });

  await group('motion: every tab\'s step changes in turn, then shows the static drawing', async () => {
    const page = await open(address);
    await install(page);
    // Per tab: a step that changes each kind of mark, and when (the share
    // of the frames) each kind reaches its new look.
    const cases = [
      // Quillstep's second step visits 2: its node, then the edges it
      // relaxes, then the distances they lowered.
      ['dijkstra', 0, [['the visited node', 'g[data-node="2"] > circle:not([data-was])'],
        ['an edge it relaxes', 'g[data-from="2"][data-to="1"] > path:not([data-was])'],
        ['a distance it lowers', 'g[data-node="1"] > text.dist']]],
      // Brindlecot's fourth key, 90: the new node, then its link, then the heights.
      ['avl', 2, [['the new node', 'g[data-key="90"]'], ['its link', 'line[data-from="70"][data-to="90"]'],
        ['a height it changes', 'g[data-key="70"] > text.height']]],
      // The third character read: its cell, then the running value.
      ['convert', 1, [['the character read', 'g[data-bit="2"] > rect:not([data-was])'],
        ['the value so far', 'text.footer|value so far: 5']]],
      // The second division: the digit written, then the division's line.
      ['binary', 3, [['the digit written', 'g[data-slot="1"]'], ['the division', 'text.footer']]],
    ];
    for (const [command, from, marks] of cases) {
      await page.click(`#tab-${command}`);
      await toStep(page, command, from);
      await settle(page);
      const run = await page.evaluate((c, selectors) => {
        window.selectors = selectors;
        return window.framesAfter(c, 'next', 'opacities');
      }, command, marks.map(([, selector]) => selector));
      const stillAfter = await page.evaluate((c) => document.getElementById(`${c}-svg`).innerHTML, command);
      // The first frame at which a mark is shown whole; at the end the
      // layer goes and the drawing shows every mark whole.
      const whole = marks.map((_, m) => {
        const at = run.frames.findIndex((f) => f[m] !== null && f[m] > 0.99);
        return at < 0 ? run.frames.length : at;
      });
      const seen = marks.map((_, m) => run.frames.some((f) => f[m] !== null && f[m] < 0.5));
      check(run.frames.length >= 5 && seen.every(Boolean),
        `${command}: each of ${marks.map(([n]) => n).join(', ')} fades in within the step's ${run.frames.length} frames`,
        JSON.stringify(run.frames));
      check(whole.every((w, m) => m === 0 || w > whole[m - 1]),
        `${command}: they show in turn (whole at frames ${whole.join(', ')})`, JSON.stringify(run.frames));
      check(run.liveAfter === stillAfter && run.ghostsAfter === 0,
        `${command}: when the motion ends the drawing is the new step's as it stays, no old look left`);
    }
    // The current mark moves: in the conversions the ring round the
    // character read goes from one cell to the next.
    await page.click('#tab-convert');
    await toStep(page, 'convert', 0);
    await settle(page);
    const ring = await page.evaluate(() => window.framesAfter('convert', 'next', 'ringLeft'));
    const cells = await page.$$eval('#convert-svg g.cell', (list) => Object.fromEntries(list.map((g) =>
      [g.dataset.bit, g.querySelector('rect').getBoundingClientRect().x])));
    const xs = ring.frames.filter((x) => x !== null);
    check(xs.length >= 3 && Math.abs(xs[0] - cells['0']) < 2 && Math.abs(Math.min(...xs) - cells['1']) < 2,
      'convert: the ring of the character read travels from bit 0\'s cell to bit 1\'s', JSON.stringify({ xs, cells }));
  });

  await group('motion: a walked line that changes the drawing moves it, one that does not leaves it still', async () => {
    // Brindlecot's third key, 70: its lines attach 70, then rotate at 50.
    const page = await open(`${address}#tab=avl`);
    await toStep(page, 'avl', 1);
    await settle(page);
    const walk = await page.evaluate(async () => {
      const drawing = document.getElementById('avl-svg');
      const out = [];
      const counter = document.getElementById('avl-counter');
      const start = counter.textContent;
      for (;;) {
        const before = drawing.innerHTML;
        const width = drawing.viewBox.baseVal.width;
        document.getElementById('avl-next-line').click();
        if (counter.textContent !== start.replace('2 of', '3 of')) break;
        const moving = drawing.parentElement.hasAttribute('data-moving');
        const gliding = [...drawing.querySelectorAll('g[data-key]')].some((g) => g.hasAttribute('transform'));
        await new Promise((resolve) => {
          const wait = () => (drawing.parentElement.hasAttribute('data-moving') ? requestAnimationFrame(wait) : resolve());
          wait();
        });
        // A new width (the code pane coming beside the drawing) draws anew.
        out.push({ moving, gliding, changed: drawing.innerHTML !== before && drawing.viewBox.baseVal.width === width });
      }
      return out;
    });
    const moved = walk.filter((w) => w.moving);
    check(walk.length > 5 && moved.length > 0 && walk.some((w) => w.gliding) &&
      walk.every((w) => w.moving === w.changed), `insert 70: ${moved.length} of its ${walk.length} lines change the ` +
      'drawing and move it (the rotation\'s nodes glide), and only those', JSON.stringify(walk));
  });

  await group('motion: none with reduced motion or the Motion switch off', async () => {
    // One click, read in the same task: a layer, or the next drawing as it stays.
    const click = (page, command) => page.evaluate((c) => {
      document.getElementById(`${c}-next`).click();
      const drawing = document.getElementById(`${c}-svg`);
      return { layer: drawing.parentElement.hasAttribute('data-moving') ? 1 : 0, opacity: getComputedStyle(drawing).opacity,
        counter: document.getElementById(`${c}-counter`).textContent };
    }, command);
    const reduced = await open(null);
    await reduced.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await reduced.goto(address);
    await ready(reduced);
    for (const command of commands) {
      await reduced.click(`#tab-${command}`);
      const switched = await reduced.$eval(`#${command}-motion`, (box) => box.checked);
      const shown = await click(reduced, command);
      checkSame({ switched, ...shown }, { switched: false, layer: 0, opacity: '1', counter: shown.counter },
        `${command}: under prefers-reduced-motion the switch is off and the next drawing shows at once (${shown.counter})`);
    }
    await reduced.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
    // The system's change reaches the page as an event, a moment later.
    const follows = await reduced.waitForFunction(() => document.getElementById('dijkstra-motion').checked,
      { timeout: 5000 }).then(() => true, () => false);
    check(follows, 'the switch follows the system when it allows motion again');
    const page = await open(address);
    await page.click('#tab-avl');
    const on = await click(page, 'avl');
    await settle(page);
    await page.click('#avl-motion');
    const off = await click(page, 'avl');
    const elsewhere = await page.$eval('#dijkstra-motion', (box) => box.checked);
    await page.click('#avl-motion');
    const again = await click(page, 'avl');
    checkSame([on.layer, off.layer, off.opacity, elsewhere, again.layer], [1, 0, '1', false, 1],
      'the Motion switch turns motion off at once, on every tab, and on again');
  });

  await group('motion: stepping again ends the running motion at once', async () => {
    const page = await open(`${address}#tab=avl`);
    const twice = await page.evaluate(() => {
      const panel = document.getElementById('panel-avl');
      document.getElementById('avl-next').click();
      const first = [...panel.querySelectorAll('#avl-svg [data-was]')];
      document.getElementById('avl-next').click();
      return { first: first.length > 0, firstGone: first.every((ghost) => !ghost.isConnected),
        layers: panel.querySelectorAll('[data-moving]').length,
        counter: document.getElementById('avl-counter').textContent };
    });
    checkSame(twice, { first: true, firstGone: true, layers: 1, counter: 'Step 3 of 10' },
      'a second step ends the first step\'s motion at once, its old looks gone, and plays its own');
    await settle(page);
  });

  await group('drawn in place: a move keeps the marks it does not change, and a fast walk settles on the moment\'s own panes', async () => {
    // Over a burst of moves (each cutting the last one's motion short),
    // each keyed mark still drawn at its place after a move must be the
    // very element it was before the move; some elements of every pane
    // stay from before the burst to after it; and the panes must read
    // exactly as those of a fresh page opened at the same link: once
    // ending at a walked line, once at a whole step.
    const keyed = '[data-key], [data-node], [data-from], [data-slot], [data-position], [data-text], [data-call], [data-line]';
    const panes = (c) => [`#${c}-svg`, `#panel-${c} .state`, `#panel-${c} .extra`, `#panel-${c} .memory .cells`,
      `#panel-${c} .code .calls`, `#panel-${c} .code .source-view`];
    const bursts = [['next-line', 'next-line', 'next', 'next-line', 'back-line', 'next', 'next-line'],
      ['next-line', 'next', 'back-line', 'next', 'next']];
    for (const command of commands) {
      for (const burst of bursts) {
        const page = await open(`${address}#tab=${command}`);
        await toStep(page, command, 1);
        await settle(page);
        const kept = await page.evaluate((c, selectors, marks, controls) => {
          const roots = selectors.map((s) => document.querySelector(s));
          // A mark's place: its own keys and its ancestors' up to the pane.
          const own = (e) => `${e.localName}[${[...e.attributes].filter((a) => a.name === 'aria-label' ||
            (a.name.startsWith('data-') && a.name !== 'data-class')).map((a) => `${a.name}=${a.value}`).join(' ')}]`;
          const place = (e, root) => {
            const parts = [];
            for (let x = e; x && x !== root; x = x.parentElement) parts.unshift(own(x));
            return parts.join('/');
          };
          roots.forEach((root) => root.querySelectorAll('*').forEach((e) => { e.tagged = true; }));
          let same = 0;
          const replaced = [];
          for (const control of controls) {
            const before = new Map();
            roots.forEach((root, r) => {
              for (const e of root.querySelectorAll(marks)) before.set(`${r} ${place(e, root)}`, e);
            });
            document.getElementById(`${c}-${control}`).click();
            roots.forEach((root, r) => {
              for (const e of root.querySelectorAll(marks)) {
                const was = before.get(`${r} ${place(e, root)}`);
                if (!was) continue;
                if (was === e) same++;
                else replaced.push(`${control}: ${selectors[r]} ${place(e, root)}`);
              }
            });
          }
          const untouched = roots.map((root) => [...root.querySelectorAll('*')].filter((e) => e.tagged).length);
          return { same, replaced, untouched, link: document.getElementById(`${c}-link`).href };
        }, command, panes(command), keyed, burst);
        const where = `${command}, ${burst.join(' ')}`;
        check(kept.same > 0 && kept.replaced.length === 0 && kept.untouched[0] > 0 && kept.untouched[3] > 0,
          `${where}: each move keeps every keyed mark it still draws (${kept.same} in all), no pane rebuilt ` +
          `(${kept.untouched.join(', ')} elements kept per pane)`, kept.replaced.slice(0, 10).join('\n'));
        await settle(page);
        const read = (p) => p.evaluate((list) => list.map((s) => document.querySelector(s).innerHTML), panes(command));
        const settled = await read(page);
        const fresh = await open(null);
        await fresh.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        await fresh.goto(kept.link);
        await ready(fresh);
        const drawn = await read(fresh);
        const differ = panes(command).map((s, k) => [s, settled[k], drawn[k]]).filter(([, a, b]) => a !== b);
        const atLine = /[#&]line=/.test(kept.link);
        check(differ.length === 0 && atLine === (burst[burst.length - 1] === 'next-line'),
          `${where}: the panes settled after the moves are byte for byte a fresh page's at the same ` +
          `${atLine ? 'line' : 'step'}`, differ.map(([s, a, b]) => {
            let k = 0;
            while (a[k] === b[k]) k++;
            return `${s} from character ${k}:\n  settled ${a.slice(Math.max(0, k - 200), k + 200)}\n` +
              `  fresh   ${b.slice(Math.max(0, k - 200), k + 200)}`;
          }).join('\n') + `\n${kept.link}`);
      }
    }
  });

  await group('motion: Play at 30 steps/s waits for each step\'s motion and ends on the last step', async () => {
    const page = await open(`${address}#tab=avl`);
    // Slow frames, as on a busy machine, so that a step's motion could
    // still be running when the next step is due.
    const client = await page.createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    await page.select('#avl-speed', '30');
    const seen = await page.evaluate(() => new Promise((resolve) => {
      const panel = document.getElementById('panel-avl');
      const counter = document.getElementById('avl-counter');
      const play = document.getElementById('avl-play');
      const log = { steps: [], layers: 0, most: 0, cut: [] };
      // In the order the page made them: a step shows its counter, ends a
      // motion still running (a cut), then starts its own.
      let stepped = false;
      new MutationObserver((records) => {
        for (const record of records) {
          if (counter.contains(record.target)) {
            if (log.steps[log.steps.length - 1] !== counter.textContent) log.steps.push(counter.textContent);
            stepped = true;
            continue;
          }
          if (record.type !== 'attributes') continue;
          if (record.oldValue !== null && stepped) log.cut.push(log.steps[log.steps.length - 1]);
          if (record.oldValue === null) {
            log.layers++;
            stepped = false;
          }
        }
        log.most = Math.max(log.most, panel.querySelectorAll('[data-moving]').length);
      }).observe(panel, { childList: true, characterData: true, subtree: true, attributes: true,
        attributeFilter: ['data-moving'], attributeOldValue: true });
      play.click();
      const wait = () => {
        if (play.textContent === 'Play' && !panel.querySelector('[data-moving]')) resolve({ ...log, end: counter.textContent });
        else setTimeout(wait, 20);
      };
      setTimeout(wait, 20);
    }));
    await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const every = Array.from({ length: 9 }, (_, k) => `Step ${k + 2} of 10`);
    checkSame(seen.steps, every, 'Play shows every step in turn');
    check(seen.end === 'Step 10 of 10' && seen.layers >= 5 && seen.most === 1 && seen.cut.length === 0,
      `Play ends on the last step, each step's motion over before the next (${seen.layers} motions)`, JSON.stringify(seen));
  });

  // ---- drawings to take away ----
  await group('Save drawing: a standalone SVG with the page\'s marks and look, and a PNG at twice the scale', async () => {
    for (const scheme of ['light', 'dark']) {
      const page = await open(null);
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.goto(address);
      await ready(page);
      await install(page);
      for (const command of commands) {
        await page.click(`#tab-${command}`);
        await toStep(page, command, 1);
        await settle(page);
        const where = `${scheme}, ${command}`;
        const shown = await page.evaluate((c) => {
          const drawing = document.getElementById(`${c}-svg`);
          return { marks: window.marksOf(drawing), label: drawing.getAttribute('aria-label'),
            paper: getComputedStyle(drawing).backgroundColor };
        }, command);
        await page.select(`#${command}-save-format`, 'svg');
        let coming = nextDownload(`${scheme}-`);
        await page.click(`#${command}-save-drawing`);
        const svg = await coming;
        check(svg.name === `${command}-step-2.svg` && (await text(page, `#${command}-saved`)).includes(svg.name),
          `${where}: Save drawing writes ${svg.name} and says so`);
        // Opened by itself, from file://, with nothing else.
        const alone = await open(null, { allowed: 'file:' });
        await alone.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme === 'light' ? 'dark' : 'light' }]);
        await alone.goto(pathToFileURL(svg.file).href);
        await install(alone);
        const file = await alone.evaluate(() => ({ marks: window.marksOf(document.documentElement),
          root: document.documentElement.localName, styles: document.querySelectorAll('style').length,
          title: document.querySelector('title').textContent,
          paper: document.querySelector('svg > rect[width="100%"]')
            && getComputedStyle(document.querySelector('svg > rect[width="100%"]')).fill }));
        check(file.root === 'svg' && file.styles === 1 && file.title === shown.label && file.paper === shown.paper,
          `${where}: the SVG is a document of its own, its styles inside, titled "${file.title.slice(0, 40)}", on the page's paper`,
          JSON.stringify({ ...file, marks: undefined, shownLabel: shown.label, shownPaper: shown.paper }));
        checkSame(file.marks.marks, shown.marks.marks, `${where}: the SVG holds the page's ${shown.marks.marks.length} marks, their classes and texts`);
        checkSame([file.marks.texts, file.marks.viewBox], [shown.marks.texts, shown.marks.viewBox],
          `${where}: the SVG holds every text of the drawing (${shown.marks.texts.length}), at the same size`);
        checkSame(file.marks.looks, shown.marks.looks, `${where}: each shape and text of the SVG looks as on the page (fill, stroke, size)`);
        await alone.close();
        await page.bringToFront();
        // The PNG: twice the drawing's size (the screen's scale is 1), its
        // marks in their colours.
        await page.select(`#${command}-save-format`, 'png');
        coming = nextDownload(`${scheme}-`);
        await page.click(`#${command}-save-drawing`);
        const png = await coming;
        const bytes = fs.readFileSync(png.file);
        const [, , width, height] = shown.marks.viewBox.split(' ').map(Number);
        checkSame([png.name, pngSize(bytes)], [`${command}-step-2.png`, [2 * width, 2 * height]],
          `${where}: Save drawing as PNG writes a PNG of ${2 * width} x ${2 * height}, twice the drawing`);
        const probe = await page.evaluate(async (c, data) => {
          const drawing = document.getElementById(`${c}-svg`);
          const image = new Image();
          image.src = `data:image/png;base64,${data}`;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = image.width;
          canvas.height = image.height;
          const context = canvas.getContext('2d', { willReadFrequently: true });
          context.drawImage(image, 0, 0);
          const pixel = (x, y) => [...context.getImageData(Math.round(2 * x), Math.round(2 * y), 1, 1).data].slice(0, 3);
          const rgb = (colour) => colour.match(/\d+/g).slice(0, 3).map(Number);
          // Inside the first marked node or cell, clear of its text and border.
          const shape = drawing.querySelector('.node.current circle, .node.added circle, .cell.current rect');
          const at = shape.localName === 'circle'
            ? [Number(shape.getAttribute('cx')), Number(shape.getAttribute('cy')) + 0.7 * Number(shape.getAttribute('r'))]
            : [Number(shape.getAttribute('x')) + 6, Number(shape.getAttribute('y')) + 6];
          return { mark: pixel(...at), fill: rgb(getComputedStyle(shape).fill), corner: pixel(3, 3),
            paper: rgb(getComputedStyle(drawing).backgroundColor) };
        }, command, bytes.toString('base64'));
        const close = (a, b) => a.every((v, k) => Math.abs(v - b[k]) <= 3);
        check(close(probe.mark, probe.fill) && close(probe.corner, probe.paper),
          `${where}: the PNG shows the marked shape in its fill and the page's paper round it`, JSON.stringify(probe));
      }
    }
  });

  await group('Save all steps: SVG files in a zip, and a printable page that prints to PDF', async () => {
    const page = await open(`${address}#tab=dijkstra`);
    const total = 6;
    const notes = [];
    for (let k = 0; k < total; k++) {
      await toStep(page, 'dijkstra', k);
      notes.push(await page.$eval('#dijkstra-note', (e) => [...e.querySelectorAll('p, li')].map((p) => p.textContent)));
    }
    await settle(page);
    await toStep(page, 'dijkstra', 2);
    await settle(page);
    const stepBefore = await page.evaluate(() => ({ svg: document.getElementById('dijkstra-svg').innerHTML,
      counter: document.getElementById('dijkstra-counter').textContent }));
    await page.select('#dijkstra-save-format', 'svg');
    let coming = nextDownload('all-');
    await page.click('#dijkstra-save-drawing');
    const one = fs.readFileSync((await coming).file, 'utf8');
    await page.select('#dijkstra-save-all-format', 'zip');
    coming = nextDownload();
    await page.click('#dijkstra-save-all');
    const zip = await coming;
    const read = unzip(zip.file);
    checkSame([zip.name, read.bad, read.stored, read.names], ['dijkstra-steps.zip', null, true,
      Array.from({ length: total }, (_, k) => `dijkstra-step-0${k + 1}.svg`)],
    'Save all steps writes dijkstra-steps.zip: Python\'s zipfile reads one stored SVG per step, every CRC right');
    check(read.texts[2] === one, 'the zip\'s third drawing is byte for byte the one Save drawing writes at step 3');
    check(read.texts.every((t, k) => t.includes(`<title>Step ${k + 1} of ${total}: `) && t.startsWith('<svg')),
      'each drawing of the zip is titled with its own step');
    const stepAfter = await page.evaluate(() => ({ svg: document.getElementById('dijkstra-svg').innerHTML,
      counter: document.getElementById('dijkstra-counter').textContent }));
    checkSame(stepAfter, stepBefore, 'after saving every step the page shows the step it showed, drawn as before');
    // Walking a line of step 3 before its distances are lowered, the zip
    // still holds each step whole.
    for (let n = 0; n < 30; n++) await page.click('#dijkstra-back-line');
    coming = nextDownload();
    await page.click('#dijkstra-save-all');
    const walked = unzip((await coming).file);
    // The code pane beside the drawing leaves it another width: the texts
    // drawn (the distances, the numbers, the caption) are what tell the step.
    const drawn = (svg) => [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]).join('|');
    check(JSON.stringify(walked.texts.map(drawn)) === JSON.stringify(read.texts.map(drawn)) && drawn(read.texts[2]) !== '',
      'saved while a line is walked, every step\'s drawing in the zip is the step whole',
      `${drawn(walked.texts[2])}\n${drawn(read.texts[2])}`);
    // The other tabs, on small runs: each step's drawing in the zip, the
    // shown step's as Save drawing writes it.
    for (const [command, input] of [['avl', '30 20 10 25\n'], ['convert', '10a1\n'], ['binary', '5 0\n']]) {
      await page.click(`#tab-${command}`);
      await runInput(page, command, input);
      const steps = totalOf(await text(page, `#${command}-counter`));
      await toStep(page, command, 1);
      await settle(page);
      await page.select(`#${command}-save-format`, 'svg');
      coming = nextDownload('all-');
      await page.click(`#${command}-save-drawing`);
      const shown = fs.readFileSync((await coming).file, 'utf8');
      await page.select(`#${command}-save-all-format`, 'zip');
      coming = nextDownload();
      await page.click(`#${command}-save-all`);
      const each = unzip((await coming).file);
      check(each.bad === null && each.names.length === steps && each.texts[1] === shown &&
        each.texts.every((t, k) => t.includes(`<title>Step ${k + 1} of ${steps}: `)),
      `${command}: Save all steps zips its ${steps} steps' drawings, the second the one Save drawing writes`,
      JSON.stringify(each.names));
    }
    await page.click('#tab-dijkstra');
    // The printable page, saved from the page in dark mode: light, as
    // paper is, with the legend.
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const legend = await page.$$eval('#panel-dijkstra .legend li', (list) => list.map((li) => li.textContent));
    await page.select('#dijkstra-save-all-format', 'page');
    coming = nextDownload();
    await page.click('#dijkstra-save-all');
    const sheet = await coming;
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    const handout = await open(null, { allowed: 'file:' });
    await handout.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await handout.goto(pathToFileURL(sheet.file).href);
    const paper = await handout.evaluate(() => ({ body: getComputedStyle(document.body).backgroundColor,
      legend: [...document.querySelectorAll('.legend li')].map((li) => li.textContent),
      // The dark look's paper and ink, anywhere in the page (its drawings'
      // looks are in their style elements).
      dark: (document.documentElement.outerHTML.match(/rgb\(13, 17, 23\)|rgb\(230, 237, 243\)/g) || []).length }));
    checkSame(paper, { body: 'rgb(255, 255, 255)', legend, dark: 0 },
      'saved from a dark page, the printable page is light, drawings and all, and carries the legend');
    const content = await handout.evaluate(() => [...document.querySelectorAll('section')].map((s) => ({
      heading: s.querySelector('h2').textContent, note: [...s.querySelectorAll('.note p, .note li')].map((p) => p.textContent),
      drawings: s.querySelectorAll('svg').length })));
    checkSame(content, notes.map((note, k) => ({ heading: `Step ${k + 1} of ${total}`, note, drawings: 1 })),
      `the printable page (${sheet.name}) has every step's note and drawing, in order`);
    await handout.emulateMediaType('print');
    const kept = await handout.$$eval('section', (list) => list.every((s) => getComputedStyle(s).breakInside === 'avoid'));
    const pdf = path.join(saved, 'dijkstra-handout.pdf');
    await handout.pdf({ path: pdf, format: 'A4', printBackground: true });
    const pdfText = fs.readFileSync(pdf, 'latin1');
    check(kept && pdfText.startsWith('%PDF') && (pdfText.match(/\/Type\s*\/Page\b/g) || []).length >= 2,
      `printed to PDF it is a handout of ${(pdfText.match(/\/Type\s*\/Page\b/g) || []).length} pages, no step split (${pdf})`);
    await handout.close();
    // A run past the most steps it draws is refused, and says so.
    await page.bringToFront();
    await page.click('#tab-binary');
    await runInput(page, 'binary', `${'1073741824 '.repeat(700)}\n`);
    await page.click('#binary-save-all');
    check(/^This run has 22,400 steps; Save all steps takes up to 20,000\.$/.test(await text(page, '#binary-saved')),
      `a run of 22,400 steps is refused: "${await text(page, '#binary-saved')}"`);
  });

  // ---- the presenting view ----
  // A page of the tab at its second step, presenting (p pressed on Next).
  const presentingAt = async (command, width, height) => {
    const page = await open(`${address}#tab=${command}&step=2`, { width, height });
    await page.waitForFunction((c) => document.getElementById(`${c}-counter`).textContent.startsWith('Step 2 '),
      {}, command);
    await page.focus(`#${command}-next`);
    await page.keyboard.press('p');
    return page;
  };
  await group('presenting at 1280 x 800 with the code pane open: every walked line is in view', async () => {
    for (const command of commands) {
      const page = await presentingAt(command, 1280, 800);
      await page.keyboard.press('c');
      const out = [];
      for (let k = 0; k < 40; k++) {
        await page.evaluate((c) => document.getElementById(`${c}-next-line`).click(), command);
        await settle(page);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const seen = await page.evaluate(() => {
          const line = document.querySelector('.panel:not([hidden]) .line-walk .current');
          if (!line) return null;
          const b = line.getBoundingClientRect();
          return { top: Math.round(b.top), bottom: Math.round(b.bottom), shown: b.top >= 0 && b.bottom <= innerHeight };
        });
        if (seen && !seen.shown) out.push(`line ${k + 1}: ${JSON.stringify(seen)}`);
      }
      check(out.length === 0, `1280 x 800, ${command}: presenting with the code pane, 40 lines walked, each current ` +
        'line on screen', out.join('\n'));
      await page.close();
    }
  });

  await group('presenting on a 390 px phone: the drawing fits, the note reads as a paragraph, Play and the counter show',
    async () => {
      for (const command of commands) {
        const page = await presentingAt(command, 390, 844);
        await settle(page);
        const boxes = await page.evaluate((c) => Object.fromEntries(['svg', 'note', 'play', 'counter'].map((part) => {
          const b = document.getElementById(`${c}-${part}`).getBoundingClientRect();
          return [part, { left: b.left, right: b.right, top: b.top, bottom: b.bottom, width: b.width }];
        })), command);
        const inside = (b) => b.left >= 0 && b.right <= 390 && b.top >= 0 && b.bottom <= 844;
        check(Object.values(boxes).every(inside) && boxes.note.width >= 300 && boxes.note.top >= boxes.svg.bottom,
          `390 x 844, ${command}: presenting, the drawing fits the width, the note below it is as wide as the ` +
          'screen, and Play and the counter are on screen', JSON.stringify(boxes));
        if (command === 'dijkstra') await page.screenshot({ path: path.join(shots, 'present-dijkstra-390x844.png') });
        await page.close();
      }
    });
  await group('presenting: at 1280 x 720 large type, nothing scrolls, the link\'s run and step kept', async () => {
    const normal = await open(address);
    for (const scheme of ['light', 'dark']) {
      for (const command of commands) {
        await normal.bringToFront();
        await normal.click(`#tab-${command}`);
        await toStep(normal, command, 1);
        await pause(350);
        const link = await normal.$eval(`#${command}-link`, (a) => a.href);
        const page = await open(null, { width: 1280, height: 720 });
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await page.goto(link);
        await ready(page);
        const where = `${scheme}, ${command}`;
        await page.focus(`#${command}-next`);
        await page.keyboard.press('p');
        await settle(page);
        const state = await page.evaluate((c) => ({ on: document.documentElement.classList.contains('presenting'),
          pressed: document.getElementById(`${c}-present`).getAttribute('aria-pressed'),
          counter: document.getElementById(`${c}-counter`).textContent, hash: location.hash,
          header: document.querySelector('header').checkVisibility() }), command);
        checkSame({ ...state, hash: state.hash === new URL(link).hash, counter: state.counter.startsWith('Step 2 of ') },
          { on: true, pressed: 'true', counter: true, hash: true, header: false },
          `${where}: p presents the link's run at its step (${state.counter}), the address as it was`);
        for (let k = 0; k < 3; k++) {
          const problems = await page.evaluate(presentingProblems);
          const counter = await text(page, `#${command}-counter`);
          checkSame(problems, { small: [], scrolls: [], outside: [] },
            `${where}, ${counter}: no text under 24 px, nothing scrolls, drawing and note in the window`);
          if (k === 0 && scheme === 'light') await page.screenshot({ path: path.join(shots, `present-${command}-1280x720.png`) });
          await page.keyboard.press('ArrowRight');
          await settle(page);
        }
        await pause(350);
        check(/[#&]step=5(&|$)/.test(new URL(page.url()).hash) && (await text(page, `#${command}-counter`)).startsWith('Step 5 '),
          `${where}: the arrow keys step in the presenting view, and the address follows`, page.url().slice(-40));
        // The panes, a key away, over the note; Escape hides them, then leaves.
        for (const [key, pane] of [['c', 'code'], ['m', 'memory']]) {
          await page.keyboard.press(key);
          const seen = await page.evaluate((c) => ['code', 'memory'].map((p) => {
            const e = document.getElementById(`${c}-${p}`);
            const r = e.getBoundingClientRect();
            return e.checkVisibility() && r.top >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
          }), command);
          checkSame(seen, [pane === 'code', pane === 'memory'], `${where}: ${key} shows the ${pane} pane, whole in the window`);
          if (scheme === 'light' && command === 'dijkstra') await page.screenshot({ path: path.join(shots, `present-${pane}-1280x720.png`) });
        }
        const hint = () => page.evaluate((c) => {
          const bar = document.querySelector(`#panel-${c} .present-bar`);
          return [bar.querySelector('.present-keys').textContent.replace(/\s+/g, ' ').split(', ').pop(),
            bar.querySelector('.present-said').textContent];
        }, command);
        const shownHint = await hint();
        await page.keyboard.press('Escape');
        const paneGone = await page.evaluate((c) => !document.getElementById(`${c}-memory`).checkVisibility() &&
          document.documentElement.classList.contains('presenting'), command);
        checkSame([shownHint, await hint()], [['Esc closes the memory', ''],
          ['Esc leaves', 'The memory pane is closed; Esc again leaves presenting.']],
        `${where}: the bar says what Escape does, and says so when it closes the pane`);
        await page.keyboard.press('Escape');
        const left = await page.evaluate((c) => ({ on: document.documentElement.classList.contains('presenting'),
          header: document.querySelector('header').checkVisibility(), code: document.getElementById(`${c}-code`).checkVisibility(),
          focus: document.activeElement.id }), command);
        checkSame([paneGone, left], [true, { on: false, header: true, code: true, focus: `${command}-present` }],
          `${where}: Escape hides the pane, Escape again leaves, the focus on Present`);
        await page.close();
      }
    }
  });

  await group('presenting: the Present button, motion in the view, Escape of a half-chosen edge, axe', async () => {
    const page = await open(`${address}#tab=dijkstra`, { width: 1280, height: 720 });
    await page.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
    await page.click('#dijkstra-present');
    const drawn = await page.evaluate(() => document.getElementById('dijkstra-svg').getScreenCTM().a);
    check(await page.evaluate(() => document.documentElement.classList.contains('presenting')) && drawn > 2.1,
      `the Present button presents, the drawing scaled ${drawn.toFixed(2)} times`);
    const moving = await page.evaluate(() => {
      document.getElementById('dijkstra-next').click();
      const drawing = document.getElementById('dijkstra-svg');
      return { moving: drawing.parentElement.hasAttribute('data-moving'), scale: drawing.getScreenCTM().a > 2.1 };
    });
    checkSame(moving, { moving: true, scale: true }, 'a step moves in the presenting view too, in the scaled drawing');
    await settle(page);
    // Escape first undoes a half-chosen edge, and only then leaves.
    await page.$eval('#dijkstra-svg g.node[data-node="1"]', (g) => g.focus());
    await page.keyboard.press('Enter');
    const chosen = await page.$$eval('#dijkstra-svg .node.chosen', (l) => l.length);
    await page.keyboard.press('Escape');
    const afterOne = await page.evaluate(() => ({ chosen: document.querySelectorAll('#dijkstra-svg .node.chosen').length,
      on: document.documentElement.classList.contains('presenting') }));
    checkSame([chosen, afterOne], [1, { chosen: 0, on: true }], 'Escape on a half-chosen edge cancels it and stays presenting');
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      for (const command of commands) {
        await page.evaluate((c) => { document.getElementById(`tab-${c}`).click(); }, command);
        await settle(page);
        for (const pane of ['', 'c']) {
          if (pane) await page.keyboard.press(pane);
          const violations = await page.evaluate(async () => (await window.axe.run(document, {
            runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
          check(violations.length === 0, `axe: presenting the ${command} tab${pane ? ' with the code pane' : ''}, ${scheme}: no violation`,
            violations.join('\n'));
          if (pane) await page.keyboard.press('Escape');
        }
      }
    }
    await page.click('#binary-present');
    check(!(await page.evaluate(() => document.documentElement.classList.contains('presenting'))), 'the Present button leaves too');
  });

  await group('the new controls: labelled, reached by Tab with a visible focus, axe clean after a save', async () => {
    const page = await open(address);
    const labels = await page.evaluate(() => ['present', 'save-drawing', 'save-all'].map((c) =>
      document.getElementById(`dijkstra-${c}`).textContent).concat(document.getElementById('dijkstra-motion').closest('label').textContent.trim()));
    checkSame(labels, ['Present', 'Save drawing', 'Save all steps', 'Motion'], 'the controls are labelled Present, Save drawing, Save all steps, Motion');
    await page.focus('#dijkstra-link');
    const reached = [];
    for (let k = 0; k < 12; k++) {
      await page.keyboard.press('Tab');
      reached.push(await page.evaluate(() => {
        const e = document.activeElement;
        const s = getComputedStyle(e);
        return `${e.id}${e.matches(':focus-visible') && s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2 ? '' : ' (no visible focus)'}`;
      }));
    }
    // Stop, hidden until a long save, is not among them.
    checkSame(reached, ['dijkstra-back-line', 'dijkstra-next-line', 'dijkstra-present', 'dijkstra-motion', 'dijkstra-lesson-toggle',
      'dijkstra-share-toggle', 'dijkstra-save-drawing', 'dijkstra-save-format', 'dijkstra-save-all', 'dijkstra-save-all-format',
      'dijkstra-save-from', 'dijkstra-save-to'],
    'Tab goes from the link along the bar (the lines, Present, Motion, Lesson, Share) to the saves and the range to ' +
      'save, each with a visible focus');
    const coming = nextDownload('axe-');
    await page.click('#dijkstra-save-drawing');
    await coming;
    await page.addScriptTag({ path: path.join(modulesDir, 'axe-core', 'axe.min.js') });
    for (const width of [1280, 390]) {
      await page.setViewport({ width, height: 800 });
      const violations = await page.evaluate(async () => (await window.axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      check(violations.length === 0, `axe: the page with the save message shown, ${width} px: no violation`, violations.join('\n'));
    }
  });

  const single = fs.statSync(path.join(pageDir, 'explorer.html')).size;
  check(single < 350 * 1000, `the page as one file stays under 350 KB (${single} bytes)`);
}
