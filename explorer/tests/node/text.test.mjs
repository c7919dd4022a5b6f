// The page's text helpers against what the platform itself says: UTF-8
// lengths and byte columns against TextEncoder, wrapping against the text
// it was given, on many generated strings.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { wrap, utf8Length, indexOfByteColumn, bits32 } from '../../web/src/text.js';
import { random } from './seeded.mjs';

// A small seeded generator, so a failure names a case that comes again.
const pieces = ['a', 'Z', ' ', '0', '1', '\u007F', '\u0080', '\u00e9', '\u07FF', '\u0800', '\u2212', '\uFFFF', '\u{10000}', '\u{1F600}', '\t', '-', 'x'];
function text(next, length) {
  return Array.from({ length }, () => pieces[Math.floor(next() * pieces.length)]).join('');
}

test('utf8Length is the UTF-8 encoding\'s length, lone surrogates included', () => {
  const encoder = new TextEncoder();
  const next = random(1);
  for (let k = 0; k < 500; k++) {
    const s = text(next, Math.floor(next() * 40));
    assert.equal(utf8Length(s), encoder.encode(s).length, JSON.stringify(s));
  }
  for (const lone of ['\uD800', 'a\uDC00b', '\uDBFF\uDBFF\uDC00']) {
    assert.equal(utf8Length(lone), encoder.encode(lone).length, JSON.stringify(lone));
  }
});

test('a byte column names the character whose first byte it is', () => {
  const encoder = new TextEncoder();
  const next = random(2);
  for (let k = 0; k < 300; k++) {
    const line = text(next, 1 + Math.floor(next() * 20));
    let bytes = 0;
    let index = 0;
    for (const c of line) {
      assert.equal(indexOfByteColumn(line, bytes + 1), index, `${JSON.stringify(line)} column ${bytes + 1}`);
      bytes += encoder.encode(c).length;
      index += c.length;
    }
    assert.equal(indexOfByteColumn(line, bytes + 1), line.length, 'the column past the end');
  }
});

test('wrapped lines join to the text and fit their room, but for one word longer than a line', () => {
  const next = random(3);
  for (let k = 0; k < 500; k++) {
    const words = Array.from({ length: 1 + Math.floor(next() * 12) },
      () => 'w'.repeat(1 + Math.floor(next() * 30)));
    const source = words.join(' ');
    const width = 100 + Math.floor(next() * 400);
    const room = Math.max(8, Math.floor((width - 20) / 9));
    const lines = wrap(source, width, 9);
    assert.equal(lines.join(''), source);
    for (const line of lines) assert.ok(line.trimEnd().length <= room, `${line.length} > ${room}`);
    for (const line of lines.slice(0, -1)) assert.ok(line.endsWith(' ') || line.length === room);
  }
});

test('bits32 writes the 32-bit pattern in bytes', () => {
  const cases = [[0, '00000000 00000000 00000000 00000000'], [-1, '11111111 11111111 11111111 11111111'],
    [0xFFFFFFFF, '11111111 11111111 11111111 11111111'], [5, '00000000 00000000 00000000 00000101'],
    [-2147483648, '10000000 00000000 00000000 00000000']];
  for (const [value, bits] of cases) assert.equal(bits32(value), bits, String(value));
});
