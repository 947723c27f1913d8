/* QJHPX: control library of HPX strain-gauge measuring amplifiers on serial ports.
 * C interface of libqjhpx.so. Every function whose first argument is `port` takes the
 * amplifier's COM port number 0..1023; commap.h maps it to a terminal device.
 * Results: 0 (or a value) on success, -1 (or -1.0) on failure; never text.
 * Measured values are normalised: +-1.05 of full scale (bipolar) or 0..1.05 (unipolar). */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Record of the extended activation; read only as far as `size` (8..16) says. */
typedef struct ActivationOptions {
    int32_t size;         /* bytes provided: 8..16 */
    int32_t bufferValues; /* capacity of the value ring, clamped to 1..536870911 */
    int32_t flags;        /* QJHPX_FLAG_*; read when size >= 12 */
    int32_t baud;         /* read only with QJHPX_FLAG_BAUD (then size must be 16) */
} ActivationOptions;

#define QJHPX_FLAG_BAUD 1               /* `baud` is given; otherwise 38400 */
#define QJHPX_FLAG_WAIT_FOR_DEVICE 2    /* block until the device sends; HPXabortActivate ends it */
#define QJHPX_FLAG_HARDWARE_HANDSHAKE 4 /* RTS/CTS; CTS must come within 5 s */

/* Event descriptors (QJrequestEvent, QJasynchronousSendBytes) are eventfds that poll()
 * readable while set. QJHPX_NO_EVENT is the empty value. A descriptor belongs to its
 * connection: it is closed by HPXrelease and must not be used afterwards. */
#define QJHPX_NO_EVENT (-1)

/* Exports by ordinal (the numbering of the original library, kept for reference):
 *   1 HPXversion              2 HPXmodel              3 QJreservedExec
 *   4 QJrequestEvent          5 HPXrevision           7 HPXabortActivate
 *   8 HPXgetLocalBaudRate     9 HPXactivateExtended  10 HPXactivate
 *  11 HPXrelease             12 HPXinitialize        13 HPXflushBuffer
 *  14 QJinternalStatus       17 HPXgetValues         18 QJsendBytesToDevices
 *  19 QJsendBytes            20 HPXreceived          21 HPXread
 *  22 HPXreadMultiple        25 HPXreadStatus        26 HPXreadStatusMultiple
 *  28 QJasynchronousSendBytes 29 QJsynchronizeSendBytes
 * 135 HPXstopTransmit       136 HPXstartTransmit    137 HPXclearBuffer
 * 159 HPXgetValue           160 HPXclearMaxValue */

/* --- Library and connections --- */
/* 65578 for version 1.42 (major << 16 | minor). */
int32_t HPXversion(void);
/* 65536 for release 1, build 0 (release << 16 | build). */
int32_t HPXrevision(void);
/* Opens `port` and runs the device handshake: 0 / -1. A port is activated once at a time. */
int32_t HPXactivateExtended(int32_t port, const ActivationOptions *options);
/* HPXactivateExtended with { 16, bufferValues, 0 }: 38400 baud, no handshake, no wait. */
int32_t HPXactivate(int32_t port, int32_t bufferValues);
/* Ends the device wait of an activation started with QJHPX_FLAG_WAIT_FOR_DEVICE: 0 / -1. */
int32_t HPXabortActivate(int32_t port);
/* Purges the receiver and repeats the device handshake: 0 / -1. */
int32_t HPXinitialize(int32_t port);
/* Closes the port (also when it is not active); always 0. */
int32_t HPXrelease(int32_t port);
/* Device generation from the handshake, or -1. */
int32_t HPXmodel(int32_t port);
/* Baud rate the terminal is set to, or -1. */
int32_t HPXgetLocalBaudRate(int32_t port);
/* 1 while the port can be flushed, 0 when it cannot, -1 not active. */
int32_t QJinternalStatus(int32_t port);
/* Data event descriptor (readable while values may wait), or QJHPX_NO_EVENT. */
int32_t QJrequestEvent(int32_t port);
/* Calls function(port, argument) under the port's command lock and returns its result;
 * -1 when reserved != 0, function is null or the port is not active. */
int32_t QJreservedExec(int32_t port, int32_t reserved, int32_t (*function)(int32_t, int32_t),
                       int32_t argument);

/* --- Measured values --- */
/* 1 one value taken, 0 none waiting, -1 none and a read error recorded (or not active). */
int32_t HPXread(int32_t port, double *value);
/* As HPXread, also the value's status byte (`status` may be null). */
int32_t HPXreadStatus(int32_t port, double *value, uint8_t *status);
/* Up to `count` values oldest first: 1 with *taken = n, 0 with *taken = 0, -1. */
int32_t HPXreadMultiple(int32_t port, double *values, int32_t count, int32_t *taken);
/* As HPXreadMultiple, also the status bytes (`statuses` may be null). */
int32_t HPXreadStatusMultiple(int32_t port, double *values, uint8_t *statuses, int32_t count,
                              int32_t *taken);
/* 1 values waiting, 0 none, -1 none and a read error recorded (or not active). */
int32_t HPXreceived(int32_t port);
/* Asks the device for one value (command 59): 0 / -1. */
int32_t HPXgetValue(int32_t port);
/* Asks all listed amplifiers for one value at once: 0 / the first negative result. */
int32_t HPXgetValues(const int32_t *ports, int32_t count);
/* Stops the stream; afterwards no value older than the stop is waiting: 0 / -1. */
int32_t HPXstopTransmit(int32_t port);
/* Resynchronises, then starts the stream: 0 / -1. */
int32_t HPXstartTransmit(int32_t port);
/* Clears the device buffer (37) and empties ring and input: 0 / -1. */
int32_t HPXclearBuffer(int32_t port);
/* Resynchronises: 1 values were discarded, 0 none were waiting, -1 no answer. */
int32_t HPXflushBuffer(int32_t port);
/* Resets the device's peak value and resynchronises: 0 / -1. */
int32_t HPXclearMaxValue(int32_t port);

/* --- Raw sending --- */
/* Writes `length` bytes: 0 / -1. */
int32_t QJsendBytes(int32_t port, const uint8_t *bytes, int32_t length);
/* Starts a write: 0 done at once, 1 pending (*event set to its descriptor; the calling
 * thread keeps the port's command lock until QJsynchronizeSendBytes), -1 failed. */
int32_t QJasynchronousSendBytes(int32_t port, const uint8_t *bytes, int32_t length,
                                int32_t *event);
/* Completes the pending write of QJasynchronousSendBytes (same thread): 0 / -1. */
int32_t QJsynchronizeSendBytes(int32_t port);
/* Writes the same bytes to `count` ports (1..1024) nearly at once: 0 / first negative. */
int32_t QJsendBytesToDevices(const int32_t *ports, int32_t count, const uint8_t *bytes,
                             int32_t length);

#ifdef __cplusplus
}
#endif

