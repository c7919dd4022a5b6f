// The small pieces the examples, Random and the exercises make inputs
// from: a whole number drawn from a range, and a range of them in order.

/**
 * A whole number from low to high, both included, each as likely.
 * @param {number} low
 * @param {number} high
 */
export function randomInt(low, high) {
  return low + Math.floor(Math.random() * (high - low + 1));
}

/**
 * The whole numbers from to to, in order.
 * @param {number} from
 * @param {number} to
 */
export const range = (from, to) => Array.from({ length: to - from + 1 }, (_, k) => from + k);
