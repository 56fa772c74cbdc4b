#pragma once
// What the game asks of an analytics service: custom dimensions attached to later events, four
// kinds of events, and a remote configuration of key-value pairs with an update notification.

#include <functional>
#include <string>

namespace analytics {

enum class ResourceFlow { Source, Sink };
enum class ProgressionStatus { Start, Complete };
enum class AdAction { Request, Show, FailedShow, RewardReceived };
enum class AdType { RewardedVideo, Interstitial };

/// Lower-case names of the event vocabulary, as the event log writes them.
const char* ToString(ResourceFlow flow);
const char* ToString(ProgressionStatus status);
const char* ToString(AdAction action);
const char* ToString(AdType type);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// Starts the service with its own settings.
    virtual void Initialize() = 0;
    /// `handler` is called each time the remote configuration changes (on the main thread).
    virtual void SubscribeRemoteConfigUpdates(std::function<void()> handler) = 0;

    /// Sets custom dimension `index` (1, 2 or 3) for the events that follow.
    virtual void SetCustomDimension(int index, const std::string& value) = 0;

    /// Whether a remote configuration has been received.
    virtual bool IsRemoteConfigReady() const = 0;
    /// The remote value for `key`, or `defaultValue` when it has none.
    virtual std::string GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) const = 0;
    /// The whole remote configuration as text (empty when none).
    virtual std::string GetRemoteConfigContent() const = 0;

    /// A currency moved in or out of the player's hands.
    virtual void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    /// A level (or other progression) started or completed.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02, const std::string& progression03, int score) = 0;
    /// Something happened to an advert.
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) = 0;
    /// A free-form event with a value.
    virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
};

}  // namespace analytics
