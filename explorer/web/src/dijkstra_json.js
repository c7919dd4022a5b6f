// The JSON of `explore dijkstra --json`, described once: the page's types
// come from it and the tests hold the command's output to it.
import { object, array, tuple, string, number, boolean, oneOf } from './shape.js';
import { callShape } from './call_json.js';

const calls = array(callShape);

export const dijkstraShape = object({
  ok: boolean,
  command: oneOf('dijkstra'),
  count: number,
  source: number,
  weights: array(number),
  lists: array(array(tuple(number, number))),
  listing: string,
  steps: array(object({
    kind: oneOf('seed', 'visit'),
    node: number,
    distance: string,
    slot: number,
    edges: array(object({
      note: string, from: number, to: number, weight: number, before: string, after: string,
      outcome: oneOf('lowered', 'visited', 'not_shorter', 'past_inf'), wrapped: boolean,
    })),
    calls,
    memory: object({
      changed: array(object({ array: oneOf('distances', 'visited', 'path'), slot: number })),
      distances: array(string),
      visited: array(number),
      path: array(number),
    }),
    block: string,
    note: string,
    caption: string,
  })),
  noCandidate: boolean,
  endCalls: calls,
  end: string,
  endCaption: string,
  order: array(number),
  distances: array(string),
  parents: array(number),
  pathArrows: string,
  pathPlain: string,
});

/** @typedef {import('./shape_types').Infer<typeof dijkstraShape>} DijkstraRun */
