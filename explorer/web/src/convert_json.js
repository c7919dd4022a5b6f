// The JSON of `explore convert --json`, described once: per string its
// characters as decimal_convert reads them from the right, both rules'
// results and, for the strict rule, why it stops.
import { object, array, string, number, boolean, nothing, either, oneOf } from './shape.js';
import { callShape, linesShape } from './call_json.js';

export const convertShape = object({
  ok: boolean,
  command: oneOf('convert'),
  items: array(object({
    text: string,
    note: string,
    caption: string,
    digits: array(object({
      position: number, char: string, bit: number, adds: number, value: number, note: string,
      footer: array(string), calls: array(callShape),
      // The lines of Wendlecrest's call (the first of the string's calls)
      // that reading this character ran.
      lines: either(nothing, linesShape),
    })),
    lenient: number,
    strict: number,
    stop: either(nothing, object({ reason: oneOf('foreign', 'too_long'), position: either(number, nothing),
      note: string })),
    error: either(nothing, string),
    lenientLine: string,
    strictLine: string,
    footer: array(string),
    calls: array(callShape),
  })),
});

/** @typedef {import('./shape_types').Infer<typeof convertShape>} ConvertRun */
/** @typedef {ConvertRun['items'][number]} ConvertItem */
