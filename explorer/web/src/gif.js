// An animated GIF written frame by frame (by gifenc), looping for ever.
// The first frame is whole; each later one holds only the pixels that
// changed since the frame before, the rest transparent over it, so that a
// step whose few marks move costs little. Each frame has a palette of its
// own of up to 255 colours (and the transparent one) for its changed
// pixels, in which the flat colours (the paper above all) are exact: a
// pixel repainted in one of them leaves no trace of what was there.
import { GIFEncoder, quantize, nearestColorIndex } from 'gifenc';

/** A frame left in place under the next, which shows through its transparent pixels. */
const KEEP = 1;

/** How many of a frame's most common colours its palette holds exactly: the paper, the ink, the fills. */
const COMMON = 48;

/**
 * A palette of at most most colours for RGBA pixels, and each pixel's
 * index in it: their very colours when they have so few; else their most
 * common colours exactly and gifenc's quantiser's for the rest (the
 * smoothed edges), each pixel given the nearest by its full colour (gifenc's
 * own mapping goes by 16-bit colour, which can give the paper a near white
 * that stays as a stain where a mark was).
 * @param {Uint8ClampedArray} pixels
 * @param {number} most
 * @returns {{ palette: number[][], index: Uint8Array }}
 */
function paletteOf(pixels, most) {
  /** @type {Map<number, number>} each colour, 0xRRGGBB, and how many pixels have it */
  const counts = new Map();
  for (let at = 0; at < pixels.length; at += 4) {
    const rgb = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    counts.set(rgb, (counts.get(rgb) || 0) + 1);
  }
  /** @param {number} rgb */
  const colour = (rgb) => [rgb >> 16, (rgb >> 8) & 255, rgb & 255];
  const palette = counts.size <= most ? [...counts.keys()].map(colour)
    : [...[...counts].sort((a, b) => b[1] - a[1]).slice(0, COMMON).map(([rgb]) => colour(rgb)),
      ...quantize(pixels, most - COMMON)];
  /** @type {Map<number, number>} */
  const nearest = new Map();
  const index = new Uint8Array(pixels.length / 4);
  for (let p = 0, at = 0; at < pixels.length; p++, at += 4) {
    const rgb = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    let n = nearest.get(rgb);
    if (n === undefined) nearest.set(rgb, n = nearestColorIndex(palette, colour(rgb)));
    index[p] = n;
  }
  return { palette, index };
}

/**
 * A GIF being written, its frames all of one size.
 * @returns {{ frame: (image: ImageData, delay: number) => void, bytes: () => Uint8Array<ArrayBuffer> }}
 */
export function gifWriter() {
  const gif = GIFEncoder();
  /** @type {Uint8ClampedArray | null} the last frame's pixels as given */
  let last = null;
  return {
    /**
     * Adds a frame shown for delay hundredths of a second.
     * @param {ImageData} image
     * @param {number} delay
     */
    frame({ data, width, height }, delay) {
      if (!last) {
        const { palette, index } = paletteOf(data, 256);
        gif.writeFrame(index, width, height, { palette, delay: delay * 10, dispose: KEEP });
        last = data.slice();
        return;
      }
      /** @type {number[]} */
      const changed = [];
      for (let p = 0, at = 0; at < data.length; p++, at += 4) {
        if (data[at] !== last[at] || data[at + 1] !== last[at + 1] || data[at + 2] !== last[at + 2] ||
          data[at + 3] !== last[at + 3]) changed.push(p);
      }
      const pixels = new Uint8ClampedArray(Math.max(1, changed.length) * 4);
      changed.forEach((p, n) => pixels.set(data.subarray(p * 4, p * 4 + 4), n * 4));
      const { palette, index: colours } = paletteOf(pixels, 255);
      const clear = palette.length;
      const index = new Uint8Array(width * height).fill(clear);
      changed.forEach((p, n) => { index[p] = colours[n]; });
      gif.writeFrame(index, width, height, { palette: [...palette, [0, 0, 0]], delay: delay * 10, dispose: KEEP,
        transparent: true, transparentIndex: clear });
      last.set(data);
    },
    /** The file, once every frame is in. */
    bytes() {
      gif.finish();
      return /** @type {Uint8Array<ArrayBuffer>} */ (gif.bytes());
    },
  };
}
