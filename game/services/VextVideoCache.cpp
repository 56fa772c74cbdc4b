/*
 * Runs the download of the configured clips as a chain: Start clears leftovers and calls Iterate,
 * which picks an entry and starts a routine, and the routine's completion calls Iterate again
 * whether the clip arrived or not. Iterate and the routine share the pass counters and the retry
 * delay, so the routine must update them before it completes. The presence of a file on disk is
 * the only record of success, so the static lookup needs no cache object and a later run skips
 * what is already there.
 */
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
    // "a/b/clip.mp4?v=2" gives "clip.mp4?v=2"; text without a slash is returned whole, and a
    // trailing slash gives an empty name.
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

// Two URLs with the same last segment map to one file, so whichever is stored first serves both.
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
    // Must come before Iterate: once a download runs, its own temporary file would match the
    // pattern and be deleted.
    RemoveLeftovers();
    Iterate();
}

// Files written aside for a listed video ("<name>.partXXXXXX") that a crash left behind.
void VextVideoCache::RemoveLeftovers() {
    std::set<std::string> names;
    for (const auto& video : CrossVideos())
        if (const auto path = UrlToFilename(video.url)) names.insert(path->filename().string() + ".part");
    // With the error code, a directory that cannot be opened yields an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataPaths::PersistentDataPath(), ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::size_t kTempSuffix = 6;  // the X's of the temporary's pattern
        // "clip.mp4.partAb12Cd" has 19 characters; cutting 6 leaves "clip.mp4.part", which is in
        // the set. The length test comes first because the unsigned subtraction would wrap on a
        // shorter name.
        if (name.size() <= kTempSuffix || !names.count(name.substr(0, name.size() - kTempSuffix))) continue;
        std::error_code removed;
        if (entry.is_regular_file(removed) && std::filesystem::remove(entry.path(), removed))
            engine::Log::Info("VextVideoCache: removed '{}', a video left half written", name);
    }
}

// Whether `bytes` more can be written where the videos go and still leave the reserve free; said
// once a run when not.
bool VextVideoCache::RoomFor(const std::string& url, std::uint64_t bytes) {
    const std::int32_t megabytes = Config::GlobalConfig::Advertisement().crossVideoReserveMegabytes;
    // A negative setting counts as no reserve. Widening before the shift keeps large values from
    // overflowing 32 bits; 64 becomes 67108864 bytes.
    const std::uint64_t reserve = static_cast<std::uint64_t>(std::max(megabytes, 0)) << 20;
    const auto ask = freeBytes ? freeBytes : &engine::Files::FreeBytes;
    const std::optional<std::uint64_t> free = ask(engine::DataPaths::PersistentDataPath());
    // Unknown free space counts as room. With 100 MiB free and a 64 MiB reserve, a 40 MiB clip is
    // refused, since 104 exceeds 100.
    if (!free || *free >= reserve + bytes) return true;
    if (!_noRoomSaid) {
        _noRoomSaid = true;
        engine::Log::Warning("VextVideoCache: {} MiB free, and {} MiB are kept free for the game's progress; '{}' "
                             "is not downloaded now and is tried again later",
                             *free >> 20, megabytes, url);
    }
    return false;
}

bool VextVideoCache::EntryDone(const std::string& url) {
    if (url.empty()) return true;
    const auto path = UrlToFilename(url);
    if (!path) {
        // Iterate asks about the same entries at each step, so the set limits the warning to one
        // per URL.
        if (_refusedWarned.insert(url).second)
            engine::Log::Warning("VextVideoCache: '{}' does not end in a plain file name; not downloaded", url);
        return true;
    }
    return engine::Files::Exists(*path);
}

void VextVideoCache::Iterate() {
    const auto& videos = CrossVideos();
    // An empty list also ends the walk here, which is why element 0 is known to exist after the
    // index is reset below.
    if (std::all_of(videos.begin(), videos.end(), [this](const auto& v) { return EntryDone(v.url); })) {
        _walkOver = true;
        return;
    }
    // The range test also catches a list that became shorter since the last step.
    if (index < 0 || static_cast<std::size_t>(index) >= videos.size()) {
        index = 0;
        // Only real download attempts count: with three entries, one on disk and two failed, 2 of
        // 2 failed and the walk rests. One success among them starts the next pass at once.
        const bool allFailed = _passAttempts > 0 && _passFailures == _passAttempts;
        _passAttempts = _passFailures = 0;
        if (allFailed) {
            // Rest gets the current delay by value before it is doubled, so the pauses run 1, 2, 4
            // and so on to 256, then 300 seconds.
            StartRoutine(Rest(_retryDelay));
            _retryDelay = std::min(_retryDelay * 2.0, kMaxRetryDelaySeconds);
            return;
        }
    }
    const std::string url = videos[static_cast<std::size_t>(index)].url;
    // Advanced before the download starts, because its completion re-enters Iterate, which would
    // otherwise pick the same entry again.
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

// The URL and callback are taken by value so that they live in the coroutine's frame across the
// wait; references could dangle by then.
engine::Routine VextVideoCache::DoDownloadOrCache(std::string url, Completed onCompleted) {
    // The path handed to the callback points into this frame, so a callback that needs it later
    // must copy it.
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
    // A file already present is not counted as an attempt, so it cannot hide that the pass's
    // downloads all failed.
    if (engine::Files::Exists(*target)) {
        complete(&path);
        co_return;
    }

    // Counted before the space check, so that a full disk makes a failed pass and leads to a rest
    // instead of a tight loop.
    ++_passAttempts;
    // Asked with 0 bytes because the size is not known yet; this spares the request when the
    // reserve is already used up. The check is repeated with the real size once the body is here.
    if (!RoomFor(url, 0)) {
        ++_passFailures;
        complete(nullptr);
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetRequestHeader("Accept", "*/*");
    request.SetMaxBodyBytes(maxVideoBytes);
    request.Send();
    co_await engine::WaitUntil{[&request] { return request.IsDone(); }};

    bool cached = false;
    // Any other status, even another 2xx, counts as a failure. When space is short, RoomFor does
    // the reporting, so nothing is logged here.
    if (request.ResponseCode() == 200) {
        if (RoomFor(url, request.Data().size())) {
            cached = engine::Files::WriteAllBytes(*target, request.Data());
            if (!cached) engine::Log::Warning("VextVideoCache: '{}' downloaded but not kept; tried again later", url);
        }
    } else if (!request.IsNetworkError()) {
        engine::Log::Warning("VextVideoCache: '{}' answered {}; tried again later", url, request.ResponseCode());
    } else if (!_unreachableSaid) {
        // Said once a run, and only in the debug log: without a network (the game's normal offline
        // case, which the tuning fetch reports) the walk keeps trying, with longer pauses.
        _unreachableSaid = true;
        engine::Log::Debug("VextVideoCache: the clips cannot be fetched ({}); tried again in the background",
                           request.Error());
    } else {
        engine::Log::Debug("VextVideoCache: '{}' failed: {}", url, request.Error());
    }
    // The delay and the failure count are settled before complete, since Iterate may close the
    // pass inside that call and read both.
    if (cached) {
        _retryDelay = kFirstRetryDelaySeconds;
        complete(&path);
    } else {
        ++_passFailures;
        complete(nullptr);
    }
}
