/*
 * Saves preferences on pause and quit, checking IsOpen first because Save would open a store.
 */
#include "engine/prefs/PrefsFlushSystem.h"

#include "engine/prefs/Prefs.h"

namespace engine {

void PrefsFlushSystem::OnApplicationPause(bool paused) {
    if (paused && Prefs::IsOpen()) Prefs::Save();
}

void PrefsFlushSystem::OnApplicationQuit() {
    if (Prefs::IsOpen()) Prefs::Save();
}

}  // namespace engine
