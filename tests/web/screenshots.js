// The docs' pictures of the phone view: the menu, the surface and under water held across, and the
// cover held upright. node tests/web/screenshots.js [FOLDER] (default docs/)
'use strict';
const fs = require('fs');
const path = require('path');
const png = require('./png');
const { withBrowser, phonePage, waitForLine, tap, touches, findControl, BUTTON, PORTRAIT, LANDSCAPE } =
  require('./browser');

const BUILD = process.env.APNEA_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
const OUT = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'docs'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));


// Half the device's pixels: sharp enough for the docs, a fraction of the size.
async function shot(phone, name) {
  const v = phone.page.viewport();
  const full = png.decode(Buffer.from(await phone.page.screenshot({ type: 'png', captureBeyondViewport: false })));
  const half = png.shrink(full, Math.round((v.width * v.deviceScaleFactor) / 2), Math.round((v.height * v.deviceScaleFactor) / 2));
  fs.writeFileSync(path.join(OUT, name), png.encode(half));
}

withBrowser(BUILD, async (browser, server) => {
  const phone = await phonePage(browser, PORTRAIT);
  await phone.page.goto(server.url, { waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed/);
  await sleep(1000);
  await shot(phone, 'phone-portrait.png');
  await phone.page.setViewport(LANDSCAPE);
  await findControl(phone, BUTTON, "the menu's dive control");
  await sleep(500);
  await shot(phone, 'phone-menu.png');
  await tap(phone, await findControl(phone, BUTTON, "the menu's dive control"));
  const dive = await findControl(phone, BUTTON, 'the DIVE button', { right: true });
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
});
