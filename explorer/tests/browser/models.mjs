// The test's own oracles: Dijkstra with the programs' 32-bit rules, an AVL
// tree with Brindlecot's rotations, both decimal_convert rules, repeated
// division, and seeded generators of inputs for them.

export const INF = 0xFFFFFFFF;
export const printed = (d) => (d === INF ? 'INF' : String(d | 0));

// Dijkstra as the programs run it: unsigned 32-bit distances, a visited
// node never lowered, a sum that would carry past INF lowers nothing, ties
// to the lowest number. Gives, after each step, the distances, the visited
// flags and each node's parent so far (the node whose edge last lowered
// it), the step's edges with what they did; then the visiting order and
// the final distances.
export function dijkstraModel(weights, n, source) {
  const lists = [];
  for (let i = 0; i < n; i++) {
    lists.push([]);
    for (let j = 0; j < n; j++) {
      const w = weights[i * n + j];
      if (w !== 0 && w !== -1) lists[i].push([j, w]);
    }
  }
  const dist = new Array(n).fill(INF);
  const visited = new Array(n).fill(0);
  const via = new Array(n).fill(-1);
  dist[source] = 0;
  visited[source] = 1;
  const order = [source];
  const steps = [];
  const seedEdges = [];
  for (const [t, w] of lists[source]) {
    const before = dist[t];
    if ((w >>> 0) < dist[t]) {
      dist[t] = w >>> 0;
      via[t] = source;
    }
    seedEdges.push({ from: source, to: t, weight: w, lowered: dist[t] < before });
  }
  steps.push({ node: source, distances: dist.map(printed), edges: seedEdges, visited: visited.slice(), via: via.slice() });
  while (visited.some((v) => v === 0)) {
    let best = INF;
    let node = -1;
    for (let i = 0; i < n; i++) if (dist[i] < best && visited[i] === 0) { best = dist[i]; node = i; }
    if (node < 0) break;
    visited[node] = 1;
    order.push(node);
    const edges = [];
    for (const [t, w] of lists[node]) {
      const before = dist[t];
      if (visited[t] === 0) {
        const base = dist[node];
        const step = w >>> 0;
        const carries = w > 0 && step > INF - base;
        const candidate = (base + step) >>> 0;
        if (!carries && candidate < dist[t]) {
          dist[t] = candidate;
          via[t] = node;
        }
      }
      edges.push({ from: node, to: t, weight: w, lowered: dist[t] < before });
    }
    steps.push({ node, distances: dist.map(printed), edges, visited: visited.slice(), via: via.slice() });
  }
  return { steps, order, distances: dist.map(printed), lists, raw: dist, parents: via.slice() };
}

// Brindlecot's insertion: single_rotate_left lifts the left child,
// single_rotate_right the right one; a tree as nested nodes.
export function avlModel(keys) {
  const h = (t) => (t ? t.height : -1);
  const fix = (t) => { t.height = Math.max(h(t.left), h(t.right)) + 1; return t; };
  const lift = { left: (k2) => { const k1 = k2.left; k2.left = k1.right; k1.right = fix(k2); return fix(k1); },
    right: (k2) => { const k1 = k2.right; k2.right = k1.left; k1.left = fix(k2); return fix(k1); } };
  let made = null;
  const insert = (t, key) => {
    if (!t) return { key, height: 0, left: null, right: null };
    if (key < t.key) {
      t.left = insert(t.left, key);
      if (h(t.left) - h(t.right) === 2) {
        const single = key < t.left.key;
        made = { rotation: single ? 'single_rotate_left' : 'double_rotate_left', at: t.key,
          lifted: single ? t.left.key : t.left.right.key };
        if (!single) t.left = lift.right(t.left);
        t = lift.left(t);
      }
    } else if (key > t.key) {
      t.right = insert(t.right, key);
      if (h(t.right) - h(t.left) === 2) {
        const single = key > t.right.key;
        made = { rotation: single ? 'single_rotate_right' : 'double_rotate_right', at: t.key,
          lifted: single ? t.right.key : t.right.left.key };
        if (!single) t.right = lift.left(t.right);
        t = lift.right(t);
      }
    } else {
      made = { duplicate: true };
      return t;
    }
    return fix(t);
  };
  let root = null;
  return keys.map((key) => {
    made = null;
    root = insert(root, key);
    return { key, made, shape: modelShape(root) };
  });
}
export function modelShape(t) {
  if (!t) return '-';
  if (!t.left && !t.right) return `${t.key}:${t.height}`;
  return `${t.key}:${t.height} (${modelShape(t.left)}, ${modelShape(t.right)})`;
}
// A shape "k:h (left, right)" back into nodes: key -> [height, left, right].
export function parseShape(text) {
  let i = 0;
  const nodes = new Map();
  const node = () => {
    if (text[i] === '-') { i++; return null; }
    const m = /^(-?\d+):(\d+)/.exec(text.slice(i));
    i += m[0].length;
    const key = Number(m[1]);
    let left = null;
    let right = null;
    if (text.startsWith(' (', i)) {
      i += 2;
      left = node();
      i += 2;
      right = node();
      i += 1;
    }
    nodes.set(key, [Number(m[2]), left, right]);
    return key;
  };
  const root = node();
  return { root, nodes };
}

export const lenientValue = (text) => {
  let sum = 0;
  for (let bit = 0; bit < text.length && bit < 32; bit++) if (text[text.length - 1 - bit] === '1') sum = (sum + 2 ** bit) >>> 0;
  return sum | 0;
};
export const strictValue = (text) => (text.length > 32 || /[^01]/.test(text) ? -1 : lenientValue(text));
// Where the strict rule stops, reading from the right: the position of the
// first character other than '0' and '1', or null.
export const strictStop = (text) => {
  if (text.length > 32) return null;
  for (let p = text.length - 1; p >= 0; p--) if (text[p] !== '0' && text[p] !== '1') return p;
  return null;
};
export const binaryText = (value) => (value < 0 ? '' : value.toString(2));

// ---- generated inputs ----

// A seeded generator of numbers in [0, 1) (mulberry32), so that a failure
// names an input that can be made again.
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A weight matrix of n nodes in the programs' form: an edge with the
// given chance, its weight drawn from weights().
export function randomMatrix(random, n, chance, weights) {
  const rows = [];
  for (let i = 0; i < n; i++) {
    const row = [];
    for (let j = 0; j < n; j++) row.push(i !== j && random() < chance ? weights(random) : i === j ? 0 : -1);
    rows.push(row.join(' '));
  }
  return `${rows.join('\n')}\n`;
}

// A full matrix of n nodes, every weight w.
export function denseWeights(n, w) {
  return Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => (i === j ? 0 : w)).join(' ')).join('\n');
}
