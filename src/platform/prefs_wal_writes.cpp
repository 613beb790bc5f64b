// Every change to the profile is one commit, and a commit in WAL mode is two writes to the WAL
// file: the frame header, then the page. The kernel's cost of a buffered write is mostly per
// call, so the header is held back until the page that follows it and both are written
// together. Anything else done to the file writes a held header out first, and SQLite always
// follows a header with its page within the same commit, so nothing committed is ever held back.
#include "platform/prefs_wal_writes.h"

#include <sqlite3.h>

#include <cstring>

namespace rf {
namespace {

constexpr int kFrameHeader = 24;

struct WalFile {
    sqlite3_file base;   // our methods
    sqlite3_file* real;  // the default layer's file, in the same allocation after this struct
    bool isWal;
    bool held;
    sqlite3_int64 heldAt;
    unsigned char header[kFrameHeader];
    unsigned char* scratch;  // header + page, for the joined write
    int scratchSize;
};

sqlite3_vfs* defaultVfs = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;

WalFile* of(sqlite3_file* f) {
    return reinterpret_cast<WalFile*>(f);
}

int flush(WalFile* w) {
    if (!w->held) return SQLITE_OK;
    w->held = false;
    return w->real->pMethods->xWrite(w->real, w->header, kFrameHeader, w->heldAt);
}

int xClose(sqlite3_file* f) {
    WalFile* w = of(f);
    const int flushed = flush(w);
    const int rc = w->real->pMethods->xClose(w->real);
    sqlite3_free(w->scratch);
    w->scratch = nullptr;
    return flushed != SQLITE_OK ? flushed : rc;
}

int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 at) {
    WalFile* w = of(f);
    if (const int rc = flush(w); rc != SQLITE_OK) return rc;
    return w->real->pMethods->xRead(w->real, buf, amt, at);
}

int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 at) {
    WalFile* w = of(f);
    if (w->held && at == w->heldAt + kFrameHeader) {
        const int total = kFrameHeader + amt;
        if (total > w->scratchSize) {
            auto* grown = static_cast<unsigned char*>(sqlite3_realloc(w->scratch, total));
            if (grown) {
                w->scratch = grown;
                w->scratchSize = total;
            }
        }
        if (total <= w->scratchSize) {
            std::memcpy(w->scratch, w->header, kFrameHeader);
            std::memcpy(w->scratch + kFrameHeader, buf, static_cast<size_t>(amt));
            w->held = false;
            return w->real->pMethods->xWrite(w->real, w->scratch, total, w->heldAt);
        }
    }
    if (const int rc = flush(w); rc != SQLITE_OK) return rc;
    if (w->isWal && amt == kFrameHeader) {
        std::memcpy(w->header, buf, kFrameHeader);
        w->heldAt = at;
        w->held = true;
        return SQLITE_OK;
    }
    return w->real->pMethods->xWrite(w->real, buf, amt, at);
}

// The rest: a held header goes out first, then the call goes to the default layer.
#define RF_FORWARD(name, ...)                                \
    WalFile* w = of(f);                                      \
    if (const int rc = flush(w); rc != SQLITE_OK) return rc; \
    return w->real->pMethods->name(w->real __VA_OPT__(, ) __VA_ARGS__)

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    RF_FORWARD(xTruncate, size);
}
int xSync(sqlite3_file* f, int flags) {
    RF_FORWARD(xSync, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    RF_FORWARD(xFileSize, size);
}
int xLock(sqlite3_file* f, int level) {
    RF_FORWARD(xLock, level);
}
int xUnlock(sqlite3_file* f, int level) {
    RF_FORWARD(xUnlock, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    RF_FORWARD(xCheckReservedLock, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    RF_FORWARD(xFileControl, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    WalFile* w = of(f);
    return w->real->pMethods->xSectorSize(w->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    WalFile* w = of(f);
    return w->real->pMethods->xDeviceCharacteristics(w->real);
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    RF_FORWARD(xShmMap, region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    RF_FORWARD(xShmLock, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    WalFile* w = of(f);
    flush(w);
    w->real->pMethods->xShmBarrier(w->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    RF_FORWARD(xShmUnmap, deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int amt, void** out) {
    RF_FORWARD(xFetch, at, amt, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    RF_FORWARD(xUnfetch, at, p);
}
#undef RF_FORWARD

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    WalFile* w = of(f);
    std::memset(w, 0, sizeof *w);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    const int rc = defaultVfs->xOpen(defaultVfs, name, w->real, flags, outFlags);
    // Without methods on the real file SQLite calls nothing on ours either.
    if (w->real->pMethods) {
        w->base.pMethods = &methods;
        w->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    }
    return rc;
}

}  // namespace

const char* profileVfsName() {
    static const char* const name = []() -> const char* {
        defaultVfs = sqlite3_vfs_find(nullptr);
        if (!defaultVfs) return nullptr;
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = xClose;
        m.xRead = xRead;
        m.xWrite = xWrite;
        m.xTruncate = xTruncate;
        m.xSync = xSync;
        m.xFileSize = xFileSize;
        m.xLock = xLock;
        m.xUnlock = xUnlock;
        m.xCheckReservedLock = xCheckReservedLock;
        m.xFileControl = xFileControl;
        m.xSectorSize = xSectorSize;
        m.xDeviceCharacteristics = xDeviceCharacteristics;
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
        methods = m;
        layer = *defaultVfs;
        layer.pNext = nullptr;
        layer.zName = "ringfall-profile";
        layer.szOsFile = static_cast<int>(sizeof(WalFile)) + defaultVfs->szOsFile;
        layer.xOpen = xOpen;
        if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK) return nullptr;
        return layer.zName;
    }();
    return name;
}

}  // namespace rf
