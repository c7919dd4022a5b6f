// The AVL tab: Brindlecot's keys step by step against its rebalancing
// table and print_tree's output, and 1,000 keys drawn where they can be
// read, zoomed, fitted and panned, at 1280 and 390 px.
import path from 'node:path';
import {
  address, check, checkCode, checkSame, group, open, readStep, same, seenCode, setInput, shots, text,
} from './harness.mjs';
import { parseShape } from './models.mjs';
import { brindlecotPrinted, brindlecotRows } from './programs.mjs';

export default async function avl({ page }) {
  // The AVL steps, one key at a time with the arrow key.
  await group('AVL tree, Brindlecot\'s keys step by step', async () => {
    await page.click('#tab-avl');
    check((await text(page, '#avl-counter')) === `Step 1 of ${brindlecotRows.length}`, 'the AVL tab opens at its first step');
    await page.click('#avl-run');
    await page.focus('#avl-lines');
    const rows = [];
    let previous = null;
    for (let k = 0; k < brindlecotRows.length; k++) {
      if (k > 0) await page.keyboard.press('ArrowRight');
      rows.push({
        key: await text(page, '#avl-state td.key'),
        rebalancing: await text(page, '#avl-state td.rebalancing'),
        tree: (await text(page, '#avl-state td.shape')).replaceAll('\u2212', '-'),
        counter: await text(page, '#avl-counter'),
      });
      const view = await page.evaluate(readStep, 'avl');
      const row = brindlecotRows[k];
      const where = `AVL step ${k + 1} (insert ${row.key})`;
      // The tree as drawn: labels, heights and links read back into a shape.
      const byKey = new Map(view.circles.map((c) => [c.label, c]));
      const children = new Map();
      for (const l of view.links) children.set(`${l.parent} ${l.side}`, l.child);
      const hasParent = new Set(view.links.map((l) => l.child));
      const root = view.circles.find((c) => !hasParent.has(c.label));
      const shape = (key) => {
        if (!key) return '-';
        const h = byKey.get(key).height.replace('h ', '');
        const [l, r] = [children.get(`${key} left`), children.get(`${key} right`)];
        return !l && !r ? `${key}:${h}` : `${key}:${h} (${shape(l)}, ${shape(r)})`;
      };
      check(shape(root && root.label) === row.tree && view.links.every((l) => l.onCentres),
        `${where}: the drawn tree, its heights and links are the table's ${row.tree}`, shape(root && root.label));
      const reference = parseShape(row.tree);
      const [rotation, , at] = row.rebalancing.split(' ');
      const added = view.circles.filter((c) => c.classes.includes('added')).map((c) => c.label);
      const lifted = view.circles.filter((c) => c.classes.includes('lifted')).map((c) => c.label);
      if (row.rebalancing.includes('duplicate')) {
        check(added.length === 0 && lifted.length === 0, `${where}: a duplicate marks no node`);
      } else {
        checkSame(added, [row.key], `${where}: the new key is marked`);
        let expectedLifted = [];
        if (rotation !== 'none') {
          // The node that takes the place of the one rotated at, from the
          // tree before: its child toward the new key for a single
          // rotation; for a double one that child's child toward the key,
          // which is the new key itself where there was none.
          const toward = (key) => previous.nodes.get(key)[Number(row.key) < key ? 1 : 2];
          const child = toward(Number(at));
          expectedLifted = [String(rotation.startsWith('single') ? child : toward(child) ?? row.key)];
          check(view.caption.includes(`${rotation} at ${at} lifts ${expectedLifted[0]}`), `${where}: the caption names ${row.rebalancing}`, view.caption);
          check((view.code.calls[view.code.pressed] || '').startsWith(`${rotation}(`),
            `${where}: the code pane opens at ${rotation}`, view.code.calls.join(' | '));
        }
        checkSame(lifted, expectedLifted, `${where}: the lifted node is marked`);
      }
      // The memory: every changed node with its fields after (and before).
      for (const b of view.memory.nodeBoxes) {
        const key = Number(b.title.match(/node (-?\d+)/)[1]);
        const [height, left, right] = reference.nodes.get(key);
        const shown = (v) => (v === null ? 'nullptr' : `\u2192 node ${v}`);
        check(b.fields.key.now === String(key) && b.fields.height.now === String(height) &&
          b.fields.left.now === shown(left) && b.fields.right.now === shown(right),
        `${where}: memory shows node ${key} as the tree holds it`, JSON.stringify(b.fields));
        if (previous && previous.nodes.has(key)) {
          const [ph, pl, pr] = previous.nodes.get(key);
          const was = (f, v) => (b.fields[f].was === null ? b.fields[f].now === v : b.fields[f].was === v);
          check(was('height', String(ph)) && was('left', shown(pl)) && was('right', shown(pr)),
            `${where}: memory shows node ${key} before the step`, JSON.stringify(b.fields));
        }
      }
      const changedKeys = [...reference.nodes.keys()].filter((key) => !previous || !previous.nodes.has(key) ||
        !same(previous.nodes.get(key), reference.nodes.get(key)));
      checkSame(view.memory.nodeBoxes.map((b) => Number(b.title.match(/node (-?\d+)/)[1])).sort((a, b) => a - b),
        changedKeys.sort((a, b) => a - b), `${where}: memory shows exactly the nodes the step changed`);
      previous = reference;
      await checkCode(page, 'avl', view, where, seenCode);
    }
    check(brindlecotRows.length === 10, "Brindlecot's table has its ten rows");
    brindlecotRows.forEach((row, k) => {
      const got = rows[k];
      check(got.key === row.key && got.rebalancing === row.rebalancing && got.tree === row.tree,
        `step ${k + 1} (${got.counter}): insert ${row.key}, ${row.rebalancing}`,
        `page shows ${JSON.stringify(got)}\nexpected ${JSON.stringify(row)}`);
    });
    // Every node of the final tree, in memory, as print_tree prints it.
    await page.$eval('#avl-memory details.all-nodes', (d) => { d.open = true; d.dispatchEvent(new Event('toggle')); });
    const all = await page.$$eval('#avl-memory details.all-nodes .node-box', (boxes) => boxes.map((b) =>
      Object.fromEntries([...b.querySelectorAll('dd')].map((dd) => [dd.dataset.field, dd.textContent]))));
    // print_tree writes "Current Node" on the way down and "Current Root"
    // in order; a node entered after a root line is that node's right
    // child when its key is below every ancestor the branch went left at.
    const fromPrint = new Map();
    let at = 0;
    const parsePrinted = (bound) => {
      const key = brindlecotPrinted[at].match(/^Current Node : (-?\d+)$/)[1];
      at++;
      const entry = { left: null, right: null, height: null };
      if (brindlecotPrinted[at].startsWith('Current Node')) entry.left = parsePrinted(Number(key));
      entry.height = brindlecotPrinted[at].match(/^Current Root : (-?\d+), Height : (\d+)$/)[2];
      at++;
      const next = at < brindlecotPrinted.length && brindlecotPrinted[at].match(/^Current Node : (-?\d+)$/);
      if (next && Number(next[1]) < bound) entry.right = parsePrinted(bound);
      fromPrint.set(key, entry);
      return key;
    };
    parsePrinted(Infinity);
    const expectedAll = [...fromPrint.entries()].sort((a, b) => Number(a[0]) - Number(b[0])).map(([key, e]) => ({
      key, height: e.height, left: e.left === null ? 'nullptr' : `\u2192 node ${e.left}`,
      right: e.right === null ? 'nullptr' : `\u2192 node ${e.right}` }));
    checkSame(all.map((b) => ({ key: b.key, height: b.height, left: b.left, right: b.right })), expectedAll,
      'every avl_node in memory at the last step is the tree print_tree prints');
  });

  await group('readable: 32-bit keys on a five-node tree, unzoomed and zoomed, at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      const where = `${width} x ${height}`;
      await small.click('#tab-avl');
      await setInput(small, 'avl', '-2147483648 2147483647 0 -1 1000000000\n');
      await small.click('#avl-run');
      await small.click('#avl-last');
      const fits = (v) => v.circles.every((c) => c.labelBox && c.labelBox.w <= 2 * c.r - 2);
      let view = await small.evaluate(readStep, 'avl');
      check(view.circles.length > 0 && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}: every key drawn (${view.circles.length} of 5) is labelled inside its circle, no text under 11 px`,
        JSON.stringify(view.circles.map((c) => [c.label, c.r, c.labelBox && c.labelBox.w])));
      for (let k = 0; k < 3; k++) await small.click('#avl-zoom .zoom-in');
      view = await small.evaluate(readStep, 'avl');
      check(view.circles.length > 0 && fits(view), `${where}, zoomed in: each label still inside its circle`,
        JSON.stringify(view.circles.map((c) => [c.label, c.r, c.labelBox && c.labelBox.w])));
      await small.close();
    }
  });

  // 1,000 keys: timed from Run to the drawing laid out (reported, never
  // asserted), then read at the last step, fitted, zoomed and panned.
  await group('readable: 1,000 keys at 1280 and 390 px', async () => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      const small = await open(address, { width, height });
      const where = `${width} x ${height}`;
      await small.click('#tab-avl');
      const keys = Array.from({ length: 1000 }, (_, k) => (k * 7919) % 100003);
      await setInput(small, 'avl', keys.join(' '));
      const ms = await small.evaluate(() => {
        const start = performance.now();
        document.getElementById('avl-run').click();
        document.getElementById('avl-svg').getBBox();
        return performance.now() - start;
      });
      const lastMs = await small.evaluate(() => {
        const start = performance.now();
        document.getElementById('avl-last').click();
        document.getElementById('avl-svg').getBBox();
        return performance.now() - start;
      });
      console.log(`${where}: 1,000 AVL keys run and drawn in ${ms.toFixed(0)} ms (target under 200 ms); the last step drawn in ${lastMs.toFixed(0)} ms`);
      let view = await small.evaluate(readStep, 'avl');
      check(view.counter === 'Step 1000 of 1000' && view.circles.length > 0, `${where}: 1,000 keys reach their last step`);
      const fits = (v) => v.circles.every((c) => !c.labelBox || c.labelBox.w <= 2 * c.r);
      const labelled = (v) => v.circles.filter((c) => c.labelBox).length;
      check(labelled(view) > 3 && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys: drawn where the keys can be read (${labelled(view)} keys), each inside its circle, no text under 11 px`);
      check(view.circles.some((c) => c.label === String(keys[999]) && c.classes.includes('added')),
        `${where}, 1,000 keys: the drawing follows the step to its key ${keys[999]}`);
      const pageHeight = await small.evaluate(() => document.documentElement.scrollHeight);
      check(pageHeight < 4000, `${where}, 1,000 keys: the page stays short (${pageHeight} px): the shape waits behind a summary`);
      await small.click('#avl-zoom .zoom-fit');
      view = await small.evaluate(readStep, 'avl');
      const bounds = view.circles.map((c) => [c.x - c.r, c.x + c.r]).flat();
      check(Math.min(...bounds) >= 0 && Math.max(...bounds) <= view.width && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys, Fit: the whole tree in the drawing, any key drawn inside its circle (${labelled(view)} keys drawn)`);
      await small.click('#avl-zoom .zoom-in');
      view = await small.evaluate(readStep, 'avl');
      check(labelled(view) > 3 && fits(view) && Math.min(...view.fontSizes) >= 11,
        `${where}, 1,000 keys, Fit then zoom in once: keys readable (${labelled(view)} drawn), each inside its circle`);
      await small.click('#avl-zoom .zoom-in');
      const closer = await small.evaluate(readStep, 'avl');
      check(closer.circles[0].r > view.circles[0].r && fits(closer), `${where}, 1,000 keys: zooming in again draws them larger`);
      const panBefore = JSON.stringify(view.circles.slice(0, 3).map((c) => c.x));
      // The panes beside the drawing are the same elements after a pan.
      await small.evaluate(() => {
        for (const part of ['#avl-code .calls > li', '#avl-memory .cells > *', '#avl-state tr']) {
          document.querySelector(part).dataset.kept = 'yes';
        }
      });
      await small.$eval('#avl-svg', (e) => e.focus());
      await small.keyboard.down('Shift');
      await small.keyboard.press('ArrowLeft');
      await small.keyboard.up('Shift');
      view = await small.evaluate(readStep, 'avl');
      check(JSON.stringify(view.circles.slice(0, 3).map((c) => c.x)) !== panBefore && view.counter === 'Step 1000 of 1000',
        `${where}, 1,000 keys: Shift+ArrowLeft pans the drawing and leaves the step`);
      const kept = await small.evaluate(() => ['#avl-code .calls > li', '#avl-memory .cells > *', '#avl-state tr']
        .filter((part) => document.querySelector(part).dataset.kept !== 'yes'));
      check(kept.length === 0, `${where}, 1,000 keys: a pan draws the drawing alone, no other pane again`, kept.join(', '));
      await small.screenshot({ path: path.join(shots, `avl-1000-${width}x${height}.png`) });
      await small.click('#avl-zoom .zoom-fit');
      await small.close();
    }
  });
}
