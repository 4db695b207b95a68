// The web version's budgets, measured in Debian's headless Chromium (figures for the README, not a timed test):
// everything the page loads, gzip-compressed; the time from the page's start to its first drawn frame; the gun
// view's frame (world step and drawing) during full-automatic fire. Fails loudly when a scenario does not run.
//   NODE_PATH=build/web/npm/node_modules node bench/web/budgets.js build/web/site
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../apps/web/serve.js');
const { launch } = require('../../tests/web/chromium.js');

const site = process.argv[2];
const FULL_AUTO = 'boot\nseconds 1\nscene main\nstore-int setting_set 2\nopen-gun 3\nseconds 1\nswipe clip up\n' +
                  'seconds 1\nswipe clip up\nseconds 1\ntap rel_button\nseconds 0.5\nhold btn_gun_meny_1 3\n';

async function main() {
  let total = 0;
  for (const name of fs.readdirSync(site)) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
    total += gz;
    console.log(`${name}: ${(gz / 1024).toFixed(0)} KiB gzip`);
  }
  console.log(`everything the page loads: ${(total / 1048576).toFixed(2)} MiB gzip`);

  const server = await serve(site, 0);
  const base = `http://localhost:${server.address().port}/`;
  const chromium = await launch();
  const browser = chromium.browser;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      await page.goto(base);
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameMs > 0, { timeout: 30000 });
      firsts.push(await page.evaluate(() => Module.firstFrameMs));
    }
    firsts.sort((a, b) => a - b);
    console.log(`first frame after the page starts (5 loads): median ${firsts[2].toFixed(0)} ms, ` +
                `best ${firsts[0].toFixed(0)} ms, worst ${firsts[4].toFixed(0)} ms`);

    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${base}?bench=150&trace=1&script=${encodeURIComponent(FULL_AUTO)}`);
    const deadline = Date.now() + 120000;
    while (!lines.includes('SCRIPT DONE') && Date.now() < deadline) await new Promise((r) => setTimeout(r, 200));
    const frames = lines.find((l) => l.startsWith('FRAMES '));
    if (!frames || lines.some((l) => l.startsWith('SCRIPT ERROR'))) throw new Error('the full-auto run failed: ' + lines.join('\n'));
    // Three seconds of FIRE at the gun's rate: a run that fired less measured a gun that was not firing.
    const shots = lines.filter((l) => / sound trigger shot_/.test(l)).length;
    if (shots < 20) throw new Error(`the full-auto run fired ${shots} shots`);
    console.log(`gun view in full-automatic fire, 1920x1080: ${frames}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
