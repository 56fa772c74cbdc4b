#pragma once
// A file layer for SQLite that behaves like a disk losing power. It sits over the default layer
// (and becomes the default while it lives): every write and truncation since a file's last sync is
// held in memory, as an operating system's page cache holds it, and only a sync puts it on the
// real file. Once a cut is armed, the chosen write, sync, truncation or deletion fails and so does
// every one after it, as if the machine had stopped there; ApplyCut then decides what the disk
// kept of the unsynced writes — nothing, or a random part of them with some writes torn — and
// the files can be opened again as after a restart.
//
// Real syncs are skipped: what counts as durable is what this layer has written to the file, so
// the thousand cuts of a test run at memory speed.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace facadia::test {

class PowerLossVfs {
public:
    enum class Loss {
        DropAll,   ///< nothing written since the last sync survives
        KeepTorn,  ///< a random part survives: some writes whole, some not at all, some torn
    };

    /// Registers the layer as SQLite's default.
    explicit PowerLossVfs(std::uint64_t seed);
    /// Unregisters it (what it holds in memory is written out, as at a clean shutdown).
    ~PowerLossVfs();
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    /// The `n`th write, sync, truncation or deletion from now (1 = the next) is where power goes.
    void ArmCut(int n, Loss loss);
    /// Whether the armed cut has come.
    bool PowerLost() const { return _lost; }
    /// Puts on disk what the cut left and brings the power back.
    void ApplyCut();
    /// Writes, syncs, truncations and deletions seen so far.
    std::int64_t Operations() const { return _operations; }

    struct File;  // one open file of the layer, over one of the default layer's


private:
    struct Op {
        bool truncate = false;
        std::int64_t offset = 0;  // a truncation's new size
        std::string data;
    };
    struct Pending {
        std::int64_t size = 0;
        std::vector<Op> ops;
    };

    static PowerLossVfs& Of(sqlite3_vfs* vfs) { return *static_cast<PowerLossVfs*>(vfs->pAppData); }
    // Counts one operation that reaches the disk; false once the power is gone.
    bool Reach();
    Pending& PendingFor(const std::string& path, sqlite3_file* real);
    void Overlay(const std::string& path, void* buffer, int amount, std::int64_t offset) const;
    static void WriteOut(const std::string& path, const std::vector<Op>& ops);

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out);

    sqlite3_vfs _vfs{};
    sqlite3_vfs* _real = nullptr;
    std::map<std::string, Pending> _pending;
    std::mt19937_64 _random;
    std::int64_t _operations = 0;
    std::int64_t _cutAt = -1;
    Loss _loss = Loss::DropAll;
    bool _lost = false;
};

}  // namespace facadia::test
