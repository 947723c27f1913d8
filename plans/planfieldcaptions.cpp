// Captions of the plan editor's value edits, composed from the texts its labels show.
#include "planfieldcaptions.h"

#include "messages.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

namespace planfieldcaptions {

namespace {

// A caption: an axis or a window, then what the edit holds of it.
struct Caption {
    // The objectName of the edit the caption belongs to.
    QString edit;
    // The axis or window text; empty for edits that stand alone.
    QString of;
    // The text for what the edit holds of `of`; none for the frame corners, whose `of` is the
    // whole caption.
    std::optional<TextRef> what;
};

// Joins the non-empty parts with one space: "X" with the start caption gives "X" followed by the
// start text; an empty `of` gives only the `what` text.
QString joined(const QString &of, const std::optional<TextRef> &what)
{
    QStringList parts;
    if (!of.isEmpty())
        parts.append(of);
    if (what)
        parts.append(what->text());
    return parts.join(u' ');
}

// Rebuilt on each call, so every text is read in the language current at that moment.
std::vector<Caption> captions()
{
    std::vector<Caption> all = {
        {"EditStartWeg", "X", Msg::StartCaption},
        {"EditStopWeg", "X", Msg::StopCaption},
        {"EditStartKraft", "Y", Msg::StartCaption},
        {"EditStopKraft", "Y", Msg::StopCaption},
        {"EditY2Start", "Y2", Msg::StartCaption},
        {"EditY2Stop", "Y2", Msg::StopCaption},
        {"EditStartZeit", {}, Msg::StartTime},
        {"EditStopZeit", {}, Msg::StopTime},
        {"DBEdit17", {}, Msg::StepWidthCaption},
        {"DBEdit2", {}, TextSlot::TravelCaption},
        {"DBEdit4", {}, TextSlot::BlockLengthCaption},
        {"DBEditZyklusMax", {}, TextSlot::CycleCountCaption},
        {"DBEdit8", {}, TextSlot::CyclePauseHint1},
        {"DBEdit28", {}, Msg::NominalValueCaption},
        {"DBEdit10", {}, TextSlot::WaitingTime},
        {"EditProzent", {}, TextSlot::ReversalCaption},
        {"Edit1", {}, Msg::CycleKeepCaption},
        {"Edit2", {}, TextSlot::OverlaidCurvesCaption},
        {"Edit3", {}, TextSlot::ReturnToZeroOption},
        {"Edit4", {}, TextSlot::MotorAccelerationCaption},
        {"Edit5", {}, TextSlot::SpeedCaption},
        {"Edit6", {}, Msg::ProgramCaption},
        {"Edit7", {}, TextSlot::PercentOfMaxOption},
        {"Edit8", {}, TextSlot::PercentOfMaxOption},
    };
    // The windows' lower and upper limits; Max and Mid are on the parameter page again.
    const std::pair<const char *, TextRef> windows[] = {
        {"Max", TextSlot::MaxCaption}, {"Mid", TextSlot::MeanCaption}, {"Min", TextSlot::MinCaption},
        {"EinY", Msg::EntryYCaption}, {"EinX", Msg::EntryXCaption}, {"AusY", Msg::ExitYCaption},
        {"AusX", Msg::ExitXCaption}};
    // Each window gives two edits: Edit<name>L with the lower caption and Edit<name>U with the
    // upper one, so "EditMaxL" gets the Max text followed by the lower caption.
    for (const auto &[name, text] : windows) {
        all.push_back({QStringLiteral("Edit%1L").arg(QLatin1String(name)), text.text(), Msg::LowerCaption});
        all.push_back({QStringLiteral("Edit%1U").arg(QLatin1String(name)), text.text(), Msg::UpperCaption});
    }
    const std::pair<const char *, const char *> parameterPage[] = {
        {"DBEdit15", "EditMaxL"}, {"DBEdit16", "EditMaxU"}, {"DBEdit11", "EditMidU"}, {"DBEdit12", "EditMidL"}};
    // Each parameter-page edit copies the caption of the edit it repeats; n is fixed before the
    // scan, so entries appended during that pair's scan are not searched.
    for (const auto &[edit, same] : parameterPage)
        for (std::size_t i = 0, n = all.size(); i < n; ++i)
            if (all[i].edit == QLatin1String(same))
                all.push_back({QLatin1String(edit), all[i].of, all[i].what});
    // The frames' corners x1, x2, y1, y2.
    const std::array<std::array<const char *, 4>, 4> frames{{{"EditFx", "EditFx2", "EditFy", "EditFy2"},
                                                             {"EditFx3", "EditFx4", "EditFy3", "EditFy4"},
                                                             {"EditFx5", "EditFx6", "EditFy5", "EditFy6"},
                                                             {"EditFx7", "EditFx8", "EditFy7", "EditFy8"}}};
    // Corner names in the same x1, x2, y1, y2 order as each frame's edits.
    const char *const corners[] = {"x1", "x2", "y1", "y2"};
    // The frame caption takes the 1-based frame number, then the corner: "EditFy5" is the third
    // frame's y1.
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (std::size_t c = 0; c < 4; ++c)
            all.push_back({QLatin1String(frames[f][c]),
                           msgText(Msg::FrameCaption).arg(f + 1) + u' ' + QLatin1String(corners[c]), {}});
    return all;
}

} // namespace

// The first entry named `edit` gives the caption; unknown names give an empty string.
QString of(const QString &edit)
{
    for (const Caption &c : captions())
        if (c.edit == edit)
            return joined(c.of, c.what);
    return {};
}

// Edits missing from `editor` are skipped; findChild searches all descendants by default.
void nameEdits(QWidget &editor)
{
    for (const Caption &c : captions())
        if (auto *edit = editor.findChild<QLineEdit *>(c.edit))
            edit->setAccessibleName(joined(c.of, c.what));
}

} // namespace planfieldcaptions
