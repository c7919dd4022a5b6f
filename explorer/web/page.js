// The explorer's page: runs the recorder (explorer.js, the programs' own
// functions built by Emscripten) on the editors' input and shows each step
// as text and as an SVG drawing. No framework and no network: it works from
// file:// and from any static server.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const commands = ['dijkstra', 'avl', 'convert', 'binary'];
const panels = {}; // command -> { elements, steps, index }
let explorerRun = null;

function svg(parent, name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes || {})) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  parent.appendChild(element);
  return element;
}

function clear(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
}

function cell(row, tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  row.appendChild(element);
  return element;
}

// ---- shortest paths ----

function nodePlaces(count, width, height) {
  const cx = width / 2;
  const cy = height / 2;
  const radius = Math.min(width, height) / 2 - 48;
  const places = [];
  for (let i = 0; i < count; i++) {
    const angle = Math.PI + (2 * Math.PI * i) / count;
    places.push(count === 1 ? [cx, cy] : [cx + radius * Math.cos(angle), cy + radius * Math.sin(angle)]);
  }
  return places;
}

function drawGraph(view, data, step, final) {
  const drawing = view.svg;
  clear(drawing);
  const width = 640;
  const height = 440;
  drawing.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const defs = svg(drawing, 'defs');
  for (const [id, colour] of [['arrow', '#8c959f'], ['arrow-lowered', '#1a7f37'],
    ['arrow-bad', '#cf222e'], ['arrow-tree', '#0969da']]) {
    const marker = svg(defs, 'marker', { id, viewBox: '0 0 10 10', refX: 9, refY: 5,
      markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' });
    svg(marker, 'path', { d: 'M0,0 L10,5 L0,10 z', fill: colour });
  }
  const n = data.count;
  const places = nodePlaces(n, width, height);
  const outcome = {};
  for (const e of step.edges) outcome[`${e.from},${e.to}`] = e.outcome;
  const r = n > 12 ? 13 : 18;
  const captionText = final ? 'the shortest-path tree' : step.kind === 'seed'
    ? `seed from ${step.node}` : `visit ${step.node}`;
  svg(drawing, 'text', { x: 10, y: 20, class: 'caption' }, captionText);
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      const w = data.weights[i * n + j];
      if (w === 0 || w === -1) continue;
      const kind = outcome[`${i},${j}`];
      let className = 'edge';
      let marker = 'arrow';
      if (final && data.parents[j] === i) { className += ' tree'; marker = 'arrow-tree'; }
      if (!final && kind) {
        className += ' ' + kind.replace('_', '-');
        marker = kind === 'lowered' ? 'arrow-lowered' : 'arrow-bad';
      }
      const group = svg(drawing, 'g', { class: className, 'data-edge': `${i}-${j}` });
      const [x1, y1] = places[i];
      const [x2, y2] = places[j];
      let d;
      let lx;
      let ly;
      if (i === j) {
        const ox = x1 - (width / 2);
        const oy = y1 - (height / 2);
        const length = Math.hypot(ox, oy) || 1;
        // The loop stands beside the node, clear of the distance outside it.
        const ux = -(oy / length) || 0;
        const uy = ox / length || -1;
        const cx = x1 + ux * (r + 14);
        const cy = y1 + uy * (r + 14);
        d = `M${x1 + uy * r * 0.6},${y1 - ux * r * 0.6} Q${cx + uy * 22},${cy - ux * 22} ${cx},${cy}` +
          ` Q${cx - uy * 22},${cy + ux * 22} ${x1 - uy * r * 0.6},${y1 + ux * r * 0.6}`;
        lx = x1 + ux * (r + 30);
        ly = y1 + uy * (r + 30);
      } else {
        const dx = x2 - x1;
        const dy = y2 - y1;
        const length = Math.hypot(dx, dy);
        const ux = dx / length;
        const uy = dy / length;
        // An edge bends to its left when the opposite edge exists too.
        const back = data.weights[j * n + i];
        const bend = back !== 0 && back !== -1 ? 22 : 0;
        const mx = (x1 + x2) / 2 + uy * bend;
        const my = (y1 + y2) / 2 - ux * bend;
        const sx = x1 + ux * r;
        const sy = y1 + uy * r;
        const ex = x2 - ux * (r + 2);
        const ey = y2 - uy * (r + 2);
        d = `M${sx},${sy} Q${mx},${my} ${ex},${ey}`;
        lx = (sx + 2 * mx + ex) / 4 + uy * 9;
        ly = (sy + 2 * my + ey) / 4 - ux * 9;
      }
      svg(group, 'path', { d, 'marker-end': `url(#${marker})` });
      svg(group, 'text', { x: lx, y: ly + 4 }, String(w));
    }
  }
  for (let i = 0; i < n; i++) {
    let className = 'node';
    if (step.visited[i]) className += ' visited';
    if (!final && step.node === i) className += ' current';
    const group = svg(drawing, 'g', { class: className, 'data-node': i });
    const [x, y] = places[i];
    svg(group, 'circle', { cx: x, cy: y, r });
    svg(group, 'text', { x, y, class: 'label' }, String(i));
    // The distance stands outside the ring, where no edge runs.
    const ox = x - width / 2;
    const oy = y - height / 2;
    const length = Math.hypot(ox, oy);
    const ux = length > 0 ? ox / length : 0;
    const uy = length > 0 ? oy / length : 1;
    svg(group, 'text', { x: x + ux * (r + 18), y: y + uy * (r + 16) + 4, class: 'extra' },
      step.distances[i] === 'INF' ? 'INF' : `dist ${step.distances[i]}`);
  }
}

// The state after each step, rebuilt from what the steps changed: the
// source's 0, then each edge's new distance and each visited node.
function dijkstraStates(data) {
  const distances = new Array(data.count).fill('INF');
  const visited = new Array(data.count).fill(0);
  return data.steps.map((step) => {
    if (step.kind === 'seed') distances[step.node] = '0';
    visited[step.node] = 1;
    for (const e of step.edges) distances[e.to] = e.after;
    return { distances: distances.slice(), visited: visited.slice() };
  });
}

function dijkstraSteps(data) {
  const steps = [];
  const states = dijkstraStates(data);
  let lines = data.listing;
  data.steps.forEach((step, k) => {
    lines += step.block;
    const shown = lines;
    const state = { ...step, ...states[k] };
    steps.push({
      note: step.note,
      lines: shown,
      show(view) {
        drawGraph(view, data, state, false);
        dijkstraTable(view, data, state, step.node);
      },
    });
  });
  const last = { ...data.steps[data.steps.length - 1], ...states[states.length - 1] };
  steps.push({
    note: data.end,
    lines: lines + data.pathArrows + last.block,
    show(view) {
      drawGraph(view, data, last, true);
      dijkstraTable(view, data, last, -1);
    },
  });
  return steps;
}

function dijkstraTable(view, data, step, current) {
  const table = view.state;
  clear(table);
  const head = document.createElement('tr');
  for (const title of ['node', 'distance', 'visited', 'parent']) cell(head, 'th', title);
  table.appendChild(head);
  for (let i = 0; i < data.count; i++) {
    const row = document.createElement('tr');
    if (i === current) row.className = 'current';
    cell(row, 'td', String(i));
    cell(row, 'td', step.distances[i], 'distance');
    cell(row, 'td', step.visited[i] ? 'yes' : 'no');
    cell(row, 'td', data.parents[i] >= 0 && current < 0 ? String(data.parents[i]) : '');
    table.appendChild(row);
  }
}

// ---- AVL ----

// Each step's tree as nested [key, height, left, right], rebuilt from the
// nodes the steps changed.
function avlTrees(data) {
  const nodes = new Map();
  const build = (key) => {
    if (key === null) return null;
    const [k, height, left, right] = nodes.get(key);
    return [k, height, build(left), build(right)];
  };
  return data.steps.map((step) => {
    for (const node of step.changed) nodes.set(node[0], node);
    return build(step.root);
  });
}

function shapeText(tree) {
  if (!tree) return '\u2212';
  const key = `${tree[0]}:${tree[1]}`;
  if (!tree[2] && !tree[3]) return key;
  return `${key} (${shapeText(tree[2])}, ${shapeText(tree[3])})`;
}

function drawTree(view, step, tree) {
  const drawing = view.svg;
  clear(drawing);
  // Positions: in-order rank across, depth down.
  const places = new Map();
  let column = 0;
  let deepest = 0;
  (function walk(node, level) {
    if (!node) return;
    walk(node[2], level + 1);
    places.set(node, { column: column++, level });
    deepest = Math.max(deepest, level);
    walk(node[3], level + 1);
  })(tree, 0);
  const gap = Math.max(16, Math.min(56, 620 / Math.max(column, 1)));
  const width = Math.max(640, gap * column + 40);
  const height = 70 + 64 * (deepest + 1);
  drawing.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const caption = step.duplicate ? `insert ${step.key} again: already in the tree`
    : step.rotation ? `insert ${step.key}: ${step.rotation} at ${step.at} lifts ${step.lifted}`
      : `insert ${step.key}: no rotation`;
  svg(drawing, 'text', { x: 10, y: 20, class: 'caption' }, caption);
  const left = (width - gap * column) / 2;
  const x = (p) => left + gap * p.column + gap / 2;
  const y = (p) => 56 + 64 * p.level;
  const r = gap < 30 ? gap / 2 - 1 : 16;
  (function links(node) {
    if (!node) return;
    for (const child of [node[2], node[3]]) {
      if (!child) continue;
      svg(drawing, 'line', { x1: x(places.get(node)), y1: y(places.get(node)),
        x2: x(places.get(child)), y2: y(places.get(child)), class: 'link' });
      links(child);
    }
  })(tree);
  for (const [node, p] of places) {
    let className = 'node';
    if (!step.duplicate && node[0] === step.key) className += ' added';
    if (step.rotation && node[0] === step.lifted) className += ' lifted';
    const group = svg(drawing, 'g', { class: className, 'data-key': node[0] });
    svg(group, 'circle', { cx: x(p), cy: y(p), r });
    svg(group, 'text', { x: x(p), y: y(p), class: 'label' }, String(node[0]));
    svg(group, 'text', { x: x(p), y: y(p) + r + 13, class: 'extra' }, `h ${node[1]}`);
  }
  if (!tree) svg(drawing, 'text', { x: 10, y: 50 }, 'empty tree');
}

function avlSteps(data) {
  const trees = avlTrees(data);
  return data.steps.map((step, k) => ({
    note: step.note,
    lines: k === data.steps.length - 1 ? data.printed
      : '(print_tree writes its lines once every key is in)',
    show(view) {
      drawTree(view, step, trees[k]);
      const table = view.state;
      clear(table);
      for (const [title, text, className] of [['key', String(step.key), 'key'],
        ['search path', step.path.join(' ') || '(empty tree)', 'path'],
        ['rebalancing', step.rebalancing, 'rebalancing'], ['tree', shapeText(trees[k]), 'shape']]) {
        const row = document.createElement('tr');
        cell(row, 'th', title);
        cell(row, 'td', text, className);
        table.appendChild(row);
      }
    },
  }));
}

// ---- conversions ----

function drawCells(view, caption, cells, footer) {
  const drawing = view.svg;
  clear(drawing);
  const size = Math.max(16, Math.min(40, 600 / Math.max(cells.length, 1)));
  const width = Math.max(640, size * cells.length + 40);
  drawing.setAttribute('viewBox', `0 0 ${width} 190`);
  svg(drawing, 'text', { x: 10, y: 20, class: 'caption' }, caption);
  cells.forEach((c, i) => {
    const group = svg(drawing, 'g', { class: 'cell ' + (c.className || '') });
    const x = 20 + i * size;
    if (c.above !== undefined) svg(group, 'text', { x: x + size / 2, y: 56, class: 'small' }, c.above);
    svg(group, 'rect', { x, y: 66, width: size - 2, height: size - 2, rx: 3 });
    svg(group, 'text', { x: x + size / 2 - 1, y: 66 + size / 2 - 1 }, c.text);
    if (c.below !== undefined) {
      svg(group, 'text', { x: x + size / 2, y: 66 + size + 14, class: 'small' }, c.below);
    }
  });
  footer.forEach((line, k) => svg(drawing, 'text', { x: 20, y: 150 + 20 * k }, line));
}

function shownChar(c) {
  return c >= ' ' && c <= '~' ? c : '\u00b7';
}

function convertSteps(data) {
  const steps = [];
  let lines = '';
  for (const item of data.items) {
    const stopAt = item.stop && item.stop.reason === 'foreign' ? item.stop.position : null;
    const draw = (view, upto, done) => {
      // The characters left to right; digits[] runs from the right.
      const cells = item.digits.slice().reverse().map((d) => {
        const read = d.bit < upto;
        let className = read ? 'read' : '';
        if (!done && d.bit === upto - 1) className = 'current';
        if (stopAt === d.position && (read || done)) className += ' stop';
        return { text: shownChar(d.char), above: read ? `+${d.adds}` : undefined,
          below: `bit ${d.bit}`, className };
      });
      const value = upto > 0 ? item.digits[upto - 1].value : 0;
      const footer = done
        ? [`lenient (Wendlecrest): ${item.lenient}`, `strict (Hestergrove): ${item.strict}`]
        : [`value so far: ${value}`];
      drawCells(view, `decimal_convert of ${JSON.stringify(item.text)}`, cells, footer);
      const table = view.state;
      clear(table);
      const row = document.createElement('tr');
      cell(row, 'th', 'lenient');
      cell(row, 'td', String(item.lenient), 'lenient');
      cell(row, 'th', 'strict');
      cell(row, 'td', String(item.strict), 'strict');
      table.appendChild(row);
    };
    const refused = item.stop && item.stop.reason === 'too_long' ? ` ${item.stop.note}` : '';
    item.digits.forEach((d, k) => {
      const stop = stopAt === d.position ? ` ${item.stop.note}` : '';
      const shown = lines;
      steps.push({ note: `${item.note}${k === 0 ? refused : ''} ${d.note}${stop}`, lines: shown,
        show(view) { draw(view, k + 1, false); } });
    });
    lines += item.lenientLine + item.strictLine;
    const shown = lines;
    steps.push({ note: `${item.note}${refused} lenient ${item.lenient}, strict ${item.strict}`,
      lines: shown, show(view) { draw(view, item.digits.length, true); } });
  }
  return steps;
}

function binarySteps(data) {
  const steps = [];
  let lines = '';
  for (const item of data.items) {
    const draw = (view, upto, done) => {
      const cells = [];
      if (done) {
        for (const c of item.digits) cells.push({ text: c, className: 'read' });
      } else {
        item.divisions.forEach((d, i) => {
          if (i < upto) cells.push({ text: String(d.digit), below: `[${i}]`,
            className: i === upto - 1 ? 'current' : 'read' });
        });
      }
      const d = item.divisions[upto - 1];
      const footer = done ? [`binary_convert(${item.value}) = "${item.digits}"`]
        : d ? [`${d.dividend} / 2 = ${d.quotient} remainder ${d.digit}`] : [];
      drawCells(view, done ? 'the string, binary[] copied in reverse'
        : `dividing ${item.value} by 2: binary[], least significant digit first`,
        cells, footer);
      const table = view.state;
      clear(table);
      const row = document.createElement('tr');
      cell(row, 'th', 'value');
      cell(row, 'td', String(item.value));
      cell(row, 'th', 'digits');
      cell(row, 'td', item.digits === '' ? '(empty)' : item.digits, 'digits');
      table.appendChild(row);
    };
    item.divisions.forEach((d, k) => {
      const shown = lines;
      steps.push({ note: `${item.note}; ${d.note}`, lines: shown,
        show(view) { draw(view, k + 1, false); } });
    });
    lines += item.line;
    const shown = lines;
    steps.push({ note: item.endNote || item.note, lines: shown,
      show(view) { draw(view, item.divisions.length, true); } });
  }
  return steps;
}

const builders = { dijkstra: dijkstraSteps, avl: avlSteps, convert: convertSteps, binary: binarySteps };

// ---- running and stepping ----

function show(command) {
  const panel = panels[command];
  const view = panel.view;
  const total = panel.steps.length;
  view.back.disabled = panel.index <= 0;
  view.next.disabled = panel.index >= total - 1;
  if (total === 0) {
    view.counter.textContent = '';
    view.note.textContent = '';
    clear(view.svg);
    clear(view.state);
    view.lines.textContent = '';
    return;
  }
  const step = panel.steps[panel.index];
  view.counter.textContent = `Step ${panel.index + 1} of ${total}`;
  view.note.textContent = step.note;
  view.svg.setAttribute('aria-label', step.note);
  step.show(view);
  view.lines.textContent = step.lines;
  view.lines.scrollTop = view.lines.scrollHeight;
}

function run(command) {
  const panel = panels[command];
  const view = panel.view;
  const text = document.getElementById(`${command}-input`).value;
  const sourceInput = document.getElementById(`${command}-source`);
  const source = sourceInput ? sourceInput.value.trim() : '0';
  // The recorder takes at most 1 MiB; a longer text is refused here, before
  // it would be copied into the module's memory.
  const tooLong = new TextEncoder().encode(text).length > 1048576;
  const data = tooLong ? { ok: false, error: 'the input has more than 1048576 bytes' }
    : JSON.parse(explorerRun(command, text, source));
  panel.index = 0;
  if (!data.ok) {
    view.error.textContent = data.error;
    panel.steps = [];
  } else {
    view.error.textContent = '';
    panel.steps = builders[command](data);
  }
  panel.data = data;
  show(command);
}

function step(command, by) {
  const panel = panels[command];
  const index = Math.min(Math.max(panel.index + by, 0), panel.steps.length - 1);
  if (index !== panel.index && index >= 0) {
    panel.index = index;
    show(command);
  }
}

function last(command) {
  const panel = panels[command];
  panel.index = Math.max(panel.steps.length - 1, 0);
  show(command);
}

function selectTab(command, focus) {
  for (const c of commands) {
    const tab = document.getElementById(`tab-${c}`);
    const selected = c === command;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    document.getElementById(`panel-${c}`).hidden = !selected;
    if (selected && focus) tab.focus();
  }
  document.body.dataset.command = command;
}

function setUp() {
  const template = document.getElementById('controls');
  for (const command of commands) {
    const section = document.getElementById(`panel-${command}`);
    section.appendChild(template.content.cloneNode(true));
    const find = (selector) => section.querySelector(selector);
    const view = { run: find('.run'), back: find('.back'), next: find('.next'),
      counter: find('.counter'), error: find('.error'), note: find('.note'), svg: find('.drawing'),
      state: find('.state'), lines: find('.lines') };
    for (const [name, element] of Object.entries(view)) element.id = `${command}-${name}`;
    panels[command] = { view, steps: [], index: 0, data: null };
    view.run.addEventListener('click', () => run(command));
    view.back.addEventListener('click', () => step(command, -1));
    view.next.addEventListener('click', () => step(command, 1));
    document.getElementById(`${command}-input`).addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run(command);
      }
    });
    const tab = document.getElementById(`tab-${command}`);
    tab.addEventListener('click', () => selectTab(command, false));
    tab.addEventListener('keydown', (event) => {
      const k = commands.indexOf(command);
      if (event.key === 'ArrowRight') selectTab(commands[(k + 1) % commands.length], true);
      if (event.key === 'ArrowLeft') selectTab(commands[(k + 3) % commands.length], true);
    });
  }
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    if (target.matches('textarea, input, [role="tab"]') || event.altKey || event.ctrlKey) return;
    const command = document.body.dataset.command;
    if (event.key === 'ArrowRight') { step(command, 1); event.preventDefault(); }
    if (event.key === 'ArrowLeft') { step(command, -1); event.preventDefault(); }
    if (event.key === 'End') { last(command); event.preventDefault(); }
  });
  selectTab('dijkstra', false);
}

setUp();
createExplorer().then((module) => {
  // The input goes into the module's memory with its length, so every
  // character of it, a NUL too, reaches the readers.
  const runInModule = module.cwrap('explorer_run', 'string', ['string', 'number', 'number', 'string']);
  explorerRun = (command, text, source) => {
    const size = module.lengthBytesUTF8(text);
    const buffer = module._malloc(size + 1);
    try {
      module.stringToUTF8(text, buffer, size + 1);
      return runInModule(command, buffer, size, source);
    } finally {
      module._free(buffer);
    }
  };
  const builtin = module.cwrap('explorer_builtin', 'string', ['string']);
  for (const command of commands) {
    document.getElementById(`${command}-input`).value = builtin(command);
    run(command);
  }
  last('dijkstra');
  window.explorerReadyMs = performance.now();
  document.body.dataset.ready = 'true';
});
