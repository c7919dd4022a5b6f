// Every technique the page shows, one tab each, in the tabs' order.
import { dijkstra } from './dijkstra.js';
import { avl } from './avl.js';
import { convert } from './convert.js';
import { binary } from './binary.js';
import { program } from './program.js';

export const techniques = [dijkstra, avl, convert, binary, program];
