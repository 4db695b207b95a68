// The web front end in Debian's headless Chromium, driven over the DevTools protocol by puppeteer-core: a
// play-through traced as paintball-sim traces it, two real fingers on a gun, the store across a reload, the gun
// view's picture and a second visit with the network cut. One test per run, each in a fresh browser:
//   node browser_test.js trace|touch|store|screenshot|offline SITE_FOLDER PAINTBALL_SIM
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../apps/web/serve.js');

const [testName, site, sim] = process.argv.slice(2);
const WIDTH = 1920, HEIGHT = 1080;
const OPEN_GUN = 'boot\nseconds 1\nscene main\nstore-int setting_set 2\nopen-gun 3\nseconds 1\n';
const REFILL_AND_RACK = 'swipe clip up\nseconds 1\ntap rel_button\nseconds 0.5\n';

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

/// A fresh browser on a server of the site; `body(browser, base)` runs, then everything is taken down.
async function withBrowser(body) {
  const server = await serve(site, 0);
  const base = `http://localhost:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'paintball-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, defaultViewport: null });
  try {
    await body(browser, base);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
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
    const expected = execFileSync(sim, ['--trace', '-'], { input: script }).toString().trimEnd().split('\n');
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser);
      const got = await runScript(page, c, base, script);
      assert.ok(expected.some((l) => l.includes('sound trigger shot_')), 'the sim fired no shot');
      assert.deepStrictEqual(got, expected);
    });
  },

  // Real fingers: one holds the trigger and fires on through a second finger's touch, then one swipes the
  // magazine out. (The game's parts take the first finger only: a second one is a touch, not a press.)
  async touch() {
    await withBrowser(async (browser, base) => {
      const { page, console: c } = await newPage(browser, { touch: true });
      const lines = await runScript(page, c, base, OPEN_GUN + REFILL_AND_RACK + 'print where trigger\nprint where clip\n');
      const trigger = where(lines, 0), clip = where(lines, 1);
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const shotsSince = (from) => c.lines.slice(from).filter((l) => /^[\d.]+ sound trigger shot_/.test(l)).length;

      const a = { id: 1, x: trigger.x, y: trigger.y }, b = { id: 2, x: clip.x, y: clip.y };
      const held = c.lines.length;
      await touch('touchStart', [a]);
      await sleep(400);
      await touch('touchStart', [a, b]);
      const second = c.lines.length;
      await sleep(400);
      await touch('touchEnd', [a]);
      await sleep(200);
      const shots = shotsSince(held), whileTwo = shotsSince(second);
      await touch('touchEnd', []);
      await sleep(300);
      assert.ok(shots >= 5, `the held trigger fired ${shots} shots:\n` + c.lines.slice(held).join('\n'));
      assert.ok(whileTwo >= 2, `firing stopped when the second finger came down (${whileTwo} shots after it)`);
      assert.ok(c.lines.slice(held).some((l) => / sound trigger trigger_release /.test(l)), 'the trigger was not released');

      const swiped = c.lines.length;
      await touch('touchStart', [{ id: 3, x: clip.x, y: clip.y }]);
      for (let k = 1; k <= 6; ++k) {
        await sleep(40);
        await touch('touchMove', [{ id: 3, x: clip.x, y: clip.y + 40 * k }]);
      }
      await touch('touchEnd', []);
      await sleep(500);
      const after = c.lines.slice(swiped);
      assert.ok(after.some((l) => / sound clip mag_out /.test(l)), 'the swipe did not take the magazine out:\n' + after.join('\n'));
    });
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
