// Shortest paths: the graph module's Dijkstra steps as Quillstep and
// Marrowfen make them, drawn as the graph with each node's distance, the
// node just visited and the edges just relaxed; beside it each node's
// state and its shortest path so far; in memory the edge records and the
// three arrays.
import { el, svg, special, SVG } from './dom.js';
import { frame, markers, caption, captionExtra } from './draw.js';
import { graphLayout, hasEdge, edgeGeometry, loopGeometry, distanceBoxes, placeWeights } from './layout.js';
import { memoryHeading, arrayRow } from './memory.js';
import { arraysAt, arraySlot, madeBy, stepWrites, writesOfLine } from './moments.js';
import { linesOf } from './lines.js';
import { setUpEdit, editAfterRun, cancelEdit, chooseNode, matrixText, graphRun } from './graph_edit.js';
import { bits32, plural } from './text.js';
import { choice, pairs } from './ask.js';
import { randomInt } from './random.js';

/** @typedef {import('./types').Panel} Panel */
/** @typedef {import('./types').Step} Step */
/** @typedef {import('./dijkstra_json').DijkstraRun} DijkstraRun */
/** @typedef {DijkstraRun['steps'][number]} RunStep */

/**
 * What a step shows: the recorder's step (null for the final picture),
 * the arrays after it, each node's parent so far and the nodes it lowered.
 * @typedef {object} GraphState
 * @property {RunStep | null} step
 * @property {DijkstraRun['steps'][number]['memory']} memory
 * @property {number[]} via
 * @property {boolean} final
 * @property {Set<number>} lowered
 * @property {string} caption
 */

const outcomeClass = /** @type {const} */ ({ lowered: 'lowered', visited: 'visited', not_shorter: 'not-shorter',
  past_inf: 'past-inf' });

/**
 * Each node's parent after each step: the node whose edge last lowered
 * its distance (-1 for none), which no array of the programs holds.
 * @param {DijkstraRun} data
 */
export function parentsSoFar(data) {
  const via = new Array(data.count).fill(-1);
  return data.steps.map((s) => {
    for (const e of s.edges) if (e.outcome === 'lowered') via[e.to] = e.from;
    return via.slice();
  });
}

/**
 * The steps of a run, and the shortest-path tree at the end. Distances,
 * flags and path are what the programs' arrays held after each step, as
 * the recorder read them.
 * @param {DijkstraRun} data
 * @returns {Step[]}
 */
export function dijkstraSteps(data) {
  const parents = parentsSoFar(data);
  let widest = 3;
  for (const s of data.steps) for (const e of s.edges) widest = Math.max(widest, e.after.length);
  let printed = data.listing;
  /** @type {{ state: GraphState, printed: string, calls: RunStep['calls'], note: string, list: RunStep | null }[]} */
  const shown = data.steps.map((s, k) => {
    printed += s.block;
    const state = { step: s, memory: s.memory, via: parents[k], final: false, caption: s.caption,
      lowered: new Set(s.edges.filter((e) => e.outcome === 'lowered').map((e) => e.to)) };
    return { state, printed, calls: s.calls, note: s.note, list: s.edges.length > 3 ? s : null };
  });
  const end = shown[shown.length - 1].state;
  shown.push({
    state: { step: null, memory: { ...end.memory, changed: [] }, via: data.parents, final: true,
      lowered: new Set(), caption: data.endCaption },
    printed: printed + data.pathArrows + data.steps[data.steps.length - 1].block,
    calls: data.endCalls,
    note: data.end,
    list: null,
  });
  // Before the seed, as the allocations leave the arrays.
  const n = data.count;
  const allocated = { distances: new Array(n).fill('INF'), visited: new Array(n).fill(0), path: new Array(n).fill(-1) };
  /**
   * The state shown: the step's, or at a line of it the state after that line.
   * @param {import('./types').Moment} moment
   * @param {number} k
   */
  const at = (moment, k) => (moment.line
    ? stateAtLine(shown[k].state, shown[k].calls, moment.line, k > 0 ? shown[k - 1].state : null, allocated)
    : shown[k].state);
  return shown.map((st, k) => ({
    ask: k > 0 && st.state.step ? () => visitQuestion(data.steps[k - 1], /** @type {RunStep} */ (st.state.step))
      : st.state.final && data.noCandidate ? () => [/** @type {import('./types').Part} */ (nextQuestion(data.steps[k - 1], null))]
        : undefined,
    note: st.note,
    list: st.list ? [`${st.list.caption}:`, st.list.edges.map((e) => e.note)] : null,
    calls: st.calls,
    output: () => st.printed,
    label: st.state.final ? st.state.caption : st.note,
    atLine: true,
    draw: (drawing, moment) => drawGraph(drawing, data, at(moment, k), widest, moment),
    table: (table, extra, moment) => dijkstraTable(table, extra, data, at(moment, k), moment.line !== null),
    memory: (parent, moment) => dijkstraMemory(parent, data, at(moment, k), st.calls || [], moment),
  }));
}

/**
 * A step's state after the line at place: the arrays as its lines left
 * them, the edges its calls have considered so far (one that lowers a
 * distance from the line that stores it, any other once its
 * update_distance, or the seed's init_distance_map, has run), the parents
 * those edges made, and the visited node from the line that marks it.
 * @param {GraphState} state the step's end state
 * @param {RunStep['calls']} calls
 * @param {import('./lines').Place} place
 * @param {GraphState | null} previous the step before's end state
 * @param {import('./moments').Arrays} allocated the arrays before the first step
 * @returns {GraphState}
 */
function stateAtLine(state, calls, place, previous, allocated) {
  const { memory, step } = state;
  /** @type {import('./moments').Arrays} */
  const start = previous
    ? { distances: previous.memory.distances, visited: previous.memory.visited, path: previous.memory.path }
    : allocated;
  const arrays = arraysAt(calls, place, { distances: memory.distances, visited: memory.visited, path: memory.path }, start);
  const changed = writesOfLine(calls, place).map((w) => arraySlot(w.slot))
    .filter((a) => a !== null).map((a) => ({ array: a.array, slot: a.index }));
  const now = /** @type {GraphState['memory']} */ ({ ...arrays, changed });
  if (!step) return { ...state, memory: now };
  const written = new Set(stepWrites(calls).filter((w) => madeBy(w, place)).map((w) => w.slot));
  /** @type {number[]} */
  const updates = [];
  calls.forEach((c, k) => { if (c.name === 'update_distance' || c.name === 'init_distance_map') updates.push(k); });
  const seeding = step.kind === 'seed';
  // An edge that lowers a distance counts from the line that stores it;
  // any other once its call's last line has run.
  /** @param {number} call */
  const over = (call) => place.call > call ||
    (place.call === call && place.index === (linesOf(calls[call])?.order.length ?? 0) - 1);
  const edges = step.edges.filter((e, k) => {
    const call = seeding ? updates[0] : updates[k];
    if (call === undefined) return false;
    return over(call) || (place.call === call && e.outcome === 'lowered' && written.has(`distances[${e.to}]`));
  });
  const via = (previous ? previous.via : new Array(state.via.length).fill(-1)).slice();
  for (const e of edges) if (e.outcome === 'lowered') via[e.to] = e.from;
  const chosen = seeding || written.has(`visited[${step.node}]`);
  return { ...state, memory: now, via, step: { ...step, edges, node: chosen ? step.node : -1 },
    lowered: new Set(edges.filter((e) => e.outcome === 'lowered').map((e) => e.to)) };
}

/**
 * The run's items: each node visited (the seed visits the source), a step
 * each, and then the finished tree, as the recorder captions them.
 * @param {DijkstraRun} data
 * @returns {import('./types').Item[]}
 */
export function dijkstraItems(data) {
  const visits = data.steps.map((s, k) => ({ first: k, label: s.caption }));
  return [...visits, { first: data.steps.length, label: data.endCaption }];
}

/**
 * Before a visit: which node is visited next, then the distances its
 * edges lower.
 * @param {RunStep} before the step before
 * @param {RunStep} visit
 * @returns {import('./types').Part[]}
 */
function visitQuestion(before, visit) {
  const which = nextQuestion(before, visit.node);
  const lowered = visit.edges.filter((e) => e.outcome === 'lowered').map((e) => `${e.to}=${e.after}`);
  return [
    ...(which ? [which] : []),
    pairs(`Visiting ${visit.node}: which distances do its edges lower, and to what? ` +
      'Type node=distance pairs as print_distance shows them (3=7, 4=INF), or none.', lowered,
    'an edge to an unvisited node lowers its distance to the visited node\'s distance plus the weight, when ' +
      'that 32-bit sum is less; a sum that would carry past INF lowers nothing'),
  ];
}

/** A distance as print_distance shows it, as the unsigned number it is. */
const unsigned = (/** @type {string} */ shown) => (shown === 'INF' ? 2 ** 32 - 1 : (Number(shown) + 2 ** 32) % 2 ** 32);

/**
 * Which node is visited next, after the step before: an unvisited node,
 * or none when every unvisited node is at INF (offered only then); not
 * asked when only one answer is possible. A wrong node is told how its
 * distance compares.
 * @param {RunStep} before
 * @param {number | null} next the node visited, null for none
 * @returns {import('./types').Part | null}
 */
function nextQuestion(before, next) {
  const { distances, visited } = before.memory;
  /** @type {[string, string][]} */
  const options = [];
  visited.forEach((flag, i) => {
    if (!flag) options.push([String(i), `node ${i}`]);
  });
  if (options.some(([i]) => distances[Number(i)] === 'INF')) options.push(['none', 'none: no unvisited node is reachable']);
  if (options.length < 2) return null;
  const least = next === null ? null : unsigned(distances[next]);
  /** @param {string} answer */
  const hint = (answer) => {
    if (answer === 'none') return 'An unvisited node has a distance below INF.';
    const d = distances[Number(answer)];
    if (least === null || d === 'INF') return `Node ${answer} is at distance INF: no edge has reached it.`;
    if (unsigned(d) === least) return `Node ${answer} is at distance ${d}, and is not the only unvisited node there.`;
    return `Node ${answer} is at distance ${d}: an unvisited node has a smaller one.`;
  };
  return { ...choice('Which node is visited next? (Choose it here or in the drawing.)', options,
    next === null ? 'none' : String(next),
    'the unvisited node with the least distance below INF is visited next, of equal distances the lowest ' +
      'number; when none is below INF, none is and the run ends', hint), pickNode: true };
}

/** @typedef {ReturnType<typeof graphLayout>} Layout */
/** @typedef {{ loop: ReturnType<typeof loopGeometry> | null, geometry: ReturnType<typeof edgeGeometry> | null }} EdgeShape */

// What depends on the layout alone is worked out once a layout: the
// places, and each edge's curve for how far it bends.
/** @type {Map<string, Layout>} */
const layouts = new Map();
/** @type {WeakMap<Layout, Map<string, EdgeShape>>} */
const shapes = new WeakMap();

/**
 * The graph's layout for its size, the drawing's width, the widest
 * distance and the caption's height, made once.
 * @param {number} n
 * @param {number} width
 * @param {number} widest
 * @param {number} extra
 */
function layoutOf(n, width, widest, extra) {
  const key = `${n} ${width} ${widest} ${extra}`;
  let layout = layouts.get(key);
  if (!layout) {
    // A few are enough: a run's steps share one or two.
    if (layouts.size >= 8) layouts.delete(/** @type {string} */ (layouts.keys().next().value));
    layout = graphLayout(n, width, widest, extra);
    layouts.set(key, layout);
  }
  return layout;
}

/**
 * Edge i -> j's curve in a layout (a loop for i = j), bent aside by bend
 * (an edge with one back beside it), made once.
 * @param {Layout} layout
 * @param {number} i
 * @param {number} j
 * @param {number} bend
 * @returns {EdgeShape}
 */
function shapeOf(layout, i, j, bend) {
  let known = shapes.get(layout);
  if (!known) {
    known = new Map();
    shapes.set(layout, known);
  }
  const key = `${i} ${j} ${bend}`;
  let shape = known.get(key);
  if (!shape) {
    const { places, r } = layout;
    shape = i === j ? { loop: loopGeometry(places[i], [layout.cx, layout.cy], r), geometry: null }
      : { loop: null, geometry: edgeGeometry(places[i], places[j], r, bend) };
    known.set(key, shape);
  }
  return shape;
}

/**
 * @param {SVGSVGElement} drawing
 * @param {DijkstraRun} data
 * @param {GraphState} state
 * @param {number} widest the longest distance text of the run
 * @param {import('./types').Moment} moment
 */
function drawGraph(drawing, data, state, widest, moment) {
  const n = data.count;
  const { memory, final, step } = state;
  const { width } = moment;
  const title = state.caption;
  const layout = layoutOf(n, width, widest, captionExtra(title, width));
  frame(drawing, width, layout.height);
  markers(drawing, 'dijkstra');
  const { places, r } = layout;
  caption(drawing, title, width);
  /** @type {Map<string, RunStep['edges'][number]['outcome']>} */
  const outcome = new Map();
  if (step) for (const e of step.edges) outcome.set(`${e.from},${e.to}`, e.outcome);
  const quietAll = n > 7;
  const boxes = distanceBoxes(layout, width, memory.distances);
  const edges = svg(drawing, 'g', { class: `edges${layout.dense ? ' dense' : ''}` });
  // The step's edges and the tree's go on top of the others, in one group
  // so that an edge keeps its element as it comes and goes on top.
  /** @type {SVGElement[]} */
  const below = [];
  /** @type {SVGElement[]} */
  const above = [];
  /** @type {{ key: string, text: string, geometry: ReturnType<typeof edgeGeometry> | null, loop: { lx: number, ly: number } | null, group: SVGElement, shown: boolean }[]} */
  const weights = [];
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
      const quiet = quietAll && !kind && !(final && tree);
      if (quiet) classes.push('quiet');
      const group = /** @type {SVGElement} */ (document.createElementNS(SVG, 'g'));
      group.setAttribute('class', classes.join(' '));
      group.setAttribute('data-from', String(i));
      group.setAttribute('data-to', String(j));
      (kind || tree ? above : below).push(group);
      const { loop, geometry } = shapeOf(layout, i, j, hasEdge(data.weights, n, j, i) ? (layout.dense ? 7 : 12) : 0);
      const d = loop ? loop.d : /** @type {NonNullable<typeof geometry>} */ (geometry).d;
      svg(group, 'title', {}, `edge ${i} \u2192 ${j}, weight ${w}`);
      if (quiet) svg(group, 'path', { d, class: 'hit' });
      svg(group, 'path', { d, 'marker-end': `url(#dijkstra-arrow-${marker})` });
      weights.push({ key: `${i},${j}`, text: String(w), geometry, loop, group, shown: !quiet });
    }
  }
  edges.append(...below, ...above);
  // The weights shown together are placed clear of each other and of the
  // nodes; on a crowded ring one with no room, like a quiet one, shows on
  // hover at its curve's middle.
  const spots = placeWeights(weights.filter((w) => w.shown), layout, boxes, layout.dense);
  for (const w of weights) {
    const spot = spots.get(w.key);
    const middle = w.loop || /** @type {NonNullable<typeof w.geometry>} */ (w.geometry);
    const [x, y] = spot || [middle.lx, middle.ly];
    svg(w.group, 'text', { x: x.toFixed(1), y: y.toFixed(1), class: spot === null ? 'weight crowded' : 'weight' }, w.text);
  }
  for (let i = 0; i < n; i++) {
    const classes = ['node'];
    if (memory.visited[i]) classes.push('visited');
    if (step && step.node === i) classes.push('current');
    if (state.lowered.has(i)) classes.push('changed');
    if (moment.chosen === i) classes.push('chosen');
    const distance = memory.distances[i];
    // Its name is its title, which says what the node's number and
    // distance drawn in it mean.
    const group = svg(drawing, 'g', { class: classes.join(' '), 'data-node': i, tabindex: 0, role: 'button' });
    svg(group, 'title', {}, `node ${i}, distance ${distance}${memory.visited[i] ? ', visited' : ''}; ` +
      'choose it for an edge');
    const [x, y] = places[i];
    svg(group, 'circle', { cx: x.toFixed(1), cy: y.toFixed(1), r });
    svg(group, 'text', { x: x.toFixed(1), y: y.toFixed(1), class: r < 13 ? 'label size-11' : 'label' }, String(i));
    const box = boxes[i];
    svg(group, 'rect', { x: box.x.toFixed(1), y: box.y.toFixed(1), width: box.width.toFixed(1),
      height: box.height, rx: 3, class: 'dist-box' });
    svg(group, 'text', { x: (box.x + box.width / 2).toFixed(1), y: (box.y + box.height / 2 + 4).toFixed(1),
      class: 'dist', 'text-anchor': 'middle' }, distance);
  }
}

/**
 * The graph's nodes as controls, heard once on the drawing (whose marks a
 * moment's join keeps or replaces): a node picked answers a question or
 * chooses an edge's end, and a node pointed at or focused marks its edges.
 * @param {Panel} panel
 */
function setUpNodes(panel) {
  const drawing = panel.view.svg;
  /** @param {Event} event */
  const nodeOf = (event) => {
    const group = /** @type {Element} */ (event.target).closest('[data-node]');
    return group && drawing.contains(group) ? Number(group.getAttribute('data-node')) : null;
  };
  /** @param {number | null} node */
  const near = (node) => {
    for (const edge of drawing.querySelectorAll('.edge')) {
      edge.classList.toggle('near', node !== null && edge.getAttribute('data-from') === String(node));
    }
  };
  const pick = (/** @type {number} */ node) => panel.predict.pick(node) || chooseNode(panel, node);
  drawing.addEventListener('pointerover', (event) => near(nodeOf(event)));
  drawing.addEventListener('pointerleave', () => near(null));
  drawing.addEventListener('focusin', (event) => near(nodeOf(event)));
  drawing.addEventListener('focusout', () => near(null));
  drawing.addEventListener('click', (event) => {
    const node = nodeOf(event);
    if (node !== null) pick(node);
  });
  drawing.addEventListener('keydown', (event) => {
    const node = nodeOf(event);
    if (node === null || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    pick(node);
  });
}

/**
 * The nodes along the parents from source to node, or null when the
 * parents do not reach it.
 * @param {number[]} parents
 * @param {number} source
 * @param {number} node
 */
export function pathTo(parents, source, node) {
  const nodes = [node];
  while (nodes[0] !== source && parents[nodes[0]] >= 0 && nodes.length <= parents.length) {
    nodes.unshift(parents[nodes[0]]);
  }
  return nodes[0] === source ? nodes : null;
}

/**
 * Each node's state after the step, and each node's shortest path.
 * @param {HTMLTableElement} table
 * @param {HTMLElement} extra
 * @param {DijkstraRun} data
 * @param {GraphState} state
 * @param {boolean} atLine shown at a walked line
 */
function dijkstraTable(table, extra, data, state, atLine) {
  el(table, 'caption', { class: 'sr' }, `Each node after this ${atLine ? 'line' : 'step'}`);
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
  const order = state.memory.path.filter((node) => node >= 0);
  el(extra, 'h2', {}, 'Visiting order');
  el(extra, 'p', { class: 'order' }, `${order.join(' ')}: the order the nodes were visited, which print_path ` +
    'prints as "Path"; it is not a path along the edges.');
  el(extra, 'h2', {}, state.final ? 'Shortest paths from the source' : 'Shortest paths found so far');
  const list = el(extra, 'ul', { class: 'paths' });
  for (let i = 0; i < data.count; i++) {
    if (!state.final && !state.memory.visited[i]) continue;
    const nodes = pathTo(state.via, data.source, i);
    const distance = state.memory.distances[i];
    el(list, 'li', { 'data-node': i }, nodes && distance !== 'INF'
      ? `to ${i}: ${nodes.join(' \u2192 ')} (distance ${distance})` : `to ${i}: not reachable (INF)`);
  }
}

/**
 * The graph's edge records as make_graph linked them, and the arrays.
 * @param {HTMLElement} parent
 * @param {DijkstraRun} data
 * @param {GraphState} state
 * @param {import('./types').Call[]} calls the step's calls
 * @param {import('./types').Moment} moment
 */
function dijkstraMemory(parent, data, state, calls, moment) {
  const step = state.step;
  const selected = calls[moment.call === null ? 0 : moment.call];
  memoryHeading(parent, `graph: ${plural(data.count, 'graph_node record')} from make_graph, each with its edge list`);
  const lists = el(parent, 'div', { class: 'lists', tabindex: data.count > 8 ? 0 : undefined,
    role: data.count > 8 ? 'region' : undefined, 'aria-label': data.count > 8 ? 'the edge lists' : undefined });
  const walkedNode = step ? step.node : -1;
  const updates = calls.filter((c) => c.name === 'update_distance');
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
      if (walked && state.lowered.has(target)) classes.push('lowered');
      if (walked && selected && selected.name === 'update_distance' && updates.indexOf(selected) === k) {
        classes.push('selected');
      }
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
  /** @param {string} name */
  const changed = (name) => new Set((memory.changed || []).filter((c) => c.array === name).map((c) => c.slot));
  arrayRow(parent, `distances[${data.count}] (std::uint32_t)`, memory.distances,
    { changed: changed('distances'), value: (slot, v) => distanceSlot(slot, v) });
  arrayRow(parent, `visited[${data.count}] (std::int32_t)`, memory.visited,
    { changed: changed('visited'), value: (slot, v) => intSlot(slot, v) });
  arrayRow(parent, `path[${data.count}] (std::int32_t)`, memory.path,
    { changed: changed('path'), value: (slot, v) => intSlot(slot, v) });
  const touched = (memory.changed || []).map((c) => `${c.array}[${c.slot}]`);
  return `The graph's edge records in list order, then distances, visited and path after this ${moment.line ? 'line' : 'step'}` +
    `${touched.length ? `; changed: ${touched.join(', ')}` : '; nothing changed'}.` +
    `${step ? ` The loop walks graph[${step.node}]'s list.` : ''}`;
}

/** @param {number} n */
function denseMatrix(n) {
  const weights = [];
  for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) weights.push(i === j ? 0 : 1 + ((i * 7 + j * 13) % 40));
  return matrixText(weights, n);
}

/**
 * A matrix with edge i -> j of weight(i, j) at the given density (-1 from
 * weight for none); the edges of must are always there.
 * @param {number} n
 * @param {(i: number, j: number) => number} weight
 * @param {number} density
 * @param {[number, number][]} [must]
 */
function randomGraph(n, weight, density, must = []) {
  const weights = [];
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      const w = i === j ? 0 : weight(i, j);
      const kept = must.some(([a, b]) => a === i && b === j) || (i === 0 && w !== -1) || Math.random() < density;
      weights.push(i === j ? 0 : kept ? w : -1);
    }
  }
  return matrixText(weights, n);
}

/** @type {import('./types').Technique<DijkstraRun>} */
export const dijkstra = {
  command: 'dijkstra',
  steps: dijkstraSteps,
  items: dijkstraItems,
  legend: [
    ['node', 'visited', 'visited node'], ['node', 'current', 'node visited in this step'],
    ['edge', 'lowered', 'edge that lowered a distance'],
    ['edge', 'not-shorter', 'edge that changed nothing (visited, not shorter or past INF)'],
    ['edge', 'tree', 'edge of the shortest-path tree (so far)'], ['edge', '', 'other edge'],
    ['text', 'dist', 'a node\'s distance, as print_distance writes it'],
  ],
  examples: [
    ['The programs\' graph (built in)', null],
    ['A node that cannot be reached (from 1)', '0 7 -1 -1\n-1 0 3 -1\n2 -1 0 -1\n-1 -1 1 0\n', 1],
    ['A negative weight: a visited node is never lowered again', ' 0   1  5\n-1   0 -1\n-1 -10  0\n', 0],
    ['Weights near 2^31: a sum past 2^31 - 1 prints negative, then one carries past INF',
      '0 2147483647 -1 -1\n-1 0 2147483647 -1\n-1 -1 0 5\n-1 -1 -1 0\n', 0],
    ['A self-loop and a tie: the lowest number is visited first', '3 2 2 -1\n-1 0 -1 1\n-1 -1 0 1\n-1 -1 -1 0\n', 0],
    ['26 nodes, an edge between every two', () => denseMatrix(26), 0],
  ],
  random: () => {
    const n = randomInt(4, 8);
    const weights = [];
    for (let i = 0; i < n; i++) {
      for (let j = 0; j < n; j++) weights.push(i !== j && Math.random() < 0.35 ? randomInt(1, 20) : i === j ? 0 : -1);
    }
    return matrixText(weights, n);
  },
  exercises: [
    // Nodes 1 and 2 both at w from the source, and no shorter way to either
    // when the first is chosen: the lower number is visited first.
    ['A tie', () => {
      const n = randomInt(4, 6);
      const w = randomInt(1, 9);
      return randomGraph(n, (i, j) => (i === 0 ? (j === 1 || j === 2 ? w : -1) : randomInt(w, w + 20)), 0.4);
    }],
    // No edge into the last node.
    ['A node that cannot be reached', () => {
      const n = randomInt(4, 6);
      return randomGraph(n, (_, j) => (j === n - 1 ? -1 : randomInt(1, 20)), 0.5, [[0, 1]]);
    }],
    // Node 1 at a is visited before node 2 at b, then 2 -> 1 would have
    // lowered it: the only edges into 1 and 2 are these three.
    ['A negative weight', () => {
      const n = randomInt(3, 5);
      const a = randomInt(1, 4);
      const b = randomInt(a + 2, 9);
      const c = -randomInt(b + 1, b + 9);
      /** @type {(i: number, j: number) => number} */
      const weight = (i, j) => {
        if (j > 2) return randomInt(1, 20);
        return i === 0 && j === 1 ? a : i === 0 && j === 2 ? b : i === 2 && j === 1 ? c : -1;
      };
      return randomGraph(n, weight, 0.3, [[0, 1], [0, 2], [2, 1]]);
    }],
    // Two weights near 2^31 wrap the sum below 0, a third carries it past INF.
    ['A sum near INF', () => {
      const r = randomInt(0, 9);
      const s = randomInt(0, 9);
      const weights = [0, 2147483647 - r, -1, -1, -1, 0, 2147483647 - s, -1, -1, -1, 0, r + s + randomInt(2, 9),
        -1, -1, -1, 0];
      return matrixText(weights, 4);
    }],
  ],
  mainCalls: ['update_distance', 'init_distance_map', 'print_path'],
  rows: 6,
  // The nodes are buttons (for editing), which an image role would hide.
  drawingRole: 'group',
  setUp: (panel) => {
    setUpNodes(panel);
    setUpEdit(panel);
  },
  afterRun: (panel) => {
    const source = /** @type {HTMLInputElement} */ (panel.sourceInput);
    const count = graphRun(panel)?.count ?? 1;
    source.max = String(count - 1);
    const hint = document.getElementById('dijkstra-source-hint');
    if (hint) hint.textContent = `0 to ${count - 1}; Enter or a change runs again`;
    editAfterRun(panel);
  },
  // The matrix and its drawing go together: typing in one redraws the other.
  edited: (panel) => {
    if (panel.own.chosen !== null) cancelEdit(panel);
    clearTimeout(panel.typing);
    panel.typing = setTimeout(() => panel.actions.run({ history: 'replace', keepStep: true }), 400);
  },
  cancel: cancelEdit,
};

/**
 * A distance as print_distance writes it; INF and values past 2^31 - 1
 * (which it prints as negative) carry their bits.
 * @param {Element} parent
 * @param {string} text
 */
function distanceSlot(parent, text) {
  if (text === 'INF') return special(parent, 'INF', 0xFFFFFFFF, 'INF, 0xFFFFFFFF, every bit set');
  const value = Number(text);
  if (value < 0) {
    return special(parent, text, value, `${value >>> 0} as unsigned, printed as ${text} by %3d`);
  }
  return el(parent, 'span', { title: bits32(value) }, text);
}

/**
 * A 32-bit slot of visited or path.
 * @param {Element} parent
 * @param {number} value
 */
function intSlot(parent, value) {
  if (value === -1) return special(parent, '-1', -1, "-1 in two's complement, every bit set");
  return el(parent, 'span', { title: bits32(value) }, String(value));
}
