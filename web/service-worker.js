// Offline play: the first visit keeps every file of this build; later visits are served from it, so the
// game starts without a network. A new build has a new name here, replaces the old files at once and
// drops them.
const BUILD = 'apnea-@APNEA_BUILD@';
const FILES = [
  './', 'apnea.html', 'apnea.js', 'apnea.wasm', 'apnea.data', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(BUILD)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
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
  event.respondWith(
    caches.open(BUILD).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request))));
});
