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
 * One run in a module, its answer as JSON text. The input goes into the
 * module's memory with its length, so every character of it, a NUL too,
 * reaches the readers; the answer, which can be tens of megabytes, is
 * decoded by its length rather than searched for its end. Self-contained:
 * the background worker runs this function's own text.
 * @param {any} module the Emscripten module
 * @param {string} command
 * @param {string} text
 * @param {string} source
 * @returns {string}
 */
export function answerOf(module, command, text, source) {
  const size = module.lengthBytesUTF8(text);
  const buffer = module._malloc(size + 1);
  try {
    module.stringToUTF8(text, buffer, size + 1);
    const answer = module.ccall('explorer_run', 'number', ['string', 'number', 'number', 'string'],
      [command, buffer, size, source]);
    return new TextDecoder().decode(module.HEAPU8.subarray(answer, answer + module._explorer_answer_size()));
  } finally {
    module._free(buffer);
  }
}

/**
 * @param {any} module the Emscripten module
 * @returns {Recorder}
 */
export function makeRecorder(module) {
  const builtin = module.cwrap('explorer_builtin', 'string', ['string']);
  const sources = module.cwrap('explorer_sources', 'string', []);
  const limit = JSON.parse(module.cwrap('explorer_input_limit', 'string', [])());
  return {
    run: (command, text, source) => JSON.parse(answerOf(module, command, text, source)),
    builtin: (command) => builtin(command),
    sources: () => JSON.parse(sources()),
    limit,
  };
}
