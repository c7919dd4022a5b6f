// The parts of the page's libraries from npm (package.json) the modules
// use, as they are declared here: the libraries are installed into the
// build folder, where tsc does not look.

declare module 'gifenc' {
  /** A palette: colours as [r, g, b] (or [r, g, b, a]) bytes. */
  export type Palette = number[][];
  export interface FrameOptions {
    palette?: Palette;
    /** in ms; the file keeps hundredths of a second */
    delay?: number;
    /** 0 loops for ever, -1 plays once */
    repeat?: number;
    transparent?: boolean;
    transparentIndex?: number;
    dispose?: number;
    first?: boolean;
  }
  export interface Encoder {
    writeFrame(index: Uint8Array, width: number, height: number, options?: FrameOptions): void;
    finish(): void;
    bytes(): Uint8Array;
    bytesView(): Uint8Array;
  }
  export function GIFEncoder(options?: { auto?: boolean; initialCapacity?: number }): Encoder;
  export function quantize(rgba: Uint8Array | Uint8ClampedArray, maxColors: number,
    options?: { format?: 'rgb565' | 'rgb444' | 'rgba4444'; oneBitAlpha?: boolean | number }): Palette;
  /** The index of the colour of palette nearest to colour (in RGB). */
  export function nearestColorIndex(palette: Palette, colour: number[]): number;
}

declare module 'fflate' {
  /** Called with each piece of the archive as it is written, or an error. */
  export type AsyncFlateStreamHandler = (error: Error | null, data: Uint8Array, final: boolean) => void;
  /** A file stored in the archive as it is. */
  export class ZipPassThrough {
    constructor(filename: string);
    filename: string;
    mtime?: Date | string | number;
    push(chunk: Uint8Array, final?: boolean): void;
  }
  export class Zip {
    constructor(handler?: AsyncFlateStreamHandler);
    add(file: ZipPassThrough): void;
    end(): void;
  }
}
