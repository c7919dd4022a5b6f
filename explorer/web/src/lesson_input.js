// A lesson's example as its tab's input: pure, so the tests hold it to
// the run the example shows.

/**
 * The input a lesson's example runs, as its tab's editor takes it: its
 * data-input, or the words after the command of its data-run (the command
 * line the tests run it by), one string a line for convert; "--" and
 * "--source N" are the command line's own.
 * @param {string} command
 * @param {string} run the data-run attribute
 * @param {string | null} input the data-input attribute
 * @returns {{ text: string, source: number }}
 */
export function lessonInput(command, run, input) {
  const words = run.trim().split(/\s+/).slice(1);
  let source = 0;
  const items = [];
  for (let k = 0; k < words.length; k++) {
    if (words[k] === '--source') source = Number(words[++k]) || 0;
    else if (words[k] !== '--') items.push(words[k]);
  }
  if (input !== null) return { text: input, source };
  return { text: `${items.join(command === 'convert' ? '\n' : ' ')}\n`, source };
}
