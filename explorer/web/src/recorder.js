// The recorder: the programs' own functions compiled to WebAssembly
// (explorer.js), wrapped for the page. Every answer is JSON.

/**
 * @typedef {object} Recorder
 * @property {(command: string, text: string, source: string) => any} run
 * @property {(command: string) => string} builtin the programs' built-in data, as input
 * @property {() => any} sources the programs' files and where each function is in them
 * @property {{ bytes: number, error: string }} limit the readers' limit on an input, and what they say past it
 */

/**
 * @param {any} module the Emscripten module
 * @returns {Recorder}
 */
export function makeRecorder(module) {
  const runInModule = module.cwrap('explorer_run', 'number', ['string', 'number', 'number', 'string']);
  const decoder = new TextDecoder();
  const builtin = module.cwrap('explorer_builtin', 'string', ['string']);
  const sources = module.cwrap('explorer_sources', 'string', []);
  const limit = JSON.parse(module.cwrap('explorer_input_limit', 'string', [])());
  return {
    // The input goes into the module's memory with its length, so every
    // character of it, a NUL too, reaches the readers.
    run(command, text, source) {
      const size = module.lengthBytesUTF8(text);
      const buffer = module._malloc(size + 1);
      try {
        module.stringToUTF8(text, buffer, size + 1);
        // A run's answer can be tens of megabytes: decoded by its length,
        // not searched for its end.
        const answer = runInModule(command, buffer, size, source);
        return JSON.parse(decoder.decode(module.HEAPU8.subarray(answer, answer + module._explorer_answer_size())));
      } finally {
        module._free(buffer);
      }
    },
    builtin: (command) => builtin(command),
    sources: () => JSON.parse(sources()),
    limit,
  };
}
