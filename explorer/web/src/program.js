// Whole programs: one program's own main, run once, as one step. Walked
// line by line (lines.js), the code pane follows main into the files it
// calls, and the memory pane is the program's standard output as it
// stood at that line, what the line itself printed marked. The drawing is
// the whole output, each line beside the file and line that printed it.
import { el, svg, find } from './dom.js';
import { frame, caption, captionExtra } from './draw.js';
import { memoryHeading } from './memory.js';
import { linesOf, fileAt } from './lines.js';
import { plural, wrap } from './text.js';
import { randomInt } from './random.js';
import { programShape } from './program_json.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Step} Step */
/** @typedef {import('./types').Call} Call */
/** @typedef {import('./lines').Lines} Lines */
/** @typedef {import('./program_json').ProgramRun} ProgramRun */

/** The programs whose main the recorder runs, in its order. */
export const programNames = programShape.fields.program.values;

/**
 * What the program had printed when the walk is at position index of a
 * call's lines: the output of the lines run before it, and the line's own.
 * @param {Lines} lines
 * @param {number} index
 */
export function printedAt(lines, index) {
  let before = '';
  let now = '';
  for (const write of lines.writes) {
    if (write.slot !== 'output') continue;
    if (write.at < index) before += write.value;
    else if (write.at === index) now += write.value;
  }
  return { before, now };
}

/**
 * The output line by line, each with the position of the line of code
 * that printed it (the one that began it, when it was printed in parts).
 * @param {Lines} lines
 * @returns {{ text: string, at: number }[]}
 */
export function printedLines(lines) {
  /** @type {{ text: string, at: number }[]} */
  const rows = [];
  let open = false;
  for (const write of lines.writes) {
    if (write.slot !== 'output') continue;
    for (const piece of write.value.split(/(?<=\n)/)) {
      if (piece === '') continue;
      if (!open) rows.push({ text: '', at: write.at });
      const row = rows[rows.length - 1];
      row.text += piece.replace(/\n$/, '');
      open = !piece.endsWith('\n');
    }
  }
  return rows;
}

/**
 * The lines printed in text: one for each newline, and one for a last
 * line left without its newline.
 * @param {string} text
 */
const lineCount = (text) => (text.match(/\n/g) || []).length + (text === '' || text.endsWith('\n') ? 0 : 1);

/**
 * A file's own name, without its folders.
 * @param {string} path
 */
const fileName = (path) => path.slice(path.lastIndexOf('/') + 1);

/**
 * The run's one step: main's call, whose lines the line grain walks.
 * @param {ProgramRun} data
 * @returns {Step[]}
 */
export function programSteps(data) {
  return data.steps.map((step) => {
    const walked = step.calls.find((c) => linesOf(c)) || null;
    const lines = walked ? linesOf(walked) : null;
    // At a walked line, main's lines so far: what they printed, how many ran.
    /** @param {import('./types').Moment} moment */
    const sofar = (moment) => {
      if (!lines || !moment.line) return lines;
      const upto = moment.line.index;
      return { ...lines, order: lines.order.slice(0, upto + 1), writes: lines.writes.filter((w) => w.at <= upto) };
    };
    return { note: step.caption, label: step.caption, calls: step.calls, output: () => data.output, atLine: true,
      draw: (drawing, moment) => drawOutput(drawing, moment.width, step.caption, sofar(moment)),
      table: (table, _extra, moment) => programTable(table, data, sofar(moment), moment.line !== null),
      memory: (parent, moment) => outputMemory(parent, data, step.calls, moment.line) };
  });
}

/**
 * The run is one item, main's call.
 * @param {ProgramRun} data
 * @returns {import('./types').Item[]}
 */
export function programItems(data) {
  return data.steps.length ? [{ first: 0, label: data.steps[0].caption }] : [];
}

// The width of a character of the drawing's output (12 px, monospaced) and
// of its labels (11 px).
const TEXT_CHAR = 7.3;
const LABEL_CHAR = 6.7;

/**
 * The whole output as a terminal shows it, each line labelled with the
 * file and line that printed it: beside it when both fit the width, else
 * above it, a long line wrapped. Spaces are drawn as no-break spaces, which
 * SVG text keeps as they are, in the page and in a saved drawing alike.
 * @param {SVGSVGElement} drawing
 * @param {number} width
 * @param {string} title
 * @param {Lines | null} lines
 */
function drawOutput(drawing, width, title, lines) {
  const rows = lines ? printedLines(lines).map((row) => ({ ...row,
    label: `${fileName(fileAt(lines, row.at))}:${lines.order[row.at]}` })) : [];
  const gutter = Math.max(0, ...rows.map((r) => r.label.length)) * LABEL_CHAR + 14;
  const longest = Math.max(0, ...rows.map((r) => r.text.length)) * TEXT_CHAR;
  const beside = 24 + gutter + longest + 12 <= width;
  const laid = rows.map((row) => ({ ...row, texts: beside ? [row.text] : wrap(row.text, width - 8, TEXT_CHAR) }));
  const top = 40 + captionExtra(title, width);
  const rowHeight = (/** @type {{ texts: string[] }} */ row) => 18 * row.texts.length + (beside ? 2 : 22);
  const height = laid.reduce((sum, row) => sum + rowHeight(row), 0);
  frame(drawing, width, top + Math.max(height, 24) + 24);
  caption(drawing, title, width);
  svg(drawing, 'rect', { x: 6, y: top - 4, width: width - 12, height: Math.max(height, 24) + 12, rx: 4,
    class: 'terminal' });
  if (laid.length === 0) svg(drawing, 'text', { x: 14, y: top + 14, class: 'hint-text' }, 'nothing printed');
  let y = top + 10;
  for (const [k, row] of laid.entries()) {
    const group = svg(drawing, 'g', { class: 'printed-row', 'data-text': k });
    const labelY = beside ? y + 4 : y + 3;
    svg(group, 'text', { x: 14, y: labelY, class: 'printed-by' }, row.label);
    const textY = beside ? y + 4 : y + 21;
    const text = svg(group, 'text', { x: beside ? 14 + gutter : 14, y: textY, class: 'printed-text' });
    row.texts.forEach((t, j) => svg(text, 'tspan', { x: beside ? 14 + gutter : 14, dy: j ? 18 : 0 },
      t.replace(/ /g, '\u00a0')));
    y += rowHeight(row);
  }
}

/**
 * The side table: the program, its exit status, the lines main ran and
 * the lines it printed.
 * @param {HTMLTableElement} table
 * @param {ProgramRun} data
 * @param {Lines | null} lines main's lines, or those run so far while walking
 * @param {boolean} walking a line is walked: main has not returned
 */
function programTable(table, data, lines, walking) {
  const printed = walking && lines ? lines.writes.filter((w) => w.slot === 'output').map((w) => w.value).join('')
    : data.output;
  for (const [name, value] of [['program', data.program],
    ['exit status', walking ? '(main is running)' : String(data.status)],
    ['lines run', lines ? String(lines.order.length) : 'not recorded'],
    ['lines printed', String(lineCount(printed))]]) {
    const row = el(table, 'tr');
    el(row, 'th', { scope: 'row' }, name);
    el(row, 'td', {}, value);
  }
}

/**
 * The output pane: standard output as it stood at the walked line, the
 * line's own output marked; the whole output for the whole step.
 * @param {HTMLElement} parent
 * @param {ProgramRun} data
 * @param {Call[]} calls
 * @param {import('./lines').Place | null} place the walked line
 */
function outputMemory(parent, data, calls, place) {
  const lines = place ? linesOf(calls[place.call]) : null;
  const { before, now } = place && lines ? printedAt(lines, place.index) : { before: data.output, now: '' };
  memoryHeading(parent, place ? 'Standard output up to this line' : 'Standard output: all that main printed');
  const pre = el(parent, 'pre', { class: 'printed', tabindex: 0, role: 'region',
    'aria-label': 'what the program has printed' }, before);
  if (now) el(pre, 'mark', { class: 'new-output' }, now);
  if (before === '' && now === '') el(parent, 'p', { class: 'hint' }, 'Nothing is printed yet.');
  if (!place || !lines) {
    return `All that main of ${data.program} printed: ${plural(lineCount(data.output), 'line')}; ` +
      `it returned ${data.status}.`;
  }
  const where = `line ${lines.order[place.index]} of ${fileAt(lines, place.index)}`;
  const so = plural(lineCount(before + now), 'line');
  return now ? `The marked text is what ${where} printed, ${JSON.stringify(now)}; ${so} printed so far.`
    : `${where[0].toUpperCase()}${where.slice(1)} prints nothing; ${so} printed so far.`;
}

/**
 * The tab's own controls: the program picker, which runs what it names;
 * the memory pane named for what it shows here.
 * @param {Panel} panel
 */
function setUp(panel) {
  const pick = /** @type {HTMLSelectElement} */ (find(document, `#${panel.command}-pick`));
  for (const name of programNames) el(pick, 'option', { value: name }, name);
  pick.addEventListener('change', () => {
    panel.input.value = `${pick.value}\n`;
    panel.view.examples.value = '';
    panel.actions.run({ history: 'push' });
  });
  const memory = panel.view.memory;
  find(memory, 'h2').textContent = 'The output';
  memory.setAttribute('aria-label', 'The output the program printed');
}

/** @type {import('./types').Technique<ProgramRun>} */
export const program = {
  command: 'program',
  steps: programSteps,
  items: programItems,
  legend: [
    ['text', 'printed-text', 'a line the program printed'], ['text', 'printed-by', 'the file and line that printed it'],
  ],
  examples: [
    ['Orrinvale: an increment lost inside an assignment (built in)', null],
    ['Ketterby: main calls a function in another file', 'Ketterby\n'],
    ['Fallowick: main prints one line', 'Fallowick\n'],
    ['Wendlecrest: a loop calling decimal_convert in another file', 'Wendlecrest\n'],
    ['Hestergrove: the strict rule between two reads of a counter', 'Hestergrove\n'],
    ['Marrowfen: shortest paths from every node in turn', 'Marrowfen\n'],
    ['Quillstep: one run from node 0, every distance block', 'Quillstep\n'],
    ['Brindlecot: ten keys into an AVL tree', 'Brindlecot\n'],
    ['Pellimore: the binary digits of 0 to 1024', 'Pellimore\n'],
  ],
  random: () => `${programNames[randomInt(0, programNames.length - 1)]}\n`,
  exercises: [],
  mainCalls: ['main'],
  rows: 2,
  drawingRole: 'img',
  setUp,
  afterRun: (panel) => {
    const pick = /** @type {HTMLSelectElement} */ (find(document, `#${panel.command}-pick`));
    const run = /** @type {ProgramRun | null} */ (panel.data);
    if (run) pick.value = run.program;
  },
};
