// The motor captions of the plan editor for millimetre or angle mode (SetWinklelMM): unit
// texts, the acceleration edit, the travel caption, the direction pictures and the
// direction choices, which the motor window and the protocols read from the editor.
#pragma once

#include "motorprotocols.h"

#include <QString>

#include <vector>

class QWidget;

class MotorUnitTexts
{
public:
    // What decides the texts.
    struct Mode {
        bool angle = false;   // AngleMode
        int motorType = MotorTypNone;   // the motor driver's type
        int speedMin = 0;     // speed range of the motor type (mm mode)
        int speedMax = 0;
    };
    // One control change by objectName; unset members leave the control alone.
    struct Change {
        QString control;
        enum class What { Text, Visible, Picture, Hint } what;
        QString text {};      // text, hint, or the picture file name
        bool visible = true;
    };

    // The changes for `mode`, in order; texts come from the UI text table.
    static std::vector<Change> changes(const Mode &mode);
    // Applies `changes` to the controls below `root`; pictures load from `pictureFolder`
    // (a missing file clears the picture). Direction items are RadioGroupMessRichtung0/1.
    static void apply(QWidget &root, const std::vector<Change> &changes, const QString &pictureFolder);
    // SetWinklelMM on the plan editor `root`.
    static void SetWinklelMM(QWidget &root, const Mode &mode, const QString &pictureFolder);
};
