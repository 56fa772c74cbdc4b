#pragma once
// An advert placement as the ad facade sees it: which network zone to ask for next, and the zone of
// the advert the network has loaded for it. The facade reaches it as `VextAd::Segment`; the
// configuration's placements supply the zone.

#include <memory>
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

    /// Expires when this placement is destroyed or overwritten, so that a network answer that
    /// arrives afterwards is not applied to whatever now lives at its address.
    std::weak_ptr<const void> LifetimeToken() const { return _token; }

protected:
    VextAdSegment() = default;
    // A copy is a new placement with a token of its own; an overwritten one forgets its adverts'
    // pending answers and any show on screen.
    VextAdSegment(const VextAdSegment& other) : ResponseZone(other.ResponseZone) {}
    VextAdSegment& operator=(const VextAdSegment& other) {
        ResponseZone = other.ResponseZone;
        _token = std::make_shared<char>(0);
        _showOnScreen.reset();
        return *this;
    }

private:
    friend class VextAd;
    std::shared_ptr<const void> _token = std::make_shared<char>(0);
    // The facade's show of this placement that has not been answered yet, while there is one.
    std::weak_ptr<void> _showOnScreen;
};
