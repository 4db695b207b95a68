// The web front end in Debian's headless Chromium, driven over the DevTools protocol by puppeteer-core: a
// play-through traced as paintball-sim traces it, two real fingers on a gun, the sound's feed, the camera view,
// the store across a reload, the gun view's picture and a second visit with the network cut. One test per run,
// each in a fresh browser:
//   node browser_test.js trace|touch|sound|camera|store|screenshot|offline SITE_FOLDER PAINTBALL_SIM
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../../apps/web/serve.js');
const { launch } = require('./chromium.js');

const [testName, site, sim] = process.argv.slice(2);
const WIDTH = 1920, HEIGHT = 1080;
const OPEN_GUN = 'boot\nseconds 1\nscene main\nstore-int setting_set 2\nopen-gun 3\nseconds 1\n';
// The magazine swiped in half-way and home (it waits there for a shake or a second swipe), the handle tapped.
const REFILL_AND_RACK = 'swipe clip up\nseconds 1\nswipe clip up\nseconds 1\ntap rel_button\nseconds 0.5\n';

/// Console lines of the page, and a wait for one of them.
class PageConsole {
  constructor(page) {
    this.lines = [];
    this.waiting = [];
    page.on('console', (m) => {
      this.lines.push(m.text());
      this.waiting = this.waiting.filter((w) => !(m.text() === w.text && (w.resolve(), true)));
    });
    page.on('pageerror', (e) => this.lines.push('PAGE ERROR ' + e.message));
  }
  /// Resolves once `text` is a line at or after line `from`.
  waitFor(text, from = 0, ms = 60000) {
    if (this.lines.indexOf(text, from) >= 0) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no "${text}" in ${ms} ms; the page said:\n` +
                                                      this.lines.slice(-20).join('\n'))), ms);
      this.waiting.push({ text, resolve: () => { clearTimeout(timer); resolve(); } });
    });
  }
}

/// A fresh browser (launched with `options`) on a server of the site; `body(browser, base)` runs, then everything
/// is taken down.
async function withBrowser(body, options = {}) {
  const server = await serve(site, 0);
  const chromium = await launch(options);
  try {
    await body(chromium.browser, `http://localhost:${server.address().port}/`);
  } finally {
    await chromium.close();
    server.close();
  }
}

async function newPage(browser, options = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: !!options.touch });
  return { page, console: new PageConsole(page) };
}

/// Loads the page running `script` with its trace on; the console lines it printed before "SCRIPT DONE".
async function runScript(page, pageConsole, base, script, extra = '') {
  const from = pageConsole.lines.length;
  await page.goto(`${base}?trace=1&script=${encodeURIComponent(script)}${extra}`);
  await pageConsole.waitFor('SCRIPT DONE', from);
  const lines = pageConsole.lines.slice(from);
  return lines.slice(0, lines.indexOf('SCRIPT DONE'));
}

/// Where `print where NAME` put a finger, in the page's pixels (y down).
function where(lines, index) {
  const found = lines.filter((l) => l.startsWith('WHERE '))[index];
  assert.ok(found, 'no WHERE line');
  const [, x, y] = found.split(' ').map(Number);
  return { x, y: HEIGHT - y };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const tests = {
  // A play-through (boot, the menu, a gun opened, refilled, racked, FIRE held) traces line for line as in the sim.
  async trace() {
    const script = OPEN_GUN + REFILL_AND_RACK + 'hold btn_gun_meny_1 1\nframes 10\nprint state\n';
    // The one difference allowed: where the data folder is (a temporary folder here, /data on the page).
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'paintball-sim-'));
    const expected = execFileSync(sim, ['--trace', '--data-dir', data, '-'], { input: script }).toString().trimEnd()
      .split(data).join('/data').split('\n');
    fs.rmSync(data, { recursive: true, force: true });
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser);
      const got = await runScript(page, c, base, script);
      assert.ok(expected.some((l) => l.includes('sound trigger shot_')), 'the sim fired no shot');
      assert.deepStrictEqual(got, expected);
    });
  },

  // Real fingers, two at once: one holds the trigger and fires while the other swipes the magazine out; the
  // trigger lets go only when its own finger lifts.
  async touch() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser, { touch: true });
      const lines = await runScript(page, c, base, OPEN_GUN + REFILL_AND_RACK + 'print where trigger\nprint where clip\n');
      const trigger = where(lines, 0), clip = where(lines, 1);
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const since = (from, pattern) => c.lines.slice(from).filter((l) => pattern.test(l));
      const shot = /^[\d.]+ sound trigger shot_/, released = / sound trigger trigger_release /;

      const a = { id: 1, x: trigger.x, y: trigger.y };
      const held = c.lines.length;
      await touch('touchStart', [a]);
      await sleep(400);
      const shots = since(held, shot).length;
      assert.ok(shots >= 3, `the held trigger fired ${shots} shots:\n` + c.lines.slice(held).join('\n'));

      // The second finger swipes the magazine down and lifts; the first stays on the trigger.
      const swiped = c.lines.length;
      await touch('touchStart', [a, { id: 2, x: clip.x, y: clip.y }]);
      for (let k = 1; k <= 6; ++k) {
        await sleep(40);
        await touch('touchMove', [a, { id: 2, x: clip.x, y: clip.y + 40 * k }]);
      }
      await touch('touchEnd', [{ id: 2, x: clip.x, y: clip.y + 240 }]);  // the points it lists are the ones lifted
      await sleep(500);
      const during = c.lines.slice(swiped);
      assert.ok(during.some((l) => / sound clip mag_out /.test(l)),
                'the second finger did not swipe the magazine out:\n' + during.join('\n'));
      assert.ok(!during.some((l) => released.test(l)), 'the trigger let go while its finger was still down');

      const lifted = c.lines.length;
      await touch('touchEnd', []);
      await sleep(300);
      assert.strictEqual(since(lifted, released).length, 1, 'the lift of the trigger finger did not release it');
    });
  },

  // Silent until the first touch; then the mixer feeds an audio worklet, whose queue is never deeper than one
  // 512-sample block.
  async sound() {
    await withBrowser(async (browser, base) => {
      const { page } = await newPage(browser, { touch: true });
      await page.goto(base);
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameMs > 0, { timeout: 30000 });
      await sleep(300);
      assert.strictEqual(await page.evaluate(() => Module.paintballSound.path), '', 'sound began before a touch');
      const cdp = await page.createCDPSession();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 5, y: 5 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForFunction(() => Module.paintballSound.path !== '', { timeout: 10000 });
      const before = await page.evaluate(() => Module.paintballSound.fed);
      await sleep(1000);
      const sound = await page.evaluate(() => Object.assign({ rate: Module.paintballAudioRate() }, Module.paintballSound));
      assert.strictEqual(sound.path, 'worklet');
      assert.ok(sound.fed - before > sound.rate / 2, `only ${sound.fed - before} samples in a second at ${sound.rate} Hz`);
      assert.ok(sound.deepest > 0 && sound.deepest <= 512, `the queue was ${sound.deepest} samples deep`);
    });
  },

  // The camera view shows the browser's camera (Chromium's made-up one): a tap on the rear camera's button
  // starts its video, and the video's real size reaches the view.
  async camera() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser, { touch: true });
      const lines = await runScript(page, c, base, OPEN_GUN + 'print where btn_cam_rear\n', '&camera=browser');
      assert.ok(!lines.some((l) => / log normal "no camera"/.test(l)), 'the page listed no camera');
      const button = where(lines, 0);
      const cdp = await page.createCDPSession();
      const from = c.lines.length;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [button] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const sized = / log normal "the width\/height values are now meaningful\. (\d+) (\d+)"/;
      for (let waited = 0; !c.lines.slice(from).some((l) => sized.test(l)); waited += 100) {
        assert.ok(waited < 15000, 'the camera\'s video never came:\n' + c.lines.slice(from).join('\n'));
        await sleep(100);
      }
      const [, w, h] = c.lines.slice(from).find((l) => sized.test(l)).match(sized).map(Number);
      assert.ok(w >= 100 && h >= 100, `the video is ${w} x ${h}`);
      await sleep(500);
      const shown = await page.evaluate(() => Module.paintballCamera.size());
      assert.deepStrictEqual(shown, [w, h]);
    }, { fakeCamera: true });
  },

  // What the store holds survives a reload of the page (IndexedDB).
  async store() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser);
      await runScript(page, c, base, 'store-int web_test_value 7\nstore-string web_test_name kept\n');
      await page.waitForFunction(() => Module.paintballStoreWritten());
      const lines = await runScript(page, c, base, 'print store\n');
      const store = lines.find((l) => l.startsWith('STORE '));
      assert.ok(store, 'no STORE line');
      const values = JSON.parse(store.slice(6));
      assert.strictEqual(values.web_test_value, 7);
      assert.strictEqual(values.web_test_name, 'kept');
    });
  },

  // The gun view as the page shows it: not blank, the gun's parts where the driver touches them.
  async screenshot() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser);
      const lines = await runScript(page, c, base, OPEN_GUN + REFILL_AND_RACK +
                                    'print where trigger\nprint where clip\nprint where btn_menu_back\n');
      await sleep(300);
      const file = path.join(os.tmpdir(), `paintball-web-${process.pid}.png`);
      await page.screenshot({ path: file });
      const pixels = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        return { width: canvas.width, height: canvas.height, data: Array.from(data) };
      });
      assert.deepStrictEqual([pixels.width, pixels.height], [WIDTH, HEIGHT]);
      const at = (x, y) => pixels.data.slice((Math.round(y) * WIDTH + Math.round(x)) * 4, (Math.round(y) * WIDTH + Math.round(x)) * 4 + 3);
      const background = at(5, 5);
      const colours = new Set();
      let covered = 0;
      for (let i = 0; i < pixels.data.length; i += 4 * 97) {
        const rgb = pixels.data[i] << 16 | pixels.data[i + 1] << 8 | pixels.data[i + 2];
        colours.add(rgb);
        if (Math.abs(pixels.data[i] - background[0]) + Math.abs(pixels.data[i + 1] - background[1]) +
            Math.abs(pixels.data[i + 2] - background[2]) > 30) ++covered;
      }
      assert.ok(colours.size > 50, `only ${colours.size} colours: a blank frame (${file})`);
      assert.ok(covered / (pixels.data.length / (4 * 97)) > 0.1, `the gun covers too little of the frame (${file})`);
      for (const [k, name] of [[0, 'trigger'], [1, 'clip'], [2, 'btn_menu_back']]) {
        const p = where(lines, k);
        const got = at(p.x, p.y);
        const differs = got.some((v, i) => Math.abs(v - background[i]) > 30);
        assert.ok(differs, `nothing drawn at the ${name} (${p.x}, ${p.y}) (${file})`);
      }
      fs.rmSync(file, { force: true });
    });
  },

  // A second visit with the network cut is served by the service worker.
  async offline() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser);
      await runScript(page, c, base, 'boot\nframes 5\n');
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.reload();  // under the worker's control from now on
      await page.evaluate(() => navigator.serviceWorker.ready);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker controls the page');
      await page.setOfflineMode(true);
      const lines = await runScript(page, c, base, 'boot\nframes 5\nprint camera\n');
      assert.ok(lines.some((l) => l.startsWith('CAMERA ')), 'the offline page did not run:\n' + lines.join('\n'));
    });
  },
};

if (!tests[testName] || !site || !sim) {
  console.error('usage: node browser_test.js ' + Object.keys(tests).join('|') + ' SITE_FOLDER PAINTBALL_SIM');
  process.exit(2);
}
tests[testName]().then(() => console.log(`${testName}: passed`), (error) => {
  console.error(`${testName}: FAILED\n${error.stack || error}`);
  process.exit(1);
});
