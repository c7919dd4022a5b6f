// The explorer's page in headless Chromium, as a learner uses it: served
// from a static server on 127.0.0.1, opened from file://, and as the one
// self-contained file. The drawing is what a learner reads, so each check
// reads the drawn numbers, marks and links from the SVG (their text, their
// classes and where they are drawn) and holds them to the programs'
// expected output, to Brindlecot's rebalancing table and, for any other
// input, to models of the test's own (models.mjs). The code pane is held
// to the programs' source files read here, and a scratch build with
// planted changes shows them. It saves screenshots of every view and
// reports the page's size, its time to ready against an empty page and the
// time to run and draw 1,000 AVL keys (reported, never asserted).
//
//   node page_test.mjs PAGE_DIR NODE_MODULES_DIR SOURCE_ROOT OUT_DIR
//
// harness.mjs serves the page, opens pages and reads a step; one file per
// tab (dijkstra, avl, convert, binary, program), items.mjs for walking a run by
// item, rotation and call, lines.mjs for walking a step's code line by
// line, page_wide.mjs for the page as a whole, predict.mjs for predict
// mode, motion.mjs for the moving steps, the presenting view and the saved
// drawings, save.mjs for saving a range of steps, an animated GIF and a
// long save that stops, embed.mjs for the embedded view, hold the checks;
// speed.mjs reports how fast moves are. The run fails when any check fails.
import { address, check, counts, finish, open, outside, setMainPage, value } from './harness.mjs';
import avl from './avl.mjs';
import binary from './binary.mjs';
import convert from './convert.mjs';
import dijkstra from './dijkstra.mjs';
import items from './items.mjs';
import lines from './lines.mjs';
import pageWide, { beforeReady } from './page_wide.mjs';
import predict from './predict.mjs';
import program from './program.mjs';
import motion from './motion.mjs';
import save from './save.mjs';
import speed from './speed.mjs';
import embed from './embed.mjs';

try {
  await beforeReady();
  const page = await open(address);
  setMainPage(page);
  const context = { page, builtinMatrix: await value(page, '#dijkstra-input'),
    readyMs: await page.evaluate(() => window.explorerReadyMs) };
  for (const part of [dijkstra, avl, convert, binary, program, items, lines, pageWide, predict, motion, save, embed,
    speed]) await part(context);
  check(outside.length === 0, 'no page error, console error or request outside the page anywhere',
    outside.join('\n'));
} catch (error) {
  check(false, `the run stopped: ${error.message}`, error.stack);
} finally {
  await finish();
}
console.log(`page: ${counts.passed} passed, ${counts.failed} failed`);
process.exit(counts.failed === 0 ? 0 : 1);
