#pragma once
// One game per data directory: an advisory lock (flock) on a file in the data root, held while a
// game runs. A second game on the same directory, in another process or in this one, does not get
// it until the first lets go; the lock also ends with the process, so a crash leaves nothing to
// clean up.
//
// The lock file holds the holder's process id, for the message a second game gives. A directory
// where no lock file can be made or locked (a read-only one) is reported as Unavailable: nothing
// can be saved there anyway, so the caller may go on without the lock.
//
// That is the desktop's lock. A platform where files cannot be locked across its instances (the
// browser: every tab has a file system of its own over one shared storage) installs a locker of
// its own (SetLocker) that answers with the same results and messages.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
public:
    enum class Result {
        Held,           ///< this game holds the directory
        HeldElsewhere,  ///< another running game holds it
        Unavailable,    ///< no lock could be taken (no lock file can be made, locks unsupported)
    };

    /// The lock file's name inside the data root.
    static constexpr const char* kFileName = "facadia.lock";

    /// What holds a directory for a platform's locker; destroying it lets go.
    struct Hold {
        virtual ~Hold() = default;
    };
    using Locker = std::function<DataDirLock(const std::filesystem::path& dir)>;

    /// Takes the lock on `dir` with the installed locker (the desktop's file lock by default),
    /// creating the folder when missing; never waits.
    static DataDirLock Acquire(const std::filesystem::path& dir);
    /// The desktop's lock on `dir`: the lock file's flock.
    static DataDirLock AcquireFile(const std::filesystem::path& dir);
    /// Makes Acquire use `locker`; null restores the file lock.
    static void SetLocker(Locker locker);
    /// A lock that `hold` keeps (a locker's answer when it got the directory).
    static DataDirLock Granted(std::unique_ptr<Hold> hold);
    /// A lock not held, with the line for the player (HeldElsewhere or Unavailable).
    static DataDirLock Refused(Result result, std::string message);

    DataDirLock() = default;
    DataDirLock(DataDirLock&& other) noexcept = default;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    /// Releases the lock when held.
    ~DataDirLock() = default;

    /// What Acquire achieved.
    Result GetResult() const { return _result; }
    /// Whether this object holds the directory.
    bool Held() const { return _hold != nullptr; }
    /// One line for the player when the lock is not held (empty when it is).
    const std::string& Message() const { return _message; }
    /// Lets go of the directory; a later Acquire, here or in another process, gets it.
    void Release() { _hold.reset(); }

private:
    std::unique_ptr<Hold> _hold;
    Result _result = Result::Unavailable;
    std::string _message;
};

}  // namespace engine
