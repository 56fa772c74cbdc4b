// Feeds arbitrary bytes as an attribution event: the name, then attribute keys and values, parted
// by NUL bytes, sent through the game's facade to the desktop's recording bridge. Beyond not
// crashing, it checks the facade's rule (a name of 1 to 7 characters, counted as code points, is sent; others are not), that
// no Java object is left unreleased, and that each record written is one line of JSON.

#include "FuzzCheck.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/base/MonoEx.h"
#include "game/services/VextAnalytics.h"
#include "sdk/attribution/JavaBridge.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using facadia::fuzz::Broken;

namespace {

std::filesystem::path g_log;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    g_log = facadia::fuzz::ScratchFolder("attribution") / "attribution.jsonl";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> parts{std::string()};
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0) parts.emplace_back();
        else parts.back() += static_cast<char>(bytes[i]);
    }
    std::map<std::string, std::string> attributes;
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) attributes[parts[i]] = parts[i + 1];

    std::filesystem::remove(g_log);
    auto owned = std::make_unique<attribution::RecordingJavaBridge>(g_log);
    attribution::RecordingJavaBridge& bridge = *owned;
    attribution::JavaBridge::Install(std::move(owned));
    VextAnalytics::Attribution::bridgeClass = nullptr;
    if (parts.size() == 1) VextAnalytics::Attribution::NewEvent(parts[0]);
    else VextAnalytics::Attribution::NewEvent(parts[0], attributes);

    const bool sent = !parts[0].empty() && MonoEx::CodePointLength(parts[0]) <= 7;
    if (bridge.Events().size() != (sent ? 1u : 0u)) Broken("the name rule was not kept");
    if (bridge.LiveObjects() != 0) Broken("a Java object was left unreleased");
    std::ifstream in(g_log);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        engine::Json record;
        if (!engine::ParseJson(line, record, 8, 1 << 20) || !record.is_object() || !record.contains("event"))
            Broken("a record is not a line of JSON");
    }
    if (lines != (sent ? 1 : 0)) Broken("a record is not one line");
    VextAnalytics::Attribution::bridgeClass = nullptr;
    attribution::JavaBridge::Install(nullptr);
    return 0;
}
