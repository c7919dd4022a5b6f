// The Worker that runs a built explore for run.mjs's runInWorker: one
// message in ({wasm, request, shimUrl}), one result out, in a page's
// module Worker or a node worker thread alike.
import { runExplore } from './run.mjs';

/** @param {{wasm: Uint8Array|WebAssembly.Module, request: import('./run.mjs').Request, shimUrl: string}} message */
async function answer(message) {
  const shim = await import(message.shimUrl);
  const module = message.wasm instanceof WebAssembly.Module ? message.wasm : await WebAssembly.compile(message.wasm);
  return runExplore(shim, module, message.request);
}

if (typeof process === 'undefined') {
  self.onmessage = async (event) => self.postMessage(await answer(event.data));
} else {
  const { parentPort } = await import('node:worker_threads');
  parentPort?.once('message', async (message) => parentPort.postMessage(await answer(message)));
}
