// Activation, device wait, re-initialisation, release and close of a connection.
#pragma once

#include "qjhpx.h"

namespace qjhpx {

class DeviceConnection;

class Lifecycle
{
public:
    // Opens `port`, starts its receive thread and runs the device handshake: 0 / -1.
    // `options` is read only as far as its `size` says.
    static int activate(int port, const ActivationOptions *options);
    // Ends a device wait of an activation that asked for one: 0 / -1.
    static int abortActivation(int port);
    // Purges the receiver and repeats the handshake on an active port: 0 / -1.
    static int initialize(int port);
    // Closes an active port; always 0.
    static int release(int port);
    // Writes the sleep bit back, says goodbye (63 twice on model 2 and up), stops the
    // receive thread and closes the port. The device's answers are not checked.
    static void close(DeviceConnection &connection);
};

} // namespace qjhpx
