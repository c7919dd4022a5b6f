// The JSON of `explore binary --json`, described once: per integer the
// divisions binary_convert makes into binary[] and the string it returns.
import { object, array, tuple, string, number, boolean, oneOf } from './shape.js';
import { callShape } from './call_json.js';

export const binaryShape = object({
  ok: boolean,
  command: oneOf('binary'),
  items: array(object({
    value: number,
    note: string,
    caption: string,
    endCaption: string,
    divisions: array(object({
      dividend: number, quotient: number, digit: number, note: string, footer: array(string),
    })),
    endNote: string,
    digits: string,
    failed: boolean,
    line: string,
    footer: array(string),
    calls: array(callShape),
    // Where binary_convert's lines (the first call's) are cut for the steps:
    // [from, to) of its order for each division, then for the lines after
    // the loop; none when its loop did not run.
    spans: array(tuple(number, number)),
  })),
});

/** @typedef {import('./shape_types').Infer<typeof binaryShape>} BinaryRun */
/** @typedef {BinaryRun['items'][number]} BinaryItem */
