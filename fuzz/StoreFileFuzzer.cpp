// Feeds arbitrary bytes as the player's store file (prefs.db), opened as the game opens it, written
// to and closed. Beyond not crashing, it checks what the store promises: a store that opens for
// saving keeps what it saved across a reopening, a file it did not take as it was is set aside with
// its bytes unchanged, and nothing is ever written into a file it did not take.

#include "FuzzCheck.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using facadia::fuzz::Broken;
using engine::PrefsStore;

namespace {

std::filesystem::path g_dir;

PrefsStore::Options Quick() {
    PrefsStore::Options options;
    options.attempts = 1;
    options.syncCommits = false;  // the promises here do not hang on the disk's syncs
    return options;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    g_dir = facadia::fuzz::ScratchFolder("store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec)) std::filesystem::remove_all(entry.path(), ec);
    const std::filesystem::path file = g_dir / "prefs.db";
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

    bool saved = false;
    {
        auto store = PrefsStore::Open(file, Quick());
        const bool tookAsItWas = store->GetRecovery() == PrefsStore::Recovery::None;
        if (store->GetMode() == PrefsStore::Mode::Persistent) {
            store->SetString("stats", "{\"currentLevel\":7}");
            store->SetInt("gems", 709);
            saved = store->Flush();
        } else if (Read(file) != input) {
            Broken("a store that cannot save changed its file");
        }
        if (!tookAsItWas) {
            bool kept = false;
            for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec))
                if (entry.path().filename().string().rfind("prefs.db.broken-", 0) == 0 &&
                    entry.path().filename().string().find("-wal") == std::string::npos && Read(entry.path()) == input)
                    kept = true;
            if (!kept && size > 0) Broken("a file not taken as it was is not set aside whole");
        }
    }
    if (!saved) return 0;
    auto reopened = PrefsStore::Open(file, Quick());
    if (reopened->GetString("stats") != "{\"currentLevel\":7}" || reopened->GetInt("gems") != 709)
        Broken("a saved value is lost across a reopening");
    return 0;
}
