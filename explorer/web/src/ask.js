// Small pieces the techniques build their predict-mode questions from:
// a choice, a typed number or word, and a typed list of node=value pairs.
// Pure, so the questions are tested under node.

/** @typedef {import('./types').Part} Part */

/**
 * @param {string} prompt
 * @param {[string, string][]} options
 * @param {string} expected the right option's value
 * @param {string} rule the rule the step follows, said on a wrong answer
 * @param {(answer: string) => string | null} [hint] what a wrong answer in particular misses
 * @returns {Part}
 */
export function choice(prompt, options, expected, rule, hint) {
  const label = options.find(([value]) => value === expected);
  return { prompt, options, expected: label ? label[1] : expected, accepts: (answer) => answer === expected, rule,
    hint };
}

/**
 * A typed answer, compared after trimming; a number also in any form that
 * reads as the same number ("007" is 7), unless the text itself is asked
 * for (a string of digits, where "0010" is not "10").
 * @param {string} prompt
 * @param {string} expected
 * @param {string} rule
 * @param {{ text?: boolean }} [how]
 * @returns {Part}
 */
export function typed(prompt, expected, rule, how = {}) {
  return {
    prompt,
    rule,
    expected: expected === '' ? '(nothing: the empty string)' : expected,
    accepts: (answer) => {
      const given = answer.trim().replace(/^"(.*)"$/, '$1');
      if (given === expected) return true;
      return !how.text && /^-?\d+$/.test(given) && /^-?\d+$/.test(expected) && BigInt(given) === BigInt(expected);
    },
  };
}

/**
 * node=value pairs, as "3=5, 4=INF", or "none"; order and spaces do not
 * matter, values as print_distance shows them.
 * @param {string} text
 * @returns {string[] | null} the pairs in order, or null when the text is not such a list
 */
export function readPairs(text) {
  const trimmed = text.trim();
  if (/^(none|-)?$/i.test(trimmed)) return [];
  const pairs = [];
  for (const word of trimmed.split(/[,;]\s*|\s+(?=\d+\s*[=:])/)) {
    const match = word.trim().match(/^(\d+)\s*[=:]\s*(INF|-?\d+)$/i);
    if (!match) return null;
    const value = match[2].toUpperCase() === 'INF' ? 'INF' : String(Number(match[2]));
    pairs.push(`${Number(match[1])}=${value}`);
  }
  return pairs.sort();
}

/**
 * @param {string} prompt
 * @param {string[]} expected the pairs, as "3=5"
 * @param {string} rule
 * @returns {Part}
 */
export function pairs(prompt, expected, rule) {
  const want = expected.slice().sort();
  return {
    prompt,
    rule,
    expected: want.length ? want.join(', ') : 'none',
    accepts: (answer) => {
      const given = readPairs(answer);
      return given !== null && given.length === want.length && given.every((p, k) => p === want[k]);
    },
  };
}
