// Lets the browser build also run under Node.js (headless runs, tests): there the packed files are
// found beside this script wherever it is started from, and a run that never reaches main (a missing
// or unreadable apnea.data) fails instead of exiting 0.
var Module = typeof Module != 'undefined' ? Module : {};
if (typeof process == 'object' && typeof __dirname == 'string') {
  Module.locateFile = Module.locateFile || ((path) => __dirname + '/' + path);
  process.on('beforeExit', () => {
    if (!Module.calledRun) {
      console.error('apnea: the game did not start (its files could not be loaded)');
      process.exitCode = 1;
    }
  });
}
