/*
 * Writes game events to a local file as JSON lines and fetches a set of remote values once over
 * HTTP. The Add methods only gather their fields; Append numbers and stamps the line, adds the
 * dimensions, queues it and tries to write the whole queue. Initialize is needed only for the
 * remote values: it starts a request and leaves it with a fetcher object in the world, which polls
 * it and hands the answer to OnFetched. That parses it, stores the values and then calls the
 * subscribers.
 */
#include "EventLogAnalytics.h"

#include "engine/app/DataPaths.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/SystemClock.h"
#include "engine/web/WebRequest.h"
#include "engine/scene/World.h"

#include <fstream>

namespace analytics {
namespace {

// Holds the fetch and polls it once per frame, so that it dies with the world it runs in.
class RemoteConfigFetcher final : public engine::ComponentOf<RemoteConfigFetcher> {
public:
    // The service is held by plain pointer, so the weak token tells whether it still exists; a
    // shared one here would keep the token alive and defeat the check.
    RemoteConfigFetcher(std::weak_ptr<char> alive, EventLogAnalytics* service, std::shared_ptr<engine::WebRequest> request)
        : _alive(std::move(alive)), _service(service), _request(std::move(request)) {}
    void Update() override {
        if (!_request || !_request->IsDone()) return;
        // Moving the request out empties the field, so later frames return at once and the answer
        // is delivered a single time.
        const auto request = std::move(_request);
        if (!_alive.expired()) _service->OnFetched(*request);
    }

private:
    std::weak_ptr<char> _alive;
    EventLogAnalytics* _service;
    std::shared_ptr<engine::WebRequest> _request;
};

// File time counts 100 ns steps from 1601; the log uses milliseconds from 1970.
std::int64_t UnixMilliseconds() {
    constexpr std::int64_t kFileTimeAt1970 = 116444736000000000;
    // Ten thousand steps of 100 ns make a millisecond: a file time 10,000,000 steps past 1970
    // gives 1000.
    return (engine::SystemClock::Current().UtcFileTime() - kFileTimeAt1970) / 10'000;
}

}  // namespace

EventLogAnalytics::EventLogAnalytics(EventLogSettings settings) : _settings(std::move(settings)) {}

EventLogAnalytics::~EventLogAnalytics() {
    // Expires the token before the fetcher is touched, so an Update that still comes finds the
    // service gone.
    _alive.reset();
    if (engine::Component* fetcher = _fetcher.Get()) {
        if (engine::Scene* scene = fetcher->gameObject().GetScene()) scene->Destroy(fetcher->gameObject());
    }
}

std::filesystem::path EventLogAnalytics::LogFile() const {
    return _settings.logFile.empty() ? engine::DataPaths::Root() / kDefaultLogName : _settings.logFile;
}

void EventLogAnalytics::Initialize() {
    if (_initialized) {
        engine::Log::Warning("Analytics: initialised twice; the second start is ignored");
        return;
    }
    // Set before the checks below, so a start without an address or a world also counts as the one
    // start and a later call is refused.
    _initialized = true;
    if (_settings.remoteConfigUrl.empty()) {
        engine::Log::Info("Analytics: no remote configuration address; remote values keep their defaults");
        return;
    }
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("Analytics: no running world to fetch the remote configuration in");
        return;
    }
    engine::GameObject& host = world->GetScene().CreateObject("EventLogAnalytics");
    // The fetch has to outlast a scene change, or its answer would be lost with the host object.
    world->GetScene().DontDestroyOnLoad(host);
    auto request = std::make_shared<engine::WebRequest>(engine::WebRequest::Get(_settings.remoteConfigUrl));
    request->SetTimeout(_settings.fetchTimeoutSeconds);
    request->SetMaxBodyBytes(kMaxRemoteConfigBytes);
    request->Send();
    _fetcher = &host.AddComponent<RemoteConfigFetcher>(_alive, this, std::move(request));
    _fetchPending = true;
}

// On each failure path the stored values and the ready flag stay as they were and no subscriber is
// called.
void EventLogAnalytics::OnFetched(const engine::WebRequest& request) {
    _fetchPending = false;
    if (request.IsNetworkError()) {
        engine::Log::Error("Analytics: remote configuration from {} failed: {}", request.Url(), request.Error());
        return;
    }
    // An error page such as a 404 arrives without a network error, so the status needs its own
    // check before the body is parsed.
    if (request.ResponseCode() != 200) {
        engine::Log::Error("Analytics: remote configuration from {} answered HTTP {}", request.Url(),
                           request.ResponseCode());
        return;
    }
    std::string error;
    std::optional<std::map<std::string, std::string>> values = ReadRemoteConfig(request.Text(), error);
    if (!values) {
        engine::Log::Error("Analytics: remote configuration from {} is not a JSON object of key-value pairs{}",
                           request.Url(), error.empty() ? "" : ": " + error);
        return;
    }
    // Values and flag are in place before the handlers run, since a handler will want to read the
    // new configuration.
    _remote = std::move(*values);
    _ready = true;
    engine::Log::Info("Analytics: remote configuration received, {} values", _remote.size());
    // A handler may subscribe another: walk a copy.
    const auto subscribers = _subscribers;
    // A handler added during this walk is not in the copy and is not called for this update.
    for (const auto& handler : subscribers) handler();
}

std::optional<std::map<std::string, std::string>> EventLogAnalytics::ReadRemoteConfig(std::string_view body,
                                                                                    std::string& error) {
    // Through the engine's parser: its depth and size limits keep a hostile answer from
    // overflowing the stack or taking minutes.
    engine::Json doc;
    if (const engine::JsonResult parsed = engine::ParseJson(body, doc); !parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    // Here the text was valid JSON, such as a list, so error stays empty and the caller logs no
    // reason.
    if (!doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    // Texts are taken as they are, because dumping them would add quotes: {"lives": 5, "name":
    // "A"} gives "5" and "A". An empty object gives an empty map, which still counts as received.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        values[it.key()] = it->is_string() ? it->get<std::string>() : engine::DumpJson(*it);
    return values;
}

void EventLogAnalytics::SubscribeRemoteConfigUpdates(std::function<void()> handler) {
    // An empty std::function would throw when called, so it is not stored. A handler added after
    // the values arrived is not called for them.
    if (handler) _subscribers.push_back(std::move(handler));
}

void EventLogAnalytics::SetCustomDimension(int index, const std::string& value) {
    if (index < 1 || index > 3) {
        engine::Log::Error("Analytics: there is no custom dimension {} (value '{}' dropped)", index, value);
        return;
    }
    _dimensions[index - 1] = value;
    // Kept apart from the value, so a dimension set to an empty text is still written while one
    // never set is left out.
    _dimensionSet[index - 1] = true;
}

std::string EventLogAnalytics::GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) const {
    auto it = _remote.find(key);
    // A key present with an empty value returns that empty text, not the default.
    return it == _remote.end() ? defaultValue : it->second;
}

std::string EventLogAnalytics::GetRemoteConfigContent() const {
    // Empty text means nothing was received; a received but empty configuration gives "{}". Values
    // were stored as texts, so a number 5 comes back quoted.
    if (!_ready) return {};
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _remote) doc[key] = value;
    return doc.dump();
}

void EventLogAnalytics::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // fields in the log.
    nlohmann::ordered_json f;
    f["flow"] = ToString(flow);
    f["currency"] = currency;
    f["amount"] = amount;
    f["item_type"] = itemType;
    f["item_id"] = itemId;
    Append("resource", std::move(f));
}

void EventLogAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                            const std::string& progression02, const std::string& progression03,
                                            int score) {
    nlohmann::ordered_json f;
    f["status"] = ToString(status);
    f["progression01"] = progression01;
    f["progression02"] = progression02;
    f["progression03"] = progression03;
    f["score"] = score;
    Append("progression", std::move(f));
}

void EventLogAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                   const std::string& placement) {
    nlohmann::ordered_json f;
    f["action"] = ToString(action);
    f["ad_type"] = ToString(type);
    f["ad_sdk"] = sdkName;
    f["placement"] = placement;
    Append("ad", std::move(f));
}

void EventLogAnalytics::AddDesignEvent(const std::string& eventId, float value) {
    nlohmann::ordered_json f;
    f["event_id"] = eventId;
    f["value"] = value;
    Append("design", std::move(f));
}

void EventLogAnalytics::Append(const char* category, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    // Counted up even if the write below fails, so a kept line holds its number and place.
    line["seq"] = ++_sequence;
    line["utc_ms"] = UnixMilliseconds();
    line["category"] = category;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = std::move(it.value());
    nlohmann::ordered_json dims = nlohmann::ordered_json::object();
    static const char* const kNames[3] = {"custom01", "custom02", "custom03"};
    for (int i = 0; i < 3; ++i)
        if (_dimensionSet[i]) dims[kNames[i]] = _dimensions[i];
    line["dimensions"] = std::move(dims);
    // Texts from outside may hold invalid UTF-8; replace rather than throw.
    _pending.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));

    const std::filesystem::path path = LogFile();
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and logs it. A bare file
    // name has no parent to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
    // Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        engine::Log::Error("Analytics: cannot open the event log {}; {} lines kept for later", path.string(),
                           _pending.size());
        return;
    }
    // Oldest first: after two events that could not be written, the third writes three lines in
    // order of seq. Kept lines have no timer and wait for the next event.
    for (const std::string& text : _pending) out << text << '\n';
    out.flush();
    // Checked after the flush, because buffered output may fail only then; the queue is cleared
    // only once this has passed.
    if (!out) {
        engine::Log::Error("Analytics: writing the event log {} failed; {} lines kept for later", path.string(),
                           _pending.size());
        return;
    }
    _pending.clear();
}

}  // namespace analytics
