// The Programs tab (web/src/program.js) on each program's real run, from
// EXPLORE (the build's explore command): the JSON fits its description
// and the recorder runs the programs the tab offers; the run is one step,
// main's call; and walking it with Next line, the output so far at every
// position is what the lines before it printed and then the line's own,
// which ends as the program's expected output file, each line printed by
// a line of the program's source that prints (read from disk here).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check } from '../../web/src/shape.js';
import { programShape } from '../../web/src/program_json.js';
import { programSteps, programItems, programNames, printedAt, printedLines } from '../../web/src/program.js';
import { nextLine, fileAt, linesOf } from '../../web/src/lines.js';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const explore = process.env.EXPLORE;
const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');

function run(name) {
  assert.ok(explore, 'EXPLORE names no explore command to run');
  // Pellimore's walk is over a megabyte of JSON.
  return JSON.parse(execFileSync(explore, ['program', '--json', name], { encoding: 'utf8', maxBuffer: 1 << 28 }));
}
const runs = programNames.map((name) => [name, run(name)]);

const TICK = /^The time tick counter : (\d+)$/;

// Whether the output's complete lines match the expected file's, in order,
// a count line matching the placeholder "<count>" as the output harness
// does (tests/golden): any digits, the second count above the first and
// the third their difference once all three are there. Unless whole, the
// output may stop short of the file (the output so far). Gives the fault,
// or null.
function matchesExpected(output, expected, whole = true) {
  const got = output.split('\n');
  got.pop(); // the line not yet ended, or the empty one after the last newline
  const want = expected.split('\n');
  const counts = [];
  for (const [k, line] of got.entries()) {
    if (k >= want.length - 1) return `line ${k + 1} "${line}" past the file's end`;
    const tick = TICK.exec(line);
    if (want[k] === 'The time tick counter : <count>' && tick) counts.push(BigInt(tick[1]));
    else if (line !== want[k]) return `line ${k + 1}: "${line}", expected "${want[k]}"`;
  }
  if (whole && (got.length !== want.length - 1 || !output.endsWith('\n'))) {
    return `${got.length} whole lines, expected the file's ${want.length - 1}`;
  }
  if (counts.length === 3 && !(counts[1] > counts[0] && counts[2] === counts[1] - counts[0])) {
    return `the counts ${counts.join(', ')} are not one run's`;
  }
  return null;
}

test('each program\'s JSON fits its description, and the recorder runs exactly the programs the tab offers', () => {
  for (const [name, data] of runs) {
    assert.deepEqual(check(data, programShape), [], name);
    assert.equal(data.program, name);
    assert.equal(data.status, 0, name);
  }
  // The recorder's own message for a name it does not know lists its programs.
  const refused = spawnSync(explore, ['program', '--json'], { input: 'Nowhere\n', encoding: 'utf8' });
  assert.equal(refused.status, 2);
  const listed = /one of (.*)$/m.exec(refused.stderr);
  assert.ok(listed, refused.stderr);
  assert.deepEqual(listed[1].split(', '), [...programNames]);
});

test('the run is one step and one item: main\'s call, its caption the note, the whole output at the whole step', () => {
  for (const [name, data] of runs) {
    const steps = programSteps(data);
    assert.equal(steps.length, 1, name);
    const [step] = steps;
    assert.equal(step.note, `main of ${name}`);
    assert.equal(step.note, data.steps[0].caption);
    assert.deepEqual(step.calls, data.steps[0].calls);
    assert.deepEqual(step.calls.map((c) => [c.name, c.path]), [['main', data.path]]);
    assert.equal(step.output(), data.output);
    assert.deepEqual(programItems(data), [{ first: 0, label: `main of ${name}` }]);
    assert.equal(matchesExpected(data.output, read(`${name}/expected/${name}.txt`)), null, name);
  }
});

// A line of source that prints: a printf, or a call of one of the
// programs' printers.
const PRINTS = /(^|[^A-Za-z0-9_])(std::)?(printf|print_\w+)\(/;
// The text of a printf whose format is a plain literal, as it prints.
const literal = (source) => {
  const m = /printf\("((?:[^"\\%]|\\.)*)"\);/.exec(source);
  return m ? JSON.parse(`"${m[1]}"`) : null;
};

test('walking main by Next line, the output so far at each line is the lines\' before it and then its own', () => {
  for (const [name, data] of runs) {
    const steps = programSteps(data);
    const callsOf = (s) => [...(steps[s].calls || []), ...(steps[s].ownCalls || [])];
    const lines = linesOf(callsOf(0)[0]);
    if (!lines) continue; // a build without line traces
    const expected = read(`${name}/expected/${name}.txt`);
    const files = new Map();
    const sourceLine = (file, line) => {
      if (!files.has(file)) files.set(file, read(file).split('\n'));
      return files.get(file)[line - 1];
    };
    let so = '';
    let positions = 0;
    for (let at = nextLine(callsOf, steps.length, { step: 0, place: null }); at;
      at = nextLine(callsOf, steps.length, at)) {
      assert.equal(at.step, 0);
      const { index } = at.place;
      assert.equal(index, positions, `${name}: the walk reaches every position in order`);
      positions++;
      const { before, now } = printedAt(lines, index);
      const where = `${name}, position ${index}: line ${lines.order[index]} of ${fileAt(lines, index)}`;
      assert.equal(before, so, `${where}: what was printed before it`);
      so += now;
      assert.equal(matchesExpected(so, expected, false), null, `${where}: the output so far is the expected file's start`);
      if (now === '') continue;
      const source = sourceLine(fileAt(lines, index), lines.order[index]);
      assert.match(source, PRINTS, `${where} prints "${now}" but reads "${source}"`);
      const plain = literal(source);
      if (plain !== null) assert.equal(now, plain, `${where}: a printf of a literal prints it`);
    }
    assert.equal(positions, lines.order.length, name);
    assert.equal(so, data.output, `${name}: all that the lines printed is the output`);
    assert.equal(matchesExpected(so, expected), null, `${name}: the whole expected file`);
  }
});

test('the drawing\'s rows: one an output line, by the position that began it, a line printed in parts whole', () => {
  const fixture = { files: ['a.cpp'], order: [1, 2, 3, 4, 5], switches: [], loops: [], writes: [
    { at: 1, slot: 'output', value: 'ab' }, { at: 2, slot: 'x[0]', value: '9' },
    { at: 3, slot: 'output', value: 'c\nd' }, { at: 4, slot: 'output', value: '\n\ne\n' }] };
  assert.deepEqual(printedLines(fixture), [{ text: 'abc', at: 1 }, { text: 'd', at: 3 }, { text: '', at: 4 },
    { text: 'e', at: 4 }]);
  assert.deepEqual(printedAt(fixture, 2), { before: 'ab', now: '' });
  assert.deepEqual(printedAt(fixture, 3), { before: 'ab', now: 'c\nd' });
  for (const [name, data] of runs) {
    const lines = linesOf(data.steps[0].calls[0]);
    if (!lines) continue;
    const rows = printedLines(lines);
    assert.deepEqual(rows.map((r) => `${r.text}\n`).join(''), data.output, name);
    for (const row of rows) assert.ok(lines.writes.some((w) => w.at === row.at), `${name}: row "${row.text}"`);
  }
});
