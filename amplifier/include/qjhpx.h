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

/* Exports by ordinal (callers that bind by number rely on these staying fixed):
 *   1 HPXversion                            2 HPXmodel
 *   3 QJreservedExec                        4 QJrequestEvent
 *   5 HPXrevision                           7 HPXabortActivate
 *   8 HPXgetLocalBaudRate                   9 HPXactivateExtended
 *  10 HPXactivate                          11 HPXrelease
 *  12 HPXinitialize                        13 HPXflushBuffer
 *  14 QJinternalStatus                     17 HPXgetValues
 *  18 QJsendBytesToDevices                 19 QJsendBytes
 *  20 HPXreceived                          21 HPXread
 *  22 HPXreadMultiple                      23 HPXcopyMemory
 *  24 HPXcheckMemory                       25 HPXreadStatus
 *  26 HPXreadStatusMultiple                28 QJasynchronousSendBytes
 *  29 QJsynchronizeSendBytes               30 HPXgetOptionsCode
 *  31 HPXgetOptionsExtension3              32 HPXgetOptionsLinear
 *  33 HPXgetOptionsExtension21             34 HPXgetOptionsSleepMode
 *  35 HPXgetOptionsCommandTest             50 HPXisBipol
 *  51 HPXgetFreq                           52 HPXgetGain
 *  53 HPXgetChannel                        54 QJsetModeLock
 *  55 HPXgetModeLock                       56 HPXsetModeLinear
 *  57 HPXgetModeLinear                     58 HPXsetModeAverage
 *  59 HPXgetModeAverage                    60 HPXsetModeSI
 *  61 HPXgetModeSI                         62 HPXsetModeText
 *  63 HPXgetModeText                       64 HPXsetModeMax
 *  65 HPXgetModeMax                        66 HPXsetModeLog
 *  67 HPXgetModeLog                        68 HPXsetModeWindow
 *  69 HPXgetModeWindow                     70 HPXhasLCD
 *  71 HPXhasADC                            72 HPXhasUII
 *  73 HPXisSI                              74 HPXisWL
 *  75 HPXhasAF                             80 HPXsetBridgeType
 *  81 HPXgetBridgeType                     84 HPXsetBridgeInternal
 *  85 HPXgetBridgeInternal                100 HPXresetStatus
 * 101 HPXgetScale                         102 HPXgetZero
 * 103 HPXgetControl                       104 HPXgetOffset
 * 105 HPXwriteScale                       106 HPXwriteZero
 * 107 HPXwriteControl                     108 HPXwriteOffset
 * 109 HPXgetAll                           110 HPXsaveAll
 * 111 HPXsetCal                           112 HPXsetZero
 * 113 HPXsetScale                         114 HPXsetOffset
 * 115 HPXDispSetUnit                      116 HPXDispSetNorm
 * 117 HPXDispSetDPoint                    118 HPXsetFreq
 * 119 HPXsetGain                          120 HPXsetBipolar
 * 121 HPXsetUnipolar                      123 QJsetCal
 * 124 QJgetCal                            125 QJsendID
 * 126 HPXDispGetNorm                      127 HPXDispGetUnit
 * 128 HPXDispGetDPoint                    129 HPXswitch
 * 130 QJwriteSerialNo                     131 HPXgetSerialNo
 * 132 HPXsetThreshold                     133 HPXgetThreshold
 * 134 HPXsetChannel                       135 HPXstopTransmit
 * 136 HPXstartTransmit                    137 HPXclearBuffer
 * 138 HPXsetMode                          139 HPXgetMode
 * 140 QJwriteEquipment                    141 HPXgetEquipment
 * 143 HPXfirmwareVersion                  144 HPXsetGageFactor
 * 145 HPXgetGageFactor                    146 HPXsetPoisson
 * 147 HPXgetPoisson                       148 HPXsetBridge
 * 149 HPXgetBridge                        150 QJwriteRange
 * 151 HPXgetRange                         152 QJsetOffsetWait
 * 153 QJgetOffsetWait                     154 HPXgetOptions
 * 155 QJwriteOptions                      156 HPXreadMemory
 * 157 HPXwriteMemory                      158 HPXgetMemoryWait
 * 159 HPXgetValue                         160 HPXclearMaxValue
 * 161 HPXDispSetDigits                    162 HPXDispGetDigits
 * 163 HPXunlockUII                        164 HPXlockUII
 * 166 HPXgetLastError                     167 HPXsetSecondThreshold
 * 168 HPXgetSecondThreshold               169 HPXgetDeviceType
 * 170 HPXDispCalcNorm                     228 HPXsetTxMode
 * 229 HPXgetTxMode                        230 HPXsetBaud
 * 231 HPXgetBaud                          234 HPXsetSlowRate
 * 235 HPXgetSlowRate                      236 HPXsetSpecialMode
 * 237 HPXgetSpecialMode                   238 HPXwriteSamplingRate
 * 239 HPXreadSamplingRate                 240 HPXsetCanSetting
 * 241 HPXgetCanSetting                    244 HPXsetAnalogFilter
 * 245 HPXgetAnalogFilter                  247 HPXisCommandAvailable
 * 248 HPXsetNoiseCutThreshold             249 HPXgetNoiseCutThreshold
 * 250 HPXsetAutoZeroCounter               251 HPXgetAutoZeroCounter
 * 252 HPXsetUserTextChar                  357 HPXgetTxModeConfig
 * 358 HPXsetTxModeTransmit4               359 HPXgetTxModeTransmit4
 * 360 HPXsetTxModeRepeat3                 361 HPXgetTxModeRepeat3
 * 362 HPXsetTxModeTransmit5               363 HPXgetTxModeTransmit5
 * 364 HPXsetTxModeReadOnly                365 HPXgetTxModeReadOnly
 * 372 HPXsetSpecialModeSlow               373 HPXgetSpecialModeSlow
 * 374 HPXsetSpecialModeAverage            375 HPXgetSpecialModeAverage
 * 376 HPXsetSpecialModeFilter             377 HPXgetSpecialModeFilter
 * 378 HPXsetSpecialModeMax                379 HPXgetSpecialModeMax
 * 380 HPXsetSpecialModeFilterAuto         381 HPXgetSpecialModeFilterAuto
 * 382 HPXsetSpecialModeFilterOrder5       383 HPXgetSpecialModeFilterOrder5
 * 384 HPXsetSpecialModeSleep              385 HPXgetSpecialModeSleep
 * 400 HPXsetSpecialModeAutoZero           401 HPXgetSpecialModeAutoZero
 * 402 HPXsetSpecialModeNoiseCut           403 HPXgetSpecialModeNoiseCut
 * 404 HPXreadSamplingFrequency            405 HPXreadSamplingFactor
 * 406 HPXsetBaudRate                      407 HPXgetBaudRate
 * 408 HPXsetCanBaudRate                   409 HPXgetCanBaudRate
 * 410 HPXisSamplingFrequencyProtocolLinear411 HPXisSamplingFactorProtocolLinear
 * 412 HPXsetCanID                         413 HPXgetCanID
 * 414 HPXsetCanBaud                       415 HPXgetCanBaud
 * 417 HPXisCanAvailable                   418 HPXsetCanActive
 * 419 HPXgetCanActive                     420 HPXsetCanMode20B
 * 421 HPXgetCanMode20B                    448 HPXsetUserText */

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

/* --- Measurement settings ---
 * Getters return the register value (or the field, 0/1 for a flag) or -1; setters 0 / -1.
 * Flag setters take any value: 0 clears, anything else sets. A refused argument gives -1
 * and sends nothing. */
/* Control word (3 bytes); also takes its polarity (bit 12 clear = bipolar) into the port. */
int32_t HPXgetControl(int32_t port);
/* Writes the low three bytes of `word` as the control word. */
int32_t HPXwriteControl(int32_t port, int32_t word);
/* 1 bipolar input, 0 unipolar (read from the control word). */
int32_t HPXisBipol(int32_t port);
/* Gain code 0..7 (control word bits 18-20). */
int32_t HPXgetGain(int32_t port);
/* Gain code 0..7. */
int32_t HPXsetGain(int32_t port, int32_t gain);
/* Input channel: control bit 17 (model < 3) or the channel register (model >= 3). */
int32_t HPXgetChannel(int32_t port);
/* Writes the low byte of `channel`. */
int32_t HPXsetChannel(int32_t port, int32_t channel);
/* Sampling frequency in Hz, or -1.0. */
double HPXgetFreq(int32_t port);
/* Divider 19531.25 / hz within 19..2000 (1..65535 with option Extension3). */
int32_t HPXsetFreq(int32_t port, double hz);
/* Bipolar input; values are decoded as bipolar afterwards. */
int32_t HPXsetBipolar(int32_t port);
/* Unipolar input; values are decoded as unipolar afterwards. */
int32_t HPXsetUnipolar(int32_t port);
/* Scale, zero (24 bits) and offset (16 bits) registers. */
int32_t HPXgetScale(int32_t port);
int32_t HPXgetZero(int32_t port);
int32_t HPXgetOffset(int32_t port);
/* Write the low 3 (scale, zero) or 2 (offset) bytes of `value`. */
int32_t HPXwriteScale(int32_t port, int32_t value);
int32_t HPXwriteZero(int32_t port, int32_t value);
int32_t HPXwriteOffset(int32_t port, int32_t value);
/* Loads (getAll) or saves (saveAll) the settings set `n` (0..255) in the device. */
int32_t HPXgetAll(int32_t port, int32_t n);
int32_t HPXsaveAll(int32_t port, int32_t n);
/* Resets the device status. */
int32_t HPXresetStatus(int32_t port);
/* Calibrate, tare, scale, offset: 1 a value measured afterwards arrived, 0 none within 5 s,
 * -1 the command failed or the device did not resynchronise. */
int32_t HPXsetCal(int32_t port);
int32_t HPXsetZero(int32_t port);
int32_t HPXsetScale(int32_t port);
int32_t HPXsetOffset(int32_t port);
/* Calibration factor (> 0.9999999702); the device holds round(16777215 / factor). */
int32_t QJsetCal(int32_t port, double factor);
/* Calibration factor, or -1.0. */
double QJgetCal(int32_t port);
/* Threshold pairs in normalised units; `first` must lie above `second`. */
int32_t HPXsetThreshold(int32_t port, double first, double second);
int32_t HPXgetThreshold(int32_t port, double *first, double *second);
int32_t HPXsetSecondThreshold(int32_t port, double first, double second);
int32_t HPXgetSecondThreshold(int32_t port, double *first, double *second);
/* Switch output: 0 off, any other value on. */
int32_t HPXswitch(int32_t port, int32_t flag);
/* Sampling rate of newer devices: frequency in Hz and averaging factor. */
int32_t HPXreadSamplingRate(int32_t port, double *frequency, int32_t *factor);
int32_t HPXwriteSamplingRate(int32_t port, double frequency, int32_t factor);
/* The frequency (Hz), or -1.0. */
double HPXreadSamplingFrequency(int32_t port);
/* The factor, or -1. */
int32_t HPXreadSamplingFactor(int32_t port);
/* 1 when the device uses the linear frequency (factor) protocol, 0 when not, -1. */
int32_t HPXisSamplingFrequencyProtocolLinear(int32_t port);
int32_t HPXisSamplingFactorProtocolLinear(int32_t port);
/* Special-mode word; its sleep bit 6 is kept by the library and written at release. */
int32_t HPXgetSpecialMode(int32_t port);
int32_t HPXsetSpecialMode(int32_t port, int32_t word);
/* Special-mode bits: slow 0, average 1, filter 2, max 3, automatic filter 4, filter of
 * order 5 5, auto-zero 14, noise cut 15. */
int32_t HPXsetSpecialModeSlow(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeSlow(int32_t port);
int32_t HPXsetSpecialModeAverage(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeAverage(int32_t port);
int32_t HPXsetSpecialModeFilter(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeFilter(int32_t port);
int32_t HPXsetSpecialModeMax(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeMax(int32_t port);
int32_t HPXsetSpecialModeFilterAuto(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeFilterAuto(int32_t port);
int32_t HPXsetSpecialModeFilterOrder5(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeFilterOrder5(int32_t port);
int32_t HPXsetSpecialModeAutoZero(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeAutoZero(int32_t port);
int32_t HPXsetSpecialModeNoiseCut(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeNoiseCut(int32_t port);
/* Sleep bit kept in the library (set only on devices with option SleepMode); no command. */
int32_t HPXsetSpecialModeSleep(int32_t port, int32_t flag);
int32_t HPXgetSpecialModeSleep(int32_t port);
/* Noise-cut threshold in normalised units. */
int32_t HPXsetNoiseCutThreshold(int32_t port, double value);
double HPXgetNoiseCutThreshold(int32_t port);
/* Slow rate and auto-zero counter: 1..65535. */
int32_t HPXsetSlowRate(int32_t port, int32_t n);
int32_t HPXgetSlowRate(int32_t port);
int32_t HPXsetAutoZeroCounter(int32_t port, int32_t n);
int32_t HPXgetAutoZeroCounter(int32_t port);
/* Analog filter in Hz, 0.5..65535 in steps of 0.5. */
int32_t HPXsetAnalogFilter(int32_t port, double hz);
double HPXgetAnalogFilter(int32_t port);

/* --- Display --- */
/* Unit code (low byte sent) and number of digits (1..255). */
int32_t HPXDispSetUnit(int32_t port, int32_t unit);
int32_t HPXDispGetUnit(int32_t port);
int32_t HPXDispSetDigits(int32_t port, int32_t digits);
int32_t HPXDispGetDigits(int32_t port);
/* Display norm (about 0.1588..158723); text values are divided by it. */
int32_t HPXDispSetNorm(int32_t port, double norm);
/* The norm after reading its exponent and mantissa, or -1.0. */
double HPXDispGetNorm(int32_t port);
/* Decimal point (norm exponent; low byte sent), read back into the norm. */
int32_t HPXDispSetDPoint(int32_t port, int32_t position);
int32_t HPXDispGetDPoint(int32_t port);
/* Lets the device compute its norm and reads it back. */
int32_t HPXDispCalcNorm(int32_t port);

/* --- Device memory (1024 bytes) ---
 * Statuses: the device's 5-bit status, 16 an answer of unknown form, 255 no answer. */
/* Reads the 4 bytes at `address` (a multiple of 4) into `word`; `status` may be null. */
int32_t HPXreadMemory(int32_t port, int32_t address, uint8_t *word, uint8_t *status);
/* Writes `byte` at `address` (with `check` != 0 only compares); `status` may be null. */
int32_t HPXwriteMemory(int32_t port, int32_t address, int32_t check, uint8_t byte, uint8_t *status);
/* Memory wait in seconds, or -1.0. */
double HPXgetMemoryWait(int32_t port);
/* count > 0 reads count bytes from `address` into `buffer`, count < 0 writes -count bytes
 * from it: the number of bytes transferred (fewer at the end of the memory), or -1. */
int32_t HPXcopyMemory(int32_t port, int32_t count, int32_t address, uint8_t *buffer);
/* Checks |length| bytes (length < 0: compares the buffer's bytes with the memory; > 0:
 * reads) and replaces each buffer byte by its status: |length|, or -1. */
int32_t HPXcheckMemory(int32_t port, int32_t length, int32_t address, uint8_t *buffer);

/* --- CAN interface --- */
/* 16-bit setting `index` (0..255), or -1. */
int32_t HPXgetCanSetting(int32_t port, int32_t index);
/* index 1..255 other than 128, value 0..65535. */
int32_t HPXsetCanSetting(int32_t port, int32_t index, int32_t value);
/* 32-bit identifier over settings index (low half) and index | 0x80 (high half). */
int32_t HPXsetCanID(int32_t port, int32_t index, int32_t identifier);
int32_t HPXgetCanID(int32_t port, int32_t index);
/* CAN baud code (>= 1) and rate (50000 .. 1000000 bit/s by table). */
int32_t HPXsetCanBaud(int32_t port, int32_t code);
int32_t HPXgetCanBaud(int32_t port);
int32_t HPXsetCanBaudRate(int32_t port, int32_t rate);
int32_t HPXgetCanBaudRate(int32_t port);
/* 1 the device has CAN (always 0 before model 3), 0 not, -1. */
int32_t HPXisCanAvailable(int32_t port);
int32_t HPXsetCanActive(int32_t port, int32_t flag);
int32_t HPXgetCanActive(int32_t port);
int32_t HPXsetCanMode20B(int32_t port, int32_t flag);
int32_t HPXgetCanMode20B(int32_t port);

/* --- Mode, equipment, options, bridge --- */
/* Mode word 0..255: SI 0, text 1, max 2, log 3, window 4, average 5, linear 6, lock 7. */
int32_t HPXsetMode(int32_t port, int32_t word);
int32_t HPXgetMode(int32_t port);
int32_t HPXsetModeSI(int32_t port, int32_t flag);
int32_t HPXgetModeSI(int32_t port);
int32_t HPXsetModeText(int32_t port, int32_t flag);
int32_t HPXgetModeText(int32_t port);
int32_t HPXsetModeMax(int32_t port, int32_t flag);
int32_t HPXgetModeMax(int32_t port);
int32_t HPXsetModeLog(int32_t port, int32_t flag);
int32_t HPXgetModeLog(int32_t port);
int32_t HPXsetModeWindow(int32_t port, int32_t flag);
int32_t HPXgetModeWindow(int32_t port);
int32_t HPXsetModeAverage(int32_t port, int32_t flag);
int32_t HPXgetModeAverage(int32_t port);
int32_t HPXsetModeLinear(int32_t port, int32_t flag);
int32_t HPXgetModeLinear(int32_t port);
/* Locks (flag != 0) or unlocks the device's keys with the 3 bytes of `code` (model >= 3:
 * always sends the code; older devices: lock = mode bit 7, unlock = QJsendID). */
int32_t QJsetModeLock(int32_t port, int32_t flag, const uint8_t *code);
int32_t HPXgetModeLock(int32_t port);
/* Equipment word 0..255: LCD 0, ADC 1, UII 2, SI 3, WL 4, AF 5. */
int32_t QJwriteEquipment(int32_t port, int32_t word);
int32_t HPXgetEquipment(int32_t port);
int32_t HPXhasLCD(int32_t port);
int32_t HPXhasADC(int32_t port);
int32_t HPXhasUII(int32_t port);
int32_t HPXisSI(int32_t port);
int32_t HPXisWL(int32_t port);
int32_t HPXhasAF(int32_t port);
/* Options word 0..16777215, read from the device on every call: code bits 0-5,
 * Extension3 6, Linear 7, Extension21 8, SleepMode 9, CommandTest 10. */
int32_t HPXgetOptions(int32_t port);
int32_t QJwriteOptions(int32_t port, int32_t word);
int32_t HPXgetOptionsCode(int32_t port);
int32_t HPXgetOptionsExtension3(int32_t port);
int32_t HPXgetOptionsLinear(int32_t port);
int32_t HPXgetOptionsExtension21(int32_t port);
int32_t HPXgetOptionsSleepMode(int32_t port);
int32_t HPXgetOptionsCommandTest(int32_t port);
/* Bridge word 0..255: type bits 0-2 (0..7), internal bridge bit 4. */
int32_t HPXsetBridge(int32_t port, int32_t word);
int32_t HPXgetBridge(int32_t port);
int32_t HPXsetBridgeType(int32_t port, int32_t type);
int32_t HPXgetBridgeType(int32_t port);
int32_t HPXsetBridgeInternal(int32_t port, int32_t flag);
int32_t HPXgetBridgeInternal(int32_t port);
/* Strain-gauge constants: gauge factor 0..655.35 (0.01 steps), Poisson ratio 0..0.51
 * (0.002), range 0..25.5 (0.1), offset wait 0..1.5810 s (0.0062 s); getters -1.0 on failure. */
int32_t HPXsetGageFactor(int32_t port, double value);
double HPXgetGageFactor(int32_t port);
int32_t HPXsetPoisson(int32_t port, double value);
double HPXgetPoisson(int32_t port);
int32_t QJwriteRange(int32_t port, double value);
double HPXgetRange(int32_t port);
int32_t QJsetOffsetWait(int32_t port, double seconds);
double QJgetOffsetWait(int32_t port);
/* Transmit mode 0..255: Config 0 (read only), Transmit4 1, Repeat3 2, Transmit5 3, ReadOnly 4. */
int32_t HPXsetTxMode(int32_t port, int32_t word);
int32_t HPXgetTxMode(int32_t port);
int32_t HPXgetTxModeConfig(int32_t port);
int32_t HPXsetTxModeTransmit4(int32_t port, int32_t flag);
int32_t HPXgetTxModeTransmit4(int32_t port);
int32_t HPXsetTxModeRepeat3(int32_t port, int32_t flag);
int32_t HPXgetTxModeRepeat3(int32_t port);
int32_t HPXsetTxModeTransmit5(int32_t port, int32_t flag);
int32_t HPXgetTxModeTransmit5(int32_t port);
int32_t HPXsetTxModeReadOnly(int32_t port, int32_t flag);
int32_t HPXgetTxModeReadOnly(int32_t port);
/* Device baud code 0..8 and rate (4800 .. 1250000 bit/s by table). */
int32_t HPXsetBaud(int32_t port, int32_t code);
int32_t HPXgetBaud(int32_t port);
int32_t HPXsetBaudRate(int32_t port, int32_t rate);
int32_t HPXgetBaudRate(int32_t port);

/* --- Identification and device state --- */
int32_t HPXfirmwareVersion(int32_t port);
/* Fills `buffer` (at least 9 bytes) with the 8 serial-number bytes and a zero byte; it
 * holds the empty string on failure. */
int32_t HPXgetSerialNo(int32_t port, char *buffer);
/* Writes the 8 bytes of `serial`, one byte every 10 ms. */
int32_t QJwriteSerialNo(int32_t port, const uint8_t *serial);
int32_t HPXgetDeviceType(int32_t port);
/* The device's own error code. */
int32_t HPXgetLastError(int32_t port);
/* Locks the device's keys (answer of the device) and unlocks them. */
int32_t HPXlockUII(int32_t port);
int32_t HPXunlockUII(int32_t port);
/* Sends the 3-byte unlock code `code`. */
int32_t QJsendID(int32_t port, const uint8_t *code);
/* 1 the device knows the commands codeA and codeB (0..255), 0 not, -1. */
int32_t HPXisCommandAvailable(int32_t port, int32_t codeA, int32_t codeB);
/* One character of the user text at `position` 0..255. */
int32_t HPXsetUserTextChar(int32_t port, int32_t position, uint8_t character);
/* The user text (up to 256 characters; null = empty): 0 / the first failure. */
int32_t HPXsetUserText(int32_t port, const char *text);

#ifdef __cplusplus
}
#endif

