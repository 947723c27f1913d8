// The COM-number-to-device rule shared by the program and the amplifier library.
#include "commap.h"

#include <cstdlib>

namespace commap {
namespace {

// The next search starts after the inserted text, so a replacement that contains `from` is not
// matched again.
void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// A non-empty VG_COM_<n> variable wins for any number, including numbers below 1. Otherwise the
// pattern gets {index} = n - 1 and {n} = n. With the default pattern, COM3 gives /dev/ttyS2. A
// number below 1 with no explicit variable gives an empty string.
std::string devicePath(int comNumber)
{
    const std::string explicitKey = "VG_COM_" + std::to_string(comNumber);
    if (const char *path = std::getenv(explicitKey.c_str()); path && *path)
        return path;
    if (comNumber < 1)
        return {};
    const char *pattern = std::getenv("VG_COM_PATTERN");
    std::string path = (pattern && *pattern) ? pattern : "/dev/ttyS{index}";
    replaceAll(path, "{index}", std::to_string(comNumber - 1));
    replaceAll(path, "{n}", std::to_string(comNumber));
    return path;
}

} // namespace commap
