#pragma once
// The local analytics service: every event is appended as one JSON line to a file in the user's
// data root, with the custom dimensions in force when it happened; the remote configuration is a
// JSON object of key-value pairs fetched over HTTP from a configurable address. With no address
// the remote configuration is never ready.
//
// One line per event, fields in this order:
//   seq         number of the event in this run, from 1
//   utc_ms      wall-clock time, milliseconds since 1970-01-01 UTC
//   category    "resource", "progression", "ad" or "design"
//   ...         the event's own fields (see the Add* operations)
//   dimensions  {"custom01": ..., "custom02": ..., "custom03": ...}, the dimensions set so far
// A line that cannot be written is kept and written ahead of the next event.

#include "AnalyticsService.h"

#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class WebRequest;
}  // namespace engine

namespace analytics {

struct EventLogSettings {
    /// The event log; empty: "analytics.jsonl" in the data root.
    std::filesystem::path logFile;
    /// Address of the remote configuration document; empty: never ready.
    std::string remoteConfigUrl;
    /// Limit of the whole fetch, in seconds.
    double fetchTimeoutSeconds = 30.0;
};

class EventLogAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kDefaultLogName = "analytics.jsonl";
    /// A longer remote-configuration answer is refused (a few key-value pairs are expected).
    static constexpr std::size_t kMaxRemoteConfigBytes = std::size_t{1} << 20;

    explicit EventLogAnalytics(EventLogSettings settings = {});
    ~EventLogAnalytics() override;
    EventLogAnalytics(const EventLogAnalytics&) = delete;
    EventLogAnalytics& operator=(const EventLogAnalytics&) = delete;

    /// Starts the fetch of the remote configuration in the current world (once).
    void Initialize() override;
    void SubscribeRemoteConfigUpdates(std::function<void()> handler) override;
    /// Indices other than 1, 2 and 3 are refused (logged).
    void SetCustomDimension(int index, const std::string& value) override;

    bool IsRemoteConfigReady() const override { return _ready; }
    /// Whether the fetch of the remote configuration has been sent and has not ended yet.
    bool FetchPending() const { return _fetchPending; }
    std::string GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) const override;
    std::string GetRemoteConfigContent() const override;

    /// Fields: flow, currency, amount, item_type, item_id.
    void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                          const std::string& itemId) override;
    /// Fields: status, progression01, progression02, progression03, score.
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, const std::string& progression03, int score) override;
    /// Fields: action, ad_type, ad_sdk, placement.
    void AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) override;
    /// Fields: event_id, value.
    void AddDesignEvent(const std::string& eventId, float value) override;

    /// The file events are appended to.
    std::filesystem::path LogFile() const;
    /// Lines not yet written (the file could not be opened).
    std::size_t PendingLines() const { return _pending.size(); }

    /// Takes the fetched document (the fetch routine calls it when the request ends).
    void OnFetched(const engine::WebRequest& request);
    /// The key-value pairs of a remote-configuration answer (values that are not texts as their
    /// JSON text), or nothing when it is not a JSON object within the engine's limits (`error` says
    /// why when the text is not JSON at all).
    static std::optional<std::map<std::string, std::string>> ReadRemoteConfig(std::string_view body, std::string& error);

private:
    void Append(const char* category, nlohmann::ordered_json fields);

    EventLogSettings _settings;
    bool _initialized = false;
    bool _ready = false;
    bool _fetchPending = false;
    std::map<std::string, std::string> _remote;
    std::vector<std::function<void()>> _subscribers;
    std::string _dimensions[3];
    bool _dimensionSet[3] = {false, false, false};
    std::int64_t _sequence = 0;
    std::vector<std::string> _pending;
    engine::Ref<engine::Component> _fetcher;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace analytics
