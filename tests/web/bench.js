// The browser build's figures: what a phone downloads (raw, and the gzip and brotli copies the build
// writes beside each file), the time from opening the page to the game's first frame, and frames per
// second under water, in headless Chromium (software WebGL) on the emulated phone (with the Graphics
// setting's AUTO, and at every pixel) and at 1280x720. Prints a table; times nothing in the tests.
// node tests/web/bench.js (make bench-web)
'use strict';
const fs = require('fs');
const path = require('path');
const { withBrowser, phonePage, waitForLine, tap, findControl, BUTTON, LANDSCAPE } = require('./browser');

const BUILD = process.env.APNEA_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (n) => (n / 1024).toFixed(0).padStart(6) + ' KiB';

// The copies the build wrote beside each file (scripts/compress-web.js), as the server sends them.
function sizes() {
  let total = [0, 0, 0];
  console.log('download          raw        gzip -9     brotli');
  for (const f of ['apnea.wasm', 'apnea.js', 'apnea.data', 'apnea.html']) {
    const [raw, gz, br] = ['', '.gz', '.br'].map((suffix) => fs.statSync(path.join(BUILD, f + suffix)).size);
    total = [total[0] + raw, total[1] + gz, total[2] + br];
    console.log(`${f.padEnd(12)} ${kb(raw)} ${kb(gz)} ${kb(br)}`);
  }
  console.log(`${'total'.padEnd(12)} ${kb(total[0])} ${kb(total[1])} ${kb(total[2])}`);
}

// Frames the page shows in `ms`: the game draws one per animation frame, so this is its frame rate.
async function framesPerSecond(page, ms) {
  return page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const count = (now) => {
          if (now - start >= ms) return resolve((1000 * frames) / (now - start));
          frames++;
          requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
      }),
    ms);
}

// `args` go to the game's command line (the page gives it none of its own).
async function run(browser, server, viewport, label, args = []) {
  const phone = await phonePage(browser, viewport);
  await phone.page.evaluateOnNewDocument((args) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        if (m && Array.isArray(m.arguments)) m.arguments.push(...args);
      },
    });
  }, args);
  // The first frame: the first animation frame that ends after the game has started its loop.
  await phone.page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) =>
      raf((t) => {
        cb(t);
        if (window.__firstFrame === undefined && window.Module && Module.calledRun) window.__firstFrame = performance.now();
      });
  });
  await phone.page.goto(server.url, { waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed/);
  let first;
  while ((first = await phone.page.evaluate(() => window.__firstFrame)) === undefined) await sleep(50);
  const menuFps = await framesPerSecond(phone.page, 3000);
  await tap(phone, await findControl(phone, BUTTON, "the menu's dive control"));
  await tap(phone, await findControl(phone, BUTTON, 'the DIVE button', { right: true }));
  await waitForLine(phone, /Camera under water/, 60000);
  await sleep(3000);
  const fps = await framesPerSecond(phone.page, 8000);
  const steps = phone.log.map((l) => /render scale ([\d.]+) \(AUTO\)/.exec(l)).filter(Boolean);
  const scale = args.length ? args[args.length - 1] : steps.length ? steps[steps.length - 1][1] : '1';
  const pixels = `${viewport.width * viewport.deviceScaleFactor}x${viewport.height * viewport.deviceScaleFactor}`;
  console.log(`${label.padEnd(28)} ${pixels.padEnd(10)} first frame ${first.toFixed(0).padStart(5)} ms   ` +
              `menu ${menuFps.toFixed(1).padStart(5)} fps   under water ${fps.toFixed(1).padStart(5)} fps   ` +
              `render scale ${scale}`);
  await phone.page.close();
}

sizes();
withBrowser(BUILD, async (browser, server) => {
  console.log(`\n${await browser.version()}, software WebGL 2 (SwiftShader)`);
  await run(browser, server, LANDSCAPE, 'phone 390x844 at 3x, AUTO');
  await run(browser, server, LANDSCAPE, 'phone 390x844 at 3x, SHARP', ['--render-scale', '1']);
  await run(browser, server, { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true },
            'window 1280x720');
});
