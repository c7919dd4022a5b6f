// A seeded generator for the tests' generated inputs: the same numbers in
// [0, 1) on every run and every machine (a linear congruential generator).
export function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}
