#!/usr/bin/env node
// Builds, ahead of time, what the in-page build links a learner's version
// with, by the same compiler the page runs (@yowasp/clang), for
// wasm32-wasip1: the line-marking tool, the recorder (the explorer's own
// sources and its main, in recorder.a) and the marked copy of every
// program file (copies/NAME.o and its table, copies/NAME_lines.o), and
// inpage.json, which names them with the copies, the shown files and the
// headers and sources a build compiles with. The copies and their names
// come from explorer/cmake/program_copies.cmake, the recorder's sources
// from explorer/CMakeLists.txt, as the native build reads them.
//   node prebuild.mjs SOURCE_ROOT NODE_MODULES OUT_DIR
// Exit status 0, or 1 with the compiler's messages.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { compileCopy, sourceTree } from './build.mjs';
import { libraryFlags, put, runTool, target } from './toolchain.mjs';

/** @param {string} modules @param {string} name */
const bundle = (modules, name) => pathToFileURL(path.join(modules, name)).href;

if (!isMainThread) {
  // One of the pool's threads: each message a clang or LLVM tool's run.
  const clang = await import(bundle(workerData.modules, '@yowasp/clang/gen/bundle.js'));
  await runTool(clang.runLLVM, ['clang', '--version'], {});
  parentPort?.on('message', async ({ id, tool, args, files }) => {
    const done = await runTool(tool === 'llvm' ? clang.runLLVM : clang.runClang, args, files);
    parentPort?.postMessage({ id, ...done });
  });
} else {
  await prebuild();
}

/**
 * A pool of threads, each with the compiler loaded, that run clang and the
 * LLVM tools as @yowasp/clang's runClang and runLLVM do (a failed run
 * throws with its code and files), a run at a time each.
 * @param {string} modules @param {number} size
 */
function compilerPool(modules, size) {
  const threads = Array.from({ length: size }, () => new Worker(new URL(import.meta.url), { workerData: { modules } }));
  /** @type {Worker[]} */
  const idle = [...threads];
  /** @type {(() => void)[]} */
  const waiting = [];
  /** @type {Map<number, (done: any) => void>} */
  const pending = new Map();
  let next = 0;
  for (const thread of threads) {
    thread.on('message', (done) => { pending.get(done.id)?.(done); pending.delete(done.id); });
    thread.on('error', (error) => { console.error(`prebuild: a compiler thread failed: ${error.stack}`); process.exit(1); });
  }
  /** @param {string} tool */
  const runner = (tool) => async (/** @type {string[]} */ args, /** @type {object} */ files, /** @type {any} */ options = {}) => {
    while (idle.length === 0) await new Promise((resume) => waiting.push(() => resume(undefined)));
    const thread = /** @type {Worker} */ (idle.pop());
    const id = next++;
    const done = await new Promise((resolve) => { pending.set(id, resolve); thread.postMessage({ id, tool, args, files }); });
    idle.push(thread);
    waiting.shift()?.();
    if (done.messages) options.stderr?.(new TextEncoder().encode(done.messages));
    if (!done.ok) throw Object.assign(new Error(`${args[0]} failed`), { code: 1, files: done.files });
    return done.files;
  };
  return { runClang: runner('clang'), runLLVM: runner('llvm'), end: () => Promise.all(threads.map((t) => t.terminate())) };
}

async function prebuild() {
  const [root, modules, out] = process.argv.slice(2);
  if (!root || !modules || !out) {
    console.error('usage: node prebuild.mjs SOURCE_ROOT NODE_MODULES OUT_DIR');
    process.exit(2);
  }
  const started = performance.now();
  const shim = await import(bundle(modules, '@bjorn3/browser_wasi_shim/dist/index.js'));
  const clang = compilerPool(modules, Math.max(1, Math.min(8, os.availableParallelism() - 1)));
  const read = (/** @type {string} */ p) => fs.readFileSync(path.join(root, p), 'utf8');

  /**
   * The copies of program_copies.cmake: NAME|SOURCE|RENAMES|ROLE|LIBRARY,
   * each one's unit its place from 1.
   * @returns {import('./build.mjs').Copy[]}
   */
  function readCopies() {
    const table = /set\(explorer_copies([^)]*)\)/.exec(read('explorer/cmake/program_copies.cmake'));
    if (!table) throw new Error('no explorer_copies in explorer/cmake/program_copies.cmake');
    return [...table[1].matchAll(/"([^"]*)"/g)].map((m, k) => {
      const [name, source, renames, role] = m[1].split('|');
      return { name, source, renames: renames ? renames.split(',') : [], unit: k + 1, role };
    });
  }

  // The recorder's sources (explorer_lib's .cpp files, but the embedded
  // sources, which each build writes) and the headers the shown files add.
  const lists = read('explorer/CMakeLists.txt');
  const library = /add_library\(explorer_lib([^)]*)\)/.exec(lists);
  // The shown files' own list takes each copy's ${SOURCE}, then the headers.
  const extraShown = [...lists.matchAll(/list\(APPEND shown_sources([^)]*)\)/g)]
    .flatMap((m) => m[1].split(/\s+/)).filter((f) => f && !f.includes('$'));
  if (!library || extraShown.length === 0) throw new Error('explorer/CMakeLists.txt: no explorer_lib or shown_sources');
  const librarySources = library[1].split(/\s+/).filter((f) => /^src\/.*\.cpp$/.test(f)).map((f) => `explorer/${f}`);
  librarySources.push('explorer/src/main.cpp');
  const copies = readCopies();
  const shown = [...copies.map((c) => c.source), ...extraShown];

  // Every header of the recorder and the programs, and every copy's source.
  /** @type {{[path: string]: string}} */
  const files = {};
  const folders = new Set(['explorer/src', 'explorer/tools', 'shared',
    ...copies.map((c) => path.posix.dirname(c.source))]);
  for (const folder of folders) {
    for (const name of fs.readdirSync(path.join(root, folder))) {
      if (name.endsWith('.h')) files[`${folder}/${name}`] = read(`${folder}/${name}`);
    }
  }
  for (const p of [...shown, ...librarySources, 'explorer/tools/line_marks.cpp']) files[p] = read(p);

  /**
   * Runs clang, or stops the build with its messages.
   * @param {string[]} args @param {import('./toolchain.mjs').Tree} tree
   * @param {Function} [run] runClang, or runLLVM for a tool of its own
   */
  async function compile(args, tree, run = clang.runClang) {
    const done = await runTool(run, args, tree);
    if (!done.ok) {
      console.error(`prebuild: ${args.join(' ')} failed:\n${done.messages}`);
      process.exit(1);
    }
    return done.files;
  }

  /** @param {import('./toolchain.mjs').Tree} tree @param {string} name */
  function output(tree, name) {
    const data = tree[name];
    if (!(data instanceof Uint8Array)) throw new Error(`prebuild: no ${name} was made`);
    return data;
  }

  fs.mkdirSync(path.join(out, 'copies'), { recursive: true });
  const manifestFiles = Object.fromEntries(Object.entries(files).filter(([p]) => !librarySources.includes(p) &&
    !p.startsWith('explorer/tools/')));
  const tree = sourceTree({ copies, shown, files, objects: [] });

  const marksTool = output(await compile(['clang++', target, ...libraryFlags, '-Iexplorer/src',
    'explorer/tools/line_marks.cpp', '-o', 'line_marks.wasm'], tree), 'line_marks.wasm');
  fs.writeFileSync(path.join(out, 'line_marks.wasm'), marksTool);
  const lineMarks = await WebAssembly.compile(marksTool);

  // The list of every copy's table in unit order (explorer_write_line_tables).
  let tables = '// Generated by the in-page prebuild: the explorer\'s line tables, in unit order.\n#include "line_table.h"\n\n';
  tables += copies.map((c) => `extern const LineTable line_table_${c.name};\n`).join('');
  tables += `\nconst LineTable *const line_tables[] = {\n${copies.map((c) => `    &line_table_${c.name},\n`).join('')}};\n`;
  tables += `const std::size_t line_table_count = ${copies.length};\n`;
  const libraryTree = { ...tree };
  put(libraryTree, 'line_tables.cpp', tables);
  const includes = ['-Iexplorer/src', '-Ishared', '-IBrindlecot/src', '-IPellimore/src', '-IWendlecrest/src',
    '-IHestergrove/src'];
  // One source a run, so that the pool's threads share them.
  /** @type {import('./toolchain.mjs').Tree} */
  const compiled = {};
  await Promise.all([...librarySources, 'line_tables.cpp'].map(async (source) => {
    Object.assign(compiled, await compile(['clang++', target, ...libraryFlags, ...includes, '-c', source], libraryTree));
  }));
  // main.o stays out of the archive: the program's start refers to main only
  // weakly, which takes no member from an archive.
  const objectNames = [...librarySources.map((s) => path.posix.basename(s).replace(/\.cpp$/, '.o')), 'line_tables.o']
    .filter((n) => n !== 'main.o');
  fs.writeFileSync(path.join(out, 'main.o'), output(compiled, 'main.o'));
  /** @type {import('./toolchain.mjs').Tree} */
  const archiveTree = {};
  for (const name of objectNames) archiveTree[name] = output(compiled, name);
  const archived = await runTool(clang.runLLVM, ['llvm-ar', 'rcs', 'recorder.a', ...objectNames], archiveTree);
  if (!archived.ok) {
    console.error(`prebuild: llvm-ar failed:\n${archived.messages}`);
    process.exit(1);
  }
  fs.writeFileSync(path.join(out, 'recorder.a'), output(archived.files, 'recorder.a'));

  const objects = ['main.o', 'recorder.a'];
  await Promise.all(copies.map(async (copy) => {
    const made = await compileCopy(clang, shim, lineMarks, copy, files[copy.source], tree);
    if (!made.ok || !made.marked || !made.table) {
      console.error(`prebuild: ${copy.source} failed:\n${made.messages}`);
      process.exit(1);
    }
    fs.writeFileSync(path.join(out, 'copies', `${copy.name}.o`), made.marked);
    fs.writeFileSync(path.join(out, 'copies', `${copy.name}_lines.o`), made.table);
  }));
  for (const copy of copies) objects.push(`copies/${copy.name}.o`, `copies/${copy.name}_lines.o`);
  fs.writeFileSync(path.join(out, 'inpage.json'), JSON.stringify({ copies, shown, files: manifestFiles, objects }));
  await clang.end();
  console.log(`prebuild: ${copies.length} copies and the recorder in ${out} in ` +
    `${((performance.now() - started) / 1000).toFixed(1)} s`);
}
