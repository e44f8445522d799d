// The preferences in the browser's persistent storage: before main, an IndexedDB-backed folder is
// mounted and filled from what the browser kept, and the game's data home points into it; after each
// save the game calls Module.apneaPersist, which writes the folder back in one IndexedDB transaction
// (all of a save or none of it). One write at a time: a save during a write is written right after it.
if (typeof window == 'object' && typeof indexedDB != 'undefined') {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var home = '/persistent';
    FS.mkdir(home);
    FS.mount(IDBFS, {}, home);
    ENV.XDG_DATA_HOME = home;
    addRunDependency('apnea-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('apnea: the saved game could not be read from the browser: ' + error);
      removeRunDependency('apnea-storage');
    });
  });
  var writing = false, again = false, due = false;
  function write() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('apnea: the browser did not keep the save: ' + error);
      else if (Module.onPersisted) Module.onPersisted();
      if (again) {
        again = false;
        write();
      }
    });
  }
  // The saves of one frame (the preferences and the dive log at the end of a dive) go out together
  // after it, in one transaction: a page closed then keeps both or neither.
  Module.apneaPersist = function () {
    if (due) return;
    due = true;
    setTimeout(function () {
      due = false;
      write();
    }, 0);
  };
}
