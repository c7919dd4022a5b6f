// The embedded view's address and the Share box's range: an embed made
// from any run's fragment opens that run over the range it names, and a
// range typed wrong is named field by field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFragment, readFragment } from '../../web/src/address.js';
import { embedFragment, iframeSnippet, readEmbed, readRange } from '../../web/src/embed.js';

const tabs = ['dijkstra', 'avl', 'convert', 'binary'];

test('an embed written from a run\'s fragment reads back as the run, at its first step, over its range', () => {
  for (const input of [null, '0 1\n-1 0\n', 'a&b=c#d %20+ \u{1F600}\r\n']) {
    for (const [from, to] of [[0, 0], [2, 6], [0, 9999]]) {
      for (const loop of [false, true]) {
        for (const autoplay of [false, true]) {
          for (const speed of [1, 30]) {
            const place = writeFragment({ tab: 'avl', ran: { input, source: null, step: 4, line: 12, predict: true,
              classroom: false, level: 1 } });
            const hash = embedFragment(place, { from, to, loop, speed, autoplay });
            assert.deepEqual(readEmbed(hash), { from, to, loop, speed, autoplay }, hash);
            const run = readFragment(hash, tabs);
            assert.deepEqual([run.tab, run.input, run.step, run.line, run.predict], ['avl', input, from, null, false], hash);
          }
        }
      }
    }
  }
});

test('a fragment without embed=1 is the whole page; fields that are not numbers read as none', () => {
  for (const hash of ['', '#tab=avl&step=3', '#tab=avl&embed=0&from=2', '#embed=yes']) assert.equal(readEmbed(hash), null, hash);
  const cases = [
    ['#embed=1', { from: null, to: null, loop: false, speed: null, autoplay: false }],
    ['#embed=1&from=0&to=-3&speed=3&loop=yes&autoplay=true', { from: null, to: null, loop: false, speed: null, autoplay: false }],
    ['#embed=1&from=2.5&to=7&speed=10', { from: null, to: 6, loop: false, speed: 10, autoplay: false }],
    ['#embed=1&from=9&to=4', { from: 3, to: 8, loop: false, speed: null, autoplay: false }],
  ];
  for (const [hash, expected] of cases) assert.deepEqual(readEmbed(hash), expected, hash);
});

test('the Share range is whole steps of the run, from no later than to, each fault named', () => {
  const cases = [
    ['3', '7', 10, { from: 2, to: 6 }],
    [' 1 ', '10', 10, { from: 0, to: 9 }],
    ['5', '5', 10, { from: 4, to: 4 }],
    ['0', '7', 10, { error: 'From: step 0 is not in this run (1 to 10)' }],
    ['3', '11', 10, { error: 'To: step 11 is not in this run (1 to 10)' }],
    ['8', '7', 10, { error: 'From: step 8 comes after To, step 7' }],
    ['', '7', 10, { error: 'From: "" is not a step number (1 to 10)' }],
    ['3', '4.0', 10, { error: 'To: "4.0" is not a step number (1 to 10)' }],
    ['-1', '4', 10, { error: 'From: "-1" is not a step number (1 to 10)' }],
    ['1e1', '4', 10, { error: 'From: "1e1" is not a step number (1 to 10)' }],
  ];
  for (const [from, to, total, expected] of cases) assert.deepEqual(readRange(from, to, total), expected, `${from}-${to}`);
});

test('the snippet\'s source and title are quoted as attributes', () => {
  const html = iframeSnippet('http://h/p?a=1&b="2"#x', 'A "tree" <b>');
  assert.match(html, /^<iframe src="http:\/\/h\/p\?a=1&amp;b=&quot;2&quot;#x" title="A &quot;tree&quot; &lt;b>" /);
});
