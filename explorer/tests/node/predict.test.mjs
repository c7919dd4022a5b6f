// Predict mode's questions, held to the terminal's trace of the same run:
// each part takes the answer the trace gives and turns a wrong one down.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readPairs } from '../../web/src/ask.js';
import { dijkstra, dijkstraSteps } from '../../web/src/dijkstra.js';
import { avl, avlSteps } from '../../web/src/avl.js';
import { convert, convertSteps } from '../../web/src/convert.js';
import { binary, binarySteps } from '../../web/src/binary.js';

function explore(args, input) {
  assert.ok(process.env.EXPLORE, 'EXPLORE names no explore command to run');
  return execFileSync(process.env.EXPLORE, args, { input, encoding: 'utf8' });
}
const notes = (trace) => trace.split('\n').filter((l) => l.startsWith('#')).map((l) => l.replace(/^#\s*/, ''));
/** Inputs: each exercise level's, a few times over. */
const inputs = (technique) => technique.exercises.flatMap(([, make]) => Array.from({ length: 6 }, make));

test('pairs are read in any order and spacing, and nothing else is', () => {
  const cases = [['3=5, 4=INF', ['3=5', '4=INF']], ['4 = inf;3=5', ['3=5', '4=INF']], ['none', []], ['', []],
    ['1=-13 2=7', ['1=-13', '2=7']], ['1=007', ['1=7']], ['1=5,', null], ['x=5', null], ['1=5 and', null], ['1-5', null]];
  for (const [text, pairs] of cases) assert.deepEqual(readPairs(text), pairs, JSON.stringify(text));
});

test('dijkstra: the next node and the distances it lowers are the trace\'s', () => {
  for (const text of inputs(dijkstra)) {
    const steps = dijkstraSteps(JSON.parse(explore(['dijkstra', '--json'], text)));
    const visits = notes(explore(['dijkstra'], text)).filter((n) => n.startsWith('visit '));
    const asked = steps.filter((s) => s.ask);
    assert.equal(asked.length, visits.length, text);
    asked.forEach((step, k) => {
      const [which, lowered] = step.ask();
      const node = visits[k].match(/^visit (\d+) /)[1];
      assert.ok(which.accepts(node), `${text}: visit ${node}`);
      for (const [value] of which.options) if (value !== node) assert.ok(!which.accepts(value));
      const pairs = [...visits[k].matchAll(/-> (\d+) weight -?\d+: \S+ lowered to (-?\d+|INF)/g)].map((m) => `${m[1]}=${m[2]}`);
      assert.ok(lowered.accepts(pairs.reverse().join(' ') || 'none'), `${text}: ${visits[k]}`);
      if (pairs.length) assert.ok(!lowered.accepts(pairs.slice(1).join(', ') || 'none'));
      else assert.ok(!lowered.accepts('0=1'));
    });
  }
});

test('avl: where the key lands, whether and how the tree rotates, as the trace says', () => {
  for (const keys of inputs(avl)) {
    const args = keys.trim().split(/\s+/);
    const steps = avlSteps(JSON.parse(explore(['avl', '--json', ...args], '')));
    const inserts = notes(explore(['avl', ...args], '')).filter((n) => n.startsWith('insert '));
    steps.forEach((step, k) => {
      const parts = step.ask();
      const note = inserts[k];
      const key = Number(note.match(/^insert (-?\d+)/)[1]);
      const path = (note.match(/path ([-\d ]+)/) || [, ''])[1].trim().split(' ').filter(Boolean).map(Number);
      if (k === 0) return assert.deepEqual(parts, []);
      const parent = path[path.length - 1];
      const again = note.includes('already in the tree');
      assert.ok(parts[0].accepts(again ? 'again' : `${parent} ${key < parent ? 'left' : 'right'}`), note);
      assert.ok(!parts[0].accepts(`${parent} ${key < parent ? 'right' : 'left'}`), note);
      if (again || k < 2) return;
      const rotation = note.match(/; (\w+_rotate_\w+) at (-?\d+) lifts/);
      assert.ok(parts[1].accepts(rotation ? 'yes' : 'no'), note);
      assert.ok(!parts[1].accepts(rotation ? 'no' : 'yes'), note);
      if (rotation) assert.ok(parts[2].accepts(`${rotation[1]} ${rotation[2]}`), note);
      assert.equal(parts.length, rotation ? 3 : 2, note);
    });
  }
});

test('convert and binary: the value so far, the stop, the remainder and the string, as the trace says', () => {
  for (const text of inputs(convert)) {
    const steps = convertSteps(JSON.parse(explore(['convert', '--json'], text)));
    const digits = notes(explore(['convert'], text)).filter((n) => n.startsWith('position '));
    const asked = steps.filter((s) => s.ask);
    assert.equal(asked.length, digits.length);
    asked.forEach((step, k) => {
      const [value] = step.ask();
      const expected = digits[k].match(/value (-?\d+)$/)[1];
      assert.ok(value.accepts(expected) && !value.accepts(String(Number(expected) + 1)), digits[k]);
    });
    const refused = notes(explore(['convert'], text)).filter((n) => n.includes('the strict rule'));
    const stops = asked.filter((s) => s.ask().length === 2);
    assert.equal(stops.length, refused.length, text);
  }
  for (const values of inputs(binary)) {
    const args = ['--', ...values.trim().split(/\s+/)];
    const steps = binarySteps(JSON.parse(explore(['binary', '--json', ...args], '')));
    const trace = explore(['binary', ...args], '');
    const divisions = notes(trace).filter((n) => / \/ 2 = \d+ remainder /.test(n));
    const strings = trace.split('\n').filter((l) => l.startsWith('The decimal value')).map((l) => l.split(': ')[1].trim());
    let d = 0;
    let s = 0;
    for (const step of steps) {
      const parts = step.ask();
      if (parts.length === 2) {
        const line = divisions[d++];
        const [, digit, slot] = line.match(/remainder (\d): binary\[(\d+)\]/) || assert.fail(line);
        assert.ok(parts[0].accepts(digit) && !parts[0].accepts(digit === '0' ? '1' : '0'));
        assert.ok(parts[1].accepts(slot) && !parts[1].accepts(String(Number(slot) + 1)));
      } else {
        const string = strings[s++];
        assert.ok(parts[0].accepts(string) && !parts[0].accepts(`${string}1`), `${values}: "${string}"`);
      }
    }
    assert.equal(d, divisions.length);
    assert.equal(s, strings.length);
  }
});
