// The browser build held as a phone: 390 x 844 CSS pixels at a pixel ratio of 3, touch only.
// Every button of every screen is pressed by a finger at its centre (read from the game's own
// state), the collection is opened and left, a run is paused and resumed, the phone is turned
// sideways and back; the state is read after each. The phone's own features are watched on the
// way: the vibration of a hit, the screen kept awake during a run only, the share sheet with
// the picture file (Chromium on Linux has none: a stand-in records what it is given), the
// sound and fullscreen started by the first touch. Exits non-zero on the first failure.
//   node phone.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { PHONE, centre, check, finger, launch, open, picture, sleep, state, waitFor } from './lib.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) throw new Error('usage: phone.mjs URL OUT_DIR');
fs.mkdirSync(outDir, { recursive: true });

// Every vibration the page asks for is kept (and still passed on to the browser); the screen
// wake lock is granted, as a phone's browser grants it to a visible page.
async function watchDevice(page) {
  await page.evaluateOnNewDocument(() => {
    window.shardwickVibrations = [];
    if (!navigator.vibrate) return;
    const vibrate = navigator.vibrate.bind(navigator);
    navigator.vibrate = (p) => { window.shardwickVibrations.push(p); return vibrate(p); };
  });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', { permissions: ['wakeLockScreen'], origin: new URL(url).origin });
}
const device = (page) => page.evaluate(() => {
  const d = Module.shardwickDevice;
  return { awake: d.awake, locked: !!(d.lock && !d.lock.released), tried: d.fullscreenTried, vibrations: window.shardwickVibrations };
});
async function waitDevice(page, what, test) {
  await page.waitForFunction((t) => {
    const d = Module.shardwickDevice;
    const locked = !!(d.lock && !d.lock.released);
    return t === 'awake' ? d.awake && locked : !d.awake && !locked;
  }, { timeout: 10000, polling: 50 }, test).catch(() => {});
  const d = await device(page);
  check(test === 'awake' ? d.awake && d.locked : !d.awake && !d.locked, `${what} (wake lock ${d.locked ? 'held' : 'released'})`);
}

const owned = (flags) => flags.filter(Boolean).length;
const menuAtRest = (s) => !s.isStartGame && s.menuInteractable && !s.overlay && !s.lootBoxMenu.shown;

// Presses the named button by finger once it takes touches, then waits for what it should do.
async function press(page, name, what, done, timeoutMs = 8000) {
  const ready = await waitFor(page, `${name} takes touches`, (s) => { const c = centre(s, name); return c && c.reachable; }, 15000);
  const at = centre(ready, name);
  await finger(page, at.x, at.y);
  const after = await waitFor(page, `${name} ${what}`, (s) => done(s, ready), timeoutMs);
  check(true, `${name} at (${at.x.toFixed(0)}, ${at.y.toFixed(0)}) ${what}`);
  return after;
}

async function menuScreen(page, browser) {
  console.log('menu:');
  await waitDevice(page, 'the menu lets the screen sleep', 'asleep');
  await press(page, 'soundButton', 'turns the sound off', (s, b) => s.sound !== b.sound);
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const first = await device(page);
  check(audio === 'running' && first.tried, `the first touch has the sound ${audio} and asked for fullscreen`);
  await press(page, 'soundButton', 'turns it on again', (s, b) => s.sound !== b.sound);
  await press(page, 'socialButton', 'opens the social page', (s, b) => s.openedUrls.length > b.openedUrls.length);
  // The social page opens in a tab of its own, in front: back to the game.
  for (const p of await browser.pages()) if (p !== page) await p.close();
  await page.bringToFront();
  for (const [button, overlay] of [['achievementsButton', 'achievements'], ['leaderboardButton', 'leaderboard'],
    ['shareButton', 'share'], ['videoButton', 'video']]) {
    await press(page, button, `opens the ${overlay} screen`, (s) => s.overlay === overlay);
    // The close button sits in the top band, where fingers once did nothing. The video closes
    // itself once it has played, unless the finger is quicker.
    const open = await waitFor(page, `the ${overlay} screen can be closed`, (s) => !s.overlay || centre(s, 'closeOverlay').reachable, 15000);
    if (open.overlay) await press(page, 'closeOverlay', `closes the ${overlay} screen`, (s) => !s.overlay, 20000);
    else check(overlay === 'video', 'the video closed itself when it had played');
    await waitFor(page, 'the menu is at rest', menuAtRest, 10000);
  }
}

// The picture file through the system's sheet where the browser can share files; the card
// where its sheet refuses.
async function share(page) {
  console.log('share:');
  await page.evaluate(() => {
    window.shardwickShared = [];
    window.shardwickShareRefuses = false;
    navigator.canShare = (data) => !!(data && data.files && data.files.length && data.files.every((f) => f.type === 'image/png'));
    navigator.share = async (data) => {
      const f = data.files[0];
      const head = new Uint8Array(await f.slice(0, 8).arrayBuffer());
      window.shardwickShared.push({ name: f.name, type: f.type, size: f.size, png: head[1] === 0x50 && head[2] === 0x4e && head[3] === 0x47, text: data.text });
      if (window.shardwickShareRefuses) throw new DOMException('not now', 'NotAllowedError');
    };
  });
  const s = await press(page, 'shareButton', 'hands the picture to the system\'s sheet', (t, b) => t.shares.length > b.shares.length && !t.overlay);
  // The sheet reads the file's bytes after the share call has returned.
  await page.waitForFunction(() => window.shardwickShared.length > 0, { timeout: 5000, polling: 50 }).catch(() => {});
  const given = await page.evaluate(() => window.shardwickShared);
  check(s.shares.at(-1).systemSheet && given.length === 1 && given[0].png && given[0].size > 1000 && given[0].text === s.shares.at(-1).text,
        `the sheet got ${given[0] && given[0].name} (${given[0] && given[0].size} bytes of PNG) with the text, and no card showed`);
  await page.evaluate(() => { window.shardwickShareRefuses = true; });
  await press(page, 'shareButton', 'shows the card when the sheet refuses', (t) => t.overlay === 'share');
  await press(page, 'closeOverlay', 'closes the card', (t) => !t.overlay, 20000);
  await page.evaluate(() => { delete navigator.share; delete navigator.canShare; });
  await waitFor(page, 'the menu is at rest', menuAtRest, 10000);
}

// Putting a skin on closes the collection: it is opened again, on the same page.
async function wear(page, name, worn, pageName) {
  await press(page, name, 'is worn', worn);
  await waitFor(page, 'the collection has closed and the menu is at rest', (t) => !t.lootBoxMenu.shown && menuAtRest(t), 10000);
  await press(page, 'chestButton', 'opens the collection again', (t) => t.lootBoxMenu.shown && t.lootBoxMenu.closeInteractable);
  if ((await state(page)).lootBoxMenu.page !== pageName) {
    await press(page, pageName === 'tails' ? 'leftPage' : 'rightPage', `shows the ${pageName}`, (t) => t.lootBoxMenu.page === pageName);
  }
}

async function collection(page) {
  console.log('collection:');
  await press(page, 'chestButton', 'opens the collection', (s) => s.lootBoxMenu.shown && s.lootBoxMenu.closeInteractable);
  await press(page, 'openSpriteCase', 'opens a star chest', (s, b) => owned(s.isActiveSprite) > owned(b.isActiveSprite) && s.money < b.money, 15000);
  for (let i = 8; i >= 0; i--) {
    const s = await state(page);
    if (s.isActiveSprite[i]) await wear(page, `skin${i}`, (t) => t.indexSprite === i, 'stars');
    else await press(page, `skin${i}`, 'stays locked', (t, b) => t.lootBoxMenu.shown && t.indexSprite === b.indexSprite && !t.isActiveSprite[i]);
  }
  await press(page, 'leftPage', 'shows the trails', (s) => s.lootBoxMenu.page === 'tails');
  await press(page, 'openTailCase', 'opens a trail chest', (s, b) => owned(s.isActiveTail) > owned(b.isActiveTail) && s.money < b.money, 15000);
  for (let i = 8; i >= 0; i--) {
    const s = await state(page);
    if (s.isActiveTail[i]) await wear(page, `tail${i}`, (t) => t.indexTail === i, 'tails');
    else await press(page, `tail${i}`, 'stays locked', (t, b) => t.lootBoxMenu.shown && t.indexTail === b.indexTail && !t.isActiveTail[i]);
  }
  await press(page, 'rightPage', 'shows the stars', (s) => s.lootBoxMenu.page === 'stars');
  await press(page, 'closeLootBoxMenu', 'closes the collection', (s) => !s.lootBoxMenu.shown);
  await waitFor(page, 'the menu is at rest', menuAtRest, 10000);
}

async function run(page) {
  console.log('run:');
  await press(page, 'startButton', 'starts a run', (s) => s.isStartGame);
  await waitDevice(page, 'the run keeps the screen awake', 'awake');
  await page.evaluate(() => { Module.shardwickHistory = []; });
  const flown = (side) => page.evaluate((sd) => Module.shardwickHistory.flatMap((h) => h.stars).some((st) => st.x * sd > 0.3), side);
  await press(page, 'leftB', 'throws a star to the left', () => true);
  await page.waitForFunction(() => Module.shardwickHistory.flatMap((h) => h.stars).some((st) => st.x < -0.3), { timeout: 5000, polling: 50 });
  await press(page, 'rightB', 'throws a star to the right', () => true);
  await page.waitForFunction(() => Module.shardwickHistory.flatMap((h) => h.stars).some((st) => st.x > 0.3), { timeout: 5000, polling: 50 });
  check(await flown(-1) && await flown(1), 'a star flew each way');
  const s = await state(page);
  if (centre(s, 'pauseButton')) {
    await press(page, 'pauseButton', 'pauses the run', (t) => t.paused);
  } else {
    console.log('  (no pauseButton in this build: the run is paused by its key)');
    await page.keyboard.press('KeyP');
    await waitFor(page, 'P pauses the run', (t) => t.paused, 5000);
  }
  await waitDevice(page, 'the pause lets the screen sleep', 'asleep');
  await press(page, 'resumeButton', 'resumes it', (t) => !t.paused && t.isStartGame, 10000);
  await waitDevice(page, 'the resumed run keeps it awake again', 'awake');
  if (centre(await state(page), 'pauseButton')) await press(page, 'pauseButton', 'pauses it again', (t) => t.paused);
  else await page.keyboard.press('KeyP');
  await waitFor(page, 'the run is paused', (t) => t.paused, 5000);
  await press(page, 'menuButton', 'ends the run', (t) => !t.isStartGame);
  await waitFor(page, 'the menu is at rest', menuAtRest, 15000);
  await waitDevice(page, 'back in the menu the screen may sleep', 'asleep');
}

// The picture fills the page's width or height, centred, and the canvas has as many pixels as
// the page at the chosen scale.
async function letterboxed(page, w, h, what) {
  const s = await waitFor(page, `the canvas follows the page to ${w} x ${h}`,
    (t) => t.page.cssW === w && t.page.cssH === h, 10000);
  const el = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
  });
  const v = s.page;
  const scale = Math.min(w / 540, h / 1080);
  check(el.cssW === w && el.cssH === h && el.w === v.canvasW && el.h === v.canvasH &&
        Math.abs(v.canvasW / w - v.canvasH / h) < 0.01 && Math.abs(v.viewScale - scale) < 1e-6 &&
        Math.abs(v.viewX - (w - 540 * scale) / 2) < 1 && Math.abs(v.viewY - (h - 1080 * scale) / 2) < 1,
        `${what}: canvas ${el.cssW} x ${el.cssH} CSS px, ${el.w} x ${el.h} backing, picture at (${v.viewX.toFixed(0)}, ${v.viewY.toFixed(0)}) x ${v.viewScale.toFixed(3)}`);
  const play = centre(s, 'startButton');
  check(play && play.y < h && play.x < w, `the start button (${play.x.toFixed(0)}, ${play.y.toFixed(0)}) is on the page`);
  const png = await page.screenshot({ path: path.join(outDir, `phone-${w}x${h}.png`) });
  const seen = await picture(page, png);
  check(seen.colours > 40, `the screenshot shows the game (${seen.colours} colours)`);
}

async function turn(page) {
  console.log('rotation:');
  await letterboxed(page, 390, 844, 'portrait');
  await page.setViewport({ ...PHONE, width: 844, height: 390, isLandscape: true });
  await letterboxed(page, 844, 390, 'sideways');
  await press(page, 'chestButton', 'opens the collection sideways', (s) => s.lootBoxMenu.shown && s.lootBoxMenu.closeInteractable);
  await press(page, 'closeLootBoxMenu', 'closes it sideways', (s) => !s.lootBoxMenu.shown);
  await waitFor(page, 'the menu is at rest', menuAtRest, 10000);
  await page.setViewport(PHONE);
  await letterboxed(page, 390, 844, 'upright again');
}

// Frames per second of an autoplay run at the phone's pixel ratio, and the backing store the
// page settled on: printed, not judged (speed is measured, not tested).
async function frameRate(browser) {
  console.log('frame rate:');
  const page = await open(browser, url + '?--autoplay&--seed=3', PHONE, watchDevice);
  await waitFor(page, 'the bot has started a run that scores', (s) => s.isStartGame && s.score > 0, 90000);
  const hit = await waitFor(page, 'a star has scored on a block', (s) => s.haptics.played > 0, 60000);
  const asked = (await device(page)).vibrations;
  check(hit.haptics.last[0].ms === 20 && asked.includes(20), `a hit is felt: a ${hit.haptics.last[0].ms} ms pulse, navigator.vibrate(${asked[0]})`);
  await sleep(3000);
  const a = await state(page);
  const t0 = Date.now();
  await sleep(4000);
  const b = await state(page);
  const fps = (b.frame - a.frame) / ((Date.now() - t0) / 1000);
  check(b.page.canvasW <= 2 * 540 + 1 && b.page.canvasW * b.page.canvasH <= 4 * 540 * 1080 * 844 / 780 + 4000,
        `at a pixel ratio of 3 the backing store is ${b.page.canvasW} x ${b.page.canvasH} (the picture at ${b.page.backingViewScale.toFixed(2)} times the view); ${fps.toFixed(1)} frames per second`);
  await page.close();
  return fps;
}

const browser = await launch();
let code = 0;
try {
  const page = await open(browser, url + '?--seed=5', PHONE, watchDevice);
  await waitFor(page, 'the menu is at rest', (s) => s.page && menuAtRest(s), 90000);
  await menuScreen(page, browser);
  await share(page);
  await collection(page);
  await run(page);
  await turn(page);
  await page.close();
  const fps = await frameRate(browser);
  console.log(`web phone: passed; ${fps.toFixed(1)} fps at a pixel ratio of 3`);
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
