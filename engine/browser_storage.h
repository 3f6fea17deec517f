// The data folder of the browser build: a folder in memory that the page
// mounts on its IndexedDB and reads back before the app starts
// (web/pre.js). Saves that must outlive the page ask for a copy to the
// browser's storage. Depends on emscripten in the browser build only.
#pragma once

namespace engine {

// Called after a save meant to outlive the visit (the settings, a kept
// picture): in a browser the page copies the data folder to its storage
// soon after, one copy at a time. Does nothing elsewhere.
void keepSavedFiles();

}  // namespace engine
