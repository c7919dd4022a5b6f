// What the in-page build and its prebuilt parts share: the compile lines
// (the native build's, explorer/cmake/line_traces.cmake, for wasm32-wasip1),
// clang run on a tree of files with its messages kept, clang's messages
// read into diagnostics, and a WASI program (the line-marking tool, the
// recorder) run on in-memory files. No DOM and no node module: a Worker,
// a page and node all use it; the WASI shim (@bjorn3/browser_wasi_shim) is
// handed in, as the page and node each find it in a place of their own.

export const target = '--target=wasm32-wasip1';

/**
 * The folders a copy of SOURCE includes from, as the native build gives them.
 * @param {string} source a path from the project root
 */
function includeFolders(source) {
  const folder = source.slice(0, source.lastIndexOf('/'));
  return [`-I${folder}`, '-Ishared'];
}

/**
 * The compile line of a copy's IR for its marks, the native one's:
 * -O0 shapes the IR the marks are read from, one block per branch.
 * @param {{source: string, renames: string[]}} copy
 * @param {string} output
 */
export function irArguments(copy, output) {
  // This clang keeps the values' names, which a release build of clang
  // drops, and the marks read the IR as a release clang writes it.
  return ['clang++', target, '-std=c++17', '-O0', '-Xclang', '-disable-O0-optnone', '-gdwarf-4', '-fdiscard-value-names',
    '-S', '-emit-llvm', '-fsanitize-coverage=trace-pc-guard,no-prune', ...includeFolders(copy.source),
    ...copy.renames.map((r) => `-D${r}`), copy.source, '-o', output];
}

/**
 * The line-marking tool's arguments for a copy (its usage line).
 * @param {{name: string, source: string, renames: string[], unit: number}} copy
 * @param {string} ir @param {string} marked @param {string} table
 */
export function markArguments(copy, ir, marked, table) {
  return ['line_marks', ir, marked, table, String(copy.unit), copy.source, `line_table_${copy.name}`,
    ...copy.renames];
}

// The marked IR and the tables are optimised as the native build's are.
export const objectFlags = ['-O2', '-Wno-override-module'];

// The recorder's own sources, with the native build's warnings. It throws
// nothing, and this libc++abi has no exceptions to throw.
export const libraryFlags = ['-std=c++17', '-O2', '-fno-exceptions', '-Wall', '-Wextra', '-Wpedantic', '-Wconversion',
  '-Wsign-conversion', '-Wshadow', '-Wformat=2', '-Wcast-qual', '-Wnull-dereference', '-Wundef',
  '-Wold-style-cast'];

// The link: the output capture's wrap (src/capture_wasi.cpp), a stack of
// 1 MiB placed below the data, so an overflow traps rather than writing
// over it, and memory bounded at 512 MiB.
export const linkFlags = ['-Wl,--wrap=__wasi_fd_write', '-Wl,-z,stack-size=1048576',
  '-Wl,--stack-first', '-Wl,--max-memory=536870912'];

/**
 * @typedef {{[name: string]: Tree | string | Uint8Array}} Tree
 * @typedef {{file: string|null, line: number|null, column: number|null,
 *   severity: string, message: string}} Diagnostic
 */

/**
 * Puts data at path (folders split on "/") in tree.
 * @param {Tree} tree @param {string} path @param {string|Uint8Array} data
 */
export function put(tree, path, data) {
  const parts = path.split('/');
  let folder = tree;
  for (const part of parts.slice(0, -1)) {
    if (typeof folder[part] !== 'object' || folder[part] instanceof Uint8Array) folder[part] = {};
    folder = /** @type {Tree} */ (folder[part]);
  }
  folder[parts[parts.length - 1]] = data;
}

/**
 * The file at path in tree, or undefined.
 * @param {Tree} tree @param {string} path
 * @returns {Uint8Array|string|undefined}
 */
export function get(tree, path) {
  /** @type {any} */
  let node = tree;
  for (const part of path.split('/')) {
    if (node === undefined || typeof node !== 'object' || node instanceof Uint8Array) return undefined;
    node = node[part];
  }
  return node instanceof Uint8Array || typeof node === 'string' ? node : undefined;
}

/**
 * Runs clang (or an LLVM tool with runLLVM) on files; never throws for a
 * failed compile: ok says how it went and messages is what it printed.
 * @param {(args: string[], files: Tree, options: object) => Promise<Tree>|Tree|undefined} run
 * @param {string[]} args @param {Tree} files
 * @param {(event: {totalLength: number, doneLength: number}) => void} [progress] how the
 *   compiler's files come in, the first time (by default, not said)
 * @returns {Promise<{ok: boolean, files: Tree, messages: string}>}
 */
export async function runTool(run, args, files, progress = () => {}) {
  /** @type {Uint8Array[]} */
  const printed = [];
  const keep = (/** @type {Uint8Array|null} */ bytes) => { if (bytes) printed.push(bytes.slice()); };
  let ok = true;
  /** @type {Tree} */
  let out = {};
  try {
    out = (await run(args, files, { stdout: keep, stderr: keep, decodeASCII: false, fetchProgress: progress })) || {};
  } catch (error) {
    const failed = /** @type {{code?: number, files?: Tree}} */ (error);
    if (typeof failed.code !== 'number') throw error;
    ok = false;
    out = failed.files || {};
  }
  return { ok, files: out, messages: new TextDecoder().decode(concat(printed)) };
}

/** @param {Uint8Array[]} parts */
function concat(parts) {
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { all.set(p, at); at += p.length; }
  return all;
}

/**
 * clang's and the linker's messages as diagnostics, in order: "FILE:L:C:
 * SEVERITY: MESSAGE" with its place, any other "error:" or "warning:" line
 * (the linker's, a fatal one) without. Notes and the lines that quote the
 * source are left out.
 * @param {string} text
 * @returns {Diagnostic[]}
 */
export function parseDiagnostics(text) {
  /** @type {Diagnostic[]} */
  const found = [];
  for (const line of text.split('\n')) {
    const placed = /^(.+?):(\d+):(\d+): (error|warning|fatal error): (.*)$/.exec(line);
    if (placed) {
      found.push({ file: placed[1], line: Number(placed[2]), column: Number(placed[3]),
        severity: placed[4] === 'warning' ? 'warning' : 'error', message: placed[5] });
      continue;
    }
    const bare = /^(?:.*?: )?(error|warning): (.*)$/.exec(line);
    if (bare) found.push({ file: null, line: null, column: null, severity: bare[1], message: bare[2] });
  }
  return found;
}

// Descriptor 1 or 2 of a run: every byte up to limit, then a cut.
/** @param {any} Fd the shim's descriptor class */
function outputClass(Fd) {
  return class Output extends Fd {
    /** @param {number} limit */
    constructor(limit) {
      super();
      this.limit = limit;
      /** @type {Uint8Array[]} */
      this.parts = [];
      this.size = 0;
      this.cut = false;
    }

    /** @param {Uint8Array} data */
    fd_write(data) {
      const room = this.limit - this.size;
      if (data.length > room) {
        this.parts.push(data.slice(0, Math.max(0, room)));
        this.size = this.limit;
        this.cut = true;
        throw new OutputLimit();
      }
      this.parts.push(data.slice());
      this.size += data.length;
      return { ret: 0, nwritten: data.length };
    }

    text() { return new TextDecoder().decode(concat(this.parts)); }
  };
}


// Thrown through the program when its output passes the limit: it ends the run.
class OutputLimit extends Error {}

/**
 * Runs a WASI program to its end on in-memory files: its arguments,
 * standard input and the files under one folder, "/" (names with "/" in
 * folders of their own), which it may read and write; the files it leaves
 * in "/" itself are returned. The run is synchronous: a Worker, which the caller can end, is
 * the place for a program that may not stop.
 * @param {any} shim the module of @bjorn3/browser_wasi_shim
 * @param {WebAssembly.Module} module
 * @param {{args: string[], stdin?: string|Uint8Array, files?: Map<string, Uint8Array>,
 *   outputLimit?: number}} run
 * @returns {{status: number|null, stdout: string, stderr: string, files: Map<string, Uint8Array>,
 *   trap: string|null, cut: boolean}}
 *   status null when the run did not end by itself: trap says why (the
 *   trap's message, or that the output passed the limit, cut true)
 */
export function runWasi(shim, module, run) {
  const { WASI, File, Directory, OpenFile, PreopenDirectory, WASIProcExit } = shim;
  const Output = outputClass(shim.Fd);
  const limit = run.outputLimit ?? 64 << 20;
  const stdin = typeof run.stdin === 'string' ? new TextEncoder().encode(run.stdin) : run.stdin || new Uint8Array();
  const stdout = new Output(limit);
  const stderr = new Output(1 << 20);
  const folder = new PreopenDirectory('/', new Map());
  for (const [name, data] of run.files || new Map()) {
    const parts = name.split('/');
    let contents = folder.dir.contents;
    for (const part of parts.slice(0, -1)) {
      if (!contents.has(part)) contents.set(part, new Directory(new Map()));
      contents = contents.get(part).contents;
    }
    contents.set(parts[parts.length - 1], new File(data));
  }
  const wasi = new WASI(run.args, [], [new OpenFile(new File(stdin)), stdout, stderr, folder], { debug: false });
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
  /** @type {number|null} */
  let status = null;
  /** @type {string|null} */
  let trap = null;
  try {
    // wasi.start catches the program's exit; the status it returns is the exit's.
    wasi.inst = /** @type {any} */ (instance);
    /** @type {any} */ (instance.exports)._start();
    status = 0;
  } catch (error) {
    if (error instanceof WASIProcExit) status = /** @type {{code: number}} */ (error).code;
    else if (error instanceof OutputLimit) trap = `the output passed ${limit} bytes`;
    else if (error instanceof WebAssembly.RuntimeError || error instanceof RangeError) trap = error.message;
    else throw error;
  }
  /** @type {Map<string, Uint8Array>} */
  const files = new Map();
  for (const [name, inode] of folder.dir.contents) {
    if (inode instanceof File) files.set(name, inode.data);
  }
  return { status, stdout: stdout.text(), stderr: stderr.text(), files, trap, cut: stdout.cut };
}
