/*
 * Wraps an flock on one file in a movable object that owns the descriptor. Acquire opens the file,
 * tries the lock without waiting, and returns either an object with a live descriptor or one
 * carrying a result and a message. Owning the descriptor is what counts as holding the directory:
 * a move hands it over and leaves -1 behind, so a single object ends up releasing it.
 */
#include "engine/app/DataDirLock.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// A path fit for a one-line message: control characters cannot break the line.
std::string OneLine(const std::string& text) {
    std::string out = text;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative
    // and be replaced.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// The process id the holder wrote, or empty when the file holds none.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    // An empty file is possible while the holder is between truncating and writing; the message
    // then goes without a process id.
    if (got <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    for (char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}

}  // namespace

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dir) {
    DataDirLock lock;
    const std::string where = OneLine(dir.string());
    std::error_code ec;
    // The error is not looked at: if the folder is still missing, the open below fails and
    // supplies the message. An empty path means the current directory.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / kFileName;

    bool writable = true;
    // An flock belongs to the open file description, so without O_CLOEXEC a program started by the
    // game could keep the lock after the game ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock can be taken through a descriptor opened for reading only.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        lock._message = fmt::format("cannot lock the data directory '{}': {}", where, std::strerror(errno));
        return lock;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string holder = HolderOf(fd);
            lock._result = Result::HeldElsewhere;
            lock._message = holder.empty()
                                ? fmt::format("the game is already running on the data directory '{}'", where)
                                : fmt::format("the game is already running on the data directory '{}' (process {})",
                                              where, holder);
        } else {
            lock._message = fmt::format("cannot lock the data directory '{}': {}", where, std::strerror(error));
        }
        ::close(fd);
        return lock;
    }
    // Only the winner of the lock writes, so a loser cannot overwrite the holder's id. Truncating
    // first matters: "99\n" over "12345\n" would leave "99\n45\n", which HolderOf rejects. A
    // failed write costs only the id in the message, not the lock.
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            Log::Warning("DataDirLock: cannot write the process id into '{}'", file.string());
    }
    lock._fd = fd;
    lock._result = Result::Held;
    return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _result(other._result), _message(std::move(other._message)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        // Without this, the descriptor held so far would leak and keep its directory locked.
        Release();
        _fd = std::exchange(other._fd, -1);
        _result = other._result;
        _message = std::move(other._message);
    }
    return *this;
}

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
    if (_fd < 0) return;
    // The file stays: removing it would let a third game lock a new file while a second still
    // waits on the old one.
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
