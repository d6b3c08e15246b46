// Keeps every file of the game, so it starts with no network once it has been opened.
// The build writes the version from the files' contents: a new build replaces the old cache.
const VERSION = '@VERSION@';
const CACHE = 'shardwick-' + VERSION;
const FILES = ['./', 'index.html', 'device.js', 'shardwick.js', 'shardwick.wasm', 'shardwick.data', 'manifest.webmanifest',
               'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('shardwick-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The query carries the game's arguments, not a different file: match without it.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
