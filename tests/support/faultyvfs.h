// A disk that fails on request: while the fixture lives, every new SQLite connection goes
// through a VFS that passes each call to the platform's own VFS, except that, once armed,
// writes and syncs fail with SQLITE_IOERR_WRITE / SQLITE_IOERR_FSYNC and the reported
// system error is the armed errno (EIO for a failing disk). This is the layer at which the
// engine meets the disk, so the program sees exactly what a failing disk would give it.
#pragma once

#include <sqlite3.h>

#include <cstring>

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
        s_errno = 0;
    }
    FaultyVfs(const FaultyVfs &) = delete;
    FaultyVfs &operator=(const FaultyVfs &) = delete;

    // From now on writes and syncs fail and the system error reads `systemErrno`.
    void arm(int systemErrno) { s_errno = systemErrno; }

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
            return s_errno != 0 ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), buf, amount, offset);
        };
        m.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
        m.xSync = [](sqlite3_file *f, int flags) {
            return s_errno != 0 ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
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

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs *s_real = nullptr;
    static inline int s_errno = 0;
};
