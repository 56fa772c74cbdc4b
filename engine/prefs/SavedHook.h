#pragma once
// What happens after a flush of the store committed: nothing on the desktop, where the commit is
// on permanent storage when it returns; in the browser the store's file lives in memory and is
// copied to the page's lasting storage by a sync that ends later, so there a save is done only
// once that sync has completed (Durable). A sync that fails makes the store's saving fail as a
// refused write does (the notice, the next flush tries again).

#include <filesystem>
#include <memory>

namespace engine {

class SavedHook {
public:
    virtual ~SavedHook() = default;
    /// A flush of `file` committed (its last good copy written when one was due).
    virtual void Committed(const std::filesystem::path& file) = 0;
    /// Whether every committed flush has reached lasting storage.
    virtual bool Durable() const = 0;
    /// Whether the last attempt at making the commits last failed (they wait in memory).
    virtual bool Failing() const = 0;
    /// How many times making the commits last started to fail (a failure after a success, or the first).
    virtual int Failures() const = 0;

    /// The hook flushes report to; the desktop's does nothing and is always durable.
    static SavedHook& Current();
    /// Installs `hook` (a platform's start); null restores the desktop's.
    static void Install(std::unique_ptr<SavedHook> hook);
};

}  // namespace engine
