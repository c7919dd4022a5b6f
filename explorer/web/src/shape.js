// A small language for the shape of the recorder's JSON, written once per
// command: the page's types are read from it (see shape_types.d.ts) and the
// tests hold the command's real output to it with check(). A described
// object has exactly its fields, no more and no fewer.

/** @typedef {import('./shape_types').Shape} Shape */

export const number = /** @type {const} */ ({ kind: 'number' });
export const string = /** @type {const} */ ({ kind: 'string' });
export const boolean = /** @type {const} */ ({ kind: 'boolean' });
export const nothing = /** @type {const} */ ({ kind: 'null' });

/**
 * @template {Shape} T
 * @param {T} item
 */
export const array = (item) => /** @type {const} */ ({ kind: 'array', item });

/**
 * @template {Shape[]} T
 * @param {T} items
 */
export const tuple = (...items) => /** @type {const} */ ({ kind: 'tuple', items });

/**
 * @template {Record<string, Shape>} T
 * @param {T} fields
 */
export const object = (fields) => /** @type {const} */ ({ kind: 'object', fields });

/**
 * A field that may be absent.
 * @template {Shape} T
 * @param {T} item
 */
export const optional = (item) => /** @type {const} */ ({ kind: 'optional', item });

/**
 * @template {Shape[]} T
 * @param {T} options
 */
export const either = (...options) => /** @type {const} */ ({ kind: 'either', options });

/**
 * @template {string} V
 * @param {V[]} values
 * @returns {{ readonly kind: 'oneOf', readonly values: V[] }}
 */
export const oneOf = (...values) => ({ kind: 'oneOf', values });

/**
 * Where value departs from shape, as "steps[2].edges[0].outcome: expected
 * one of ..."; an empty list when it fits.
 * @param {unknown} value
 * @param {Shape} shape
 * @param {string} [at]
 * @returns {string[]}
 */
export function check(value, shape, at = '$') {
  /** @param {string} what */
  const expected = (what) => [`${at}: expected ${what}, found ${JSON.stringify(value)?.slice(0, 60)}`];
  switch (shape.kind) {
    case 'number': return typeof value === 'number' && Number.isFinite(value) ? [] : expected('a number');
    case 'string': return typeof value === 'string' ? [] : expected('a string');
    case 'boolean': return typeof value === 'boolean' ? [] : expected('true or false');
    case 'null': return value === null ? [] : expected('null');
    case 'oneOf': return shape.values.includes(/** @type {string} */ (value)) ? []
      : expected(`one of ${shape.values.join(', ')}`);
    case 'array':
      if (!Array.isArray(value)) return expected('an array');
      return value.flatMap((item, k) => check(item, shape.item, `${at}[${k}]`));
    case 'tuple':
      if (!Array.isArray(value) || value.length !== shape.items.length) {
        return expected(`an array of ${shape.items.length}`);
      }
      return value.flatMap((item, k) => check(item, shape.items[k], `${at}[${k}]`));
    case 'optional': return check(value, shape.item, at);
    case 'either': {
      const tries = shape.options.map((option) => check(value, option, at));
      return tries.some((t) => t.length === 0) ? [] : tries.reduce((a, b) => (a.length <= b.length ? a : b));
    }
    case 'object': {
      if (typeof value !== 'object' || value === null || Array.isArray(value)) return expected('an object');
      const record = /** @type {Record<string, unknown>} */ (value);
      const problems = Object.keys(record).filter((key) => !(key in shape.fields))
        .map((key) => `${at}.${key}: not in the description`);
      for (const [key, field] of Object.entries(shape.fields)) {
        if (key in record) problems.push(...check(record[key], field, `${at}.${key}`));
        else if (field.kind !== 'optional') problems.push(`${at}.${key}: missing`);
      }
      return problems;
    }
    default: return [`${at}: unknown shape`];
  }
}
