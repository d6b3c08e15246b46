// The browser build served by the games server itself, held as a phone: with no setting it
// signs in to the server it came from, and its leaderboard screen shows the world board with
// the run that a native game sent before. Exits non-zero on the first failure.
//   node online.mjs URL OUT_DIR NAME SCORE   (NAME and SCORE: the native player's entry)
import fs from 'node:fs';
import path from 'node:path';
import { centre, check, finger, launch, open, picture, sleep, waitFor } from './lib.mjs';

const [url, outDir, name, score] = process.argv.slice(2);
if (!url || !outDir || !name || !score) throw new Error('usage: online.mjs URL OUT_DIR NAME SCORE');
fs.mkdirSync(outDir, { recursive: true });

const browser = await launch();
let code = 0;
try {
  const page = await open(browser, url + 'index.html?--seed=5');
  const signed = await waitFor(page, 'the page signs in to the server it came from',
                               (s) => s.online && s.online.status === 'online', 90000);
  check(signed.online.server === new URL(url).origin, `signed in to ${signed.online.server} as ${signed.online.name}`);
  const menu = await waitFor(page, 'the menu is at rest', (s) => {
    const c = s.buttons && centre(s, 'leaderboardButton');
    return c && c.reachable;
  }, 30000);
  const at = centre(menu, 'leaderboardButton');
  await finger(page, at.x, at.y);
  const shown = await waitFor(page, 'the world board shows the native player',
                              (s) => s.overlay === 'leaderboard' && s.online.global.some((r) => r.name === name), 30000);
  const row = shown.online.global.find((r) => r.name === name);
  check(row.score === Number(score) && row.rank === 1, `the world board: #${row.rank} ${row.name} ${row.score}`);
  await sleep(500);
  const png = await page.screenshot({ path: path.join(outDir, 'web-leaderboard-online.png') });
  const seen = await picture(page, png);
  check(seen.colours > 20 && seen.lit > 0.5, `the screenshot shows the board (${seen.colours} colours)`);
  console.log(`web online: passed; ${name} ${score} on the page's world board`);
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
