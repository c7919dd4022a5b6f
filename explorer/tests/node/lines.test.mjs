// Walking a run line by line (web/src/lines.js) on a small run made up
// here: the walk visits every line of every call that has lines, skips a
// call with none, shows a step without lines whole, and crosses steps both
// ways; the file, the innermost loop's iteration, the writes and the lines
// run before each position are the ones the run says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  nextLine, previousLine, runHasLines, fileAt, iterationAt, iterationText, writesAt, ranBefore, lineNumber,
} from '../../web/src/lines.js';

const call = (name, lines) => ({ name, path: 'a.cpp', text: `${name}()`, result: null, driver: null,
  ...(lines === undefined ? {} : { lines }) });
const plain = (order, writes = []) => ({ files: ['a.cpp'], order, switches: [], loops: [], writes });

// D runs a loop on line 21 twice; each iteration calls into b.cpp, whose
// loop on line 5 runs twice.
const d = {
  files: ['a.cpp', 'b.cpp'],
  order: [20, 21, 5, 6, 5, 22, 21, 5, 6, 5, 22, 23],
  switches: [[2, 1], [5, 0], [7, 1], [10, 0]],
  loops: [{ line: 21, starts: [1, 6], end: 11 }, { line: 5, starts: [2, 4], end: 5 },
    { line: 5, starts: [7, 9], end: 10 }],
  writes: [{ at: 3, slot: 'd[1]', value: '7' }, { at: 8, slot: 'd[2]', value: '9' }, { at: 8, slot: 'p[0]', value: '1' }],
};
const steps = [
  [call('A', plain([10, 11, 12], [{ at: 1, slot: 'd[0]', value: '0' }])), call('N', null), call('B', plain([40, 41]))],
  [call('M', null)],
  [call('C'), call('D', d), call('E', plain([]))],
  [call('F', plain([30]))],
];
const callsOf = (s) => steps[s];
const count = steps.length;

// Every position of the run in order, from the first step's first line.
const walk = [
  [0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 2, 0], [0, 2, 1],
  [1, null],
  ...d.order.map((_, p) => [2, 1, p]),
  [3, 0, 0],
].map(([step, c, index]) => ({ step, place: c === null ? null : { call: c, index } }));

test('Next line walks every line of every call with lines, and Back line walks it back', () => {
  let at = { step: 0, place: null };
  const forward = [];
  for (let to = nextLine(callsOf, count, at); to; to = nextLine(callsOf, count, at)) {
    forward.push(to);
    at = to;
  }
  assert.deepEqual(forward, walk);
  const backward = [];
  for (let to = previousLine(callsOf, count, at); to; to = previousLine(callsOf, count, at)) {
    backward.push(to);
    at = to;
  }
  assert.deepEqual(backward, walk.slice(0, -1).reverse());
});

test('from a whole step, Next line is its first line and Back line the step before\'s last', () => {
  const cases = [
    // [from, next, previous]
    [{ step: 0, place: null }, { step: 0, place: { call: 0, index: 0 } }, null],
    [{ step: 1, place: null }, { step: 2, place: { call: 1, index: 0 } }, { step: 0, place: { call: 2, index: 1 } }],
    [{ step: 2, place: null }, { step: 2, place: { call: 1, index: 0 } }, { step: 1, place: null }],
    [{ step: 3, place: null }, { step: 3, place: { call: 0, index: 0 } }, { step: 2, place: { call: 1, index: 11 } }],
    [{ step: 3, place: { call: 0, index: 0 } }, null, { step: 2, place: { call: 1, index: 11 } }],
  ];
  for (const [from, next, previous] of cases) {
    assert.deepEqual(nextLine(callsOf, count, from), next, `next from ${JSON.stringify(from)}`);
    assert.deepEqual(previousLine(callsOf, count, from), previous, `back from ${JSON.stringify(from)}`);
  }
});

test('a run has lines when one call has any: null, absent and empty ones are none', () => {
  const none = [[call('A', null), call('B')], [], [call('C', plain([]))]];
  assert.equal(runHasLines((s) => none[s], none.length), false);
  none[2].push(call('D', plain([1])));
  assert.equal(runHasLines((s) => none[s], none.length), true);
  assert.equal(runHasLines(callsOf, count), true);
  // Without lines the walk still moves a step at a time, each shown whole.
  assert.deepEqual(nextLine((s) => none[s], 2, { step: 0, place: null }), { step: 1, place: null });
});

test('each position\'s file, innermost loop iteration and writes are the run\'s', () => {
  // [index, file, iteration of the innermost loop as [loop line, k, n]]
  const expected = [
    [0, 'a.cpp', null], [1, 'a.cpp', [21, 1, 2]], [2, 'b.cpp', [5, 1, 2]], [3, 'b.cpp', [5, 1, 2]],
    [4, 'b.cpp', [5, 2, 2]], [5, 'a.cpp', [21, 1, 2]], [6, 'a.cpp', [21, 2, 2]], [7, 'b.cpp', [5, 1, 2]],
    [8, 'b.cpp', [5, 1, 2]], [9, 'b.cpp', [5, 2, 2]], [10, 'a.cpp', [21, 2, 2]], [11, 'a.cpp', null],
  ];
  for (const [p, file, loop] of expected) {
    assert.equal(fileAt(d, p), file, `file at ${p}`);
    const at = iterationAt(d, p);
    assert.deepEqual(at && [at.line, at.iteration, at.of], loop, `iteration at ${p}`);
  }
  assert.equal(iterationText(iterationAt(d, 4)), 'iteration 2 of 2');
  assert.deepEqual(writesAt(d, 8).map((w) => w.slot), ['d[2]', 'p[0]']);
  assert.deepEqual(writesAt(d, 3), [{ at: 3, slot: 'd[1]', value: '7' }]);
  assert.deepEqual(writesAt(d, 4), []);
  // The switches in any order name the same files.
  const shuffled = { ...d, switches: [...d.switches].reverse() };
  assert.deepEqual(d.order.map((_, p) => fileAt(shuffled, p)), d.order.map((_, p) => fileAt(d, p)));
});

test('the lines run before a position are the earlier calls\' and its own call\'s, by file', () => {
  const asObject = (ran) => Object.fromEntries([...ran].map(([file, lines]) => [file, [...lines].sort((a, b) => a - b)]));
  assert.deepEqual(asObject(ranBefore(steps[0], { call: 0, index: 0 })), {});
  assert.deepEqual(asObject(ranBefore(steps[0], { call: 2, index: 1 })), { 'a.cpp': [10, 11, 12, 40] });
  assert.deepEqual(asObject(ranBefore(steps[2], { call: 1, index: 4 })), { 'a.cpp': [20, 21], 'b.cpp': [5, 6] });
  assert.deepEqual(lineNumber(steps[0], { call: 2, index: 1 }), { at: 5, of: 5 });
  assert.deepEqual(lineNumber(steps[2], { call: 1, index: 4 }), { at: 5, of: 12 });
});
