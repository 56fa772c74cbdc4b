/*
 * Hands the analytics service its start-up calls and routes configuration updates back into the
 * facade.
 */
#include "game/services/VextAnalyticsMono.h"

void VextAnalytics::VextAnalyticsMono::Awake() {
    analytics::AnalyticsService& service = Service();
    service.Initialize();
    service.SubscribeRemoteConfigUpdates([] { OnRemoteConfigUpdated(); });
    service.SetCustomDimension(2, kStoreDimension);
}
