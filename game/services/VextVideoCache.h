#pragma once
// Keeps the cross-promotion videos the configuration lists as plain files in the persistent data
// directory, so the video panel only ever plays local files. From its first frame it walks the
// configured list one video at a time, downloading what is missing, until every listed video is
// on disk; the list is read anew at every step.
//
// A video that cannot be fetched is tried again on every pass over the list. After a pass in which
// every download it tried failed, the walk rests before the next pass: 1 s, doubling up to 5 min,
// back to 1 s once a download succeeds. Without that, a player who cannot reach the server would
// send a request every frame or two for the whole run, and log a warning for each.
//
// A URL's last segment names its file. A segment that cannot be a plain file name there (empty,
// "..", control characters, ...) is skipped with a warning and counts as done.
//
// The videos share the player's storage with the saved progress: no video is fetched while less
// than the reserve (the tuning's crossVideoReserveMegabytes, 64 MiB by default) is free, and none is
// kept whose bytes would leave less; such a video counts as a failed download. A file is written
// aside and renamed into place, so none is ever left half written under a video's name, and what a
// crash left aside is removed when the walk starts.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

class VextVideoCache final : public engine::ComponentOf<VextVideoCache> {
public:
    inline static const char* const kObjectName = "VextVideoCache";
    inline static const char* const kNoVideoWarning = "No cross video available to play!";
    /// The rest after the first pass whose downloads all failed; it doubles after each such pass.
    static constexpr double kFirstRetryDelaySeconds = 1.0;
    static constexpr double kMaxRetryDelaySeconds = 300.0;
    static constexpr std::size_t kDefaultMaxVideoBytes = std::size_t{50} << 20;

    /// A longer answer is abandoned as a failed download (per request).
    inline static std::size_t maxVideoBytes = kDefaultMaxVideoBytes;
    /// Asks for the free bytes where the videos go (replaceable so that a test can fill the disk).
    inline static std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> freeBytes;

    /// Position in the configured list of the next video to try.
    std::int32_t index = 0;

    /// Start-up: makes the persistent object "VextVideoCache" in the current world.
    static void OnRuntimeInitialized();
    /// The local path of the cached video for `url`, or nothing when no file is there.
    static std::optional<std::string> GetFileFromCache(const std::string& url);

    /// The local path `url` maps to (its last segment in the persistent data directory), or nothing
    /// when that segment cannot be a plain file name there.
    static std::optional<std::filesystem::path> UrlToFilename(const std::string& url);
    /// The walk has ended: every listed video is on disk (or cannot be), or the list was empty.
    bool IsWalkOver() const { return _walkOver; }
    /// Seconds the walk rests after the next pass whose downloads all fail.
    double RetryDelaySeconds() const { return _retryDelay; }

    void Start() override;

private:
    using Completed = std::function<void(const std::string* path)>;

    void DownloadOrCache(const std::string& url, Completed onCompleted);
    engine::Routine DoDownloadOrCache(std::string url, Completed onCompleted);
    engine::Routine Rest(double seconds);
    bool RoomFor(const std::string& url, std::uint64_t bytes);
    void RemoveLeftovers();
    void Iterate();
    bool EntryDone(const std::string& url);
    void EndOfPass();

    bool _walkOver = false;
    int _passAttempts = 0;
    int _passFailures = 0;
    double _retryDelay = kFirstRetryDelaySeconds;
    bool _unreachableSaid = false;
    bool _noRoomSaid = false;
    std::set<std::string> _refusedWarned;
};
