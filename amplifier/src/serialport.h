// One serial terminal opened for an amplifier: exclusive, raw 8N1, any baud rate.
// Only existing terminals open (no creation, no controlling tty). Not thread-safe for
// open/close; reads and writes may come from different threads.
#pragma once

#include <string>

namespace qjhpx {

class SerialPort
{
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens `path` for reading and writing, non-blocking, and takes exclusive use of it;
    // fails for anything that is not a terminal or is already in use.
    bool open(const std::string &path);
    // Raw 8 data bits, no parity, 1 stop bit at `baud`; RTS/CTS flow control when asked;
    // DTR and RTS raised (a terminal without modem lines counts as done).
    bool configure(int baud, bool hardwareHandshake);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The line rate the terminal is set to, or -1.
    int baudRate() const;
    // True when the CTS line is on; a failed status read counts as off.
    bool clearToSend() const;
    // Drops unread input.
    void flushInput() const;
    // Drops unread input and unsent output.
    void flushAll() const;
    // Waits until the output is sent: 0 done, else the errno of the failure.
    int drain() const;

private:
    int m_fd = -1;
};

} // namespace qjhpx
