// The store's folder in IndexedDB, for web/StoreSync.cpp.
mergeInto(LibraryManager.library, {
  dustline_store_restore__deps: ["$FS"],
  dustline_store_restore: function (dirPointer) {
    var dir = UTF8ToString(dirPointer);
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    Module.dustlineStore = { busy: false, again: false, idle: [] };
    // Resolves once every change the game has written so far is in IndexedDB.
    Module.dustlineWhenStored = function () {
      var store = Module.dustlineStore;
      return new Promise(function (resolve) { if (store.busy) store.idle.push(resolve); else resolve(); });
    };
    FS.syncfs(true, function (err) {
      if (err) console.warn("The saved progress could not be read from IndexedDB: " + err);
      Module["_dustlineStoreRestored"]();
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
