// Binary text to integer: both decimal_convert rules (Wendlecrest's
// lenient, Hestergrove's strict) on each string, one step a character read
// from the right, drawn as the string's characters with their bits; in
// memory the characters and the lenient rule's variables.
import { el } from './dom.js';
import { drawCells, fieldRow } from './draw.js';
import { memoryHeading, arrayRow } from './memory.js';
import { bits32 } from './text.js';
import { choice, typed } from './ask.js';
import { randomInt } from './random.js';
import { listItems } from './items.js';
import { linesOf, once, sliceLines } from './lines.js';

/** @typedef {import('./types').Moment} Moment */
/** @typedef {import('./types').Step} Step */
/** @typedef {import('./convert_json').ConvertRun} ConvertRun */
/** @typedef {import('./convert_json').ConvertItem} ConvertItem */

/**
 * A character as a cell shows it: itself when printable, else a dot.
 * @param {string} c
 */
function shownChar(c) {
  return c >= ' ' && c <= '~' ? c : '\u00b7';
}

/**
 * @param {ConvertItem} item
 * @returns {number | null} where the strict rule stops on a foreign character
 */
function stopPosition(item) {
  return item.stop && item.stop.reason === 'foreign' ? item.stop.position : null;
}

/**
 * One step a character, then one for the string's results. At a
 * character the program is inside its decimal_convert call; the value so
 * far comes from the explorer's own calls of it on the tail read so far.
 * @param {ConvertRun} data
 * @returns {Step[]}
 */
export function convertSteps(data) {
  /** @type {Step[]} */
  const steps = [];
  data.items.forEach((item, n) => {
    const stopAt = stopPosition(item);
    const refused = item.stop && item.stop.reason === 'too_long' ? ` ${item.stop.note};` : '';
    const before = () => data.items.slice(0, n).map((i) => i.lenientLine + i.strictLine).join('');
    // Wendlecrest's call, first of the string's, as each step ran it: a
    // character's iteration (none past bit 31, which its loop never reads),
    // then the lines after the loop (the whole call when its loop was not
    // cut).
    const [running, ...rest] = item.calls;
    /** @param {number} k */
    const part = (k) => {
      const whole = linesOf(running);
      const span = item.spans[k < item.digits.length ? k : item.spans.length - 1];
      const read = k >= item.digits.length || k < item.spans.length - 1;
      return { ...running, lines: whole && span && read ? sliceLines(whole, span[0], span[1])
        : k < item.digits.length ? null : running.lines };
    };
    item.digits.forEach((d, k) => {
      const stop = item.stop && stopAt === d.position ? `; ${item.stop.note}` : '';
      const note = `${item.note}${k === 0 ? refused : ''} ${d.note}${stop}`;
      const ask = () => {
        /** @type {import('./types').Part[]} */
        const parts = [typed(`Reading text[${d.position}] = '${shownChar(d.char)}' as bit ${d.bit}: ` +
          'the lenient rule\'s value so far?', String(d.value),
        'reading from the right, a \'1\' at bit k adds 2^k to the value (in 32 bits); any other character adds ' +
          'nothing')];
        const stops = item.stop && (item.stop.reason === 'too_long' ? k === 0 : stopAt === d.position);
        if (item.stop && stops) {
          parts.push(choice('The strict rule stops here: why?', [['foreign', 'a character that is not a binary digit'],
            ['too_long', 'more than 32 characters'], ['bit', 'bit 32 has no place']], item.stop.reason,
          'the strict rule refuses a string of more than 32 characters before reading it, and stops at the first ' +
            'character, from the right, that is not \'0\' or \'1\''));
        }
        return parts;
      };
      // At a walked line the character counts as read once its line stores
      // the sum (a '1'), or once its iteration's last line has run.
      const calls = once(() => [part(k)]);
      /** @param {Moment} moment */
      const upto = (moment) => {
        const own = calls()[0].lines;
        if (!moment.line || !own) return k + 1;
        const place = moment.line.index;
        const summed = own.locals.some(([i, n, ]) => i > 0 && i <= place && own.names[n][0].endsWith(' sum'));
        return summed || place === own.order.length - 1 ? k + 1 : k;
      };
      // The explorer's own call on the tail from the character (Wendlecrest's
      // function, as the string's first call), which gives the value so far.
      const tail = { ...running, text: `decimal_convert(text + ${d.position})`, result: String(d.value),
        driver: null, lines: null };
      steps.push({ item: n, ask, note, label: note, get calls() { return calls(); }, ownCalls: [tail], output: before,
        atLine: true,
        draw: (drawing, moment) => drawConversion(drawing, moment.width, item, upto(moment), false),
        table: (table, _extra, moment) => conversionTable(table, item, moment),
        memory: (parent, moment) => conversionMemory(parent, item, upto(moment), false, moment.line !== null) });
    });
    const note = `${item.note}${refused} ${item.footer.join('; ')}`;
    // Walking the lines after the loop and the strict rule's call, nothing is
    // returned yet.
    /** @param {Moment} moment */
    const done = (moment) => !(moment.line && item.digits.length > 0);
    const last = once(() => [part(item.digits.length), ...rest]);
    steps.push({ item: n, note, label: note, get calls() { return last(); }, atLine: true,
      output: () => before() + item.lenientLine + item.strictLine,
      draw: (drawing, moment) => drawConversion(drawing, moment.width, item, item.digits.length, done(moment)),
      table: (table, _extra, moment) => conversionTable(table, item, moment),
      memory: (parent, moment) => conversionMemory(parent, item, item.digits.length, done(moment), moment.line !== null) });
  });
  return steps;
}

/**
 * The run's items: each string, from its first character's step (or its
 * results' step, when it has no character) to its results' step, named by
 * its call as the recorder writes it, decimal_convert("1101"), characters
 * that do not print escaped.
 * @param {ConvertRun} data
 * @param {Step[]} steps the run's, each tagged with its string
 * @returns {import('./types').Item[]}
 */
export function convertItems(data, steps) {
  return listItems(data.items, steps, 'decimal_convert');
}

/**
 * @param {SVGSVGElement} drawing
 * @param {number} width
 * @param {ConvertItem} item
 * @param {number} upto the characters read
 * @param {boolean} done
 */
function drawConversion(drawing, width, item, upto, done) {
  const stopAt = stopPosition(item);
  // The characters left to right; digits[] runs from the right.
  const cells = item.digits.slice().reverse().map((d) => {
    const read = d.bit < upto;
    const classes = [];
    if (read) classes.push('read');
    if (!done && d.bit === upto - 1) classes[0] = 'current';
    if (stopAt === d.position && (read || done)) classes.push('stop');
    if (d.bit >= 32) classes.push('ignored');
    return { text: shownChar(d.char), below: String(d.bit), className: classes.join(' '),
      data: { 'data-position': d.position, 'data-bit': d.bit } };
  });
  const footer = done || upto === 0 ? item.footer : item.digits[upto - 1].footer;
  drawCells(drawing, width, item.caption, cells, footer);
}

/**
 * @param {HTMLTableElement} table
 * @param {ConvertItem} item
 * @param {Moment} moment
 */
function conversionTable(table, item, moment) {
  // A result is known once the calls return: not while a question waits
  // for it, nor at a walked line.
  const shown = (/** @type {number} */ result) => (moment.asking ? '?' : moment.line ? '(not returned yet)' : String(result));
  fieldRow(table, [['lenient', shown(item.lenient), 'lenient'], ['strict', shown(item.strict), 'strict']]);
}

/**
 * @param {HTMLElement} parent
 * @param {ConvertItem} item
 * @param {number} upto
 * @param {boolean} done
 * @param {boolean} walking a line is walked: its frames show the locals
 */
function conversionMemory(parent, item, upto, done, walking) {
  const chars = item.digits.slice().reverse();
  const current = !done && upto > 0 ? item.digits[upto - 1] : null;
  const stopAt = stopPosition(item);
  const length = item.text.length;
  memoryHeading(parent, `text: ${length + 1} chars, the string and its terminating '\\0'`);
  arrayRow(parent, 'text[]', [...chars.map((d) => d.char), '\0'], { headed: true,
    current: current ? current.position : -1, stop: stopAt === null ? -1 : stopAt,
    value: (slot, c, i) => {
      const code = c.charCodeAt(0);
      el(slot, 'span', { title: `byte ${code}, bits ${code.toString(2).padStart(8, '0')}` },
        i === length ? "'\\0'" : `'${shownChar(c)}'`);
    },
  });
  const value = upto > 0 ? item.digits[upto - 1].value : 0;
  // At a walked line the call frames below show the rule's own locals.
  if (walking) {
    return `The string as decimal_convert reads it, from the right; the value so far is ${value}.`;
  }
  memoryHeading(parent, 'the lenient rule\'s variables');
  const vars = el(parent, 'p', { class: 'vars' });
  el(vars, 'span', {}, `length = ${length}; bit = ${done ? Math.min(length, 32) : current ? current.bit : 0}; sum = ${value >>> 0} `);
  el(vars, 'span', { title: bits32(value) }, `(bits ${bits32(value)})`);
  // A result is returned once the loop is over, never in the middle of it.
  if (done) {
    el(vars, 'span', {}, `; returns ${item.lenient}`);
    el(parent, 'p', { class: 'strict' }, item.stop ? `strict rule: ${item.stop.note}`
      : `strict rule: every character is a binary digit, returns ${item.strict} at the end`);
  }
  return `The string as decimal_convert reads it, from the right: ${current
    ? `text[${current.position}] is read as bit ${current.bit}; the value so far is ${value}`
    : `read; lenient ${item.lenient}, strict ${item.strict}`}.`;
}

/** @param {number} n */
const ones = (n) => '1'.repeat(n);

/**
 * n random binary digits.
 * @param {number} n
 */
const bitsText = (n) => Array.from({ length: n }, () => (Math.random() < 0.5 ? '0' : '1')).join('');

/** @type {import('./types').Technique<ConvertRun>} */
export const convert = {
  command: 'convert',
  steps: convertSteps,
  items: convertItems,
  legend: [
    ['cell', 'current', 'character read in this step'], ['cell', 'read', 'characters read so far'],
    ['cell', 'read stop', 'where the strict rule stops'], ['cell', 'ignored', 'bit 32 and beyond: no place in the result'],
  ],
  examples: [
    ['Hestergrove\'s strings (built in)', null],
    ['Over 32 characters: the lenient rule ignores bit 32 on, the strict rule refuses',
      `1${'0'.repeat(32)}\n${ones(40)}\n${ones(32)}\n`],
    ['Characters other than 0 and 1', '10a1\n12\n1 1\n0b101\n'],
    ['Bit 31, the sign bit', `1${'0'.repeat(31)}\n0${ones(31)}\n`],
    ['An empty string and leading zeros', '\n0001\n000\n'],
  ],
  random: () => `${Array.from({ length: 6 }, () => Array.from({ length: randomInt(1, 12) },
    () => (Math.random() < 0.08 ? 'x' : String(randomInt(0, 1)))).join('')).join('\n')}\n`,
  exercises: [
    ['Binary digits only', () => `${Array.from({ length: 3 }, () => bitsText(randomInt(1, 8))).join('\n')}\n`],
    ['A character other than 0 and 1', () => {
      const text = bitsText(randomInt(2, 7));
      const at = randomInt(0, text.length - 1);
      const foreign = 'a2x 9-'[randomInt(0, 5)];
      return `${text.slice(0, at)}${foreign}${text.slice(at + 1)}\n${bitsText(4)}\n`;
    }],
    ['Over 32 characters', () => `${bitsText(randomInt(33, 38))}\n`],
  ],
  mainCalls: ['decimal_convert'],
  rows: 6,
  drawingRole: 'img',
};
