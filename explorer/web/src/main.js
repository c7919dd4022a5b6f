// The explorer's page: runs the recorder (explorer.js, the programs' own
// functions built by Emscripten) on the editors' input and shows each step
// four ways: a note, an SVG drawing laid out in CSS pixels, the source of
// the program functions the step called (the programs' files, embedded at
// build time) and the memory as those functions hold it. No framework and
// no network: it works from file://, from any static server and as one
// self-contained file.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const commands = ['dijkstra', 'avl', 'convert', 'binary'];
const INPUT_LIMIT = 1048576; // the recorder's own limit, checked before the copy into the module
const panels = {};
let explorer = null; // { run, builtin } once the module is ready
let sources = null; // { files: path -> lines, functions: "path name" -> {first, last} }

// ---- small helpers ----

function el(parent, tag, attributes, text) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value !== undefined && value !== null && value !== false) element.setAttribute(key, value);
  }
  if (text !== undefined) element.textContent = text;
  if (parent) parent.appendChild(element);
  return element;
}

function svg(parent, name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes || {})) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  parent.appendChild(element);
  return element;
}

function clear(element) {
  element.replaceChildren();
}

const clamp = (value, low, high) => Math.min(Math.max(value, low), high);

// A 32-bit pattern in bytes, most significant first.
function bits32(value) {
  return (value >>> 0).toString(2).padStart(32, '0').replace(/(.{8})(?=.)/g, '$1 ');
}

// A value the programs print specially (INF, -1): as they print it, with
// its bit pattern shown on hover or focus.
let specialCount = 0;
function special(parent, text, value, meaning) {
  const id = `bits-${++specialCount}`;
  const button = el(parent, 'button', { type: 'button', class: 'special', 'aria-describedby': id }, text);
  el(button, 'span', { class: 'bits', id }, `${meaning}: ${bits32(value)}`);
  return button;
}

// A distance as print_distance writes it; INF and values past 2^31 - 1
// (which it prints as negative) carry their bits.
function distanceSlot(parent, text) {
  if (text === 'INF') return special(parent, 'INF', 0xFFFFFFFF, 'INF, 0xFFFFFFFF, every bit set');
  const value = Number(text);
  if (value < 0) {
    return special(parent, text, value, `${value >>> 0} as unsigned, printed as ${text} by %3d`);
  }
  return el(parent, 'span', { title: bits32(value) }, text);
}

function intSlot(parent, value) {
  if (value === -1) return special(parent, '-1', -1, "-1 in two's complement, every bit set");
  return el(parent, 'span', { title: bits32(value) }, String(value));
}

function plural(count, one, many) {
  return `${count} ${count === 1 ? one : many || `${one}s`}`;
}

// A byte column of the readers (they count bytes) as an index into the
// JavaScript string of the line (which counts UTF-16 units).
function indexOfByteColumn(line, column) {
  let bytes = 0;
  let index = 0;
  while (index < line.length && bytes < column - 1) {
    const code = line.codePointAt(index);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    index += code >= 0x10000 ? 2 : 1;
  }
  return index;
}

// ---- the programs' sources ----

function loadSources(data) {
  const files = new Map(data.files.map((f) => [f.path, f.text.replace(/\n$/, '').split('\n')]));
  const functions = new Map(data.functions.map((f) => [`${f.path} ${f.name}`, f]));
  return { files, functions };
}

function functionOf(name, path) {
  return sources ? sources.functions.get(`${path} ${name}`) : undefined;
}

// The lines of the driver that call name: the call's place, where it can
// be told from the text alone.
function callLines(driver, name) {
  const place = functionOf(driver.name, driver.path);
  if (!place) return [];
  const lines = sources.files.get(driver.path);
  const call = new RegExp(`(^|[^A-Za-z0-9_])${name.replace(/\W/g, '\\$&')}\\(`);
  const found = [];
  for (let k = place.first + 1; k <= place.last; k++) if (call.test(lines[k - 1])) found.push(k);
  return found;
}

function listing(parent, path, first, last, classes) {
  const lines = sources.files.get(path);
  const pre = el(parent, 'pre', { class: 'listing' });
  for (let k = first; k <= last; k++) {
    el(pre, 'span', { 'data-line': k, class: classes(k) || undefined }, lines[k - 1]);
  }
  return pre;
}

// ---- the code pane ----

// The call a step is about, shown first: the one that did the step's work
// (a relaxation, a rotation, the conversion), else the first.
const MAIN_CALLS = ['update_distance', 'init_distance_map', 'single_rotate_left', 'single_rotate_right',
  'double_rotate_left', 'double_rotate_right', 'insert_node', 'decimal_convert', 'binary_convert', 'print_path'];

function mainCall(calls) {
  for (const name of MAIN_CALLS) {
    const k = (calls || []).findIndex((c) => c.name === name);
    if (k >= 0) return k;
  }
  return 0;
}

function renderCode(panel, calls) {
  const pane = panel.view.code;
  const list = pane.querySelector('.calls');
  const view = pane.querySelector('.source-view');
  const summary = pane.querySelector('.summary');
  clear(list);
  clear(view);
  if (!calls || calls.length === 0) {
    summary.textContent = calls ? 'This step calls no function of the programs.'
      : 'This run carries no record of the calls.';
    return;
  }
  if (panel.call === null) panel.call = mainCall(calls);
  const chosen = clamp(panel.call, 0, calls.length - 1);
  summary.textContent = `${plural(calls.length, 'call')} of the programs' functions at this step, ` +
    'in the order they ran. Choose one to see its source.';
  calls.forEach((call, k) => {
    const item = el(list, 'li');
    const button = el(item, 'button', { type: 'button', 'aria-pressed': String(k === chosen) }, call.text);
    if (call.result) el(button, 'span', { class: 'result' }, ` \u2192 ${call.result}`);
    button.addEventListener('click', () => {
      panel.call = k;
      renderCode(panel, calls);
      renderMemory(panel);
      pane.querySelector(`.calls li:nth-child(${k + 1}) button`).focus();
    });
  });
  const call = calls[chosen];
  const own = functionOf(call.name, call.path);
  if (!own) {
    el(view, 'p', {}, `The source of ${call.name} (${call.path}) is not among the embedded files.`);
    return;
  }
  el(view, 'h3', { class: 'function' },
    `${call.name} in ${call.path}, lines ${own.first} to ${own.last}: the function that ran`);
  listing(view, call.path, own.first, own.last, () => 'ran').classList.add('own');
  let sites = [];
  if (call.driver) {
    const driver = functionOf(call.driver.name, call.driver.path);
    sites = callLines(call.driver, call.name);
    if (driver) {
      const where = sites.length === 1 ? `the call is on line ${sites[0]}`
        : sites.length > 1 ? `the call is on one of lines ${sites.join(', ')}` : 'the call is inside it';
      el(view, 'h3', { class: 'driver' },
        `called from ${call.driver.name} in ${call.driver.path}, lines ${driver.first} to ${driver.last}: ${where}`);
      listing(view, call.driver.path, driver.first, driver.last,
        (k) => (sites.includes(k) ? 'call' : '')).classList.add('caller');
    }
  }
  const file = el(view, 'details', { class: 'file' });
  el(file, 'summary', {}, `The whole file ${call.path}`);
  file.addEventListener('toggle', () => {
    if (!file.open || file.querySelector('pre')) return;
    const sameFile = call.driver && call.driver.path === call.path;
    const pre = listing(file, call.path, 1, sources.files.get(call.path).length, (k) => {
      if (sameFile && sites.includes(k)) return 'call';
      return k >= own.first && k <= own.last ? 'ran' : '';
    });
    pre.style.maxHeight = '28rem';
    const top = pre.querySelector(`[data-line="${own.first}"]`);
    pre.scrollTop = top.offsetTop - pre.offsetTop - 8;
  });
}

// ---- the memory pane ----

function memoryHeading(parent, text) {
  return el(parent, 'h3', {}, text);
}

// One array as a row of slots; name labels it, and heads it unless the
// caller has given it a heading of its own.
function arrayRow(parent, name, values, options) {
  if (!options.headed) memoryHeading(parent, name);
  const row = el(parent, 'div', { class: 'row', role: 'list', 'aria-label': name });
  values.forEach((value, i) => {
    const classes = ['slot'];
    if (options.changed && options.changed.has(i)) classes.push('changed');
    if (options.current === i) classes.push('current');
    if (options.stop === i) classes.push('stop');
    if (options.unused && options.unused(i)) classes.push('unused');
    const slot = el(row, 'div', { class: classes.join(' '), role: 'listitem', 'data-slot': i });
    el(slot, 'span', { class: 'index' }, `[${i}]`);
    options.value(slot, value, i);
    if (options.changed && options.changed.has(i)) el(slot, 'span', { class: 'sr' }, ' (changed)');
  });
  return row;
}

function renderMemory(panel) {
  const step = panel.steps[panel.index];
  const pane = panel.view.memory;
  const cells = pane.querySelector('.cells');
  clear(cells);
  pane.querySelector('.summary').textContent = step.memory(panel, cells);
}

// ---- shortest paths ----

const outcomeClass = { lowered: 'lowered', visited: 'visited', not_shorter: 'not-shorter', past_inf: 'past-inf' };

// The steps of a run. Distances, flags and path are what the programs'
// arrays held after each step, as the recorder read them; the page keeps
// only each node's parent so far (the node whose edge last lowered it),
// which no array of the programs holds.
function dijkstraSteps(data) {
  const via = new Array(data.count).fill(-1);
  let lines = data.listing;
  const steps = data.steps.map((s) => {
    for (const e of s.edges) if (e.outcome === 'lowered') via[e.to] = e.from;
    lines += s.block;
    const state = { step: s, memory: s.memory, via: via.slice(), final: false,
      lowered: new Set(s.edges.filter((e) => e.outcome === 'lowered').map((e) => e.to)) };
    return { state, lines, calls: s.calls, note: s.note, list: s.edges.length > 3 ? s : null };
  });
  const end = steps[steps.length - 1].state;
  steps.push({
    state: { step: null, memory: { ...end.memory, changed: [] }, via: data.parents, final: true,
      lowered: new Set() },
    lines: lines + data.pathArrows + data.steps[data.steps.length - 1].block,
    calls: data.endCalls,
    note: data.end,
  });
  return steps.map((st) => ({
    note: st.note,
    list: st.list ? [st.list.kind === 'seed' ? `seed from ${st.list.node}:`
      : `visit ${st.list.node} at distance ${st.list.distance}:`, st.list.edges.map((e) => e.note)] : null,
    calls: st.calls,
    lines: () => st.lines,
    draw: (panel) => drawGraph(panel, st.state),
    memory: (panel, parent) => dijkstraMemory(panel, parent, st.state),
    label: st.state.final ? 'the shortest-path tree' : st.note,
  }));
}

const LEGENDS = {
  dijkstra: [
    ['node', 'visited', 'visited node'], ['node', 'current', 'node visited in this step'],
    ['edge', 'lowered', 'edge that lowered a distance'],
    ['edge', 'not-shorter', 'edge that changed nothing (visited, not shorter or past INF)'],
    ['edge', 'tree', 'edge of the shortest-path tree (so far)'], ['edge', '', 'other edge'],
    ['text', 'dist', 'a node\'s distance, as print_distance writes it'],
  ],
  avl: [
    ['node', 'added', 'key just inserted'], ['node', 'lifted', 'node the rotation lifted'],
    ['node', 'rotated', 'node the rotation was made at'], ['link', 'new', 'link this step made'],
    ['text', 'height', 'h: the node\'s height'],
  ],
  convert: [
    ['cell', 'current', 'character read in this step'], ['cell', 'read', 'characters read so far'],
    ['cell', 'stop', 'where the strict rule stops'], ['cell', 'ignored', 'bit 32 and beyond: no place in the result'],
  ],
  binary: [
    ['cell', 'current', 'digit stored in this step'], ['cell', 'read', 'digits stored so far'],
  ],
};

function drawLegend(list, command) {
  for (const [kind, className, text] of LEGENDS[command]) {
    const item = el(list, 'li', { 'data-class': `${kind} ${className}`.trim() });
    const sample = document.createElementNS(SVG, 'svg');
    sample.setAttribute('viewBox', '0 0 34 18');
    sample.setAttribute('aria-hidden', 'true');
    item.appendChild(sample);
    if (kind === 'node') {
      svg(svg(sample, 'g', { class: `node ${className}` }), 'circle', { cx: 17, cy: 9, r: 7 });
    } else if (kind === 'edge') {
      svg(svg(sample, 'g', { class: `edge ${className}` }), 'path', { d: 'M2,9 L32,9' });
    } else if (kind === 'link') {
      svg(sample, 'line', { x1: 2, y1: 9, x2: 32, y2: 9, class: `link-line ${className}` });
    } else if (kind === 'cell') {
      svg(svg(sample, 'g', { class: `cell ${className}` }), 'rect', { x: 9, y: 1, width: 16, height: 16, rx: 2 });
    } else {
      svg(svg(sample, 'g', { class: 'node' }), 'text', { x: 17, y: 13, class: className, 'text-anchor': 'middle' },
        className === 'height' ? 'h' : '7');
    }
    el(item, 'span', {}, text);
  }
}

// The drawing's width: its box's, in whole CSS pixels. The drawing is laid
// out for that width and drawn at it, never scaled, so its text keeps the
// size it was given; a new width draws it again.
function drawingWidth(panel) {
  return Math.max(260, Math.floor(panel.view.svg.parentElement.clientWidth) || 640);
}

function frame(panel, height) {
  const drawing = panel.view.svg;
  const width = drawingWidth(panel);
  clear(drawing);
  drawing.setAttribute('viewBox', `0 0 ${width} ${height}`);
  drawing.setAttribute('width', width);
  drawing.setAttribute('height', height);
  drawing.style.width = `${width}px`;
  panel.drawnWidth = width;
  return width;
}

function markers(drawing, command) {
  const defs = svg(drawing, 'defs');
  for (const kind of ['plain', 'lowered', 'bad', 'tree']) {
    const marker = svg(defs, 'marker', { id: `${command}-arrow-${kind}`, viewBox: '0 0 10 10', refX: 9,
      refY: 5, markerWidth: 9, markerHeight: 9, markerUnits: 'userSpaceOnUse', orient: 'auto-start-reverse' });
    svg(marker, 'path', { d: 'M0,0 L10,5 L0,10 z', class: `marker-${kind}` });
  }
}

// SVG text does not wrap: a line longer than the drawing is broken at
// spaces (a word longer than a line, anywhere), each line but the last
// keeping its space so the text reads the same.
function wrap(text, width, charWidth) {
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

// Lines of text one under the other, from the first line's baseline y.
function lines(drawing, texts, x, y, className, step) {
  const element = svg(drawing, 'text', { x, y, class: className });
  texts.forEach((t, k) => svg(element, 'tspan', { x, dy: k ? step : 0 }, t));
  return element;
}

// The caption at the top of a drawing; gives the height it takes.
const CAPTION_LINE = 17;
function caption(drawing, text, width) {
  const texts = wrap(text, width, 9);
  lines(drawing, texts, 10, 20, 'caption', CAPTION_LINE);
  return CAPTION_LINE * (texts.length - 1);
}

function captionExtra(text, width) {
  return CAPTION_LINE * (wrap(text, width, 9).length - 1);
}

// Node places on an ellipse, node 0 on the left, and the sizes that keep
// every label at 11 px or more.
function graphLayout(n, width, widest, extra) {
  const dense = n > 12;
  const height = Math.round(clamp(width * (dense ? 0.95 : 0.62), dense ? 420 : 300, dense ? 720 : 520)) + extra;
  const top = 34 + extra;
  const badgeWidth = 7 * widest + 12;
  const guess = (Math.PI * (width + height - top)) / 2 / Math.max(n, 1);
  const r = clamp(guess * 0.3, 11, 18);
  const mx = r + 10 + badgeWidth + (dense ? 8 : 0);
  const my = r + 24 + (dense ? 16 : 0);
  const cx = width / 2;
  const cy = top + (height - top) / 2;
  const rx = Math.max(24, width / 2 - mx);
  const ry = Math.max(24, (height - top) / 2 - my);
  const places = [];
  for (let i = 0; i < n; i++) {
    const angle = Math.PI + (2 * Math.PI * i) / n;
    places.push(n === 1 ? [cx, cy] : [cx + rx * Math.cos(angle), cy + ry * Math.sin(angle)]);
  }
  return { height, places, r, cx, cy, dense };
}

function hasEdge(weights, n, i, j) {
  const w = weights[i * n + j];
  return w !== 0 && w !== -1;
}

function edgeGeometry(p, q, r, bend) {
  const [x1, y1] = p;
  const [x2, y2] = q;
  const length = Math.hypot(x2 - x1, y2 - y1) || 1;
  const nx = (y2 - y1) / length;
  const ny = -(x2 - x1) / length;
  const mx = (x1 + x2) / 2 + nx * bend * 2;
  const my = (y1 + y2) / 2 + ny * bend * 2;
  const toward = (x, y, tx, ty, by) => {
    const d = Math.hypot(tx - x, ty - y) || 1;
    return [x + ((tx - x) / d) * by, y + ((ty - y) / d) * by];
  };
  const [sx, sy] = toward(x1, y1, mx, my, r);
  const [ex, ey] = toward(x2, y2, mx, my, r + 1);
  return { d: `M${sx.toFixed(1)},${sy.toFixed(1)} Q${mx.toFixed(1)},${my.toFixed(1)} ${ex.toFixed(1)},${ey.toFixed(1)}`,
    lx: 0.25 * sx + 0.5 * mx + 0.25 * ex, ly: 0.25 * sy + 0.5 * my + 0.25 * ey };
}

function loopGeometry(p, centre, r) {
  const [x, y] = p;
  const ox = x - centre[0];
  const oy = y - centre[1];
  const length = Math.hypot(ox, oy) || 1;
  // Beside the node, along the ring, clear of its distance outside it.
  const ux = -oy / length || 0;
  const uy = ox / length || -1;
  const cx = x + ux * (r + 14);
  const cy = y + uy * (r + 14);
  const a = [x + uy * r * 0.6 + ux * r * 0.8, y - ux * r * 0.6 + uy * r * 0.8];
  const b = [x - uy * r * 0.6 + ux * r * 0.8, y + ux * r * 0.6 + uy * r * 0.8];
  return { d: `M${a[0]},${a[1]} Q${cx + uy * 22},${cy - ux * 22} ${cx},${cy} Q${cx - uy * 22},${cy + ux * 22} ${b[0]},${b[1]}`,
    lx: x + ux * (r + 30), ly: y + uy * (r + 30) };
}

function drawGraph(panel, state) {
  const data = panel.data;
  const n = data.count;
  const { memory, final, step } = state;
  if (!panel.widest) {
    panel.widest = 3;
    for (const s of data.steps) for (const e of s.edges) panel.widest = Math.max(panel.widest, e.after.length);
  }
  const drawing = panel.view.svg;
  const width = drawingWidth(panel);
  const title = final ? `the shortest-path tree from ${data.source}`
    : step.kind === 'seed' ? `seed from ${step.node}` : `visit ${step.node} at distance ${step.distance}`;
  const layout = graphLayout(n, width, panel.widest, captionExtra(title, width));
  frame(panel, layout.height);
  markers(drawing, 'dijkstra');
  const { places, r } = layout;
  caption(drawing, title, width);
  const outcome = new Map();
  if (step) for (const e of step.edges) outcome.set(`${e.from},${e.to}`, e.outcome);
  const quietAll = n > 7;
  const edges = svg(drawing, 'g', { class: `edges${layout.dense ? ' dense' : ''}` });
  const above = svg(drawing, 'g', { class: 'edges' });
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      if (!hasEdge(data.weights, n, i, j)) continue;
      const w = data.weights[i * n + j];
      const kind = outcome.get(`${i},${j}`);
      const tree = state.via[j] === i;
      const classes = ['edge'];
      let marker = 'plain';
      if (tree) { classes.push('tree'); marker = 'tree'; }
      if (kind) {
        classes.push(outcomeClass[kind]);
        marker = kind === 'lowered' ? 'lowered' : 'bad';
      } else if (final && !tree) classes.push('faint');
      if (quietAll && !kind && !(final && tree)) classes.push('quiet');
      // The step's edges go on top of the others.
      const group = document.createElementNS(SVG, 'g');
      group.setAttribute('class', classes.join(' '));
      group.setAttribute('data-from', i);
      group.setAttribute('data-to', j);
      (kind || tree ? above : edges).appendChild(group);
      const geometry = i === j ? loopGeometry(places[i], [layout.cx, layout.cy], r)
        : edgeGeometry(places[i], places[j], r, hasEdge(data.weights, n, j, i) ? (layout.dense ? 7 : 12) : 0);
      svg(group, 'title', {}, `edge ${i} \u2192 ${j}, weight ${w}`);
      if (classes.includes('quiet')) svg(group, 'path', { d: geometry.d, class: 'hit' });
      svg(group, 'path', { d: geometry.d, 'marker-end': `url(#dijkstra-arrow-${marker})` });
      svg(group, 'text', { x: geometry.lx.toFixed(1), y: geometry.ly.toFixed(1), class: 'weight' }, String(w));
    }
  }
  for (let i = 0; i < n; i++) {
    const classes = ['node'];
    if (memory.visited[i]) classes.push('visited');
    if (!final && step.node === i) classes.push('current');
    if (state.lowered.has(i)) classes.push('changed');
    if (panel.chosen === i) classes.push('chosen');
    const distance = memory.distances[i];
    const group = svg(drawing, 'g', { class: classes.join(' '), 'data-node': i, tabindex: 0, role: 'button',
      'aria-label': `node ${i}, distance ${distance}${memory.visited[i] ? ', visited' : ''}; choose it for an edge` });
    const [x, y] = places[i];
    svg(group, 'circle', { cx: x.toFixed(1), cy: y.toFixed(1), r });
    svg(group, 'text', { x: x.toFixed(1), y: y.toFixed(1), class: 'label', 'font-size': r < 13 ? 11 : 13 }, String(i));
    // The distance outside the ring, away from the edges inside it; on a
    // dense ring every other one a step further out, so neighbours' do
    // not touch.
    const ox = x - layout.cx;
    const oy = y - layout.cy;
    const length = Math.hypot(ox, oy) || 1;
    const ux = n === 1 ? 0 : ox / length;
    const uy = n === 1 ? 1 : oy / length;
    // The box's centre goes out along u until its nearest point is clear
    // of the circle: its extent along u is |ux| w / 2 + |uy| h / 2.
    const boxWidth = 6.7 * distance.length + 6;
    const boxHeight = 17;
    const gap = 4 + (layout.dense && i % 2 === 1 ? 18 : 0);
    const out = r + gap + (Math.abs(ux) * boxWidth) / 2 + (Math.abs(uy) * boxHeight) / 2;
    const bx = x + ux * out;
    const by = y + uy * out;
    svg(group, 'rect', { x: (bx - boxWidth / 2).toFixed(1), y: (by - boxHeight / 2).toFixed(1), width: boxWidth.toFixed(1),
      height: boxHeight, rx: 3, class: 'dist-box' });
    svg(group, 'text', { x: bx.toFixed(1), y: (by + 4).toFixed(1), class: 'dist', 'text-anchor': 'middle' }, distance);
    const near = (on) => {
      for (const edge of drawing.querySelectorAll(`.edge[data-from="${i}"]`)) edge.classList.toggle('near', on);
    };
    group.addEventListener('pointerenter', () => near(true));
    group.addEventListener('pointerleave', () => near(false));
    group.addEventListener('focus', () => near(true));
    group.addEventListener('blur', () => near(false));
    group.addEventListener('click', () => chooseNode(panel, i));
    group.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        chooseNode(panel, i);
      }
    });
  }
  dijkstraTable(panel, state);
}

function pathTo(parents, source, node) {
  const nodes = [node];
  while (nodes[0] !== source && parents[nodes[0]] >= 0 && nodes.length <= parents.length) {
    nodes.unshift(parents[nodes[0]]);
  }
  return nodes[0] === source ? nodes : null;
}

function dijkstraTable(panel, state) {
  const data = panel.data;
  const { view } = panel;
  const table = view.state;
  clear(table);
  el(table, 'caption', { class: 'sr' }, 'Each node after this step');
  const head = el(table, 'tr');
  for (const title of ['node', 'distance', 'visited', state.final ? 'parent' : 'via']) el(head, 'th', { scope: 'col' }, title);
  for (let i = 0; i < data.count; i++) {
    const row = el(table, 'tr', { class: state.step && state.step.node === i ? 'current' : undefined });
    el(row, 'td', {}, String(i));
    el(row, 'td', { class: `distance${state.lowered.has(i) ? ' changed' : ''}` }, state.memory.distances[i]);
    el(row, 'td', { class: 'visited' }, state.memory.visited[i] ? 'yes' : 'no');
    el(row, 'td', { class: 'parent' }, state.via[i] >= 0 ? String(state.via[i]) : '');
  }
  // Each node's shortest path along the tree, apart from the visiting
  // order (which the programs print as "Path"): a path is known once its
  // node is visited.
  const extra = view.extra;
  clear(extra);
  const order = state.memory.path.filter((node) => node >= 0);
  el(extra, 'h3', {}, 'Visiting order');
  el(extra, 'p', { class: 'order' }, `${order.join(' ')}: the order the nodes were visited, which print_path ` +
    'prints as "Path"; it is not a path along the edges.');
  el(extra, 'h3', {}, state.final ? 'Shortest paths from the source' : 'Shortest paths found so far');
  const list = el(extra, 'ul', { class: 'paths' });
  for (let i = 0; i < data.count; i++) {
    if (!state.final && !state.memory.visited[i]) continue;
    const nodes = pathTo(state.via, data.source, i);
    const distance = state.memory.distances[i];
    el(list, 'li', { 'data-node': i }, nodes && distance !== 'INF'
      ? `to ${i}: ${nodes.join(' \u2192 ')} (distance ${distance})` : `to ${i}: not reachable (INF)`);
  }
}

function dijkstraMemory(panel, parent, state) {
  const data = panel.data;
  const step = state.step;
  const calls = panel.steps[panel.index].calls || [];
  const selected = calls[panel.call === null ? mainCall(calls) : panel.call];
  memoryHeading(parent, `graph: ${data.count} graph_node records from make_graph, each with its edge list`);
  const lists = el(parent, 'div', { class: 'lists', tabindex: data.count > 8 ? 0 : undefined,
    'aria-label': data.count > 8 ? 'the edge lists' : undefined });
  const walkedNode = step ? step.node : -1;
  const lowered = new Set(step ? step.edges.filter((e) => e.outcome === 'lowered').map((e) => e.to) : []);
  data.lists.forEach((records, i) => {
    const walked = i === walkedNode;
    const row = el(lists, 'div', { class: 'list', role: 'list', 'data-node': i,
      'aria-label': `graph[${i}]: ${records.length === 0 ? 'no edge' : plural(records.length, 'edge record')}` });
    const header = el(row, 'span', { class: `record header${walked ? ' walked' : ''}`, role: 'listitem' });
    el(header, 'span', {}, `graph[${i}]`);
    el(header, 'span', {}, `index ${i}`);
    el(header, 'span', {}, 'edges');
    records.forEach(([target, weight], k) => {
      el(row, 'span', { class: 'arrow', 'aria-hidden': 'true' }, '\u2192');
      const classes = ['record'];
      if (walked) classes.push('walked');
      if (walked && lowered.has(target)) classes.push('lowered');
      if (walked && selected && selected.name === 'update_distance' &&
        calls.filter((c) => c.name === 'update_distance').indexOf(selected) === k) classes.push('selected');
      const record = el(row, 'span', { class: classes.join(' '), role: 'listitem', 'data-target': target,
        'data-weight': weight });
      el(record, 'span', {}, `target ${target}`);
      el(record, 'span', {}, `weight ${weight}`);
      el(record, 'span', {}, 'next');
    });
    el(row, 'span', { class: 'arrow', 'aria-hidden': 'true' }, '\u2192');
    el(row, 'span', { class: 'null' }, 'nullptr');
  });
  const { memory } = state;
  const changed = (name) => new Set((memory.changed || []).filter((c) => c.array === name).map((c) => c.slot));
  arrayRow(parent, `distances[${data.count}] (std::uint32_t)`, memory.distances,
    { changed: changed('distances'), value: (slot, v) => distanceSlot(slot, v) });
  arrayRow(parent, `visited[${data.count}] (std::int32_t)`, memory.visited,
    { changed: changed('visited'), value: (slot, v) => intSlot(slot, v) });
  arrayRow(parent, `path[${data.count}] (std::int32_t)`, memory.path,
    { changed: changed('path'), value: (slot, v) => intSlot(slot, v) });
  const touched = (memory.changed || []).map((c) => `${c.array}[${c.slot}]`);
  return `The graph's edge records in list order, then distances, visited and path after this step` +
    `${touched.length ? `; changed: ${touched.join(', ')}` : '; nothing changed'}.` +
    `${step ? ` The loop walks graph[${step.node}]'s list.` : ''}`;
}

// ---- editing the graph in the drawing ----

function matrixText(weights, n) {
  const width = Math.max(...weights.map((w) => String(w).length));
  const rows = [];
  for (let i = 0; i < n; i++) {
    rows.push(weights.slice(i * n, i * n + n).map((w) => String(w).padStart(width)).join(' '));
  }
  return rows.join('\n') + '\n';
}

function setUpEdit(panel) {
  const box = panel.view.edit;
  box.hidden = false;
  el(box, 'span', {}, 'Edit an edge:');
  const from = el(box, 'select', { 'aria-label': 'from node', class: 'from' });
  el(box, 'span', { 'aria-hidden': 'true' }, '\u2192');
  const to = el(box, 'select', { 'aria-label': 'to node', class: 'to' });
  const weight = el(box, 'input', { type: 'text', inputmode: 'numeric', 'aria-label': 'weight',
    placeholder: 'weight', class: 'weight', autocomplete: 'off' });
  const set = el(box, 'button', { type: 'button', class: 'set' }, 'Set edge');
  const remove = el(box, 'button', { type: 'button', class: 'remove' }, 'Remove edge');
  const message = el(box, 'p', { class: 'message', role: 'status' },
    'Or click (or press Enter on) two nodes in the drawing, then type the weight.');
  panel.edit = { from, to, weight, message };
  const fill = () => {
    const data = panel.data;
    if (!data) return;
    const w = data.weights[Number(from.value) * data.count + Number(to.value)];
    weight.value = w === 0 || w === -1 ? '' : String(w);
  };
  from.addEventListener('change', fill);
  to.addEventListener('change', fill);
  set.addEventListener('click', () => editEdge(panel, false));
  remove.addEventListener('click', () => editEdge(panel, true));
  weight.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      editEdge(panel, false);
    }
  });
}

function editOptions(panel) {
  const { from, to } = panel.edit;
  const n = panel.data.count;
  for (const select of [from, to]) {
    const keep = Number(select.value) || 0;
    clear(select);
    for (let i = 0; i < n; i++) el(select, 'option', { value: i }, String(i));
    select.value = String(Math.min(keep, n - 1));
  }
}

function chooseNode(panel, node) {
  const { from, to, weight, message } = panel.edit;
  if (panel.chosen === undefined || panel.chosen === null) {
    panel.chosen = node;
    from.value = String(node);
    message.className = 'message';
    message.textContent = `From ${node}: now choose the node the edge goes to.`;
    show(panel);
    const again = panel.view.svg.querySelector(`.node[data-node="${node}"]`);
    if (again) again.focus();
    return;
  }
  to.value = String(node);
  from.value = String(panel.chosen);
  panel.chosen = null;
  const w = panel.data.weights[Number(from.value) * panel.data.count + node];
  weight.value = w === 0 || w === -1 ? '' : String(w);
  message.className = 'message';
  message.textContent = `Edge ${from.value} \u2192 ${node}: type its weight and press Enter, or Remove edge.`;
  show(panel);
  weight.focus();
  weight.select();
}

function editEdge(panel, removing) {
  const { from, to, weight, message } = panel.edit;
  const data = panel.data;
  if (!data) return;
  const i = Number(from.value);
  const j = Number(to.value);
  const weights = data.weights.slice();
  const k = i * data.count + j;
  const bad = (text) => {
    message.className = 'message bad';
    message.textContent = text;
  };
  if (removing) {
    if (!hasEdge(weights, data.count, i, j)) return bad(`There is no edge ${i} \u2192 ${j} to remove.`);
    weights[k] = i === j ? 0 : -1;
  } else {
    const typed = weight.value.trim();
    const value = /^-?[0-9]{1,10}$/.test(typed) ? Number(typed) : NaN;
    if (!(value >= -2147483648 && value <= 2147483647)) {
      return bad(`weight: expected an integer from -2147483648 to 2147483647, found '${typed}'`);
    }
    if (value === 0 || value === -1) return bad(`weight: ${value} means no edge; use Remove edge`);
    weights[k] = value;
  }
  panel.chosen = null;
  panel.input.value = matrixText(weights, data.count);
  message.className = 'message';
  message.textContent = removing ? `Removed ${i} \u2192 ${j}; the matrix follows.`
    : `Set ${i} \u2192 ${j} to ${weights[k]}; the matrix follows.`;
  run(panel, { history: 'push', keepStep: true });
}

// ---- AVL ----

// Trees of every step from the nodes each step changed, with a copy of
// the whole tree every SNAPSHOT steps so that any step is near one.
const SNAPSHOT = 64;

function avlTrees(data) {
  const snapshots = [];
  const nodes = new Map();
  data.steps.forEach((step, k) => {
    if (k % SNAPSHOT === 0) snapshots.push(new Map(nodes));
    for (const node of step.changed) nodes.set(node[0], node);
  });
  return (k) => {
    const tree = new Map(snapshots[Math.floor(k / SNAPSHOT)]);
    for (let s = Math.floor(k / SNAPSHOT) * SNAPSHOT; s <= k; s++) {
      for (const node of data.steps[s].changed) tree.set(node[0], node);
    }
    return tree;
  };
}

function shapeText(tree, key) {
  if (!tree.has(key)) return '-';
  const [k, height, left, right] = tree.get(key);
  if (left === null && right === null) return `${k}:${height}`;
  return `${k}:${height} (${shapeText(tree, left)}, ${shapeText(tree, right)})`;
}

function avlSteps(data) {
  const treeAt = avlTrees(data);
  const last = data.steps.length - 1;
  // The changed nodes as they were before the step (null for the new one):
  // as the recorder read them where it gives them, for a rotation, else
  // from the tree before the step.
  const previous = (step, k) => {
    if (step.previous) return step.previous;
    const before = k > 0 ? treeAt(k - 1) : new Map();
    return step.changed.map((n) => before.get(n[0]) || null);
  };
  return data.steps.map((step, k) => ({
    note: step.note,
    calls: step.calls,
    lines: () => (k === last ? data.messages + data.printed
      : '(print_tree writes its lines once every key is in)'),
    draw: (panel, moved) => drawTree(panel, step, treeAt(k), moved, previous(step, k)),
    memory: (panel, parent) => avlMemory(parent, step, previous(step, k), k > 0 ? treeAt(k - 1) : new Map(), treeAt, k),
    label: step.note,
  }));
}

function inorder(tree, root) {
  const places = [];
  let depth = 0;
  const walk = (key, level) => {
    const node = tree.get(key);
    if (!node) return;
    walk(node[2], level + 1);
    places.push({ node, level });
    depth = Math.max(depth, level);
    walk(node[3], level + 1);
  };
  walk(root, 0);
  return { places, depth };
}

function drawTree(panel, step, tree, moved, previous) {
  const drawing = panel.view.svg;
  const width = drawingWidth(panel);
  const { places, depth } = inorder(tree, step.root);
  const columns = Math.max(places.length, 1);
  const levelGap = width < 500 ? 50 : 58;
  const text = step.duplicate ? `insert ${step.key} again: already in the tree`
    : step.rotation ? `insert ${step.key}: ${step.rotation} at ${step.at} lifts ${step.lifted}`
      : `insert ${step.key}: no rotation`;
  const extra = captionExtra(text, width);
  const top = 68 + extra;
  const height = top + levelGap * depth + 44;
  frame(panel, height);
  const zoom = panel.zoom;
  const fit = Math.min((width - 20) / columns, 60);
  const widest = places.reduce((m, p) => Math.max(m, String(p.node[0]).length), 1);
  const maxScale = Math.max(60, 0.62 * 13 * widest + 30);
  // Unless zoomed, a tree too wide to read whole is drawn where its keys
  // can be read, around the step's key; Fit shows the whole shape.
  const readable = Math.max(34, 0.62 * 13 * Math.min(widest, 6) + 10);
  const scale = clamp(zoom.scale || Math.max(fit, Math.min(readable, 60)), fit, maxScale);
  const span = columns * scale;
  const column = new Map(places.map((p, c) => [p.node[0], c]));
  const focusKey = step.rotation ? step.lifted : step.key;
  if (span <= width - 20) {
    zoom.pan = (width - span) / 2;
  } else {
    if (!moved && column.has(focusKey)) {
      // Follow the step: bring its key into view when it is out of it.
      const x = zoom.pan + (column.get(focusKey) + 0.5) * scale;
      if (x < 30 || x > width - 30) zoom.pan = width / 2 - (column.get(focusKey) + 0.5) * scale;
    }
    zoom.pan = clamp(zoom.pan, width - 10 - span, 10);
  }
  zoom.applied = scale;
  zoom.fit = fit;
  zoom.max = maxScale;
  zoom.readable = readable;
  const x = (key) => zoom.pan + (column.get(key) + 0.5) * scale;
  const y = (level) => top + level * levelGap;
  const levels = new Map(places.map((p) => [p.node[0], p.level]));
  const links = svg(drawing, 'g', { class: 'links' });
  const nodes = svg(drawing, 'g', { class: 'nodes' });
  const visible = (px) => px > -width && px < 2 * width;
  const added = step.duplicate || step.failed ? null : step.key;
  // The links this step made: a new node's, and each one a changed node
  // points to anew.
  const newLinks = new Set();
  step.changed.forEach((n, i) => {
    for (const side of [2, 3]) {
      if (n[side] !== null && (!previous[i] || previous[i][side] !== n[side])) newLinks.add(`${n[0]}-${n[side]}`);
    }
  });
  let hidden = 0;
  for (const { node, level } of places) {
    const [key, heightOf, left, right] = node;
    const px = x(key);
    for (const child of [left, right]) {
      if (child === null) continue;
      const cx = x(child);
      if (!visible(px) && !visible(cx)) continue;
      svg(links, 'line', { x1: px.toFixed(1), y1: y(level), x2: cx.toFixed(1), y2: y(levels.get(child)),
        class: `link-line${newLinks.has(`${key}-${child}`) ? ' new' : ''}`,
        'data-from': key, 'data-to': child });
    }
    if (!visible(px)) continue;
    const label = String(key);
    const need = (0.62 * 13 * label.length + 6) / 2;
    const r = clamp(Math.max(Math.min(17, scale * 0.45), Math.min(need, scale * 0.46)), 2.5, 60);
    const size = Math.min(13, (2 * r - 4) / (0.62 * label.length));
    const classes = ['node'];
    if (key === added) classes.push('added');
    if (step.rotation && key === step.lifted) classes.push('lifted');
    if (step.rotation && key === step.at) classes.push('rotated');
    const group = svg(nodes, 'g', { class: classes.join(' '), 'data-key': key });
    svg(group, 'circle', { cx: px.toFixed(1), cy: y(level), r: r.toFixed(1) });
    if (size >= 11) {
      svg(group, 'text', { x: px.toFixed(1), y: y(level), class: 'label', 'font-size': size.toFixed(1) }, label);
      if (scale >= 28) svg(group, 'text', { x: px.toFixed(1), y: y(level) + r + 13, class: 'height' }, `h ${heightOf}`);
    } else {
      hidden++;
      svg(group, 'title', {}, `key ${key}, height ${heightOf}`);
    }
  }
  svg(drawing, 'rect', { x: 0, y: 0, width, height: 46 + extra, class: 'caption-back' });
  caption(drawing, text, width);
  if (hidden > 0) {
    svg(drawing, 'text', { x: 10, y: 42 + extra, class: 'hint-text' },
      `${plural(places.length, 'node')}: zoom in (+) to read the keys`);
  } else if (span > width) {
    svg(drawing, 'text', { x: 10, y: 42 + extra, class: 'hint-text' },
      `${plural(places.length, 'node')}, part shown; Fit shows all`);
  }
  if (places.length === 0) svg(drawing, 'text', { x: 10, y: 50 }, 'empty tree');
  avlTable(panel, step, tree);
}

function avlTable(panel, step, tree) {
  const table = panel.view.state;
  clear(table);
  const rows = [['key', String(step.key), 'key'], ['search path', step.path.join(' ') || '(empty tree)', 'path'],
    ['rebalancing', step.rebalancing, 'rebalancing']];
  for (const [title, text, className] of rows) {
    const row = el(table, 'tr');
    el(row, 'th', { scope: 'row' }, title);
    el(row, 'td', { class: className }, text);
  }
  const row = el(table, 'tr');
  el(row, 'th', { scope: 'row' }, 'tree');
  const cell = el(row, 'td', { class: 'shape' });
  if (tree.size <= 31) {
    cell.textContent = shapeText(tree, step.root);
  } else {
    // A large tree as text would run for pages: it waits behind a summary.
    const details = el(cell, 'details');
    el(details, 'summary', {}, `${tree.size} nodes: the tree as text`);
    details.addEventListener('toggle', () => {
      if (details.open && details.childNodes.length === 1) el(details, 'p', { class: 'shape-text' }, shapeText(tree, step.root));
    });
  }
  clear(panel.view.extra);
}

function nodeBox(parent, before, after, title) {
  const box = el(parent, 'div', { class: `node-box${before ? '' : ' new'}`, role: 'group', 'aria-label': title,
    'data-key': after[0] });
  el(box, 'div', { class: 'title' }, title);
  const fields = el(box, 'dl');
  const names = ['key', 'height', 'left', 'right'];
  names.forEach((name, f) => {
    el(fields, 'dt', {}, name);
    const dd = el(fields, 'dd', { 'data-field': name });
    const shown = (v) => (v === null ? 'nullptr' : f >= 2 ? `\u2192 node ${v}` : String(v));
    if (before && before[f] !== after[f]) {
      el(dd, 'span', { class: 'was' }, shown(before[f]));
      el(dd, 'span', { class: 'now' }, shown(after[f]));
      el(dd, 'span', { class: 'sr' }, ' (changed)');
    } else {
      el(dd, 'span', { class: 'now' }, shown(after[f]));
    }
  });
  return box;
}

function avlMemory(parent, step, previous, before, treeAt, k) {
  memoryHeading(parent, 'avl_node records this step wrote, before and after');
  const boxes = el(parent, 'div', { class: 'nodes' });
  step.changed.forEach((after, i) => {
    const was = previous[i];
    nodeBox(boxes, was, after, was ? `node ${after[0]}` : `node ${after[0]}, new from make_node`);
  });
  if (step.changed.length === 0) el(boxes, 'p', {}, 'No record changed.');
  const all = el(parent, 'details', { class: 'all-nodes' });
  el(all, 'summary', {}, 'Every avl_node of the tree after this step');
  all.addEventListener('toggle', () => {
    if (!all.open || all.querySelector('.nodes')) return;
    const tree = treeAt(k);
    const list = el(all, 'div', { class: 'nodes' });
    for (const { node } of inorder(tree, step.root).places) nodeBox(list, null, node, `node ${node[0]}`).classList.remove('new');
  });
  const rootBefore = k > 0 ? panelRoot(step, before) : null;
  el(parent, 'p', { class: 'root' }, `root \u2192 ${step.root === null ? 'nullptr' : `node ${step.root}`}` +
    (rootBefore !== step.root && k > 0 ? ` (was node ${rootBefore})` : ''));
  const changedText = step.changed.map((n, i) => {
    const was = previous[i];
    if (!was) return `new node ${n[0]}`;
    const parts = [];
    if (was[1] !== n[1]) parts.push(`height ${was[1]} to ${n[1]}`);
    if (was[2] !== n[2]) parts.push(`left ${was[2] ?? 'nullptr'} to ${n[2] ?? 'nullptr'}`);
    if (was[3] !== n[3]) parts.push(`right ${was[3] ?? 'nullptr'} to ${n[3] ?? 'nullptr'}`);
    return `node ${n[0]}: ${parts.join(', ')}`;
  });
  return `The tree's avl_node records (key, height, left, right) that this step changed` +
    `${changedText.length ? `: ${changedText.join('; ')}` : ': none'}.`;
}

// The root before a step: the one key of the earlier tree that no node
// points to.
function panelRoot(step, before) {
  const children = new Set();
  for (const node of before.values()) {
    if (node[2] !== null) children.add(node[2]);
    if (node[3] !== null) children.add(node[3]);
  }
  for (const key of before.keys()) if (!children.has(key)) return key;
  return null;
}

// ---- binary text to integer ----

function shownChar(c) {
  return c >= ' ' && c <= '~' ? c : '\u00b7';
}

function drawCells(panel, title, cells, footer) {
  const drawing = panel.view.svg;
  const width = drawingWidth(panel);
  const size = 34;
  // Whole bytes to a row where they fit, so the bits line up.
  const fits = Math.max(4, Math.floor((width - 24) / (size + 4)));
  const perRow = fits >= 8 ? fits - (fits % 8) : fits;
  const rows = Math.max(1, Math.ceil(cells.length / perRow));
  const rowHeight = size + 24;
  const extra = captionExtra(title, width);
  const footLines = footer.map((line) => wrap(line, width, 7.9));
  const footHeight = footLines.reduce((sum, l) => sum + 18 * l.length + 4, 0);
  const height = 44 + extra + rows * rowHeight + footHeight + 12;
  frame(panel, height);
  caption(drawing, title, width);
  cells.forEach((c, i) => {
    const x = 12 + (i % perRow) * (size + 4);
    const y = 40 + extra + Math.floor(i / perRow) * rowHeight;
    const group = svg(drawing, 'g', { class: `cell ${c.className || ''}`.trim(), ...c.data });
    svg(group, 'rect', { x, y, width: size, height: size, rx: 3 });
    svg(group, 'text', { x: x + size / 2, y: y + size / 2, class: 'char' }, c.text);
    if (c.below !== undefined) svg(group, 'text', { x: x + size / 2, y: y + size + 14, class: 'small' }, c.below);
  });
  let y = 44 + extra + rows * rowHeight + 16;
  for (const texts of footLines) {
    lines(drawing, texts, 12, y, 'footer', 18);
    y += 18 * texts.length + 4;
  }
}

function convertSteps(data) {
  const steps = [];
  const done = [];
  data.items.forEach((item, n) => {
    const stopAt = item.stop && item.stop.reason === 'foreign' ? item.stop.position : null;
    const refused = item.stop && item.stop.reason === 'too_long' ? ` ${item.stop.note};` : '';
    const lines = () => data.items.slice(0, n).map((i) => i.lenientLine + i.strictLine).join('');
    item.digits.forEach((d, k) => {
      const stop = stopAt === d.position ? ` ${item.stop.note}` : '';
      steps.push({ note: `${item.note}${k === 0 ? refused : ''} ${d.note}${stop}`, calls: d.calls,
        lines, draw: (panel) => drawConversion(panel, item, k + 1, false),
        memory: (panel, parent) => conversionMemory(parent, item, k + 1, false) });
    });
    done.push(n);
    steps.push({ note: `${item.note}${refused} lenient ${item.lenient}, strict ${item.strict}`, calls: item.calls,
      lines: () => lines() + item.lenientLine + item.strictLine,
      draw: (panel) => drawConversion(panel, item, item.digits.length, true),
      memory: (panel, parent) => conversionMemory(parent, item, item.digits.length, true) });
  });
  return steps;
}

function drawConversion(panel, item, upto, done) {
  const stopAt = item.stop && item.stop.reason === 'foreign' ? item.stop.position : null;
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
  const current = !done && upto > 0 ? item.digits[upto - 1] : null;
  const value = upto > 0 ? item.digits[upto - 1].value : 0;
  const footer = done
    ? [`lenient (Wendlecrest): ${item.lenient}`, `strict (Hestergrove): ${item.strict}`]
    : [`bit ${current.bit}: adds ${current.adds}`, `value so far: ${value}`];
  drawCells(panel, `decimal_convert of ${JSON.stringify(item.text)}, bits below`, cells, footer);
  const table = panel.view.state;
  clear(table);
  const row = el(table, 'tr');
  el(row, 'th', { scope: 'row' }, 'lenient');
  el(row, 'td', { class: 'lenient' }, String(item.lenient));
  el(row, 'th', { scope: 'row' }, 'strict');
  el(row, 'td', { class: 'strict' }, String(item.strict));
  clear(panel.view.extra);
}

function conversionMemory(parent, item, upto, done) {
  const chars = item.digits.slice().reverse();
  const current = !done && upto > 0 ? item.digits[upto - 1] : null;
  const stopAt = item.stop && item.stop.reason === 'foreign' ? item.stop.position : -1;
  const length = item.text.length;
  memoryHeading(parent, `text: ${length + 1} chars, the string and its terminating '\\0'`);
  arrayRow(parent, 'text[]', [...chars.map((d) => d.char), '\0'], { headed: true,
    current: current ? current.position : -1, stop: stopAt,
    value: (slot, c, i) => {
      const code = c.charCodeAt(0);
      el(slot, 'span', { title: `byte ${code}, bits ${code.toString(2).padStart(8, '0')}` },
        i === length ? "'\\0'" : `'${shownChar(c)}'`);
    },
  });
  const value = upto > 0 ? item.digits[upto - 1].value : 0;
  memoryHeading(parent, 'the lenient rule\'s variables');
  const vars = el(parent, 'p', { class: 'vars' });
  el(vars, 'span', {}, `length = ${length}; bit = ${done ? Math.min(length, 32) : current ? current.bit : 0}; sum = ${value >>> 0} `);
  el(vars, 'span', { title: bits32(value) }, `(bits ${bits32(value)})`);
  el(vars, 'span', {}, `; returns ${done ? item.lenient : value}`);
  const strict = el(parent, 'p', { class: 'strict' });
  strict.textContent = item.stop ? `strict rule: ${item.stop.note}`
    : `strict rule: every character is a binary digit, returns ${item.strict} at the end`;
  return `The string as decimal_convert reads it, from the right: ${current
    ? `text[${current.position}] is read as bit ${current.bit}; the value so far is ${value}`
    : `read; lenient ${item.lenient}, strict ${item.strict}`}.`;
}

// ---- integer to binary text ----

function binarySteps(data) {
  const steps = [];
  data.items.forEach((item, n) => {
    const lines = () => data.items.slice(0, n).map((i) => i.line).join('');
    item.divisions.forEach((d, k) => {
      steps.push({ note: `${item.note}; ${d.note}`, calls: d.calls, lines,
        draw: (panel) => drawBinary(panel, item, k + 1, false),
        memory: (panel, parent) => binaryMemory(parent, item, k + 1, false) });
    });
    steps.push({ note: item.endNote || item.note, calls: item.calls, lines: () => lines() + item.line,
      draw: (panel) => drawBinary(panel, item, item.divisions.length, true),
      memory: (panel, parent) => binaryMemory(parent, item, item.divisions.length, true) });
  });
  return steps;
}

function drawBinary(panel, item, upto, done) {
  const cells = [];
  if (done) {
    [...item.digits].forEach((c, j) => cells.push({ text: c, className: 'read', below: `[${j}]`,
      data: { 'data-text': j } }));
  } else {
    item.divisions.slice(0, upto).forEach((d, i) => cells.push({ text: String(d.digit), below: `[${i}]`,
      className: i === upto - 1 ? 'current' : 'read', data: { 'data-slot': i } }));
  }
  const d = item.divisions[upto - 1];
  const footer = done ? [`binary_convert(${item.value}) = "${item.digits}"`]
    : [`${d.dividend} / 2 = ${d.quotient} remainder ${d.digit}`];
  drawCells(panel, done ? 'the string: binary[] copied in reverse'
    : `dividing ${item.value} by 2: binary[], least significant digit first`, cells, footer);
  const table = panel.view.state;
  clear(table);
  const row = el(table, 'tr');
  el(row, 'th', { scope: 'row' }, 'value');
  el(row, 'td', { class: 'value' }, String(item.value));
  el(row, 'th', { scope: 'row' }, 'digits');
  el(row, 'td', { class: 'digits' }, item.digits === '' ? '(empty)' : item.digits);
  clear(panel.view.extra);
}

function binaryMemory(parent, item, upto, done) {
  const size = item.value === 0 ? 1 : item.divisions.length;
  const stored = item.value === 0 ? [0] : item.divisions.slice(0, done ? size : upto).map((d) => d.digit);
  memoryHeading(parent, 'binary[100] (std::int8_t, Pellimore\'s scratch array): the slots this call wrote');
  if (stored.length === 0) {
    el(parent, 'p', {}, 'A negative value writes no slot.');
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
  return done ? `binary[] holds ${plural(stored.length, 'digit')}, least significant first; ` +
    `the string copies them in reverse: "${item.digits}".`
    : `binary[${upto - 1}] = ${stored[upto - 1]} was just stored: ${item.divisions[upto - 1].dividend} % 2.`;
}

const builders = { dijkstra: dijkstraSteps, avl: avlSteps, convert: convertSteps, binary: binarySteps };

// ---- examples ----

function denseMatrix(n) {
  const weights = [];
  for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) weights.push(i === j ? 0 : 1 + ((i * 7 + j * 13) % 40));
  return matrixText(weights, n);
}

const range = (from, to, by = 1) => Array.from({ length: Math.floor((to - from) / by) + 1 }, (_, k) => from + k * by);

const EXAMPLES = {
  dijkstra: [
    ['The programs\' graph (built in)', null],
    ['A node that cannot be reached (from 1)', '0 7 -1 -1\n-1 0 3 -1\n2 -1 0 -1\n-1 -1 1 0\n', 1],
    ['A negative weight: a visited node is never lowered again', ' 0   1  5\n-1   0 -1\n-1 -10  0\n', 0],
    ['Weights near 2^31: a sum past 2^31 - 1 prints negative, then one carries past INF',
      '0 2147483647 -1 -1\n-1 0 2147483647 -1\n-1 -1 0 5\n-1 -1 -1 0\n', 0],
    ['A self-loop and a tie: the lowest number is visited first', '3 2 2 -1\n-1 0 -1 1\n-1 -1 0 1\n-1 -1 -1 0\n', 0],
    ['26 nodes, an edge between every two', () => denseMatrix(26), 0],
  ],
  avl: [
    ['Brindlecot\'s keys (built in)', null],
    ['single_rotate_left: two steps to the left', '30 20 10\n'],
    ['single_rotate_right: two steps to the right', '10 20 30\n'],
    ['double_rotate_left: left, then right', '30 10 20\n'],
    ['double_rotate_right: right, then left', '10 30 20\n'],
    ['Keys in ascending order (1 to 31): it stays balanced', () => `${range(1, 31).join(' ')}\n`],
    ['A key inserted twice', '5 3 8 3\n'],
    ['The 32-bit extremes and negative keys', '0 -2147483648 2147483647 -1 1\n'],
    ['1,000 keys in ascending order', () => `${range(1, 1000).join(' ')}\n`],
  ],
  convert: [
    ['Hestergrove\'s strings (built in)', null],
    ['Over 32 characters: the lenient rule ignores bit 32 on, the strict rule refuses',
      `1${'0'.repeat(32)}\n${'1'.repeat(40)}\n${'1'.repeat(32)}\n`],
    ['Characters other than 0 and 1', '10a1\n12\n1 1\n0b101\n'],
    ['Bit 31, the sign bit', `1${'0'.repeat(31)}\n0${'1'.repeat(31)}\n`],
    ['An empty string and leading zeros', '\n0001\n000\n'],
  ],
  binary: [
    ['Pellimore\'s 0 to 1024 (built in)', null],
    ['Powers of two', () => `${range(0, 10).map((k) => 2 ** k).join(' ')}\n`],
    ['Zero and negative values', '0 -1 -5\n'],
    ['One less than a power of two', '7 15 255 1023\n'],
    ['The 32-bit extremes', '2147483647 -2147483648\n'],
  ],
};

function randomInt(low, high) {
  return low + Math.floor(Math.random() * (high - low + 1));
}

const RANDOM = {
  dijkstra: () => {
    const n = randomInt(4, 8);
    const weights = [];
    for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) weights.push(i !== j && Math.random() < 0.35 ? randomInt(1, 20) : i === j ? 0 : -1);
    return matrixText(weights, n);
  },
  avl: () => `${Array.from({ length: 12 }, () => randomInt(1, 99)).join(' ')}\n`,
  convert: () => `${Array.from({ length: 6 }, () => Array.from({ length: randomInt(1, 12) },
    () => (Math.random() < 0.08 ? 'x' : String(randomInt(0, 1)))).join('')).join('\n')}\n`,
  binary: () => `${Array.from({ length: 8 }, () => randomInt(0, 5000)).join(' ')}\n`,
};

function setUpExamples(panel) {
  const { command } = panel;
  const select = panel.view.examples;
  el(select, 'option', { value: '' }, 'Choose\u2026');
  EXAMPLES[command].forEach(([name], k) => el(select, 'option', { value: k }, name));
  select.addEventListener('change', () => {
    if (select.value === '') return;
    const [, input, source] = EXAMPLES[command][Number(select.value)];
    load(panel, input === null ? explorer.builtin(command) : typeof input === 'function' ? input() : input, source);
    select.dataset.chosen = select.value;
  });
  panel.view.random.addEventListener('click', () => {
    load(panel, RANDOM[command](), 0);
  });
  panel.view.reset.addEventListener('click', () => {
    load(panel, explorer.builtin(command), 0);
  });
}

function load(panel, text, source) {
  if (!explorer) return;
  panel.input.value = text;
  if (panel.sourceInput) panel.sourceInput.value = String(source || 0);
  run(panel, { history: 'push' });
}

// ---- the editor's marks ----

function markPlace(panel, line, column) {
  const { input, backdrop } = panel;
  clear(backdrop);
  panel.view.place.textContent = '';
  if (!line) return;
  const lines = input.value.split('\n');
  const before = lines.slice(0, line - 1).join('\n') + (line > 1 ? '\n' : '');
  const text = (lines[line - 1] || '').replace(/\r$/, '');
  const at = indexOfByteColumn(text, column);
  const atLength = at < text.length ? (text.codePointAt(at) >= 0x10000 ? 2 : 1) : 0;
  backdrop.append(before);
  const mark = el(backdrop, 'mark', { class: 'line', 'data-line': line, 'data-column': column });
  mark.append(text.slice(0, at));
  el(mark, 'mark', { class: 'at' }, atLength ? text.slice(at, at + atLength) : ' ');
  mark.append(text.slice(at + atLength));
  backdrop.append(`\n${lines.slice(line).join('\n')} `);
  backdrop.scrollTop = input.scrollTop;
  backdrop.scrollLeft = input.scrollLeft;
  panel.view.place.textContent = `line ${line} | ${text}\n${' '.repeat(String(line).length + 8 + at)}^`;
  input.setAttribute('aria-invalid', 'true');
  return at;
}

function showProblem(panel, data, explicit) {
  const { view } = panel;
  view.error.textContent = data.error;
  view.kept.textContent = panel.data ? 'The drawing still shows the last run that read correctly.' : '';
  // The matrix reader names a place for every message of its own, so a
  // message without one, but for the page's own refusal of the whole
  // input, is about the source field.
  const inSource = Boolean(panel.sourceInput) && data.line == null && !data.whole;
  if (panel.sourceInput) panel.sourceInput.setAttribute('aria-invalid', String(inSource));
  if (data.line != null) {
    const at = markPlace(panel, data.line, data.column);
    if (explicit) {
      const lines = panel.input.value.split('\n');
      const start = lines.slice(0, data.line - 1).reduce((sum, l) => sum + l.length + 1, 0) + at;
      panel.input.setSelectionRange(start, start + 1);
    }
  } else {
    markPlace(panel, null);
    panel.input.removeAttribute('aria-invalid');
  }
}

function clearProblem(panel) {
  panel.view.error.textContent = '';
  panel.view.kept.textContent = '';
  markPlace(panel, null);
  panel.input.removeAttribute('aria-invalid');
  if (panel.sourceInput) panel.sourceInput.removeAttribute('aria-invalid');
}

// ---- running and stepping ----

function run(panel, how = {}) {
  if (!explorer) return false;
  stop(panel);
  const { command } = panel;
  const text = panel.input.value;
  const source = panel.sourceInput ? panel.sourceInput.value.trim() : '0';
  const tooLong = new TextEncoder().encode(text).length > INPUT_LIMIT;
  const data = tooLong ? { ok: false, error: `the input has more than ${INPUT_LIMIT} bytes`, line: null, column: null, whole: true }
    : explorer.run(command, text, source);
  if (!data.ok) {
    showProblem(panel, data, how.history === 'push');
    return false;
  }
  clearProblem(panel);
  const keep = how.keepStep ? panel.index : 0;
  panel.data = data;
  panel.ran = { text, source };
  panel.widest = 0;
  panel.call = null;
  panel.zoom = { scale: null, pan: 0 };
  panel.steps = builders[command](data);
  panel.index = clamp(how.step !== undefined ? how.step : keep, 0, panel.steps.length - 1);
  if (command === 'dijkstra') {
    panel.sourceInput.max = String(data.count - 1);
    document.getElementById('dijkstra-source-hint').textContent =
      `0 to ${data.count - 1}; Enter or a change runs again`;
    editOptions(panel);
  }
  show(panel);
  if (how.history) writeAddress(panel, how.history);
  return true;
}

function show(panel, moved) {
  const { view, steps } = panel;
  const total = steps.length;
  const index = panel.index;
  view.first.disabled = view.back.disabled = index <= 0;
  view.next.disabled = view.last.disabled = index >= total - 1;
  view.play.disabled = total <= 1;
  view.slider.disabled = total <= 1;
  view.slider.max = String(Math.max(total, 1));
  view.slider.value = String(index + 1);
  if (total === 0) return;
  const counter = `Step ${index + 1} of ${total}`;
  view.counter.textContent = counter;
  view.slider.setAttribute('aria-valuetext', counter);
  const step = steps[index];
  clear(view.note);
  if (step.list) {
    el(view.note, 'p', {}, step.list[0]);
    // A long list scrolls in its box, which a keyboard can reach.
    const list = el(view.note, 'ul', { tabindex: step.list[1].length > 8 ? 0 : undefined,
      'aria-label': step.list[1].length > 8 ? 'what each edge did' : undefined });
    for (const item of step.list[1]) el(list, 'li', {}, item);
  } else {
    el(view.note, 'p', {}, step.note);
  }
  view.svg.setAttribute('aria-label', `${counter}: ${step.label || step.note}`);
  step.draw(panel, moved);
  renderCode(panel, step.calls);
  renderMemory(panel);
  view.lines.textContent = step.lines();
  // Scrolled to its end in the next frame, which lays the page out anyway,
  // rather than laying it out here once more.
  requestAnimationFrame(() => { view.lines.scrollTop = view.lines.scrollHeight; });
  view.link.href = address(panel);
}

function go(panel, index) {
  if (panel.steps.length === 0) return;
  const to = clamp(index, 0, panel.steps.length - 1);
  if (to === panel.index) return;
  panel.index = to;
  panel.call = null;
  show(panel);
  if (!panel.timer) writeAddressSoon(panel);
}

function stop(panel) {
  if (!panel.timer) return;
  clearInterval(panel.timer);
  panel.timer = null;
  panel.view.play.textContent = 'Play';
  panel.view.play.setAttribute('aria-pressed', 'false');
  writeAddressSoon(panel);
}

function play(panel) {
  if (panel.timer) {
    stop(panel);
    return;
  }
  if (panel.steps.length <= 1) return;
  if (panel.index >= panel.steps.length - 1) go(panel, 0);
  const rate = Number(panel.view.speed.value);
  panel.view.play.textContent = 'Pause';
  panel.view.play.setAttribute('aria-pressed', 'true');
  panel.timer = setInterval(() => {
    go(panel, panel.index + 1);
    if (panel.index >= panel.steps.length - 1) stop(panel);
  }, 1000 / rate);
}

// ---- the address: tab, input, source and step in the fragment ----

function address(panel) {
  const parameters = new URLSearchParams();
  parameters.set('tab', panel.command);
  if (panel.ran) {
    if (panel.sourceInput) parameters.set('source', panel.ran.source);
    parameters.set('step', String(panel.index + 1));
    if (panel.ran.text !== panel.builtin) parameters.set('input', panel.ran.text);
  }
  return `#${parameters.toString()}`;
}

function writeAddress(panel, mode) {
  clearTimeout(panel.addressTimer);
  const url = address(panel);
  if (location.hash === url) return;
  try {
    if (mode === 'push') history.pushState(null, '', url);
    else history.replaceState(null, '', url);
  } catch (error) {
    // An address the browser refuses (too long) leaves the page as it is.
  }
}

// Stepping by key repeats fast; the address follows once it settles.
function writeAddressSoon(panel) {
  clearTimeout(panel.addressTimer);
  if (!location.hash) return;
  panel.addressTimer = setTimeout(() => writeAddress(panel, 'replace'), 300);
}

function readAddress() {
  const parameters = new URLSearchParams(location.hash.slice(1));
  const tab = parameters.get('tab');
  if (!commands.includes(tab)) return null;
  const step = Number(parameters.get('step'));
  return { tab, input: parameters.get('input'), source: parameters.get('source'),
    step: Number.isInteger(step) && step >= 1 ? step - 1 : 0 };
}

function applyAddress() {
  const wanted = readAddress();
  if (!wanted) return false;
  const panel = panels[wanted.tab];
  selectTab(wanted.tab, false, true);
  panel.input.value = wanted.input !== null ? wanted.input : panel.builtin;
  if (panel.sourceInput) panel.sourceInput.value = wanted.source || '0';
  run(panel, { step: wanted.step });
  return true;
}

// ---- tabs and set-up ----

function ensureRun(panel) {
  if (panel.ran || panel.view.error.textContent) return;
  panel.input.value = panel.builtin;
  run(panel);
}

function selectTab(command, focus, quiet) {
  for (const c of commands) {
    const tab = document.getElementById(`tab-${c}`);
    const selected = c === command;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    document.getElementById(`panel-${c}`).hidden = !selected;
    if (!selected) stop(panels[c]);
    if (selected && focus) tab.focus();
  }
  document.body.dataset.command = command;
  const panel = panels[command];
  if (!explorer) return;
  if (!quiet) {
    // A panel drawn while hidden is drawn again by the resize observer,
    // once it has its width.
    ensureRun(panel);
    if (location.hash) writeAddress(panel, 'replace');
  }
}

function setUp() {
  const editorTemplate = document.getElementById('editor');
  const template = document.getElementById('controls');
  for (const command of commands) {
    const section = document.getElementById(`panel-${command}`);
    const editor = section.querySelector('.editor');
    const label = editor.querySelector('label');
    label.after(editorTemplate.content.cloneNode(true));
    section.appendChild(template.content.cloneNode(true));
    const find = (selector) => section.querySelector(selector);
    const view = { run: find('.run'), first: find('.first'), back: find('.back'), play: find('.play'),
      next: find('.next'), last: find('.last'), speed: find('.speed'), slider: find('.slider'),
      counter: find('.counter'), link: find('.link'), error: find('.error'), kept: find('.kept'),
      place: find('.place'), note: find('.note'), svg: find('.drawing'), zoom: find('.zoom'), edit: find('.edit'),
      legend: find('.legend'), state: find('.state'), extra: find('.extra'), code: find('.code'),
      memory: find('.memory'), lines: find('.lines'), examples: find('.examples'), random: find('.random'),
      reset: find('.reset') };
    for (const [name, element] of Object.entries(view)) element.id = `${command}-${name}`;
    const input = find('textarea');
    input.id = `${command}-input`;
    input.setAttribute('aria-describedby', `${command}-error`);
    const backdrop = find('.backdrop');
    const panel = { command, view, input, backdrop, steps: [], index: 0, data: null, ran: null, timer: null,
      sourceInput: document.getElementById(`${command}-source`), zoom: { scale: null, pan: 0 }, builtin: '', call: null };
    panels[command] = panel;
    if (command === 'convert' || command === 'binary') input.rows = 6;
    if (command === 'avl') input.rows = 3;
    // The graph's nodes are buttons (for editing), which an image role
    // would hide; the other drawings are images with a text of their step.
    view.svg.setAttribute('role', command === 'dijkstra' ? 'group' : 'img');
    view.svg.setAttribute('aria-roledescription', 'drawing');
    drawLegend(view.legend, command);
    for (const control of [view.examples, view.random, view.reset]) control.disabled = true;
    view.run.addEventListener('click', () => run(panel, { history: 'push' }));
    view.first.addEventListener('click', () => go(panel, 0));
    view.back.addEventListener('click', () => go(panel, panel.index - 1));
    view.next.addEventListener('click', () => go(panel, panel.index + 1));
    view.last.addEventListener('click', () => go(panel, panel.steps.length - 1));
    view.play.addEventListener('click', () => play(panel));
    view.speed.addEventListener('change', () => {
      if (panel.timer) {
        stop(panel);
        play(panel);
      }
    });
    view.slider.addEventListener('input', () => {
      stop(panel);
      go(panel, Number(view.slider.value) - 1);
    });
    view.link.addEventListener('click', (event) => {
      event.preventDefault();
      writeAddress(panel, 'replace');
      const url = location.href;
      if (navigator.clipboard) navigator.clipboard.writeText(url).catch(() => {});
      view.link.textContent = 'Link in the address bar (copied)';
      setTimeout(() => { view.link.textContent = 'Link to this step'; }, 2500);
    });
    setUpExamples(panel);
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run(panel, { history: 'push' });
      }
    });
    input.addEventListener('scroll', () => {
      backdrop.scrollTop = input.scrollTop;
      backdrop.scrollLeft = input.scrollLeft;
    });
    input.addEventListener('input', () => {
      clear(backdrop);
      view.examples.value = '';
      // The matrix and its drawing go together: editing one redraws the other.
      if (command === 'dijkstra') {
        clearTimeout(panel.typing);
        panel.typing = setTimeout(() => run(panel, { history: 'replace', keepStep: true }), 400);
      }
    });
    if (panel.sourceInput) {
      panel.sourceInput.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          run(panel, { history: 'push' });
        }
      });
      panel.sourceInput.addEventListener('change', () => run(panel, { history: 'push' }));
    }
    if (command === 'dijkstra') setUpEdit(panel);
    if (command === 'avl') setUpZoom(panel);
    const tab = document.getElementById(`tab-${command}`);
    tab.addEventListener('click', () => selectTab(command, false));
    tab.addEventListener('keydown', (event) => {
      const k = commands.indexOf(command);
      const to = { ArrowRight: k + 1, ArrowLeft: k + 3, Home: 0, End: 3 }[event.key];
      if (to === undefined) return;
      event.preventDefault();
      selectTab(commands[to % commands.length], true);
    });
  }
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (target.matches('textarea, input, select, [role="tab"]')) return;
    const panel = panels[document.body.dataset.command];
    if (!panel || (event.shiftKey && target.matches('.drawing'))) return;
    const to = { ArrowRight: panel.index + 1, ArrowLeft: panel.index - 1, Home: 0, End: panel.steps.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    stop(panel);
    go(panel, to);
  });
  const resized = new ResizeObserver(() => {
    const panel = panels[document.body.dataset.command];
    if (!panel || !panel.steps.length) return;
    const width = drawingWidth(panel);
    if (width !== panel.drawnWidth) show(panel);
  });
  for (const command of commands) resized.observe(panels[command].view.svg.parentElement);
  window.addEventListener('popstate', () => applyAddress());
  window.addEventListener('hashchange', () => {
    const wanted = readAddress();
    const panel = wanted && panels[wanted.tab];
    if (panel && address(panel) !== location.hash) applyAddress();
  });
  selectTab('dijkstra', false);
}

// ---- zoom and pan of the AVL drawing ----

function setUpZoom(panel) {
  const { view } = panel;
  view.zoom.hidden = false;
  const redraw = () => show(panel, true);
  const zoomBy = (factor, at) => {
    const zoom = panel.zoom;
    const width = panel.drawnWidth;
    const old = zoom.applied || 1;
    // The first step in from a view too small to read goes straight to
    // where the keys can be read.
    const wanted = factor > 1 && old < zoom.readable ? zoom.readable : old * factor;
    const scale = clamp(wanted, zoom.fit || 1, zoom.max || 60);
    const centre = at !== undefined ? at : width / 2;
    zoom.pan = centre - ((centre - zoom.pan) * scale) / old;
    zoom.scale = scale;
    redraw();
  };
  view.zoom.querySelector('.zoom-in').addEventListener('click', () => zoomBy(2));
  view.zoom.querySelector('.zoom-out').addEventListener('click', () => zoomBy(0.5));
  view.zoom.querySelector('.zoom-fit').addEventListener('click', () => {
    panel.zoom = { scale: panel.zoom.fit, pan: 0 };
    redraw();
  });
  const drawing = view.svg;
  drawing.addEventListener('keydown', (event) => {
    if (event.key === '+' || event.key === '=') zoomBy(2);
    else if (event.key === '-') zoomBy(0.5);
    else if (event.key === '0') {
      panel.zoom = { scale: panel.zoom.fit, pan: 0 };
      redraw();
    } else if (event.shiftKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      panel.zoom.pan += event.key === 'ArrowLeft' ? 120 : -120;
      redraw();
    } else return;
    event.preventDefault();
  });
  drawing.addEventListener('wheel', (event) => {
    // A pinch on a touchpad comes as a wheel with Ctrl; a plain wheel
    // scrolls the page as everywhere else.
    if (!event.ctrlKey) return;
    event.preventDefault();
    const box = drawing.getBoundingClientRect();
    zoomBy(event.deltaY < 0 ? 1.25 : 0.8, event.clientX - box.left);
  }, { passive: false });
  let drag = null;
  drawing.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    drag = { x: event.clientX, pan: panel.zoom.pan, moved: false, frame: 0 };
  });
  drawing.addEventListener('pointermove', (event) => {
    if (!drag) return;
    const dx = event.clientX - drag.x;
    if (!drag.moved && Math.abs(dx) < 4) return;
    if (!drag.moved) drawing.setPointerCapture(event.pointerId);
    drag.moved = true;
    panel.zoom.pan = drag.pan + dx;
    if (!drag.frame) {
      drag.frame = requestAnimationFrame(() => {
        if (drag) drag.frame = 0;
        redraw();
      });
    }
  });
  const end = () => { drag = null; };
  drawing.addEventListener('pointerup', end);
  drawing.addEventListener('pointercancel', end);
}

// ---- the module ----

function makeExplorer(module) {
  const runInModule = module.cwrap('explorer_run', 'string', ['string', 'number', 'number', 'string']);
  return {
    // The input goes into the module's memory with its length, so every
    // character of it, a NUL too, reaches the readers.
    run(command, text, source) {
      const size = module.lengthBytesUTF8(text);
      const buffer = module._malloc(size + 1);
      try {
        module.stringToUTF8(text, buffer, size + 1);
        return JSON.parse(runInModule(command, buffer, size, source));
      } finally {
        module._free(buffer);
      }
    },
    builtin: module.cwrap('explorer_builtin', 'string', ['string']),
    sources: () => JSON.parse(module.cwrap('explorer_sources', 'string', [])()),
  };
}

// The module compiles while the page sets itself up.
const loading = typeof createExplorer === 'function' ? createExplorer()
  : Promise.reject(new Error('explorer.js did not load'));
setUp();
loading.then((module) => {
  explorer = makeExplorer(module);
  sources = loadSources(explorer.sources());
  for (const command of commands) {
    const panel = panels[command];
    panel.builtin = explorer.builtin(command);
    for (const control of [panel.view.run, panel.view.examples, panel.view.random, panel.view.reset]) {
      control.disabled = false;
    }
  }
  if (!applyAddress()) selectTab('dijkstra', false);
  document.getElementById('status').textContent = '';
  document.getElementById('main').setAttribute('aria-busy', 'false');
  window.explorerReadyMs = performance.now();
  document.body.dataset.ready = 'true';
}).catch((error) => {
  const status = document.getElementById('status');
  status.textContent = `The programs could not be loaded: ${error.message || error}`;
  status.classList.add('failed');
});
