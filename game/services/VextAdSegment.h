#pragma once
// An advert placement as the ad facade sees it: which network zone to ask for next, and the zone of
// the advert the network has loaded for it. The facade reaches it as `VextAd::Segment`; the
// configuration's placements supply the zone.

#include <string>

class VextAdSegment {
public:
    virtual ~VextAdSegment() = default;

    /// The zone id the network returned with the advert it loaded; empty: none loaded (clearing it
    /// is assigning the empty text).
    std::string ResponseZone;

    /// True when an advert is loaded for this placement (the response zone has text).
    bool IsReady() const { return !ResponseZone.empty(); }

    /// The zone to request next; empty when the placement has none. Reading it may advance state.
    virtual std::string ZoneId() = 0;

protected:
    VextAdSegment() = default;
    VextAdSegment(const VextAdSegment&) = default;
    VextAdSegment& operator=(const VextAdSegment&) = default;
};
