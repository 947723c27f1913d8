// The checks a test plan must pass before its editor closes or leaves the row, in their
// fixed order: the first failing check names its message, the control to flash and focus,
// and ends the checks. Pure logic over the plan's fields and the option model.
#pragma once

#include "textslots.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class PlanOptions;

class PlanCloseCheck
{
public:
    // Reads a field or lookup of the current plan by name (null when empty).
    using FieldReader = std::function<QVariant(const QString &field)>;

    struct Input {
        FieldReader field;
        const PlanOptions *options = nullptr;
        bool motorConnected = false;
        QString cycleKeepText;   // Edit1: keep every n-th cycle
        QString cycleMaxText;    // DBEditZyklusMax: number of cycles
    };

    struct Failure {
        std::optional<TextSlot> slot;  // the message; none = conversion error
        QString suffix;          // appended to the slot's text (" (3)" for frame 3)
        QString badText;         // the text that did not convert (conversion errors)
        QString control;         // objectName of the control to flash or focus; empty = none
        int flashes = 0;         // 0 = focus only

        // The message shown, from the UI text table.
        QString message() const;
    };

    struct Result {
        std::optional<Failure> failure;
        bool setCyclesToOne = false;   // Num3 was empty and must become 1
    };

    // Runs the checks in order and stops at the first that fails.
    static Result run(const Input &input);

    // Text of the conversion error for `text` that is not a whole number.
    static QString conversionErrorText(const QString &text);
};
