// Figures of kestrova.html in Debian's Chromium, headless: the page opened from its file://
// address to its first label (median of five), the CPU of its renderer process over 30 s while
// running with a change every 2 s and while stopped, beside the start page alone, the timers
// the page sets a second meanwhile (its wake-ups), how late a subtitle is drawn against its due
// time (20 entries), and the page's size. bench/web_figures.sh prints them beside the
// Linux binary's (bench/platform_figures.py).
//
//     node bench/web_figures.mjs [build-web/kestrova.html]
//
// Targets: the first label within 300 ms; at most 0.2 % of a core running, about 0 stopped;
// under 4 MB.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {drawnCalls, launchBrowser, openFile, openPage, pageFile, pause,
        waitForDrawing} from '../tests/web/page_driver.mjs';

const page = process.argv[2] ? path.resolve(process.argv[2]) : pageFile;
process.env.KESTROVA_PAGE = page;
const fps = 25;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrova-web-figures-'));

function writeSubtitles(name, entries) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, entries.map(([start, end], i) => `{${start}}{${end}}Entry ${i + 1}|on time\n`).join(''));
  return file;
}

// Twenty short entries, 240 ms on screen and 280 ms apart, then one every 2 s.
const lateEntries = Array.from({length: 20}, (_, k) => [25 + 13 * k, 31 + 13 * k]);
const changing = Array.from({length: 20}, (_, j) => [300 + 50 * j, 350 + 50 * j]);
const measuredSeconds = 30;
const running = writeSubtitles('running.sub', [...lateEntries, ...changing]);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const percentile = (values, fraction) => {
  const ordered = [...values].sort((a, b) => a - b);
  return ordered[Math.min(ordered.length - 1, Math.round(fraction * (ordered.length - 1)))];
};

// The page opened, then a file given to it: until the first label is drawn.
async function firstLabel(browser) {
  const opened = Date.now();
  const tab = await openPage(browser);
  const ready = Date.now() - opened;
  const given = await tab.evaluate(() => performance.now());
  await openFile(tab, running);
  const calls = await waitForDrawing(tab, (drawn) => drawn.some((call) => call.call === 'fillText'));
  const drawnAt = calls.find((call) => call.call === 'fillText').at;
  await tab.close();
  return {ready, label: drawnAt - given};
}

async function rendererSeconds(browser) {
  const session = await browser.target().createCDPSession();
  const {processInfo} = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  return processInfo.filter((info) => info.type === 'renderer').reduce((sum, info) => sum + info.cpuTime, 0);
}

// Percent of one core the renderer used, and the timers the page set a second.
async function usageOver(browser, tab, seconds) {
  const timers = () => tab.evaluate(() => window.kestrovaTimers);
  const [cpu, set] = [await rendererSeconds(browser), await timers()];
  await pause(seconds * 1000);
  return {cpu: (await rendererSeconds(browser) - cpu) / seconds * 100,
          timers: (await timers() - set) / seconds};
}

// Counts the timers the page sets: each is a wake-up of its program.
function countTimers() {
  window.kestrovaTimers = 0;
  const original = window.setTimeout;
  window.setTimeout = function(...values) {
    window.kestrovaTimers += 1;
    return original.apply(this, values);
  };
}



async function main() {
  const browser = await launchBrowser();
  const opening = [];
  for (let run = 0; run < 5; ++run) opening.push(await firstLabel(browser));
  const idle = await openPage(browser, {before: countTimers});
  await pause(500);
  const alone = await usageOver(browser, idle, measuredSeconds);
  await idle.close();
  const tab = await openPage(browser, {before: countTimers});
  await openFile(tab, running);
  await waitForDrawing(tab, (drawn) => drawn.some((call) => call.call === 'fillText'));
  await pause(500);
  const stopped = await usageOver(browser, tab, measuredSeconds);
  await tab.keyboard.press('Enter');
  await pause(11500);  // past the short entries, into those that change every 2 s
  const runningUsage = await usageOver(browser, tab, measuredSeconds);
  const calls = await drawnCalls(tab);
  await browser.close();

  const enter = calls.findIndex((call) => call.call === 'key' && call.values[0] === 'Enter');
  const start = calls.slice(enter).find((call) => call.call === 'fillRect');
  // The clock starts at the local time of the start, to the hundredth.
  const stamp = Math.floor(start.wall / 10) * 10;
  const draws = [];
  let previous = null;
  for (const call of calls.slice(enter)) {
    if (call.call === 'translate' && previous !== 'translate' && previous !== 'fillText') draws.push(call.wall);
    previous = call.call;
    if (call.call === 'fillRect') previous = 'fillRect';
  }
  const lateness = lateEntries.map(([due], k) => draws[k] - (stamp + due * 1000 / fps));
  const size = fs.statSync(page).size;
  console.log('web: page opened from file:// to ready for a file: median %d ms of %s',
              median(opening.map((o) => o.ready)), opening.map((o) => o.ready).join(', '));
  console.log('web: file given to its first label: median %s ms; opened to first label %s ms (target: within 300 ms)',
              median(opening.map((o) => o.label)).toFixed(1),
              median(opening.map((o) => o.ready + o.label)).toFixed(0));
  const usage = (what, figures, target) => console.log(
      'web: renderer CPU over %d s, %s: %s %% of one core, %s timers a second%s', measuredSeconds,
      what, figures.cpu.toFixed(3), figures.timers.toFixed(1), target);
  usage('the start page alone', alone, '');
  usage('stopped', stopped, ' (target: about 0)');
  usage('running, a change every 2 s', runningUsage, ' (target: at most 0.2 %)');
  console.log('web: subtitle drawn after its due time, %d entries: median %s ms, p99 %s ms, max %s ms',
              lateness.length, median(lateness).toFixed(2), percentile(lateness, 0.99).toFixed(2),
              Math.max(...lateness).toFixed(2));
  console.log('web: kestrova.html: %d bytes (%s MB; target: under 4 MB)', size, (size / 1048576).toFixed(2));
  fs.rmSync(folder, {recursive: true});
}

await main();
