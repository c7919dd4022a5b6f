// The graph's layout: at every size from one node to 26 and every width
// from a phone's to a desktop's, nodes, distances and the weights shown
// together keep clear of each other and inside the drawing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { graphLayout, distanceBoxes, edgeGeometry, loopGeometry, placeWeights, weightBox, overlaps,
  boxMeetsCircle } from '../../web/src/layout.js';

// The drawing's width on a 390 px phone is 358 px.
const widths = [358, 390, 640, 768, 1024, 1280];

function inside(box, width, height) {
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height;
}

test('nodes and their distance boxes keep clear of each other and inside the drawing', () => {
  // Distances of up to four characters at every size; the longest, of 11
  // ("-2147483648"), on small graphs and wide drawings.
  const cases = [];
  for (let n = 1; n <= 26; n++) {
    for (const width of widths) {
      cases.push([n, width, '9999']);
      if (n <= 8 || width >= 1024) cases.push([n, width, '-2147483648']);
    }
  }
  for (const [n, width, distance] of cases) {
    {
      const layout = graphLayout(n, width, distance.length, 0);
      const boxes = distanceBoxes(layout, width, layout.places.map(() => distance));
      const what = `${n} nodes at ${width} px, distances of ${distance.length}`;
      layout.places.forEach(([x, y], i) => {
        assert.ok(x - layout.r >= 0 && x + layout.r <= width && y + layout.r <= layout.height, `${what}: node ${i}`);
        assert.ok(inside(boxes[i], width, layout.height), `${what}: distance ${i} outside`);
        layout.places.forEach(([cx, cy], j) => {
          assert.ok(!boxMeetsCircle(boxes[i], cx, cy, layout.r), `${what}: distance ${i} meets node ${j}`);
          if (j > i) {
            assert.ok(Math.hypot(cx - x, cy - y) > 2 * layout.r, `${what}: nodes ${i} and ${j}`);
            assert.ok(!overlaps(boxes[i], boxes[j]), `${what}: distances ${i} and ${j}`);
          }
        });
      });
    }
  }
});

// The weights a dense step shows at once: every edge out of the visited
// node, and at the end every edge of the tree.
function shownWeights(layout, n, edges) {
  return edges.map(([i, j, w]) => ({ key: `${i},${j}`, text: String(w),
    geometry: i === j ? null : edgeGeometry(layout.places[i], layout.places[j], layout.r, 7),
    loop: i === j ? loopGeometry(layout.places[i], [layout.cx, layout.cy], layout.r) : null }));
}

test('the weights shown together meet no other text and no node', () => {
  const n = 26;
  for (const width of widths) {
    const layout = graphLayout(n, width, 3, 0);
    const boxes = distanceBoxes(layout, width, layout.places.map((_, i) => String(10 + i * 3)));
    const steps = [];
    for (let v = 0; v < n; v++) steps.push(Array.from({ length: n - 1 }, (_, k) => (v + 1 + k) % n).map((j) => [v, j, 1 + ((v * 7 + j * 13) % 40)]));
    steps.push(Array.from({ length: n - 1 }, (_, k) => [k % 3, k + 1, 10 + k]));
    steps.forEach((edges, s) => {
      const shown = shownWeights(layout, n, edges);
      const spots = placeWeights(shown, layout, boxes, true);
      const placed = shown.filter((w) => spots.get(w.key)).map((w) => weightBox(...spots.get(w.key), w.text));
      // Crowded out only where the ring leaves no room: most are shown.
      assert.ok(placed.length >= 0.6 * shown.length, `${width} px, step ${s}: ${placed.length} of ${shown.length} shown`);
      placed.forEach((box, a) => {
        const what = `${width} px, step ${s}, weight ${a}`;
        assert.ok(inside(box, width, layout.height), `${what}: outside`);
        for (const other of boxes) assert.ok(!overlaps(box, other), `${what}: meets a distance`);
        for (const [x, y] of layout.places) assert.ok(!boxMeetsCircle(box, x, y, layout.r), `${what}: meets a node`);
        for (let b = a + 1; b < placed.length; b++) assert.ok(!overlaps(box, placed[b]), `${what}: meets weight ${b}`);
      });
    });
  }
});
