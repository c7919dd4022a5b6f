// The in-page build (explorer/inpage/) under node, held to the native
// explore: every file a learner can edit, built unedited by @yowasp/clang
// and run through the WASI shim in a worker thread, answers explore
// COMMAND --json byte for byte as EXPLORE does, on the built-in data and
// on seeded generated inputs; a planted edit answers as a native explore
// built (here, with CMake, in a scratch copy of the sources) from the same
// edited file; a compile error comes back at its line and column, a run
// that never ends is stopped by the time limit, a trap is reported, and
// the output is capped.
// Environment: INPAGE_ASSETS (prebuild.mjs's folder), INPAGE_MODULES (the
// node_modules of explorer/inpage/package-lock.json), EXPLORE.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createBuilder } from '../../inpage/build.mjs';
import { runInWorker } from '../../inpage/run.mjs';
import { programNames } from '../../web/src/program.js';
import { random } from '../node/seeded.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const { INPAGE_ASSETS: assets, INPAGE_MODULES: modules, EXPLORE: explore } = process.env;
const read = (/** @type {string} */ file) => fs.readFileSync(path.join(root, file), 'utf8');
const shimUrl = modules && pathToFileURL(path.join(modules, '@bjorn3/browser_wasi_shim/dist/index.js'));

// Seeded inputs beside the built-in ones: a matrix with unreachable nodes
// and negative weights, keys that rotate every way, strings of 0s, 1s and
// others, integers of every sign.
function generated() {
  const next = random(34);
  const pick = (/** @type {number} */ n) => Math.floor(next() * n);
  const size = 7;
  const rows = [];
  for (let i = 0; i < size; i++) {
    rows.push(Array.from({ length: size }, (_, j) => (i === j ? 0 : next() < 0.4 ? -1 : pick(12) - (next() < 0.1 ? 3 : 0))).join(' '));
  }
  const keys = Array.from({ length: 24 }, () => pick(60)).join(' ');
  const strings = Array.from({ length: 6 }, () => Array.from({ length: 1 + pick(40) }, () => '01012'[pick(5)]).join('')).join('\n');
  const integers = Array.from({ length: 6 }, () => String(pick(2 ** 31) - 2 ** 30)).join(' ');
  return { matrix: `${rows.join('\n')}\n`, keys, strings: `${strings}\n`, integers };
}

const made = generated();
/** @type {{[command: string]: {args: string[], input: string}[]}} */
const inputs = {
  dijkstra: [
    { args: ['dijkstra', '--json'], input: read('explorer/tests/input/builtin.matrix') },
    { args: ['dijkstra', '--json', '--source', '1'], input: read('explorer/tests/input/unreachable.matrix') },
    { args: ['dijkstra', '--json', '--source', '3'], input: made.matrix },
  ],
  avl: [
    { args: ['avl', '--json'], input: read('explorer/tests/input/builtin.keys') },
    { args: ['avl', '--json'], input: made.keys },
  ],
  convert: [
    { args: ['convert', '--json'], input: read('explorer/tests/input/strings.txt') },
    { args: ['convert', '--json'], input: made.strings },
  ],
  binary: [
    { args: ['binary', '--json'], input: '6 0 -5' },
    { args: ['binary', '--json'], input: made.integers },
  ],
  program: programNames.map((name) => ({ args: ['program', '--json', name], input: '' })),
};
const allInputs = Object.values(inputs).flat();

// Hestergrove's main reads the processor's counter, by a line of its own
// on each processor (x86-64's rdtsc here, the steady clock in WebAssembly),
// so its run differs in its lines and its counts from one platform to the
// next, and in its counts from one run to the next: what it prints is held
// to the native run's with the counts left out.
const readsCounter = (/** @type {{args: string[]}} */ run) => run.args.includes('Hestergrove');
// A whole program's walk goes through make_graph, whose byte counts are
// sizeof(graph_node) times the nodes: 16 bytes a node natively, 8 in
// wasm32, where a pointer is 4 bytes. Those locals are compared masked.
const sizesMasked = (/** @type {string} */ text) => {
  const run = JSON.parse(text);
  for (const step of run.steps || []) {
    for (const call of step.calls || []) {
      const lines = call.lines;
      if (!lines) continue;
      for (const local of lines.locals) if (lines.names[local[1]][0].endsWith(' bytes')) local[2] = '<bytes>';
    }
  }
  return JSON.stringify(run);
};
const masked = (/** @type {string} */ text) => text.replace(/(The time tick counter : )\d+/g, '$1<count>');

/** @param {string} command @param {{args: string[], input: string}} run */
function native(command, run) {
  return execFileSync(command, run.args, { input: run.input, encoding: 'utf8', maxBuffer: 64 << 20 });
}

/** @type {Awaited<ReturnType<typeof createBuilder>>} */
let builder;
before(async () => {
  assert.ok(assets && modules && explore, 'INPAGE_ASSETS, INPAGE_MODULES and EXPLORE must be set');
  const clang = await import(pathToFileURL(path.join(modules, '@yowasp/clang/gen/bundle.js')).href);
  const shim = await import(/** @type {URL} */ (shimUrl).href);
  builder = await createBuilder({ clang, shim, assets: pathToFileURL(`${path.resolve(assets)}/`) });
});

/**
 * Builds explore with file's text, or fails with clang's messages.
 * @param {string} file @param {string} text
 */
async function built(file, text) {
  const result = await builder.build({ file, text });
  assert.ok(result.ok && result.wasm, `${file} did not build:\n${result.messages}`);
  return WebAssembly.compile(/** @type {Uint8Array} */ (result.wasm));
}

/**
 * Every run's output from the in-page build equals the native command's.
 * @param {WebAssembly.Module} module @param {string} command
 * @param {{args: string[], input: string}[]} runs @param {string} what
 */
async function assertSameRuns(module, command, runs, what) {
  for (const run of runs) {
    const ran = await runInWorker(module, run, { shimUrl: /** @type {URL} */ (shimUrl), timeLimit: 20000 });
    assert.equal(ran.trap, null, `${what}: explore ${run.args.join(' ')} trapped`);
    assert.equal(ran.status, 0, `${what}: explore ${run.args.join(' ')} ended ${ran.status}: ${ran.stderr}`);
    const want = native(command, run);
    if (readsCounter(run)) {
      const [got, expected] = [ran.stdout, want].map((text) => JSON.parse(text));
      assert.equal(masked(got.output), masked(expected.output), `${what}: explore ${run.args.join(' ')} printed otherwise`);
      continue;
    }
    const same = run.args[0] === 'program' ? sizesMasked(ran.stdout) === sizesMasked(want) : ran.stdout === want;
    assert.ok(same, `${what}: explore ${run.args.join(' ')} differs from ${command} ` +
      `(${ran.stdout.length} bytes, ${want.length} expected)`);
  }
}

test('each editable file built unedited in the page answers as the native explore', async (t) => {
  for (const copy of builder.copies) {
    await t.test(copy.source, async () => {
      assert.equal(builder.original(copy.source), read(copy.source));
      await assertSameRuns(await built(copy.source, read(copy.source)), /** @type {string} */ (explore), allInputs,
        `${copy.source} unedited`);
    });
  }
});

/**
 * text with one exact piece replaced, which must be there once.
 * @param {string} text @param {string} from @param {string} to
 */
function plant(text, from, to) {
  assert.equal(text.split(from).length, 2, `"${from}" should be in the source once`);
  return text.replace(from, to);
}

// The planted edits, each held to a native explore built from the edited file.
const plants = [
  { file: 'shared/graph.cpp', command: 'dijkstra', from: 'if (!carries && candidate < distances[t])',
    to: 'if (!carries && candidate <= distances[t])', what: '<= for < in update_distance\'s lowering test' },
  { file: 'shared/graph.cpp', command: 'dijkstra', from: '    const std::uint32_t t = edge->target;\n',
    to: '    // A line added: every line after it moves down one.\n    const std::uint32_t t = edge->target;\n',
    what: 'a line added to update_distance' },
  { file: 'Brindlecot/src/Brindlecot.cpp', command: 'avl',
    from: '    k2->height = MAX(HEIGHT(k2->right), HEIGHT(k2->left)) + 1;\n', to: '',
    what: 'single_rotate_right forgets k2\'s height' },
];

test('a planted edit answers as a native explore built from the same edited file', async (t) => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'inpage-plants-'));
  try {
    const copy = path.join(scratch, 'src');
    fs.cpSync(root, copy, { recursive: true, filter: (from) => {
      const relative = path.relative(root, from);
      return !/^(\.git|build|out)(\/|$)/.test(relative) && !relative.includes('node_modules');
    } });
    const nativeBuild = path.join(scratch, 'native');
    execFileSync('cmake', ['--preset', 'release', '-B', nativeBuild], { cwd: copy, stdio: 'ignore' });
    for (const p of plants) {
      await t.test(p.what, async () => {
        const original = read(p.file);
        const edited = plant(original, p.from, p.to);
        fs.writeFileSync(path.join(copy, p.file), edited);
        try {
          execFileSync('cmake', ['--build', nativeBuild, '--target', 'explore'], { stdio: 'ignore' });
        } finally {
          fs.writeFileSync(path.join(copy, p.file), original);
        }
        const changed = path.join(scratch, `explore-${p.command}`);
        fs.copyFileSync(path.join(nativeBuild, 'explorer', 'explore'), changed);
        fs.chmodSync(changed, 0o755);
        // The plant shows: the edited native explore differs from the original.
        assert.ok(inputs[p.command].some((run) => native(changed, run) !== native(/** @type {string} */ (explore), run)),
          `the plant (${p.what}) changes no run of ${p.command}`);
        await assertSameRuns(await built(p.file, edited), changed, inputs[p.command], p.what);
      });
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

test('a compile error comes back at its line and column with clang\'s message; a warning does not stop the build', async () => {
  const original = read('shared/graph.cpp');
  const lines = original.split('\n');
  const at = lines.findIndex((l) => l.includes('const std::uint32_t base = distances[from];'));
  assert.ok(at > 0);
  const broken = [...lines.slice(0, at), '    const std::uint32_t base = distances[fromm];', ...lines.slice(at + 1)].join('\n');
  const failed = await builder.build({ file: 'shared/graph.cpp', text: broken });
  assert.equal(failed.ok, false);
  assert.equal(failed.wasm, null);
  const first = failed.diagnostics.find((d) => d.severity === 'error');
  assert.deepEqual(first && { file: first.file, line: first.line, column: first.column },
    { file: 'shared/graph.cpp', line: at + 1, column: lines[at].indexOf('from]') + 1 });
  assert.match(first?.message || '', /undeclared identifier 'fromm'/);

  const warned = [...lines.slice(0, at + 1), '    base + 1;', ...lines.slice(at + 1)].join('\n');
  const result = await builder.build({ file: 'shared/graph.cpp', text: warned });
  assert.ok(result.ok && result.wasm, result.messages);
  const warning = result.diagnostics.find((d) => d.severity === 'warning');
  assert.deepEqual(warning && [warning.file, warning.line], ['shared/graph.cpp', at + 2], result.messages);
});

test('a version that never stops, traps or prints without end cannot hold up its caller', async (t) => {
  const graph = read('shared/graph.cpp');
  const run = inputs.dijkstra[0];
  await t.test('a run past the time limit is stopped and says so', async () => {
    const hang = await built('shared/graph.cpp', plant(graph, '    const std::uint32_t t = edge->target;\n',
      '    const std::uint32_t t = edge->target;\n    for (std::uint32_t spin = 0; spin < 2 || t < INF; spin += 0) {\n    }\n'));
    const started = Date.now();
    const ran = await runInWorker(hang, run, { shimUrl: /** @type {URL} */ (shimUrl), timeLimit: 1500 });
    assert.equal(ran.timedOut, true, `the run ended by itself: ${ran.trap}`);
    assert.equal(ran.status, null);
    assert.match(ran.trap || '', /still running after 1\.5 s/);
    assert.ok(Date.now() - started < 10000, 'the worker was not stopped in time');
  });
  await t.test('a trap is reported as one', async () => {
    const recursing = await built('shared/graph.cpp', plant(graph, '    const std::uint32_t t = edge->target;\n',
      '    update_distance(distances, visited, from, edge);\n    const std::uint32_t t = edge->target;\n'));
    const ran = await runInWorker(recursing, run, { shimUrl: /** @type {URL} */ (shimUrl) });
    assert.equal(ran.timedOut, false);
    assert.equal(ran.status, null);
    assert.match(ran.trap || '', /out of bounds|call stack|unreachable/);
  });
  await t.test('the output is cut at its limit', async () => {
    const module = await built('shared/graph.cpp', graph);
    const ran = await runInWorker(module, { ...run, outputLimit: 1000 }, { shimUrl: /** @type {URL} */ (shimUrl) });
    assert.equal(ran.cut, true);
    assert.equal(ran.stdout.length, 1000);
    assert.equal(ran.stdout, native(/** @type {string} */ (explore), run).slice(0, 1000));
    assert.match(ran.trap || '', /output passed 1000 bytes/);
  });
});

