#pragma once
// The analytics facade's scene presence: starts the analytics service when it is created.

#include "game/services/VextAnalytics.h"

#include "engine/scene/Component.h"

class VextAnalytics::VextAnalyticsMono final : public engine::ComponentOf<VextAnalytics::VextAnalyticsMono> {
public:
    /// Initialises the service, subscribes to remote-configuration updates, sets dimension 2.
    void Awake() override;
};
