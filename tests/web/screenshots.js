// The README's pictures of the phone view: the menu, the surface and under water held across, and the
// cover held upright. node tests/web/screenshots.js [FOLDER] (default docs/)
'use strict';
const path = require('path');
const serve = require('./serve');
const { launch, phonePage, waitForLine, look, tap, touches, PORTRAIT, LANDSCAPE } = require('./browser');
const { findColour } = require('./png');

const BUILD = process.env.APNEA_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
const OUT = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'docs'));
const BUTTON = [26, 140, 184];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function find(phone, colour, right) {
  for (let i = 0; i < 240; i++) {
    const s = await look(phone.page);
    const f = findColour(s, colour);
    if (f.count > 200 && (!right || f.x > s.width / 2)) return f;
    await sleep(250);
  }
  throw new Error('a control never showed');
}

async function shot(phone, name) {
  const v = phone.page.viewport();
  await phone.page.screenshot({
    path: path.join(OUT, name),
    clip: { x: 0, y: 0, width: v.width, height: v.height, scale: 1.5 / v.deviceScaleFactor },
  });
}

(async () => {
  const server = await serve.start({ dir: BUILD });
  const browser = await launch();
  try {
    const phone = await phonePage(browser, PORTRAIT);
    await phone.page.goto(server.url, { waitUntil: 'load' });
    await waitForLine(phone, /\[info\] seed/);
    await sleep(1000);
    await shot(phone, 'phone-portrait.png');
    await phone.page.setViewport(LANDSCAPE);
    await find(phone, BUTTON);
    await sleep(500);
    await shot(phone, 'phone-menu.png');
    await tap(phone, await find(phone, BUTTON));
    const dive = await find(phone, BUTTON, true);
    await sleep(2500);
    await shot(phone, 'phone-surface.png');
    await tap(phone, dive);
    await waitForLine(phone, /Camera under water/, 60000);
    // Lift the view towards the horizon on the way down.
    const at = { x: LANDSCAPE.width * 0.25, y: LANDSCAPE.height * 0.6 };
    await touches(phone, 'touchStart', [at]);
    for (let i = 1; i <= 10; i++) {
      await touches(phone, 'touchMove', [{ x: at.x, y: at.y - 8 * i }]);
      await sleep(50);
    }
    await sleep(1500);
    await touches(phone, 'touchEnd', []);
    await sleep(2500);
    await shot(phone, 'phone-underwater.png');
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
