// Predict mode's questions, held to the terminal's trace of the same run:
// each part takes the answer the trace gives and turns a wrong one down.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readPairs } from '../../web/src/ask.js';
import { wrongText } from '../../web/src/predict.js';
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
    const data = JSON.parse(explore(['dijkstra', '--json'], text));
    const steps = dijkstraSteps(data);
    const trace = notes(explore(['dijkstra'], text));
    const visits = trace.filter((n) => n.startsWith('visit '));
    const asked = steps.filter((s) => s.ask);
    // The run that ends with no node to reach asks that too.
    const ends = trace.some((n) => n.startsWith('no unvisited node is reachable'));
    assert.equal(asked.length, visits.length + (ends ? 1 : 0), text);
    if (ends) {
      const [which, ...rest] = asked[asked.length - 1].ask();
      assert.ok(which.accepts('none') && rest.length === 0, `${text}: the end is asked, "none" its answer`);
      for (const [value] of which.options) if (value !== 'none') assert.ok(!which.accepts(value));
    }
    visits.forEach((visit, k) => {
      const parts = asked[k].ask();
      const node = visit.match(/^visit (\d+) /)[1];
      // One possible node is not asked for.
      const which = parts.length === 2 ? parts[0] : null;
      const lowered = parts[parts.length - 1];
      if (which) {
        assert.ok(which.options.length >= 2 && which.accepts(node), `${text}: visit ${node}`);
        for (const [value] of which.options) if (value !== node) assert.ok(!which.accepts(value));
      }
      // The seed and k visits before: asked unless one node is left.
      assert.equal(Boolean(which), data.count - 1 - k >= 2, `${text}: visit ${node}, asked which only when two could be`);
      const pairs = [...visit.matchAll(/-> (\d+) weight -?\d+: \S+ lowered to (-?\d+|INF)/g)].map((m) => `${m[1]}=${m[2]}`);
      assert.ok(lowered.accepts(pairs.reverse().join(' ') || 'none'), `${text}: ${visit}`);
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
        assert.ok(parts[0].accepts(string) && !parts[0].accepts(`${string}1`) && !parts[0].accepts(`0${string}`),
          `${values}: "${string}", and not "0${string}"`);
      }
    }
    assert.equal(d, divisions.length);
    assert.equal(s, strings.length);
  }
});

// Every question of every exercise level's runs, by technique.
function questions() {
  const out = [];
  for (const text of inputs(dijkstra)) {
    for (const step of dijkstraSteps(JSON.parse(explore(['dijkstra', '--json'], text)))) if (step.ask) out.push(step.ask());
  }
  for (const keys of inputs(avl)) {
    for (const step of avlSteps(JSON.parse(explore(['avl', '--json', ...keys.trim().split(/\s+/)], '')))) out.push(step.ask());
  }
  for (const text of inputs(convert)) {
    for (const step of convertSteps(JSON.parse(explore(['convert', '--json'], text)))) if (step.ask) out.push(step.ask());
  }
  for (const values of inputs(binary)) {
    for (const step of binarySteps(JSON.parse(explore(['binary', '--json', '--', ...values.trim().split(/\s+/)], '')))) {
      out.push(step.ask());
    }
  }
  return out;
}

test('a wrong answer names the rule, says the answer only at the second try, and nothing of the parts to come', () => {
  const token = (word) => new RegExp(`(^|[^\\w=-])${word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}($|[^\\w=])`);
  let checked = 0;
  for (const parts of questions()) {
    parts.forEach((part, k) => {
      const wrong = part.options ? (part.options.find(([v]) => !part.accepts(v)) || [])[0] : '999';
      if (wrong === undefined || part.accepts(wrong)) return;
      checked++;
      const first = wrongText(part, wrong, 1);
      const told = first.replace(part.rule, '');
      assert.ok(first.includes(`The rule: ${part.rule}.`), first);
      for (const later of parts.slice(k)) {
        assert.ok(!token(later.expected).test(told), `${part.prompt} (${wrong}): "${first}" gives ${later.expected}`);
      }
      assert.ok(wrongText(part, wrong, 2).includes(`the answer is ${part.expected}.`));
    });
  }
  assert.ok(checked > 100, `${checked} wrong answers tried`);
});

test('a tie is answered with the rule for ties, and a tree\'s key is offered the free slots on its path', () => {
  // Nodes 1 and 2 both at 4 from 0; 1 is visited first.
  const tie = dijkstraSteps(JSON.parse(explore(['dijkstra', '--json'], '0 4 4 -1\n-1 0 -1 9\n-1 -1 0 9\n-1 -1 -1 0\n')));
  const [which] = tie[1].ask();
  assert.ok(which.accepts('1'));
  assert.match(wrongText(which, '2', 1), /Node 2 is at distance 4, and is not the only unvisited node there\./);
  assert.match(wrongText(which, '3', 1), /Node 3 is at distance INF/);
  assert.match(which.rule, /of equal distances the lowest number/);

  // 50, 30, 70, 20 in the tree: 25 goes down 50, 30, 20.
  const steps = avlSteps(JSON.parse(explore(['avl', '--json', '50', '30', '70', '20', '25'], '')));
  const [where] = steps[4].ask();
  assert.deepEqual(where.options.map(([v]) => v), ['again', '30 right', '20 left', '20 right']);
  assert.ok(where.accepts('20 right'));
});
