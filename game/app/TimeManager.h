#pragma once
// Time stones: named moments kept in the preference store, so that a later run can measure how
// long the player was away. The clock counts whole seconds since 00:00 UTC, 1 January 1601, read
// from the engine's calendar clock (which tests replace with a hand-set one).

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace App {

class TimeManager : public engine::ComponentOf<TimeManager> {
public:
    /// Preference keys of stones are this prefix followed by the stone's identifier.
    static constexpr std::string_view kKeyPrefix = "RTIME_";

    /// Whole seconds since 00:00 UTC, 1 January 1601, now.
    static std::int64_t Now();
    /// Stores `Now() + offset` under the stone, replacing any earlier value.
    static void SetTimeStone(std::string_view timeStoneId, std::int32_t offset = 0);
    /// Whether the stone has been set.
    static bool HasTimeStone(std::string_view timeStoneId);
    /// Removes the stone (in memory until the store's next save).
    static void RemoveTimeStone(std::string_view timeStoneId);
    /// Seconds from the stone to now (low 32 bits of the difference); -1 when the stone is absent
    /// or its stored text is not a number (that text is logged).
    static std::int32_t TimePassed(std::string_view timeStoneId);

    /// The preference key of a stone.
    static std::string KeyOf(std::string_view timeStoneId);
};

}  // namespace App
