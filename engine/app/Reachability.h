#pragma once
// Whether the device can reach the internet, and how: the game only distinguishes "no connection"
// from "some connection".

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class ReachabilityProbe {
public:
    virtual ~ReachabilityProbe() = default;
    /// The current reachability.
    virtual NetworkReachability Probe() = 0;
};

/// The desktop's probe: reachable over the local network when some interface other than
/// loopback is up and running with an address.
class InterfaceReachability final : public ReachabilityProbe {
public:
    NetworkReachability Probe() override;
};

/// A probe that answers what it is told (tests).
class FixedReachability final : public ReachabilityProbe {
public:
    explicit FixedReachability(NetworkReachability answer) : value(answer) {}
    NetworkReachability Probe() override { return value; }
    NetworkReachability value;
};

}  // namespace engine
