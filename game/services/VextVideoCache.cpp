#include "game/services/VextVideoCache.h"

#include "game/config/GlobalConfig.h"

#include "engine/app/DataPaths.h"
#include "engine/app/Files.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebRequest.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <vector>

namespace {

const std::vector<Config::GlobalConfig::Data::CrossVideo>& CrossVideos() {
    return Config::GlobalConfig::Advertisement().crossVideos;
}

// The text after the URL's last "/", query and fragment included, nothing decoded.
std::string LastSegment(const std::string& url) {
    const auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

void VextVideoCache::OnRuntimeInitialized() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("VextVideoCache: no running world to make the cache object in");
        return;
    }
    engine::GameObject& object = world->GetScene().CreateObject(kObjectName);
    world->GetScene().DontDestroyOnLoad(object);
    object.AddComponent<VextVideoCache>();
}

std::optional<std::filesystem::path> VextVideoCache::UrlToFilename(const std::string& url) {
    const std::string name = LastSegment(url);
    if (!engine::DataPaths::IsSafeFileName(name)) return std::nullopt;
    return engine::DataPaths::PersistentDataPath() / name;
}

std::optional<std::string> VextVideoCache::GetFileFromCache(const std::string& url) {
    const auto path = UrlToFilename(url);
    if (!path || !engine::Files::Exists(*path)) return std::nullopt;
    return path->string();
}

void VextVideoCache::Start() {
    if (CrossVideos().empty()) {
        engine::Log::Warning("{}", kNoVideoWarning);
        _walkOver = true;
        return;
    }
    Iterate();
}

bool VextVideoCache::EntryDone(const std::string& url) {
    if (url.empty()) return true;
    const auto path = UrlToFilename(url);
    if (!path) {
        if (_refusedWarned.insert(url).second)
            engine::Log::Warning("VextVideoCache: '{}' does not end in a plain file name; not downloaded", url);
        return true;
    }
    return engine::Files::Exists(*path);
}

void VextVideoCache::Iterate() {
    const auto& videos = CrossVideos();
    if (std::all_of(videos.begin(), videos.end(), [this](const auto& v) { return EntryDone(v.url); })) {
        _walkOver = true;
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= videos.size()) {
        index = 0;
        const bool allFailed = _passAttempts > 0 && _passFailures == _passAttempts;
        _passAttempts = _passFailures = 0;
        if (allFailed) {
            StartRoutine(Rest(_retryDelay));
            _retryDelay = std::min(_retryDelay * 2.0, kMaxRetryDelaySeconds);
            return;
        }
    }
    const std::string url = videos[static_cast<std::size_t>(index)].url;
    ++index;
    DownloadOrCache(url, [this](const std::string*) { Iterate(); });
}

engine::Routine VextVideoCache::Rest(double seconds) {
    co_await engine::WaitForSeconds{static_cast<float>(seconds)};
    Iterate();
}

void VextVideoCache::DownloadOrCache(const std::string& url, Completed onCompleted) {
    StartRoutine(DoDownloadOrCache(url, std::move(onCompleted)));
}

engine::Routine VextVideoCache::DoDownloadOrCache(std::string url, Completed onCompleted) {
    auto complete = [&onCompleted](const std::string* path) {
        if (onCompleted) onCompleted(path);
    };
    const auto target = UrlToFilename(url);
    // Neither an empty URL nor a name that cannot be a file can succeed: no request is sent.
    if (url.empty() || !target) {
        complete(nullptr);
        co_return;
    }
    const std::string path = target->string();
    if (engine::Files::Exists(*target)) {
        complete(&path);
        co_return;
    }

    ++_passAttempts;
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetRequestHeader("Accept", "*/*");
    request.SetMaxBodyBytes(maxVideoBytes);
    request.Send();
    co_await engine::WaitUntil{[&request] { return request.IsDone(); }};

    bool cached = false;
    if (request.ResponseCode() == 200) {
        cached = engine::Files::WriteAllBytes(*target, request.Data());
        if (!cached) engine::Log::Warning("VextVideoCache: '{}' downloaded but not kept; tried again later", url);
    } else if (!request.IsNetworkError()) {
        engine::Log::Warning("VextVideoCache: '{}' answered {}; tried again later", url, request.ResponseCode());
    } else if (!_unreachableSaid) {
        // Said once a run: without the clips' server the walk keeps trying, with longer pauses.
        _unreachableSaid = true;
        engine::Log::Warning("VextVideoCache: the clips cannot be fetched ({}); tried again in the background",
                             request.Error());
    } else {
        engine::Log::Debug("VextVideoCache: '{}' failed: {}", url, request.Error());
    }
    if (cached) {
        _retryDelay = kFirstRetryDelaySeconds;
        complete(&path);
    } else {
        ++_passFailures;
        complete(nullptr);
    }
}
