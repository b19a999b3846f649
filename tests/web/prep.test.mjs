// kestrova-prep in the page: a file the reader refuses is checked, converted and opened.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fixtures, launchBrowser, openFile, openPage, pictures, repository, screenshots, waitForDrawing,
        waitForWindow} from './page_driver.mjs';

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
