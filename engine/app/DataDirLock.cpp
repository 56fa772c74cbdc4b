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

// The lock file's descriptor, flock-ed while it is open.
struct FileHold final : DataDirLock::Hold {
    explicit FileHold(int descriptor) : fd(descriptor) {}
    ~FileHold() override {
        // The file stays: removing it would let a third game lock a new file while a second still
        // waits on the old one.
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    int fd;
};

DataDirLock::Locker& InstalledLocker() {
    static DataDirLock::Locker locker;
    return locker;
}

}  // namespace

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dir) {
    if (const Locker& locker = InstalledLocker()) return locker(dir);
    return AcquireFile(dir);
}

void DataDirLock::SetLocker(Locker locker) { InstalledLocker() = std::move(locker); }

DataDirLock DataDirLock::Granted(std::unique_ptr<Hold> hold) {
    DataDirLock lock;
    lock._hold = std::move(hold);
    lock._result = lock._hold ? Result::Held : Result::Unavailable;
    return lock;
}

DataDirLock DataDirLock::Refused(Result result, std::string message) {
    DataDirLock lock;
    lock._result = result == Result::Held ? Result::Unavailable : result;
    lock._message = std::move(message);
    return lock;
}

DataDirLock DataDirLock::AcquireFile(const std::filesystem::path& dir) {
    DataDirLock lock;
    const std::string where = OneLine(dir.string());
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / kFileName;

    bool writable = true;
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
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            Log::Warning("DataDirLock: cannot write the process id into '{}'", file.string());
    }
    lock._hold = std::make_unique<FileHold>(fd);
    lock._result = Result::Held;
    return lock;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        Release();  // the old hold goes before the new one comes, as a release then an acquire
        _hold = std::move(other._hold);
        _result = other._result;
        _message = std::move(other._message);
    }
    return *this;
}

}  // namespace engine
