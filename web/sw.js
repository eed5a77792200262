// Offline copy of one build: every file of it in a cache named by the build's content,
// older builds' caches removed once this one is in charge. The build fills in the list.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'seadig-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('seadig-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is looked up without its query (?autoplay and friends).
  const key = url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname;
  event.respondWith(caches.open(CACHE).then((c) => c.match(key, { ignoreSearch: true })
    .then((hit) => hit || fetch(req))));
});
