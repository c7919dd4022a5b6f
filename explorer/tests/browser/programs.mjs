// What the programs print, read from their checked-in expected output and
// Brindlecot's rebalancing table: the page's runs of the built-in data
// are held to these, never to anything the page or the recorder wrote.
import { read, same } from './harness.mjs';

export const marrowfen = read('Marrowfen/expected/Marrowfen.txt');
export const marrowfenDistances = marrowfen.split('\n').filter((l) => l.startsWith('Distance :'))
  .map((l) => l.replace('Distance :', '').trim().split(/\s+/));
export const quillstep = read('Quillstep/expected/Quillstep.txt');
// Quillstep's trace from 0: its edge listing, a distance block after the
// seeding and after each visit, then the visiting order.
const quillstepListing = quillstep.split('\n').filter((l) => l.startsWith('The node '));
export const quillstepEdges = quillstepListing.map((l) => l.match(/^The node (\d+) --> (\d+) : (-?\d+)$/))
  .filter(Boolean).map(([, from, to, weight]) => [Number(from), Number(to), Number(weight)]);
export const quillstepBlocks = quillstep.split('\n').filter((l) => l.startsWith('Distance :'))
  .map((l) => l.replace('Distance :', '').trim().split(/\s+/));
export const quillstepOrder = quillstep.split('\n').find((l) => l.startsWith('Path :'))
  .replace('Path :', '').split('-->').map((s) => Number(s.trim()));
export const wendlecrest = read('Wendlecrest/expected/Wendlecrest.txt').split('\n')
  .filter((l) => l.startsWith('The decimal value of'));
export const hestergrove = read('Hestergrove/expected/Hestergrove.txt').split('\n')
  .filter((l) => l.startsWith('The decimal value of'));
export const pellimore = read('Pellimore/expected/Pellimore.txt');
// Brindlecot's rebalancing table, rows {key, "rebalancing", "tree"}, from
// the file every test of it reads.
export const brindlecotRows = read('Brindlecot/tests/rebalancing.txt').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t'))
  .map(([key, rebalancing, tree]) => ({ key, rebalancing, tree }));
export const brindlecotPrinted = read('Brindlecot/expected/Brindlecot.txt').split('\n')
  .filter((l) => l.startsWith('Current '));
const unreachable = read('explorer/tests/expected/dijkstra_unreachable.txt');
export const unreachableMatrix = read('explorer/tests/input/unreachable.matrix');
export const unreachableDistances = unreachable.split('\n').filter((l) => l.startsWith('Distance :')).pop()
  .replace('Distance :', '').trim().split(/\s+/);

export function matrixOf(text) {
  const rows = text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
    .map((l) => l.split(/\s+/).map(Number));
  return { n: rows.length, weights: rows.flat() };
}

// Whether an editor's text is a program's built-in data, as the programs'
// outputs and Brindlecot's table give it.
export function isBuiltin(command, input) {
  const numbers = () => input.trim().split(/\s+/).map(Number);
  if (command === 'dijkstra') {
    const { n, weights } = matrixOf(input);
    const edges = [];
    for (let i = 0; i < n; i++) for (let j = 0; j < n; j++) if (weights[i * n + j] !== 0 && weights[i * n + j] !== -1) edges.push([i, j, weights[i * n + j]]);
    return n === 5 && same(edges, quillstepEdges);
  }
  if (command === 'avl') return same(numbers(), brindlecotRows.map((r) => Number(r.key)));
  if (command === 'convert') {
    return same(input.replace(/\n$/, '').split('\n'), hestergrove.map((l) => l.match(/^The decimal value of +(\S+) -->/)[1]));
  }
  return same(numbers(), Array.from({ length: 1025 }, (_, k) => k));
}
