// What a save of many steps is made of: the range typed in From step and
// To step, read strictly (each bad field named), and the frames of a GIF
// at Play's speeds, whose delays give each step exactly its time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readRange, motionTimes, stepDelay, SHORTEST } from '../../web/src/save_plan.js';

test('a range of steps is read strictly, each bad field named', () => {
  const cases = [
    // from, to, total: the range from 0, or the field and the message
    ['', '', 6, { from: 0, to: 5 }],
    [' 3 ', '7', 9, { from: 2, to: 6 }],
    ['2', '', 6, { from: 1, to: 5 }],
    ['', '2', 6, { from: 0, to: 1 }],
    ['4', '4', 6, { from: 3, to: 3 }],
    ['1,000', '10,253', 10253, { from: 999, to: 10252 }],
    ['1', '1', 1, { from: 0, to: 0 }],
    ['0', '', 6, ['from', 'From step 0 is out of range: the run has 6 steps, type one from 1 to 6.']],
    ['', '7', 6, ['to', 'To step 7 is out of range: the run has 6 steps, type one from 1 to 6.']],
    ['-1', '', 6, ['from', 'From step -1 is out of range: the run has 6 steps, type one from 1 to 6.']],
    ['x', '9', 6, ['from', 'From step "x" is not a whole number: type one from 1 to 6.']],
    ['2', '3.5', 6, ['to', 'To step "3.5" is not a whole number: type one from 1 to 6.']],
    ['2', '1e1', 6, ['to', 'To step "1e1" is not a whole number: type one from 1 to 6.']],
    ['5', '2', 6, ['from', 'From step 5 comes after to step 2: make From step the earlier.']],
    ['', '2', 1, ['to', 'To step 2 is out of range: the run has 1 step, step 1.']],
    ['', '', 10253, { from: 0, to: 10252 }],
    ['20000', '', 10253, ['from', 'From step 20000 is out of range: the run has 10,253 steps, type one from 1 to 10,253.']],
  ];
  for (const [from, to, total, expected] of cases) {
    const got = readRange(from, to, total);
    const wanted = Array.isArray(expected) ? { error: expected[1], field: expected[0] } : expected;
    assert.deepEqual(got, wanted, `"${from}" to "${to}" of ${total}`);
  }
});

test('at every speed each step takes its time in all, its motion in frames of a GIF\'s delays', () => {
  // A step's time in hundredths, the nearest to Play's: the page's speeds,
  // then others, down to the shortest a GIF keeps.
  const times = [[1, 100], [2, 50], [4, 25], [10, 10], [30, 3], [15, 7], [0.3, 333], [60, 2], [200, SHORTEST]];
  for (const [rate, whole] of times) {
    assert.equal(stepDelay(rate), whole, `a step at ${rate} steps/s`);
    // The motions Play shows (400 ms with a move, 300 without, shorter
    // when fast) and others.
    for (const ms of [400, 300, 400 * Math.min(1, 2 / rate), 300 * Math.min(1, 2 / rate), 0, 10, 49, 75, 1000, 5000]) {
      const { still, between } = motionTimes(rate, ms);
      const where = `${ms} ms at ${rate} steps/s`;
      assert.equal(still + between.reduce((sum, [, delay]) => sum + delay, 0), whole, `${where}: the step's time`);
      assert.ok(still >= SHORTEST && between.every(([, delay]) => delay >= SHORTEST), `${where}: no frame too short`);
      assert.ok(between.every(([t], k) => t > 0 && t < 1 && (k === 0 || t > between[k - 1][0])), `${where}: t rises inside (0, 1)`);
      // About a frame each 80 ms of the motion, as room allows.
      assert.ok(between.length <= Math.max(0, Math.round(ms / 80) - 1), `${where}: ${between.length} frames`);
    }
  }
  // At 2 steps/s a 400 ms move is 4 frames of 8 hundredths, after the
  // step before has stood 18; a 300 ms change 3 of 8 (7.5, rounded) after 26.
  assert.deepEqual(motionTimes(2, 400), { still: 18, between: [1, 2, 3, 4].map((i) => [i / 5, 8]) });
  assert.deepEqual(motionTimes(2, 300), { still: 26, between: [1, 2, 3].map((i) => [i / 4, 8]) });
  // At 30 steps/s (27 ms) a motion is too short for a frame of its own.
  assert.deepEqual(motionTimes(30, 400 * 2 / 30), { still: 3, between: [] });
});
