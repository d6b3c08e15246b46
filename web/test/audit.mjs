// Lighthouse's own audit of the page as its default mobile run sees it (a mid-range phone,
// simulated throttling), served gzipped as the web server serves it. Prints every category's
// score and the figures behind performance, writes the report beside the other results, and
// exits non-zero when accessibility, best practices or SEO fall below full marks. Performance
// and total blocking time are timings of this machine scaled four times: they are printed
// against their goal, never judged, so a busy machine cannot fail the test.
//   node audit.mjs URL OUT_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { check, chromiumFlags, chromiumPath } from './lib.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) throw new Error('usage: audit.mjs URL OUT_DIR');
fs.mkdirSync(outDir, { recursive: true });

const FLOOR = { accessibility: 1, 'best-practices': 1, seo: 1 };
const GOAL = { performance: 0.95, tbtMs: 200 };

const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'shardwick-lighthouse-'));
const chrome = await chromeLauncher.launch({
  chromePath: chromiumPath(),
  chromeFlags: ['--headless=new', ...chromiumFlags({ gpu: true })],
  userDataDir: dataDir,
});
let code = 0;
try {
  const run = await lighthouse(url, { port: chrome.port, output: ['json', 'html'], logLevel: 'error' });
  fs.writeFileSync(path.join(outDir, 'lighthouse.json'), run.report[0]);
  fs.writeFileSync(path.join(outDir, 'lighthouse.html'), run.report[1]);
  const lhr = run.lhr;
  const scores = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, c.score]));
  const audit = (id) => lhr.audits[id];
  const ms = (id) => audit(id).numericValue;
  console.log(`lighthouse ${lhr.lighthouseVersion} on ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}: ` +
              Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(', '));
  console.log(`  FCP ${ms('first-contentful-paint').toFixed(0)} ms, LCP ${ms('largest-contentful-paint').toFixed(0)} ms, ` +
              `TBT ${ms('total-blocking-time').toFixed(0)} ms, TTI ${ms('interactive').toFixed(0)} ms, ` +
              `CLS ${ms('cumulative-layout-shift').toFixed(3)}, SI ${ms('speed-index').toFixed(0)} ms, ` +
              `${(ms('total-byte-weight') / 1024).toFixed(0)} KiB`);
  const tasks = (audit('long-tasks').details?.items ?? []).map((t) => t.duration).sort((a, b) => b - a);
  console.log(`  ${tasks.length} long tasks (simulated): ${tasks.slice(0, 6).map((d) => d.toFixed(0) + ' ms').join(', ')}`);
  for (const [k, c] of Object.entries(lhr.categories)) {
    const lost = c.auditRefs.filter((r) => r.weight > 0 && audit(r.id).score !== null && audit(r.id).score < 1);
    if (lost.length) console.log(`  ${k} loses on: ` + lost.map((r) => `${r.id} (${audit(r.id).score})`).join(', '));
  }
  for (const [k, floor] of Object.entries(FLOOR)) check(scores[k] >= floor, `${k} ${scores[k]} (at least ${floor})`);
  const tbt = ms('total-blocking-time');
  const met = scores.performance >= GOAL.performance && tbt <= GOAL.tbtMs;
  console.log(`  performance ${scores.performance} and total blocking time ${tbt.toFixed(0)} ms ` +
              `(goal: ${GOAL.performance} and ${GOAL.tbtMs} ms; ${met ? 'met' : 'not met'} on this machine, ` +
              `benchmark index ${lhr.environment.benchmarkIndex.toFixed(0)})`);
} catch (e) {
  console.log(e.message);
  code = 1;
} finally {
  await chrome.kill();
  fs.rmSync(dataDir, { recursive: true, force: true });
}
process.exit(code);
