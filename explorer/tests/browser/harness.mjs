// The browser test's harness: the command line, a static server on a free
// loopback port, one headless Chromium, pages that report every error and
// every request leaving the page, checks and groups, and reading a step
// of the page (its drawing, code pane and memory pane) as a learner sees it.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [pageArgument, modulesArgument, sourceArgument, outArgument] = process.argv.slice(2);
if (!outArgument) {
  console.error('usage: node page_test.mjs PAGE_DIR NODE_MODULES_DIR SOURCE_ROOT OUT_DIR');
  process.exit(2);
}
export const pageDir = path.resolve(pageArgument);
export const modulesDir = path.resolve(modulesArgument);
export const sourceRoot = path.resolve(sourceArgument);
export const outDir = path.resolve(outArgument);
const require = createRequire(path.join(modulesDir, 'index.js'));
const puppeteer = require('puppeteer-core');

// A file of the source tree, as text.
export const read = (file) => fs.readFileSync(path.join(sourceRoot, file), 'utf8');
export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- checks and groups ----

export const counts = { passed: 0, failed: 0 };
export function check(ok, what, detail) {
  if (ok) {
    counts.passed++;
    console.log(`ok: ${what}`);
  } else {
    counts.failed++;
    console.log(`FAILED: ${what}${detail ? `\n${detail}` : ''}`);
  }
  return ok;
}
export const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
export function checkSame(got, expected, what) {
  return check(same(got, expected), what, `page:     ${JSON.stringify(got)}\nexpected: ${JSON.stringify(expected)}`);
}

// A group of checks: an exception inside fails the group, not the run.
// Every page a group opens is closed after it, and the main page comes to
// the front again, so one group's failure leaves nothing to the next.
let mainPage = null;
const opened = [];
export function setMainPage(page) {
  if (opened.includes(page)) opened.splice(opened.indexOf(page), 1);
  mainPage = page;
}
export async function group(name, body) {
  console.log(`-- ${name}`);
  const started = Date.now();
  if (mainPage) await mainPage.bringToFront();
  try {
    await body();
  } catch (error) {
    check(false, `${name}: ${error.message}`, error.stack);
  }
  for (const p of opened.splice(0)) if (!p.isClosed()) await p.close();
  console.log(`   (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

// ---- a static server on a free loopback port ----

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
// The empty and static pages are ready at their load event, as an empty
// page can only be.
const readyAtLoad = '<script>addEventListener("load", () => ' +
  '{ window.readyMs = performance.now(); document.body.dataset.ready = "true"; });</script>';
export function serve(dir) {
  return http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '__empty.html') {
      // The empty page the page's time to ready is compared with.
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html><html lang="en"><head><meta charset="utf-8"><title>empty</title>' +
        `<link rel="icon" href="data:,"></head><body><p>empty</p>${readyAtLoad}</body></html>`);
      return;
    }
    if (name === '__static.html') {
      // The page's own HTML and style sheet without its scripts: what any
      // page of these controls costs before a line of its script runs.
      const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8').replace(/<script\b[^>]*>[^]*?<\/script>/g, '');
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(html.replace('</body>', `${readyAtLoad}</body>`));
      return;
    }
    const file = path.join(dir, name === '' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
}
export async function listen(server) {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return `http://127.0.0.1:${server.address().port}/`;
}
const server = serve(pageDir);
export const address = await listen(server);

export const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
// Page errors, console errors and requests outside the page, from every
// page the test opens; the run fails on any.
export const outside = [];
export const shots = path.join(outDir, 'screenshots');
fs.mkdirSync(shots, { recursive: true });

// Every page the test opens reports its errors, console errors and any
// request that leaves the page's own origin.
export async function open(url, { width = 1280, height = 800, context = browser, allowed } = {}) {
  const page = await context.newPage();
  opened.push(page);
  await page.setViewport({ width, height });
  const origin = allowed || address;
  page.on('pageerror', (error) => outside.push(`page error (${url ? url.slice(0, 60) : page.url().slice(0, 60)}): ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      outside.push(`console ${message.type()}: ${message.text()} ${message.location().url || ''}`);
    }
  });
  page.on('request', (request) => {
    const u = request.url();
    // The page's own worker script is a blob: address of its origin.
    if (!u.startsWith(origin) && !u.startsWith('data:') && !u.startsWith(`blob:${origin.replace(/\/$/, '')}`) &&
      !(origin.startsWith('file:') && u.startsWith('blob:null/'))) outside.push(`request outside the page: ${u.slice(0, 100)}`);
  });
  if (url) {
    await page.goto(url);
    await ready(page);
  }
  return page;
}
// The recorder's JSON for an input, from a module of its own: the page's
// WebAssembly, which explorer_data.js carries gzipped, unpacked and handed
// to the loader.
export async function recorded(page, command, input, source = '0') {
  return page.evaluate(async (c, t, s) => {
    const packed = window.explorerModuleGzip;
    const wasmBinary = typeof packed === 'string' ? await new Response((await fetch(
      `data:application/gzip;base64,${packed}`)).body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer() : undefined;
    const module = await window.createExplorer(wasmBinary ? { wasmBinary } : undefined);
    const run = module.cwrap('explorer_run', 'string', ['string', 'number', 'number', 'string']);
    const size = module.lengthBytesUTF8(t);
    const buffer = module._malloc(size + 1);
    module.stringToUTF8(t, buffer, size + 1);
    const json = run(c, buffer, size, s);
    module._free(buffer);
    return JSON.parse(json);
  }, command, input, source);
}

export async function ready(page, timeout = 30000) {
  await page.waitForSelector('body[data-ready="true"]', { timeout })
    .catch((error) => { throw new Error(`${error.message}\n${outside.join('\n')}`); });
}

export async function finish() {
  await browser.close();
  server.close();
}

// ---- reading the page ----

// Waits until no step's motion is running (its marks move in place meanwhile).
export const settle = (page) => page.evaluate(() => new Promise((resolve) => {
  const wait = () => (document.querySelector('[data-moving]') ? requestAnimationFrame(wait) : resolve());
  wait();
}));

// Everything a step shows, read in the page once its motion is over (the
// marks move in place meanwhile): the drawing's shapes with their text,
// classes and places; the code pane; the memory pane. The calls are the
// program's (ol.calls) and then any the explorer makes itself
// (.explorer-calls), in the order the page lists them.
export async function readStep(command) {
  while (document.getElementById(`${command}-svg`).parentElement.hasAttribute('data-moving')) {
    await new Promise((resolve) => requestAnimationFrame(resolve));
  }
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
  const callButtons = [...code.querySelectorAll('.calls:not(.explorer-calls) button'),
    ...code.querySelectorAll('.explorer-calls button')];
  return {
    counter: section.querySelector('.counter').textContent,
    note: section.querySelector('.note').textContent,
    caption: drawing.querySelector('.caption') ? drawing.querySelector('.caption').textContent : '',
    footer: [...drawing.querySelectorAll('text.footer')].map((t) => t.textContent),
    error: section.querySelector('.error').textContent,
    circles, edges, links, cells, fontSizes, width: drawing.getBoundingClientRect().width, scale: ctm.a,
    code: {
      summary: code.querySelector('.summary').textContent,
      calls: callButtons.map((b) => b.textContent),
      pressed: callButtons.findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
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

// A tree's shape as the page writes it, "k:h (left, right)", with an empty
// child written as the model writes it, '-', where the page may set it as
// the typeset minus sign; the keys' own signs are left as they are.
export const shapeOf = (shown) => shown.replace(/(?<=\(|, )\u2212(?=,|\))/g, '-');

export const stepOf = (counter) => Number((counter.match(/Step (\d+) of/) || [])[1]);
export const totalOf = (counter) => Number((counter.match(/of (\d+)/) || [])[1]);

export const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
export const texts = (page, selector) => page.$$eval(selector, (list) => list.map((e) => e.textContent));
export const value = (page, selector) => page.$eval(selector, (e) => e.value);
export const setValue = (page, selector, v) => page.$eval(selector, (e, to) => { e.value = to; }, v);

// Waits until the tab's run in the background, if any, is shown.
export async function ran(page, command) {
  await page.waitForFunction((c) => !document.getElementById(`panel-${c}`).hasAttribute('aria-busy'), { timeout: 30000 }, command);
}
export async function setInput(page, command, input) {
  await setValue(page, `#${command}-input`, input);
}
export async function runInput(page, command, input) {
  await setInput(page, command, input);
  await page.click(`#${command}-run`);
}
export async function chooseExample(page, command, name) {
  const option = await page.$eval(`#${command}-examples`, (select, n) => {
    const found = [...select.options].find((o) => o.textContent.startsWith(n));
    return found ? found.value : null;
  }, name);
  if (option === null) throw new Error(`no example "${name}" in the ${command} tab`);
  await page.select(`#${command}-examples`, option);
}
export async function toStep(page, command, index) {
  await page.$eval(`#${command}-slider`, (slider, v) => {
    slider.value = String(v);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, index + 1);
}
export async function toEnd(page, command) {
  await page.focus(`#${command}-lines`);
  await page.keyboard.press('End');
}
// Each step of the tab's run, read after pressing the arrow key.
export async function everyStep(page, command, visit) {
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

// A function's text in a source file by the layout the programs are
// written in: from the line in column 0 that names it with "name(" to the
// next "}" alone on a line.
export function functionText(file, name) {
  const lines = read(file).split('\n');
  const start = lines.findIndex((l) => /^[A-Za-z]/.test(l) && !l.endsWith(';') &&
    new RegExp(`(^|[^A-Za-z0-9_])${name}\\(`).test(l));
  if (start < 0) return null;
  const end = lines.indexOf('}', start + 1);
  return { first: start + 1, lines: lines.slice(start, end + 1) };
}
// The lines of a driver function that call name, by their numbers in its file.
export function callSites(file, driver, name) {
  const text = functionText(file, driver);
  if (!text) return [];
  const call = new RegExp(`(^|[^A-Za-z0-9_])${name}\\(`);
  return text.lines.map((l, k) => (k > 0 && call.test(l) ? text.first + k : -1)).filter((k) => k >= 0);
}

// The functions whose source the code pane was seen to show, across the
// tabs: each is checked once.
export const seenCode = new Set();

// Clicks the code pane's call button number c (in readStep's order).
export async function pressCall(page, command, c) {
  const code = `#panel-${command} .code`;
  const buttons = [...await page.$$(`${code} .calls:not(.explorer-calls) button`),
    ...await page.$$(`${code} .explorer-calls button`)];
  await buttons[c].click();
}

// The checks of the code pane for one step: each call's function shown
// as it stands in its file; its driver's marked line makes the call.
export async function checkCode(page, command, view, where, seen) {
  const calls = view.code.calls;
  if (!check(calls.length > 0, `${where}: the code pane names the calls`, view.code.summary)) return;
  for (let c = 0; c < calls.length; c++) {
    let v = view;
    if (c !== view.code.pressed) {
      await pressCall(page, command, c);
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
      const driverText = functionText(driverFile, driver);
      const marked = v.code.caller.filter((l) => l.mark === 'call');
      check(driverText && same(v.code.caller.map((l) => l.text), driverText.lines) && marked.length > 0 &&
        marked.every((l) => new RegExp(`(^|[^A-Za-z0-9_])${name}\\(`).test(l.text) &&
          l.text === read(driverFile).split('\n')[l.line - 1]),
      `${where}: ${driver} (${driverFile}) is shown with its call of ${name} marked on line ${marked.map((l) => l.line)}`,
      JSON.stringify(marked));
    }
  }
  if (calls.length > 1) await pressCall(page, command, view.code.pressed);
}

// ---- the drawing's boxes ----

// Where two drawn boxes {x, y, w, h} overlap by more than a sliver.
export function overlaps(a, b, sliver = 0.5) {
  return Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > sliver &&
    Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > sliver;
}
