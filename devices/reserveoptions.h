// The settings record's option string Reserve. The device set-up window owns four
// positions: 3 motor connected, 9 second port used, 10 mm (0) or angle (1), 11 motor
// position shown; the options window keeps the rest, among them 1 hints, 2 automatic export,
// 5 the logo on the protocols, 7 the graph's inverted X axis. Positions are 1-based; '1' (any
// non-zero digit) = on.
#pragma once

#include <QString>

class ReserveOptions
{
public:
    static constexpr int HintsPosition = 1;           // tool tips on the main window's commands
    static constexpr int AutoExportPosition = 2;      // the export line after each measurement
    static constexpr int MotorPosition = 3;
    static constexpr int UseCom2Position = 9;
    static constexpr int AnglePosition = 10;
    static constexpr int MotorPosPosition = 11;
    static constexpr int LogoPosition = 5;            // "logo.bmp" on the protocols
    static constexpr int ShowMaxPosition = 6;         // the measurement list's large result panel
    static constexpr int InvertXPosition = 7;
    static constexpr int LabFunctionsPosition = 13;   // the laboratory functions (batch view and more)
    // Length the stored string is kept at.
    static constexpr int Length = 30;

    struct Options {
        bool motor = false;
        bool useCom2 = false;
        int angleIndex = 0;      // item index of the mm/angle choice
        bool useMotorPos = false;
        bool hints = false;
        bool autoExport = false;
        bool operator==(const Options &) const = default;
    };

    // The options of `reserve`; a missing position or one that is no digit reads as 0.
    static Options read(const QString &reserve);
    // The digit at 1-based `position`, 0 when missing or no digit.
    static int digitAt(const QString &reserve, int position);
    // `reserve` with `digit` at 1-based `position`, the rest kept; a shorter string is
    // padded with '0' to Length first.
    static QString withDigit(const QString &reserve, int position, int digit);
    // `reserve` with the three check box positions written (motor, second port, motor
    // position), in that order.
    static QString withChecks(const QString &reserve, const Options &options);
};
