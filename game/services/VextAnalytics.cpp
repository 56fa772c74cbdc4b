/*
 * Passes the game's progression, resource, advert and cross-promotion events to a single analytics
 * service, and reads A/B values from that service's remote configuration. The service is made on
 * first use, so a replacement must be set before the first event if it is to see them all.
 * Attribution events take a separate path: the name is checked, the Java class is looked up once
 * and kept, and attributes are copied into a Java map for the length of the call. Start-up puts a
 * persistent object into the current world; shutdown destroys it and drops the service, the class
 * and the A/B hook.
 */
#include "game/services/VextAnalytics.h"

#include "game/base/MonoEx.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalyticsMono.h"
#include "sdk/analytics/EventLogAnalytics.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/JavaBridge.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <charconv>

std::function<void()> VextAnalytics::ABTest::OnRecieved;
std::shared_ptr<attribution::JavaClass> VextAnalytics::Attribution::bridgeClass;
std::unique_ptr<analytics::AnalyticsService> VextAnalytics::_service;
engine::Ref<VextAnalytics::VextAnalyticsMono> VextAnalytics::mono;

namespace {

constexpr const char* kObjectName = "VextAnalytics";
// JNI form of a method that takes two objects and returns one. The map's type parameters are
// erased at run time, so the lookup needs Object here even though the keys and values are strings.
constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A cross-promotion video's name as its event id carries it: no spaces, lower case (the panel
// that shows the video lower-cases through the same function).
std::string CrossEventName(const std::string& name) {
    std::string squeezed;
    // Only the space character is dropped, not tabs or other blanks: "Sky Jump 2" becomes
    // "skyjump2".
    for (char c : name)
        if (c != ' ') squeezed.push_back(c);
    return MonoEx::ToLowerInvariant(squeezed);
}

// Whole-text parse of a 32-bit integer, allowing surrounding blanks and a leading plus.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // One sign only: from_chars takes a '-' of its own, so "+-5" must stop here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    // Both tests are needed: "2147483648" fails with a range error, while "12a" parses as 12 but
    // stops before the end. In the second case `out` has already been written, so callers must go
    // by the return value.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void VextAnalytics::SetService(std::unique_ptr<analytics::AnalyticsService> service) { _service = std::move(service); }

// Never returns null: after a null SetService or a shutdown, the next call builds a new
// EventLogAnalytics. The reference lasts only until the service is replaced or released.
analytics::AnalyticsService& VextAnalytics::Service() {
    if (!_service) _service = std::make_unique<analytics::EventLogAnalytics>();
    return *_service;
}

void VextAnalytics::OnRuntimeInitialized() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("VextAnalytics: no running world to start the analytics service in");
        return;
    }
    // A repeated start-up removes the earlier object first, since `mono` can refer to only one and
    // is overwritten below.
    if (VextAnalyticsMono* old = mono.Get()) engine::Destroy(old->gameObject());
    engine::GameObject& object = world->GetScene().CreateObject(kObjectName);
    world->GetScene().DontDestroyOnLoad(object);
    mono = &object.AddComponent<VextAnalyticsMono>();
}

void VextAnalytics::OnRuntimeShutdown() {
    if (VextAnalyticsMono* object = mono.Get()) engine::Destroy(object->gameObject());
    mono.Reset();
    ABTest::OnRecieved = nullptr;
    Attribution::bridgeClass.reset();
    _service.reset();
}

void VextAnalytics::OnRemoteConfigUpdated() {
    analytics::AnalyticsService& service = Service();
    // Until the configuration is ready the hook is not run, so a listener can read its values
    // through ABTest::Get straight away.
    if (!service.IsRemoteConfigReady()) return;
    if (ABTest::OnRecieved) ABTest::OnRecieved();
    const std::string content = service.GetRemoteConfigContent();
    // Content under five bytes, such as "{}" or "null", is not logged.
    if (content.size() >= 5) engine::Log::Info("Analytics: remote configuration {}", content);
}

void VextAnalytics::SetGroup(std::int32_t index) {
    // The group goes into custom dimension 1, held to 0..3: an index of 7 is reported as 3 and -1
    // as 0.
    Service().SetCustomDimension(1, kGroupDimensionPrefix + std::to_string(std::clamp(index, 0, 3)));
}

void VextAnalytics::SetLevelGroup(std::int32_t index) {
    // Level groups use dimension 3 and have just two values, so anything above 1 is reported as 1.
    Service().SetCustomDimension(3, kLevelGroupDimensionPrefix + std::to_string(std::clamp(index, 0, 1)));
}

void VextAnalytics::SinkGem(const std::string& itemType, std::int32_t amount, const std::string& itemId) {
    Service().AddResourceEvent(analytics::ResourceFlow::Sink, kGemCurrency, static_cast<float>(amount), itemType, itemId);
}

void VextAnalytics::SourceGem(const std::string& itemType, std::int32_t amount, const std::string& itemId) {
    Service().AddResourceEvent(analytics::ResourceFlow::Source, kGemCurrency, static_cast<float>(amount), itemType,
                               itemId);
}

// --- A/B values ---

std::string VextAnalytics::ABTest::Get(const std::string& key, const std::string& defaultValue) {
    analytics::AnalyticsService& service = Service();
    // Before the configuration is ready the default comes back without a log line, so the same key
    // can give another answer later in the run.
    if (!service.IsRemoteConfigReady()) return defaultValue;
    std::string value = service.GetRemoteConfigValue(key, defaultValue);
    engine::Log::Info("Analytics: remote value '{}' (default '{}') is '{}'", key, defaultValue, value);
    return value;
}

std::int32_t VextAnalytics::ABTest::Get(const std::string& key, std::int32_t defaultValue) {
    // The default travels as text, so a key the service answers with its default parses back to
    // the same number.
    const std::string text = Get(key, std::to_string(defaultValue));
    std::int32_t value = 0;
    // Text that is not a whole 32-bit number, such as "abc" or "1.5", gives the default rather
    // than 0.
    return ParseInt32(text, value) ? value : defaultValue;
}

// Reading the group also reports it, even when it is the default. The clamp applies to the
// dimension alone: a remote value of 9 is returned as 9 and reported as 3.
std::int32_t VextAnalytics::ABTest::GetGroup(std::int32_t defaultValue) {
    const std::int32_t index = Get(kGroupKey, defaultValue);
    SetGroup(index);
    return index;
}

std::int32_t VextAnalytics::ABTest::GetLevelGroup(std::int32_t defaultValue) {
    const std::int32_t index = Get(kLevelGroupKey, defaultValue);
    SetLevelGroup(index);
    return index;
}

// --- events ---

void VextAnalytics::Levels::Start(std::int32_t season, std::int32_t level) {
    Service().AddProgressionEvent(analytics::ProgressionStatus::Start, kLevelsProgression, std::to_string(season),
                                  std::to_string(level), 0);
}

void VextAnalytics::Levels::Complete(std::int32_t season, std::int32_t level, std::int32_t stars) {
    Service().AddProgressionEvent(analytics::ProgressionStatus::Complete, kLevelsProgression, std::to_string(season),
                                  std::to_string(level), stars);
}

void VextAnalytics::Resources::Sink(const std::string& name, const std::string& gate, const std::string& item,
                                    std::int32_t amount) {
    // `gate` takes the place that SinkGem gives to the item type, and `item` that of the item id.
    Service().AddResourceEvent(analytics::ResourceFlow::Sink, name, static_cast<float>(amount), gate, item);
}

void VextAnalytics::Resources::Source(const std::string& name, const std::string& gate, const std::string& item,
                                      std::int32_t amount) {
    Service().AddResourceEvent(analytics::ResourceFlow::Source, name, static_cast<float>(amount), gate, item);
}

void VextAnalytics::SendAdEvent(analytics::AdAction action, analytics::AdType type, const std::string& placement) {
    // The event carries the name of the network in force at this moment, in lower case. Asking for
    // it makes the default network if none has been set.
    Service().AddAdEvent(action, type, Lower(VextAd::Network().Name()), placement);
}

void VextAnalytics::Ad::Rewarded::Requested(const std::string& placement) {
    SendAdEvent(analytics::AdAction::Request, analytics::AdType::RewardedVideo, placement);
}

void VextAnalytics::Ad::Rewarded::Failed(const std::string& placement) {
    // Failures while the device is offline are not counted, which keeps lost connections out of
    // the failed-show figures.
    if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) return;
    SendAdEvent(analytics::AdAction::FailedShow, analytics::AdType::RewardedVideo, placement);
}

void VextAnalytics::Ad::Rewarded::Showed(const std::string& placement) {
    SendAdEvent(analytics::AdAction::Show, analytics::AdType::RewardedVideo, placement);
}

void VextAnalytics::Ad::Rewarded::Succeeded(const std::string& placement) {
    SendAdEvent(analytics::AdAction::RewardReceived, analytics::AdType::RewardedVideo, placement);
}

void VextAnalytics::Ad::Interstitial::Show(const std::string& placement) {
    SendAdEvent(analytics::AdAction::Show, analytics::AdType::Interstitial, placement);
}

void VextAnalytics::Ad::Cross::Show(const std::string& name) {
    Service().AddDesignEvent(kCrossShowPrefix + CrossEventName(name), 1.0f);
}

void VextAnalytics::Ad::Cross::Clicked(const std::string& name) {
    Service().AddDesignEvent(kCrossClickedPrefix + CrossEventName(name), 1.0f);
}

// --- attribution ---

bool VextAnalytics::Attribution::Accepts(const std::string& eventName) {
    if (eventName.empty()) return false;
    // The limit counts code points, not bytes, so an accented letter stored as two UTF-8 bytes
    // uses up one place.
    if (static_cast<std::size_t>(MonoEx::CodePointLength(eventName)) > kMaxAttributionIdLength) {
        engine::Log::Warning("Attribution: wrong event '{}' (longer than {} characters), not sent", eventName,
                             kMaxAttributionIdLength);
        return false;
    }
    return true;
}

attribution::JavaClass* VextAnalytics::Attribution::GetJavaObject() {
    // Only a successful lookup is kept; after a null result the next event tries again. The
    // returned pointer is owned by `bridgeClass` and must not be used after shutdown resets it.
    if (!bridgeClass) bridgeClass = attribution::JavaBridge::Current().FindClass(attribution::AttributionSettings::bridgeClassName);
    return bridgeClass.get();
}

void VextAnalytics::Attribution::NewEvent(const std::string& eventName) {
    if (!Accepts(eventName)) return;
    attribution::JavaClass* cls = GetJavaObject();
    if (!cls) return;
    attribution::JavaBridge::Current().CallStatic(*cls, "newEvent", {eventName});
}

void VextAnalytics::Attribution::NewEvent(const std::string& eventName,
                                          const std::map<std::string, std::string>& customAttributes) {
    // The name and the class are checked before the map is built, so these early returns have no
    // Java reference to release.
    if (!Accepts(eventName)) return;
    attribution::JavaClass* cls = GetJavaObject();
    if (!cls) return;
    attribution::JavaRef map = ConvertDictionaryToMap(customAttributes);
    if (!map) return;
    attribution::JavaBridge& bridge = attribution::JavaBridge::Current();
    bridge.CallStatic(*cls, "newEvent", {eventName, map});
    // The map belongs to this function once converted, and is released only after the Java call
    // has used it.
    bridge.Release(map);
}

// Builds a Java hash map holding the given pairs. The caller must release the result; null means
// the map or its put method could not be obtained, while empty parameters still give a valid,
// empty map.
attribution::JavaRef VextAnalytics::Attribution::ConvertDictionaryToMap(
    const std::map<std::string, std::string>& parameters) {
    attribution::JavaBridge& bridge = attribution::JavaBridge::Current();
    attribution::JavaRef map = bridge.NewObject(attribution::kJavaHashMapClass, {});
    if (!map) return nullptr;
    const attribution::JavaMethodId put = bridge.GetMethodId(*map, "put", kPutSignature);
    if (!put) {
        bridge.Release(map);
        return nullptr;
    }
    for (const auto& [key, value] : parameters) {
        attribution::JavaRef k = bridge.NewObject(attribution::kJavaStringClass, {key});
        attribution::JavaRef v = bridge.NewObject(attribution::kJavaStringClass, {value});
        // A pair whose key or value could not be created is left out, and the rest still go in.
        // Both strings are released on every round, so these references do not pile up with the
        // number of attributes.
        if (k && v) bridge.CallObjectMethod(*map, put, {k, v});
        bridge.Release(k);
        bridge.Release(v);
    }
    return map;
}
