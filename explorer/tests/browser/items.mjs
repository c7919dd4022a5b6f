// Walking a run by item, by rotation and by call, with the buttons, the
// keys and the item number as a learner uses them. Where each item starts
// and what it is come from the recorder's JSON for the tab's input, asked
// of the page's WebAssembly module directly: one step a node visited and
// one for the end, a key, a character read and the string's results, a
// division and the integer's string. The step reached is read from the
// page's step counter. Each tab starts from its built-in data (Reset).
import { check, checkSame, group, readStep, recorded, stepOf, text, toStep, totalOf, value } from './harness.mjs';

// Where each item starts, and the text that names it, from the JSON.
function expectedItems(command, data) {
  const items = [];
  let first = 0;
  if (command === 'dijkstra') {
    data.steps.forEach((s, k) => items.push({ first: k, label: s.caption }));
    items.push({ first: data.steps.length, label: data.endCaption });
  } else if (command === 'avl') {
    data.steps.forEach((s, k) => items.push({ first: k, label: s.caption }));
  } else {
    const [parts, name] = command === 'convert' ? ['digits', 'decimal_convert'] : ['divisions', 'binary_convert'];
    for (const item of data.items) {
      items.push({ first, label: item.calls.find((c) => c.name === name).text });
      first += item[parts].length + 1;
    }
  }
  return items;
}

const at = async (page, command) => stepOf(await text(page, `#${command}-counter`)) - 1;
const disabled = (page, selector) => page.$eval(selector, (b) => b.disabled);

// Presses a button while it is enabled, at most limit times; the steps it
// reached.
async function pressAll(page, command, selector, limit = Infinity) {
  const reached = [];
  while (reached.length < limit && !await disabled(page, selector)) {
    await page.click(selector);
    reached.push(await at(page, command));
  }
  return reached;
}

export default async function items({ page }) {
  const tabs = ['dijkstra', 'avl', 'convert', 'binary'];
  for (const command of tabs) {
    await group(`${command}: Next and Previous item, their keys and the item number`, async () => {
      await page.click(`#tab-${command}`);
      await page.click(`#${command}-reset`);
      await page.waitForFunction((c) => document.getElementById(`${c}-counter`).textContent.startsWith('Step 1 of'),
        {}, command);
      const data = await recorded(page, command, await value(page, `#${command}-input`));
      const expected = expectedItems(command, data);
      const firsts = expected.map((item) => item.first);
      const total = totalOf(await text(page, `#${command}-counter`));
      const itemOf = async () => ({ number: await value(page, `#${command}-item-number`),
        of: await text(page, `#${command}-item-of`) });
      checkSame(await itemOf(), { number: '1', of: `of ${expected.length}: ${expected[0].label}` },
        `${command}: the item control shows the first item of ${expected.length}, named as the JSON names it`);
      // The binary run's 1,025 integers are walked in part: the first ones
      // by button, then from the end back.
      const many = expected.length > 40;
      const forward = await pressAll(page, command, `#${command}-item-next`, many ? 25 : Infinity);
      checkSame(forward, firsts.slice(1, 1 + forward.length),
        `${command}: Next item lands on the first step of each item in turn${many ? ' (the first 25)' : ''}`);
      if (!many) check(forward.length === expected.length - 1, `${command}: Next item stops at the last item`);
      await page.focus(`#${command}-lines`);
      await page.keyboard.press('End');
      const shown = await itemOf();
      checkSame(shown, { number: String(expected.length), of: `of ${expected.length}: ${expected[expected.length - 1].label}` },
        `${command}: at the last step the control shows the last item`);
      const backward = await pressAll(page, command, `#${command}-item-back`, many ? 25 : Infinity);
      checkSame(backward, firsts.slice(0, -1).reverse().slice(0, backward.length),
        `${command}: Previous item from the last step lands on each item before in turn`);
      // From inside an item, one that has more than one step.
      const long = expected.findIndex((item, k) => k > 0 && (k + 1 < firsts.length ? firsts[k + 1] : total) - item.first > 1);
      if (long > 0) {
        await toStep(page, command, firsts[long] + 1);
        await page.focus(`#${command}-lines`);
        await page.keyboard.press('[');
        check(await at(page, command) === firsts[long - 1],
          `${command}: [ from the second step of item ${long + 1} goes to item ${long}'s first step`);
        await page.keyboard.press(']');
        await page.keyboard.press(']');
        check(await at(page, command) === firsts[long + 1 < firsts.length ? long + 1 : long],
          `${command}: ] twice from there goes to item ${long + 2}'s first step`);
      }
      // The item number: a good one jumps, a bad one says why and moves nothing.
      const target = Math.min(expected.length, many ? 1000 : 3);
      await page.click(`#${command}-item-number`, { clickCount: 3 });
      await page.keyboard.type(String(target));
      await page.keyboard.press('Enter');
      check(await at(page, command) === firsts[target - 1] &&
        (await itemOf()).of === `of ${expected.length}: ${expected[target - 1].label}`,
      `${command}: item number ${target} and Enter go to its first step, step ${firsts[target - 1] + 1}`,
      JSON.stringify(await itemOf()));
      const before = await at(page, command);
      for (const [typed, says] of [['0', 'out of range'], [String(expected.length + 1), 'out of range'],
        ['2.5', 'not a whole number'], ['two', 'not a whole number'], ['', 'empty']]) {
        await page.click(`#${command}-item-number`, { clickCount: 3 });
        await page.keyboard.press('Backspace');
        if (typed) await page.keyboard.type(typed);
        await page.keyboard.press('Enter');
        const problem = await text(page, `#${command}-item-problem`);
        check(problem.startsWith('The item number') && problem.includes(says) && await at(page, command) === before &&
          await page.$eval(`#${command}-item-number`, (i) => i.getAttribute('aria-invalid') === 'true'),
        `${command}: the item number "${typed}" is refused (${says}) and the step stays`, problem);
      }
      await page.keyboard.press('Backspace');
      await page.keyboard.type('1');
      check(await text(page, `#${command}-item-problem`) === '', `${command}: typing again clears the message`);
      await page.keyboard.press('Enter');
      check(await at(page, command) === 0, `${command}: item number 1 goes back to the first step`);
      const nodes = await page.$eval(`#panel-${command} .walk`, (w) => w.querySelectorAll('*').length);
      check(nodes < 20, `${command}: the item control is a few elements for ${expected.length} items (${nodes})`);
    });
  }

  await group('avl: Next and Previous rotation land on the steps whose insertion rotated', async () => {
    await page.click('#tab-avl');
    const data = await recorded(page, 'avl', await value(page, '#avl-input'));
    const rotations = data.steps.flatMap((s, k) => (s.rotation ? [k] : []));
    check(rotations.length >= 2, `the built-in keys make ${rotations.length} rotations`);
    checkSame(await page.$eval('#avl-mark-next', (b) => [b.textContent, b.closest('.marks').hidden]),
      ['Next rotation', false], 'the AVL tab has a Next rotation button');
    await toStep(page, 'avl', 0);
    const forward = await pressAll(page, 'avl', '#avl-mark-next');
    checkSame(forward, rotations, 'Next rotation visits every rotation in turn, then stops');
    for (const k of forward.slice(-1)) {
      const view = await page.evaluate(readStep, 'avl');
      const { rotation, at: node, lifted } = data.steps[k];
      check(view.caption.includes(`${rotation} at ${node}`) &&
        view.circles.some((c) => c.classes.includes('lifted') && c.label === String(lifted)),
      `the last rotation's step draws ${rotation} at ${node} lifting ${lifted}`, view.caption);
    }
    await page.focus('#avl-lines');
    await page.keyboard.press('End');
    const before = rotations.filter((r) => r < data.steps.length - 1).reverse();
    const back = [];
    for (let k = 0; k < before.length + 1; k++) {
      await page.keyboard.press('{');
      back.push(await at(page, 'avl'));
    }
    checkSame(back, [...before, rotations[0]], '{ from the last step visits the rotations before it backwards, then stays');
    await page.keyboard.press('}');
    check(await at(page, 'avl') === rotations[1], '} goes to the next rotation');
    for (const command of ['dijkstra', 'convert', 'binary']) {
      check(await page.$eval(`#${command}-mark-next`, (b) => b.closest('.marks').hidden),
        `the ${command} tab shows no rotation buttons`);
    }
  });

  await group('Next and Previous call walk the step\'s calls in the code pane', async () => {
    await page.click('#tab-dijkstra');
    const data = await recorded(page, 'dijkstra', await value(page, '#dijkstra-input'));
    const k = data.steps.findIndex((s) => s.calls.length >= 4);
    const calls = data.steps[k].calls;
    await toStep(page, 'dijkstra', k);
    const seen = [];
    const look = async () => {
      const view = await page.evaluate(readStep, 'dijkstra');
      return { pressed: view.code.pressed, name: (view.code.function || '').split(' ')[0],
        of: await text(page, '#dijkstra-call-of') };
    };
    let view = await look();
    const main = view.pressed;
    check(main >= 0 && view.name === calls[main].name, `step ${k + 1} opens at its call ${calls[main].name}`);
    await page.click('#dijkstra-call-back');
    view = await look();
    check(view.pressed === main - 1 && view.name === calls[main - 1].name &&
      view.of === `call ${main} of ${calls.length}`,
    `Previous call marks call ${main} and shows ${calls[main - 1].name}`, JSON.stringify(view));
    while (!await disabled(page, '#dijkstra-call-back')) await page.click('#dijkstra-call-back');
    await page.focus('#dijkstra-lines');
    seen.push((await look()).name);
    for (let c = 1; c < calls.length + 1; c++) {
      await page.keyboard.press('.');
      seen.push((await look()).name);
    }
    checkSame(seen, [...calls.map((c) => c.name), calls[calls.length - 1].name],
      '. walks the step\'s calls from the first in the order they ran, and stops at the last');
    check(await disabled(page, '#dijkstra-call-next') && await at(page, 'dijkstra') === k,
      'past the last call Next call is off and the step stays');
    await page.keyboard.press(',');
    check((await look()).name === calls[calls.length - 2].name, ', goes back a call');
  });
}
