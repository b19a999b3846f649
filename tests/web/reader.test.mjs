// The reader in the page, in headless Chromium: its window, its keys and its timing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {boxOf, drawnCalls, fixtures, labelShown, launchBrowser, litPixels, openFile, openPage,
        pause, pictures, repository, screenshots, waitForDrawing, waitForStart,
        waitForWindow} from './page_driver.mjs';

const demo = path.join(repository, 'examples', 'demo.sub');
const yellow = {r: 252, g: 252, b: 0};
// Where the Linux binary's ink stands, in the same faces (its pixels read under Xvfb): the page's
// ink of at least half strength covers the same box.
const linuxLabelBox = {left: 393, right: 462, top: 51, bottom: 59};
const linuxHelloWorldBox = {left: 210, right: 256, top: 13, bottom: 47};
const linuxWorldBox = {left: 210, right: 256, top: 35, bottom: 47};
const halfLit = (pixels) => pixels.filter((pixel) => pixel.r >= 128 || pixel.b >= 128);
const white = {r: 252, g: 252, b: 252};
let browser;

before(async () => {
  browser = await launchBrowser();
  fs.mkdirSync(screenshots, {recursive: true});
});
after(async () => browser && browser.close());

async function readerOn(file, options = {}) {
  const page = await openPage(browser, options);
  await openFile(page, file, options.rate || '');
  await waitForWindow(page);
  await waitForDrawing(page, (calls) => calls.some((call) => call.call === 'fillText'));
  return page;
}

const sameColour = (pixel, colour) =>
  pixel.r === colour.r && pixel.g === colour.g && pixel.b === colour.b;

describe('the first label', () => {
  for (const scale of [1, 2]) {
    test(`stands in yellow in its box at the bottom right, at ${scale} device pixels a pixel`, async () => {
      const page = await readerOn(demo, {scale});
      if (scale === 1) await page.screenshot({path: path.join(screenshots, 'label.png')});
      assert.equal(await labelShown(page), '000:00.00');
      const {width, height, lit} = await litPixels(page);
      assert.deepEqual([width, height], [470 * scale, 70 * scale]);
      const box = boxOf(lit);
      // The cell's last column is 463 and its last row 63; the digits stand on its baseline.
      assert.ok(box.right <= 464 * scale - 1 && box.right >= 460 * scale, `right edge ${box.right}`);
      assert.ok(box.bottom <= 64 * scale - 1 && box.top >= 48 * scale, `rows ${box.top}-${box.bottom}`);
      assert.ok(box.left >= 380 * scale, `left edge ${box.left}`);
      assert.ok(lit.some((pixel) => sameColour(pixel, yellow)), 'no pixel of the label yellow');
      // Its edges are yellow over black, nothing else.
      assert.ok(lit.every((pixel) => pixel.r === pixel.g && pixel.b === 0), 'a pixel not yellow');
      if (scale === 1) assert.deepEqual(boxOf(halfLit(lit)), linuxLabelBox);
      await page.close();
    });
  }
});

// Each seek key while stopped, from the label shown before it to the one after (or none drawn,
// when its guard refuses it).
const stoppedSeeks = [
  {name: 'plus steps a frame', keys: ['+'], label: '000:00.01'},
  {name: 'minus at 0 is refused', keys: ['-'], label: null},
  {name: 'minus after plus steps back', keys: ['+', '-'], label: '000:00.00'},
  {name: 'star steps a second', keys: ['*'], label: '000:01.00'},
  {name: 'slash below a second is refused', keys: ['+', '/'], label: null},
  {name: 'slash steps a second back', keys: ['*', '+', '/'], label: '000:00.01'},
  {name: 'period steps a minute', keys: ['.'], label: '001:00.00'},
  {name: 'comma below a minute is refused', keys: ['*', ','], label: null},
  {name: 'comma steps a minute back', keys: ['.', '*', ','], label: '000:01.00'},
  {name: 'the keypad plus steps a frame', keys: ['NumpadAdd'], label: '000:00.01'},
  {name: 'Alt+X acts as minus', keys: ['+', '+', 'Alt+KeyX'], label: '000:00.01'},
  {name: 'letters and arrows do nothing', keys: ['a', 'ArrowUp', 'F1', 'Backspace'], label: null},
];

// The canvas's calls alone, without the keys between them.
async function canvasCalls(page) {
  return (await drawnCalls(page)).filter((call) => call.call !== 'key');
}

async function press(page, key) {
  const [modifier, name] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
}

describe('the seek keys while stopped', () => {
  for (const row of stoppedSeeks) {
    test(row.name, async () => {
      const page = await readerOn(demo);
      const before = (await canvasCalls(page)).length;
      for (const key of row.keys.slice(0, -1)) await press(page, key);
      await pause(100);
      const beforeLast = (await canvasCalls(page)).length;
      await press(page, row.keys[row.keys.length - 1]);
      await pause(150);
      const calls = await canvasCalls(page);
      if (row.label === null) {
        assert.equal(calls.length, beforeLast, 'the refused key drew');
      } else {
        assert.ok(calls.length > before);
        assert.equal(await labelShown(page), row.label);
      }
      await page.close();
    });
  }
});

// The moments of the canvas calls against the key that started the clock.
function momentsAfterEnter(calls) {
  const enter = calls.find((call) => call.call === 'key' && call.values[0] === 'Enter');
  return calls.filter((call) => call.at >= enter.at).map((call) => ({...call, after: call.at - enter.at}));
}

describe('running', () => {
  test('a subtitle is drawn within a display frame of its due time and cleared at its end', async () => {
    const page = await readerOn(path.join(fixtures, 'timing.sub'));
    await page.keyboard.press('Enter');
    const calls = await waitForDrawing(page, (drawn) =>
      drawn.filter((call) => call.call === 'fillRect').length >= 3, 4000);
    const moments = momentsAfterEnter(calls);
    const drawnAt = moments.find((call) => call.call === 'fillText').after;
    // The start's fill, then the retirement's, one second after the drawing.
    const clearedAt = moments.filter((call) => call.call === 'fillRect')[1].after;
    assert.ok(Math.abs(drawnAt - 1000) <= 17, `drawn ${drawnAt.toFixed(1)} ms after Enter`);
    assert.ok(Math.abs(clearedAt - 2000) <= 17, `cleared ${clearedAt.toFixed(1)} ms after Enter`);
    const shown = pictures(calls);
    assert.deepEqual(shown[1].map((line) => [line.text, line.x, line.y]),
                     [['Hello', 234, 10], ['world', 234, 32]]);
    const {lit} = await litPixels(page);
    assert.equal(lit.length, 0, 'the window not cleared');
    await page.close();
  });

  test('the cuts: 55 characters a line, 111 a text, two lines at the bar', async () => {
    const page = await readerOn(path.join(fixtures, 'cuts.sub'));
    await page.keyboard.press('Enter');
    const calls = await waitForDrawing(page, (drawn) =>
      pictures(drawn).some((lines) => lines[0].text === 'Hello'), 6000);
    const shown = pictures(calls).slice(1).map((lines) => lines.map((line) => line.text));
    const alphabet = (first, count) =>
      Array.from({length: count}, (_, i) => String.fromCharCode(first + i % 26)).join('');
    assert.deepEqual(shown[0], [alphabet(97, 55)]);
    assert.deepEqual(shown[1], [alphabet(65, 55), 'tail of the second line']);
    assert.deepEqual(shown[2], ['x'.repeat(55), 'y'.repeat(54)]);
    assert.deepEqual(shown[3], ['Hello', 'world']);
    await page.close();
  });

  test('two lines are white, where the Linux binary draws them', async () => {
    const page = await readerOn(path.join(fixtures, 'timing.sub'));
    await page.keyboard.press('Enter');
    await waitForDrawing(page, (drawn) => drawn.some((call) => call.values[0] === 'w'));
    const {lit} = await litPixels(page);
    await page.screenshot({path: path.join(screenshots, 'subtitle.png')});
    assert.ok(lit.some((pixel) => sameColour(pixel, white)));
    assert.ok(lit.every((pixel) => pixel.r === pixel.g && pixel.g === pixel.b));
    assert.deepEqual(boxOf(halfLit(lit)), linuxHelloWorldBox);
    assert.deepEqual(boxOf(halfLit(lit).filter((pixel) => pixel.y >= 32)), linuxWorldBox);
    await page.close();
  });

  test('a stop shows the position of the moment of the key', async () => {
    const page = await readerOn(path.join(fixtures, 'timing.sub'));
    await page.keyboard.press('Enter');
    await pause(1300);
    await page.keyboard.press('Enter');
    const calls = await waitForDrawing(page, (drawn) =>
      drawn.filter((call) => call.call === 'key').length === 2 &&
      /^\d{3}:\d\d\.\d\d$/.test(pictures(drawn).pop().map((line) => line.text).join('')));
    const keys = calls.filter((call) => call.call === 'key');
    const frames = Math.floor((keys[1].at - keys[0].at) * 25 / 1000);
    const label = await labelShown(page);
    const [, seconds, shownFrames] = /^000:(\d\d)\.(\d\d)$/.exec(label);
    const shown = Number(seconds) * 25 + Number(shownFrames);
    assert.ok(Math.abs(shown - frames) <= 1, `label ${label} for ${frames} frames`);
    await page.close();
  });

  test('seeks while running change the position with nothing drawn; minutes do nothing', async () => {
    const page = await readerOn(path.join(fixtures, 'far.sub'));
    await page.keyboard.press('Enter');
    await pause(200);
    const before = (await canvasCalls(page)).length;
    for (const key of ['*', '.', ',']) await page.keyboard.press(key);
    await pause(100);
    assert.equal((await canvasCalls(page)).length, before, 'a seek drew while running');
    await page.keyboard.press('Enter');
    await pause(150);
    const label = await labelShown(page);
    const [, minutes, seconds] = /^(\d{3}):(\d\d)\.\d\d$/.exec(label);
    assert.equal(minutes, '000');
    assert.equal(seconds, '01', `label ${label}: the second forward, no minute`);
    await page.close();
  });
});

describe('the picture', () => {
  test('is drawn again at the new pixel ratio when the zoom changes', async () => {
    const page = await readerOn(demo);
    // A zoom: the page's size in its own pixels changes with the ratio.
    await page.setViewport({width: 400, height: 300, deviceScaleFactor: 2});
    await page.waitForFunction(() => document.getElementById('canvas').width === 940);
    const {lit} = await litPixels(page);
    const box = boxOf(halfLit(lit));
    assert.ok(Math.abs(box.left - 2 * linuxLabelBox.left) <= 2 &&
              Math.abs(box.bottom - (2 * linuxLabelBox.bottom + 1)) <= 2,
              `label at ${JSON.stringify(box)}`);
    await page.close();
  });
});

describe('the end of a run', () => {
  test('Esc brings the page back without a word', async () => {
    const page = await readerOn(demo);
    await page.keyboard.press('Escape');
    await waitForStart(page);
    assert.equal(await page.$eval('#ending', (element) => element.textContent), '');
    assert.deepEqual(page.kestrovaErrors, []);
    await page.close();
  });

  test('the close button brings the page back, running too', async () => {
    const page = await readerOn(demo);
    await page.keyboard.press('Enter');
    await pause(100);
    await page.click('#close-window');
    await waitForStart(page);
    assert.equal(await page.$eval('#ending', (element) => element.textContent), '');
    await page.screenshot({path: path.join(screenshots, 'start.png')});
    await page.close();
  });

  test('a date change while running brings the page back saying so', async () => {
    const page = await openPage(browser, {localTime: '23:59:59'});
    await openFile(page, demo);
    await waitForWindow(page);
    await page.keyboard.press('Enter');
    await waitForStart(page);
    assert.match(await page.$eval('#ending', (element) => element.textContent), /the date changed/);
    await page.close();
  });

  test('a screen smaller than the window brings the page back with the reason', async () => {
    const page = await openPage(browser);
    const session = await page.createCDPSession();
    await session.send('Emulation.setDeviceMetricsOverride', {
      width: 800, height: 600, deviceScaleFactor: 1, mobile: false, screenWidth: 400,
      screenHeight: 300});
    await openFile(page, demo);
    await page.waitForFunction(() => document.getElementById('ending').textContent !== '');
    assert.equal(await page.$eval('#ending', (element) => element.textContent),
                 'kestrova: cannot open the window: the screen (400 x 300) is smaller than the ' +
                 'window (470 x 70)');
    assert.equal(await page.$eval('#window', (element) => element.hidden), true);
    await page.close();
  });
});

describe('the page', () => {
  test('forbids every network connection', async () => {
    const page = await openPage(browser);
    const outcome = await page.evaluate(async () => {
      const refused = new Promise((resolve) =>
        document.addEventListener('securitypolicyviolation', (event) => resolve(event.violatedDirective)));
      const sent = await fetch('http://127.0.0.1:9/').then(() => 'sent', () => 'refused');
      return [sent, await refused];
    });
    assert.deepEqual(outcome, ['refused', 'connect-src']);
    await page.close();
  });
});
