// The page's side of the app's data folder: the folder is mounted on the
// browser's IndexedDB and read back before main starts, and each save the
// app asks to keep (engine/browser_storage.h) copies it back, one copy at a
// time. The page counts both for its tests (Module.playroomStorage).
Module.playroomStorage = { read: false, copies: 0, failures: 0 };
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/data";
  FS.mkdir("/data");
  FS.mkdir("/data/playroom");
  FS.mount(IDBFS, {}, "/data/playroom");
  addRunDependency("playroom-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("playroom: the saved settings could not be read: " + err);
    Module.playroomStorage.read = true;
    removeRunDependency("playroom-data");
  });
});
(function () {
  var copying = false;
  var again = false;
  Module.playroomKeepSavedFiles = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) {
        Module.playroomStorage.failures++;
        console.warn("playroom: the settings could not be kept in the browser: " + err);
      } else {
        Module.playroomStorage.copies++;
      }
      if (again) {
        again = false;
        Module.playroomKeepSavedFiles();
      }
    });
  };
})();
