// The explorer's page in headless Chromium, as a learner gets it: served
// from a static server on 127.0.0.1 (and opened from file:// once), it must
//   - show Marrowfen's distances for every source of the built-in graph,
//     and Quillstep's lines for source 0;
//   - give, step by step, the rotations and trees of Brindlecot's table;
//   - give the conversions' lines of Wendlecrest, Hestergrove and Pellimore;
//   - show the message for a ragged matrix and keep working after it.
// It saves a screenshot and reports the page's bytes and its time from
// navigation to ready (reported, not asserted).
//
//   node page_test.mjs PAGE_DIR NODE_MODULES_DIR SOURCE_ROOT OUT_DIR
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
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
}

// ---- what the programs print ----

const marrowfen = read('Marrowfen/expected/Marrowfen.txt');
const marrowfenDistances = marrowfen.split('\n').filter((l) => l.startsWith('Distance :'))
  .map((l) => l.replace('Distance :', '').trim().split(/\s+/));
const quillstep = read('Quillstep/expected/Quillstep.txt');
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

// ---- a static server on a free loopback port ----

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
  const file = path.join(pageDir, name === '' ? 'index.html' : name);
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
const outside = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  page.on('pageerror', (error) => outside.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') outside.push(`console: ${message.text()} ${message.location().url || ''}`);
  });
  page.on('request', (request) => {
    // The WebAssembly comes inside explorer.js, read through a data: URL.
    const url = request.url();
    if (!url.startsWith(address) && !url.startsWith('file:') && !url.startsWith('data:')) {
      outside.push(`request outside the page: ${url.slice(0, 100)}`);
    }
  });

  const ready = () => page.waitForSelector('body[data-ready="true"]', { timeout: 20000 })
    .catch((error) => { throw new Error(`${error.message}\n${outside.join('\n')}`); });
  const text = (selector) => page.$eval(selector, (e) => e.textContent);
  const texts = (selector) => page.$$eval(selector, (list) => list.map((e) => e.textContent));
  const setValue = (selector, value) => page.$eval(selector, (e, v) => { e.value = v; }, value);
  async function toEnd(command) {
    await page.focus(`#${command}-lines`);
    await page.keyboard.press('End');
  }

  await page.goto(address);
  await ready();
  const readyMs = await page.evaluate(() => window.explorerReadyMs);

  // Shortest paths from every source.
  const listing = quillstep.split('\n').slice(1, 8).join('\n') + '\n';
  for (let source = 0; source < 5; source++) {
    await setValue('#dijkstra-source', String(source));
    await page.click('#dijkstra-run');
    await toEnd('dijkstra');
    const shown = await texts('#dijkstra-state td.distance');
    check(JSON.stringify(shown) === JSON.stringify(marrowfenDistances[source]),
      `source ${source}: distances ${shown.join(' ')} are Marrowfen's`,
      `expected ${marrowfenDistances[source].join(' ')}`);
    if (source === 0) {
      const lines = await text('#dijkstra-lines');
      check('Tallowmere\n' + lines === quillstep, "source 0: the lines are Quillstep's output",
        lines);
      check(lines.startsWith(listing), 'the graph listing comes first');
    }
  }

  // The AVL steps, one key at a time with the arrow key.
  await page.click('#tab-avl');
  await page.click('#avl-run');
  await page.focus('#avl-lines');
  const rows = [];
  for (let k = 0; k < brindlecotRows.length; k++) {
    if (k > 0) await page.keyboard.press('ArrowRight');
    rows.push({
      key: await text('#avl-state td.key'),
      rebalancing: await text('#avl-state td.rebalancing'),
      tree: (await text('#avl-state td.shape')).replaceAll('\u2212', '-'),
      counter: await text('#avl-counter'),
    });
  }
  check(brindlecotRows.length === 10, "Brindlecot's table has its ten rows");
  brindlecotRows.forEach((row, k) => {
    const got = rows[k];
    check(got.key === row.key && got.rebalancing === row.rebalancing && got.tree === row.tree,
      `step ${k + 1} (${got.counter}): insert ${row.key}, ${row.rebalancing}`,
      `page shows ${JSON.stringify(got)}\nexpected ${JSON.stringify(row)}`);
  });

  // The conversions of the built-in strings and integers.
  await page.click('#tab-convert');
  await toEnd('convert');
  const converted = (await text('#convert-lines')).split('\n').filter((l) => l !== '');
  check(JSON.stringify(converted.filter((l, i) => i % 2 === 1)) === JSON.stringify(hestergrove),
    "the strict lines are Hestergrove's", converted.join('\n'));
  check(JSON.stringify(converted.filter((l, i) => i % 2 === 0).slice(0, 7)) ===
    JSON.stringify(wendlecrest), "the lenient lines are Wendlecrest's", converted.join('\n'));
  await page.click('#tab-binary');
  await toEnd('binary');
  check(await text('#binary-lines') === pellimore, "0 to 1024 give Pellimore's output");

  // A ragged matrix: its message, and the page still runs after it.
  await page.click('#tab-dijkstra');
  const builtin = await page.$eval('#dijkstra-input', (e) => e.value);
  await setValue('#dijkstra-input', '0 1 2\n1 0\n2 1 0\n');
  await setValue('#dijkstra-source', '0');
  await page.click('#dijkstra-run');
  const message = await text('#dijkstra-error');
  check(message === 'line 2, column 4: row 2 ends after 2 weights: expected 3 weights like row 1 (line 1)',
    `a ragged matrix shows its message: ${message}`);
  check(await page.$$eval('#dijkstra-state td', (cells) => cells.length) === 0,
    'and nothing else happens');
  await setValue('#dijkstra-input', builtin);
  await page.focus('#dijkstra-input');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await toEnd('dijkstra');
  check(await text('#dijkstra-error') === '' &&
    JSON.stringify(await texts('#dijkstra-state td.distance')) === JSON.stringify(marrowfenDistances[0]),
    'after the message the built-in graph runs again (Ctrl+Enter in the editor)');

  fs.mkdirSync(outDir, { recursive: true });
  const shot = path.join(outDir, 'explorer-page.png');
  await page.screenshot({ path: shot });
  check(fs.statSync(shot).size > 10000, `screenshot saved in ${shot}`);

  // The same page from file://, with no server at all.
  const local = await browser.newPage();
  local.on('pageerror', (error) => outside.push(`file:// page error: ${error.message}`));
  await local.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
  await local.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  check(JSON.stringify(await local.$$eval('#dijkstra-state td.distance', (l) => l.map((e) => e.textContent))) ===
    JSON.stringify(marrowfenDistances[0]), 'the page works from file://');

  check(outside.length === 0, 'no page error, console error or request outside the page',
    outside.join('\n'));

  const bytes = fs.readdirSync(pageDir).reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
  console.log(`page files: ${bytes} bytes (${(bytes / 1024).toFixed(0)} KB)`);
  console.log(`navigation to ready: ${readyMs.toFixed(0)} ms`);
} finally {
  await browser.close();
  server.close();
}
console.log(`page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
