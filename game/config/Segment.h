#pragma once
// An advert placement of the tuning document: an amount for the placement's offer and the list of
// network zones, used in turn. The rotation position is run-time state, never written out; a newly
// applied document brings new placements whose rotation starts again at the first zone.

#include "engine/json/JsonFields.h"
#include "game/config/VextAdSegment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Config {

class Segment : public VextAdSegment {
public:
    /// Placement-specific amount: a multiplier or a number of gems, depending on the placement.
    std::int32_t reward = 0;
    /// Network zone identifiers, used in turn. One entry without text by default (no zone).
    std::vector<std::string> zones{std::string()};

    /// Position of the next zone in the rotation.
    std::int32_t ZoneIndex = 0;

    /// The zone at the rotation position, advancing it; empty when there are no zones.
    std::string ZoneId() override;

    static constexpr auto JsonFields() {
        return engine::JsonFieldList(engine::JsonField("reward", &Segment::reward),
                                     engine::JsonField("zones", &Segment::zones));
    }
};

}  // namespace Config
