// The page's first frame on a phone: Debian's Chromium as a 390 x 844 phone at a pixel ratio
// of 3 with touch, the page from a local server, a fresh browser context each run (no service
// worker, no stored progress, nothing cached) in a browser that is already running, as a
// phone's is (a first run, not counted, starts its GPU process). Prints every run's first
// frame (ms after the page began loading), the start-up steps and the long tasks the page saw,
// then the median.
// With --trace, also every main-thread task of 12 ms or more (Lighthouse's default mobile run
// counts a task four times as long, and blocking from 50 ms of that), named by the start-up
// step or frame that ran in it.
//   node web-first-frame.mjs URL [RUNS] [--no-gpu] [--trace]
import { PHONE, launch, waitFor } from '../../web/test/lib.mjs';

const args = process.argv.slice(2);
const url = args.find((a) => !a.startsWith('--'));
if (!url) throw new Error('usage: web-first-frame.mjs URL [RUNS] [--gpu | --no-gpu]');
const runs = Number(args.filter((a) => !a.startsWith('--'))[1] ?? 7);
// SwiftShader's GL by default: the canvas composited as a texture, as a phone's GPU does.
const gpu = !args.includes('--no-gpu');
const trace = args.includes('--trace');
const kSlowTaskMs = 12;

// Before the page's own scripts: every long task from the start of the load.
function watchLongTasks() {
  window.shardwickLongTasks = [];
  // The browser's own calls that the start-up makes once, each timed.
  window.shardwickCalls = [];
  const note = (name, t) => window.shardwickCalls.push(`${name} ${(performance.now() - t).toFixed(0)}`);
  const timed = (name, f) => function (...a) {
    const t = performance.now();
    try { return f.apply(this, a); } finally { note(name, t); }
  };
  const Audio = window.AudioContext;
  if (Audio) {
    window.AudioContext = class extends Audio {
      constructor(...a) { const t = performance.now(); super(...a); note('AudioContext', t); }
    };
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...a) {
    if (this.id === 'canvas') window.shardwickCalls.push(JSON.stringify(a));
    return timed('getContext', getContext).apply(this, a);
  };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.shardwickLongTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
}

async function once(browser) {
  const context = await browser.createBrowserContext();
  try {
    let traced = null;
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    page.on('pageerror', (e) => console.log('  page error: ' + e.message));
    await page.evaluateOnNewDocument(watchLongTasks);
    if (trace) await page.tracing.start({ categories: (process.env.TRACE_CATEGORIES ?? 'devtools.timeline,disabled-by-default-devtools.timeline,blink.user_timing').split(',') });
    await page.goto(url, { waitUntil: 'load' });
    await waitFor(page, 'the first frame is drawn', (s) => s.frame >= 1, 90000);
    // A moment more, so the frames right after the first are seen too.
    await new Promise((r) => setTimeout(r, 1500));
    if (trace) traced = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
    const r = await page.evaluate(() => ({
      first: Module.shardwickFirstFrame,
      steps: Module.shardwickSteps || [],
      tasks: window.shardwickLongTasks,
      calls: window.shardwickCalls,
      // When the page was first painted, and when each file was asked for and had come.
      marks: [['paint', performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? -1],
        ...performance.getEntriesByType('resource').map((e) => [e.name.replace(/.*\//, ''), e.startTime, e.responseEnd])],
    }));
    if (traced) r.slow = slowTasks(traced, r.steps);
    return r;
  } finally {
    await context.close();
  }
}

// The page's main-thread tasks of kSlowTaskMs or more, in ms from the navigation's start, each
// with the step that ran in it (else the trace's own name for its longest part).
function slowTasks(traced, steps) {
  const events = traced.traceEvents;
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame);
  if (!start) return [];
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' && e.pid === start.pid);
  const t0 = start.ts;
  const mine = events.filter((e) => e.pid === start.pid && e.tid === main.tid && e.ph === 'X');
  const out = [];
  for (const task of mine.filter((e) => e.name === 'RunTask' && e.dur >= kSlowTaskMs * 1000)) {
    const at = (task.ts - t0) / 1000, ms = task.dur / 1000;
    const inside = steps.filter(([, s, d]) => s >= at - 1 && s + d <= at + ms + 1).map(([n]) => n);
    let what = inside.length ? [...new Set(inside)].join('+') : null;
    if (what && process.env.TRACE_DETAIL) {
      // The leaf calls inside a step's task that took longest, in total.
      const sums = new Map();
      for (const e of mine) {
        if (e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur) sums.set(e.name, (sums.get(e.name) ?? 0) + e.dur);
      }
      what += ' (' + [...sums].sort((a, b) => b[1] - a[1]).slice(0, 8).map(([n, d]) => `${n} ${(d / 1000).toFixed(0)}`).join(', ') + ')';
    }
    if (!what) {
      const parts = mine.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && e.dur > task.dur / 3);
      if (parts.length) {
        what = [...new Set(parts.map((e) => e.name))].slice(0, 3).join('>');
      } else {
        // The largest kinds of work inside it, by their total.
        const sums = new Map();
        for (const e of mine) {
          if (e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur) sums.set(e.name, (sums.get(e.name) ?? 0) + e.dur);
        }
        what = '(' + [...sums].sort((a, b) => b[1] - a[1]).slice(0, 3).map(([n, d]) => `${n} ${(d / 1000).toFixed(0)}`).join(' ') + ')';
      }
    }
    out.push([at, ms, what]);
  }
  return out;
}

const firsts = [];
const blocking = [];
const browser = await launch({ gpu });
await once(browser);
for (let i = 0; i < runs; ++i) {
  const r = await once(browser);
  firsts.push(r.first);
  // Blocking time as Lighthouse counts it, but of this machine's real tasks, up to 2 s after the first frame.
  const tbt = r.tasks.filter(([at]) => at < r.first + 2000).reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0);
  blocking.push(tbt);
  const steps = r.steps.map(([name, at, ms], i) => `${name} ${ms.toFixed(0)}` + (i === 0 ? `@${at.toFixed(0)}` : "")).join(", ");
  const tasks = r.tasks.map(([at, d]) => `${d.toFixed(0)}@${at.toFixed(0)}`).join(' ');
  console.log(`run ${i + 1}: first frame ${r.first.toFixed(0)} ms; blocking ${tbt.toFixed(0)} ms; steps (ms): ${steps}`);
  console.log('  ' + r.marks.map(([n, a, b]) => `${n} ${a.toFixed(0)}` + (b === undefined ? '' : `-${b.toFixed(0)}`)).join(', '));
  console.log(`  long tasks (ms@ms): ${tasks || 'none'}; calls (ms): ${r.calls.join(', ')}`);
  if (r.slow) {
    const simulated = r.slow.filter(([at]) => at < r.first + 2000).reduce((sum, [, ms]) => sum + Math.max(0, 4 * ms - 50), 0);
    console.log(`  tasks of ${kSlowTaskMs} ms or more (x4 blocking to 2 s after the first frame: ${simulated.toFixed(0)} ms): ` +
                r.slow.map(([at, ms, what]) => `${what} ${ms.toFixed(0)}@${at.toFixed(0)}`).join(', '));
  }
}
await browser.close();
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
console.log(`web first frame, ${gpu ? 'SwiftShader GL' : 'no GPU'}, 390x844 at dpr 3, median of ${runs}: ` +
            `${median(firsts).toFixed(0)} ms (range ${Math.min(...firsts).toFixed(0)}-${Math.max(...firsts).toFixed(0)}); ` +
            `real blocking time median ${median(blocking).toFixed(0)} ms`);
