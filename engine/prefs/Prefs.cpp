/*
 * Forwards the static preference calls to one process-wide PrefsStore kept in Slot. Store opens it
 * on first access, so even a read can create it, while IsOpen looks without opening.
 */
#include "engine/prefs/Prefs.h"

#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"

#include <cstdlib>

namespace engine {
namespace {
std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
}  // namespace

PrefsStore& Prefs::Store() {
    auto& store = Slot();
    if (store) return *store;
    // Read just when the slot is empty: a later change counts only after Use(nullptr) has closed
    // the store.
    const char* mode = std::getenv("FACADIA_PREFS");
    if (mode != nullptr && std::string_view(mode) == "memory") {
        Log::Info("Prefs: FACADIA_PREFS=memory: preferences are kept in memory only");
        store = PrefsStore::InMemory();
    } else {
        store = PrefsStore::Open(DataPaths::PrefsFile());
    }
    return *store;
}

void Prefs::Use(std::unique_ptr<PrefsStore> store) {
    // The store's destructor closes the database without writing pending changes, so they must be
    // flushed before the old store is replaced.
    if (Slot()) Slot()->Flush();
    Slot() = std::move(store);
}

bool Prefs::IsOpen() { return Slot() != nullptr; }

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }

void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

bool Prefs::Save() { return Store().Flush(); }

}  // namespace engine
