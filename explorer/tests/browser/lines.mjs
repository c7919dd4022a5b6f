// Walking the code line by line, as a learner does: Next line and Back line
// (and Shift+→, Shift+←) mark, in order, the lines the recorder's JSON names
// for each step's calls, each shown in its own file and held to that file
// as read here; the lines the step ran before are marked lighter; a loop's
// iteration is named; the memory shows what a line writes; a step moved
// any other way is shown whole again; and long source lines wrap in the
// code pane. The JSON is the page's own module's, asked directly, and what
// each position should show is worked out here from it.
import { address, check, checkSame, group, open, pressCall, read, recorded, text, toStep } from './harness.mjs';

// Every position of a shortest-path run in walking order, as the JSON has
// it: a step's calls one after the other, each call's order entry by
// entry, the file switched where the call's switches say; a step whose
// calls have no lines is one position with no line.
function expectedWalk(data) {
  const steps = [...data.steps.map((s) => s.calls), data.endCalls];
  const walk = [];
  steps.forEach((calls, step) => {
    const before = walk.length;
    calls.forEach((call, k) => {
      const lines = call.lines;
      if (!lines) return;
      let file = lines.files[0];
      const switches = new Map(lines.switches.map(([at, to]) => [at, lines.files[to]]));
      lines.order.forEach((line, p) => {
        if (switches.has(p)) file = switches.get(p);
        // The innermost loop run holding p: of those holding it, the shortest.
        const holding = lines.loops.filter((l) => l.starts.length > 0 && l.starts[0] <= p && p < l.end)
          .sort((a, b) => (a.end - a.starts[0]) - (b.end - b.starts[0]));
        const loop = holding[0];
        walk.push({ step, call: k, p, file, line,
          // A run the call's part cuts (the driver's loop) counts on from
          // the iterations before the part.
          iteration: loop ? `iteration ${(loop.first || 0) + loop.starts.filter((s) => s <= p).length} of ` +
            `${loop.of || loop.starts.length}` : null,
          writes: lines.writes.filter((w) => w.at === p) });
      });
    });
    if (walk.length === before) walk.push({ step, call: null, line: null });
  });
  return walk;
}

// The state after each position of the walk, the test's own model of the
// programs' run: the allocations leave every distance INF, every flag 0
// and every path slot -1; the driver's own lines set the source's
// distance to 0 and its flag to 1, each at the line of Marrowfen's that
// reads so; each line's writes land in the order the lines ran. The output is print_graph's listing,
// then what each line printed; the final step's lines print Marrowfen's
// path beside Quillstep's, which the output (Quillstep's) shows only with
// the step whole.
function expectedStates(data, want) {
  const n = data.count;
  const arrays = { distances: new Array(n).fill('INF'), visited: new Array(n).fill('0'), path: new Array(n).fill('-1') };
  let output = data.listing;
  const calls = [...data.steps.map((s) => s.calls), data.endCalls];
  const last = calls.length - 1;
  const driver = read('Marrowfen/src/Marrowfen.cpp').split('\n').map((l) => l.trim());
  return want.map((w) => {
    if (w.file === 'Marrowfen/src/Marrowfen.cpp') {
      if (driver[w.line - 1] === 'distances[source] = 0;') arrays.distances[data.source] = '0';
      if (driver[w.line - 1] === 'visited[source] = 1;') arrays.visited[data.source] = '1';
    }
    for (const x of w.writes || []) {
      if (x.slot === 'output') {
        if (w.step !== last) output += x.value;
        continue;
      }
      const [, array, slot] = /^(\w+)\[(\d+)\]$/.exec(x.slot);
      arrays[array][Number(slot)] = x.value;
    }
    return { distances: arrays.distances.slice(), visited: arrays.visited.slice(), path: arrays.path.slice(), output };
  });
}

// What the page shows of the walk: the step, the marked lines of the code
// pane's listing with the file its heading names, the iteration, the
// pressed call, the line's writes in the memory pane, the line buttons.
function lineView(command) {
  const section = document.getElementById(`panel-${command}`);
  const code = section.querySelector('.code');
  const memory = section.querySelector('.memory');
  const pre = code.querySelector('pre.line-walk');
  const heading = code.querySelector('h3.line-heading');
  const spans = pre ? [...pre.querySelectorAll(':scope > span[data-line]')] : [];
  const own = (s) => [...s.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.nodeValue).join('');
  const buttons = [...code.querySelectorAll('.calls button, .explorer-calls button')];
  return {
    counter: section.querySelector('.counter').textContent,
    heading: heading ? heading.textContent : null,
    file: heading ? (heading.textContent.match(/^Line \d+ of (\S+?)(,|$)/) || [])[1] : null,
    shown: spans.map((s) => Number(s.dataset.line)),
    current: spans.filter((s) => s.classList.contains('current')).map((s) => ({ line: Number(s.dataset.line),
      text: own(s), said: s.textContent.slice(own(s).length), arrow: getComputedStyle(s, '::before').content })),
    done: spans.filter((s) => s.classList.contains('done')).map((s) => Number(s.dataset.line)),
    iteration: code.querySelector('.line-heading .iteration') ? code.querySelector('.line-heading .iteration').textContent : null,
    pressed: buttons.findIndex((b) => b.getAttribute('aria-pressed') === 'true'),
    results: buttons.map((b) => (b.querySelector('.result') ? b.querySelector('.result').textContent : null)),
    write: memory.querySelector('.line-write') ? memory.querySelector('.line-write').textContent : null,
    written: [...memory.querySelectorAll('.slot.written')].map((s) =>
      `${s.closest('.row').getAttribute('aria-label').split('[')[0]}[${s.dataset.slot}]`),
    place: section.querySelector('.line-place').textContent,
    // The three arrays as the memory pane shows them, each node's distance
    // and visited mark as drawn, and the output pane.
    arrays: Object.fromEntries(['distances', 'visited', 'path'].map((name) => [name,
      [...memory.querySelectorAll(`.row[aria-label^="${name}["] .slot`)].map((slot) => slot.children[1].firstChild.nodeValue)])),
    drawn: [...document.querySelectorAll(`#${command}-svg g.node[data-node]`)].map((g) => ({
      distance: (g.querySelector('text.dist') || { textContent: null }).textContent, visited: g.classList.contains('visited') })),
    output: section.querySelector('pre.lines').textContent,
    next: section.querySelector('.next-line').disabled,
    back: section.querySelector('.back-line').disabled,
  };
}

const stepOfCounter = (counter) => Number((counter.match(/Step (\d+) of/) || [])[1]) - 1;

// The faults of the state a position shows, against the model's: the
// memory pane's arrays, the drawing's distances and visited marks, and
// the output so far.
function stateFaults(view, state) {
  const found = [];
  for (const name of ['distances', 'visited', 'path']) {
    if (JSON.stringify(view.arrays[name]) !== JSON.stringify(state[name])) {
      found.push(`${name} shows ${view.arrays[name].join(' ')}, not ${state[name].join(' ')}`);
    }
  }
  const distances = view.drawn.map((d) => d.distance);
  const visited = view.drawn.map((d) => (d.visited ? '1' : '0'));
  if (JSON.stringify(distances) !== JSON.stringify(state.distances) || JSON.stringify(visited) !== JSON.stringify(state.visited)) {
    found.push(`the drawing shows distances ${distances.join(' ')} and visited ${visited.join('')}`);
  }
  if (view.output !== state.output) found.push(`the output ends "${view.output.slice(-60)}", not "${state.output.slice(-60)}"`);
  return found;
}

// The faults of one position's view against what the JSON says of it;
// ranBefore is the set of "file:line" the step ran before it.
function faults(view, want, ranBefore, fileLines, state) {
  const found = state ? stateFaults(view, state) : [];
  if (stepOfCounter(view.counter) !== want.step) found.push(`at ${view.counter}, not step ${want.step + 1}`);
  if (want.line === null) {
    if (view.current.length || view.place) found.push(`a line is marked in a step without lines: ${view.place}`);
    return found;
  }
  const [current] = view.current;
  if (view.current.length !== 1 || current.line !== want.line || view.file !== want.file) {
    found.push(`marked ${JSON.stringify(view.current.map((c) => c.line))} of ${view.file}, not ${want.line} of ${want.file}`);
    return found;
  }
  if (current.text !== fileLines(want.file)[want.line - 1]) found.push(`line ${want.line} reads "${current.text}"`);
  if (!/current line/.test(current.said) || !current.arrow.includes('\u25B6')) {
    found.push(`the line has no arrow (${current.arrow}) or no words for it ("${current.said}")`);
  }
  const done = view.shown.filter((l) => l !== want.line && ranBefore.has(`${want.file}:${l}`));
  if (JSON.stringify(view.done) !== JSON.stringify(done)) found.push(`ran before: ${view.done}, not ${done}`);
  if (view.iteration !== want.iteration) found.push(`iteration "${view.iteration}", not "${want.iteration}"`);
  if (view.pressed !== want.call) found.push(`call ${view.pressed} pressed, not ${want.call}`);
  if (want.writes.length === 0 && view.write !== null) found.push(`a write shown where the line writes nothing: ${view.write}`);
  for (const w of want.writes) {
    if (!view.write || !view.write.startsWith(`Line ${want.line} `) || !view.write.includes(`${w.slot} = ${w.value}`)) {
      found.push(`the write ${w.slot} = ${w.value} is not shown at line ${want.line}: ${view.write}`);
    } else if (/^\w+\[\d+\]$/.test(w.slot) && !view.written.includes(w.slot)) {
      found.push(`the slot ${w.slot} is not marked: ${view.written}`);
    }
  }
  return found;
}

// The views after each of count presses of a line button, pressed in the
// page itself: the whole run is walked in one call.
function pressInPage(page, selector, count) {
  return page.evaluate(`(() => {
    const lineView = ${lineView};
    const button = document.querySelector(${JSON.stringify(selector)});
    const views = [];
    for (let n = 0; n < ${count}; n++) {
      button.click();
      views.push(lineView('dijkstra'));
    }
    return views;
  })()`);
}

// The faults of views, each seen at want[at(n)]: each position held to
// what the JSON says of it, with the lines its step ran before it, and,
// given the model's states, to the state after it.
function walkFaults(views, want, at, states = null) {
  const files = new Map();
  const fileLines = (file) => {
    if (!files.has(file)) files.set(file, read(file).split('\n'));
    return files.get(file);
  };
  const found = [];
  views.forEach((view, n) => {
    const k = at(n);
    const position = want[k];
    const ranBefore = new Set(want.slice(0, k).filter((w) => w.step === position.step && w.line !== null)
      .map((w) => `${w.file}:${w.line}`));
    for (const fault of faults(view, position, ranBefore, fileLines, states && states[k])) {
      found.push(`position ${k + 1}: ${fault}`);
    }
  });
  return found.slice(0, 12);
}

const shift = async (page, key) => {
  await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  await page.keyboard.up('Shift');
};

// The AVL tree after each line of step k, the test's own model: the tree
// before the step (its steps' changed nodes replayed), then each write of
// insert_node's lines ("node 60 left" = "50") in order, the new node (as
// make_node leaves it) once a link points to it, or in an empty tree once
// the local leaf points to it; shown from the top of the
// tree that holds the old root, which the driver replaces only when
// insert_node returns. Each position as its reachable keys with their
// heights, and its links.
function avlModel(data, k) {
  const nodes = new Map();
  for (const step of data.steps.slice(0, k)) for (const n of step.changed) nodes.set(n[0], [...n]);
  const parentsOf = (tree) => {
    const parents = new Map();
    for (const n of tree.values()) for (const c of [n[2], n[3]]) if (c !== null) parents.set(c, n[0]);
    return parents;
  };
  const before = parentsOf(nodes);
  let oldRoot = [...nodes.keys()].find((key) => !before.has(key));
  const step = data.steps[k];
  const lines = step.calls[0].lines;
  const seen = (tree) => {
    const parents = parentsOf(tree);
    let top = oldRoot === undefined ? (tree.has(step.key) ? step.key : undefined) : oldRoot;
    for (let hops = 0; top !== undefined && parents.has(top) && hops <= tree.size; hops++) top = parents.get(top);
    const keys = [];
    const links = [];
    const walk = (key) => {
      if (key === null || key === undefined || !tree.has(key)) return;
      const [, height, left, right] = tree.get(key);
      keys.push(`${key}:${height}`);
      for (const c of [left, right]) if (c !== null) links.push(`${key}-${c}`);
      walk(left);
      walk(right);
    };
    walk(top);
    return { keys: keys.sort(), links: links.sort() };
  };
  return lines.order.map((_, p) => {
    for (const w of lines.writes.filter((x) => x.at === p)) {
      const [, key, field] = /^node (-?\d+) (height|left|right)$/.exec(w.slot);
      const node = nodes.get(Number(key)) || [Number(key), 0, null, null];
      node[{ height: 1, left: 2, right: 3 }[field]] = w.value === 'null' ? null : Number(w.value);
      nodes.set(Number(key), node);
      for (const c of [node[2], node[3]]) if (c === step.key && !nodes.has(c)) nodes.set(c, [c, 0, null, null]);
    }
    const leaf = lines.locals.find(([at, n, value]) => at === p && lines.names[n][0] === 'avl_node * leaf' &&
      value === `node ${step.key} (new)`);
    if (oldRoot === undefined && leaf) nodes.set(step.key, [step.key, 0, null, null]);
    return seen(nodes);
  });
}

// The tree the AVL drawing shows: its keys with their heights, its links.
function drawnTree() {
  const drawing = document.getElementById('avl-svg');
  const keys = [...drawing.querySelectorAll('g.node[data-key]')].map((g) =>
    `${g.dataset.key}:${(g.querySelector('text.height') || { textContent: 'h ?' }).textContent.slice(2)}`);
  const links = [...drawing.querySelectorAll('line.link-line')].map((l) => `${l.dataset.from}-${l.dataset.to}`);
  return { keys: keys.sort(), links: links.sort() };
}

export default async function lines({ page, builtinMatrix }) {
  await group('binary: at every line binary[] in the drawing and the memory holds the digits stored so far', async () => {
    await page.click('#tab-binary');
    const input = '6 5 0 -5\n';
    await page.$eval('#binary-input', (e, v) => { e.value = v; e.dispatchEvent(new Event('input')); }, input);
    await page.click('#binary-run');
    await page.waitForFunction(() => document.getElementById('binary-counter').textContent.startsWith('Step 1 of'));
    const data = await recorded(page, 'binary', input);
    // Each step's span of its value's binary_convert call: a division's
    // iteration, then the lines after the loop (the whole call when uncut).
    const found = [];
    let step = 0;
    let steps = 0;
    for (const item of data.items) {
      const whole = item.calls[0].lines;
      const spans = item.spans.length ? item.spans : [[0, whole ? whole.order.length : 0]];
      steps += item.divisions.length + 1;
      const stored = new Set();
      for (const [from, to] of spans) {
        if (whole && to > from) {
          await toStep(page, 'binary', step);
          const views = await page.evaluate(`(() => {
            const views = [];
            for (let n = 0; n < ${to - from}; n++) {
              document.getElementById('binary-back-line').click();
              views.push({
                drawn: [...document.querySelectorAll('#binary-svg [data-slot]')].map((c) => c.dataset.slot).sort(),
                memory: [...document.querySelectorAll('#panel-binary .memory .row[aria-label="binary[]"] .slot')]
                  .map((c) => c.dataset.slot).sort(),
              });
            }
            return views.reverse();
          })()`);
          views.forEach((view, p) => {
            for (const w of whole.writes) if (w.at === from + p && /^binary\[/.test(w.slot)) stored.add(w.slot.slice(7, -1));
            const want = [...stored].sort();
            if (JSON.stringify(view.drawn) !== JSON.stringify(want) ||
              (item.value > 0 && JSON.stringify(view.memory) !== JSON.stringify(want))) {
              found.push(`binary_convert(${item.value}), step ${step + 1}, line ${p + 1}: drawn ${view.drawn}, ` +
                `memory ${view.memory}, not ${want}`);
            }
          });
        }
        step++;
      }
      step = steps;
    }
    check(steps === step && found.length === 0, `each of the ${step} steps' lines show binary[] as stored so far`,
      found.slice(0, 10).join('\n'));
  });

  await group('AVL tree: at every line of every insertion the drawing is the tree as the lines have left it', async () => {
    await page.click('#tab-avl');
    await page.click('#avl-reset');
    const input = await page.$eval('#avl-input', (e) => e.value);
    const data = await recorded(page, 'avl', input);
    const found = [];
    for (let k = 0; k < data.steps.length; k++) {
      const lines = data.steps[k].calls[0].lines;
      if (!lines) continue;
      const model = avlModel(data, k);
      await toStep(page, 'avl', k);
      const whole = await page.evaluate(drawnTree);
      const views = await page.evaluate(`(() => {
        const drawnTree = ${drawnTree};
        const views = [];
        for (let n = 0; n < ${lines.order.length}; n++) {
          document.getElementById('avl-back-line').click();
          views.push(drawnTree());
        }
        return views.reverse();
      })()`);
      if (JSON.stringify(views[views.length - 1]) !== JSON.stringify(whole)) {
        found.push(`step ${k + 1}: its last line shows ${JSON.stringify(views[views.length - 1])}, the step ${JSON.stringify(whole)}`);
      }
      views.forEach((view, p) => {
        if (JSON.stringify(view) !== JSON.stringify(model[p])) {
          found.push(`step ${k + 1}, line ${p + 1} (${lines.order[p]}): drawn ${JSON.stringify(view)}, not ${JSON.stringify(model[p])}`);
        }
      });
    }
    check(found.length === 0, 'each line of each insertion draws the tree its writes have made so far, and the last ' +
      'line the step\'s own tree', found.slice(0, 10).join('\n'));
  });

  await group('shortest paths: Next line and Back line walk the lines the JSON names, in order', async () => {
    await page.click('#tab-dijkstra');
    await page.click('#dijkstra-reset');
    const data = await recorded(page, 'dijkstra', builtinMatrix);
    const want = expectedWalk(data);
    const lined = want.filter((w) => w.line !== null);
    if (!check(lined.length > 0, `the built-in run's calls carry their lines (${lined.length} in all)`)) return;
    check(lined.some((w) => w.writes.length > 0) && lined.some((w) => w.iteration !== null) &&
      new Set(lined.map((w) => w.file)).size > 1,
    'the run has lines that write, lines inside loops and lines in more than one file to show');
    await page.click('#dijkstra-first');
    const start = await page.evaluate(lineView, 'dijkstra');
    check(start.current.length === 0 && start.place === '' && !start.next && !start.back,
      'the first step opens whole: no line marked, Next line and Back line on', JSON.stringify(start));

    // A whole step stands as after its last line: Back line walks back
    // through its own lines to the run's first.
    const states = expectedStates(data, want);
    const seeding = want.filter((w) => w.step === 0).length;
    const intoSeed = await pressInPage(page, '#dijkstra-back-line', seeding);
    const seedFaults = walkFaults(intoSeed, want, (n) => seeding - 1 - n, states);
    check(seedFaults.length === 0, `Back line from the first step walks back its ${seeding} lines, each with ` +
      'the arrays, the drawing and the output as they stand after that line', seedFaults.join('\n'));
    const forward = await pressInPage(page, '#dijkstra-next-line', want.length - 1);
    const forwardFaults = walkFaults(forward, want, (n) => n + 1, states);
    check(forwardFaults.length === 0,
      `Next line marks each of the run's ${want.length} positions in order, in its file, with the lines run before, ` +
      'the iteration, the call, the write, and the arrays, the drawing and the output after it', forwardFaults.join('\n'));
    const end = forward[forward.length - 1];
    check(end.next && !end.back, 'at the run\'s last line Next line is off and Back line on');
    // No call's result shows before the call has returned.
    const early = forward.filter((v) => v.results.some((r, k) => r !== null &&
      (k < v.pressed ? !r.startsWith(' \u2192 ') : r !== ' (not returned yet)')));
    check(early.length === 0 && forward.some((v) => v.results.some((r) => r !== null && r.startsWith(' \u2192 '))),
      'at every walked line the calls before the walked one show what they returned, and it and the calls after ' +
      'it read "(not returned yet)"', JSON.stringify(early.slice(0, 2).map((v) => [v.place, v.pressed, v.results])));

    // The keys as a learner presses them, across the last step's start.
    const pressed = Math.min(want.length - 1, want.length - want.findIndex((w) => w.step === want[want.length - 1].step) + 3);
    await page.focus('#dijkstra-lines');
    const keyed = [];
    for (let n = 0; n < pressed; n++) {
      await shift(page, 'ArrowLeft');
      keyed.push(await page.evaluate(lineView, 'dijkstra'));
    }
    const keyFaults = walkFaults(keyed, want, (n) => want.length - 2 - n);
    check(keyFaults.length === 0, `Shift+ArrowLeft walks back ${pressed} lines, into the step before`, keyFaults.join('\n'));
    const backward = await pressInPage(page, '#dijkstra-back-line', want.length - 1 - pressed);
    const backFaults = walkFaults(backward, want, (n) => want.length - 2 - pressed - n);
    check(backFaults.length === 0, 'Back line walks the same positions back to the first line', backFaults.join('\n'));
    const first = await page.evaluate(lineView, 'dijkstra');
    check(first.back && first.current.length === 1, 'at the run\'s first line Back line is off', JSON.stringify(first));

    // Shift+ArrowRight is Next line; a plain arrow still moves a step, whole.
    await shift(page, 'ArrowRight');
    await shift(page, 'ArrowRight');
    const third = await page.evaluate(lineView, 'dijkstra');
    check(third.current.length === 1 && third.current[0].line === want[2].line && third.file === want[2].file,
      `Shift+ArrowRight twice marks the third line, ${want[2].file} line ${want[2].line}`, JSON.stringify(third.current));
    await page.keyboard.press('ArrowRight');
    const stepped = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(stepped.counter) === 1 && stepped.current.length === 0 && stepped.place === '',
      'ArrowRight moves to the next step, shown whole', JSON.stringify(stepped));
  });

  await group('shortest paths: from a whole step, and back to it whenever the step moves another way', async () => {
    const data = await recorded(page, 'dijkstra', builtinMatrix);
    const want = expectedWalk(data);
    const firstOf = (step) => want.find((w) => w.step === step);
    const lastOf = (step) => want.filter((w) => w.step === step).pop();
    await toStep(page, 'dijkstra', 2);
    await page.click('#dijkstra-next-line');
    let view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 3 && view.current.length === 1 && view.current[0].line === firstOf(3).line,
      'Next line from a whole step, which stands after its last line, marks the next step\'s first line',
      JSON.stringify(view.current));
    await page.click('#dijkstra-back-line');
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 2 && view.current.length === 1 && view.current[0].line === lastOf(2).line &&
      view.file === lastOf(2).file, 'Back line from a step\'s first line marks the step before\'s last line',
    JSON.stringify(view.current));
    await page.click('#dijkstra-next');
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 3 && view.current.length === 0 && view.place === '' && view.heading === null,
      'Next (the step control) shows the next step whole', JSON.stringify(view));
    await page.click('#dijkstra-back-line');
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 3 && view.current.length === 1 && view.current[0].line === lastOf(3).line &&
      view.file === lastOf(3).file, 'Back line from a whole step marks its own last line', JSON.stringify(view.current));
    await page.click('#dijkstra-next-line');
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 4 && view.current.length === 1 && view.current[0].line === firstOf(4).line,
      'Next line past a step\'s last line marks the next step\'s first', JSON.stringify(view.current));
    await toStep(page, 'dijkstra', 1);
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 1 && view.current.length === 0 && view.place === '',
      'the slider shows its step whole', JSON.stringify(view));
    await page.click('#dijkstra-next-line');
    await page.evaluate(() => { location.hash = '#tab=dijkstra&step=4'; });
    await page.waitForFunction(() => document.getElementById('dijkstra-counter').textContent.startsWith('Step 4 '),
      { timeout: 3000 }).catch(() => {});
    view = await page.evaluate(lineView, 'dijkstra');
    check(stepOfCounter(view.counter) === 3 && view.current.length === 0 && view.place === '',
      'an address that names a step shows it whole', JSON.stringify(view));
  });

  await group('at desktop widths the current line is on screen beside the drawing, the page unmoved', async () => {
    for (const [width, height] of [[1280, 800], [1920, 1080]]) {
      const wide = await open(`${address}#tab=avl&step=3`, { width, height });
      await wide.waitForFunction(() => document.getElementById('avl-counter').textContent.startsWith('Step 3 '));
      const seen = await wide.evaluate(() => {
        const out = [];
        const start = scrollY;
        for (let n = 0; n < 40; n++) {
          document.getElementById('avl-back-line').click();
          const line = document.querySelector('#panel-avl .code pre.line-walk > span.current');
          const box = line ? line.getBoundingClientRect() : null;
          const drawing = document.getElementById('avl-svg').getBoundingClientRect();
          out.push({ line: box && [Math.round(box.top), Math.round(box.bottom)],
            drawn: drawing.bottom > 0 && drawing.top < innerHeight, moved: scrollY !== start });
        }
        return out;
      });
      const off = seen.map((s, n) => ({ ...s, n })).filter((s) => !s.line || s.line[0] < 0 || s.line[1] > height ||
        !s.drawn || s.moved);
      check(off.length === 0, `${width} x ${height}: walking back 40 lines of step 3, each current line is on screen ` +
        'with the drawing and the page does not move', JSON.stringify(off.slice(0, 5)));
      await wide.close();
    }
  });

  await group('on a phone the walked line and its writes stand under the drawing', async () => {
    const phone = await open(`${address}#tab=avl&step=3`, { width: 390, height: 844 });
    await phone.waitForFunction(() => document.getElementById('avl-counter').textContent.startsWith('Step 3 '));
    const seen = await phone.evaluate(() => {
      const out = [];
      for (let n = 0; n < 40; n++) {
        document.getElementById('avl-back-line').click();
        document.getElementById('avl-svg').scrollIntoView();
        const strip = document.querySelector('#panel-avl .line-now');
        const current = document.querySelector('#panel-avl .code pre.line-walk > span.current');
        const own = current ? [...current.childNodes].filter((c) => c.nodeType === Node.TEXT_NODE)
          .map((c) => c.nodeValue).join('').trim() : '';
        const box = strip.getBoundingClientRect();
        const write = document.querySelector('#panel-avl .memory .line-write code');
        out.push({ shown: !strip.hidden && box.top >= 0 && box.bottom <= innerHeight, line: strip.textContent.includes(own),
          write: !write || strip.textContent.includes(write.textContent) });
      }
      return out;
    });
    const off = seen.map((s, n) => ({ ...s, n })).filter((s) => !s.shown || !s.line || !s.write);
    check(off.length === 0, '390 x 844: with the drawing in view, each of 40 walked lines and its writes are shown under it',
      JSON.stringify(off.slice(0, 5)));
    await phone.close();
  });

  await group('Programs: at each walked line of main the drawing holds what was printed so far', async () => {
    const tab = await open(`${address}#tab=program`);
    await tab.waitForFunction(() => document.getElementById('program-counter').textContent.startsWith('Step 1 '));
    const seen = await tab.evaluate(() => {
      const out = [];
      for (let n = 0; n < 12; n++) {
        document.getElementById('program-next-line').click();
        const rows = document.querySelectorAll('#program-svg text.printed-text').length;
        const printed = document.querySelector('#panel-program pre.lines').textContent;
        const lines = (printed.match(/\n/g) || []).length + (printed === '' || printed.endsWith('\n') ? 0 : 1);
        const status = [...document.querySelectorAll('#program-state tr')].find((r) => r.textContent.startsWith('exit'));
        out.push({ rows, lines, status: status ? status.textContent : '' });
      }
      return out;
    });
    const off = seen.filter((s) => s.rows !== s.lines || !s.status.includes('running'));
    check(off.length === 0, 'each of 12 lines of main: as many drawn rows as lines printed so far, and main still running',
      JSON.stringify(seen));
    await tab.close();
  });

  await group('Link to this step carries the walked line, and opens at it', async () => {
    const first = await open(`${address}#tab=avl&step=3`);
    await first.waitForFunction(() => document.getElementById('avl-counter').textContent.startsWith('Step 3 '));
    for (let n = 0; n < 20; n++) await first.click('#avl-back-line');
    const walked = await first.evaluate(() => ({ place: document.getElementById('avl-line-place').textContent,
      link: document.getElementById('avl-link').href }));
    const again = await open(walked.link);
    await again.waitForFunction(() => document.getElementById('avl-counter').textContent.startsWith('Step 3 '));
    const opened = await again.evaluate(() => document.getElementById('avl-line-place').textContent);
    check(/[&#]line=\d+/.test(walked.link) && opened === walked.place && /^Line \d+ of \d+ of the step/.test(opened),
      `the link of a walked line opens at it: "${opened}"`, JSON.stringify({ walked, opened }));
    await first.close();
    await again.close();
  });

  await group('long source lines wrap in the code pane, whole, at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      await small.click('#tab-avl');
      await small.waitForFunction(() => document.getElementById('avl-counter').textContent !== '');
      // The third key, 30, is lifted by single_rotate_right, which
      // insert_node calls on its line 80.
      await toStep(small, 'avl', 2);
      const calls = await small.$$eval('#avl-code .calls button', (list) => list.map((b) => b.textContent));
      const rotation = calls.findIndex((c) => c.startsWith('single_rotate_right('));
      if (!check(rotation >= 0, `${width} px: the third key's step calls single_rotate_right`, calls.join('\n'))) continue;
      await pressCall(small, 'avl', rotation);
      const seen = await small.evaluate(() => {
        const listings = [...document.querySelectorAll('#avl-code pre.listing')];
        const caller = document.querySelector('#avl-code pre.caller');
        const line = caller && caller.querySelector('span[data-line="80"]');
        const box = caller && caller.getBoundingClientRect();
        const span = line && line.getBoundingClientRect();
        return { cut: listings.filter((p) => p.scrollWidth > p.clientWidth + 1).map((p) => p.getAttribute('aria-label')),
          text: line ? line.textContent : null, inside: Boolean(span && span.right <= box.right + 0.5),
          wrapped: Boolean(span && span.height > 1.5 * parseFloat(getComputedStyle(line).lineHeight)) };
      });
      const file = read('Brindlecot/src/Brindlecot.cpp').split('\n');
      check(seen.cut.length === 0 && seen.text === file[79] && seen.inside,
        `${width} px: every listing fits its pane's width and insert_node's line 80 is shown whole`,
        JSON.stringify(seen));
      if (width === 390) check(seen.wrapped, '390 px: line 80 wraps onto more than one row', JSON.stringify(seen));
    }
  });

  await group('the page says how to walk lines', async () => {
    const how = await text(page, 'header .help p');
    check(/Shift\s*\+\s*←\s*Shift\s*\+\s*→/.test(how) && how.includes('Next line') && how.includes('Back line'),
      'the keys help names Shift+← and Shift+→, Back line and Next line', how);
    const keys = await page.$$eval('#panel-dijkstra .line-stepper button', (list) => list.map((b) =>
      [b.textContent, b.getAttribute('aria-keyshortcuts')]));
    checkSame(keys, [['Back line', 'Shift+ArrowLeft'], ['Next line', 'Shift+ArrowRight']],
      'the line buttons are named Back line and Next line, with their keys');
  });
}
