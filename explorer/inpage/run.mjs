// Runs a built `explore` on a learner's input, where a version that never
// stops or traps cannot hurt its caller: in a Worker (a page's, or a node
// worker thread: one code path), ended after a time limit, with its output
// capped and a trap reported as such. runExplore is the run itself, for the
// Worker (worker.mjs) or a caller that takes the risk.
import { runWasi } from './toolchain.mjs';

/**
 * @typedef {{args: string[], input?: string, outputLimit?: number}} Request
 *   args: explore's arguments after its name (["dijkstra", "--json"]);
 *   input: its standard input
 * @typedef {{status: number|null, stdout: string, stderr: string, trap: string|null,
 *   cut: boolean, timedOut: boolean}} Ran
 *   status: the exit status, null when the run did not end by itself; trap:
 *   why not (the trap's message, the output's limit, the time limit)
 */

/**
 * Runs explore to its end, here and now.
 * @param {any} shim the module of @bjorn3/browser_wasi_shim
 * @param {WebAssembly.Module} module the built explore
 * @param {Request} request
 * @returns {Ran}
 */
export function runExplore(shim, module, request) {
  const ran = runWasi(shim, module, { args: ['explore', ...request.args], stdin: request.input || '',
    outputLimit: request.outputLimit });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr, trap: ran.trap, cut: ran.cut, timedOut: false };
}

/**
 * Runs explore in a Worker of its own, ended after timeLimit milliseconds.
 * @param {Uint8Array|WebAssembly.Module} wasm the built explore
 * @param {Request} request
 * @param {{shimUrl: string|URL, timeLimit?: number}} options shimUrl: where
 *   the Worker imports @bjorn3/browser_wasi_shim from (its dist/index.js)
 * @returns {Promise<Ran>}
 */
export async function runInWorker(wasm, request, { shimUrl, timeLimit = 5000 }) {
  const script = new URL('./worker.mjs', import.meta.url);
  const message = { wasm, request, shimUrl: String(shimUrl) };
  /** @type {{post: (m: any) => void, end: () => void, on: (done: (r: any) => void, failed: (e: any) => void) => void}} */
  let worker;
  if (typeof Worker === 'function' && typeof process === 'undefined') {
    const w = new Worker(script, { type: 'module' });
    worker = { post: (m) => w.postMessage(m), end: () => w.terminate(),
      on: (done, failed) => { w.onmessage = (e) => done(e.data); w.onerror = (e) => failed(e.message); } };
  } else {
    const { Worker: NodeWorker } = await import('node:worker_threads');
    const w = new NodeWorker(script);
    worker = { post: (m) => w.postMessage(m), end: () => { w.terminate(); },
      on: (done, failed) => { w.on('message', done); w.on('error', (/** @type {Error} */ e) => failed(e.message)); } };
  }
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      worker.end();
      resolve({ status: null, stdout: '', stderr: '', cut: false, timedOut: true,
        trap: `stopped: still running after ${timeLimit / 1000} s` });
    }, timeLimit);
    worker.on((/** @type {Ran} */ ran) => {
      clearTimeout(timer);
      worker.end();
      resolve(ran);
    }, (/** @type {string} */ error) => {
      clearTimeout(timer);
      worker.end();
      resolve({ status: null, stdout: '', stderr: '', cut: false, timedOut: false, trap: String(error) });
    });
    worker.post(message);
  });
}
