// MotorUnitTexts: the changes are computed apart from the controls, so the mode rules can
// be checked without a window; apply() finds the controls by objectName.
#include "motorunittexts.h"

#include "globals.h"
#include "textslots.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

using Change = MotorUnitTexts::Change;
using What = Change::What;

QString bracketed(TextSlot slot)
{
    // For example, a unit text of "mm/min" becomes "[mm/min]".
    return "[" + uiText(slot) + "]";
}

Change text(const char *control, const QString &value) { return {QString::fromLatin1(control), What::Text, value}; }
// The text stays empty; only `visible` matters for this kind of change.
Change visible(const char *control, bool on) { return {QString::fromLatin1(control), What::Visible, {}, on}; }
// The picture's file name travels in `text`; apply() resolves it against the picture folder.
Change picture(const char *control, const char *file) { return {QString::fromLatin1(control), What::Picture, QString::fromLatin1(file)}; }

} // namespace

std::vector<Change> MotorUnitTexts::changes(const Mode &mode)
{
    std::vector<Change> out;
    // Angle mode returns early. With MotorTyp0 it shows the acceleration row and puts the angle
    // speed unit on three labels; with MotorTyp5 Label110 shows the rpm unit instead. Any other
    // type changes no unit label.
    if (mode.angle) {
        if (mode.motorType == MotorTyp0) {
            out.push_back(text("Label31", uiText(TextSlot::AccelerationCaption)));
            for (const char *control : {"Label31", "Edit4", "UpDown4"})
                out.push_back(visible(control, true));
            for (const char *control : {"Label110", "Label133", "Label111"})
                out.push_back(text(control, bracketed(TextSlot::AngleSpeedUnit)));
        }
        if (mode.motorType == MotorTyp5)
            out.push_back(text("Label110", bracketed(TextSlot::RpmUnit)));
        out.push_back(text("Label1", uiText(TextSlot::AngleCaption)));
        out.push_back(picture("Image6", "r.bmp"));
        out.push_back(picture("Image7", "l.bmp"));
        out.push_back(text("RadioGroupMessRichtung0", uiText(TextSlot::ClockwiseDirection)));
        out.push_back(text("RadioGroupMessRichtung1", uiText(TextSlot::CounterClockwiseDirection)));
        out.push_back({QStringLiteral("RadioGroupMessRichtung"), What::Hint, uiText(TextSlot::RotationDirectionHint)});
        return out;
    }
    out.push_back(text("Label27", bracketed(TextSlot::SpeedUnitMmPerMin)));
    out.push_back(text("RadioGroupMessRichtung0", uiText(TextSlot::LeftDirection)));
    out.push_back(text("RadioGroupMessRichtung1", uiText(TextSlot::RightDirection)));
    // In millimetre mode MotorTyp0 leaves the acceleration controls and unit labels as they were.
    // Every other type hides them and shows the travel speed unit.
    if (mode.motorType != MotorTyp0) {
        for (const char *control : {"Label31", "Edit4", "UpDown4"})
            out.push_back(visible(control, false));
        for (const char *control : {"Label110", "Label133"})
            out.push_back(text(control, bracketed(TextSlot::TravelSpeedUnit)));
        // For example, speedMin 1 and speedMax 500 give " ( 1 - 500 ) " on both range labels.
        const QString range = QStringLiteral(" ( %1 - %2 ) ").arg(mode.speedMin).arg(mode.speedMax);
        for (const char *control : {"Label1101", "Label1331"})
            out.push_back(text(control, range));
        out.push_back(visible("Label111", false));
    }
    out.push_back(text("Label1", uiText(TextSlot::TravelCaption)));
    out.push_back(picture("Image6", "u.bmp"));
    out.push_back(picture("Image7", "d.bmp"));
    return out;
}

void MotorUnitTexts::apply(QWidget &root, const std::vector<Change> &changes, const QString &pictureFolder)
{
    for (const Change &change : changes) {
        auto *control = root.findChild<QWidget *>(change.control);
        // A control missing from the window is skipped, so one list of changes fits windows that
        // lack some controls.
        if (!control)
            continue;
        switch (change.what) {
        case What::Text:
            // Text goes to labels and buttons only; other widget kinds ignore it. Pictures are
            // likewise set only on labels.
            if (auto *label = qobject_cast<QLabel *>(control))
                label->setText(change.text);
            else if (auto *button = qobject_cast<QAbstractButton *>(control))
                button->setText(change.text);
            break;
        case What::Visible:
            control->setVisible(change.visible);
            break;
        case What::Picture:
            if (auto *label = qobject_cast<QLabel *>(control))
                label->setPixmap(QPixmap(QDir(pictureFolder).filePath(change.text)));
            break;
        case What::Hint:
            control->setToolTip(change.text);
            break;
        }
    }
}

void MotorUnitTexts::SetWinklelMM(QWidget &root, const Mode &mode, const QString &pictureFolder)
{
    // Recomputes the full list for `mode` and applies it at once; controls not named in the list
    // keep their state.
    apply(root, changes(mode), pictureFolder);
}
