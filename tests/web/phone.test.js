// The browser build played on an emulated phone, as a player would: by touch, from a local server, then
// again with the server gone. node --test tests/web/ (make test-web builds first and runs this).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const serve = require('./serve');
const { launch, phonePage, waitForLine, look, touches, tap, findControl, BUTTON, UP, PORTRAIT, LANDSCAPE } =
  require('./browser');
// The home screen's update notice asks for a look in the accent colour.
const ACCENT = [250, 184, 51];
const { patches, variety } = require('./png');

const BUILD = process.env.APNEA_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');

let server, browser, phone;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const control = (colour, what, options = {}) =>
  findControl(phone, colour, what, { failureShot: path.join(BUILD, 'test-web-failure.png'), ...options });

// Waits until no control of `colour` shows.
async function gone(colour, what, timeout = 30000) {
  const end = Date.now() + timeout;
  while (patches(await look(phone.page), colour).some((p) => p.count > 200 && p.fill > 0.6)) {
    if (Date.now() > end) throw new Error(`${what} stayed on screen`);
    await sleep(250);
  }
}

// The pause menu is up: taps its RESUME, the topmost of its buttons, and waits for it to go.
async function resume(when) {
  const menu = await control(BUTTON, `the pause menu ${when}`);
  const buttons = patches(menu.screen, BUTTON)
    .filter((p) => p.count > 200 && p.fill > 0.6 && Math.abs(p.x - LANDSCAPE.width / 2) < LANDSCAPE.width / 8);
  const top = buttons.reduce((a, b) => (b.y < a.y ? b : a));
  await tap(phone, { x: top.x, y: top.y });
  await gone(BUTTON, `the pause menu ${when}`);
}

function assertDrawn(screen, where) {
  const v = variety(screen);
  assert.ok(v.colours > 40 && v.spread > 6, `the canvas is blank ${where}: ${JSON.stringify(v)}`);
}

async function audioStates() {
  return phone.page.evaluate(() => window.__audioContexts.map((c) => c.state));
}

async function savedPreferences(file = 'prefs.json') {
  return phone.page.evaluate(
    (file) =>
      new Promise((resolve, reject) => {
        // Read only what is there: never create the database (the game's storage would then have to
        // upgrade it past this connection) and close it at once.
        const open = indexedDB.open('/persistent');
        open.onupgradeneeded = () => open.transaction.abort();
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          const done = (value) => (db.close(), resolve(value));
          if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
          const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/persistent/apnea/${file}`);
          get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
          get.onerror = () => (db.close(), reject(get.error));
        };
      }),
    file);
}

before(async () => {
  server = await serve.start({ dir: BUILD });
  browser = await launch();
  phone = await phonePage(browser, PORTRAIT);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

test('EndToEnd: held upright the page asks to turn the phone, across it the menu fills the screen', async () => {
  await phone.page.goto(server.url, { waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed \d+/);
  const turn = await phone.page.$eval('#turn', (e) => getComputedStyle(e).display);
  assert.equal(turn, 'flex', 'no "turn your phone" cover in portrait');

  await phone.page.setViewport(LANDSCAPE);
  await sleep(500);
  assert.equal(await phone.page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
  assert.equal(await phone.page.$eval('#loading', (e) => e.hidden), true, 'the loading bar is still up');
  // The canvas covers the screen at the device's pixel ratio.
  const canvas = await phone.page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual(canvas, [LANDSCAPE.width * 3, LANDSCAPE.height * 3, LANDSCAPE.width, LANDSCAPE.height]);
  const menu = await control(BUTTON, "the menu's dive control");
  assertDrawn(menu.screen, 'on the menu');
  phone.menuDive = menu;
});

// What the first visit cost, counted where it went out: the server's own list of its responses. The
// service worker keeps its copies of the files without downloading them again.
test('EndToEnd: the first visit downloads each file once, compressed, at most 2 MiB in all', async () => {
  assert.ok(phone.menuDive, 'the menu did not show');
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  const kept = async () => phone.page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('apnea-'));
    return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
  });
  const end = Date.now() + 60000;
  while ((await kept()) < 6 && Date.now() < end) await sleep(200);
  assert.equal(await kept(), 6, 'the service worker did not keep every file');

  const bodies = server.responses.filter((r) => r.status === 200);
  const total = bodies.reduce((sum, r) => sum + r.bytes, 0);
  const byPath = {};
  for (const r of bodies) byPath[r.path] = (byPath[r.path] || 0) + 1;
  console.log(`# first visit: ${(total / 1048576).toFixed(2)} MiB in ${bodies.length} files, ` +
              bodies.map((r) => `${r.path} ${r.bytes}${r.encoding ? ' ' + r.encoding : ''}`).join(', '));
  assert.deepEqual(Object.entries(byPath).filter(([, n]) => n > 1), [], 'a file went out twice');
  for (const big of ['/apnea.wasm', '/apnea.data', '/apnea.js'])
    assert.ok(bodies.some((r) => r.path === big && r.encoding), `${big} went out uncompressed`);
  assert.ok(total <= 2 * 1048576, `the first visit took ${total} bytes`);
});

test('EndToEnd: a dive by touch: DIVE, the joystick and UP with two fingers, back to the surface', async () => {
  assert.ok(phone.menuDive, 'the menu did not show');
  const before = await audioStates();
  assert.ok(before.length > 0, 'the game made no audio context');
  assert.ok(before.every((s) => s === 'suspended'), `sound before any touch: ${before}`);
  const from = phone.log.length;
  await tap(phone, phone.menuDive);
  await sleep(300);
  assert.deepEqual(await audioStates(), before.map(() => 'running'), 'the first touch did not start the sound');
  assert.ok(await phone.page.evaluate(() => !!document.fullscreenElement), 'the first touch did not go full screen');

  const dive = await control(BUTTON, 'the DIVE button', { right: true });
  assertDrawn(dive.screen, 'at the surface');
  await tap(phone, dive);
  await waitForLine(phone, /Game Started/, 30000, from);
  await waitForLine(phone, /Camera under water/, 30000, from);

  // The page going out of sight and back pauses the dive (the pause menu's buttons come up in the
  // middle), and the back gesture is the back key, which resumes it.
  await phone.page.evaluate(() => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });
  const paused = await control(BUTTON, 'the pause menu');
  assert.ok(Math.abs(paused.x - LANDSCAPE.width / 2) < LANDSCAPE.width / 8, `pause menu at ${paused.x}`);
  await phone.page.evaluate(() => history.back());
  await gone(BUTTON, 'the pause menu');
  // The page losing focus (a notification pulled down over it) pauses it too.
  await phone.page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await resume('after the page lost focus');
  await phone.page.evaluate(() => window.dispatchEvent(new Event('focus')));

  // Held upright for 20 s mid-dive: the dive waits under the cover. The game logs its clock, breath and
  // depth as the screen goes and as it comes back; they are the same. Across again, the pause menu is up
  // and RESUME goes on.
  const coverFrom = phone.log.length;
  await phone.page.setViewport(PORTRAIT);
  const away = await waitForLine(phone, /the screen is away \(covered\); the game waits: /, 30000, coverFrom);
  assert.match(away, /state Paused .*under water.*bottom time/, away);
  await sleep(20000);
  await phone.page.setViewport(LANDSCAPE);
  const back = await waitForLine(phone, /the screen is back after /, 30000, coverFrom);
  assert.ok(Number(/after ([\d.]+) s/.exec(back)[1]) >= 19, back);
  assert.equal(back.replace(/^.*?: /, ''), away.replace(/^.*?waits: /, ''), 'the dive moved under the cover');
  await resume('after the turn');

  // Finger 0 steers on the left: down on the glass, a drag up and to the right, held.
  const { width, height } = LANDSCAPE;
  const stick = { x: width * 0.2, y: height * 0.6, id: 0 };
  await touches(phone, 'touchStart', [stick]);
  for (let i = 1; i <= 8; i++) {
    await touches(phone, 'touchMove', [{ ...stick, x: stick.x + 6 * i, y: stick.y - 5 * i }]);
    await sleep(60);
  }
  await sleep(1500);
  const under = await look(phone.page);
  assertDrawn(under, 'under water');
  // While finger 0 still holds the joystick, finger 1 taps UP.
  const up = await control(UP, 'the UP button', { right: true });
  const held = { ...stick, x: stick.x + 48, y: stick.y - 40, id: 0 };
  await touches(phone, 'touchStart', [held, { x: up.x, y: up.y, id: 1 }]);
  await sleep(200);
  await touches(phone, 'touchMove', [held]);  // finger 1 lifts
  await sleep(200);
  await touches(phone, 'touchEnd', []);
  await waitForLine(phone, /Camera out of water/, 120000, from);
  await waitForLine(phone, /Level Completed/, 60000, from);
  // AUTO picked the 3D view's scale from the frames it measured; the log says each step it took.
  const scales = phone.log.map((l) => /render scale ([\d.]+) \(AUTO\)/.exec(l)).filter(Boolean).map((m) => Number(m[1]));
  assert.ok(scales.length > 0, 'AUTO never chose a render scale');
  const settled = scales[scales.length - 1];
  assert.ok(settled >= 0.5 && settled <= 1, `AUTO settled at render scale ${settled}`);
  console.log(`AUTO settled at render scale ${settled} (steps: ${scales.join(', ')})`);
  assert.ok(!phone.log.some((l) => /do not fold/.test(l)), 'the underwater passes did not fold in WebGL 2');
  phone.dived = true;
});

// The save as the browser keeps it, once the game's write has reached it.
async function savedValues(levelsPlayed) {
  let text = null;
  for (let i = 0; i < 100; i++) {
    text = await savedPreferences();
    if (text && JSON.parse(text).LevelsPlayed === levelsPlayed) break;
    await sleep(100);
  }
  assert.ok(text, 'nothing in the browser storage');
  return JSON.parse(text);
}

test('EndToEnd: the saved progress outlives a reload', async () => {
  assert.ok(phone.dived, 'no dive was played');
  const first = await savedValues(1);
  assert.equal(first.LevelsPlayed, 1, JSON.stringify(first));
  // The log is saved as the level-end window opens, which on a slow machine comes frames after the
  // progress: reload only once the first dive is stored, as the check below counts on it.
  const diveLogged = async (n) => {
    for (let i = 0; i < 200; i++) {
      const text = await savedPreferences('divelog.json');
      const log = text && JSON.parse(text);
      if (log && log.dives.length === n) return log;
      await sleep(100);
    }
    return null;
  };
  assert.ok(await diveLogged(1), 'the first dive never reached the dive log in the browser storage');

  const from = phone.log.length;
  await phone.page.reload({ waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed \d+/, 60000, from);
  // A second dive counts on from what the reloaded game read back: a game that lost the save would
  // count this one as the first again.
  const menu = await control(BUTTON, 'the menu after the reload');
  await tap(phone, menu);
  const dive = await control(BUTTON, 'the DIVE button', { right: true });
  await tap(phone, dive);
  await waitForLine(phone, /Camera under water/, 30000, from);
  await sleep(1000);
  const up = await control(UP, 'the UP button', { right: true });
  await tap(phone, up);
  await waitForLine(phone, /Level Completed/, 120000, from);
  const second = await savedValues(2);
  assert.equal(second.LevelsPlayed, 2, JSON.stringify(second));
  // The dive log beside the save is kept the same way: it holds both dives.
  assert.ok(await diveLogged(2), 'the reloaded game lost the first dive of its log');
});

// The camera control under water, its picture kept in the browser's storage with the save, and the
// album after a reload: the grid, the picture full size and its share (a download where the browser
// shares no files, as headless Chromium).
const LILAC = [199, 189, 242];  // the camera control's own colour
const LOG = [51, 92, 158];      // the home screen's DIVE LOG, ALBUM and FISH GUIDE, ALBUM in the middle
test('EndToEnd: a picture taken under water is in the album after a reload', async () => {
  assert.ok(phone.dived, 'no dive was played');
  let from = phone.log.length;
  await phone.page.reload({ waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed \d+/, 60000, from);
  await tap(phone, await control(BUTTON, 'the menu after the reload'));
  await tap(phone, await control(BUTTON, 'the DIVE button', { right: true }));
  await waitForLine(phone, /Camera under water/, 30000, from);
  const camera = await control(LILAC, 'the camera control', { right: true });
  await tap(phone, camera);
  const kept = await waitForLine(phone, /camera: kept (photo-\d+\.png)/, 10000, from);
  const file = /(photo-\d+\.png)/.exec(kept)[1];
  let album = null;
  for (let i = 0; i < 100 && !(album && album.includes(file)); i++) {
    album = await savedPreferences('album.json');
    await sleep(100);
  }
  assert.ok(album && album.includes(file), `the album in the browser storage does not list ${file}: ${album}`);
  assert.ok(await savedPreferences(file), `the picture ${file} is not in the browser storage`);

  from = phone.log.length;
  await phone.page.reload({ waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed \d+/, 60000, from);
  const menu = await control(BUTTON, 'the menu after the second reload');
  const middle = (p) => Math.abs(p.x - LANDSCAPE.width / 2);
  const albumButton = patches(menu.screen, LOG).filter((p) => p.count > 200 && p.fill > 0.6)
    .reduce((a, b) => (middle(b) < middle(a) ? b : a));
  await tap(phone, albumButton);
  await waitForLine(phone, new RegExp(`album: 1 picture, the newest ${file}`), 10000, from);
  // The grid's first cell, where the layout puts it: the canvas fits 1920x1080 units to the screen.
  const unit = Math.min(LANDSCAPE.width / 1920, LANDSCAPE.height / 1080);
  await tap(phone, { x: LANDSCAPE.width / 2 - 630 * unit, y: LANDSCAPE.height / 2 - 155 * unit });
  await waitForLine(phone, new RegExp(`album: showing ${file}: `), 10000, from);
  assertDrawn(await look(phone.page), 'with the picture on view');
  await tap(phone, { x: LANDSCAPE.width / 2 + 660 * unit, y: LANDSCAPE.height / 2 - 120 * unit });
  let shared = null;
  for (let i = 0; i < 50 && !shared; i++) {
    shared = await phone.page.evaluate(() => Module.apneaShared);
    await sleep(100);
  }
  assert.deepEqual(shared, [file], 'SHARE did not hand the picture to the page');
});

test('EndToEnd: with the server gone the page still plays', async () => {
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await phone.page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker controls the page');
  await server.close();
  server = null;
  const from = phone.log.length;
  await phone.page.reload({ waitUntil: 'load' });
  await waitForLine(phone, /\[info\] seed \d+/, 60000, from);
  const menu = await control(BUTTON, 'the menu offline');
  assertDrawn(menu.screen, 'offline');
});

test('EndToEnd: the back gesture on the home screen closes the game and leaves the page', async () => {
  const other = await phonePage(browser, LANDSCAPE);
  await other.page.goto('about:blank');
  await other.page.goto(phone.page.url(), { waitUntil: 'load' });  // from the service worker's copy
  await waitForLine(other, /\[info\] seed \d+/);
  await findControl(other, BUTTON, 'the home screen');
  await other.page.evaluate(() => history.back());
  const end = Date.now() + 15000;
  while (other.page.url() !== 'about:blank' && Date.now() < end) await sleep(100);
  assert.equal(other.page.url(), 'about:blank', 'the page stayed');
  await other.page.close();
});

test('EndToEnd: a notch and a gesture bar move the dive\'s controls inside the safe area, the sea fills the screen', async () => {
  const other = await phonePage(browser, LANDSCAPE);
  await other.page.goto(phone.page.url(), { waitUntil: 'load' });
  await waitForLine(other, /\[info\] seed \d+/);
  const at = (colour, what, options) =>
    findControl(other, colour, what, { failureShot: path.join(BUILD, 'test-web-failure.png'), ...options });
  await tap(other, await at(BUTTON, 'the home screen'));
  const plain = await at(BUTTON, 'the DIVE button', { right: true });

  // A landscape notch at each side and the gesture bar below, as the browser reports them.
  const insets = { left: 47, top: 0, right: 47, bottom: 21 };
  const from = other.log.length;
  await other.touch.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await waitForLine(other, /safe area 47, 0, 47, 21 CSS px/, 10000, from);
  await sleep(500);
  const inset = await at(BUTTON, 'the DIVE button inside the safe area', { right: true });
  // The button keeps its place from the corner of the safe area, not of the screen.
  assert.ok(inset.x < plain.x - insets.right / 2, `DIVE at x ${plain.x} without the notch, ${inset.x} with it`);
  assert.ok(inset.y < plain.y - insets.bottom / 2, `DIVE at y ${plain.y} without the bar, ${inset.y} with it`);
  // The strip beside the notch still shows the sea (through the mask's rim), not a bare edge.
  const { width, height, rgba } = inset.screen;
  const stripWidth = insets.left - 4;
  const rows = [];
  for (let y = 0; y < height; y++) rows.push(rgba.subarray(y * width * 4, (y * width + stripWidth) * 4));
  const strip = variety({ width: stripWidth, height, rgba: Buffer.concat(rows) });
  assert.ok(strip.colours > 20 && strip.spread > 3, `the strip beside the notch is bare: ${JSON.stringify(strip)}`);

  await other.touch.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await waitForLine(other, /safe area 0, 0, 0, 0 CSS px/, 10000, from);
  await other.page.close();
});

test('EndToEnd: the graphics lost mid-dive and given back: the dive goes on from its pause menu', async () => {
  const from = phone.log.length;
  const menu = await control(BUTTON, 'the menu before the dive');
  await tap(phone, menu);
  const dive = await control(BUTTON, 'the DIVE button', { right: true });
  await tap(phone, dive);
  await waitForLine(phone, /Camera under water/, 30000, from);

  // The browser takes the context away, as it does when the phone runs short or the GPU resets.
  await phone.page.evaluate(() => {
    window.__lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.__lose.loseContext();
  });
  await waitForLine(phone, /the screen is away \(graphics lost\)/, 30000, from);
  await phone.page.evaluate(() => window.__lose.restoreContext());
  await waitForLine(phone, /the graphics are back/, 30000, from);
  await waitForLine(phone, /the screen is back after /, 30000, from);
  await resume('after the graphics came back');
  const up = await control(UP, 'the UP button after the graphics came back', { right: true });
  assertDrawn(up.screen, 'after the graphics came back');
  await tap(phone, up);
  await waitForLine(phone, /Level Completed/, 120000, from);
});

test('EndToEnd: graphics that never come back leave a tap that reloads the page, the save kept', async () => {
  const before = await savedValues(3);
  const from = phone.log.length;
  await phone.page.evaluate(() =>
    document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  await waitForLine(phone, /the screen is away \(graphics lost\)/, 30000, from);
  await phone.page.waitForFunction(() => /Tap to reload/.test(document.getElementById('reason').textContent) &&
                                         getComputedStyle(document.getElementById('failed')).display === 'flex',
                                   { timeout: 30000 });
  await tap(phone, { x: LANDSCAPE.width / 2, y: LANDSCAPE.height / 2 });
  await waitForLine(phone, /\[info\] seed \d+/, 60000, from);
  const menu = await control(BUTTON, 'the menu after the reload');
  assertDrawn(menu.screen, 'after the reload');
  assert.equal((await savedValues(3)).LevelsPlayed, before.LevelsPlayed);
});

// A second build on a server of its own: the installed page finds it, and it waits until the player taps
// the home screen's notice; then the page reloads into it.
test('EndToEnd: a new build waits for the home screen\'s "tap to update" and the page reloads into it', async () => {
  const fs = require('fs');
  const os = require('os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'apnea-update-'));
  for (const f of fs.readdirSync(BUILD))
    if (/^(apnea\.(html|js|wasm|data)|manifest\.webmanifest|service-worker\.js|icon-.*\.png)(\.br|\.gz)?$/.test(f))
      fs.copyFileSync(path.join(BUILD, f), path.join(dir, f));
  const own = await serve.start({ dir });
  const context = await browser.createBrowserContext();
  try {
    const other = await phonePage(context, LANDSCAPE);
    await other.page.goto(own.url, { waitUntil: 'load' });
    await waitForLine(other, /\[info\] seed \d+/);
    await other.page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 60000 });
    const builds = () => other.page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('apnea-')));
    const [first] = await builds();

    // The next build: another name for the service worker (its compressed copies are now older than
    // it, so the server sends it as it is).
    const worker = path.join(dir, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const BUILD = 'apnea-(\w+)'/, "const BUILD = 'apnea-$1next'"));
    const from = other.log.length;
    await other.page.reload({ waitUntil: 'load' });
    await waitForLine(other, /a new version is ready/, 60000, from);
    // The notice: the one large patch of the accent colour on the home screen.
    const end = Date.now() + 30000;
    let notice;
    while (!(notice = patches(await look(other.page), ACCENT).find((p) => p.count > 1500 && p.fill > 0.6))) {
      if (Date.now() > end) throw new Error('the home screen showed no update notice');
      await sleep(250);
    }
    assert.deepEqual(await builds(), [first, `${first}next`], 'the new build took over before the tap');
    await tap(other, { x: notice.x, y: notice.y });
    await waitForLine(other, /updating to the new version/, 30000, from);
    await waitForLine(other, /\[info\] seed \d+/, 60000, other.log.findIndex((l, i) => i >= from && /updating/.test(l)));
    const deadline = Date.now() + 30000;
    while ((await builds()).length > 1 && Date.now() < deadline) await sleep(200);
    assert.deepEqual(await builds(), [`${first}next`]);
    await findControl(other, BUTTON, 'the home screen of the new build');
  } finally {
    await context.close();
    await own.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the game logged no error and the page threw nothing', () => {
  const bad = phone.log.filter((l) => /\[error\]|cannot run here|Aborted|exception/i.test(l));
  assert.deepEqual(bad, []);
  assert.deepEqual(phone.errors, []);
});
