// Offline play and an isolated page. Every answer is taken from the network when there is
// one (so a new build shows at once) and kept; without a network the kept one is used.
// Answers get the two headers that isolate the page, which the game's threads need, so any
// static host can serve the game.
const cacheName = "dustline-1";
const files = ["./", "index.html", "index.js", "index.wasm", "index.data", "index.worker.js",
  "manifest.webmanifest", "icon-128.png", "icon-256.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== cacheName).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return isolated(response);
  }).catch(() => caches.match(request, { ignoreSearch: true }).then(isolated)));
});
