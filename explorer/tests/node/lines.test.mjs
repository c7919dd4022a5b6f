// Walking a run line by line (web/src/lines.js) on a small run made up
// here: the walk visits every line of every call that has lines, skips a
// call with none, shows a step without lines whole, and crosses steps both
// ways; the file, the innermost loop's iteration, the writes and the lines
// run before each position are the ones the run says.
//
// Then each tab's run of its test input, from EXPLORE (the build's explore
// command): its calls' lines fit what the walk reads, and Next line walks
// every one of them once, in order, through the steps the page makes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  nextLine, previousLine, runHasLines, fileAt, iterationAt, iterationText, writesAt, ranBefore, lineNumber,
  placeNumbered,
} from '../../web/src/lines.js';
import { dijkstraSteps } from '../../web/src/dijkstra.js';
import { avlSteps } from '../../web/src/avl.js';
import { convertSteps } from '../../web/src/convert.js';
import { binarySteps } from '../../web/src/binary.js';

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
  let at = walk[0];
  const forward = [];
  for (let to = nextLine(callsOf, count, at); to; to = nextLine(callsOf, count, at)) {
    forward.push(to);
    at = to;
  }
  assert.deepEqual(forward, walk.slice(1));
  const backward = [];
  for (let to = previousLine(callsOf, count, at); to; to = previousLine(callsOf, count, at)) {
    backward.push(to);
    at = to;
  }
  assert.deepEqual(backward, walk.slice(0, -1).reverse());
});

test('a whole step stands after its last line: Next line goes on to the next step, Back line to its last line', () => {
  const place = (step, c, index) => ({ step, place: c === null ? null : { call: c, index } });
  const cases = [
    // [from, next, previous]
    [place(0, null), place(1, null), place(0, 2, 1)],
    [place(1, null), place(2, 1, 0), place(0, 2, 1)],
    [place(2, null), place(3, 0, 0), place(2, 1, 11)],
    [place(2, 1, 0), place(2, 1, 1), place(1, null)],
    [place(3, null), null, place(3, 0, 0)],
    [place(3, 0, 0), null, place(2, 1, 11)],
    [place(0, 0, 0), place(0, 0, 1), null],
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
  // A line's number in its step names it again, as a link carries it.
  for (const calls of steps) {
    let n = 0;
    calls.forEach((c, call) => (c.lines ? c.lines.order : []).forEach((_, index) => {
      n++;
      assert.deepEqual(placeNumbered(calls, n), { call, index });
      assert.equal(lineNumber(calls, { call, index }).at, n);
    }));
    assert.equal(placeNumbered(calls, n + 1), null);
    assert.equal(placeNumbered(calls, 0), null);
  }
});

const inputs = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'input');
const runs = [
  ['dijkstra', fs.readFileSync(path.join(inputs, 'builtin.matrix'), 'utf8'), dijkstraSteps],
  ['avl', fs.readFileSync(path.join(inputs, 'builtin.keys'), 'utf8'), avlSteps],
  ['convert', fs.readFileSync(path.join(inputs, 'strings.txt'), 'utf8'), convertSteps],
  ['binary', '0 1 5 1024 -3\n', binarySteps],
];

test('each tab\'s recorded lines fit what the walk reads, and Next line walks them all once, in order', () => {
  assert.ok(process.env.EXPLORE, 'EXPLORE names no explore command to run');
  for (const [command, input, makeSteps] of runs) {
    const data = JSON.parse(execFileSync(process.env.EXPLORE, [command, '--json'], { input, encoding: 'utf8' }));
    const shown = makeSteps(data);
    const lists = shown.map((s) => [...(s.calls || []), ...(s.ownCalls || [])]);
    const calls = lists.flat();
    if (calls.every((c) => c.lines === null)) continue; // a build without line traces
    for (const [k, call] of calls.entries()) {
      const lines = call.lines;
      if (!lines) continue;
      const where = `${command}, call ${k} ${call.text}`;
      const n = lines.order.length;
      // A call the driver made walks from the driver's lines before it.
      assert.ok([call.path, call.driver && call.driver.path].includes(lines.files[0]),
        `${where}: files[0], ${lines.files[0]}, is the call's own file or its driver's`);
      for (const [at, file] of lines.switches) assert.ok(at >= 0 && at < n && file < lines.files.length, where);
      for (const w of lines.writes) assert.ok(w.at >= 0 && w.at < n, `${where}: a write at ${w.at} of ${n}`);
      for (const loop of lines.loops) {
        assert.ok(loop.starts.length > 0 && loop.starts.every((s, i) => s >= 0 && (i === 0 || s > loop.starts[i - 1])) &&
          loop.starts[loop.starts.length - 1] < loop.end && loop.end <= n, `${where}: loop ${JSON.stringify(loop)}`);
        assert.equal(lines.order[loop.starts[0]], loop.line, `${where}: the loop's run starts at its first line`);
      }
    }
    // Every position, step by step and call by call; a step without lines
    // is one position, shown whole.
    const expected = [];
    lists.forEach((list, step) => {
      const before = expected.length;
      list.forEach((c, call) => (c.lines ? c.lines.order : []).forEach((_, index) =>
        expected.push({ step, place: { call, index } })));
      if (expected.length === before) expected.push({ step, place: null });
    });
    const walked = [];
    const callsOf = (s) => lists[s];
    for (let at = nextLine(callsOf, lists.length, expected[0]); at; at = nextLine(callsOf, lists.length, at)) {
      walked.push(at);
    }
    assert.deepEqual(walked, expected.slice(1), command);
  }
});
