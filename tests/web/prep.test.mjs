// kestrova-prep in the page: a file the reader refuses is checked, converted and opened, and the
// cue sheet of a file opened is printed.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fixtures, launchBrowser, nativePrep, openFile, openPage, pictures, repository, screenshots,
        waitForDrawing, waitForStart, waitForWindow} from './page_driver.mjs';

const prepFixtures = path.join(repository, 'tests', 'prep', 'fixtures');
let browser;

before(async () => {
  browser = await launchBrowser();
  fs.mkdirSync(screenshots, {recursive: true});
});
after(async () => browser && browser.close());

// Drops the file on the drop zone as a person would, with its bytes as they are on disk.
async function dropFile(page, file) {
  const bytes = [...fs.readFileSync(file)];
  await page.evaluate((name, content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(content)], name));
    document.getElementById('drop-zone').dispatchEvent(
        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, path.basename(file), bytes);
}

const listed = (page, selector) => page.$eval(selector, (element) => element.innerText);

describe('a file the reader refuses', () => {
  test('a cp1250 SubRip dropped in is converted, its report shown and its letters right', async () => {
    const page = await openPage(browser);
    await dropFile(page, path.join(prepFixtures, 'czech-cp1250.srt'));
    await waitForWindow(page);
    const report = await listed(page, '#report');
    assert.match(report, /^czech-cp1250\.srt: SubRip, WINDOWS-1250 \(guessed\), line ends CR LF$/m);
    assert.match(report, /^wrote czech-cp1250\.sub: 13 entries$/m);
    assert.match(report, /^kestrova czech-cp1250\.sub 25$/m);
    assert.equal(await page.$eval('#save', (button) => button.hidden), false);
    await page.keyboard.press('Enter');
    const calls = await waitForDrawing(page, (drawn) => pictures(drawn).length >= 2, 4000);
    await page.screenshot({path: path.join(screenshots, 'conversion.png'), fullPage: true});
    assert.deepEqual(pictures(calls)[1].map((line) => line.text),
                     ['Dobrý večer, vítejte na nádraží.']);
    await page.close();
  });

  test('a refused .sub shows check\'s findings', async () => {
    const page = await openPage(browser);
    await openFile(page, path.join(fixtures, 'refused.sub'));
    await waitForWindow(page);
    const findings = await page.$$eval('#findings li', (items) => items.map((item) => item.textContent));
    const found = (pattern) => assert.ok(findings.some((line) => pattern.test(line)), findings.join('\n'));
    found(/^refused\.sub:3:\d+: refused: the entry has no text after its second group/);
    found(/^refused\.sub:4:2: refused: the start frame "DEFAULT" is not a whole number/);
    found(/^refused\.sub: refused: /);
    assert.match(await listed(page, '#report'), /^kestrova refused-fixed\.sub 24$/m);
    await page.close();
  });

  test('the converted file is saved under its name', async () => {
    const page = await openPage(browser);
    const folder = fs.mkdtempSync(path.join(screenshots, '..', 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await openFile(page, path.join(prepFixtures, 'lecture.vtt'));
    await waitForWindow(page);
    await page.keyboard.press('Escape');
    await page.click('#save');
    const saved = path.join(folder, 'lecture.sub');
    for (let i = 0; i < 100 && !fs.existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.match(fs.readFileSync(saved, 'latin1'), /^\{\d+\}\{\d+\}/);
    fs.rmSync(folder, {recursive: true});
    await page.close();
  });
});

// Records each print that a frame of the page starts, with the document printed: a listener for
// its beforeprint goes on the frame's window as the page reaches for it.
function recordPrints() {
  window.kestrovaPrinted = [];
  const {get} = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow');
  const watched = new WeakSet();
  Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
    get() {
      const shown = get.call(this);
      if (shown && !watched.has(shown)) {
        watched.add(shown);
        shown.addEventListener('beforeprint', () => window.kestrovaPrinted.push(shown.document));
      }
      return shown;
    },
  });
}

// A sheet as its reader sees it: the heading, the page's policy and each row's cells.
function readSheet(sheet) {
  const text = (cell) => cell.textContent;
  return {
    title: sheet.title,
    heading: text(sheet.querySelector('th.title')),
    policy: sheet.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    rows: [...sheet.querySelectorAll('tbody tr')].map((row) => ({
      entry: text(row.querySelector('td.number')),
      start: text(row.querySelector('td.start')),
      seconds: text(row.querySelector('td.length')),
      lines: [...row.querySelectorAll('td.text div')].map(text),
      mark: text(row.querySelector('td.mark')),
    })),
  };
}

// The sheet the Linux kestrova-prep writes of `file` with `words` after it, as a page shows it.
async function nativeSheet(file, words) {
  const folder = fs.mkdtempSync(path.join(screenshots, '..', 'sheets-'));
  const written = path.join(folder, 'sheet.html');
  execFileSync(nativePrep, ['sheet', file, ...words, '-o', written], {stdio: 'pipe'});
  const page = await browser.newPage();
  await page.setContent(fs.readFileSync(written, 'utf8'));
  const sheet = await page.evaluate(readSheet, await page.evaluateHandle(() => document));
  await page.close();
  fs.rmSync(folder, {recursive: true});
  return sheet;
}

// Each file the page opens, with the rate typed, the words after FILE for which kestrova-prep
// sheet writes the same page, and the label of its first entry.
const sheetCases = [
  {name: 'a SubRip converted first, its split cues marked', file: 'split-sliver.srt', rate: '',
   words: [], firstStart: '000:01.00'},
  {name: 'a cp1250 SubRip converted at the rate typed', file: 'czech-cp1250.srt', rate: '30',
   words: ['30'], firstStart: '000:00.27'},
  {name: 'a MicroDVD file the reader opens as it is, its frames kept', file: 'film-23976.sub',
   rate: '', words: ['25', '--from-fps', '25'], firstStart: '000:57.15'},
];

describe('the cue sheet', () => {
  for (const row of sheetCases) {
    test(`of ${row.name} is printed as kestrova-prep sheet writes it`, async () => {
      const file = path.join(prepFixtures, row.file);
      const page = await openPage(browser);
      await page.evaluate(recordPrints);
      await openFile(page, file, row.rate);
      await waitForWindow(page);
      await page.keyboard.press('Escape');
      await waitForStart(page);
      await page.click('#print-sheet');
      await page.waitForFunction(() => window.kestrovaPrinted.length > 0, {timeout: 20000});
      const printed = await page.evaluate(readSheet,
                                          await page.evaluateHandle(() => window.kestrovaPrinted[0]));
      assert.deepEqual(printed, await nativeSheet(file, row.words));
      assert.equal(printed.title, row.file);
      assert.equal(printed.rows[0].start, row.firstStart);
      assert.match(printed.policy, /script-src 'none'; connect-src 'none'/);
      const sandbox = await page.$eval('#sheet-frame', (frame) => frame.getAttribute('sandbox'));
      assert.doesNotMatch(sandbox, /allow-scripts/);
      assert.deepEqual(page.kestrovaErrors, []);
      await page.close();
    });
  }
});
