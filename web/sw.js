// Keeps the game playable offline from the first visit and quick to start again.
//  - Installing puts the page, loader, code, first pack, manifest and icons into the cache
//    (what the page has already stored there is not fetched again).
//  - Files with a content hash in their name never change: served from the cache, and a
//    later-pack piece is stored as it arrives.
//  - A navigation, whatever its query (a home-screen start has its own), gets the page from
//    the network when it answers and from the cache when it does not; the page of a new
//    version thus starts on the next start, its files are fetched as it asks for them.
//  - Activating drops the hashed files of earlier versions. Saves live in IndexedDB and are
//    never touched here.
// tools/web/build.sh fills in the two lists.
"use strict";
var CACHE = "dicebattle-v1";
var PRECACHE = /*PRECACHE*/[];
var CURRENT = /*CURRENT*/[];
var HASHED = /\.[0-9a-f]{12}\.(js|wasm|bin|json)$/;
var PAGE = new URL("./", self.registration.scope).href;
// How long a navigation waits for the network before the cached page is used.
var NAVIGATION_WAIT_MS = 4000;

function nameOf(url) { return new URL(url, self.registration.scope).pathname.split("/").pop(); }

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return Promise.all(PRECACHE.map(function (u) {
      var url = new URL(u, self.registration.scope).href;
      var hashed = HASHED.test(nameOf(url));
      return (hashed ? c.match(url) : Promise.resolve(null)).then(function (hit) {
        if (hit) return;
        return fetch(url, { cache: hashed ? "default" : "no-cache" }).then(function (r) {
          if (!r.ok) throw new Error(url + ": " + r.status);
          return c.put(url, r);
        });
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return c.keys().then(function (keys) {
      return Promise.all(keys.map(function (req) {
        var name = nameOf(req.url);
        if (HASHED.test(name) && CURRENT.indexOf(name) < 0) return c.delete(req);
      }));
    });
  }).then(function () { return self.clients.claim(); }));
});

function page(req) {
  var fromNet = fetch(req).then(function (r) {
    var path = new URL(req.url).pathname;
    if (r.ok && (/\/$/.test(path) || /\/index\.html$/.test(path))) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { return c.put(PAGE, copy); });
    }
    return r;
  });
  var fromCache = function () {
    return caches.open(CACHE).then(function (c) { return c.match(PAGE); });
  };
  var late = new Promise(function (resolve) {
    setTimeout(function () { fromCache().then(function (hit) { if (hit) resolve(hit); }); }, NAVIGATION_WAIT_MS);
  });
  return Promise.race([fromNet, late]).catch(function () {
    return fromCache().then(function (hit) { return hit || Response.error(); });
  });
}

self.addEventListener("fetch", function (e) {
  var req = e.request;
  var url = new URL(req.url);
  if (req.method !== "GET" || url.origin !== location.origin) return;
  if (req.mode === "navigate") {
    e.respondWith(page(req));
    return;
  }
  if (HASHED.test(url.pathname)) {
    e.respondWith(caches.open(CACHE).then(function (c) {
      return c.match(req.url).then(function (hit) {
        return hit || fetch(req).then(function (r) {
          if (r.ok) c.put(req.url, r.clone());
          return r;
        });
      });
    }));
    return;
  }
  e.respondWith(fetch(req).then(function (r) {
    if (r.ok) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { return c.put(req.url, copy); });
    }
    return r;
  }).catch(function () {
    return caches.open(CACHE).then(function (c) { return c.match(req.url, { ignoreSearch: true }); })
      .then(function (hit) { return hit || Response.error(); });
  }));
});
