// The phone the browser tests and benchmarks play on: headless Chromium from Debian, driven by
// puppeteer-core, WebGL 2 through its software rasteriser, emulating a 390x844 phone at 3x with touch.
'use strict';
const puppeteer = require('puppeteer-core');
const png = require('./png');

// What the game's screens show, by colour (the user-interface palette): the menu's way into the water
// and the dive's DIVE are the button colour, UP is the experience green. Were the menu to change, its
// dive control is picked here.
const BUTTON = [26, 140, 184];
const UP = [140, 230, 89];

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PORTRAIT = { ...PHONE, isLandscape: false };
const LANDSCAPE = { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true };
const PHONE_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

async function launch() {
  const args = ['--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-dev-shm-usage'];
  // Chromium's sandbox refuses to start as root (CI runs as root); everywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 240000,
  });
}

// A page that keeps the game's log lines and the audio contexts the game makes, without touching the game.
async function phonePage(browser, viewport = LANDSCAPE) {
  const page = await browser.newPage();
  await page.setUserAgent(PHONE_AGENT);
  await page.setViewport(viewport);
  const log = [];
  const errors = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(() => {
    // The touches the page receives go to the log beside the game's lines: a failure shows both.
    for (const type of ['touchstart', 'touchend', 'touchcancel'])
      window.addEventListener(type, (e) => console.log(`page: ${type}, ${e.touches.length} down`), true);
    for (const type of ['mousedown', 'mouseup', 'blur', 'focus', 'visibilitychange'])
      window.addEventListener(type, () => console.log(`page: ${type} ${innerWidth}x${innerHeight} ` +
        `${document.fullscreenElement ? 'full screen' : ''} ${document.visibilityState}`), true);
    const Native = window.AudioContext;
    window.__audioContexts = [];
    if (Native) {
      window.AudioContext = class extends Native {
        constructor(...a) {
          super(...a);
          window.__audioContexts.push(this);
        }
      };
    }
  });
  const touch = await page.createCDPSession();
  return { page, log, errors, touch };
}

// Waits until a log line matches, and returns it; the message lists the last lines when it never comes.
async function waitForLine(phone, pattern, timeout = 60000, from = 0) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = phone.log.slice(from).find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end)
      throw new Error(`no log line ${pattern} in ${timeout} ms; last lines:\n  ${phone.log.slice(-12).join('\n  ')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The screen as the player sees it, at one pixel per CSS pixel. Taken from the surface as it is: a capture
// "beyond the viewport" resizes the page for a moment (to 1x1 in between), and the game follows every
// resize.
async function look(page) {
  const viewport = page.viewport();
  const shot = await page.screenshot({
    type: 'png',
    captureBeyondViewport: false,
  });
  return png.shrink(png.decode(Buffer.from(shot)), viewport.width, viewport.height);
}

// Fingers on the glass, by CSS pixel; `points` are [{x, y, id}]: every finger still down. A start or a
// move presses the new ones and lifts those left out; an end lifts all.
async function touches(phone, type, points) {
  await phone.touch.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id || 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(phone, at, id = 0) {
  await touches(phone, 'touchStart', [{ ...at, id }]);
  await new Promise((r) => setTimeout(r, 200));
  await touches(phone, 'touchEnd', []);
}

// The control of `colour` on screen (on its right half when asked), its centre in CSS pixels and the
// screen it was seen on; waits for it to show. When it never does, the error says what the page was
// doing, with the last log lines, and leaves the screen in `failureShot` when given.
async function findControl(phone, colour, what, { right = false, timeout = 60000, failureShot } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const screen = await look(phone.page);
    // The largest solid patch of the colour (a label's letters cut holes in it, hence the loose fill).
    const found = png.patches(screen, colour).find((p) => p.fill > 0.6 && (!right || p.x > screen.width / 2));
    if (found && found.count > 200) return { x: found.x, y: found.y, screen };
    if (Date.now() > end) break;
    await new Promise((r) => setTimeout(r, 250));
  }
  if (failureShot) await phone.page.screenshot({ path: failureShot, captureBeyondViewport: false });
  const page = await phone.page.evaluate(
    () =>
      new Promise((resolve) => {
        let frames = 0;
        const count = () => (frames++, requestAnimationFrame(count));
        requestAnimationFrame(count);
        setTimeout(() => resolve(`${frames} animation frames in 1 s, ${document.visibilityState}`), 1000);
      }));
  const last = phone.log.filter((l) => !/GL Driver/.test(l)).slice(-15).join('\n  ');
  throw new Error(`${what} never showed (${failureShot ? `the screen is in ${failureShot}; ` : ''}${page}); ` +
                  `the last lines:\n  ${last}`);
}

// For the scripts: serves `dir`, opens the browser, runs `body(browser, server)` and closes both; a
// failure is printed and the process exits 1.
function withBrowser(dir, body) {
  const serve = require('./serve');
  (async () => {
    const server = await serve.start({ dir });
    const browser = await launch();
    try {
      await body(browser, server);
    } finally {
      await browser.close();
      await server.close();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = {
  withBrowser,
  launch, phonePage, waitForLine, look, touches, tap, findControl, BUTTON, UP, PORTRAIT, LANDSCAPE,
};
