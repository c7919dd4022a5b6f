// An animated GIF written frame by frame (by gifenc): each frame the
// pixels of a canvas, with a palette of its own of up to 256 colours, so
// that a drawing's few flat colours and their smoothed edges keep close
// to what the page shows. It loops for ever.
import { GIFEncoder, quantize, applyPalette } from 'gifenc';

/**
 * A GIF being written.
 * @returns {{ frame: (image: ImageData, delay: number) => void, bytes: () => Uint8Array<ArrayBuffer> }}
 */
export function gifWriter() {
  const gif = GIFEncoder();
  return {
    /**
     * Adds a frame shown for delay hundredths of a second.
     * @param {ImageData} image
     * @param {number} delay
     */
    frame(image, delay) {
      const palette = quantize(image.data, 256);
      gif.writeFrame(applyPalette(image.data, palette), image.width, image.height, { palette, delay: delay * 10 });
    },
    /** The file, once every frame is in. */
    bytes() {
      gif.finish();
      return /** @type {Uint8Array<ArrayBuffer>} */ (gif.bytes());
    },
  };
}
