// Long runs off the page's thread: a worker of its own instantiates the
// recorder's module again, from its loader's text and the module the page
// compiled, so the page answers clicks and keys while a large input runs,
// and Stop ends the run at once (that worker goes; the next run starts
// another). Where the loader's text cannot be had (the page's files opened
// from file://, where a script cannot read another), there is no worker
// and every run is the page's own.
import { answerOf } from './recorder.js';

/**
 * @typedef {object} Background
 * @property {(command: string, text: string, source: string) => BackgroundRun} run
 */

/**
 * @typedef {object} BackgroundRun
 * @property {Promise<any>} result the run's JSON, read; null when stopped
 * @property {() => void} stop
 */

// The worker's script: answerOf's own text, and the messages.
const script = `const answerOf = ${answerOf.toString()};
let module = null;
self.onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'load') {
    (0, eval)(message.loader);
    module = await self.createExplorer({ instantiateWasm(imports, done) {
      WebAssembly.instantiate(message.module, imports).then((instance) => done(instance, message.module));
      return {};
    } });
    postMessage({ type: 'ready' });
    return;
  }
  postMessage({ type: 'done', json: answerOf(module, message.command, message.text, message.source) });
};`;

/**
 * The loader's text: the one file's inline script, or explorer.js read
 * over http; null when neither can be had.
 * @returns {Promise<string | null>}
 */
async function loaderText() {
  const scripts = [...document.scripts];
  const inline = scripts.find((s) => !s.src && s.textContent && s.textContent.trimStart().startsWith('var createExplorer'));
  if (inline) return inline.textContent;
  const loader = scripts.find((s) => /\/explorer\.js$/.test(s.src));
  if (!loader || !/^https?:/.test(loader.src)) return null;
  try {
    const response = await fetch(loader.src);
    return response.ok ? await response.text() : null;
  } catch {
    return null;
  }
}

/**
 * The page's background, or null when it cannot have one.
 * @param {WebAssembly.Module} module the recorder's, compiled
 * @returns {Promise<Background | null>}
 */
export async function makeBackground(module) {
  const loader = await loaderText();
  if (loader === null || typeof Worker !== 'function') return null;
  const url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
  /** @type {Promise<Worker> | null} */
  let warm = null;
  /** @returns {Promise<Worker>} */
  const start = () => new Promise((resolve, reject) => {
    const worker = new Worker(url);
    worker.onmessage = (event) => {
      if (event.data.type === 'ready') resolve(worker);
    };
    worker.onerror = (event) => reject(new Error(event.message || 'the background worker failed'));
    worker.postMessage({ type: 'load', loader, module });
  });
  return {
    run(command, text, source) {
      const worker = warm || start();
      warm = null;
      /** @type {(value: any) => void} */
      let settle = () => {};
      let stopped = false;
      let done = false;
      const result = new Promise((resolve, reject) => {
        settle = resolve;
        worker.then((w) => {
          if (stopped) return;
          w.onmessage = (event) => {
            // Kept warm for the next run.
            done = true;
            warm = Promise.resolve(w);
            resolve(JSON.parse(event.data.json));
          };
          w.onerror = (event) => reject(new Error(event.message || 'the run failed'));
          w.postMessage({ type: 'run', command, text, source });
        }, reject);
      });
      return {
        result,
        stop() {
          if (done) return;
          stopped = true;
          worker.then((w) => w.terminate(), () => {});
          settle(null);
        },
      };
    },
  };
}
