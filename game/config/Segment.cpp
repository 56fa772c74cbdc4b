#include "game/config/Segment.h"

namespace Config {

std::string Segment::ZoneId() {
    if (zones.empty()) return {};
    const auto count = static_cast<std::int64_t>(zones.size());
    // Non-negative remainder, so a wrapped index still lands inside the list.
    const auto index = static_cast<std::size_t>(((ZoneIndex % count) + count) % count);
    // Wraps at the integer's end instead of overflowing; the remainder above keeps it valid.
    ZoneIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(ZoneIndex) + 1u);
    return zones[index];
}

}  // namespace Config
