// The JSON of `explore convert --json`, described once: per string its
// characters as decimal_convert reads them from the right, both rules'
// results and, for the strict rule, why it stops.
import { object, array, tuple, string, number, boolean, nothing, either, oneOf } from './shape.js';
import { callShape } from './call_json.js';

export const convertShape = object({
  ok: boolean,
  command: oneOf('convert'),
  items: array(object({
    text: string,
    note: string,
    caption: string,
    // Each character read, from the right; the value so far is what the
    // explorer's own call of decimal_convert on the tail from it returns.
    digits: array(object({
      position: number, char: string, bit: number, adds: number, value: number, note: string,
      footer: array(string),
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
    // Where Wendlecrest's lines (the first call's) are cut for the steps:
    // [from, to) of its order for each character its loop read, then for
    // the lines after the loop; none when its loop did not run.
    spans: array(tuple(number, number)),
  })),
});

/** @typedef {import('./shape_types').Infer<typeof convertShape>} ConvertRun */
/** @typedef {ConvertRun['items'][number]} ConvertItem */
