#!/usr/bin/env node
// The in-page build's cost under node: the compiler's first load (its
// modules read from the disk, so no download, and compiled), the first
// build of shared/graph.cpp, then RUNS rebuilds of an edited graph.cpp once
// loaded (each a different edit, so nothing is cached), and a run of
// explore dijkstra --json on the built-in graph in a worker thread. Figures
// to read, not a test: nothing fails on a figure.
//   node benchmarks/inpage.mjs ASSETS NODE_MODULES [RUNS]
// ASSETS is explorer/inpage/prebuild.mjs's folder, NODE_MODULES the
// install of explorer/inpage/package-lock.json (scripts/test.d/68-inpage.sh
// leaves both in build/inpage/).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createBuilder } from '../explorer/inpage/build.mjs';
import { runInWorker } from '../explorer/inpage/run.mjs';

const [assets, modules, runsText = '5'] = process.argv.slice(2);
if (!assets || !modules) {
  console.error('usage: node benchmarks/inpage.mjs ASSETS NODE_MODULES [RUNS]');
  process.exit(2);
}
const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const graph = fs.readFileSync(path.join(root, 'shared/graph.cpp'), 'utf8');
const seconds = (/** @type {number} */ ms) => `${(ms / 1000).toFixed(2)} s`;

let started = performance.now();
const clang = await import(pathToFileURL(path.join(modules, '@yowasp/clang/gen/bundle.js')).href);
const shimUrl = pathToFileURL(path.join(modules, '@bjorn3/browser_wasi_shim/dist/index.js'));
const builder = await createBuilder({ clang, shim: await import(shimUrl.href),
  assets: pathToFileURL(`${path.resolve(assets)}/`) });
const load = performance.now() - started;
started = performance.now();
const first = await builder.build({ file: 'shared/graph.cpp', text: graph });
const firstBuild = performance.now() - started;
if (!first.ok || !first.wasm) throw new Error(first.messages);

const times = [];
for (let k = 0; k < Number(runsText); k++) {
  // A different edit each time: the lowering test's comparison and a
  // comment that moves nothing.
  const text = graph.replace('candidate < distances[t]', k % 2 ? 'candidate <= distances[t]' : 'candidate < distances[t]')
    .replace('// Negative weights keep', `// (edit ${k}) Negative weights keep`);
  started = performance.now();
  const built = await builder.build({ file: 'shared/graph.cpp', text });
  times.push(performance.now() - started);
  if (!built.ok) throw new Error(built.messages);
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];

const input = fs.readFileSync(path.join(root, 'explorer/tests/input/builtin.matrix'), 'utf8');
started = performance.now();
const ran = await runInWorker(first.wasm, { args: ['dijkstra', '--json'], input }, { shimUrl });
const run = performance.now() - started;
if (ran.status !== 0) throw new Error(`the run ended ${ran.status}: ${ran.trap}`);

console.log(`the compiler's first load (createBuilder: the modules read and compiled, the prebuilt parts read): ${seconds(load)}`);
console.log(`the first build of shared/graph.cpp once loaded: ${seconds(firstBuild)}`);
console.log(`rebuild of an edited shared/graph.cpp, median of ${times.length}: ${seconds(median)} ` +
  `(${times.map(seconds).join(', ')})`);
console.log(`explore dijkstra --json of the built-in graph in a worker thread: ${seconds(run)} ` +
  `(${ran.stdout.length} bytes); the program: ${(first.wasm.length / 1024).toFixed(0)} KB`);
