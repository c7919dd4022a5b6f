// A zip of files stored as they are, written by fflate: each file's CRC
// and sizes follow its bytes, and the central directory names them all.
import { Zip, ZipPassThrough } from 'fflate';

/**
 * A zip archive of files stored uncompressed, every one dated date, as
 * the parts of a blob.
 * @param {{ name: string, bytes: Uint8Array }[]} files
 * @param {Date} date
 * @returns {Uint8Array<ArrayBuffer>[]}
 */
export function zipStored(files, date) {
  /** @type {Uint8Array<ArrayBuffer>[]} */
  const parts = [];
  const zip = new Zip((error, chunk) => {
    if (error) throw error;
    parts.push(/** @type {Uint8Array<ArrayBuffer>} */ (chunk));
  });
  for (const { name, bytes } of files) {
    const file = new ZipPassThrough(name);
    file.mtime = date;
    zip.add(file);
    file.push(bytes, true);
  }
  zip.end();
  return parts;
}
