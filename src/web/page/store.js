// The store's folder in IndexedDB, for web/StoreSync.cpp.
mergeInto(LibraryManager.library, {
  dustline_store_restore__deps: ["$FS"],
  dustline_store_restore: function (dirPointer) {
    var dir = UTF8ToString(dirPointer);
    Module.dustlineStore = { busy: false, again: false, idle: [] };
    // Resolves once every change the game has written so far is in IndexedDB.
    Module.dustlineWhenStored = function () {
      var store = Module.dustlineStore;
      return new Promise(function (resolve) { if (store.busy) store.idle.push(resolve); else resolve(); });
    };
    function restore() {
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      FS.syncfs(true, function (err) {
        if (err) console.warn("The saved progress could not be read from IndexedDB: " + err);
        Module["_dustlineStoreRestored"]();
      });
    }
    // One tab at a time plays: each tab keeps its own copy of the store in memory, so with
    // two the last to save would write over the other's progress (and its copy of the
    // write-ahead log over the other's database). A second tab waits and starts by itself
    // once the first is closed, with everything the first one saved. The lock is held for
    // the page's life and let go by the browser when the page goes.
    if (!navigator.locks) { restore(); return; }
    var forever = function () { return new Promise(function () {}); };
    navigator.locks.request("dustline-store", { ifAvailable: true }, function (lock) {
      if (lock) { restore(); return forever(); }
      console.log(JSON.stringify({ event: "store-waiting" }));
      Module.setStatus("Dustline is open in another tab; it starts here once that one is closed.");
      return navigator.locks.request("dustline-store", function () {
        Module.setStatus("");
        restore();
        return forever();
      });
    });
  },
  dustline_store_copy__deps: ["$FS"],
  dustline_store_copy: function () {
    var store = Module.dustlineStore;
    function copy() {
      store.busy = true;
      FS.syncfs(false, function (err) {
        store.busy = false;
        if (err) console.error("The progress could not be kept in IndexedDB: " + err);
        if (store.again) { store.again = false; copy(); return; }
        if (!err) console.log(JSON.stringify({ event: "stored" }));
        store.idle.splice(0).forEach(function (resolve) { resolve(); });
      });
    }
    if (store.busy) store.again = true; else copy();
  },
});
