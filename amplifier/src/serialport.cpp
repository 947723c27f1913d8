// Serial terminal through termios2 (BOTHER gives any baud rate) and modem-line ioctls.
// <termios.h> cannot be mixed with <asm/termbits.h>, so everything goes through ioctl.
#include "serialport.h"

#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qjhpx {
namespace {

// Modem-line calls a pseudo-terminal refuses count as done.
bool modemCallDone(int result)
{
    return result == 0 || errno == ENOTTY || errno == EINVAL;
}

} // namespace

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const std::string &path)
{
    close();
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // TIOCEXCL keeps others out; flock also covers callers TIOCEXCL lets through (root).
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool SerialPort::configure(int baud, bool hardwareHandshake)
{
    if (m_fd < 0 || baud <= 0)
        return false;
    termios2 settings{};
    if (ioctl(m_fd, TCGETS2, &settings) != 0)
        return false;
    settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF
                          | IXANY | INPCK);
    settings.c_oflag &= ~OPOST;
    settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CBAUD | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD | BOTHER;
    if (hardwareHandshake)
        settings.c_cflag |= CRTSCTS;
    settings.c_ispeed = static_cast<speed_t>(baud);
    settings.c_ospeed = static_cast<speed_t>(baud);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (ioctl(m_fd, TCSETS2, &settings) != 0)
        return false;
    const int lines = TIOCM_DTR | (hardwareHandshake ? 0 : TIOCM_RTS);
    return modemCallDone(ioctl(m_fd, TIOCMBIS, &lines));
}

void SerialPort::close()
{
    if (m_fd < 0)
        return;
    // Only input is dropped: every write was drained already, and on a pseudo-terminal an
    // output flush would also throw away what the peer has not read yet.
    flushInput();
    ioctl(m_fd, TIOCNXCL); // the terminal may outlive this descriptor (other openers)
    ::close(m_fd);
    m_fd = -1;
}

int SerialPort::baudRate() const
{
    termios2 settings{};
    if (m_fd < 0 || ioctl(m_fd, TCGETS2, &settings) != 0)
        return -1;
    return static_cast<int>(settings.c_ospeed);
}

bool SerialPort::clearToSend() const
{
    int lines = 0;
    return m_fd >= 0 && ioctl(m_fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CTS) != 0;
}

void SerialPort::flushInput() const
{
    if (m_fd >= 0)
        ioctl(m_fd, TCFLSH, TCIFLUSH);
}

void SerialPort::flushAll() const
{
    if (m_fd >= 0)
        ioctl(m_fd, TCFLSH, TCIOFLUSH);
}

int SerialPort::drain() const
{
    if (m_fd < 0)
        return EBADF;
    // TCSBRK with a non-zero argument is tcdrain().
    return ioctl(m_fd, TCSBRK, 1) == 0 ? 0 : errno;
}

} // namespace qjhpx
