// Walking a run by item, by rotation and by call, on the runs of
// `explore --json`: each technique's items are the blocks its trace
// prints (a `# ` line each, its steps the indented lines under it), read
// from the terminal's text, which the page's code never sees; Next and
// Previous item from every step land on the first step of the next and
// the previous block; the AVL run's rotations are the insertions whose
// trace line names one; and a typed item number is read strictly.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { techniques } from '../../web/src/techniques.js';
import { itemAt, nextItem, previousItem, nextMarked, previousMarked, otherCall, itemOf, readItemNumber }
  from '../../web/src/items.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..', '..');
const inputs = path.join(here, '..', 'input');
const file = (name) => fs.readFileSync(path.join(inputs, name), 'utf8');

/** What `explore COMMAND ARGS...` prints with text on standard input. */
function explore(command, text, ...args) {
  assert.ok(process.env.EXPLORE, 'EXPLORE names no explore command to run');
  return execFileSync(process.env.EXPLORE, [command, ...args], { input: text, encoding: 'utf8', maxBuffer: 64 << 20 });
}

// The programs' own built-in tables, as the page's editors get them: the
// strings Hestergrove converts and Pellimore's range of values.
const header = (name) => fs.readFileSync(path.join(root, name, 'src', `${name}.h`), 'utf8');
const builtinStrings = [...header('Hestergrove').match(/builtin_strict_texts\[\] = \{([^}]*)\}/)[1]
  .matchAll(/"([^"]*)"/g)].map((m) => m[1]);
const [first, last] = ['first', 'last'].map((end) =>
  Number(header('Pellimore').match(new RegExp(`builtin_${end}_value = (-?\\d+);`))[1]));
const builtinValues = Array.from({ length: last - first + 1 }, (_, k) => first + k);

/**
 * The items of a run as its trace prints them: for each, the step it
 * starts at and what the trace calls it, and how many steps it has.
 * Dijkstra: a step a visit, then the end. AVL: a step a key. A string: a
 * step a character it reads and one for its results. An integer: a step
 * a division and one for its string.
 */
const blocks = {
  dijkstra: (trace) => {
    const lines = trace.split('\n').filter((l) => /^# (seed|visit) /.test(l));
    return [...lines.map((l) => ({ name: l.slice(2, l.indexOf(':')), steps: 1 })), { name: null, steps: 1 }];
  },
  avl: (trace) => trace.split('\n').filter((l) => l.startsWith('# insert '))
    .map((l) => ({ name: l.slice(2, l.indexOf(':')), steps: 1, rotation: (l.match(/\w+_rotate_\w+ at -?\d+ lifts -?\d+/) || [])[0] })),
  convert: (trace) => {
    const found = [];
    for (const l of trace.split('\n')) {
      const string = l.match(/^# '(.*)'(, read from the right:|: no character)/);
      if (string) found.push({ name: string[1], steps: 1 });
      else if (/^# {3}position \d+ /.test(l)) found[found.length - 1].steps++;
    }
    return found;
  },
  binary: (trace) => {
    const found = [];
    for (const l of trace.split('\n')) {
      const value = l.match(/^# (-?\d+): /);
      if (value) found.push({ name: value[1], steps: 1 });
      else if (/^# {3}-?\d+ \/ 2 = /.test(l)) found[found.length - 1].steps++;
    }
    return found;
  },
};

// What each item's label says of its block: the trace's own words, or the
// string or value inside the call that names it.
const names = {
  dijkstra: (label, block) => block.name === null || label === block.name,
  avl: (label, block) => label.startsWith(block.name) && (!block.rotation || label.endsWith(block.rotation)),
  convert: (label, block) => label === `decimal_convert("${block.name}")`,
  binary: (label, block) => label === `binary_convert(${block.name})`,
};

const runs = [
  ['dijkstra', file('builtin.matrix'), []],
  ['dijkstra', file('unreachable.matrix'), ['--source', '1']],
  ['dijkstra', '5\n', []],
  ['avl', file('builtin.keys'), []],
  ['avl', '10 20 30 25 28 20\n', []],
  ['convert', `${builtinStrings.join('\n')}\n`, []],
  ['convert', `\n0001\nab1\na\tb\n${'1'.repeat(33)}\n`, []],
  ['binary', builtinValues.join(' '), []],
  ['binary', '0 -1 5 -2147483648 2147483647', []],
];

test('each tab\'s items are its trace\'s blocks, and Next and Previous item go from block to block', () => {
  for (const [command, input, args] of runs) {
    const where = `${command} ${input.slice(0, 30).replace(/\n/g, ' ')}`;
    const technique = techniques.find((t) => t.command === command);
    const data = JSON.parse(explore(command, input, '--json', ...args));
    const steps = technique.steps(data);
    const items = technique.items(data, steps);
    const printed = blocks[command](explore(command, input, ...args));
    assert.equal(items.length, printed.length, `${where}: an item a block`);
    // Where each block starts, from the steps of the blocks before it,
    // and the block each step is in.
    const starts = [];
    const blockOf = [];
    printed.forEach((block, b) => {
      starts.push(blockOf.length);
      for (let s = 0; s < block.steps; s++) blockOf.push(b);
    });
    assert.equal(blockOf.length, steps.length, `${where}: the blocks have the run's steps`);
    assert.deepEqual(items.map((item) => item.first), starts, `${where}: each item starts where its block does`);
    printed.forEach((block, b) => assert.ok(names[command](items[b].label, block),
      `${where}: item ${b + 1} is "${items[b].label}", its block ${JSON.stringify(block)}`));
    // From every step: the item it is in, the next block's start and the
    // one before it.
    blockOf.forEach((b, s) => {
      assert.equal(itemAt(items, s), b, `${where}: step ${s}`);
      assert.equal(nextItem(items, s), b + 1 < starts.length ? starts[b + 1] : null, `${where}: next item from ${s}`);
      assert.equal(previousItem(items, s), b > 0 ? starts[b - 1] : null, `${where}: previous item from ${s}`);
    });
    assert.equal(itemOf(items, blockOf[steps.length - 1]), `of ${printed.length}: ${items[items.length - 1].label}`);
  }
});

test('avl: the rotations are the insertions whose trace names one, walked in order both ways', () => {
  const avl = techniques.find((t) => t.command === 'avl');
  for (const keys of [file('builtin.keys'), '10 20 30 25 28 20\n', '1 2 3 4 5 6 7\n', '5 3 8 3\n']) {
    const printed = blocks.avl(explore('avl', keys));
    const rotations = printed.flatMap((b, k) => (b.rotation ? [k] : []));
    const marked = avl.landmark.steps(JSON.parse(explore('avl', keys, '--json')));
    assert.deepEqual(marked, rotations, keys);
    const forward = [];
    for (let at = nextMarked(marked, -1); at !== null; at = nextMarked(marked, at)) forward.push(at);
    assert.deepEqual(forward, rotations, `${keys}: Next rotation from before the first step`);
    const back = [];
    for (let at = previousMarked(marked, printed.length); at !== null; at = previousMarked(marked, at)) back.push(at);
    assert.deepEqual(back, rotations.slice().reverse(), `${keys}: Previous rotation from past the last step`);
    // From a step between rotations, or on one, the nearest on each side.
    for (let s = 0; s < printed.length; s++) {
      assert.equal(nextMarked(marked, s), rotations.find((r) => r > s) ?? null, `${keys}: next from ${s}`);
      assert.equal(previousMarked(marked, s), rotations.filter((r) => r < s).pop() ?? null, `${keys}: back from ${s}`);
    }
  }
  assert.ok(techniques.filter((t) => t.landmark).every((t) => t.command === 'avl'), 'only the AVL tab has landmarks');
});

test('a typed item number: a whole number from 1 to the count, else a message naming the control', () => {
  const cases = [
    ['12', 250, 11], ['1', 250, 0], ['250', 250, 249], [' 7 ', 250, 6], ['007', 250, 6], ['1', 1, 0],
    ['0', 250, 'out of range'], ['251', 250, 'out of range'], ['-3', 250, 'out of range'],
    ['99999999999999999999', 250, 'out of range'], ['2', 1, 'out of range'],
    ['1.5', 250, 'not a whole number'], ['1e2', 250, 'not a whole number'], ['abc', 250, 'not a whole number'],
    ['+5', 250, 'not a whole number'], ['1 2', 250, 'not a whole number'], ['0x1F', 250, 'not a whole number'],
    ['\u0661\u0662', 250, 'not a whole number'], ['', 250, 'empty'], ['  ', 250, 'empty'],
  ];
  for (const [typed, count, expected] of cases) {
    const read = readItemNumber(typed, count);
    if (typeof expected === 'number') {
      assert.deepEqual(read, { item: expected }, JSON.stringify(typed));
      continue;
    }
    assert.ok('error' in read, `${JSON.stringify(typed)} is refused`);
    assert.match(read.error, /^The item number /, `${JSON.stringify(typed)}: the message names the control`);
    assert.ok(read.error.includes(expected), `${JSON.stringify(typed)}: "${read.error}" says ${expected}`);
    assert.ok(read.error.includes(count === 1 ? 'item 1' : `1 to ${count}`), `${read.error}: says what is allowed`);
    if (typed.trim()) assert.ok(read.error.includes(typed.trim()), `${read.error}: quotes what was typed`);
  }
});

test('a step\'s calls are walked one by one, never out of the step', () => {
  const cases = [
    [0, 3, 1, 1], [1, 3, 1, 2], [2, 3, 1, null], [2, 3, -1, 1], [0, 3, -1, null], [0, 1, 1, null], [0, 1, -1, null],
    [null, 0, 1, null], [null, 0, -1, null],
  ];
  for (const [chosen, count, by, expected] of cases) {
    assert.equal(otherCall(chosen, count, by), expected, `${by > 0 ? 'next' : 'previous'} of ${chosen} among ${count}`);
  }
});
