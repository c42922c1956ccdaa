/*
 * Wraps the default SQLite VFS of the machine in one that passes calls on to it, but counts writes
 * and syncs and answers chosen ones with an error code. Once install() has registered the wrapper,
 * vfsOpen sets up a FaultFile with the real handle behind it and gives SQLite the g_methods table.
 * From there xWrite and xSync ask the counters whether to fail before they forward. The counters
 * and the armed fault are process-wide atomics shared by all open files, so a number given to
 * failAt() counts across database, journal and log together. Databases opened before install() are
 * not affected.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace faults {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
std::atomic<int> g_writes{0};
std::atomic<int> g_syncs{0};
std::atomic<int> g_failures{0};
// Which write or sync is to fail, counted from 1; zero or less means nothing is armed.
std::atomic<int> g_failAt{0};
std::atomic<Fault> g_fault{Fault::WriteError};

// SQLite only knows the sqlite3_file at the start, and the methods cast that pointer back to
// FaultFile, so base must stay the first member.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // lives right behind this struct
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// Counts the write even when nothing is armed, which is how a first run finds out how many there
// are. With 3 armed, WriteError fails write 3 alone, while DiskFull fails 3, 4, 5 and so on.
bool failThisWrite() {
    const int n = ++g_writes;
    const int at = g_failAt.load();
    const Fault fault = g_fault.load();
    if (at <= 0 || fault == Fault::SyncError)
        return false;
    return fault == Fault::DiskFull ? n >= at : n == at;
}

// Keeps its own count, so with SyncError armed at 2 the second sync fails however many writes came
// before it.
bool failThisSync() {
    const int n = ++g_syncs;
    return g_failAt.load() > 0 && g_fault.load() == Fault::SyncError && n == g_failAt.load();
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
// A failing write returns before the real file is touched, so nothing of it reaches the disk, not
// even a part.
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (failThisWrite()) {
        ++g_failures;
        return g_fault.load() == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (failThisSync()) {
        ++g_failures;
        return SQLITE_IOERR_FSYNC;
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// Shared memory methods exist from version 2 of the method table on; an older real table has no
// such members to call.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    const sqlite3_io_methods* m = real(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmMap(real(f), region, size, extend, p) : SQLITE_IOERR_SHMMAP;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    const sqlite3_io_methods* m = real(f)->pMethods;
    // A null pointer together with SQLITE_OK tells SQLite that no mapping is available, and it
    // reads through xRead instead.
    if (m->iVersion < 3) {
        *p = nullptr;
        return SQLITE_OK;
    }
    return m->xFetch(real(f), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    const sqlite3_io_methods* m = real(f)->pMethods;
    return m->iVersion < 3 ? SQLITE_OK : m->xUnfetch(real(f), o, p);
}

// The table claims version 3 whatever the real file offers, which is why xShmMap, xFetch and
// xUnfetch check the real version themselves.
const sqlite3_io_methods g_methods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Cleared first, so the test after the open doesn't read leftover memory if the real VFS sets
    // nothing.
    f->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the real
    // file's state gives it exactly the close it needs.
    f->base.pMethods = f->real->pMethods ? &g_methods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    g_real->xDlError(g_real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError(g_real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::WriteError:
        return "write error";
    case Fault::DiskFull:
        return "disk full";
    case Fault::SyncError:
        return "sync error";
    }
    return "?";
}

void FaultVfs::install() {
    // The real VFS is looked up once only: after registration the default is g_vfs itself, and a
    // second lookup would make the wrapper forward to itself without end.
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        g_vfs.iVersion = 2;
        // SQLite allocates this many bytes per file, so it must cover FaultFile plus the real
        // handle that vfsOpen places right behind it.
        g_vfs.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "corvane-faults";
        g_vfs.xOpen = vfsOpen;
        g_vfs.xDelete = vfsDelete;
        g_vfs.xAccess = vfsAccess;
        g_vfs.xFullPathname = vfsFullPathname;
        g_vfs.xDlOpen = vfsDlOpen;
        g_vfs.xDlError = vfsDlError;
        g_vfs.xDlSym = vfsDlSym;
        g_vfs.xDlClose = vfsDlClose;
        g_vfs.xRandomness = vfsRandomness;
        g_vfs.xSleep = vfsSleep;
        g_vfs.xCurrentTime = vfsCurrentTime;
        g_vfs.xGetLastError = vfsGetLastError;
        g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
    sqlite3_vfs_register(&g_vfs, 1);
}

void FaultVfs::count() {
    // Disarmed before the counters go back to zero, so a write during the reset can't hit the old
    // number.
    g_failAt = 0;
    g_writes = 0;
    g_syncs = 0;
    g_failures = 0;
}

void FaultVfs::failAt(int n, Fault fault) {
    // count() disarms first and the number is stored last, so the new fault is in place before
    // anything can fail.
    count();
    g_fault = fault;
    g_failAt = n;
}

void FaultVfs::disarm() {
    // The counters keep their values, so failures() can still be read afterwards.
    g_failAt = 0;
}

int FaultVfs::writes() {
    return g_writes;
}

int FaultVfs::syncs() {
    return g_syncs;
}

int FaultVfs::failures() {
    return g_failures;
}

} // namespace faults
