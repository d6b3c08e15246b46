// The browser build as a player meets it, in headless Chromium: the page loads and draws,
// the autoplay bot scores, a finger on the start button starts a run, the best score
// survives a reload, and two tabs never overwrite each other's progress. Prints the figures it
// measured; exits non-zero on the first failure.
//   node smoke.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { PHONE, check, launch, open as openPage, picture, sleep, state, waitFor } from './lib.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) throw new Error('usage: smoke.mjs URL OUT_DIR');
fs.mkdirSync(outDir, { recursive: true });

// The storage messages are printed too: they say which tab owns the stored progress.
async function open(browser, query, beforeLoad) {
  const page = await openPage(browser, url + query, { ...PHONE, deviceScaleFactor: 2 }, async (p) => {
    if (beforeLoad) await p.evaluateOnNewDocument(beforeLoad);
    p.on('console', (m) => { if (m.text().startsWith('storage:')) console.log('  console: ' + m.text()); });
  });
  return page;
}

// Until a write to IndexedDB that began after this call has finished, so that every store made
// before it is on disk. A write under way when a store is made may have copied the files before
// it: a request during it only queues one more, so two rounds of request-and-wait always see a
// write that began after the call complete.
async function persisted(page) {
  for (let round = 0; round < 2; ++round) {
    const before = await page.evaluate(() => { const n = Module.shardwickSyncs; Module.shardwickPersist(); return n; });
    await page.waitForFunction((n) => Module.shardwickSyncs > n, { timeout: 60000, polling: 100 }, before);
  }
}

async function autoplay(browser) {
  console.log('autoplay:');
  const page = await open(browser, '?--autoplay&--seed=3');
  const first = await waitFor(page, 'the first frame is drawn', (s) => s.frame >= 1, 90000);
  const loadMs = await page.evaluate(() => Module.shardwickFirstFrame);
  check(first.frame >= 1, `first frame ${loadMs.toFixed(0)} ms after the page began loading`);
  const a = await waitFor(page, 'the bot has started a run that scores', (s) => s.isStartGame && s.score > 0, 60000);
  const t0 = Date.now();
  await sleep(3000);
  const b = await state(page);
  const fps = (b.frame - a.frame) / ((Date.now() - t0) / 1000);
  check(b.frame > a.frame, `frames advance: ${a.frame} -> ${b.frame} (${fps.toFixed(1)} frames per second)`);
  check(b.score > a.score, `the score grows: ${a.score} -> ${b.score}`);
  const png = await page.screenshot({ path: path.join(outDir, 'autoplay.png') });
  const seen = await picture(page, png);
  check(seen.colours > 40 && seen.lit > 0.5,
        `the screenshot shows the field (${seen.colours} colours, ${(seen.lit * 100).toFixed(0)}% lit)`);
  await page.close();
  return { loadMs, fps };
}

// A finger on the start button, then no throws: the run ends by itself and stores a best score.
async function touchRun(browser) {
  console.log('touch:');
  const page = await open(browser, '?--seed=5');
  const menu = await waitFor(page, 'the menu shows its start button', (s) => s.targets && s.targets.startButton, 90000);
  await sleep(1500);
  const [x, y] = (await state(page)).targets.startButton;
  check(!menu.isStartGame, 'the menu is up before the tap');
  await page.touchscreen.tap(x, y);
  await waitFor(page, 'the tap at the start button starts a run', (s) => s.isStartGame, 15000);
  check(true, `a tap at the start button (${x}, ${y}) starts a run`);
  // Headless Chromium lets sound start without a gesture, so only the end state is seen here.
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audio === 'running', `the sound is on after the first touch (${audio})`);
  // Two fingers down at once, each on its own throw button: each release throws to its side.
  const s = await state(page);
  check(s.targets.leftB && s.targets.rightB, 'the throw buttons are on the page');
  await page.evaluate(() => { Module.shardwickHistory = []; });
  const session = await page.target().createCDPSession();
  const l = { x: s.targets.leftB[0], y: s.targets.leftB[1], id: 1 };
  const r = { x: s.targets.rightB[0], y: s.targets.rightB[1], id: 2 };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [l] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [l, r] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [r] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => {
    const stars = Module.shardwickHistory.flatMap((h) => h.stars);
    return stars.some((st) => st.x < -0.3) && stars.some((st) => st.x > 0.3);
  }, { timeout: 5000, polling: 50 }).catch(() => {});
  const flown = await page.evaluate(() => Module.shardwickHistory.flatMap((h) => h.stars));
  check(flown.some((st) => st.x < -0.3) && flown.some((st) => st.x > 0.3),
        'two fingers held together on both throw buttons throw a star each way');
  await page.screenshot({ path: path.join(outDir, 'touch-run.png') });
  const ended = await waitFor(page, 'the untended run ends', (st) => !st.isStartGame && st.bestScore > 0, 180000);
  await persisted(page);
  check(ended.bestScore > 0, `the run ended with best score ${ended.bestScore}`);
  await page.reload({ waitUntil: 'load' });
  const again = await waitFor(page, 'the reloaded page draws', (st) => st.frame >= 1, 90000);
  check(again.bestScore === ended.bestScore, `a reload keeps the best score (${again.bestScore})`);
  await corruptStore(page, ended.bestScore);
  await offline(page);
  await page.close();
}

// A prefs.json that cannot be parsed, persisted to IndexedDB as it is: the next start sets it
// aside under another name and plays on from the backup. The sound button stores once more
// first, so the backup is a generation that holds the best score (a store that would change
// neither file is not made, so the backup may be a store behind).
async function corruptStore(page, best) {
  await waitFor(page, 'the start-up stores are persisted', () => true, 1000);
  const sound = (await state(page)).sound;
  await tapTarget(page, 'soundButton');
  await waitFor(page, 'the tap turns the sound over', (s) => s.sound === !sound, 60000);
  await persisted(page);
  await page.evaluate(() => Module.FS.writeFile(Module.shardwickDataDir + '/prefs.json', '{"SV": "{\\"bestSc'));
  await persisted(page);
  await page.reload({ waitUntil: 'load' });
  const st = await waitFor(page, 'the page with a corrupt store draws', (s) => s.frame >= 1, 90000);
  const files = await page.evaluate(() => Module.FS.readdir(Module.shardwickDataDir));
  check(files.some((f) => f.startsWith('prefs.json.corrupt-')), `the corrupt file is set aside (${files.join(' ')})`);
  check(st.bestScore === best, `the backup's best score is used (${st.bestScore})`);
}

// The service worker has kept every file: with the network gone the page still starts, and
// Chromium finds the manifest good enough to install.
async function offline(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.target().createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        'the page can be installed' + installabilityErrors.map((e) => ' ' + e.errorId).join(','));
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'the page draws offline', (s) => s.frame >= 1, 90000);
  check(true, 'with no network the page starts from the service worker\'s cache');
  await page.setOfflineMode(false);
}

async function tapTarget(page, name) {
  await page.bringToFront();
  await waitFor(page, `${name} is on the page`, (st) => st.targets && st.targets[name], 30000);
  await sleep(1500);  // the menu slides in first
  const s = await state(page);
  const [x, y] = s.targets[name];
  const before = s.sound;
  await page.touchscreen.tap(x, y);
  return waitFor(page, `the tap at ${name} is seen`, (st) => st.sound !== before, 60000);
}

const syncs = (page) => page.evaluate(() => Module.shardwickSyncs);

// Two tabs on the same stored progress: the second plays without storing and says so; when
// the first closes, the second starts again from what the first stored, then stores itself.
async function twoTabs(browser) {
  console.log('two tabs:');
  const a = await open(browser, '?--seed=7');
  await waitFor(a, 'the first tab shows its menu', (s) => s.targets && s.targets.soundButton, 90000);
  check(await a.evaluate(() => Module.shardwickOwner === true), 'the first tab owns the stored progress');
  const b = await open(browser, '?--seed=8');
  await waitFor(b, 'the second tab shows its menu', (s) => s.targets && s.targets.soundButton, 90000);
  const notice = await b.evaluate(() => Module.shardwickOwner === false && document.getElementById('notice').textContent);
  check(notice && /another tab/.test(notice), `the second tab plays without storing and says so ("${notice}")`);
  // The first tab changes what is stored; the second, still on the old copy, changes it back twice.
  const s0 = (await state(a)).sound;
  await tapTarget(a, 'soundButton');
  await waitFor(a, 'the tap turns the sound over', (s) => s.sound === !s0, 60000);
  await persisted(a);
  await tapTarget(b, 'soundButton');
  await tapTarget(b, 'soundButton');
  await sleep(500);
  check((await syncs(b)) === 0 && (await state(b)).sound === s0, 'the second tab\'s taps store nothing');
  const restarted = b.waitForNavigation({ waitUntil: 'load', timeout: 60000 });
  await a.close();
  await b.bringToFront();
  // It starts again: a fresh page that owns the store and shows the first tab's setting.
  await restarted;
  await b.waitForFunction(() => Module.shardwickOwner === true, { timeout: 60000, polling: 200 });
  const taken = await waitFor(b, 'the second tab has started again', (s) => s.targets && s.targets.soundButton, 90000);
  check(taken.sound === !s0, `the second tab took over and started from what the first stored (sound ${taken.sound})`);
  const shown = await b.evaluate(() => getComputedStyle(document.getElementById('notice')).display);
  check(shown === 'none', 'the notice is gone once it owns the stored progress');
  // A write to IndexedDB already under way (the online service's retries store too) may end
  // after the tap without the tap's store in it: wait for one that began after the tap.
  await tapTarget(b, 'soundButton');
  await waitFor(b, 'the tap turns the sound back', (s) => s.sound === s0, 60000);
  await persisted(b);
  await b.reload({ waitUntil: 'load' });
  const kept = await waitFor(b, 'the reloaded tab draws', (s) => s.targets && s.targets.soundButton, 90000);
  check(kept.sound === s0, `what the second tab stored once it owned the store is kept (sound ${kept.sound})`);
  await b.close();
}

// A browser without the Web Locks API: the heartbeat in localStorage settles the owner, and the
// owner's closing hands the store over just the same.
async function twoTabsWithoutLocks(browser) {
  console.log('two tabs without Web Locks:');
  const noLocks = () => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  const a = await open(browser, '?--seed=7', noLocks);
  await waitFor(a, 'the first tab draws', (s) => s.frame >= 1, 90000);
  check(await a.evaluate(() => navigator.locks === undefined && Module.shardwickOwner === true),
        'the first tab owns the stored progress');
  const b = await open(browser, '?--seed=8', noLocks);
  await waitFor(b, 'the second tab draws', (s) => s.frame >= 1, 90000);
  check(await b.evaluate(() => Module.shardwickOwner === false), 'the second tab does not');
  const restarted = b.waitForNavigation({ waitUntil: 'load', timeout: 60000 });
  await a.close();
  await b.bringToFront();
  await restarted;
  await b.waitForFunction(() => Module.shardwickOwner === true, { timeout: 60000, polling: 200 });
  check(true, 'once the first closes, the second starts again and owns it');
  await b.close();
}

const browser = await launch();
let code = 0;
try {
  const figures = await autoplay(browser);
  await touchRun(browser);
  await twoTabs(browser);
  await twoTabsWithoutLocks(browser);
  console.log(`web smoke: passed; first frame ${figures.loadMs.toFixed(0)} ms, ${figures.fps.toFixed(1)} fps under SwiftShader`);
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
