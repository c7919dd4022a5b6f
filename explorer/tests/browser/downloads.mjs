// The page's downloads, caught: the browser saves each into one folder of
// the test's output, and a test waits for the next one under the name the
// page gave it, or sees that none began.
import fs from 'node:fs';
import path from 'node:path';
import { browser, outDir } from './harness.mjs';

export const saved = path.join(outDir, 'saved-drawings');

// The browser's downloads go to saved, each under a name of its own; every
// download that begins is counted.
let session = null;
let begun = 0;
export async function keepDownloads() {
  if (session) return;
  fs.mkdirSync(saved, { recursive: true });
  session = await browser.target().createCDPSession();
  session.on('Browser.downloadWillBegin', () => { begun++; });
  await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: saved, eventsEnabled: true });
}

// How many downloads have begun so far.
export const downloadsBegun = () => begun;

// The file the next download writes, once it is written, under the name
// the page gave it (after the label, when given).
export function nextDownload(label = '') {
  return new Promise((resolve, reject) => {
    let name = null;
    const begin = (event) => { name = event.suggestedFilename; };
    const progress = (event) => {
      if (event.state === 'inProgress') return;
      done();
      if (event.state !== 'completed') {
        reject(new Error(`the download of ${name} was ${event.state}`));
        return;
      }
      const file = path.join(saved, `${label}${name}`);
      fs.renameSync(path.join(saved, event.guid), file);
      resolve({ name, file });
    };
    const timer = setTimeout(() => { done(); reject(new Error('no download began within 30 s')); }, 30000);
    const done = () => {
      clearTimeout(timer);
      session.off('Browser.downloadWillBegin', begin);
      session.off('Browser.downloadProgress', progress);
    };
    session.on('Browser.downloadWillBegin', begin);
    session.on('Browser.downloadProgress', progress);
  });
}
