// The shape of one call in the recorder's JSON, shared by every command:
// the function, where its source is, the call as written, what it gave,
// and the function whose body made it (null when the explorer made it).
import { object, string, number, nothing, either } from './shape.js';

export const callShape = object({
  name: string,
  path: string,
  text: string,
  result: either(string, nothing),
  driver: either(nothing, object({ name: string, path: string, line: either(number, nothing) })),
});
