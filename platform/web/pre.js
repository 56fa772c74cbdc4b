// Runs before the game's main: takes the game's data lock for this tab (Web Locks), mounts the
// lasting file system (IDBFS, in IndexedDB) at the data root and loads it, and sets up the sync
// that makes each save last. What C++ asks of the page lives on Module.facadia*.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const root = '/facadia';
  // committed: syncs asked for; durable: those whose sync ended well; failing: the last sync
  // failed; failures: how many times syncing started to fail.
  const saves = { committed: 0, durable: 0, running: false, again: false, failing: false, failures: 0,
                  stored: null };
  Module.facadiaSaves = saves;
  Module.facadiaLockHeld = undefined;

  // The data root's files and folders with their times, as IDBFS compares them.
  function localSet() {
    let entries = {};
    IDBFS.getLocalSet(FS.lookupPath(root).node.mount, function (error, set) {
      if (error) throw error;
      entries = set.entries;
    });
    return entries;
  }

  function ended(upTo, error) {
    if (error) {
      if (!saves.failing) saves.failures++;
      saves.failing = true;
      console.error('facadia: saving to the browser\'s storage failed: ' + error);
    } else {
      saves.failing = false;
      saves.durable = Math.max(saves.durable, upTo);
    }
    document.documentElement.dataset.saved = String(saves.durable);
  }

  // At most one sync runs; commits made while it runs are carried by one more after it. What
  // the data root held when the last one started is in IndexedDB once it ends (`stored`).
  function run() {
    saves.running = true;
    const upTo = saves.committed;
    const taken = localSet();
    FS.syncfs(false, function (error) {
      saves.running = false;
      if (!error) saves.stored = taken;
      ended(upTo, error);
      if (saves.again) { saves.again = false; run(); }
    });
  }
  Module.facadiaSync = function () {
    if (Module.facadiaLockHeld === false) return;  // a tab that did not get the data writes nothing
    saves.committed++;
    if (saves.leaving) return;  // the page is going: its last write carries this commit
    if (saves.running) saves.again = true; else run();
  };
  Module.facadiaLeaving = function () { saves.leaving = true; };

  // Leaving the page: a sync takes several steps of IndexedDB, and a closing tab is gone before
  // the first ends. What changed since the last sync began is written in one transaction, made
  // and sent for committing here and now: Chromium carries that out for a tab that closes, so
  // long as no transaction of a sync still queued in front of it holds it back (a commit made
  // while leaving starts no sync of its own).
  Module.facadiaSyncNow = function () {
    const db = IDBFS.dbs[root];
    if (Module.facadiaLockHeld === false) return;
    saves.leaving = false;
    if (!db || !saves.stored) { Module.facadiaSync(); return; }
    saves.committed++;
    const upTo = saves.committed;
    const now = localSet();
    const before = saves.stored;
    let transaction = null;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const path of Object.keys(now).sort()) {
        if (before[path] && before[path].timestamp.getTime() === now[path].timestamp.getTime()) continue;
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) throw error;
          store.put(entry, path);
        });
      }
      for (const path of Object.keys(before).sort().reverse()) if (!now[path]) store.delete(path);
      // Sent for committing now, not at the end of the task, by which the page may be gone.
      if (transaction.commit) transaction.commit();
      transaction.oncomplete = function () { ended(upTo, null); };
      transaction.onerror = function (e) { e.preventDefault(); ended(upTo, transaction.error); };
      saves.stored = now;
    } catch (error) {
      // All of it or nothing: a store's file without its journal would be worse than neither.
      if (transaction) try { transaction.abort(); } catch (e) {}
      ended(upTo, error);
    }
  };

  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  addRunDependency('facadia-data');
  function load() {
    FS.syncfs(true, function (error) {
      if (error) console.error('facadia: cannot read the saved game: ' + error);
      else saves.stored = localSet();  // IndexedDB holds what was just read from it
      removeRunDependency('facadia-data');
    });
  }
  // Web Locks need a secure context (https, or this machine): elsewhere the game runs unlocked.
  if (!navigator.locks) { Module.facadiaLockHeld = null; load(); return; }
  navigator.locks.request('facadia:' + root, { ifAvailable: true }, function (lock) {
    Module.facadiaLockHeld = lock !== null;
    load();
    // Held until the tab goes: the promise never settles.
    if (lock) return new Promise(function () {});
  });
});
