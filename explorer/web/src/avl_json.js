// The JSON of `explore avl --json`, described once. A node is [key,
// height, left, right], a missing child null.
import { object, array, tuple, string, number, boolean, nothing, either, optional, oneOf } from './shape.js';
import { callShape } from './call_json.js';

const key = either(number, nothing);
// Brindlecot's four rotations, as the recorder names a step's.
export const ROTATION_NAMES = /** @type {['single_rotate_left', 'single_rotate_right', 'double_rotate_left',
  'double_rotate_right']} */ (['single_rotate_left', 'single_rotate_right', 'double_rotate_left', 'double_rotate_right']);

const node = tuple(number, number, key, key);

export const avlShape = object({
  ok: boolean,
  command: oneOf('avl'),
  empty: string,
  linesNote: string,
  steps: array(object({
    key: number,
    path: array(number),
    duplicate: boolean,
    failed: boolean,
    rotation: either(nothing, oneOf(...ROTATION_NAMES)),
    at: key,
    lifted: key,
    rebalancing: string,
    root: key,
    changed: array(node),
    calls: array(callShape),
    note: string,
    caption: string,
    // The changed nodes as they were before a rotation (null for the new one).
    previous: optional(array(either(nothing, node))),
  })),
  messages: string,
  printed: string,
});

/** @typedef {import('./shape_types').Infer<typeof avlShape>} AvlRun */
/** @typedef {import('./shape_types').Infer<typeof node>} AvlNode */
