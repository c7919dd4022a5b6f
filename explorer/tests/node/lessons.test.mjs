// Every example in a lesson that shows a program's output is the output
// of that run now: each <pre class="example" data-run="..."> holds what
// `explore` prints for its arguments (and data-input on standard input).
//
// EXPLORE names the explore command to run (the build's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { lessonInput } from '../../web/src/lesson_input.js';

const lessons = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'lessons');

/** The text of HTML with the entities the lessons use. */
function unescape(text) {
  return text.replace(/&#10;/g, '\n').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
    .replace(/&#x27;/g, "'").replace(/&amp;/g, '&');
}

test('each lesson\'s examples are the runs they show', () => {
  assert.ok(process.env.EXPLORE, 'EXPLORE names no explore command to run');
  const files = fs.readdirSync(lessons).filter((f) => f.endsWith('.html'));
  assert.deepEqual(files.sort(), ['avl.html', 'binary.html', 'convert.html', 'dijkstra.html']);
  for (const file of files) {
    const text = fs.readFileSync(path.join(lessons, file), 'utf8');
    const examples = [...text.matchAll(/<pre class="example" data-run="([^"]*)"(?: data-input="([^"]*)")?>([^<]*)<\/pre>/g)];
    assert.ok(examples.length > 0, `${file} shows no run`);
    assert.equal(examples.length, (text.match(/<pre/g) || []).length, `${file}: a <pre> that is no checked example`);
    for (const [, run, input, shown] of examples) {
      const printed = execFileSync(process.env.EXPLORE, unescape(run).split(' '),
        { input: input === undefined ? '' : unescape(input), encoding: 'utf8' });
      assert.equal(unescape(shown), printed, `${file}: ${unescape(run)}`);
      // Opened in its tab, the example's input makes the same run.
      const command = unescape(run).split(' ')[0];
      const opened = lessonInput(command, unescape(run), input === undefined ? null : unescape(input));
      const again = execFileSync(process.env.EXPLORE, [command, '--source', String(opened.source)],
        { input: opened.text, encoding: 'utf8' });
      assert.equal(again, printed, `${file}: ${unescape(run)}, opened in its tab as ${JSON.stringify(opened)}`);
    }
  }
});
