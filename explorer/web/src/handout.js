// The printable page of many steps: the input, the legend and each
// step's drawing and note, light as paper is even when the page is dark.
import { el, find } from './dom.js';
import { styledCopy } from './styled.js';

/** @typedef {import('./types').Panel} Panel */

/** @param {string} text */
const escaped = (text) => text.replace(/[&<>"]/g, (c) => `&${{ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot' }[c]};`);

/**
 * One page with the legend and the drawing and note of each step from
 * first on (every step, or a range of them), to print as a handout:
 * light, as paper is, in a dark page too.
 * @param {Panel} panel
 * @param {string[]} drawings drawn in the light look
 * @param {number} first the step of the first drawing, from 0
 */
export function printablePage(panel, drawings, first) {
  const tab = find(document, `#tab-${panel.command} .long`).textContent || panel.command;
  const probe = el(document.body, 'div', { class: 'light-look' });
  const body = getComputedStyle(probe);
  const [ink, paper] = [body.color, body.backgroundColor];
  probe.remove();
  // The legend as the light look draws it.
  const { legend } = panel.view;
  legend.classList.add('light-look');
  const samples = styledCopy(legend);
  legend.classList.remove('light-look');
  samples.removeAttribute('id');
  samples.removeAttribute('class');
  const total = panel.steps.length;
  const steps = drawings.map((drawing, n) => {
    const k = first + n;
    const step = panel.steps[k];
    const note = step.list
      ? `<p>${escaped(step.list[0])}</p><ul>${step.list[1].map((item) => `<li>${escaped(item)}</li>`).join('')}</ul>`
      : `<p>${escaped(step.note)}</p>`;
    return `<section><h2>Step ${k + 1} of ${total}</h2><div class="note">${note}</div>\n${drawing}</section>`;
  });
  const input = panel.ran ? panel.ran.text : '';
  const which = drawings.length === total ? 'every step' : `steps ${first + 1} to ${first + drawings.length}`;
  return `<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Explorer: ${escaped(tab)}, ${which}</title>` +
    `<style>:root{color-scheme:light}body{margin:1.5rem;font:14px/1.45 system-ui,sans-serif;color:${ink};` +
    `background:${paper}}` +
    'h1{font-size:1.3rem}h2{font-size:1rem;margin:0 0 .3rem}section{break-inside:avoid;margin:0 0 1.5rem}' +
    '.note{font-family:ui-monospace,monospace}.note p,.note ul{margin:0 0 .4rem}svg{display:block;max-width:100%;height:auto}' +
    '.legend{list-style:none;padding:0;margin:0 0 1.5rem;display:flex;flex-wrap:wrap;gap:.3rem 1.2rem}' +
    '.legend li{display:flex;align-items:center;gap:.4rem}.legend svg{width:34px;height:18px}' +
    'pre{white-space:pre-wrap}*{print-color-adjust:exact;-webkit-print-color-adjust:exact}</style></head>\n<body>' +
    `<h1>Explorer: ${escaped(tab)}, ${which}</h1><h2>The input</h2><pre>${escaped(input)}</pre>\n` +
    `<h2>What the marks mean</h2><ul class="legend">${samples.innerHTML}</ul>\n${steps.join('\n')}` +
    '\n</body></html>\n';
}
