// Keeps the game playable offline and quick to start again: files with a content hash in
// their name never change, so they are served from the cache; the page itself is fetched
// fresh when the network is there and from the cache when it is not.
"use strict";
var CACHE = "dicebattle-v1";
var HASHED = /\.[0-9a-f]{12}\.(js|wasm|bin|json)$/;

self.addEventListener("install", function (e) { self.skipWaiting(); });
self.addEventListener("activate", function (e) { e.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function (e) {
  var req = e.request;
  if (req.method !== "GET" || new URL(req.url).origin !== location.origin) return;
  if (HASHED.test(new URL(req.url).pathname)) {
    e.respondWith(caches.open(CACHE).then(function (c) {
      return c.match(req).then(function (hit) {
        return hit || fetch(req).then(function (r) {
          if (r.ok) c.put(req, r.clone());
          return r;
        });
      });
    }));
    return;
  }
  e.respondWith(fetch(req).then(function (r) {
    if (r.ok) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { c.put(req, copy); });
    }
    return r;
  }).catch(function () { return caches.match(req); }));
});
