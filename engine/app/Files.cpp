/*
 * Answers small questions about the file system and replaces whole files by way of a temporary
 * sibling. WriteAllText hands its characters to WriteAllBytes, which writes, syncs and closes the
 * temporary before renaming it over the target. The functions share no state.
 */
#include "engine/app/Files.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::uint64_t> Files::FreeBytes(const std::filesystem::path& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    // Free blocks are counted in units of f_frsize: 1000 blocks of 4096 bytes give 4096000. Both
    // are widened first so the product is taken in 64 bits.
    return std::uint64_t{fs.f_bavail} * std::uint64_t{fs.f_frsize};
}

bool Files::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (path.empty() || path.filename().empty() || std::filesystem::is_directory(path, ec)) {
        Log::Error("Files: cannot write '{}': not a file path", path.string());
        return false;
    }
    // A sibling stays in the target's folder because rename cannot cross file systems. mkstemp
    // overwrites the six X's in place.
    std::string temp = path.string() + ".partXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Files: cannot write '{}': {}", path.string(), std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* step) {
        // Saved first, since close and unlink may change errno.
        const int err = errno;
        close(fd);
        unlink(temp.c_str());
        Log::Error("Files: {} '{}' failed: {}", step, path.string(), std::strerror(err));
        return false;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each round resumes at `done`.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("writing");
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the final name does not come to stand for data still unwritten.
    if (fsync(fd) != 0) return fail("syncing");
    // mkstemp creates the file readable by its owner alone.
    if (fchmod(fd, 0644) != 0) return fail("setting the mode of");
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        Log::Error("Files: closing '{}' failed: {}", path.string(), std::strerror(err));
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        Log::Error("Files: cannot put '{}' in place: {}", path.string(), std::strerror(err));
        return false;
    }
    return true;
}

bool Files::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    return WriteAllBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
