// Integer to binary text: Pellimore's binary_convert on each integer, one
// step a division into binary[], then the string copied from it in
// reverse; in memory binary[] and the string.
import { el } from './dom.js';
import { drawCells, fieldRow } from './draw.js';
import { memoryHeading, arrayRow } from './memory.js';
import { plural } from './text.js';
import { choice, typed } from './ask.js';
import { randomInt, range } from './random.js';
import { listItems } from './items.js';
import { madeBy, stepWrites } from './moments.js';
import { linesOf, once, sliceLines } from './lines.js';

/** @typedef {import('./types').Moment} Moment */
/** @typedef {import('./types').Step} Step */
/** @typedef {import('./binary_json').BinaryRun} BinaryRun */
/** @typedef {import('./binary_json').BinaryItem} BinaryItem */

/**
 * @param {BinaryRun} data
 * @returns {Step[]}
 */
export function binarySteps(data) {
  /** @type {Step[]} */
  const steps = [];
  data.items.forEach((item, n) => {
    const before = () => data.items.slice(0, n).map((i) => i.line).join('');
    // binary_convert's call as each of its steps ran it: a division's
    // iteration, then the lines after the loop (the whole call when its loop
    // was not cut).
    const [convert, ...rest] = item.calls;
    /** @param {number} k */
    const part = (k) => {
      const whole = linesOf(convert);
      const span = item.spans[k];
      return { ...convert, lines: whole && span ? sliceLines(whole, span[0], span[1]) : k < item.divisions.length ? null : convert.lines };
    };
    item.divisions.forEach((d, k) => {
      const note = `${item.note}; ${d.note}`;
      const ask = () => [
        choice(`${d.dividend} / 2: the remainder?`, [['0', '0'], ['1', '1']], String(d.digit),
          'the remainder of a division by 2 is 0 for an even number and 1 for an odd one'),
        typed(`Which slot of binary[] does the remainder ${d.digit} go to? binary[?]`, String(k),
          'each division\'s remainder goes to the next slot of binary[], from binary[0]: the least significant ' +
            'digit first'),
      ];
      // At a walked line the division's digit shows once its line stored it.
      /** @param {Moment} moment */
      const upto = (moment) => (moment.line && !stepWrites(calls())
        .some((w) => w.slot === `binary[${k}]` && madeBy(w, /** @type {import('./lines').Place} */ (moment.line))) ? k : k + 1);
      const calls = once(() => [part(k)]);
      steps.push({ item: n, ask, note, label: note, get calls() { return calls(); }, output: before, atLine: true,
        draw: (drawing, moment) => drawBinary(drawing, moment.width, item, upto(moment), false),
        table: (table, _extra, moment) => binaryTable(table, item, moment),
        memory: (parent, moment) => binaryMemory(parent, item, upto(moment), false) });
    });
    const note = item.endNote || item.note;
    const calls = once(() => [part(item.divisions.length), ...rest]);
    // At a walked line the string is not returned yet: binary[] as the
    // divisions left it (for 0, binary[0] once its line stored it).
    /** @param {Moment} moment */
    const walking = (moment) => Boolean(moment.line && item.value >= 0);
    /** @param {Moment} moment */
    const upto = (moment) => (item.value !== 0 ? item.divisions.length : !walking(moment) || stepWrites(calls())
      .some((w) => w.slot === 'binary[0]' && madeBy(w, /** @type {import('./lines').Place} */ (moment.line))) ? 1 : 0);
    steps.push({ item: n, ask: () => [typed(`binary_convert(${item.value}): the finished string?`, item.digits,
      'the string is binary[] copied in reverse, the last remainder first; a value of 0 is the one digit 0, ' +
        'a negative value takes no digit', { text: true })],
      note, label: note, get calls() { return calls(); }, output: () => before() + item.line, atLine: true,
      draw: (drawing, moment) => drawBinary(drawing, moment.width, item, upto(moment), !walking(moment)),
      table: (table, _extra, moment) => binaryTable(table, item, moment),
      memory: (parent, moment) => binaryMemory(parent, item, upto(moment), !walking(moment)) });
  });
  return steps;
}

/**
 * The run's items: each integer, from its first division's step (or its
 * string's step, when it makes none) to its string's step, named by its
 * call as the recorder writes it, binary_convert(5).
 * @param {BinaryRun} data
 * @param {Step[]} steps the run's, each tagged with its integer
 * @returns {import('./types').Item[]}
 */
export function binaryItems(data, steps) {
  return listItems(data.items, steps, 'binary_convert');
}

/**
 * @param {SVGSVGElement} drawing
 * @param {number} width
 * @param {BinaryItem} item
 * @param {number} upto the divisions made
 * @param {boolean} done
 */
function drawBinary(drawing, width, item, upto, done) {
  /** @type {import('./draw').Cell[]} */
  const cells = [];
  if (done) {
    [...item.digits].forEach((c, j) => cells.push({ text: c, className: 'read', below: `[${j}]`,
      data: { 'data-text': j } }));
  } else {
    const digits = item.value === 0 ? [0].slice(0, upto) : item.divisions.slice(0, upto).map((d) => d.digit);
    digits.forEach((digit, i) => cells.push({ text: String(digit), below: `[${i}]`,
      className: i === upto - 1 ? 'current' : 'read', data: { 'data-slot': i } }));
  }
  drawCells(drawing, width, done ? item.endCaption : item.caption, cells,
    done || upto === 0 || item.value === 0 ? item.footer : item.divisions[upto - 1].footer);
}

/**
 * @param {HTMLTableElement} table
 * @param {BinaryItem} item
 * @param {Moment} moment
 */
function binaryTable(table, item, moment) {
  fieldRow(table, [['value', String(item.value), 'value'],
    ['digits', moment.asking ? '?' : moment.line ? '(not returned yet)' : item.digits === '' ? '(empty)' : item.digits,
      'digits']]);
}

/**
 * @param {HTMLElement} parent
 * @param {BinaryItem} item
 * @param {number} upto
 * @param {boolean} done
 */
function binaryMemory(parent, item, upto, done) {
  const size = item.value === 0 ? 1 : item.divisions.length;
  const stored = item.value === 0 ? [0].slice(0, done ? 1 : upto)
    : item.divisions.slice(0, done ? size : upto).map((d) => d.digit);
  memoryHeading(parent, 'binary[100] (std::int8_t, Pellimore\'s scratch array): the slots this call wrote');
  if (stored.length === 0) {
    el(parent, 'p', {}, item.value < 0 ? 'A negative value writes no slot.' : 'No slot is written yet.');
  } else {
    arrayRow(parent, 'binary[]', stored, { headed: true, current: done ? -1 : upto - 1,
      value: (slot, v) => el(slot, 'span', {}, String(v)) });
    el(parent, 'p', { class: 'hint' }, `binary[${stored.length}] to binary[99] are not written by this call.`);
  }
  if (done) {
    memoryHeading(parent, `text: ${size + 1} chars from malloc, text[j] = '0' + binary[${size} - 1 - j]`);
    const text = item.value < 0 ? [] : [...item.digits];
    arrayRow(parent, 'text[]', [...text, '\0'], { headed: true,
      value: (slot, c, j) => {
        el(slot, 'span', {}, j === text.length ? "'\\0'" : `'${c}'`);
        if (j < text.length) el(slot, 'span', { class: 'index' }, `binary[${size - 1 - j}]`);
      },
    });
  }
  if (done) {
    return `binary[] holds ${plural(stored.length, 'digit')}, least significant first; ` +
      `the string copies them in reverse: "${item.digits}".`;
  }
  if (stored.length === 0) return 'No slot of binary[] is written yet.';
  return item.value === 0 ? 'binary[0] = 0 was stored: the value is 0.'
    : `binary[${upto - 1}] = ${stored[upto - 1]} was stored: ${item.divisions[upto - 1].dividend} % 2.`;
}

/** @type {import('./types').Technique<BinaryRun>} */
export const binary = {
  command: 'binary',
  steps: binarySteps,
  items: binaryItems,
  legend: [
    ['cell', 'current', 'digit stored in this step'], ['cell', 'read', 'digits stored so far'],
  ],
  examples: [
    ['Pellimore\'s 0 to 1024 (built in)', null],
    ['Powers of two', () => `${range(0, 10).map((k) => 2 ** k).join(' ')}\n`],
    ['Zero and negative values', '0 -1 -5\n'],
    ['One less than a power of two', '7 15 255 1023\n'],
    ['The 32-bit extremes', '2147483647 -2147483648\n'],
  ],
  random: () => `${Array.from({ length: 8 }, () => randomInt(0, 5000)).join(' ')}\n`,
  exercises: [
    ['Small integers', () => `${Array.from({ length: 3 }, () => randomInt(0, 63)).join(' ')}\n`],
    ['Negative integers', () => `${randomInt(0, 19)} -${randomInt(1, 100)}\n`],
  ],
  mainCalls: ['binary_convert'],
  rows: 6,
  drawingRole: 'img',
};
