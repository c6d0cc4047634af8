// The page's service worker, served beside it: it keeps the page (named by
// the registration, "sw.js?page=/path/boomerang.html") so that the page, and
// the app installed from it, opens without a network. The page is answered
// from the store at once and fetched afresh behind it, so that a new page on
// the host shows from the next visit on; anything else goes to the network.
'use strict';

var kStore = 'boomerang-page';

var pageAddress = (function () {
  var named = new URL(self.location.href).searchParams.get('page');
  var address = new URL(named || 'boomerang.html', self.location.href);
  if (address.origin !== self.location.origin) address = new URL('boomerang.html', self.location.href);
  address.search = '';
  address.hash = '';
  return address.href;
})();

self.addEventListener('install', function (event) {
  self.skipWaiting();
  event.waitUntil(caches.open(kStore).then(function (store) {
    return store.add(new Request(pageAddress, { cache: 'reload' }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

function isPage(request) {
  if (request.method !== 'GET') return false;
  var address = new URL(request.url);
  address.search = '';
  address.hash = '';
  return address.href === pageAddress;
}

self.addEventListener('fetch', function (event) {
  if (!isPage(event.request)) return;
  event.respondWith(caches.open(kStore).then(function (store) {
    return store.match(pageAddress).then(function (kept) {
      var fresh = fetch(event.request).then(function (response) {
        if (response.ok && response.type === 'basic') return store.put(pageAddress, response.clone()).then(function () { return response; });
        return response;
      });
      if (!kept) return fresh;
      event.waitUntil(fresh.catch(function () { /* offline: the kept page serves */ }));
      return kept;
    });
  }));
});
