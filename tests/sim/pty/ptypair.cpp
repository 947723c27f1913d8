#include "ptypair.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <termios.h>
#include <unistd.h>

namespace {

// Where serial-port libraries keep their "LCK.." files, the usual places first.
const char *const LockFolders[] = {
    "/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/var/lock/lockdev", "/tmp", "/var/tmp",
};

// Lines passed over before giving up: more than the test processes that run side by side.
constexpr int MaxLinesTried = 64;

bool lockedByLiveProcess(const std::string &slavePath)
{
    for (const std::string &path : serialLockFiles(slavePath)) {
        std::ifstream lock(path);
        long pid = 0;
        if (lock >> pid && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return true;
    }
    return false;
}

// A master of a new pair, granted and unlocked, and its slave's path; -1 when none opens.
int openMaster(int flags, std::string &slavePath)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | flags);
    char name[128] = {};
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0 && ::ptsname_r(master, name, sizeof name) == 0) {
        slavePath = name;
        return master;
    }
    if (master >= 0)
        ::close(master);
    return -1;
}

} // namespace

std::vector<std::string> serialLockFiles(const std::string &slavePath)
{
    // "/dev/pts/5" is locked as "LCK..pts_5".
    std::string name = slavePath.rfind("/dev/", 0) == 0 ? slavePath.substr(5) : slavePath;
    std::replace(name.begin(), name.end(), '/', '_');
    std::vector<std::string> files;
    for (const char *folder : LockFolders)
        files.push_back(std::string(folder) + "/LCK.." + name);
    return files;
}

PtyPair openRawPtyPair(int masterFlags, int slaveFlags)
{
    PtyPair pair;
    // A locked line stays open until a free one is found, so the kernel does not hand it back.
    std::vector<int> passedOver;
    for (int tried = 0; tried < MaxLinesTried && pair.master < 0; ++tried) {
        std::string path;
        const int master = openMaster(masterFlags, path);
        if (master < 0)
            break;
        if (lockedByLiveProcess(path)) {
            passedOver.push_back(master);
            continue;
        }
        pair.master = master;
        pair.slavePath = path;
    }
    for (int fd : passedOver)
        ::close(fd);
    if (pair.master < 0)
        return pair;
    // Opened before the program opens the line: keeps the pair alive while the program closes
    // and re-opens it, and lets the simulator read the line settings.
    pair.slave = ::open(pair.slavePath.c_str(), O_RDWR | O_NOCTTY | slaveFlags);
    termios raw{};
    if (pair.slave < 0 || ::tcgetattr(pair.slave, &raw) != 0) {
        if (pair.slave >= 0)
            ::close(pair.slave);
        ::close(pair.master);
        return {};
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(pair.slave, TCSANOW, &raw);
    return pair;
}
