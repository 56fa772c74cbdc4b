/*
 * Saves moments as decimal text in the preference store and later subtracts them from the current
 * clock; every access builds its key through KeyOf, so all of them reach the same entry.
 */
#include "game/app/TimeManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/SystemClock.h"

#include <charconv>

namespace App {

std::int64_t TimeManager::Now() {
    // File time counts 100-nanosecond ticks, ten million to the second; the fraction is dropped.
    return engine::SystemClock::Current().UtcFileTime() / 10'000'000;
}

std::string TimeManager::KeyOf(std::string_view timeStoneId) {
    std::string key(kKeyPrefix);
    key += timeStoneId;
    return key;
}

void TimeManager::SetTimeStone(std::string_view timeStoneId, std::int32_t offset) {
    engine::Prefs::SetString(KeyOf(timeStoneId), std::to_string(Now() + offset));
}

bool TimeManager::HasTimeStone(std::string_view timeStoneId) {
    return engine::Prefs::HasKey(KeyOf(timeStoneId));
}

void TimeManager::RemoveTimeStone(std::string_view timeStoneId) { engine::Prefs::DeleteKey(KeyOf(timeStoneId)); }

std::int32_t TimeManager::TimePassed(std::string_view timeStoneId) {
    const std::string key = KeyOf(timeStoneId);
    if (!engine::Prefs::HasKey(key)) return -1;
    const std::string stored = engine::Prefs::GetString(key);
    std::int64_t moment = 0;
    const char* end = stored.data() + stored.size();
    auto [ptr, ec] = std::from_chars(stored.data(), end, moment);
    // Parsing "12x" yields 12 without an error, so only the end check rejects trailing characters.
    if (stored.empty() || ec != std::errc() || ptr != end) {
        engine::Log::Error("Time stone {} holds no moment: {}", key, stored);
        return -1;
    }
    // Wrapping subtraction: a moment far in the past or future must not overflow.
    const auto difference = static_cast<std::uint64_t>(Now()) - static_cast<std::uint64_t>(moment);
    // A stone 60 seconds ahead gives -60; one second ahead gives -1, the same as an absent stone,
    // which HasTimeStone tells apart.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(difference));
}

}  // namespace App
