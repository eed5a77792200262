/*
 * Puts a thin layer between SQLite and its default file system layer (VFS) that prints a numbered
 * line before each write, truncate, sync and file deletion, then passes the call on. ReportStoreIo
 * registers the layer; from then on Open pairs each SQLite file with a real one, and the method
 * table forwards to that. Reads, locks and shared memory calls go through without a line.
 */
#include "platform/prefs/sqlite_io_report.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace sd {

namespace {

// One reporter per process: SQLite's file layers are process-wide.
struct Reporter {
    // SQLite keeps a pointer to this once it is registered, so it must not move or die; the global
    // gReporter ensures that.
    sqlite3_vfs vfs{};
    // The default VFS from before ours. Forwarded calls pass it, not our own VFS, as their first
    // argument.
    sqlite3_vfs* real = nullptr;
    std::FILE* out = nullptr;
    // One count across all files, so the numbers give a single order of events.
    std::uint64_t events = 0;
};
Reporter gReporter;

struct File {
    sqlite3_file base;  // first, so SQLite's pointer is ours
    // Allocated in Open at the size the real VFS asks for and freed in Close.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Runs before the operation it announces: on "io 3" two operations have been passed on and the
// third is about to be.
void Report() {
    // Flushed at once: the reader may kill us before the next write.
    std::fprintf(gReporter.out, "io %llu\n", static_cast<unsigned long long>(++gReporter.events));
    std::fflush(gReporter.out);
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = Real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // The real xClose releases what the file holds but not its memory, which Open allocated.
    sqlite3_free(r);
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    Report();
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Report();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Report();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Version 2 methods (shared memory, for WAL) and no memory mapping: the store never maps.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* real = gReporter.real;
    auto* mine = reinterpret_cast<File*>(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real file is open.
    mine->base.pMethods = nullptr;
    mine->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!mine->real) return SQLITE_NOMEM;
    // Zeroed so that a null pMethods reliably shows that the real xOpen set none.
    std::memset(mine->real, 0, std::size_t(real->szOsFile));
    int rc = real->xOpen(real, name, mine->real, flags, outFlags);
    if (rc != SQLITE_OK || !mine->real->pMethods) {
        if (mine->real->pMethods) mine->real->pMethods->xClose(mine->real);
        sqlite3_free(mine->real);
        mine->real = nullptr;
        // Success without methods counts as a failure too, since each forwarded call would go
        // through a null table.
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    mine->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Report();
    return gReporter.real->xDelete(gReporter.real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReporter.real->xAccess(gReporter.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReporter.real->xFullPathname(gReporter.real, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return gReporter.real->xRandomness(gReporter.real, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return gReporter.real->xSleep(gReporter.real, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return gReporter.real->xCurrentTime(gReporter.real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return gReporter.real->xGetLastError ? gReporter.real->xGetLastError(gReporter.real, n, out)
                                         : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReporter.real->xCurrentTimeInt64(gReporter.real, out);
}

}  // namespace

bool ReportStoreIo(std::FILE* out) {
    // A repeated call keeps the first stream and must not look up the default again: it would find
    // our own VFS and forward to itself.
    if (gReporter.real) return true;
    if (sqlite3_initialize() != SQLITE_OK) return false;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Version 2 added xCurrentTimeInt64, which is forwarded without a null check.
    if (!real || real->iVersion < 2) return false;
    gReporter.real = real;
    gReporter.out = out;
    sqlite3_vfs& v = gReporter.vfs;
    v.iVersion = 2;
    // SQLite allocates this much per open file; the real file's larger or smaller state lives in
    // its own block.
    v.szOsFile = int(sizeof(File));
    v.mxPathname = real->mxPathname;
    v.zName = "seadig-io-report";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    // No loadable extensions through this layer.
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default, so stores opened without naming a VFS go through it.
    return sqlite3_vfs_register(&v, 1) == SQLITE_OK;
}

}  // namespace sd
