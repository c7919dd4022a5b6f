// The page's address: every run a link names opens again as it was, the
// input byte for byte, and a fragment that names no tab opens nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFragment, readFragment } from '../../web/src/address.js';

const tabs = ['dijkstra', 'avl', 'convert', 'binary'];

test('a written fragment reads back as the same run', () => {
  const inputs = [null, '', '0 1\n-1 0\n', 'a&b=c#d %20+ \u2212 \u{1F600}\r\n\u0000', '#tab=avl&step=3', ' '.repeat(40)];
  for (const tab of tabs) {
    for (const input of inputs) {
      for (const source of [null, '0', '1', ' 25 ', 'x']) {
        for (const step of [0, 1, 9999]) {
          for (const [predict, classroom] of [[false, false], [true, false], [true, true]]) {
            for (const [line, level] of [[null, null], [1, 0], [358, 7]]) {
              const hash = writeFragment({ tab, ran: { input, source, step, line, predict, classroom, level } });
              assert.deepEqual(readFragment(hash, tabs), { tab, input, source, step, line, predict, classroom, level },
                hash);
            }
          }
        }
      }
    }
  }
});

test('a link made before this page keeps opening the same run', () => {
  assert.deepEqual(readFragment('#tab=dijkstra&source=1&step=4&input=0+7%0A-1+0%0A', tabs),
    { tab: 'dijkstra', input: '0 7\n-1 0\n', source: '1', step: 3, line: null, predict: false, classroom: false,
      level: null });
  assert.equal(writeFragment({ tab: 'avl', ran: { input: '30 20 10\n', source: null, step: 2 } }),
    '#tab=avl&step=3&input=30+20+10%0A');
  assert.equal(writeFragment({ tab: 'binary' }), '#tab=binary');
});

test('steps that are no whole number from 1 read as the first, such lines and levels as none; an unknown tab as nothing', () => {
  for (const step of ['0', '-1', '1.5', 'x', '', '1e400']) {
    assert.equal(readFragment(`#tab=avl&step=${step}`, tabs)?.step, 0, step);
    assert.equal(readFragment(`#tab=avl&step=2&line=${step}`, tabs)?.line, null, step);
    assert.equal(readFragment(`#tab=avl&step=2&level=${step}`, tabs)?.level, null, step);
  }
  for (const hash of ['', '#', '#tab=', '#tab=Dijkstra', '#tab=toString', '#source=2', '#tab=x&step=2']) {
    assert.equal(readFragment(hash, tabs), null, hash);
  }
  // A step and no tab: the first tab at that step.
  assert.deepEqual(readFragment('#step=2', tabs), { tab: 'dijkstra', input: null, source: null, step: 1, line: null,
    predict: false, classroom: false, level: null });
});
