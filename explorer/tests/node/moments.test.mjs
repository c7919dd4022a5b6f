// The state the page shows at a walked line (moments.js) held to the
// recorder's own reading of each step, on the built-in data and generated
// inputs: the line traces' stores, put together up to a step's last line,
// make the arrays the recorder read after the step; the output the lines
// printed makes the step's output; every frame a step enters has returned
// by its last line, and insert_node's frames reach one a node of the path.
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { arraysAt, outputAt, framesAt } from '../../web/src/moments.js';
import { linesOf } from '../../web/src/lines.js';
import { dijkstraSteps } from '../../web/src/dijkstra.js';
import { random } from './seeded.mjs';

const inputs = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'input');
const run = (command, text) => {
  assert.ok(process.env.EXPLORE, 'EXPLORE names no explore command to run');
  return JSON.parse(execFileSync(process.env.EXPLORE, [command, '--json'],
    { input: text, encoding: 'utf8', maxBuffer: 64 << 20 }));
};

// The step's last place: its last call with lines, that call's last line.
function lastPlace(calls) {
  for (let call = calls.length - 1; call >= 0; call--) {
    const lines = linesOf(calls[call]);
    if (lines) return { call, index: lines.order.length - 1 };
  }
  return null;
}

const graphs = [fs.readFileSync(path.join(inputs, 'builtin.matrix'), 'utf8'),
  fs.readFileSync(path.join(inputs, 'unreachable.matrix'), 'utf8')];
{
  const next = random(23);
  for (let k = 0; k < 20; k++) {
    const n = 1 + Math.floor(next() * 12);
    graphs.push(Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => {
      const r = next();
      if (r < 0.4) return i === j ? 0 : -1;
      return r < 0.45 ? -Math.floor(next() * 5) - 2 : Math.floor(next() * 30) + 1;
    }).join(' ')).join('\n') + '\n');
  }
}

test('a shortest-path step\'s stores, up to its last line, make the arrays the recorder read after it', () => {
  for (const input of graphs) {
    const data = run('dijkstra', input);
    const n = data.count;
    let before = { distances: new Array(n).fill('INF'), visited: new Array(n).fill(0), path: new Array(n).fill(-1) };
    data.steps.forEach((step, k) => {
      const place = lastPlace(step.calls);
      if (!place) return; // a build without line traces
      const end = { distances: step.memory.distances, visited: step.memory.visited, path: step.memory.path };
      // Only the start stands for the end where no line wrote: the driver's
      // own stores (the seed's distance and flag) are lines' writes too.
      const replayed = arraysAt(step.calls, place, { distances: [...before.distances], visited: [...before.visited],
        path: [...before.path] }, before);
      assert.deepEqual(replayed, end, `graph ${JSON.stringify(input)}, step ${k + 1}`);
      before = end;
    });
  }
});

test('the output the lines printed, up to a step\'s last line, is the step\'s output', () => {
  for (const input of graphs) {
    const data = run('dijkstra', input);
    const steps = dijkstraSteps(data);
    // The final step prints Marrowfen's path beside Quillstep's: its own
    // output is not what its lines print, so it shows only whole.
    steps.slice(0, -1).forEach((step, k) => {
      const place = lastPlace(step.calls || []);
      if (!place) return;
      assert.equal(outputAt(step.calls || [], place, k > 0 ? steps[k - 1].output() : '', step.output()), step.output(),
        `graph ${JSON.stringify(input)}, step ${k + 1}`);
    });
  }
});

test('insert_node\'s frames: one a node of the search path, all returned by the step\'s last line', () => {
  const next = random(29);
  const keys = Array.from({ length: 300 }, () => Math.floor(next() * 400) - 200);
  const data = run('avl', `${keys.join(' ')}\n`);
  for (const step of data.steps) {
    const lines = linesOf(step.calls[0]);
    if (!lines) return;
    let deepest = 0;
    lines.order.forEach((_, p) => {
      const frames = framesAt(lines, p, 'insert_node');
      const recursion = frames.filter((f) => f.function === 'insert_node').length;
      deepest = Math.max(deepest, recursion);
      const running = frames[frames.length - 1];
      for (const local of running.locals) {
        assert.ok(local.value !== undefined && local.declared.includes(' '), `key ${step.key}: ${JSON.stringify(local)}`);
      }
    });
    const last = framesAt(lines, lines.order.length - 1, 'insert_node');
    assert.equal(last.length, 1, `key ${step.key}: only insert_node's own frame is open at its last line`);
    assert.deepEqual(last[0].locals.find((l) => l.declared === 'int32_t key')?.value, String(step.key));
    assert.equal(deepest, step.path.length + (step.duplicate ? 0 : 1), `key ${step.key}: the recursion's depth`);
  }
});

test('a part of a longer trace opens with its locals as they stand, none marked as stored by its first line', () => {
  const data = run('dijkstra', fs.readFileSync(path.join(inputs, 'builtin.matrix'), 'utf8'));
  let parts = 0;
  for (const step of data.steps) {
    for (const call of step.calls) {
      const lines = linesOf(call);
      if (!lines || !lines.carried) continue;
      parts++;
      const carried = new Set(lines.locals.slice(0, lines.carried).map(([, k]) => lines.names[k][0]));
      const fresh = new Set(lines.locals.slice(lines.carried).filter(([at]) => at === 0).map(([, k]) => lines.names[k][0]));
      const running = framesAt(lines, 0, call.name).at(-1);
      for (const local of running.locals) {
        assert.equal(local.changed, fresh.has(local.declared), `${call.text}: ${local.declared}`);
        assert.ok(carried.has(local.declared) || fresh.has(local.declared), `${call.text}: ${local.declared}`);
      }
    }
  }
  assert.ok(parts > 10, `${parts} parts that open with locals`);
});
