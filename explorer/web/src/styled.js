// A copy of drawn marks with the look the page gives them written into
// each one's style attribute, so it reads as shown (light or dark) away
// from the page's rules: in a saved file, or as the ghost of a mark that
// a step changes while the step moves.

// Each property written into a copy, with the value it has when nothing
// sets it (left out, to keep the files small).
const PAINT = [['fill', 'rgb(0, 0, 0)'], ['fill-opacity', '1'], ['stroke', 'none'], ['stroke-width', '1px'],
  ['stroke-dasharray', 'none'], ['stroke-opacity', '1'], ['opacity', '1'], ['visibility', 'visible']];
const TEXT = [...PAINT, ['font-family', ''], ['font-size', ''], ['font-weight', '400'], ['font-style', 'normal'],
  ['text-anchor', 'start'], ['dominant-baseline', 'auto'], ['paint-order', 'normal']];
const GROUP = [['opacity', '1']];
/** @type {Record<string, string[][]>} */
const LOOKS = { circle: PAINT, rect: PAINT, path: PAINT, line: PAINT, polyline: PAINT, polygon: PAINT,
  ellipse: PAINT, text: TEXT, g: GROUP };

/**
 * A copy of element and what it holds, each mark's look in its style
 * attribute; what the page does not display is left out, or with keep
 * kept as not displayed (so the copy has the marks' very shape). A whole
 * drawing's own style (its size on the page) is not copied.
 * @template {Element} E
 * @param {E} element
 * @param {boolean} [keep]
 * @returns {E}
 */
export function styledCopy(element, keep = false) {
  const copy = /** @type {E} */ (element.cloneNode(true));
  const whole = element.localName === 'svg';
  const from = [...(whole ? [] : [element]), ...element.querySelectorAll('*')];
  const to = [...(whole ? [] : [copy]), ...copy.querySelectorAll('*')];
  /** @type {Element[]} */
  const hidden = [];
  from.forEach((mark, k) => {
    const style = getComputedStyle(mark);
    if (style.display === 'none') {
      if (keep) to[k].setAttribute('style', 'display:none');
      else hidden.push(to[k]);
      return;
    }
    const look = (LOOKS[mark.localName] || []).map(([name, initial]) => {
      const value = style.getPropertyValue(name);
      return value && value !== initial ? `${name}:${value}` : '';
    }).filter(Boolean).join(';');
    if (look) to[k].setAttribute('style', look);
    else to[k].removeAttribute('style');
  });
  for (const mark of hidden) mark.remove();
  if (whole) copy.removeAttribute('style');
  return copy;
}
