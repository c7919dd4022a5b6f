// The JSON of `explore program NAME --json`, described once: the program's
// main run whole, its output and exit status, and the one step that holds
// main's call, whose lines' writes to "output" are what each line printed.
import { object, array, string, number, boolean, oneOf } from './shape.js';
import { callShape } from './call_json.js';

export const programShape = object({
  ok: boolean,
  command: oneOf('program'),
  program: oneOf('Orrinvale', 'Ketterby', 'Fallowick', 'Wendlecrest', 'Hestergrove', 'Marrowfen', 'Quillstep',
    'Brindlecot', 'Pellimore'),
  path: string,
  output: string,
  status: number,
  steps: array(object({ caption: string, calls: array(callShape) })),
});

/** @typedef {import('./shape_types').Infer<typeof programShape>} ProgramRun */
