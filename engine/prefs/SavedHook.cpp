#include "engine/prefs/SavedHook.h"

namespace engine {
namespace {

// A commit with synchronous=FULL is on the disk when it returns.
class CommitIsDurable final : public SavedHook {
public:
    void Committed(const std::filesystem::path&) override {}
    bool Durable() const override { return true; }
    bool Failing() const override { return false; }
    int Failures() const override { return 0; }
};

std::unique_ptr<SavedHook>& Slot() {
    static std::unique_ptr<SavedHook> hook = std::make_unique<CommitIsDurable>();
    return hook;
}

}  // namespace

SavedHook& SavedHook::Current() { return *Slot(); }

void SavedHook::Install(std::unique_ptr<SavedHook> hook) {
    Slot() = hook ? std::move(hook) : std::make_unique<CommitIsDurable>();
}

}  // namespace engine
