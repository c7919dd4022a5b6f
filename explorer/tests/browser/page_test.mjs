// The explorer's page in headless Chromium, as a learner uses it: served
// from a static server on 127.0.0.1, opened from file://, and as the one
// self-contained file. The drawing is what a learner reads, so each check
// reads the drawn numbers, marks and links from the SVG (their text, their
// classes and where they are drawn) and holds them to the programs'
// expected output, to Brindlecot's rebalancing table and, for any other
// input, to models of the test's own (Dijkstra with the programs' 32-bit
// rules, an AVL tree with Brindlecot's rotations, both decimal_convert
// rules, repeated division). The code pane is held to the programs' source
// files read here, and a scratch build with a changed function shows the
// change. It saves screenshots of every view and reports the page's size,
// its time to ready against an empty page and the time to run and draw
// 1,000 AVL keys (reported, never asserted).
//
//   node page_test.mjs PAGE_DIR NODE_MODULES_DIR SOURCE_ROOT OUT_DIR
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';

const [pageArgument, modulesDir, sourceRoot, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node page_test.mjs PAGE_DIR NODE_MODULES_DIR SOURCE_ROOT OUT_DIR');
  process.exit(2);
}
const pageDir = path.resolve(pageArgument);
const require = createRequire(path.join(path.resolve(modulesDir), 'index.js'));
const puppeteer = require('puppeteer-core');

const read = (file) => fs.readFileSync(path.join(sourceRoot, file), 'utf8');
let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}${detail ? `\n${detail}` : ''}`);
  }
  return ok;
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function checkSame(got, expected, what) {
  return check(same(got, expected), what, `page:     ${JSON.stringify(got)}\nexpected: ${JSON.stringify(expected)}`);
}
// A group of checks: an exception inside fails the group, not the run.
// Every page a group opens is closed after it, and the main page comes to
// the front again, so one group's failure leaves nothing to the next.
let mainPage = null;
const opened = [];
async function group(name, body) {
  console.log(`-- ${name}`);
  if (mainPage) await mainPage.bringToFront();
  try {
    await body();
  } catch (error) {
    check(false, `${name}: ${error.message}`, error.stack);
  }
  for (const p of opened.splice(0)) if (!p.isClosed()) await p.close();
}

// ---- what the programs print ----

const marrowfen = read('Marrowfen/expected/Marrowfen.txt');
const marrowfenDistances = marrowfen.split('\n').filter((l) => l.startsWith('Distance :'))
  .map((l) => l.replace('Distance :', '').trim().split(/\s+/));
const quillstep = read('Quillstep/expected/Quillstep.txt');
// Quillstep's trace from 0: its edge listing, a distance block after the
// seeding and after each visit, then the visiting order.
const quillstepListing = quillstep.split('\n').filter((l) => l.startsWith('The node '));
const quillstepEdges = quillstepListing.map((l) => l.match(/^The node (\d+) --> (\d+) : (-?\d+)$/))
  .filter(Boolean).map(([, from, to, weight]) => [Number(from), Number(to), Number(weight)]);
const quillstepBlocks = quillstep.split('\n').filter((l) => l.startsWith('Distance :'))
  .map((l) => l.replace('Distance :', '').trim().split(/\s+/));
const quillstepOrder = quillstep.split('\n').find((l) => l.startsWith('Path :'))
  .replace('Path :', '').split('-->').map((s) => Number(s.trim()));
const wendlecrest = read('Wendlecrest/expected/Wendlecrest.txt').split('\n')
  .filter((l) => l.startsWith('The decimal value of'));
const hestergrove = read('Hestergrove/expected/Hestergrove.txt').split('\n')
  .filter((l) => l.startsWith('The decimal value of'));
const pellimore = read('Pellimore/expected/Pellimore.txt');
// Brindlecot's rebalancing table, rows {key, "rebalancing", "tree"}, from
// the file every test of it reads.
const brindlecotRows = read('Brindlecot/tests/rebalancing.txt').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t'))
  .map(([key, rebalancing, tree]) => ({ key, rebalancing, tree }));
const brindlecotPrinted = read('Brindlecot/expected/Brindlecot.txt').split('\n')
  .filter((l) => l.startsWith('Current '));
const unreachable = read('explorer/tests/expected/dijkstra_unreachable.txt');
const unreachableMatrix = read('explorer/tests/input/unreachable.matrix');

// ---- the test's own models ----

const INF = 0xFFFFFFFF;
const printed = (d) => (d === INF ? 'INF' : String(d | 0));

// Dijkstra as the programs run it: unsigned 32-bit distances, a visited
// node never lowered, a sum that would carry past INF lowers nothing, ties
// to the lowest number. Gives the distances after each step, the visiting
// order, each step's edges with what they did, and the final distances.
function dijkstraModel(weights, n, source) {
  const lists = [];
  for (let i = 0; i < n; i++) {
    lists.push([]);
    for (let j = 0; j < n; j++) {
      const w = weights[i * n + j];
      if (w !== 0 && w !== -1) lists[i].push([j, w]);
    }
  }
  const dist = new Array(n).fill(INF);
  const visited = new Array(n).fill(0);
  dist[source] = 0;
  visited[source] = 1;
  const order = [source];
  const steps = [];
  const seedEdges = [];
  for (const [t, w] of lists[source]) {
    const before = dist[t];
    if ((w >>> 0) < dist[t]) dist[t] = w >>> 0;
    seedEdges.push({ from: source, to: t, weight: w, lowered: dist[t] < before });
  }
  steps.push({ node: source, distances: dist.map(printed), edges: seedEdges });
  while (visited.some((v) => v === 0)) {
    let best = INF;
    let node = -1;
    for (let i = 0; i < n; i++) if (dist[i] < best && visited[i] === 0) { best = dist[i]; node = i; }
    if (node < 0) break;
    visited[node] = 1;
    order.push(node);
    const edges = [];
    for (const [t, w] of lists[node]) {
      const before = dist[t];
      if (visited[t] === 0) {
        const base = dist[node];
        const step = w >>> 0;
        const carries = w > 0 && step > INF - base;
        const candidate = (base + step) >>> 0;
        if (!carries && candidate < dist[t]) dist[t] = candidate;
      }
      edges.push({ from: node, to: t, weight: w, lowered: dist[t] < before });
    }
    steps.push({ node, distances: dist.map(printed), edges });
  }
  return { steps, order, distances: dist.map(printed), lists, raw: dist };
}

// Brindlecot's insertion: single_rotate_left lifts the left child,
// single_rotate_right the right one; a tree as nested nodes.
function avlModel(keys) {
  const h = (t) => (t ? t.height : -1);
  const fix = (t) => { t.height = Math.max(h(t.left), h(t.right)) + 1; return t; };
  const lift = { left: (k2) => { const k1 = k2.left; k2.left = k1.right; k1.right = fix(k2); return fix(k1); },
    right: (k2) => { const k1 = k2.right; k2.right = k1.left; k1.left = fix(k2); return fix(k1); } };
  let made = null;
  const insert = (t, key) => {
    if (!t) return { key, height: 0, left: null, right: null };
    if (key < t.key) {
      t.left = insert(t.left, key);
      if (h(t.left) - h(t.right) === 2) {
        const single = key < t.left.key;
        made = { rotation: single ? 'single_rotate_left' : 'double_rotate_left', at: t.key,
          lifted: single ? t.left.key : t.left.right.key };
        if (!single) t.left = lift.right(t.left);
        t = lift.left(t);
      }
    } else if (key > t.key) {
      t.right = insert(t.right, key);
      if (h(t.right) - h(t.left) === 2) {
        const single = key > t.right.key;
        made = { rotation: single ? 'single_rotate_right' : 'double_rotate_right', at: t.key,
          lifted: single ? t.right.key : t.right.left.key };
        if (!single) t.right = lift.left(t.right);
        t = lift.right(t);
      }
    } else {
      made = { duplicate: true };
      return t;
    }
    return fix(t);
  };
  let root = null;
  return keys.map((key) => {
    made = null;
    root = insert(root, key);
    return { key, made, shape: modelShape(root) };
  });
}
function modelShape(t) {
  if (!t) return '-';
  if (!t.left && !t.right) return `${t.key}:${t.height}`;
  return `${t.key}:${t.height} (${modelShape(t.left)}, ${modelShape(t.right)})`;
}
// A shape "k:h (left, right)" back into nodes: key -> [height, left, right].
function parseShape(text) {
  let i = 0;
  const nodes = new Map();
  const node = () => {
    if (text[i] === '-') { i++; return null; }
    const m = /^(-?\d+):(\d+)/.exec(text.slice(i));
    i += m[0].length;
    const key = Number(m[1]);
    let left = null;
    let right = null;
    if (text.startsWith(' (', i)) {
      i += 2;
      left = node();
      i += 2;
      right = node();
      i += 1;
    }
    nodes.set(key, [Number(m[2]), left, right]);
    return key;
  };
  const root = node();
  return { root, nodes };
}
const lenientValue = (text) => {
  let sum = 0;
  for (let bit = 0; bit < text.length && bit < 32; bit++) if (text[text.length - 1 - bit] === '1') sum = (sum + 2 ** bit) >>> 0;
  return sum | 0;
};
const strictValue = (text) => (text.length > 32 || /[^01]/.test(text) ? -1 : lenientValue(text));
// Where the strict rule stops, reading from the right: the position of the
// first character other than '0' and '1', or null.
const strictStop = (text) => {
  if (text.length > 32) return null;
  for (let p = text.length - 1; p >= 0; p--) if (text[p] !== '0' && text[p] !== '1') return p;
  return null;
};
const binaryText = (value) => (value < 0 ? '' : value.toString(2));

// A function's text in a source file by the layout the programs are
// written in: from the line in column 0 that names it with "name(" to the
// next "}" alone on a line.
function functionText(file, name) {
  const lines = read(file).split('\n');
  const start = lines.findIndex((l) => /^[A-Za-z]/.test(l) && !l.endsWith(';') &&
    new RegExp(`(^|[^A-Za-z0-9_])${name}\\(`).test(l));
  if (start < 0) return null;
  const end = lines.indexOf('}', start + 1);
  return { first: start + 1, lines: lines.slice(start, end + 1) };
}

// Whether an editor's text is a program's built-in data, as the programs'
// outputs and Brindlecot's table give it.
function isBuiltin(command, input) {
  const numbers = () => input.trim().split(/\s+/).map(Number);
  if (command === 'dijkstra') {
    const { n, weights } = matrixOf(input);
    const edges = [];
    for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) if (weights[i * n + j] !== 0 && weights[i * n + j] !== -1) edges.push([i, j, weights[i * n + j]]);
    return n === 5 && same(edges, quillstepEdges);
  }
  if (command === 'avl') return same(numbers(), brindlecotRows.map((r) => Number(r.key)));
  if (command === 'convert') {
    return same(input.replace(/\n$/, '').split('\n'), hestergrove.map((l) => l.match(/^The decimal value of +(\S+) -->/)[1]));
  }
  return same(numbers(), Array.from({ length: 1025 }, (_, k) => k));
}

// A full matrix of n nodes, every weight w.
function denseWeights(n, w) {
  return Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => (i === j ? 0 : w)).join(' ')).join('\n');
}

function matrixOf(text) {
  const rows = text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
    .map((l) => l.split(/\s+/).map(Number));
  return { n: rows.length, weights: rows.flat() };
}

// ---- a static server on a free loopback port ----

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
function serve(dir) {
  return http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '__empty.html') {
      // The empty page the page's time to ready is compared with.
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html><html lang="en"><head><meta charset="utf-8"><title>empty</title>' +
        '<link rel="icon" href="data:,"></head><body><p>empty</p><script>addEventListener("load", () => ' +
        '{ window.readyMs = performance.now(); document.body.dataset.ready = "true"; });</script></body></html>');
      return;
    }
    const file = path.join(dir, name === '' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
}
async function listen(server) {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return `http://127.0.0.1:${server.address().port}/`;
}
const server = serve(pageDir);
const address = await listen(server);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
const outside = [];
const shots = path.join(outDir, 'screenshots');
fs.mkdirSync(shots, { recursive: true });

// Every page the test opens reports its errors, console errors and any
// request that leaves the page's own origin.
async function open(url, { width = 1280, height = 800, context = browser, allowed } = {}) {
  const page = await context.newPage();
  opened.push(page);
  await page.setViewport({ width, height });
  const origin = allowed || address;
  page.on('pageerror', (error) => outside.push(`page error (${url.slice(0, 60)}): ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      outside.push(`console ${message.type()}: ${message.text()} ${message.location().url || ''}`);
    }
  });
  page.on('request', (request) => {
    const u = request.url();
    if (!u.startsWith(origin) && !u.startsWith('data:')) outside.push(`request outside the page: ${u.slice(0, 100)}`);
  });
  if (url) {
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 })
      .catch((error) => { throw new Error(`${error.message}\n${outside.join('\n')}`); });
  }
  return page;
}

// ---- reading the page ----

// Everything a step shows, read in the page: the drawing's shapes with
// their text, classes and places; the code pane; the memory pane.
function readStep(command) {
  const drawing = document.getElementById(`${command}-svg`);
  const ctm = drawing.getScreenCTM();
  const box = (e) => { const b = e.getBBox(); return { x: b.x, y: b.y, w: b.width, h: b.height }; };
  const shown = (e) => getComputedStyle(e).display !== 'none';
  const textOf = (g, selector) => { const t = g.querySelector(selector); return t && shown(t) ? t.textContent : null; };
  const circles = [...drawing.querySelectorAll('g.node')].map((g) => {
    const c = g.querySelector('circle');
    const label = g.querySelector('text.label');
    const dist = g.querySelector('text.dist');
    return { x: Number(c.getAttribute('cx')), y: Number(c.getAttribute('cy')), r: Number(c.getAttribute('r')),
      label: label ? label.textContent : null, labelBox: label ? box(label) : null,
      dist: textOf(g, 'text.dist'), distBox: dist ? box(g.querySelector('rect.dist-box') || dist) : null,
      height: textOf(g, 'text.height'), classes: [...g.classList].filter((c) => c !== 'node'),
      focusable: g.getAttribute('tabindex') === '0' };
  });
  const nearest = (x, y) => circles.reduce((best, c) => {
    const gap = Math.hypot(c.x - x, c.y - y) - c.r;
    return !best || gap < best.gap ? { c, gap } : best;
  }, null);
  const edges = [...drawing.querySelectorAll('g.edge')].map((g) => {
    const numbers = g.querySelector('path:not(.hit)').getAttribute('d').match(/-?[\d.]+/g).map(Number);
    const start = nearest(numbers[0], numbers[1]);
    const end = nearest(numbers[numbers.length - 2], numbers[numbers.length - 1]);
    const weight = g.querySelector('text.weight');
    return { from: start.c.label, to: end.c.label, startGap: start.gap, endGap: end.gap,
      weight: weight.textContent, weightShown: shown(weight), classes: [...g.classList].filter((c) => c !== 'edge') };
  });
  const links = [...drawing.querySelectorAll('line.link-line')].map((l) => {
    const a = nearest(Number(l.getAttribute('x1')), Number(l.getAttribute('y1')));
    const b = nearest(Number(l.getAttribute('x2')), Number(l.getAttribute('y2')));
    const [parent, child] = a.c.y < b.c.y ? [a.c, b.c] : [b.c, a.c];
    return { parent: parent.label, child: child.label, side: child.x < parent.x ? 'left' : 'right',
      onCentres: Math.abs(a.gap + a.c.r) < 0.6 && Math.abs(b.gap + b.c.r) < 0.6, classes: [...l.classList] };
  });
  const cells = [...drawing.querySelectorAll('g.cell')].map((g) => ({
    text: g.querySelector('text.char').textContent, below: textOf(g, 'text.small'),
    classes: [...g.classList].filter((c) => c !== 'cell') }));
  const texts = [...drawing.querySelectorAll('text')].filter((t) => shown(t) && t.getBBox().width > 0);
  const fontSizes = texts.map((t) => parseFloat(getComputedStyle(t).fontSize) * ctm.a);
  const section = document.getElementById(`panel-${command}`);
  const code = section.querySelector('.code');
  const lines = (pre) => (pre ? [...pre.querySelectorAll('span[data-line]')].map((s) => ({
    line: Number(s.dataset.line), text: s.textContent, mark: s.className })) : null);
  const value = (slot) => {
    const special = slot.querySelector('.special');
    if (special) return special.firstChild.nodeValue;
    return slot.children[1].textContent;
  };
  const memory = section.querySelector('.memory');
  const rows = Object.fromEntries([...memory.querySelectorAll('.row')].map((row) => [row.getAttribute('aria-label'),
    [...row.querySelectorAll('.slot')].map((s) => ({ value: value(s), classes: [...s.classList] }))]));
  const lists = [...memory.querySelectorAll('.list')].map((list) => [...list.querySelectorAll('.record:not(.header)')]
    .map((r) => [...r.children].map((c) => c.textContent)));
  const nodeBoxes = [...memory.querySelectorAll('.nodes > .node-box')].map((b) => ({
    title: b.querySelector('.title').textContent,
    fields: Object.fromEntries([...b.querySelectorAll('dd')].map((dd) => [dd.dataset.field,
      { now: dd.querySelector('.now').textContent, was: dd.querySelector('.was') ? dd.querySelector('.was').textContent : null }])) }));
  return {
    counter: section.querySelector('.counter').textContent,
    note: section.querySelector('.note').textContent,
    caption: drawing.querySelector('.caption') ? drawing.querySelector('.caption').textContent : '',
    footer: [...drawing.querySelectorAll('text.footer')].map((t) => t.textContent),
    error: section.querySelector('.error').textContent,
    circles, edges, links, cells, fontSizes, width: drawing.getBoundingClientRect().width, scale: ctm.a,
    code: {
      summary: code.querySelector('.summary').textContent,
      calls: [...code.querySelectorAll('.calls button')].map((b) => b.textContent),
      pressed: [...code.querySelectorAll('.calls button')].findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
      function: code.querySelector('h3.function') ? code.querySelector('h3.function').textContent : null,
      own: lines(code.querySelector('pre.own')),
      driver: code.querySelector('h3.driver') ? code.querySelector('h3.driver').textContent : null,
      caller: lines(code.querySelector('pre.caller')),
    },
    memory: { summary: memory.querySelector('.summary').textContent, rows, lists, nodeBoxes,
      text: memory.querySelector('.cells').textContent },
    extra: section.querySelector('.extra').textContent,
    paths: [...section.querySelectorAll('.extra .paths li')].map((li) => li.textContent),
    order: section.querySelector('.extra .order') ? section.querySelector('.extra .order').textContent : null,
  };
}

const stepOf = (counter) => Number((counter.match(/Step (\d+) of/) || [])[1]);
const totalOf = (counter) => Number((counter.match(/of (\d+)/) || [])[1]);

async function setInput(page, command, text) {
  await page.$eval(`#${command}-input`, (e, v) => { e.value = v; }, text);
}
async function runInput(page, command, text) {
  await setInput(page, command, text);
  await page.click(`#${command}-run`);
}
async function chooseExample(page, command, name) {
  const value = await page.$eval(`#${command}-examples`, (select, n) => {
    const option = [...select.options].find((o) => o.textContent.startsWith(n));
    return option ? option.value : null;
  }, name);
  if (value === null) throw new Error(`no example "${name}" in the ${command} tab`);
  await page.select(`#${command}-examples`, value);
}
async function toStep(page, command, index) {
  await page.$eval(`#${command}-slider`, (slider, v) => {
    slider.value = String(v);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, index + 1);
}
// Each step of the tab's run, read after pressing the arrow key.
async function everyStep(page, command, visit) {
  await page.click(`#${command}-first`).catch(() => {});
  await page.focus(`#${command}-lines`);
  await page.keyboard.press('Home');
  let view = await page.evaluate(readStep, command);
  const total = totalOf(view.counter);
  for (let k = 0; k < total; k++) {
    if (k > 0) {
      await page.keyboard.press('ArrowRight');
      view = await page.evaluate(readStep, command);
    }
    await visit(view, k, total);
  }
}

// The checks of the code pane for one step: each call's function shown
// as it stands in its file; its driver's marked line makes the call.
async function checkCode(page, command, view, where, seen) {
  const calls = view.code.calls;
  if (!check(calls.length > 0, `${where}: the code pane names the calls`, view.code.summary)) return;
  for (let c = 0; c < calls.length; c++) {
    let v = view;
    if (c !== view.code.pressed) {
      await page.click(`#panel-${command} .calls li:nth-child(${c + 1}) button`);
      v = await page.evaluate(readStep, command);
    }
    const [, name, file] = v.code.function.match(/^(\w+) in (\S+), lines/) || [];
    const key = `${name} ${file} ${v.code.driver}`;
    if (seen.has(key)) continue;
    seen.add(key);
    const own = functionText(file, name);
    check(own && same(v.code.own.map((l) => l.text), own.lines) && v.code.own[0].line === own.first,
      `${where}: ${name} shown as it stands in ${file}, from line ${own && own.first}`,
      JSON.stringify(v.code.own && v.code.own.slice(0, 3)));
    check(calls[c].startsWith(`${name}(`), `${where}: the call "${calls[c].slice(0, 60)}" names ${name}`);
    if (v.code.driver) {
      const [, driver, driverFile] = v.code.driver.match(/^called from (\w+) in (\S+),/) || [];
      const text = functionText(driverFile, driver);
      const marked = v.code.caller.filter((l) => l.mark === 'call');
      check(text && same(v.code.caller.map((l) => l.text), text.lines) && marked.length > 0 &&
        marked.every((l) => new RegExp(`(^|[^A-Za-z0-9_])${name}\\(`).test(l.text) &&
          l.text === read(driverFile).split('\n')[l.line - 1]),
      `${where}: ${driver} (${driverFile}) is shown with its call of ${name} marked on line ${marked.map((l) => l.line)}`,
      JSON.stringify(marked));
    }
  }
  if (calls.length > 1) await page.click(`#panel-${command} .calls li:nth-child(${view.code.pressed + 1}) button`);
}

try {
  // ---- before the module is ready ----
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
    await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const after = await page.evaluate(() => ({ disabled: document.getElementById('dijkstra-run').disabled,
      status: document.getElementById('status').textContent, counter: document.getElementById('dijkstra-counter').textContent }));
    check(!after.disabled && after.status === '' && after.counter.startsWith('Step 1 of'),
      'once loaded, Run is enabled and the built-in graph shows at its first step', JSON.stringify(after));
    await page.close();
  });

  // ---- time to ready against an empty page ----
  await group('time to ready', async () => {
    const ratios = [];
    const pairs = [];
    for (let round = 0; round < 5; round++) {
      const times = {};
      for (const [name, url, field] of [['empty', `${address}__empty.html`, 'readyMs'], ['page', address, 'explorerReadyMs']]) {
        const context = await browser.createBrowserContext();
        const page = await open(url, { context });
        times[name] = await page.evaluate((f) => window[f], field);
        await context.close();
      }
      ratios.push(times.page / times.empty);
      pairs.push(`${times.page.toFixed(0)}/${times.empty.toFixed(0)}`);
    }
    ratios.sort((a, b) => a - b);
    console.log(`time to ready (page/empty, ms): ${pairs.join(' ')}; median ratio ${ratios[2].toFixed(2)}`);
  });

  const page = await open(address);
  opened.splice(0);
  mainPage = page;
  const readyMs = await page.evaluate(() => window.explorerReadyMs);
  const text = (selector) => page.$eval(selector, (e) => e.textContent);
  const texts = (selector) => page.$$eval(selector, (list) => list.map((e) => e.textContent));
  const setValue = (selector, value) => page.$eval(selector, (e, v) => { e.value = v; }, value);
  async function toEnd(command) {
    await page.focus(`#${command}-lines`);
    await page.keyboard.press('End');
  }
  const builtinMatrix = await page.$eval('#dijkstra-input', (e) => e.value);
  const seenCode = new Set();

  await group('shortest paths, the built-in graph step by step (Quillstep\'s trace)', async () => {
    await everyStep(page, 'dijkstra', async (view, k, total) => {
      const where = `dijkstra step ${k + 1} of ${total}`;
      const byLabel = new Map(view.circles.map((c) => [Number(c.label), c]));
      if (k < total - 1) {
        const node = quillstepOrder[k];
        checkSame([...byLabel.keys()].sort(), [0, 1, 2, 3, 4], `${where}: the five nodes are drawn with their numbers`);
        checkSame([0, 1, 2, 3, 4].map((i) => byLabel.get(i).dist), quillstepBlocks[k],
          `${where}: each node's drawn distance is Quillstep's block ${k + 1}`);
        checkSame([0, 1, 2, 3, 4].filter((i) => byLabel.get(i).classes.includes('visited')),
          quillstepOrder.slice(0, k + 1).sort(), `${where}: the visited nodes are marked`);
        checkSame(view.circles.filter((c) => c.classes.includes('current')).map((c) => Number(c.label)), [node],
          `${where}: node ${node} is marked as the one visited`);
        // The edges the step relaxed, from the blocks before and after it.
        const before = k > 0 ? quillstepBlocks[k - 1] : ['INF', 'INF', 'INF', 'INF', 'INF'];
        const toNumber = (d) => (d === 'INF' ? Infinity : Number(d));
        const relaxed = quillstepEdges.filter(([from]) => from === node).map(([from, to]) =>
          `${from}->${to}:${toNumber(quillstepBlocks[k][to]) < toNumber(k > 0 ? before[to] : 'INF') ? 'lowered' : 'unchanged'}`);
        const drawn = view.edges.filter((e) => e.classes.some((c) => ['lowered', 'not-shorter', 'visited', 'past-inf'].includes(c)))
          .map((e) => `${e.from}->${e.to}:${e.classes.includes('lowered') ? 'lowered' : 'unchanged'}`);
        checkSame(drawn.sort(), relaxed.sort(), `${where}: the edges of node ${node} are drawn with what they did`);
        const memory = view.memory;
        checkSame(memory.rows['distances[5] (std::uint32_t)'].map((s) => s.value), quillstepBlocks[k],
          `${where}: the memory's distances[] is Quillstep's block`);
        checkSame(memory.rows['visited[5] (std::int32_t)'].map((s) => s.value),
          [0, 1, 2, 3, 4].map((i) => (quillstepOrder.slice(0, k + 1).includes(i) ? '1' : '0')), `${where}: visited[] holds the flags`);
        checkSame(memory.rows['path[5] (std::int32_t)'].map((s) => s.value),
          [0, 1, 2, 3, 4].map((i) => (i <= k ? String(quillstepOrder[i]) : '-1')), `${where}: path[] holds the order so far and -1`);
        const changed = memory.rows['distances[5] (std::uint32_t)'].map((s, i) => (s.classes.includes('changed') ? i : -1))
          .filter((i) => i >= 0);
        checkSame(changed, [0, 1, 2, 3, 4].filter((i) => quillstepBlocks[k][i] !== before[i]),
          `${where}: the distances this step changed are marked in memory`);
      } else {
        checkSame([0, 1, 2, 3, 4].map((i) => byLabel.get(i).dist), marrowfenDistances[0],
          `${where}: the tree's distances are Marrowfen's`);
        const tree = view.edges.filter((e) => e.classes.includes('tree'));
        const distance = marrowfenDistances[0].map(Number);
        const parentOf = new Map(tree.map((e) => [Number(e.to), Number(e.from)]));
        check(tree.length === 4 && tree.every((e) => quillstepEdges.some(([f, t, w]) => f === Number(e.from) &&
          t === Number(e.to) && distance[f] + w === distance[t]) && e.startGap < 2 && e.endGap < 3),
        'the shortest-path tree: one arrow into each node but the source, from a node whose distance plus the weight is its own',
        JSON.stringify(tree));
        for (let i = 1; i < 5; i++) {
          const nodes = [i];
          while (nodes[0] !== 0 && parentOf.has(nodes[0])) nodes.unshift(parentOf.get(nodes[0]));
          check(view.paths.some((p) => p === `to ${i}: ${nodes.join(' \u2192 ')} (distance ${distance[i]})`),
            `node ${i}'s shortest path is listed along the tree: ${nodes.join(' -> ')}`, view.paths.join('\n'));
        }
        check(view.order.startsWith(`${quillstepOrder.join(' ')}:`) && /visited/.test(view.order) && /not a path/.test(view.order),
          'the visiting order is named as such, apart from the paths', view.order);
        check(/visiting order/.test(view.note), 'the end note names the visiting order', view.note);
      }
      if (k < total - 1) {
        const own = quillstepEdges.some(([from]) => from === quillstepOrder[k]);
        const first = view.code.calls[view.code.pressed] || '';
        check(!own || first.startsWith(k === 0 ? 'init_distance_map(' : 'update_distance('),
          `${where}: the code pane opens at the call that relaxed the edges (${first.slice(0, 40)})`);
      }
      checkSame(view.memory.lists.map((records) => records.map(([t, w]) => [Number(t.split(' ')[1]), Number(w.split(' ')[1])])),
        [0, 1, 2, 3, 4].map((i) => quillstepEdges.filter(([f]) => f === i).map(([, t, w]) => [t, w])),
        `${where}: the memory's edge records are print_graph's edges, in list order`);
      checkSame(view.edges.map((e) => `${e.from}->${e.to} ${e.weight}`).sort(),
        quillstepEdges.map(([f, t, w]) => `${f}->${t} ${w}`).sort(), `${where}: each edge is drawn with its weight and direction`);
      check(view.edges.every((e) => e.startGap < 2 && e.endGap < 3), `${where}: every arrow runs from its node to its target`);
      await checkCode(page, 'dijkstra', view, where, seenCode);
    });
  });

  await group('INF and -1 with their bit patterns', async () => {
    await page.focus('#dijkstra-lines');
    await page.keyboard.press('Home');
    const shown = await page.evaluate(() => {
      const slots = [...document.querySelectorAll('#dijkstra-memory .special')];
      const inf = slots.find((s) => s.firstChild.nodeValue === 'INF');
      const minus = slots.find((s) => s.firstChild.nodeValue === '-1');
      const describe = (e) => document.getElementById(e.getAttribute('aria-describedby')).textContent;
      const visible = (e) => { e.focus(); return getComputedStyle(e.querySelector('.bits')).display !== 'none'; };
      return { inf: describe(inf), minus: describe(minus), infVisible: visible(inf), minusVisible: visible(minus),
        focusable: inf.tabIndex >= 0 };
    });
    const ones = '11111111 11111111 11111111 11111111';
    check(shown.inf.includes(ones) && shown.minus.includes(ones) && shown.infVisible && shown.minusVisible && shown.focusable,
      'INF and -1 are shown as the programs print them, with all 32 bits set on focus', JSON.stringify(shown));
  });

  // Shortest paths from every source: Enter in the source field runs.
  await group('shortest paths from every source', async () => {
    const listing = quillstep.split('\n').slice(1, 8).join('\n') + '\n';
    for (let source = 0; source < 5; source++) {
      await page.click('#dijkstra-source', { clickCount: 3 });
      await page.keyboard.type(String(source));
      await page.keyboard.press('Enter');
      await toEnd('dijkstra');
      const shown = await texts('#dijkstra-state td.distance');
      check(JSON.stringify(shown) === JSON.stringify(marrowfenDistances[source]),
        `source ${source}: distances ${shown.join(' ')} are Marrowfen's`,
        `expected ${marrowfenDistances[source].join(' ')}`);
      const drawn = await page.evaluate(readStep, 'dijkstra');
      checkSame([0, 1, 2, 3, 4].map((i) => drawn.circles.find((c) => c.label === String(i)).dist),
        marrowfenDistances[source], `source ${source}: the drawn distances are Marrowfen's`);
      if (source === 0) {
        const lines = await text('#dijkstra-lines');
        check('Tallowmere\n' + lines === quillstep, "source 0: the lines are Quillstep's output",
          lines);
        check(lines.startsWith(listing), 'the graph listing comes first');
      }
    }
    check(await page.$eval('#dijkstra-source', (e) => e.max) === '4', 'the source field goes up to 4 on the 5-node graph');
    // Enter runs again with the field as it is, after the matrix changed.
    await setValue('#dijkstra-input', unreachableMatrix);
    await setValue('#dijkstra-source', '1');
    await page.focus('#dijkstra-source');
    await page.keyboard.press('Enter');
    await toEnd('dijkstra');
    checkSame((await page.evaluate(readStep, 'dijkstra')).circles.map((c) => c.dist),
      unreachable.split('\n').filter((l) => l.startsWith('Distance :')).pop().replace('Distance :', '').trim().split(/\s+/),
      'Enter in the source field runs the edited matrix (dijkstra_unreachable.txt from 1)');
    await setValue('#dijkstra-input', builtinMatrix);
    // A change of the field runs again too.
    await page.$eval('#dijkstra-source', (e) => { e.value = '2'; e.dispatchEvent(new Event('change', { bubbles: true })); });
    await toEnd('dijkstra');
    checkSame(await texts('#dijkstra-state td.distance'), marrowfenDistances[2], 'changing the source runs again');
    await page.$eval('#dijkstra-source', (e) => { e.value = '0'; e.dispatchEvent(new Event('change', { bubbles: true })); });
  });

  // The AVL steps, one key at a time with the arrow key.
  await group('AVL tree, Brindlecot\'s keys step by step', async () => {
    await page.click('#tab-avl');
    check((await text('#avl-counter')) === `Step 1 of ${brindlecotRows.length}`, 'the AVL tab opens at its first step');
    await page.click('#avl-run');
    await page.focus('#avl-lines');
    const rows = [];
    let previous = null;
    for (let k = 0; k < brindlecotRows.length; k++) {
      if (k > 0) await page.keyboard.press('ArrowRight');
      rows.push({
        key: await text('#avl-state td.key'),
        rebalancing: await text('#avl-state td.rebalancing'),
        tree: (await text('#avl-state td.shape')).replaceAll('\u2212', '-'),
        counter: await text('#avl-counter'),
      });
      const view = await page.evaluate(readStep, 'avl');
      const row = brindlecotRows[k];
      const where = `AVL step ${k + 1} (insert ${row.key})`;
      // The tree as drawn: labels, heights and links read back into a shape.
      const byKey = new Map(view.circles.map((c) => [c.label, c]));
      const children = new Map();
      for (const l of view.links) children.set(`${l.parent} ${l.side}`, l.child);
      const hasParent = new Set(view.links.map((l) => l.child));
      const root = view.circles.find((c) => !hasParent.has(c.label));
      const shape = (key) => {
        if (!key) return '-';
        const h = byKey.get(key).height.replace('h ', '');
        const [l, r] = [children.get(`${key} left`), children.get(`${key} right`)];
        return !l && !r ? `${key}:${h}` : `${key}:${h} (${shape(l)}, ${shape(r)})`;
      };
      check(shape(root && root.label) === row.tree && view.links.every((l) => l.onCentres),
        `${where}: the drawn tree, its heights and links are the table's ${row.tree}`, shape(root && root.label));
      const reference = parseShape(row.tree);
      const [rotation, , at] = row.rebalancing.split(' ');
      const added = view.circles.filter((c) => c.classes.includes('added')).map((c) => c.label);
      const lifted = view.circles.filter((c) => c.classes.includes('lifted')).map((c) => c.label);
      if (row.rebalancing.includes('duplicate')) {
        check(added.length === 0 && lifted.length === 0, `${where}: a duplicate marks no node`);
      } else {
        checkSame(added, [row.key], `${where}: the new key is marked`);
        let expectedLifted = [];
        if (rotation !== 'none') {
          // The node that takes the place of the one rotated at, from the
          // tree before: its child toward the new key for a single
          // rotation; for a double one that child's child toward the key,
          // which is the new key itself where there was none.
          const toward = (key) => previous.nodes.get(key)[Number(row.key) < key ? 1 : 2];
          const child = toward(Number(at));
          expectedLifted = [String(rotation.startsWith('single') ? child : toward(child) ?? row.key)];
          check(view.caption.includes(`${rotation} at ${at} lifts ${expectedLifted[0]}`), `${where}: the caption names ${row.rebalancing}`, view.caption);
          check((view.code.calls[view.code.pressed] || '').startsWith(`${rotation}(`),
            `${where}: the code pane opens at ${rotation}`, view.code.calls.join(' | '));
        }
        checkSame(lifted, expectedLifted, `${where}: the lifted node is marked`);
      }
      // The memory: every changed node with its fields after (and before).
      for (const b of view.memory.nodeBoxes) {
        const key = Number(b.title.match(/node (-?\d+)/)[1]);
        const [height, left, right] = reference.nodes.get(key);
        const shown = (v) => (v === null ? 'nullptr' : `\u2192 node ${v}`);
        check(b.fields.key.now === String(key) && b.fields.height.now === String(height) &&
          b.fields.left.now === shown(left) && b.fields.right.now === shown(right),
        `${where}: memory shows node ${key} as the tree holds it`, JSON.stringify(b.fields));
        if (previous && previous.nodes.has(key)) {
          const [ph, pl, pr] = previous.nodes.get(key);
          const was = (f, v) => (b.fields[f].was === null ? b.fields[f].now === v : b.fields[f].was === v);
          check(was('height', String(ph)) && was('left', shown(pl)) && was('right', shown(pr)),
            `${where}: memory shows node ${key} before the step`, JSON.stringify(b.fields));
        }
      }
      const changedKeys = [...reference.nodes.keys()].filter((key) => !previous || !previous.nodes.has(key) ||
        !same(previous.nodes.get(key), reference.nodes.get(key)));
      checkSame(view.memory.nodeBoxes.map((b) => Number(b.title.match(/node (-?\d+)/)[1])).sort((a, b) => a - b),
        changedKeys.sort((a, b) => a - b), `${where}: memory shows exactly the nodes the step changed`);
      previous = reference;
      await checkCode(page, 'avl', view, where, seenCode);
    }
    check(brindlecotRows.length === 10, "Brindlecot's table has its ten rows");
    brindlecotRows.forEach((row, k) => {
      const got = rows[k];
      check(got.key === row.key && got.rebalancing === row.rebalancing && got.tree === row.tree,
        `step ${k + 1} (${got.counter}): insert ${row.key}, ${row.rebalancing}`,
        `page shows ${JSON.stringify(got)}\nexpected ${JSON.stringify(row)}`);
    });
    // Every node of the final tree, in memory, as print_tree prints it.
    await page.$eval('#avl-memory details.all-nodes', (d) => { d.open = true; d.dispatchEvent(new Event('toggle')); });
    const all = await page.$$eval('#avl-memory details.all-nodes .node-box', (boxes) => boxes.map((b) =>
      Object.fromEntries([...b.querySelectorAll('dd')].map((dd) => [dd.dataset.field, dd.textContent]))));
    // print_tree writes "Current Node" on the way down and "Current Root"
    // in order; a node entered after a root line is that node's right
    // child when its key is below every ancestor the branch went left at.
    const fromPrint = new Map();
    let at = 0;
    const parsePrinted = (bound) => {
      const key = brindlecotPrinted[at].match(/^Current Node : (-?\d+)$/)[1];
      at++;
      const entry = { left: null, right: null, height: null };
      if (brindlecotPrinted[at].startsWith('Current Node')) entry.left = parsePrinted(Number(key));
      entry.height = brindlecotPrinted[at].match(/^Current Root : (-?\d+), Height : (\d+)$/)[2];
      at++;
      const next = at < brindlecotPrinted.length && brindlecotPrinted[at].match(/^Current Node : (-?\d+)$/);
      if (next && Number(next[1]) < bound) entry.right = parsePrinted(bound);
      fromPrint.set(key, entry);
      return key;
    };
    parsePrinted(Infinity);
    const expectedAll = [...fromPrint.entries()].sort((a, b) => Number(a[0]) - Number(b[0])).map(([key, e]) => ({
      key, height: e.height, left: e.left === null ? 'nullptr' : `\u2192 node ${e.left}`,
      right: e.right === null ? 'nullptr' : `\u2192 node ${e.right}` }));
    checkSame(all.map((b) => ({ key: b.key, height: b.height, left: b.left, right: b.right })), expectedAll,
      'every avl_node in memory at the last step is the tree print_tree prints');
  });

  // The conversions of the built-in strings and integers.
  await group('binary text to integer, every digit of the built-in strings', async () => {
    await page.click('#tab-convert');
    check((await text('#convert-counter')).startsWith('Step 1 of'), 'the conversion tab opens at its first step');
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
    await toEnd('convert');
    const converted = (await text('#convert-lines')).split('\n').filter((l) => l !== '');
    check(JSON.stringify(converted.filter((l, i) => i % 2 === 1)) === JSON.stringify(hestergrove),
      "the strict lines are Hestergrove's", converted.join('\n'));
    check(JSON.stringify(converted.filter((l, i) => i % 2 === 0).slice(0, 7)) ===
      JSON.stringify(wendlecrest), "the lenient lines are Wendlecrest's", converted.join('\n'));
  });

  await group('integer to binary text, binary[] division by division', async () => {
    await page.click('#tab-binary');
    check((await text('#binary-counter')).startsWith('Step 1 of'), 'the binary tab opens at its first step');
    await toEnd('binary');
    check(await text('#binary-lines') === pellimore, "0 to 1024 give Pellimore's output");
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
    await setValue('#dijkstra-input', builtinMatrix);
    await page.click('#dijkstra-run');
    await toEnd('dijkstra');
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
    check(await text('#dijkstra-error') === 'the input has more than 1048576 bytes' &&
      await page.$eval('#dijkstra-source', (e) => e.getAttribute('aria-invalid')) !== 'true' &&
      await page.$eval('#dijkstra-input', (e) => e.getAttribute('aria-invalid')) === null &&
      await text('#dijkstra-counter') === before.counter, 'an input over 1 MiB: refused, the last run kept');
    // The reader's NUL message of the conversions, past the NUL to the reader.
    await page.click('#tab-convert');
    await runInput(page, 'convert', '10\u000001\n');
    check(await text('#convert-error') === 'line 1, column 3: expected a byte other than NUL (the conversions take C strings)',
      `a NUL in a string: the reader's own message (${await text('#convert-error')})`);
    await runInput(page, 'convert', '1\n1101\n');
    await page.click('#tab-dijkstra');
    // A source out of range names the field, not a place in the matrix.
    await setValue('#dijkstra-input', builtinMatrix);
    await page.$eval('#dijkstra-source', (e) => { e.value = '7'; });
    await page.click('#dijkstra-run');
    check(/^source: expected a node number from 0 to 4, found '7'/.test(await text('#dijkstra-error')) &&
      await page.$eval('#dijkstra-source', (e) => e.getAttribute('aria-invalid')) === 'true',
    'a source out of range: the message names the source field, which is marked');
    await setValue('#dijkstra-source', '0');
    await page.focus('#dijkstra-input');
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
    await toEnd('dijkstra');
    check(await text('#dijkstra-error') === '' &&
      JSON.stringify(await texts('#dijkstra-state td.distance')) === JSON.stringify(marrowfenDistances[0]),
    'after the message the built-in graph runs again (Ctrl+Enter in the editor)');
    const labels = await page.$$eval('label', (list) => list.map((l) => l.textContent).join(' '));
    check(!labels.includes('\u2212') && labels.includes('-1 and 0 for no edge'), "the page's labels write the minus sign as '-'");
  });

  // ---- examples, each held to a reference or a model ----
  await group('examples', async () => {
    const names = await page.evaluate(() => Object.fromEntries(['dijkstra', 'avl', 'convert', 'binary'].map((c) =>
      [c, [...document.getElementById(`${c}-examples`).options].slice(1).map((o) => o.textContent)])));
    check(names.dijkstra.length > 3 && names.avl.length > 3 && names.convert.length > 3 && names.binary.length > 3,
      'every tab has named examples', JSON.stringify(names));
    for (const command of ['dijkstra', 'avl', 'convert', 'binary']) {
      await page.click(`#tab-${command}`);
      for (const name of names[command]) {
        await chooseExample(page, command, name);
        const input = await page.$eval(`#${command}-input`, (e) => e.value);
        const error = await text(`#${command}-error`);
        const counter = await text(`#${command}-counter`);
        if (!check(error === '' && stepOf(counter) === 1, `${command} example "${name}" runs from its first step`, error || counter)) continue;
        if (name.includes('(built in)')) check(isBuiltin(command, input), `"${name}" is the program's own data`, input);
        await toEnd(command);
        const view = await page.evaluate(readStep, command);
        if (command === 'dijkstra') {
          const { n, weights } = matrixOf(input);
          const source = Number(await page.$eval('#dijkstra-source', (e) => e.value));
          const model = dijkstraModel(weights, n, source);
          const drawn = [...Array(n).keys()].map((i) => view.circles.find((c) => c.label === String(i)).dist);
          checkSame(drawn, model.distances, `"${name}": the drawn distances are the model's`);
          check(await page.$eval('#dijkstra-source', (e) => e.max) === String(n - 1), `"${name}": the source goes up to ${n - 1}`);
          if (name.startsWith('A node that cannot')) {
            const expected = unreachable.split('\n').filter((l) => l.startsWith('Distance :')).pop().replace('Distance :', '').trim().split(/\s+/);
            checkSame(drawn, expected, `"${name}": the distances of explorer/tests/expected/dijkstra_unreachable.txt`);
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
          const shape = await text('#avl-state td.shape');
          if (keys.length <= 31) checkSame(shape, last.shape, `"${name}": the tree is the model's`);
        } else if (command === 'convert') {
          const strings = input.replace(/\n$/, '').split('\n');
          const s = strings[strings.length - 1];
          checkSame(view.footer, [`lenient (Wendlecrest): ${lenientValue(s)}`, `strict (Hestergrove): ${strictValue(s)}`],
            `"${name}": the last string's results are the rules'`);
          const lines = (await text('#convert-lines')).split('\n').filter((l) => l !== '');
          checkSame(lines.map((l) => Number(l.split('-->')[1])),
            strings.flatMap((t) => [lenientValue(t), strictValue(t)]), `"${name}": every line's value is the rules'`);
        } else {
          const values = input.trim().split(/\s+/).map(Number);
          const lines = (await text('#binary-lines')).split('\n').filter((l) => l !== '');
          checkSame(lines.map((l) => (l.split(':')[1] || '').trim()), values.map(binaryText),
            `"${name}": every line's digits are the division's`);
        }
      }
      // A random case runs and gives the model's answer; Reset brings the built-in data back.
      await page.click(`#${command}-random`);
      const input = await page.$eval(`#${command}-input`, (e) => e.value);
      check(await text(`#${command}-error`) === '' && stepOf(await text(`#${command}-counter`)) === 1,
        `${command}: Random runs a new case`, input);
      if (command === 'dijkstra') {
        await toEnd(command);
        const { n, weights } = matrixOf(input);
        const view = await page.evaluate(readStep, command);
        checkSame([...Array(n).keys()].map((i) => view.circles.find((c) => c.label === String(i)).dist),
          dijkstraModel(weights, n, 0).distances, 'the random graph\'s distances are the model\'s');
      }
      if (command === 'avl') {
        await toEnd(command);
        const keys = input.trim().split(/\s+/).map(Number);
        checkSame(await text('#avl-state td.shape'), avlModel(keys).pop().shape, 'the random keys\' tree is the model\'s');
      }
      await page.click(`#${command}-reset`);
      const reset = await page.$eval(`#${command}-input`, (e) => e.value);
      check(isBuiltin(command, reset) && await text(`#${command}-error`) === '', `${command}: Reset brings the built-in data back`, reset);
    }
  });

  // ---- the address carries the run ----
  await group('a link that carries the run, and Back and Forward', async () => {
    await page.click('#tab-avl');
    await chooseExample(page, 'avl', 'Keys in ascending order');
    await toStep(page, 'avl', 11);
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

  // ---- editing the graph in the drawing ----
  await group('editing the graph in the drawing, by mouse and by keyboard', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    const clickNode = async (i) => page.$eval(`#dijkstra-svg g.node[data-node="${i}"]`, (g) => {
      const c = g.querySelector('circle').getBoundingClientRect();
      return [c.x + c.width / 2, c.y + c.height / 2];
    }).then(([x, y]) => page.mouse.click(x, y));
    await clickNode(0);
    await clickNode(3);
    check(await page.evaluate(() => document.activeElement.classList.contains('weight')), 'two clicked nodes move to the weight field');
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    let { n, weights } = matrixOf(await page.$eval('#dijkstra-input', (e) => e.value));
    check(n === 5 && weights[3] === 2, 'the edge 0 -> 3 weight 2 is in the matrix', JSON.stringify(weights));
    await toEnd('dijkstra');
    let view = await page.evaluate(readStep, 'dijkstra');
    checkSame([0, 1, 2, 3, 4].map((i) => view.circles.find((c) => c.label === String(i)).dist),
      dijkstraModel(weights, n, 0).distances, 'and the run follows it (node 3 at distance 2)');
    // By keyboard: Enter on a focused node twice, then the weight.
    const focusNode = (i) => page.$eval(`#dijkstra-svg g.node[data-node="${i}"]`, (g) => g.focus());
    await focusNode(4);
    await page.keyboard.press('Enter');
    await focusNode(0);
    await page.keyboard.press('Enter');
    await page.keyboard.type('-3');
    await page.keyboard.press('Enter');
    ({ n, weights } = matrixOf(await page.$eval('#dijkstra-input', (e) => e.value)));
    check(weights[4 * 5 + 0] === -3, 'by keyboard: the edge 4 -> 0 weight -3 is in the matrix');
    view = await page.evaluate(readStep, 'dijkstra');
    check(view.edges.some((e) => e.from === '4' && e.to === '0' && e.weight === '-3'), 'and drawn with its sign');
    // Removing an edge with the form.
    await page.select('#dijkstra-edit select.from', '0');
    await page.select('#dijkstra-edit select.to', '1');
    await page.click('#dijkstra-edit button.remove');
    ({ n, weights } = matrixOf(await page.$eval('#dijkstra-input', (e) => e.value)));
    view = await page.evaluate(readStep, 'dijkstra');
    check(weights[1] === -1 && !view.edges.some((e) => e.from === '0' && e.to === '1'), 'Remove edge takes 0 -> 1 out of the matrix and the drawing');
    await page.$eval('#dijkstra-edit input.weight', (e) => { e.value = '0'; });
    await page.click('#dijkstra-edit button.set');
    check(/means no edge/.test(await text('#dijkstra-edit .message')), 'a weight of 0 is refused with a message');
    // Editing the matrix redraws the graph.
    await page.click('#dijkstra-reset');
    await page.focus('#dijkstra-input');
    await page.keyboard.press('End');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type('# a comment line\n');
    await page.$eval('#dijkstra-input', (e) => { e.value = e.value.replace(/^( *0 +4 +1) +-1/, '$1  9'); e.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => [...document.querySelectorAll('#dijkstra-svg g.edge')].length === 7, { timeout: 3000 }).catch(() => {});
    view = await page.evaluate(readStep, 'dijkstra');
    check(view.edges.some((e) => e.from === '0' && e.to === '3' && e.weight === '9'), 'typing in the matrix redraws the graph');
    await page.click('#dijkstra-reset');
  });

  // ---- readable at every size ----
  await group('readable: 26 dense nodes, 1,000 keys, a phone', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      const where = `${width} x ${height}`;
      for (const [example, label] of [['26 nodes', '26 nodes'], ['Weights near 2^31', 'distances past 2^31']]) {
        await chooseExample(small, 'dijkstra', example);
        for (const at of ['first', 'last']) {
          await small.click(`#dijkstra-${at}`).catch(() => {});
          const view = await small.evaluate(readStep, 'dijkstra');
          const smallest = Math.min(...view.fontSizes);
          check(smallest >= 11, `${where}, ${label} (${at} step): no drawing text under 11 px (smallest ${smallest.toFixed(1)})`);
          check(view.circles.every((c) => c.labelBox.w <= 2 * c.r && c.labelBox.h <= 2 * c.r + 4),
            `${where}, ${label}: every node's number fits its circle`);
          const covers = [];
          for (const c of view.circles) {
            for (const o of view.circles) {
              const b = c.distBox;
              const nx = Math.max(b.x, Math.min(o.x, b.x + b.w));
              const ny = Math.max(b.y, Math.min(o.y, b.y + b.h));
              if (Math.hypot(nx - o.x, ny - o.y) < o.r) covers.push(`${c.label}'s distance over ${o.label}`);
              const [a, d] = [c.distBox, o.distBox];
              if (o !== c && a.x < d.x + d.w && d.x < a.x + a.w && a.y < d.y + d.h && d.y < a.y + a.h) {
                covers.push(`${c.label}'s distance over ${o.label}'s`);
              }
            }
            if (c.distBox.x < 0 || c.distBox.x + c.distBox.w > view.width) covers.push(`${c.label}'s distance out of the drawing`);
          }
          check(covers.length === 0, `${where}, ${label}: no distance covers a node or another distance, or leaves the drawing`,
            covers.slice(0, 5).join('; '));
          if (label === '26 nodes') {
            const shownWeights = view.edges.filter((e) => e.weightShown).length;
            check(shownWeights < 60, `${where}, 26 nodes: weights shown only for this step's edges (${shownWeights} of ${view.edges.length})`);
            if (at === 'first') {
              check(await small.$$eval('#dijkstra-note li', (l) => l.length) === 25, `${where}: a step of 25 edges is noted as a list`);
            }
          }
        }
      }
      for (const command of ['dijkstra', 'avl', 'convert', 'binary']) {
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
        await small.screenshot({ path: path.join(shots, `${command}-${width}x${height}.png`) });
        await small.screenshot({ path: path.join(shots, `${command}-${width}x${height}-full.png`), fullPage: true });
      }
      await small.click('#tab-dijkstra');
      await chooseExample(small, 'dijkstra', '26 nodes');
      await small.screenshot({ path: path.join(shots, `dijkstra-26-${width}x${height}.png`) });
      // 1,000 keys: timed from Run to the drawing laid out.
      await small.click('#tab-avl');
      const keys = Array.from({ length: 1000 }, (_, k) => (k * 7919) % 100003);
      await setInput(small, 'avl', keys.join(' '));
      const ms = await small.evaluate(() => {
        const start = performance.now();
        document.getElementById('avl-run').click();
        document.getElementById('avl-svg').getBBox();
        return performance.now() - start;
      });
      const lastMs = await small.evaluate(() => {
        const start = performance.now();
        document.getElementById('avl-last').click();
        document.getElementById('avl-svg').getBBox();
        return performance.now() - start;
      });
      console.log(`${where}: 1,000 AVL keys run and drawn in ${ms.toFixed(0)} ms (target under 200 ms); the last step drawn in ${lastMs.toFixed(0)} ms`);
      let view = await small.evaluate(readStep, 'avl');
      check(view.counter === 'Step 1000 of 1000' && view.circles.length > 0, `${where}: 1,000 keys reach their last step`);
      const fits = (v) => v.circles.every((c) => !c.labelBox || c.labelBox.w <= 2 * c.r);
      const labelled = (v) => v.circles.filter((c) => c.labelBox).length;
      check(labelled(view) > 3 && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys: drawn where the keys can be read (${labelled(view)} keys), each inside its circle, no text under 11 px`);
      check(view.circles.some((c) => c.label === String(keys[999]) && c.classes.includes('added')),
        `${where}, 1,000 keys: the drawing follows the step to its key ${keys[999]}`);
      const pageHeight = await small.evaluate(() => document.documentElement.scrollHeight);
      check(pageHeight < 4000, `${where}, 1,000 keys: the page stays short (${pageHeight} px): the shape waits behind a summary`);
      await small.click('#avl-zoom .zoom-fit');
      view = await small.evaluate(readStep, 'avl');
      const bounds = view.circles.map((c) => [c.x - c.r, c.x + c.r]).flat();
      check(Math.min(...bounds) >= 0 && Math.max(...bounds) <= view.width && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys, Fit: the whole tree in the drawing, any key drawn inside its circle (${labelled(view)} keys drawn)`);
      await small.click('#avl-zoom .zoom-in');
      view = await small.evaluate(readStep, 'avl');
      check(labelled(view) > 3 && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys, Fit then zoom in once: keys readable (${labelled(view)} drawn), each inside its circle`);
      await small.click('#avl-zoom .zoom-in');
      const closer = await small.evaluate(readStep, 'avl');
      check(closer.circles[0].r > view.circles[0].r && fits(closer), `${where}, 1,000 keys: zooming in again draws them larger`);
      const panBefore = JSON.stringify(view.circles.slice(0, 3).map((c) => c.x));
      await small.$eval('#avl-svg', (e) => e.focus());
      await small.keyboard.down('Shift');
      await small.keyboard.press('ArrowLeft');
      await small.keyboard.up('Shift');
      view = await small.evaluate(readStep, 'avl');
      check(JSON.stringify(view.circles.slice(0, 3).map((c) => c.x)) !== panBefore && view.counter === 'Step 1000 of 1000',
        `${where}, 1,000 keys: Shift+ArrowLeft pans the drawing and leaves the step`);
      await small.screenshot({ path: path.join(shots, `avl-1000-${width}x${height}.png`) });
      await small.click('#avl-zoom .zoom-fit');
      await small.close();
    }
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
      const ms = await page.evaluate((c) => {
        const start = performance.now();
        document.getElementById(`${c}-run`).click();
        document.getElementById(`${c}-last`).click();
        return performance.now() - start;
      }, command);
      const view = await page.evaluate(readStep, command);
      check(view.error === '' && view.counter === `Step ${steps} of ${steps}`,
        `${command}, the largest input: all ${steps} steps, the last one drawn (${ms.toFixed(0)} ms)`, view.error || view.counter);
      await page.click(`#${command}-reset`);
    }
  });

  await group('a legend, dark mode', async () => {
    const legends = await page.evaluate(() => Object.fromEntries(['dijkstra', 'avl', 'convert', 'binary'].map((c) =>
      [c, [...document.querySelectorAll(`#${c}-legend li`)].map((li) => li.dataset.class)])));
    for (const [command, wanted] of [['dijkstra', ['node visited', 'node current', 'edge lowered', 'edge not-shorter', 'edge tree']],
      ['avl', ['node added', 'node lifted']], ['convert', ['cell current', 'cell read', 'cell stop']], ['binary', ['cell current']]]) {
      check(wanted.every((w) => legends[command].includes(w)), `the ${command} legend names ${wanted.join(', ')}`, legends[command].join(', '));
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

  // The built-in graph's tree, for the README.
  await page.click('#tab-dijkstra');
  await page.click('#dijkstra-reset');
  await page.click('#dijkstra-last');
  const shot = path.join(outDir, 'explorer-page.png');
  await page.screenshot({ path: shot });
  check(fs.statSync(shot).size > 10000, `screenshot saved in ${shot}`);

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

  // ---- a changed function shows on the page (a scratch build) ----
  await group('the code pane shows the source as built: a change planted in a scratch copy', async () => {
    const cache = fs.readFileSync(path.join(outDir, 'CMakeCache.txt'), 'utf8');
    const setting = (name) => (cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm')) || [])[1];
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'explorer-scratch-'));
    const started = Date.now();
    try {
      const root = path.resolve(sourceRoot);
      const outside = path.resolve(outDir);
      fs.cpSync(root, path.join(scratch, 'src'), { recursive: true, filter: (from) => {
        const name = path.basename(from);
        return from === root || !(name === '.git' || name === 'node_modules' || /^build/.test(path.relative(root, from)) ||
          path.resolve(from) === outside);
      } });
      const graph = path.join(scratch, 'src', 'shared', 'graph.cpp');
      const lines = fs.readFileSync(graph, 'utf8').split('\n');
      const start = lines.findIndex((l) => l.startsWith('void print_distance('));
      const planted = '    // A line planted by the page test in a scratch copy.';
      lines.splice(lines.indexOf('{', start) + 1, 0, planted);
      fs.writeFileSync(graph, lines.join('\n'));
      const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };
      const build = path.join(scratch, 'build');
      execFileSync('cmake', ['-S', path.join(scratch, 'src'), '-B', build, '-G', setting('CMAKE_GENERATOR'),
        `-DCMAKE_TOOLCHAIN_FILE=${setting('CMAKE_TOOLCHAIN_FILE')}`, `-DCMAKE_BUILD_TYPE=${setting('CMAKE_BUILD_TYPE')}`,
        '-DBUILD_TESTING=OFF'], { env, stdio: 'pipe' });
      execFileSync('cmake', ['--build', build, '--target', 'explorer_page'], { env, stdio: 'pipe' });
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
      await changed.close();
      scratchServer.close();
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });

  check(outside.length === 0, 'no page error, console error or request outside the page anywhere',
    outside.join('\n'));

  const served = ['index.html', 'explorer.js', 'page.js', 'page.css'];
  const bytes = served.reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
  const gzipped = served.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length, 0);
  const single = fs.readFileSync(path.join(pageDir, 'explorer.html'));
  console.log(`page files: ${bytes} bytes (${(bytes / 1024).toFixed(0)} KB), gzipped ${(gzipped / 1024).toFixed(0)} KB`);
  console.log(`one file: ${single.length} bytes (${(single.length / 1024).toFixed(0)} KB), gzipped ` +
    `${(zlib.gzipSync(single, { level: 9 }).length / 1024).toFixed(0)} KB`);
  console.log(`navigation to ready: ${readyMs.toFixed(0)} ms`);
} finally {
  await browser.close();
  server.close();
}
console.log(`page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
