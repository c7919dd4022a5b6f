// Every exercise level makes inputs that have the property it promises,
// as the recorder's own run of them shows: the rotation it forces, the
// tie, the node never reached, the negative weight the method trips on,
// the sum carried past INF, the foreign character, the string too long
// for the strict rule, the negative integer.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dijkstra } from '../../web/src/dijkstra.js';
import { avl } from '../../web/src/avl.js';
import { convert } from '../../web/src/convert.js';
import { binary } from '../../web/src/binary.js';

const explore = process.env.EXPLORE;
function run(command, text, source = 0) {
  assert.ok(explore, 'EXPLORE names no explore command to run');
  const options = command === 'dijkstra' ? ['--source', String(source)] : [];
  return JSON.parse(execFileSync(explore, [command, '--json', ...options], { input: text, encoding: 'utf8' }));
}

// What each level promises, read from the recorder's run.
const promises = {
  dijkstra: {
    'A tie': (d) => d.steps.some((s, k) => s.kind === 'visit' && d.steps[k - 1].memory.distances.some((v, i) =>
      i !== s.node && !d.steps[k - 1].memory.visited[i] && v === s.distance)),
    'A node that cannot be reached': (d) => d.distances.includes('INF'),
    'A negative weight': (d) => d.steps.some((s) => s.edges.some((e) => e.weight < 0 && e.outcome === 'visited')),
    // A distance past 2^31 - 1, which print_distance shows negative, then
    // a sum that would carry past INF.
    'A sum near INF': (d) => d.steps.some((s) => s.edges.some((e) => e.outcome === 'past_inf')) &&
      d.steps.some((s) => s.edges.some((e) => e.outcome === 'lowered' && e.after.startsWith('-'))),
  },
  avl: Object.fromEntries(['single_rotate_left', 'single_rotate_right', 'double_rotate_left', 'double_rotate_right']
    .map((name) => [name, (d) => d.steps.some((s) => s.rotation === name)])),
  convert: {
    'Binary digits only': (d) => d.items.every((i) => i.stop === null),
    'A character other than 0 and 1': (d) => d.items.some((i) => i.stop && i.stop.reason === 'foreign'),
    'Over 32 characters': (d) => d.items.some((i) => i.stop && i.stop.reason === 'too_long'),
  },
  binary: {
    'Small integers': (d) => d.items.every((i) => i.value >= 0 && i.digits.length <= 6),
    'Negative integers': (d) => d.items.some((i) => i.value < 0 && i.digits === ''),
  },
};

for (const technique of [dijkstra, avl, convert, binary]) {
  test(`${technique.command}: each exercise level keeps its promise`, () => {
    assert.ok(technique.exercises.length > 0);
    for (const [name, make, source] of technique.exercises) {
      const promise = technique.command === 'avl'
        ? promises.avl[name.split(': ')[1]] : promises[technique.command][name];
      assert.ok(promise, `no promise written for ${technique.command} "${name}"`);
      for (let k = 0; k < 40; k++) {
        const input = make();
        assert.ok(promise(run(technique.command, input, source || 0)), `${technique.command} "${name}": ${JSON.stringify(input)}`);
      }
    }
  });
}
