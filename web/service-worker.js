// Offline play: the first visit keeps every file of this build; later visits are served from it, so the
// game starts without a network. The files are taken from what the first visit downloaded: the worker is
// registered once the game is running, and each file is asked for as "no-cache", which the browser's own
// cache answers after a check with the server (a 304, no body), so nothing is downloaded twice. A new
// build has a new name here; it waits until the player taps to update on the home screen (or every page
// of the old one is closed), then replaces the old files and drops them.
const BUILD = 'apnea-@APNEA_BUILD@';
const PAGE = 'apnea.html';
// What the page itself needs; the manifest's large icons are fetched by the browser when installing.
const FILES = [PAGE, 'apnea.js', 'apnea.wasm', 'apnea.data', 'manifest.webmanifest', 'icon-192.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(BUILD).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

// The page's "tap to update": this build takes over, and the page reloads into it.
self.addEventListener('message', (event) => {
  if (event.data === 'update') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('apnea-') && n !== BUILD)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page has one address: the folder's own ("/", which a host sends on to it) is the same page.
  const page = event.request.mode === 'navigate' || new URL(event.request.url).pathname.endsWith('/');
  event.respondWith(
    caches.open(BUILD).then((cache) =>
      cache.match(page ? PAGE : event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request))));
});
