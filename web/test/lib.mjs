// What the browser tests share: Debian's Chromium started headless, the game's state as the
// page publishes it, waiting for a condition, and a finger at a point.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium found');
}

// The sandbox needs a user of its own; as root Chromium refuses to start with it.
// With `gpu` Chromium's GPU path runs on SwiftShader (ANGLE), standing in for a phone's GPU:
// the canvas is composited as a texture. Without it the GPU is off, and every frame of the
// canvas is read back to the page's main thread for software compositing (what Chromium also
// falls back to on a machine without a GPU unless told to use SwiftShader), the slowest case.
export function chromiumFlags({ gpu = false } = {}) {
  const flags = [...(gpu ? ['--use-angle=swiftshader'] : ['--disable-gpu']), '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--enable-unsafe-swiftshader', '--mute-audio', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

export async function launch({ gpu = false } = {}) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shardwick-chromium-'));
  const args = ['--headless', ...chromiumFlags({ gpu }), `--user-data-dir=${dataDir}`];
  // The flags above say headless themselves; puppeteer adds none of its own.
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: false, args, protocolTimeout: 120000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(dataDir, { recursive: true, force: true });
  };
  return browser;
}

const began = Date.now();
export function check(ok, what) {
  if (!ok) throw new Error('web test: ' + what);
  console.log(`  ok (${((Date.now() - began) / 1000).toFixed(1)} s): ${what}`);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const state = (page) => page.evaluate(() => window.Module && Module.shardwickState);

export async function waitFor(page, what, test, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (Date.now() - start > timeoutMs) {
      throw new Error(`web test: timed out after ${timeoutMs} ms waiting until ${what}; last state ` +
                      JSON.stringify(s && { time: s.time, frame: s.frame, score: s.score, isStartGame: s.isStartGame,
                        overlay: s.overlay, paused: s.paused, lootBoxMenu: s.lootBoxMenu, page: s.page }));
    }
    await sleep(100);
  }
}

// before(page) runs before the page loads: scripts to add to every document, permissions.
export async function open(browser, url, viewport = PHONE, before = null) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  if (before) await before(page);
  page.on('pageerror', (e) => console.log('  page error: ' + (process.env.SHARDWICK_STACKS ? e.stack : e.message)));
  page.on('console', (m) => { if (m.type() === 'error') console.log('  console: ' + m.text()); });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// A button's centre on the page, in CSS pixels: the state gives its box in the view's pixels
// and where the letterboxed view sits.
export function centre(s, name) {
  const b = s.buttons.find((x) => x.name === name);
  if (!b) return null;
  const v = s.page;
  return { x: v.viewX + (b.x + b.w / 2) * v.viewScale, y: v.viewY + (b.y + b.h / 2) * v.viewScale, reachable: b.reachable };
}

// One finger down and up again, as the touchscreen sends it.
export async function finger(page, x, y, holdMs = 60) {
  const cdp = page.shardwickCdp || (page.shardwickCdp = await page.target().createCDPSession());
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// How much of a screenshot is picture: distinct colours, and the share of pixels that are not
// the letterbox's black. A blank or frozen canvas has a handful of colours.
export async function picture(page, png) {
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
