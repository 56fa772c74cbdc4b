#pragma once
// The game's only road to the analytics service (events, custom dimensions, A/B values from its
// remote configuration) and to the attribution service (short named events through the Java
// bridge). The facade fixes event names, fixed parameters, the currency and the A/B keys; callers
// choose placements, item names and when to send.

#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/JavaObject.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class VextAnalytics {
public:
    class VextAnalyticsMono;

    inline static const char* const kGemCurrency = "gem";
    inline static const char* const kLevelsProgression = "Levels";
    inline static const char* const kGroupKey = "group";
    inline static const char* const kLevelGroupKey = "level_group";
    inline static const char* const kGroupDimensionPrefix = "group_";
    inline static const char* const kLevelGroupDimensionPrefix = "level_group_";
    inline static const char* const kStoreDimension = "Google";
    inline static const char* const kCrossShowPrefix = "ad:cross:show:";
    inline static const char* const kCrossClickedPrefix = "ad:cross:clicked:";
    /// Identifiers longer than this are refused by the attribution service.
    static constexpr std::size_t kMaxAttributionIdLength = 7;

    class ABTest {
    public:
        /// Called when a remote configuration arrives or changes; none by default.
        static std::function<void()> OnRecieved;
        /// The remote value for `key`, or `defaultValue` while the remote configuration is not ready.
        static std::string Get(const std::string& key, const std::string& defaultValue);
        /// The remote value for `key` as a 32-bit integer; `defaultValue` when absent or not a number.
        static std::int32_t Get(const std::string& key, std::int32_t defaultValue);
        /// The A/B group, unclamped; custom dimension 1 carries it clamped to 0..3.
        static std::int32_t GetGroup(std::int32_t defaultValue);
        /// The level group, unclamped; custom dimension 3 carries it clamped to 0..1.
        static std::int32_t GetLevelGroup(std::int32_t defaultValue);
    };

    class Levels {
    public:
        /// Progression start: "Levels", season, level, score 0.
        static void Start(std::int32_t season, std::int32_t level);
        /// Progression complete: "Levels", season, level, score `stars`.
        static void Complete(std::int32_t season, std::int32_t level, std::int32_t stars);
    };

    class Resources {
    public:
        /// The currency `name` spent: item type `gate`, item id `item`.
        static void Sink(const std::string& name, const std::string& gate, const std::string& item, std::int32_t amount);
        /// The currency `name` earned: item type `gate`, item id `item`.
        static void Source(const std::string& name, const std::string& gate, const std::string& item,
                           std::int32_t amount);
    };

    class Ad {
    public:
        class Rewarded {
        public:
            /// A rewarded video was asked for.
            static void Requested(const std::string& placement);
            /// A rewarded video could not be shown; sent only while some connection exists.
            static void Failed(const std::string& placement);
            /// A rewarded video was shown.
            static void Showed(const std::string& placement);
            /// A rewarded video's reward was earned.
            static void Succeeded(const std::string& placement);
        };
        class Interstitial {
        public:
            /// An interstitial was shown.
            static void Show(const std::string& placement);
        };
        class Cross {
        public:
            /// A cross-promotion video was shown (design event, value 1).
            static void Show(const std::string& name);
            /// A cross-promotion video was clicked (design event, value 1).
            static void Clicked(const std::string& name);
        };
    };

    class Attribution {
    public:
        /// Handle of the attribution SDK's bridge class; made on first use.
        static std::shared_ptr<attribution::JavaClass> bridgeClass;
        /// Sends `eventName`; empty is ignored, longer than 7 characters refused with a warning.
        static void NewEvent(const std::string& eventName);
        /// The same with string attributes.
        static void NewEvent(const std::string& eventName, const std::map<std::string, std::string>& customAttributes);

    private:
        static attribution::JavaClass* GetJavaObject();
        static attribution::JavaRef ConvertDictionaryToMap(const std::map<std::string, std::string>& parameters);
        static bool Accepts(const std::string& eventName);
    };

    /// Start-up: makes the object "VextAnalytics" that starts the analytics service.
    static void OnRuntimeInitialized();
    /// The runtime ends: the service is released and the A/B handler, the bridge class and the
    /// object "VextAnalytics" go, so that nothing of this run reaches the next.
    static void OnRuntimeShutdown();
    /// Gems spent on `itemType` / `itemId`.
    static void SinkGem(const std::string& itemType, std::int32_t amount, const std::string& itemId);
    /// Gems earned from `itemType` / `itemId`.
    static void SourceGem(const std::string& itemType, std::int32_t amount, const std::string& itemId);

    /// The object made at start-up, while it lives.
    static engine::Ref<VextAnalyticsMono> mono;
    /// Uses `service` from now on (null: the event log with default settings).
    static void SetService(std::unique_ptr<analytics::AnalyticsService> service);
    /// The service in force.
    static analytics::AnalyticsService& Service();

private:
    friend class VextAnalyticsMono;
    static void SetGroup(std::int32_t index);
    static void SetLevelGroup(std::int32_t index);
    static void OnRemoteConfigUpdated();
    static void SendAdEvent(analytics::AdAction action, analytics::AdType type, const std::string& placement);

    static std::unique_ptr<analytics::AnalyticsService> _service;
};
