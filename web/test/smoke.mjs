// The browser build as a player meets it, in headless Chromium: the page loads and draws,
// the autoplay bot scores, a finger on the start button starts a run, and the best score
// survives a reload. Prints the figures it measured; exits non-zero on the first failure.
//   node smoke.mjs URL OUT_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) throw new Error('usage: smoke.mjs URL OUT_DIR');
fs.mkdirSync(outDir, { recursive: true });
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium found');
}

const began = Date.now();
function check(ok, what) {
  if (!ok) throw new Error('web smoke: ' + what);
  console.log(`  ok (${((Date.now() - began) / 1000).toFixed(1)} s): ${what}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const state = (page) => page.evaluate(() => window.Module && Module.shardwickState);

async function waitFor(page, what, test, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (Date.now() - start > timeoutMs) {
      throw new Error(`web smoke: timed out after ${timeoutMs} ms waiting until ${what}; last state ` +
                      JSON.stringify(s && { time: s.time, frame: s.frame, score: s.score, isStartGame: s.isStartGame }));
    }
    await sleep(100);
  }
}

// Until a write to IndexedDB that began after this call has finished, so that every store made
// before it is on disk. A write under way when a store is made may have copied the files before
// it: a request during it only queues one more, so two rounds of request-and-wait always see a
// write that began after the call complete.
async function persisted(page) {
  for (let round = 0; round < 2; ++round) {
    const before = await page.evaluate(() => { const n = Module.shardwickSyncs; Module.shardwickPersist(); return n; });
    await page.waitForFunction((n) => Module.shardwickSyncs > n, { timeout: 10000 }, before);
  }
}

// How much of a screenshot is picture: distinct colours, and the share of pixels that are not
// the letterbox's black. A blank or frozen canvas has a handful of colours.
async function picture(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < d.length; i += 16) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      if (d[i] + d[i + 1] + d[i + 2] > 30) lit++;
    }
    return { colours: colours.size, lit: lit / (d.length / 16) };
  }, Buffer.from(png).toString('base64'));
}

async function open(browser, query) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('  console: ' + m.text()); });
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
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
// aside under another name and plays on from the backup.
async function corruptStore(page, best) {
  await waitFor(page, 'the start-up stores are persisted', () => true, 1000);
  const before = await page.evaluate(() => Module.shardwickSyncs);
  await page.evaluate(() => {
    Module.FS.writeFile(Module.shardwickDataDir + '/prefs.json', '{"SV": "{\\"bestSc');
    Module.shardwickPersist();
  });
  await page.waitForFunction((n) => Module.shardwickSyncs > n, { timeout: 10000 }, before);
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

const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shardwick-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--enable-unsafe-swiftshader', '--mute-audio', '--hide-scrollbars',
  `--user-data-dir=${dataDir}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// The flags above say headless themselves; puppeteer adds none of its own.
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: false, args, protocolTimeout: 120000 });
let code = 0;
try {
  const figures = await autoplay(browser);
  await touchRun(browser);
  console.log(`web smoke: passed; first frame ${figures.loadMs.toFixed(0)} ms, ${figures.fps.toFixed(1)} fps under SwiftShader`);
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await browser.close();
  fs.rmSync(dataDir, { recursive: true, force: true });
}
process.exit(code);
