// The shape of one call in the recorder's JSON, shared by every command:
// the function, where its source is, the call as written, what it gave,
// the function whose body made it (null when the explorer made it), and
// the lines it ran (null when the build keeps no line traces).
import { object, array, tuple, string, number, nothing, either, optional } from './shape.js';

// Every line that started during the call, in the order it ran, into the
// functions it called too; switches are [index in order, index in files]
// where the file changes (files[0] is the call's own path); each run of a
// loop has its first line, the index each iteration starts at and the
// index its run ends at (exclusive), and for a run cut by the lines' start
// or end (a call the driver made inside its loop) how many iterations ran
// before them (first) and in all (of); writes are what the line at index
// "at" stored into a structure the recorder reads.
export const linesShape = object({
  files: array(string),
  order: array(number),
  switches: array(tuple(number, number)),
  loops: array(object({ line: number, starts: array(number), end: number, first: optional(number),
    of: optional(number) })),
  writes: array(object({ at: number, slot: string, value: string })),
  // From index at on the running frame is depth deep: a call of a function
  // (by its place in functions) entered there, or a return to that depth;
  // the frames open where the lines start (a step's part of a longer call)
  // stand at 0.
  functions: array(string),
  frames: array(either(tuple(number, number, number), tuple(number, number))),
  // Each local's declaration ("uint32_t size") and its place among the
  // parameters (0 for none); each store to one, in the frame running at its
  // index: the index, the local by its place in names, the value stored.
  names: array(tuple(string, number)),
  locals: array(tuple(number, number, string)),
  // In a part of a longer trace, how many of the first locals are the
  // values it opens with, stored before it.
  carried: optional(number),
});

export const callShape = object({
  name: string,
  path: string,
  text: string,
  result: either(string, nothing),
  driver: either(nothing, object({ name: string, path: string, line: either(number, nothing) })),
  lines: either(nothing, linesShape),
});
