#pragma once
// Settings of the attribution service: the Java class of its SDK that takes events.

#include <string>

namespace attribution {

struct AttributionSettings {
    static constexpr const char* kDefaultBridgeClass = "com.facadia.attribution.EventBridge";
    /// The bridge class whose static "newEvent" takes events.
    inline static std::string bridgeClassName = kDefaultBridgeClass;
};

}  // namespace attribution
