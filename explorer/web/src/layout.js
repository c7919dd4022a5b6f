// Where the graph's drawing puts things: nodes on an ellipse (node 0 on
// the left), each node's distance in a box outside the ring, each edge as
// a curve (bent when the two nodes have edges both ways) and each weight
// where no other text is. Pure, so it is tested under node.
//
// Text is measured by its font size: a character of the weight's 12 px is
// taken as 7 px wide, a distance's 11 px as 6.7 px.
import { clamp } from './text.js';

/** @typedef {{ x: number, y: number, width: number, height: number }} Box */

export const WEIGHT_CHAR = 7;
export const WEIGHT_HEIGHT = 14;
const DISTANCE_CHAR = 6.7;
const DISTANCE_BOX_HEIGHT = 17;

/**
 * @param {number[]} weights the matrix, row-major
 * @param {number} n
 * @param {number} i
 * @param {number} j
 */
export function hasEdge(weights, n, i, j) {
  return isWeight(weights[i * n + j]);
}

/**
 * Whether a matrix entry is an edge's weight: 0 and -1 are the programs'
 * "no edge".
 * @param {number} w
 */
export const isWeight = (w) => w !== 0 && w !== -1;

/**
 * The box of a text centred on (x, y).
 * @param {number} x
 * @param {number} y
 * @param {string} text
 */
export function weightBox(x, y, text) {
  const width = WEIGHT_CHAR * text.length + 2;
  return { x: x - width / 2, y: y - WEIGHT_HEIGHT / 2, width, height: WEIGHT_HEIGHT };
}

/**
 * @param {Box} a
 * @param {Box} b
 */
export function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/**
 * Whether a box and a circle share any point.
 * @param {Box} box
 * @param {number} cx
 * @param {number} cy
 * @param {number} r
 */
export function boxMeetsCircle(box, cx, cy, r) {
  const dx = cx - clamp(cx, box.x, box.x + box.width);
  const dy = cy - clamp(cy, box.y, box.y + box.height);
  return dx * dx + dy * dy < r * r;
}

/**
 * Node places on the ring and the sizes that keep every label at 11 px or
 * more; widest is the longest distance text, extra the caption's height
 * past its first line.
 * @param {number} n
 * @param {number} width
 * @param {number} widest
 * @param {number} extra
 */
export function graphLayout(n, width, widest, extra) {
  const dense = n > 12;
  const height = Math.round(clamp(width * (dense ? 0.95 : 0.62), dense ? 420 : 300, dense ? 720 : 520)) + extra;
  const top = 34 + extra;
  const badgeWidth = DISTANCE_CHAR * widest + 12;
  const guess = (Math.PI * (width + height - top)) / 2 / Math.max(n, 1);
  const cx = width / 2;
  const cy = top + (height - top) / 2;
  /** @param {number} r */
  const ring = (r) => {
    // Room outside the ring for the distances, pushed out where they crowd.
    const rx = Math.max(24, width / 2 - (r + 10 + badgeWidth + (dense ? 16 : 0)));
    const ry = Math.max(24, (height - top) / 2 - (r + 30 + (dense ? 22 : 0)));
    /** @type {[number, number][]} */
    const places = [];
    for (let i = 0; i < n; i++) {
      const angle = Math.PI + (2 * Math.PI * i) / n;
      places.push(n === 1 ? [cx, cy] : [cx + rx * Math.cos(angle), cy + ry * Math.sin(angle)]);
    }
    return places;
  };
  // The circles as large as the ring's closest neighbours leave room for.
  let r = clamp(guess * 0.3, 11, 18);
  for (let round = 0; round < 2; round++) {
    const places = ring(r);
    let closest = Infinity;
    for (let i = 0; i + 1 < n; i++) closest = Math.min(closest, Math.hypot(places[i + 1][0] - places[i][0], places[i + 1][1] - places[i][1]));
    if (n > 2) closest = Math.min(closest, Math.hypot(places[n - 1][0] - places[0][0], places[n - 1][1] - places[0][1]));
    r = clamp(Math.min(guess * 0.3, closest / 2 - 3), 11, 18);
  }
  const places = ring(r);
  return { height, top, places, r, cx, cy, dense };
}

/**
 * The boxes of the nodes' distances, outside the ring away from the edges
 * inside it: each box's centre goes out from its node until the box is
 * clear of the circle (its extent along the way out is |ux| w / 2 +
 * |uy| h / 2), and further out, a step at a time, while it meets a box
 * already placed or another node; the first place inside the drawing
 * that meets nothing wins, else the nearest.
 * @param {ReturnType<typeof graphLayout>} layout
 * @param {number} width the drawing's
 * @param {string[]} distances
 * @returns {Box[]}
 */
export function distanceBoxes(layout, width, distances) {
  const n = layout.places.length;
  /** @type {Box[]} */
  const placed = [];
  distances.forEach((distance, i) => {
    const [x, y] = layout.places[i];
    const ox = x - layout.cx;
    const oy = y - layout.cy;
    const length = Math.hypot(ox, oy) || 1;
    const ux = n === 1 ? 0 : ox / length;
    const uy = n === 1 ? 1 : oy / length;
    const boxWidth = DISTANCE_CHAR * distance.length + 6;
    const base = layout.r + 4 + (Math.abs(ux) * boxWidth) / 2 + (Math.abs(uy) * DISTANCE_BOX_HEIGHT) / 2;
    /** @param {number} out */
    const at = (out) => ({ x: x + ux * out - boxWidth / 2, y: y + uy * out - DISTANCE_BOX_HEIGHT / 2,
      width: boxWidth, height: DISTANCE_BOX_HEIGHT });
    /** @param {Box} box */
    const fits = (box) => box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= layout.height &&
      !placed.some((other) => overlaps(other, box)) &&
      !layout.places.some(([cx, cy]) => boxMeetsCircle(box, cx, cy, layout.r + 1));
    let chosen = at(base);
    for (let step = 0; step <= 6; step++) {
      const box = at(base + step * 7);
      if (fits(box)) {
        chosen = box;
        break;
      }
    }
    placed.push(chosen);
  });
  return placed;
}

/**
 * An edge between two places as a quadratic curve bent by bend, clear of
 * both circles, and the curve's middle.
 * @param {[number, number]} p
 * @param {[number, number]} q
 * @param {number} r
 * @param {number} bend
 */
export function edgeGeometry(p, q, r, bend) {
  const [x1, y1] = p;
  const [x2, y2] = q;
  const length = Math.hypot(x2 - x1, y2 - y1) || 1;
  const nx = (y2 - y1) / length;
  const ny = -(x2 - x1) / length;
  const mx = (x1 + x2) / 2 + nx * bend * 2;
  const my = (y1 + y2) / 2 + ny * bend * 2;
  /** @type {(x: number, y: number, tx: number, ty: number, by: number) => [number, number]} */
  const toward = (x, y, tx, ty, by) => {
    const d = Math.hypot(tx - x, ty - y) || 1;
    return [x + ((tx - x) / d) * by, y + ((ty - y) / d) * by];
  };
  const [sx, sy] = toward(x1, y1, mx, my, r);
  const [ex, ey] = toward(x2, y2, mx, my, r + 1);
  return { d: `M${sx.toFixed(1)},${sy.toFixed(1)} Q${mx.toFixed(1)},${my.toFixed(1)} ${ex.toFixed(1)},${ey.toFixed(1)}`,
    lx: 0.25 * sx + 0.5 * mx + 0.25 * ex, ly: 0.25 * sy + 0.5 * my + 0.25 * ey,
    start: [sx, sy], control: [mx, my], end: [ex, ey] };
}

/**
 * A self-loop beside its node, along the ring, clear of its distance.
 * @param {[number, number]} p
 * @param {[number, number]} centre
 * @param {number} r
 */
export function loopGeometry(p, centre, r) {
  const [x, y] = p;
  const ox = x - centre[0];
  const oy = y - centre[1];
  const length = Math.hypot(ox, oy) || 1;
  const ux = -oy / length || 0;
  const uy = ox / length || -1;
  const cx = x + ux * (r + 14);
  const cy = y + uy * (r + 14);
  const a = [x + uy * r * 0.6 + ux * r * 0.8, y - ux * r * 0.6 + uy * r * 0.8];
  const b = [x - uy * r * 0.6 + ux * r * 0.8, y + ux * r * 0.6 + uy * r * 0.8];
  return { d: `M${a[0]},${a[1]} Q${cx + uy * 22},${cy - ux * 22} ${cx},${cy} Q${cx - uy * 22},${cy + ux * 22} ${b[0]},${b[1]}`,
    lx: x + ux * (r + 30), ly: y + uy * (r + 30) };
}

/**
 * A point of the quadratic curve at t.
 * @param {{ start: number[], control: number[], end: number[] }} g
 * @param {number} t
 */
function curveAt(g, t) {
  const s = 1 - t;
  return [s * s * g.start[0] + 2 * s * t * g.control[0] + t * t * g.end[0],
    s * s * g.start[1] + 2 * s * t * g.control[1] + t * t * g.end[1]];
}

/**
 * Places the weights shown together so that none meets another, a node or
 * a distance: each is tried along its curve, from the middle outwards,
 * and then beside it; the first free place wins. A weight with no free
 * place gets null when crowded is true (the caller shows it on hover),
 * else its curve's middle.
 * @param {{ key: string, text: string, geometry: ReturnType<typeof edgeGeometry> | null,
 *           loop: { lx: number, ly: number } | null }[]} shown
 * @param {ReturnType<typeof graphLayout>} layout
 * @param {Box[]} taken the distance boxes and any other text already placed
 * @param {boolean} crowded
 * @returns {Map<string, [number, number] | null>}
 */
export function placeWeights(shown, layout, taken, crowded) {
  const placed = new Map();
  const boxes = taken.slice();
  const free = (/** @type {Box} */ box) => box.x >= 0 && box.x + box.width <= 2 * layout.cx &&
    box.y >= layout.top && box.y + box.height <= layout.height && !boxes.some((b) => overlaps(b, box)) &&
    !layout.places.some(([x, y]) => boxMeetsCircle(box, x, y, layout.r + 1));
  for (const { key, text, geometry, loop } of shown) {
    /** @type {[number, number][]} */
    const tries = [];
    if (loop) tries.push([loop.lx, loop.ly]);
    if (geometry) {
      for (const t of [0.5, 0.6, 0.4, 0.7, 0.3, 0.8, 0.2, 0.85, 0.15]) {
        const [x, y] = curveAt(geometry, t);
        tries.push([x, y]);
        const dx = geometry.end[0] - geometry.start[0];
        const dy = geometry.end[1] - geometry.start[1];
        const length = Math.hypot(dx, dy) || 1;
        for (const side of [9, -9, 16, -16]) tries.push([x + (-dy / length) * side, y + (dx / length) * side]);
      }
    }
    const spot = tries.find(([x, y]) => free(weightBox(x, y, text))) || (crowded ? null : tries[0]);
    placed.set(key, spot);
    if (spot) boxes.push(weightBox(spot[0], spot[1], text));
  }
  return placed;
}
