#pragma once
// One game per data directory: an advisory lock (flock) on a file in the data root, held while a
// game runs. A second game on the same directory, in another process or in this one, does not get
// it until the first lets go; the lock also ends with the process, so a crash leaves nothing to
// clean up.
//
// The lock file holds the holder's process id, for the message a second game gives. A directory
// where no lock file can be made or locked (a read-only one) is reported as Unavailable: nothing
// can be saved there anyway, so the caller may go on without the lock.

#include <filesystem>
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

    /// Takes the lock on `dir`, creating the folder when missing; never waits.
    static DataDirLock Acquire(const std::filesystem::path& dir);

    DataDirLock() = default;
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    /// Releases the lock when held.
    ~DataDirLock();

    /// What Acquire achieved.
    Result GetResult() const { return _result; }
    /// Whether this object holds the directory.
    bool Held() const { return _fd >= 0; }
    /// One line for the player when the lock is not held (empty when it is).
    const std::string& Message() const { return _message; }
    /// Lets go of the directory; a later Acquire, here or in another process, gets it.
    void Release();

private:
    int _fd = -1;
    Result _result = Result::Unavailable;
    std::string _message;
};

}  // namespace engine
