// The shortest-path tab: the built-in graph step by step as Quillstep
// traces it, every source as Marrowfen prints it, any other graph against
// the Dijkstra model, the code pane's call lines, editing the graph in the
// drawing, and a dense graph drawn without one text over another.
import path from 'node:path';
import {
  address, callSites, check, checkCode, checkSame, chooseExample, everyStep, group, open, overlaps, pause,
  pressCall, readStep, same, seenCode, setValue, shots, text, texts, toEnd, totalOf, value,
} from './harness.mjs';
import { dijkstraModel, randomMatrix, seeded } from './models.mjs';
import {
  marrowfenDistances, matrixOf, quillstep, quillstepBlocks, quillstepEdges, quillstepOrder, unreachableDistances,
  unreachableMatrix,
} from './programs.mjs';

// The state table's columns, node by node, as the page shows them.
const stateTable = (page) => page.evaluate(() => {
  const column = (name) => [...document.querySelectorAll(`#dijkstra-state td.${name}`)].map((td) => td.textContent);
  return { distance: column('distance'), visited: column('visited'), parent: column('parent'),
    counter: document.getElementById('dijkstra-counter').textContent };
});

export default async function dijkstra({ page, builtinMatrix }) {
  await group('shortest paths, the built-in graph step by step (Quillstep\'s trace)', async () => {
    await everyStep(page, 'dijkstra', async (view, k, total) => {
      const where = `dijkstra step ${k + 1} of ${total}`;
      const byLabel = new Map(view.circles.map((c) => [Number(c.label), c]));
      if (k < total - 1) {
        const node = quillstepOrder[k];
        checkSame([...byLabel.keys()].sort(), [0, 1, 2, 3, 4], `${where}: the five nodes are drawn with their numbers`);
        checkSame([0, 1, 2, 3, 4].map((i) => byLabel.get(i).dist), quillstepBlocks[k],
          `${where}: each node's drawn distance is Quillstep's block ${k + 1}`);
        checkSame([0, 1, 2, 3, 4].filter((i) => byLabel.get(i).classes.includes('visited')),
          quillstepOrder.slice(0, k + 1).sort(), `${where}: the visited nodes are marked`);
        checkSame(view.circles.filter((c) => c.classes.includes('current')).map((c) => Number(c.label)), [node],
          `${where}: node ${node} is marked as the one visited`);
        // The edges the step relaxed, from the blocks before and after it.
        const before = k > 0 ? quillstepBlocks[k - 1] : ['INF', 'INF', 'INF', 'INF', 'INF'];
        const toNumber = (d) => (d === 'INF' ? Infinity : Number(d));
        const relaxed = quillstepEdges.filter(([from]) => from === node).map(([from, to]) =>
          `${from}->${to}:${toNumber(quillstepBlocks[k][to]) < toNumber(k > 0 ? before[to] : 'INF') ? 'lowered' : 'unchanged'}`);
        const drawn = view.edges.filter((e) => e.classes.some((c) => ['lowered', 'not-shorter', 'visited', 'past-inf'].includes(c)))
          .map((e) => `${e.from}->${e.to}:${e.classes.includes('lowered') ? 'lowered' : 'unchanged'}`);
        checkSame(drawn.sort(), relaxed.sort(), `${where}: the edges of node ${node} are drawn with what they did`);
        const memory = view.memory;
        checkSame(memory.rows['distances[5] (std::uint32_t)'].map((s) => s.value), quillstepBlocks[k],
          `${where}: the memory's distances[] is Quillstep's block`);
        checkSame(memory.rows['visited[5] (std::int32_t)'].map((s) => s.value),
          [0, 1, 2, 3, 4].map((i) => (quillstepOrder.slice(0, k + 1).includes(i) ? '1' : '0')), `${where}: visited[] holds the flags`);
        checkSame(memory.rows['path[5] (std::int32_t)'].map((s) => s.value),
          [0, 1, 2, 3, 4].map((i) => (i <= k ? String(quillstepOrder[i]) : '-1')), `${where}: path[] holds the order so far and -1`);
        const changed = memory.rows['distances[5] (std::uint32_t)'].map((s, i) => (s.classes.includes('changed') ? i : -1))
          .filter((i) => i >= 0);
        checkSame(changed, [0, 1, 2, 3, 4].filter((i) => quillstepBlocks[k][i] !== before[i]),
          `${where}: the distances this step changed are marked in memory`);
      } else {
        checkSame([0, 1, 2, 3, 4].map((i) => byLabel.get(i).dist), marrowfenDistances[0],
          `${where}: the tree's distances are Marrowfen's`);
        const tree = view.edges.filter((e) => e.classes.includes('tree'));
        const distance = marrowfenDistances[0].map(Number);
        const parentOf = new Map(tree.map((e) => [Number(e.to), Number(e.from)]));
        check(tree.length === 4 && tree.every((e) => quillstepEdges.some(([f, t, w]) => f === Number(e.from) &&
          t === Number(e.to) && distance[f] + w === distance[t]) && e.startGap < 2 && e.endGap < 3),
        'the shortest-path tree: one arrow into each node but the source, from a node whose distance plus the weight is its own',
        JSON.stringify(tree));
        for (let i = 1; i < 5; i++) {
          const nodes = [i];
          while (nodes[0] !== 0 && parentOf.has(nodes[0])) nodes.unshift(parentOf.get(nodes[0]));
          check(view.paths.some((p) => p === `to ${i}: ${nodes.join(' \u2192 ')} (distance ${distance[i]})`),
            `node ${i}'s shortest path is listed along the tree: ${nodes.join(' -> ')}`, view.paths.join('\n'));
        }
        check(view.order.startsWith(`${quillstepOrder.join(' ')}:`) && /visited/.test(view.order) && /not a path/.test(view.order),
          'the visiting order is named as such, apart from the paths', view.order);
        check(/visiting order/.test(view.note), 'the end note names the visiting order', view.note);
      }
      if (k < total - 1) {
        const own = quillstepEdges.some(([from]) => from === quillstepOrder[k]);
        const first = view.code.calls[view.code.pressed] || '';
        check(!own || first.startsWith(k === 0 ? 'init_distance_map(' : 'update_distance('),
          `${where}: the code pane opens at the call that relaxed the edges (${first.slice(0, 40)})`);
      }
      checkSame(view.memory.lists.map((records) => records.map(([t, w]) => [Number(t.split(' ')[1]), Number(w.split(' ')[1])])),
        [0, 1, 2, 3, 4].map((i) => quillstepEdges.filter(([f]) => f === i).map(([, t, w]) => [t, w])),
        `${where}: the memory's edge records are print_graph's edges, in list order`);
      checkSame(view.edges.map((e) => `${e.from}->${e.to} ${e.weight}`).sort(),
        quillstepEdges.map(([f, t, w]) => `${f}->${t} ${w}`).sort(), `${where}: each edge is drawn with its weight and direction`);
      check(view.edges.every((e) => e.startGap < 2 && e.endGap < 3), `${where}: every arrow runs from its node to its target`);
      await checkCode(page, 'dijkstra', view, where, seenCode);
    });
  });

  // Quillstep's dijkstra prints the distances in two places: after the
  // seeding and after each visit. The code pane names the one line that
  // made the call, read here from the file.
  await group('Quillstep\'s two print_distance calls: the seed\'s line, then a visit\'s', async () => {
    await page.click('#dijkstra-reset');
    const file = 'Quillstep/src/Quillstep.cpp';
    const sites = callSites(file, 'dijkstra', 'print_distance');
    check(sites.length === 2, `${file}'s dijkstra calls print_distance on two lines (${sites.join(', ')})`);
    const vague = [];
    await everyStep(page, 'dijkstra', async (view, k, total) => {
      const where = `dijkstra step ${k + 1} of ${total}`;
      for (let c = 0; c < view.code.calls.length; c++) {
        await pressCall(page, 'dijkstra', c);
        const v = await page.evaluate(readStep, 'dijkstra');
        if (v.code.driver && /one of lines/.test(v.code.driver)) vague.push(`${where}, ${view.code.calls[c]}: ${v.code.driver}`);
        if (!view.code.calls[c].startsWith('print_distance(') || !(v.code.driver || '').includes(file)) continue;
        const line = k === 0 ? sites[0] : sites[1];
        const marked = v.code.caller.filter((l) => l.mark === 'call').map((l) => l.line);
        check(v.code.driver.endsWith(`the call is on line ${line}`) && same(marked, [line]),
          `${where}: print_distance from ${k === 0 ? 'the seeding' : 'a visit'} is the call on line ${line} of ${file}, marked alone`,
          `${v.code.driver}\nmarked: ${marked.join(', ')}`);
      }
      if (view.code.calls.length > 0) await pressCall(page, 'dijkstra', view.code.pressed);
    });
    check(vague.length === 0, 'no call of the run is placed on "one of lines"', vague.slice(0, 6).join('\n'));
  });

  await group('INF and -1 with their bit patterns', async () => {
    await page.focus('#dijkstra-lines');
    await page.keyboard.press('Home');
    const shown = await page.evaluate(() => {
      const slots = [...document.querySelectorAll('#dijkstra-memory .special')];
      const inf = slots.find((s) => s.firstChild.nodeValue === 'INF');
      const minus = slots.find((s) => s.firstChild.nodeValue === '-1');
      const describe = (e) => document.getElementById(e.getAttribute('aria-describedby')).textContent;
      const visible = (e) => { e.focus(); return getComputedStyle(e.querySelector('.bits')).display !== 'none'; };
      return { inf: describe(inf), minus: describe(minus), infVisible: visible(inf), minusVisible: visible(minus),
        focusable: inf.tabIndex >= 0 };
    });
    const ones = '11111111 11111111 11111111 11111111';
    check(shown.inf.includes(ones) && shown.minus.includes(ones) && shown.infVisible && shown.minusVisible && shown.focusable,
      'INF and -1 are shown as the programs print them, with all 32 bits set on focus', JSON.stringify(shown));
  });

  // Shortest paths from every source: Enter in the source field runs.
  await group('shortest paths from every source', async () => {
    const listing = quillstep.split('\n').slice(1, 8).join('\n') + '\n';
    for (let source = 0; source < 5; source++) {
      await page.click('#dijkstra-source', { clickCount: 3 });
      await page.keyboard.type(String(source));
      await page.keyboard.press('Enter');
      await toEnd(page, 'dijkstra');
      const shown = await texts(page, '#dijkstra-state td.distance');
      check(JSON.stringify(shown) === JSON.stringify(marrowfenDistances[source]),
        `source ${source}: distances ${shown.join(' ')} are Marrowfen's`,
        `expected ${marrowfenDistances[source].join(' ')}`);
      const drawn = await page.evaluate(readStep, 'dijkstra');
      checkSame([0, 1, 2, 3, 4].map((i) => drawn.circles.find((c) => c.label === String(i)).dist),
        marrowfenDistances[source], `source ${source}: the drawn distances are Marrowfen's`);
      if (source === 0) {
        const lines = await text(page, '#dijkstra-lines');
        check('Tallowmere\n' + lines === quillstep, "source 0: the lines are Quillstep's output",
          lines);
        check(lines.startsWith(listing), 'the graph listing comes first');
      }
    }
    check(await page.$eval('#dijkstra-source', (e) => e.max) === '4', 'the source field goes up to 4 on the 5-node graph');
    // Enter runs again with the field as it is, after the matrix changed.
    await setValue(page, '#dijkstra-input', unreachableMatrix);
    await setValue(page, '#dijkstra-source', '1');
    await page.focus('#dijkstra-source');
    await page.keyboard.press('Enter');
    await toEnd(page, 'dijkstra');
    checkSame((await page.evaluate(readStep, 'dijkstra')).circles.map((c) => c.dist), unreachableDistances,
      'Enter in the source field runs the edited matrix (dijkstra_unreachable.txt from 1)');
    await setValue(page, '#dijkstra-input', builtinMatrix);
    // A change of the field runs again too.
    await page.$eval('#dijkstra-source', (e) => { e.value = '2'; e.dispatchEvent(new Event('change', { bubbles: true })); });
    await toEnd(page, 'dijkstra');
    checkSame(await texts(page, '#dijkstra-state td.distance'), marrowfenDistances[2], 'changing the source runs again');
    await page.$eval('#dijkstra-source', (e) => { e.value = '0'; e.dispatchEvent(new Event('change', { bubbles: true })); });
  });

  // The state table at every step, from a source other than 0, against
  // the model: distances, visited flags, and each node's parent so far
  // (at the end, in the shortest-path tree).
  await group('every step from a source other than 0: the state table is the model\'s', async () => {
    const random = seeded(0x5eed);
    const cases = [
      ['the built-in graph', builtinMatrix, 2],
      ['a generated graph of 9 nodes', randomMatrix(random, 9, 0.35, (r) => 1 + Math.floor(r() * 40)), 5],
      ['a generated graph of 12 nodes with negative weights', randomMatrix(random, 12, 0.3,
        (r) => (r() < 0.2 ? -2 - Math.floor(r() * 9) : 1 + Math.floor(r() * 60))), 7],
      ['a generated graph of 8 nodes with weights near 2^31', randomMatrix(random, 8, 0.4,
        (r) => 2147483647 - Math.floor(r() * 5)), 3],
    ];
    for (const [what, input, source] of cases) {
      const { n, weights } = matrixOf(input);
      const model = dijkstraModel(weights, n, source);
      const total = model.steps.length + 1;
      await setValue(page, '#dijkstra-input', input);
      await setValue(page, '#dijkstra-source', String(source));
      await page.click('#dijkstra-run');
      const error = await text(page, '#dijkstra-error');
      if (!check(error === '', `${what} from ${source} runs`, `${error}\n${input}`)) continue;
      check(await page.$eval('#dijkstra-slider', (e) => e.max) === String(total),
        `${what} from ${source}: the slider goes up to the ${total} steps`, input);
      const yes = (flags) => flags.map((f) => (f ? 'yes' : 'no'));
      const parents = (via) => via.map((p) => (p < 0 ? '' : String(p)));
      const wrong = [];
      await page.focus('#dijkstra-lines');
      await page.keyboard.press('Home');
      for (let k = 0; k < total; k++) {
        if (k > 0) await page.keyboard.press('ArrowRight');
        const shown = await stateTable(page);
        const step = k < total - 1 ? model.steps[k] : { distances: model.distances, visited: model.steps.at(-1).visited,
          via: model.parents };
        const where = `${what} from ${source}, step ${k + 1} of ${total}`;
        checkSame(shown.distance, step.distances, `${where}: the distance column is the model's`) || wrong.push(where);
        checkSame(shown.visited, yes(step.visited), `${where}: the visited column is the model's`) || wrong.push(where);
        checkSame(shown.parent, parents(step.via), `${where}: the parent column is the model's` +
          `${k === total - 1 ? ' (the shortest-path tree)' : ''}`) || wrong.push(where);
        if (k === total - 1) checkSame(shown.counter, `Step ${total} of ${total}`, `${what} from ${source}: the last step says so`);
      }
      if (wrong.length) console.log(`   the matrix of ${what}:\n${input}`);
    }
    // A link to a run from source 1 opens that run from source 1.
    await setValue(page, '#dijkstra-input', builtinMatrix);
    await setValue(page, '#dijkstra-source', '1');
    await page.focus('#dijkstra-source');
    await page.keyboard.press('Enter');
    await toEnd(page, 'dijkstra');
    await pause(400);
    const url = page.url();
    const other = await open(url);
    await toEnd(other, 'dijkstra');
    const there = { source: await value(other, '#dijkstra-source'), distances: await texts(other, '#dijkstra-state td.distance') };
    checkSame(there, { source: '1', distances: marrowfenDistances[1] },
      `a link to the run from source 1 opens it from source 1 (${url.slice(url.indexOf('#'), url.indexOf('#') + 40)})`);
    await other.close();
    await setValue(page, '#dijkstra-source', '0');
    await page.click('#dijkstra-reset');
  });

  // ---- editing the graph in the drawing ----
  const clickNode = async (i) => page.$eval(`#dijkstra-svg g.node[data-node="${i}"]`, (g) => {
    g.scrollIntoView({ block: 'center' });
    const c = g.querySelector('circle').getBoundingClientRect();
    return [c.x + c.width / 2, c.y + c.height / 2];
  }).then(([x, y]) => page.mouse.click(x, y));
  const focusNode = (i) => page.$eval(`#dijkstra-svg g.node[data-node="${i}"]`, (g) => g.focus());

  await group('editing the graph in the drawing, by mouse and by keyboard', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    await clickNode(0);
    await clickNode(3);
    check(await page.evaluate(() => document.activeElement.classList.contains('weight')), 'two clicked nodes move to the weight field');
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    let { n, weights } = matrixOf(await value(page, '#dijkstra-input'));
    check(n === 5 && weights[3] === 2, 'the edge 0 -> 3 weight 2 is in the matrix', JSON.stringify(weights));
    await toEnd(page, 'dijkstra');
    let view = await page.evaluate(readStep, 'dijkstra');
    checkSame([0, 1, 2, 3, 4].map((i) => view.circles.find((c) => c.label === String(i)).dist),
      dijkstraModel(weights, n, 0).distances, 'and the run follows it (node 3 at distance 2)');
    // By keyboard: Enter on a focused node twice, then the weight.
    await focusNode(4);
    await page.keyboard.press('Enter');
    await focusNode(0);
    await page.keyboard.press('Enter');
    await page.keyboard.type('-3');
    await page.keyboard.press('Enter');
    ({ n, weights } = matrixOf(await value(page, '#dijkstra-input')));
    check(weights[4 * 5 + 0] === -3, 'by keyboard: the edge 4 -> 0 weight -3 is in the matrix');
    view = await page.evaluate(readStep, 'dijkstra');
    check(view.edges.some((e) => e.from === '4' && e.to === '0' && e.weight === '-3'), 'and drawn with its sign');
    // Removing an edge with the form.
    await page.select('#dijkstra-edit select.from', '0');
    await page.select('#dijkstra-edit select.to', '1');
    await page.click('#dijkstra-edit button.remove');
    ({ n, weights } = matrixOf(await value(page, '#dijkstra-input')));
    view = await page.evaluate(readStep, 'dijkstra');
    check(weights[1] === -1 && !view.edges.some((e) => e.from === '0' && e.to === '1'), 'Remove edge takes 0 -> 1 out of the matrix and the drawing');
    await page.$eval('#dijkstra-edit input.weight', (e) => { e.value = '0'; });
    await page.click('#dijkstra-edit button.set');
    check(/means no edge/.test(await text(page, '#dijkstra-edit .message')), 'a weight of 0 is refused with a message');
    // Editing the matrix redraws the graph.
    await page.click('#dijkstra-reset');
    await page.focus('#dijkstra-input');
    await page.keyboard.press('End');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type('# a comment line\n');
    await page.$eval('#dijkstra-input', (e) => { e.value = e.value.replace(/^( *0 +4 +1) +-1/, '$1  9'); e.dispatchEvent(new Event('input')); });
    await page.waitForFunction(() => [...document.querySelectorAll('#dijkstra-svg g.edge')].length === 7, { timeout: 3000 }).catch(() => {});
    view = await page.evaluate(readStep, 'dijkstra');
    check(view.edges.some((e) => e.from === '0' && e.to === '3' && e.weight === '9'), 'typing in the matrix redraws the graph');
    await page.click('#dijkstra-reset');
  });

  // The editor's message speaks of the graph on screen: a smaller matrix
  // takes away the message about an edge it no longer has, and Escape
  // takes back a node chosen for an edge.
  await group('the graph editor: its message follows the matrix, Escape cancels a choice', async () => {
    const fresh = await open(address);
    const startMessage = await text(fresh, '#dijkstra-edit .message');
    await fresh.close();
    check(Boolean(startMessage) && !/^From /.test(startMessage), `the editor's message at the start: "${startMessage}"`);
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    await clickNode(3);
    await clickNode(4);
    await page.keyboard.type('7');
    await page.keyboard.press('Enter');
    const set = await text(page, '#dijkstra-edit .message');
    check(set.startsWith('Set 3 \u2192 4 to 7'), `setting an edge says so: "${set}"`);
    // Down to the first three rows and columns, typed into the editor.
    await page.$eval('#dijkstra-input', (e) => {
      e.value = `${e.value.split('\n').slice(0, 3).map((l) => l.trim().split(/\s+/).slice(0, 3).join(' ')).join('\n')}\n`;
      e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForFunction(() => document.querySelectorAll('#dijkstra-svg g.node').length === 3, { timeout: 3000 })
      .catch(() => {});
    const after = { nodes: await page.$$eval('#dijkstra-svg g.node', (l) => l.length), message: await text(page, '#dijkstra-edit .message') };
    check(after.nodes === 3 && !after.message.includes('3 \u2192 4'),
      'after the matrix shrinks to 3 nodes the message about the edge 3 -> 4 is gone', JSON.stringify(after));
    await page.click('#dijkstra-reset');
    await focusNode(1);
    await page.keyboard.press('Enter');
    const chosen = { chosen: await page.$$eval('#dijkstra-svg .node.chosen', (l) => l.map((g) => g.dataset.node)),
      message: await text(page, '#dijkstra-edit .message') };
    check(same(chosen.chosen, ['1']) && chosen.message.startsWith('From 1'), 'Enter on node 1 chooses it', JSON.stringify(chosen));
    await page.keyboard.press('Escape');
    const escaped = { chosen: await page.$$eval('#dijkstra-svg .node.chosen', (l) => l.length),
      message: await text(page, '#dijkstra-edit .message') };
    checkSame(escaped, { chosen: 0, message: startMessage }, 'Escape cancels the choice: no node chosen, the message as at the start');
    await page.click('#dijkstra-reset');
  });

  // ---- readable at every size ----
  await group('readable: 26 dense nodes and weights near 2^31, at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      const where = `${width} x ${height}`;
      for (const [example, label] of [['26 nodes', '26 nodes'], ['Weights near 2^31', 'distances past 2^31']]) {
        await chooseExample(small, 'dijkstra', example);
        for (const at of ['first', 'last']) {
          await small.click(`#dijkstra-${at}`).catch(() => {});
          const view = await small.evaluate(readStep, 'dijkstra');
          const smallest = Math.min(...view.fontSizes);
          check(smallest >= 11, `${where}, ${label} (${at} step): no drawing text under 11 px (smallest ${smallest.toFixed(1)})`);
          check(view.circles.every((c) => c.labelBox.w <= 2 * c.r && c.labelBox.h <= 2 * c.r + 4),
            `${where}, ${label}: every node's number fits its circle`);
          const covers = [];
          for (const c of view.circles) {
            for (const o of view.circles) {
              const b = c.distBox;
              const nx = Math.max(b.x, Math.min(o.x, b.x + b.w));
              const ny = Math.max(b.y, Math.min(o.y, b.y + b.h));
              if (Math.hypot(nx - o.x, ny - o.y) < o.r) covers.push(`${c.label}'s distance over ${o.label}`);
              const [a, d] = [c.distBox, o.distBox];
              if (o !== c && a.x < d.x + d.w && d.x < a.x + a.w && a.y < d.y + d.h && d.y < a.y + a.h) {
                covers.push(`${c.label}'s distance over ${o.label}'s`);
              }
            }
            if (c.distBox.x < 0 || c.distBox.x + c.distBox.w > view.width) covers.push(`${c.label}'s distance out of the drawing`);
          }
          check(covers.length === 0, `${where}, ${label}: no distance covers a node or another distance, or leaves the drawing`,
            covers.slice(0, 5).join('; '));
          if (label === '26 nodes') {
            const shownWeights = view.edges.filter((e) => e.weightShown).length;
            check(shownWeights < 60, `${where}, 26 nodes: weights shown only for this step's edges (${shownWeights} of ${view.edges.length})`);
            if (at === 'first') {
              check(await small.$$eval('#dijkstra-note li', (l) => l.length) === 25, `${where}: a step of 25 edges is noted as a list`);
            }
          }
        }
      }
      // Every step of the 26-node example, from the boxes drawn on screen:
      // no text over another text, no distance box over a node's circle.
      await chooseExample(small, 'dijkstra', '26 nodes');
      await small.screenshot({ path: path.join(shots, `dijkstra-26-${width}x${height}.png`) });
      await small.focus('#dijkstra-lines');
      await small.keyboard.press('Home');
      const textOverText = [];
      const boxOverCircle = [];
      const total = totalOf(await text(small, '#dijkstra-counter'));
      for (let k = 0; k < total; k++) {
        if (k > 0) await small.keyboard.press('ArrowRight');
        const drawn = await small.evaluate(drawnBoxes, 'dijkstra');
        for (let i = 0; i < drawn.texts.length; i++) {
          for (let j = i + 1; j < drawn.texts.length; j++) {
            const [a, b] = [drawn.texts[i], drawn.texts[j]];
            if (overlaps(a, b, 1)) textOverText.push(`step ${k + 1}: ${a.what} over ${b.what}`);
          }
        }
        for (const b of drawn.distBoxes) {
          for (const c of drawn.circles) {
            const nx = Math.max(b.x, Math.min(c.x, b.x + b.w));
            const ny = Math.max(b.y, Math.min(c.y, b.y + b.h));
            if (Math.hypot(nx - c.x, ny - c.y) < c.r - 0.5) boxOverCircle.push(`step ${k + 1}: ${b.what} over node ${c.node}`);
          }
        }
      }
      check(total === 27 && textOverText.length === 0,
        `${where}, 26 nodes: at none of the ${total} steps does a drawn text overlap another (${textOverText.length} overlaps)`,
        textOverText.slice(0, 8).join('\n'));
      check(total === 27 && boxOverCircle.length === 0,
        `${where}, 26 nodes: at none of the ${total} steps does a distance box overlap a node's circle`,
        boxOverCircle.slice(0, 8).join('\n'));
      await small.close();
    }
  });
}

// The boxes of a drawing as drawn on screen: every text shown (by its
// class and words), each node's circle and each distance's box.
function drawnBoxes(command) {
  const drawing = document.getElementById(`${command}-svg`);
  const rect = (e) => { const b = e.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; };
  // A text not displayed has no box; of the others, only those visible.
  const texts = [...drawing.querySelectorAll('text')].map((t) => ({ t, ...rect(t) }))
    .filter((b) => b.w > 0 && b.h > 0 && b.t.textContent.trim() !== '' && getComputedStyle(b.t).visibility !== 'hidden')
    .map(({ t, ...b }) => ({ ...b, what: `${t.getAttribute('class') || 'text'} "${t.textContent.slice(0, 30)}"` }));
  const shown = (e) => getComputedStyle(e).display !== 'none';
  const circles = [...drawing.querySelectorAll('g.node')].map((g) => {
    const b = rect(g.querySelector('circle'));
    return { node: g.dataset.node, x: b.x + b.w / 2, y: b.y + b.h / 2, r: b.w / 2 };
  });
  const distBoxes = [...drawing.querySelectorAll('g.node rect.dist-box')].filter(shown)
    .map((r) => ({ ...rect(r), what: `node ${r.parentNode.dataset.node}'s distance box` }));
  return { texts, circles, distBoxes };
}
