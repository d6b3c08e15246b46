// A shared run's link, index.html#replay=...: the page plays the run first, to the very score
// the native game ended it with, and then the game is the player's own, untouched by it.
//   node replay.mjs URL OUT_DIR RUN_STATE   (RUN_STATE: the native game's --state-out after Share)
import fs from 'node:fs';
import path from 'node:path';
import { PHONE, check, launch, open, waitFor } from './lib.mjs';

const [url, outDir, runState] = process.argv.slice(2);
if (!url || !outDir || !runState) throw new Error('usage: replay.mjs URL OUT_DIR RUN_STATE');
const run = JSON.parse(fs.readFileSync(runState, 'utf8'));
const shared = run.shares.length === 1 && /#replay=[A-Za-z0-9_-]+/.exec(run.shares[0].text);
if (!shared) throw new Error('web replay: the native run shared no link: ' + JSON.stringify(run.shares));

const browser = await launch();
let code = 0;
try {
  console.log('replay link:');
  const page = await open(browser, url + shared[0], PHONE);
  const playing = await waitFor(page, 'the shared run plays', (s) => s.watching && s.isStartGame, 90000);
  check(playing.watching, `the link's run plays first (${shared[0].length - 8} characters of replay)`);
  const ended = await waitFor(page, 'the shared run ends', (s) => s.watching && s.lastScore !== null, 90000);
  check(ended.lastScore === run.lastScore, `it ends with the native run's score (${ended.lastScore})`);
  await page.screenshot({ path: path.join(outDir, 'replay-end.png') });
  const own = await waitFor(page, 'the player\'s own game comes', (s) => !s.watching, 30000);
  check(!own.isStartGame && own.lastScore === null && own.bestScore === 0,
        'then the menu of the player\'s own game, which the watched run did not touch');
  await page.close();
  console.log('web replay: passed');
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
