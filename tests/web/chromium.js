// Debian's Chromium, headless, on a fresh profile, as the browser tests and the web budgets start it.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

/// Resolves to { browser, close() }; close() ends the browser and removes its profile. With `fakeCamera`, the
/// browser has Chromium's made-up camera, allowed without asking.
async function launch({ fakeCamera = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'paintball-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (fakeCamera) args.push('--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream');
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, defaultViewport: null });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { launch };
