// Feeds arbitrary bytes as the analytics service's remote-configuration answer (the A/B groups).
// Beyond not crashing or overflowing the stack, it checks that an answer taken is a set of
// key-value texts that a second reading of its own JSON gives back unchanged.

#include "FuzzCheck.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "sdk/analytics/EventLogAnalytics.h"

#include <cstdint>
#include <string>

using facadia::fuzz::Broken;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const auto values = analytics::EventLogAnalytics::ReadRemoteConfig(body, error);
    if (!values) return 0;
    engine::Json again = engine::Json::object();
    for (const auto& [key, value] : *values) again[key] = value;
    const auto reread = analytics::EventLogAnalytics::ReadRemoteConfig(engine::DumpJson(again), error);
    if (!reread) Broken("the answer's own values do not read back");
    if (*reread != *values && engine::DumpJson(again).find("\xEF\xBF\xBD") == std::string::npos)
        Broken("the answer's own values read back differently");
    return 0;
}
