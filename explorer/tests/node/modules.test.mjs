// The page's modules import in one direction: no module reaches itself
// through its imports, so each can be read, and tested, after the ones it
// stands on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const src = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../web/src');

test('no module of the page imports itself, however far round', () => {
  const imports = new Map();
  for (const file of fs.readdirSync(src).filter((f) => f.endsWith('.js'))) {
    const text = fs.readFileSync(path.join(src, file), 'utf8');
    imports.set(file, [...text.matchAll(/^import [^;]*? from '\.\/([\w.]+\.js)';/gm)].map((m) => m[1]));
  }
  assert.ok(imports.size > 20 && imports.get('player.js').length > 0, 'the modules were read');
  /** @type {Map<string, 'open' | 'done'>} */
  const state = new Map();
  const visit = (file, trail) => {
    if (state.get(file) === 'done') return;
    assert.notEqual(state.get(file), 'open', `an import loop: ${[...trail, file].join(' -> ')}`);
    state.set(file, 'open');
    for (const next of imports.get(file) || []) visit(next, [...trail, file]);
    state.set(file, 'done');
  };
  for (const file of imports.keys()) visit(file, []);
});
