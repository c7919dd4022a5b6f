// Text helpers that touch no page: wrapping for SVG text, byte columns,
// bit patterns and counts. Pure, so they are tested under node.

/** @type {(value: number, low: number, high: number) => number} */
export const clamp = (value, low, high) => Math.min(Math.max(value, low), high);

/**
 * A 32-bit pattern in bytes, most significant first.
 * @param {number} value
 */
export function bits32(value) {
  return (value >>> 0).toString(2).padStart(32, '0').replace(/(.{8})(?=.)/g, '$1 ');
}

/**
 * "1 call", "2 calls".
 * @param {number} count
 * @param {string} one
 * @param {string} [many]
 */
export function plural(count, one, many) {
  return `${count} ${count === 1 ? one : many || `${one}s`}`;
}

/**
 * The bytes text takes in UTF-8, as the recorder counts them.
 * @param {string} text
 */
export function utf8Length(text) {
  let bytes = 0;
  for (let index = 0; index < text.length; index++) {
    const code = text.charCodeAt(index);
    if (code < 0x80) bytes += 1;
    else if (code < 0x800) bytes += 2;
    else if (code >= 0xD800 && code <= 0xDBFF && index + 1 < text.length &&
      (text.charCodeAt(index + 1) & 0xFC00) === 0xDC00) {
      bytes += 4;
      index++;
    } else bytes += 3;
  }
  return bytes;
}

/**
 * A byte column of the readers (they count bytes, from 1) as an index into
 * the JavaScript string of the line (which counts UTF-16 units).
 * @param {string} line
 * @param {number} column
 */
export function indexOfByteColumn(line, column) {
  let bytes = 0;
  let index = 0;
  while (index < line.length && bytes < column - 1) {
    const code = /** @type {number} */ (line.codePointAt(index));
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    index += code >= 0x10000 ? 2 : 1;
  }
  return index;
}

/**
 * SVG text does not wrap: a line longer than width (at charWidth a
 * character) is broken at spaces (a word longer than a line, anywhere),
 * each line but the last keeping its space so the text reads the same.
 * @param {string} text
 * @param {number} width
 * @param {number} charWidth
 * @returns {string[]}
 */
export function wrap(text, width, charWidth) {
  const room = Math.max(8, Math.floor((width - 20) / charWidth));
  const lines = [];
  let line = '';
  for (let word of text.split(' ')) {
    while (word.length > room) {
      if (line) lines.push(`${line} `);
      lines.push(word.slice(0, room));
      line = '';
      word = word.slice(room);
    }
    if (line && line.length + 1 + word.length > room) {
      lines.push(`${line} `);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  lines.push(line);
  return lines;
}
