// Loaded before a suite built for node: the suite sees the process's environment (GTEST_* and
// FACADIA_* settings), as it does on the desktop.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  Object.assign(ENV, process.env);
}]);
