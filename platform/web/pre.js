// Runs before the game's main: takes the game's data lock for this tab (Web Locks), mounts the
// lasting file system (IDBFS, in IndexedDB) at the data root and loads it, and sets up the sync
// that makes each save last. What C++ asks of the page lives on Module.facadia*.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const root = '/facadia';
  // committed: syncs asked for; durable: those whose sync ended well; failing: the last sync
  // failed; failures: how many times syncing started to fail.
  const saves = { committed: 0, durable: 0, running: false, again: false, failing: false, failures: 0 };
  Module.facadiaSaves = saves;
  Module.facadiaLockHeld = undefined;

  // At most one sync runs; commits made while it runs are carried by one more after it.
  function run() {
    saves.running = true;
    const upTo = saves.committed;
    FS.syncfs(false, function (error) {
      saves.running = false;
      if (error) {
        if (!saves.failing) saves.failures++;
        saves.failing = true;
        console.error('facadia: saving to the browser\'s storage failed: ' + error);
      } else {
        saves.failing = false;
        saves.durable = Math.max(saves.durable, upTo);
      }
      document.documentElement.dataset.saved = String(saves.durable);
      if (saves.again) { saves.again = false; run(); }
    });
  }
  Module.facadiaSync = function () {
    if (Module.facadiaLockHeld === false) return;  // a tab that did not get the data writes nothing
    saves.committed++;
    if (saves.running) saves.again = true; else run();
  };

  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  addRunDependency('facadia-data');
  function load() {
    FS.syncfs(true, function (error) {
      if (error) console.error('facadia: cannot read the saved game: ' + error);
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
