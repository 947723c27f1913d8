// A disk that fails on request: while the fixture lives, every new SQLite connection goes
// through a VFS that passes each call to the platform's own VFS, except that, once armed,
// writes and syncs fail with SQLITE_IOERR_WRITE / SQLITE_IOERR_FSYNC (a write on a full
// disk, ENOSPC, with SQLITE_FULL) and the reported system error is the armed errno (EIO for
// a failing disk). This is the layer at which the
// engine meets the disk, so the program sees exactly what a failing disk would give it.
// It counts the writes and syncs that reach it, so that a test can fail the n-th of an
// operation, alone or with every one after it, as SQLite's own I/O-error tests do.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>

class FaultyVfs
{
public:
    FaultyVfs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.zName = "faulty";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &open;
        m_vfs.xGetLastError = &lastError;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultyVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        disarm();
        s_writes = 0;
    }
    FaultyVfs(const FaultyVfs &) = delete;
    FaultyVfs &operator=(const FaultyVfs &) = delete;

    // From now on writes and syncs fail and the system error reads `systemErrno`.
    void arm(int systemErrno) { failWrite(1, true, systemErrno); }
    // The `n`-th write or sync from now on (1: the next) fails, and with `persistent` every
    // one after it too; the system error reads `systemErrno`. `onFailure` runs at each.
    void failWrite(long long n, bool persistent, int systemErrno, std::function<void()> onFailure = {})
    {
        s_failAt = s_writes + n;
        s_persistent = persistent;
        s_errno = systemErrno;
        s_onFailure = std::move(onFailure);
    }
    // Writes and syncs succeed again.
    void disarm()
    {
        s_failAt = 0;
        s_errno = 0;
        s_onFailure = {};
    }
    // Writes and syncs that reached the disk so far, failed ones included.
    long long writes() const { return s_writes; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;  // the platform's file, stored right behind this struct
    };

    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *own = reinterpret_cast<File *>(file);
        own->real = reinterpret_cast<sqlite3_file *>(own + 1);
        std::memset(own->real, 0, std::size_t(s_real->szOsFile));
        const int rc = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        own->base.pMethods = rc == SQLITE_OK && own->real->pMethods ? methods(own->real->pMethods) : nullptr;
        return rc;
    }

    static int lastError(sqlite3_vfs *, int size, char *text)
    {
        if (s_errno != 0)
            return s_errno;
        return s_real->xGetLastError ? s_real->xGetLastError(s_real, size, text) : 0;
    }

    // The methods of the wrapped file, all forwarded; writes and syncs fail once armed.
    static const sqlite3_io_methods *methods(const sqlite3_io_methods *realMethods)
    {
        static sqlite3_io_methods m;
        m = *realMethods;
        m.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
        m.xRead = [](sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), buf, amount, offset);
        };
        m.xWrite = [](sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset) {
            if (!failsNow())
                return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
            // The platform's layer tells a full disk as such, every other failure as an I/O error.
            return s_errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        };
        m.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
        m.xSync = [](sqlite3_file *f, int flags) {
            return failsNow() ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); };
        m.xLock = [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
        m.xUnlock = [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
        m.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        m.xShmMap = [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file *f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); };
        // Memory-mapped reads would bypass xRead; the engine falls back to reads without them.
        m.iVersion = 2;
        m.xFetch = nullptr;
        m.xUnfetch = nullptr;
        return &m;
    }

    // Counts one write or sync; whether it is to fail.
    static bool failsNow()
    {
        const long long n = ++s_writes;
        const bool fails = s_failAt != 0 && (n == s_failAt || (s_persistent && n > s_failAt));
        if (fails && s_onFailure)
            s_onFailure();
        return fails;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs *s_real = nullptr;
    static inline int s_errno = 0;
    static inline long long s_writes = 0;
    static inline long long s_failAt = 0;   // 0: none fails
    static inline bool s_persistent = false;
    static inline std::function<void()> s_onFailure;
};
