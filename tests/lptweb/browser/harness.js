// The system's Chromium, headless, driven over its DevTools protocol by puppeteer-core:
// a new empty profile for each browser, nothing fetched from the network.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('chromium is not on PATH (./run test installs Debian\'s chromium)');
}

// A browser in language `lang` ('en' or 'ru').
async function launch(lang = 'en') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lptweb-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, `--lang=${lang}`,
    '--disable-features=Translate', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    env: { ...process.env, LANGUAGE: lang, LANG: lang === 'ru' ? 'ru_RU.UTF-8' : 'en_US.UTF-8' } });
  // The profile goes once the browser has ended and let go of its files.
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await new Promise((r) => setTimeout(r, 300));
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch (e) { /* kept */ }
  };
  return browser;
}

// A page at `url`, `width`×`height`, with the language its browser asks for.
async function open(browser, url, width, height, lang = 'en') {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: width < 500, hasTouch: width < 500 });
  await page.setExtraHTTPHeaders({ 'Accept-Language': lang });
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, 'languages', { get: () => [l] });
    Object.defineProperty(navigator, 'language', { get: () => l });
  }, lang);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('link').classList.contains('live'), { timeout: 15000 });
  return page;
}

module.exports = { launch, open, chromiumPath };
