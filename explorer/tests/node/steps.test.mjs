// Each command's JSON, as `explore --json` writes it, held to the one
// description the page is typed from, and the steps the page makes of it
// held to what the recorder said: every note is the recorder's, the tree
// the page rebuilds is the one the recorder's notes print and is an AVL
// tree, and each node's parent so far lowered its distance.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check } from '../../web/src/shape.js';
import { dijkstraShape } from '../../web/src/dijkstra_json.js';
import { avlShape } from '../../web/src/avl_json.js';
import { convertShape } from '../../web/src/convert_json.js';
import { binaryShape } from '../../web/src/binary_json.js';
import { dijkstraSteps, parentsSoFar, pathTo } from '../../web/src/dijkstra.js';
import { avlSteps, avlTrees, shapeText } from '../../web/src/avl.js';
import { convertSteps } from '../../web/src/convert.js';
import { binarySteps } from '../../web/src/binary.js';
import { random } from './seeded.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const inputs = path.join(here, '..', 'input');
const explore = process.env.EXPLORE;

/** What `explore COMMAND ARGS...` prints with text on standard input. */
function trace(command, text, ...args) {
  assert.ok(explore, 'EXPLORE names no explore command to run');
  return execFileSync(explore, [command, ...args], { input: text, encoding: 'utf8', maxBuffer: 64 << 20 });
}
const run = (command, text, ...args) => JSON.parse(trace(command, text, '--json', ...args));
const file = (name) => fs.readFileSync(path.join(inputs, name), 'utf8');

function matrix(rows) {
  return rows.map((r) => r.join(' ')).join('\n') + '\n';
}

const graphs = [file('builtin.matrix'), file('unreachable.matrix'),
  '0 2147483647 -1 -1\n-1 0 2147483647 -1\n-1 -1 0 5\n-1 -1 -1 0\n', '5 1\n-1 0\n', ' 0   1  5\n-1   0 -1\n-1 -10  0\n',
  '0 2147483647 -1 -1\n-1 0 2147483647 -1\n-1 -1 0 1\n-1 -1 -1 0\n'];
{
  const next = random(7);
  for (let k = 0; k < 25; k++) {
    const n = 1 + Math.floor(next() * 9);
    graphs.push(matrix(Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => {
      const r = next();
      if (r < 0.45) return i === j ? 0 : -1;
      return r < 0.5 ? -Math.floor(next() * 5) - 2 : Math.floor(next() * 30) + 1;
    }))));
  }
  graphs.push(matrix(Array.from({ length: 26 }, (_, i) => Array.from({ length: 26 }, (_, j) => (i === j ? 0 : 1 + ((i * 7 + j * 13) % 40))))));
}

// What print_distance shows as a number, for the programs' 32-bit sums.
const asUnsigned = (text) => (text === 'INF' ? 0xFFFFFFFF : Number(text) >>> 0);

test('dijkstra: the JSON fits its description, the notes are the recorder\'s, and every parent lowered its node', () => {
  for (const [g, text] of graphs.entries()) {
    for (const source of ['0', String(Math.floor(g / 3) % text.split('\n').filter(Boolean).length)]) {
      const data = run('dijkstra', text, '--source', source);
      assert.deepEqual(check(data, dijkstraShape), [], `graph ${g} from ${source}`);
      const steps = dijkstraSteps(data);
      assert.equal(steps.length, data.steps.length + 1);
      data.steps.forEach((s, k) => {
        assert.equal(steps[k].note, s.note);
        if (steps[k].list) assert.equal(steps[k].list[0], `${s.caption}:`);
      });
      assert.equal(steps[steps.length - 1].note, data.end);
      // The final tree: each reached node's parent is visited, and the
      // node's distance is the parent's plus the edge's weight, in the
      // programs' 32-bit arithmetic.
      const n = data.count;
      for (let j = 0; j < n; j++) {
        const p = data.parents[j];
        if (j === data.source || data.distances[j] === 'INF') {
          assert.ok(j === data.source ? p === -1 : true);
          continue;
        }
        assert.ok(p >= 0, `graph ${g}: node ${j} reached without a parent`);
        const w = data.weights[p * n + j];
        assert.equal((asUnsigned(data.distances[p]) + w) >>> 0, asUnsigned(data.distances[j]), `graph ${g}: ${p} -> ${j}`);
        assert.deepEqual(pathTo(data.parents, data.source, j)?.[0], data.source, `graph ${g}: path to ${j}`);
      }
      // After every step, a node's parent so far is visited, and its edge
      // gave the node its distance; at the end they are the tree's.
      const soFar = parentsSoFar(data);
      data.steps.forEach((s, k) => {
        soFar[k].forEach((p, j) => {
          if (p < 0) return;
          assert.equal(s.memory.visited[p], 1, `graph ${g}, step ${k}: parent ${p} of ${j} not visited`);
          assert.equal((asUnsigned(s.memory.distances[p]) + data.weights[p * n + j]) >>> 0,
            asUnsigned(s.memory.distances[j]), `graph ${g}, step ${k}: ${p} -> ${j}`);
        });
      });
      for (let j = 0; j < n; j++) {
        if (j !== data.source && data.distances[j] !== 'INF') assert.equal(soFar[soFar.length - 1][j], data.parents[j]);
      }
      // The changed slots are the ones whose values changed, and a visit
      // writes its own node's visited slot.
      let before = null;
      for (const s of data.steps) {
        const changed = new Set(s.memory.changed.map((c) => `${c.array}[${c.slot}]`));
        if (before) {
          for (const name of ['distances', 'visited', 'path']) {
            s.memory[name].forEach((v, i) => {
              if (v !== before[name][i]) assert.ok(changed.has(`${name}[${i}]`), `graph ${g}: ${name}[${i}] changed unmarked`);
            });
          }
        }
        if (s.kind === 'visit') assert.ok(changed.has(`visited[${s.node}]`), `graph ${g}: visit ${s.node}`);
        before = s.memory;
      }
    }
  }
});

/** Checks order, heights and balance; gives the height of the subtree. */
function verify(tree, key, low, high) {
  if (key === null) return -1;
  const node = tree.get(key);
  assert.ok(node, `key ${key} is linked but not in the tree`);
  assert.ok(key > low && key < high, `key ${key} out of order`);
  const left = verify(tree, node[2], low, key);
  const right = verify(tree, node[3], key, high);
  assert.ok(Math.abs(left - right) <= 1, `node ${key} out of balance`);
  assert.equal(node[1], Math.max(left, right) + 1, `node ${key}'s height`);
  return node[1];
}

test('avl: the JSON fits, and the tree the page rebuilds is the one the terminal prints, and balanced', () => {
  const runs = [file('builtin.keys'), '10 20 30 25 28 20', '30 20 10', '10 30 20', '30 10 20', '0 -2147483648 2147483647 -1 1'];
  const next = random(11);
  for (let k = 0; k < 20; k++) {
    runs.push(Array.from({ length: 1 + Math.floor(next() * 60) }, () => Math.floor(next() * 200) - 100).join(' '));
  }
  runs.push(Array.from({ length: 1000 }, (_, k) => k + 1).join(' '));
  for (const keys of runs) {
    const data = run('avl', keys);
    assert.deepEqual(check(data, avlShape), [], keys.slice(0, 40));
    const steps = avlSteps(data);
    const treeAt = avlTrees(data);
    assert.equal(steps.length, data.steps.length);
    // The terminal's note of each insertion ends with the tree as the
    // recorder walked it (but for a key already in the tree).
    const printed = trace('avl', keys).split('\n').filter((l) => l.startsWith('# insert '))
      .map((l) => (l.match(/; tree (.*)$/) || [])[1]);
    assert.equal(printed.length, data.steps.length);
    data.steps.forEach((s, k) => {
      assert.equal(steps[k].note, s.note);
      const tree = treeAt(k);
      verify(tree, s.root, -Infinity, Infinity);
      if (printed[k] !== undefined) assert.equal(shapeText(tree, s.root, data.empty), printed[k], `step ${k}`);
      else assert.ok(s.duplicate || s.failed, `step ${k}: no tree printed`);
    });
  }
});

test('convert and binary: the JSON fits, a step a character or division and one for the result', () => {
  const strings = [file('strings.txt'), `1${'0'.repeat(32)}\n${'1'.repeat(40)}\n\n0b101\n10a1\n\u2212\u00e9\n`];
  for (const text of strings) {
    const data = run('convert', text);
    assert.deepEqual(check(data, convertShape), []);
    const steps = convertSteps(data);
    assert.equal(steps.length, data.items.reduce((sum, item) => sum + item.digits.length + 1, 0));
    for (const step of steps) assert.ok(!step.note.includes('undefined'), step.note);
    // Where the strict rule stops, its note follows the character's as a clause.
    for (const step of steps.filter((s) => s.note.includes('the strict rule stops here'))) {
      assert.match(step.note, /, value -?\d+; the strict rule stops here: /);
    }
  }
  for (const values of ['0 1 6 1024', '0 -1 -5 2147483647 -2147483648']) {
    const data = run('binary', '', ...values.split(' '));
    assert.deepEqual(check(data, binaryShape), []);
    const steps = binarySteps(data);
    assert.equal(steps.length, data.items.reduce((sum, item) => sum + item.divisions.length + 1, 0));
    data.items.forEach((item) => {
      const digits = item.divisions.map((d) => d.digit).reverse().join('');
      if (item.value > 0) assert.equal(item.digits, digits, `${item.value}`);
    });
  }
});

test('the description holds the JSON to every field: a field more or less is found', () => {
  const data = run('binary', '', '6');
  assert.deepEqual(check(data, binaryShape), []);
  const more = structuredClone(data);
  more.items[0].extra = 1;
  assert.deepEqual(check(more, binaryShape), ['$.items[0].extra: not in the description']);
  const less = structuredClone(data);
  delete less.items[0].divisions[1].footer;
  assert.deepEqual(check(less, binaryShape), ['$.items[0].divisions[1].footer: missing']);
  const wrong = structuredClone(data);
  wrong.items[0].value = '6';
  assert.equal(check(wrong, binaryShape).length, 1);
});
