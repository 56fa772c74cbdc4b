/*
 * Registers a SQLite file layer that copies the default one and replaces its open, delete and
 * access. Writes and truncations are queued per path, so two handles on one path share the queue;
 * reads lay it over the real bytes and a sync replays it in order. Operations that change or sync
 * a file first pass Reach, where an armed cut turns the power off. ApplyCut then settles which
 * queued operations reach the real files and turns it on again.
 */
#include "PowerLossVfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace facadia::test {

// SQLite allocates szOsFile bytes for this and knows only the sqlite3_file at its start, so `base`
// must stay the first member for the cast in Of to hold. `real` and `path` are heap memory owned
// by the open file and freed in Close.
struct PowerLossVfs::File {
    sqlite3_file base;
    sqlite3_file* real;
    PowerLossVfs* vfs;
    std::string* path;

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    const sqlite3_io_methods& Real() const { return *real->pMethods; }
    // Null means the real file holds everything. It is looked up on each call because Sync, Delete
    // and ApplyCut erase entries.
    Pending* FindPending() {
        auto it = vfs->_pending.find(*path);
        return it == vfs->_pending.end() ? nullptr : &it->second;
    }

    // Leaves the path's queue alone: unsynced writes outlive the handle, and a later open of the
    // same path still reads them.
    static int Close(sqlite3_file* file) {
        File& f = Of(file);
        const int rc = f.Real().xClose(f.real);
        sqlite3_free(f.real);
        delete f.path;
        return rc;
    }

    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        File& f = Of(file);
        int rc = f.Real().xRead(f.real, buffer, amount, offset);
        const Pending* pending = f.FindPending();
        if (pending == nullptr) return rc;
        // A short read is expected when the file has grown only in the queue, so the overlay still
        // runs after it.
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
        f.vfs->Overlay(*f.path, buffer, amount, offset);
        if (offset + amount <= pending->size) return SQLITE_OK;
        // SQLite wants the missing tail of a short read zeroed. With a pending size of 6000, a
        // read of 4096 bytes at 4096 keeps 1904 bytes and zeroes the last 2192.
        const std::int64_t from = std::max<std::int64_t>(offset, pending->size);
        std::memset(static_cast<char*>(buffer) + (from - offset), 0, static_cast<std::size_t>(offset + amount - from));
        return SQLITE_IOERR_SHORT_READ;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File& f = Of(file);
        if (!f.vfs->Reach()) return SQLITE_IOERR_WRITE;
        Pending& pending = f.vfs->PendingFor(*f.path, f.real);
        // The bytes are copied because SQLite may reuse its buffer as soon as this returns.
        pending.ops.push_back({false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
        pending.size = std::max<std::int64_t>(pending.size, offset + amount);
        return SQLITE_OK;
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File& f = Of(file);
        if (!f.vfs->Reach()) return SQLITE_IOERR_TRUNCATE;
        Pending& pending = f.vfs->PendingFor(*f.path, f.real);
        // Queued in line with the writes, because a later write may extend the file again and the
        // order decides the result.
        pending.ops.push_back({true, size, {}});
        pending.size = size;
        return SQLITE_OK;
    }

    // Moves the queue to the real file in its original order, then forgets it. It counts as an
    // operation even with nothing queued, so a cut can fall on it. If a replayed step fails the
    // whole queue stays, and reads still see it.
    static int Sync(sqlite3_file* file, int) {
        File& f = Of(file);
        if (!f.vfs->Reach()) return SQLITE_IOERR_FSYNC;
        auto it = f.vfs->_pending.find(*f.path);
        if (it == f.vfs->_pending.end()) return SQLITE_OK;
        for (const Op& op : it->second.ops) {
            const int rc = op.truncate ? f.Real().xTruncate(f.real, op.offset)
                                       : f.Real().xWrite(f.real, op.data.data(), static_cast<int>(op.data.size()),
                                                         op.offset);
            if (rc != SQLITE_OK) return rc;
        }
        f.vfs->_pending.erase(it);
        return SQLITE_OK;
    }

    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        File& f = Of(file);
        // SQLite must see the size its unsynced writes gave the file, which the real file does not
        // have yet.
        if (const Pending* pending = f.FindPending()) {
            *size = pending->size;
            return SQLITE_OK;
        }
        return f.Real().xFileSize(f.real, size);
    }

    static int Lock(sqlite3_file* file, int level) { return Of(file).Real().xLock(Of(file).real, level); }
    static int Unlock(sqlite3_file* file, int level) { return Of(file).Real().xUnlock(Of(file).real, level); }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Of(file).Real().xCheckReservedLock(Of(file).real, out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        // A size hint would grow the real file behind the page cache's back.
        if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
        return Of(file).Real().xFileControl(Of(file).real, op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Of(file).Real().xSectorSize(Of(file).real); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Of(file).Real().xDeviceCharacteristics(Of(file).real);
    }
    // The WAL index is neither queued nor counted: SQLite can rebuild it from the log, so a cut
    // need not model its loss.
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        return Of(file).Real().xShmMap(Of(file).real, region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Of(file).Real().xShmLock(Of(file).real, offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Of(file).Real().xShmBarrier(Of(file).real); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Of(file).Real().xShmUnmap(Of(file).real, deleteFlag);
    }
};

namespace {
// Version 2: shared memory for the WAL index, but no memory-mapped reads past the page cache.
const sqlite3_io_methods kMethods = {
    2,
    PowerLossVfs::File::Close,
    PowerLossVfs::File::Read,
    PowerLossVfs::File::Write,
    PowerLossVfs::File::Truncate,
    PowerLossVfs::File::Sync,
    PowerLossVfs::File::FileSize,
    PowerLossVfs::File::Lock,
    PowerLossVfs::File::Unlock,
    PowerLossVfs::File::CheckReservedLock,
    PowerLossVfs::File::FileControl,
    PowerLossVfs::File::SectorSize,
    PowerLossVfs::File::DeviceCharacteristics,
    PowerLossVfs::File::ShmMap,
    PowerLossVfs::File::ShmLock,
    PowerLossVfs::File::ShmBarrier,
    PowerLossVfs::File::ShmUnmap,
    nullptr,
    nullptr,
};
}  // namespace

PowerLossVfs::PowerLossVfs(std::uint64_t seed) : _random(seed) {
    // Looked up before registering, since afterwards the default would be this layer itself.
    _real = sqlite3_vfs_find(nullptr);
    if (_real == nullptr) throw std::runtime_error("no default SQLite file layer");
    _vfs = *_real;
    _vfs.zName = "power-loss";
    _vfs.szOsFile = sizeof(File);
    // Lets the static callbacks find this object. They hand `_real`, not the copy, to the default
    // layer, whose own pAppData is intact there.
    _vfs.pAppData = this;
    _vfs.pNext = nullptr;
    _vfs.xOpen = Open;
    _vfs.xDelete = Delete;
    _vfs.xAccess = Access;
    sqlite3_vfs_register(&_vfs, 1);
}

// After a cut that was never applied, the queued writes are dropped instead.
PowerLossVfs::~PowerLossVfs() {
    if (!_lost)
        for (const auto& [path, pending] : _pending) WriteOut(path, pending.ops);
    sqlite3_vfs_unregister(&_vfs);
}

void PowerLossVfs::ArmCut(int n, Loss loss) {
    // With 5 operations counted and n = 3 the cut is at 8: operations 6 and 7 succeed and the 8th
    // fails. An n below 1 acts as 1.
    _cutAt = _operations + std::max(1, n);
    _loss = loss;
}

// The operation that meets the cut is counted but not carried out, since callers return before
// queueing anything; later ones are not even counted.
bool PowerLossVfs::Reach() {
    if (_lost) return false;
    ++_operations;
    if (_cutAt > 0 && _operations >= _cutAt) {
        _lost = true;
        return false;
    }
    return true;
}

void PowerLossVfs::ApplyCut() {
    for (auto& [path, pending] : _pending) {
        if (_loss == Loss::DropAll) continue;
        std::vector<Op> kept;
        for (Op& op : pending.ops) {
            // Draws 0 to 3 keep the operation whole, 4 to 7 lose it, and 8 or 9 tear it. A
            // truncation or a one-byte write cannot be torn, so 8 or 9 loses it too.
            const int draw = static_cast<int>(_random() % 10);
            if (draw < 4) {
                kept.push_back(std::move(op));
            } else if (draw >= 8 && !op.truncate && op.data.size() > 1) {
                // Keeps a leading part, never empty and never whole: 1 to 4095 bytes of a
                // 4096-byte write.
                op.data.resize(1 + _random() % (op.data.size() - 1));
                kept.push_back(std::move(op));
            }
        }
        WriteOut(path, kept);
    }
    _pending.clear();
    _lost = false;
    _cutAt = -1;
}

// The first unsynced change takes the real size as its starting point; the caller then adjusts it.
// The reference stays valid while other paths are added, as map nodes do not move.
PowerLossVfs::Pending& PowerLossVfs::PendingFor(const std::string& path, sqlite3_file* real) {
    auto it = _pending.find(path);
    if (it != _pending.end()) return it->second;
    Pending fresh;
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    fresh.size = size;
    return _pending.emplace(path, std::move(fresh)).first->second;
}

// Replays the queue onto the buffer in order, so a later write wins over an earlier one.
void PowerLossVfs::Overlay(const std::string& path, void* buffer, int amount, std::int64_t offset) const {
    const auto it = _pending.find(path);
    if (it == _pending.end()) return;
    char* out = static_cast<char*>(buffer);
    const std::int64_t end = offset + amount;
    for (const Op& op : it->second.ops) {
        if (op.truncate) {
            // Bytes past the cut-off become zeros, so if a later write extends the file again, the
            // gap does not show old content.
            const std::int64_t from = std::max(offset, op.offset);
            if (from < end) std::memset(out + (from - offset), 0, static_cast<std::size_t>(end - from));
            continue;
        }
        const std::int64_t opEnd = op.offset + static_cast<std::int64_t>(op.data.size());
        const std::int64_t from = std::max(offset, op.offset);
        const std::int64_t to = std::min(end, opEnd);
        // Copies just the overlap. For a read of 4096 bytes at 4096 and a 100-byte write at 8000,
        // 100 bytes land at buffer position 3904.
        if (from < to) std::memcpy(out + (from - offset), op.data.data() + (from - op.offset), static_cast<std::size_t>(to - from));
    }
}

void PowerLossVfs::WriteOut(const std::string& path, const std::vector<Op>& ops) {
    if (ops.empty()) return;
    // Opens by path because SQLite may have closed its handle by now, and without O_CREAT so that
    // a deleted file does not come back.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;  // deleted behind the layer's back: nothing to keep
    for (const Op& op : ops) {
        if (op.truncate) {
            if (::ftruncate(fd, op.offset) != 0) break;
        } else if (::pwrite(fd, op.data.data(), op.data.size(), op.offset) != static_cast<ssize_t>(op.data.size())) {
            break;
        }
    }
    ::close(fd);
}

int PowerLossVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    PowerLossVfs& self = Of(vfs);
    File& f = File::Of(file);
    // SQLite calls xClose only when pMethods is set, so it stays null until everything else in the
    // file is ready.
    f.base.pMethods = nullptr;
    f.real = static_cast<sqlite3_file*>(sqlite3_malloc(self._real->szOsFile));
    if (f.real == nullptr) return SQLITE_NOMEM;
    std::memset(f.real, 0, static_cast<std::size_t>(self._real->szOsFile));
    const int rc = self._real->xOpen(self._real, name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open may still have set the methods, and then the handle has to be closed
        // before its memory is freed.
        if (f.real->pMethods != nullptr) f.real->pMethods->xClose(f.real);
        sqlite3_free(f.real);
        return rc;
    }
    f.vfs = &self;
    // A nameless temporary file gets its handle's address as key, so that two open at once do not
    // share a queue.
    f.path = new std::string(name != nullptr ? std::string(name) : "temporary:" + std::to_string(reinterpret_cast<std::uintptr_t>(file)));
    f.base.pMethods = &kMethods;
    return SQLITE_OK;
}

int PowerLossVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerLossVfs& self = Of(vfs);
    if (!self.Reach()) return SQLITE_IOERR_DELETE;
    // A new file under the same name must not inherit the old one's writes.
    self._pending.erase(name);
    return self._real->xDelete(self._real, name, syncDir);
}

int PowerLossVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    PowerLossVfs& self = Of(vfs);
    if (flags == SQLITE_ACCESS_EXISTS) {
        const auto it = self._pending.find(name);
        // An empty file counts as absent, as it does in SQLite's own Unix layer.
        if (it != self._pending.end()) {
            *out = it->second.size > 0;
            return SQLITE_OK;
        }
    }
    return self._real->xAccess(self._real, name, flags, out);
}

}  // namespace facadia::test
