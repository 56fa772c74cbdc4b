#pragma once
// The engine's platform seams as the browser serves them:
// - links and the store page open in a new tab (window.open), never in the game's own;
// - reachability is navigator.onLine;
// - the data directory is held with the Web Locks API: the page asks for the lock before the game
//   starts (web/pre.js) and keeps it until the tab closes, so a second tab on the same game gets
//   HeldElsewhere and says so, as the desktop's second process does;
// - a flush of the store counts as saved once the in-memory file system's copy in IndexedDB
//   (IDBFS) is written: each commit starts a sync (at most one runs; commits during it make one
//   more), and the page reads how far the durable copy has got from Module.facadiaSaves; a sync
//   that fails makes the store's saving fail (the notice), and its next flush syncs again.

#include <filesystem>
#include <string>

namespace facadia::web {

/// Where the page mounts the lasting file system, the game's data root.
inline constexpr const char* kDataRoot = "/facadia";

/// Installs every seam above (before the game is built).
void InstallWebServices();
/// Writes what changed in the data root since the last sync to IndexedDB in one transaction made
/// at once, which the browser completes even for a page that is closing (leaving the page).
void SyncDataRoot();
/// Whether every commit so far has reached IndexedDB.
bool SavesDurable();

}  // namespace facadia::web
