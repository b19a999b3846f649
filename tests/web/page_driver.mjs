// Opens kestrova.html from its file:// address in Debian's Chromium, headless, and reads back
// what the page drew: every canvas call with its moment, and the canvas's pixels.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..');
export const pageFile = process.env.KESTROVA_PAGE || path.join(repository, 'build-web', 'kestrova.html');
export const fixtures = path.join(here, 'fixtures');
export const nativePrep = process.env.KESTROVA_NATIVE_PREP ||
    path.join(repository, 'build-run', 'kestrova-prep');
export const screenshots = path.join(path.dirname(pageFile), 'web-screenshots');

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.KESTROVA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // As root in CI Chromium has no sandbox of its own.
    args: ['--no-sandbox', '--disable-gpu', '--disable-extensions', '--no-first-run'],
  });
}

// Records the canvas's calls and key presses with performance.now(), before the page runs.
function recordDrawing() {
  const drawn = [];
  window.kestrovaDrawn = drawn;
  const prototype = CanvasRenderingContext2D.prototype;
  for (const name of ['fillRect', 'fillText', 'translate']) {
    const original = prototype[name];
    prototype[name] = function(...values) {
      if (this.canvas.id === 'canvas') {
        const at = performance.now();
        drawn.push({call: name, at, wall: Date.now(), values, colour: this.fillStyle});
      }
      return original.apply(this, values);
    };
  }
  document.addEventListener('keydown', (event) => {
    drawn.push({call: 'key', at: performance.now(), values: [event.key]});
  }, true);
}

// Moves the page's wall clock so that it shows `time` (HH:MM:SS, local) as it loads; the
// monotonic clock goes on as it is.
function moveWallClock(time) {
  const [hours, minutes, seconds] = time.split(':').map(Number);
  const wanted = new Date();
  wanted.setHours(hours, minutes, seconds, 0);
  const offset = wanted.getTime() - Date.now();
  const realNow = Date.now;
  Date.now = () => realNow() + offset;
}

// `before` runs in the page before its own scripts, as the recording does.
export async function openPage(browser, {scale = 1, localTime = null, before = null} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: scale});
  if (localTime) await page.evaluateOnNewDocument(moveWallClock, localTime);
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push('request: ' + request.url()));
  await page.evaluateOnNewDocument(recordDrawing);
  await page.goto('file://' + pageFile);
  await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
  page.kestrovaErrors = errors;
  return page;
}

export async function openFile(page, file, rate = '') {
  if (rate !== '') await page.type('#rate', rate);
  const input = await page.$('#file-input');
  await input.uploadFile(file);
}

export async function waitForWindow(page) {
  await page.waitForSelector('#window:not([hidden])', {timeout: 20000});
}

export async function waitForStart(page) {
  await page.waitForSelector('#start:not([hidden])', {timeout: 20000});
}

export async function drawnCalls(page) {
  return page.evaluate(() => window.kestrovaDrawn.slice());
}

// The lines drawn since the last fill of the window: the glyphs drawn after each turn to a
// line's reference point, with the point.
export function linesSinceFill(calls) {
  let start = 0;
  calls.forEach((call, i) => { if (call.call === 'fillRect') start = i + 1; });
  const lines = [];
  let line = null;
  for (const call of calls.slice(start)) {
    if (call.call === 'translate') {
      const [x, y] = call.values;
      if (!line || line.x !== x || line.y !== y) {
        line = {x, y, text: '', colour: null};
        lines.push(line);
      }
    } else if (call.call === 'fillText' && line) {
      line.text += call.values[0];
      line.colour = call.colour;
    }
  }
  return lines;
}

export async function labelShown(page) {
  const lines = linesSinceFill(await drawnCalls(page));
  return lines.map((line) => line.text).join('|');
}

// Waits until `condition(calls)` holds of the canvas calls, at most `ms`.
export async function waitForDrawing(page, condition, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const calls = await drawnCalls(page);
    if (condition(calls)) return calls;
    if (Date.now() > end) throw new Error('the canvas did not show what was awaited');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The canvas's lit pixels (not black) as {x, y, r, g, b}, in device pixels.
export async function litPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const lit = [];
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] === 0) continue;
      const pixel = i / 4;
      lit.push({x: pixel % canvas.width, y: Math.floor(pixel / canvas.width),
                r: data[i], g: data[i + 1], b: data[i + 2]});
    }
    return {width: canvas.width, height: canvas.height, lit};
  });
}

export function boxOf(pixels) {
  const xs = pixels.map((p) => p.x);
  const ys = pixels.map((p) => p.y);
  return {left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys)};
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The lines of each picture drawn: the calls split at every fill of the window.
export function pictures(calls) {
  const shown = [];
  let segment = [];
  for (const call of calls) {
    if (call.call === 'fillRect') {
      if (segment.length) shown.push(linesSinceFill(segment));
      segment = [];
    } else {
      segment.push(call);
    }
  }
  if (segment.length) shown.push(linesSinceFill(segment));
  return shown.filter((lines) => lines.length > 0);
}
