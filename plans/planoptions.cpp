// Option string codec and option state of the current test plan.
#include "planoptions.h"

#include <algorithm>

namespace {

using Option = PlanOptions::Option;
using Kind = PlanOptions::Kind;

// The entry for option n must sit at index n-1, because position() indexes this array by indexOf,
// and load uses the same index for the option's character. `items` is the count of values, so a
// check takes 0..1 and ActiveField takes 0..6.
constexpr std::array<PlanOptions::Position, PlanOptions::UsedPositions> kPositions{{
    {.option = Option::WegNullen, .name = "WegNullen", .kind = Kind::Check, .items = 2},
    {.option = Option::WertumwandlungX, .name = "WertumwandlungX", .kind = Kind::Radio, .items = 3},
    {.option = Option::WertumwandlungY, .name = "WertumwandlungY", .kind = Kind::Radio, .items = 3},
    {.option = Option::GraphSave, .name = "GraphSave", .kind = Kind::Check, .items = 2},
    {.option = Option::StartS1, .name = "StartS1", .kind = Kind::Radio, .items = 2},
    {.option = Option::StartS2, .name = "StartS2", .kind = Kind::Radio, .items = 2},
    {.option = Option::StopS1, .name = "StopS1", .kind = Kind::Radio, .items = 2},
    {.option = Option::StopS2, .name = "StopS2", .kind = Kind::Radio, .items = 2},
    {.option = Option::SchalterTesten, .name = "SchalterTesten", .kind = Kind::Check, .items = 2},
    {.option = Option::ResetKraft, .name = "ResetKraft", .kind = Kind::Check, .items = 2},
    {.option = Option::UseLimitFrame, .name = "UseLimitFrame", .kind = Kind::Check, .items = 2},
    {.option = Option::Notest, .name = "Notest", .kind = Kind::Check, .items = 2},
    {.option = Option::AutoZeroBack, .name = "AutoZeroBack", .kind = Kind::Check, .items = 2},
    {.option = Option::Show3s, .name = "Show3s", .kind = Kind::Check, .items = 2},
    {.option = Option::Showhistogram, .name = "Showhistogram", .kind = Kind::Check, .items = 2},
    {.option = Option::Schaltkontakt, .name = "Schaltkontakt", .kind = Kind::Check, .items = 2},
    {.option = Option::ActiveField, .name = "ActiveField", .kind = Kind::Radio, .items = 7},
    {.option = Option::CheckMAX, .name = "CheckMAX", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckMid, .name = "CheckMid", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckMin, .name = "CheckMin", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckEinY, .name = "CheckEinY", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckEinX, .name = "CheckEinX", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckAusY, .name = "CheckAusY", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckAusX, .name = "CheckAusX", .kind = Kind::Check, .items = 2},
    {.option = Option::OnBlock, .name = "OnBlock", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckF1, .name = "CheckF1", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckF2, .name = "CheckF2", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckF3, .name = "CheckF3", .kind = Kind::Check, .items = 2},
    {.option = Option::CheckF4, .name = "CheckF4", .kind = Kind::Check, .items = 2},
    {.option = Option::MaxOnOff, .name = "MaxOnOff", .kind = Kind::Check, .items = 2},
    {.option = Option::WertumwandlungY2, .name = "WertumwandlungY2", .kind = Kind::Radio, .items = 3},
    {.option = Option::Max2OnOff, .name = "Max2OnOff", .kind = Kind::Check, .items = 2},
    {.option = Option::ReibzahlYN, .name = "ReibzahlYN", .kind = Kind::Check, .items = 2},
    {.option = Option::ProzentMax1YN, .name = "ProzentMax1YN", .kind = Kind::Check, .items = 2},
    {.option = Option::ProzentMax2YN, .name = "ProzentMax2YN", .kind = Kind::Check, .items = 2},
    {.option = Option::ResetKraft2, .name = "ResetKraft2", .kind = Kind::Check, .items = 2},
    {.option = Option::KraftFor2, .name = "KraftFor2", .kind = Kind::Check, .items = 2},
    {.option = Option::SetLimitsInDevice, .name = "SetLimitsInDevice", .kind = Kind::Check, .items = 2},
    {.option = Option::SaveEachLast, .name = "SaveEachLast", .kind = Kind::Radio, .items = 2},
    {.option = Option::StopZyklus, .name = "StopZyklus", .kind = Kind::Check, .items = 2},
    {.option = Option::ShowMaxX, .name = "ShowMaxX", .kind = Kind::Check, .items = 2},
}};

// Check boxes stored by the general check-box writer.
constexpr Option kCheckBoxes[] = {
    Option::WegNullen, Option::GraphSave, Option::SchalterTesten, Option::ResetKraft,
    Option::UseLimitFrame, Option::Notest, Option::AutoZeroBack, Option::Show3s,
    Option::Showhistogram, Option::Schaltkontakt, Option::OnBlock, Option::MaxOnOff,
    Option::Max2OnOff, Option::ReibzahlYN, Option::ProzentMax1YN, Option::ProzentMax2YN,
    Option::ResetKraft2, Option::KraftFor2, Option::SetLimitsInDevice, Option::StopZyklus,
    Option::ShowMaxX};
// Each list below is the set of positions one writer rewrites; write leaves all other positions as
// they were stored.
constexpr Option kSwitches[] = {Option::StartS1, Option::StartS2, Option::StopS1, Option::StopS2};
// Y1 first, then X, then Y2.
constexpr Option kConversions[] = {Option::WertumwandlungY, Option::WertumwandlungX,
                                   Option::WertumwandlungY2};
// The three limit windows, the entry and exit windows and the four frames.
constexpr Option kWindows[] = {
    Option::CheckMAX, Option::CheckMid, Option::CheckMin, Option::CheckEinY, Option::CheckEinX,
    Option::CheckAusY, Option::CheckAusX, Option::CheckF1, Option::CheckF2, Option::CheckF3,
    Option::CheckF4};
// Single-option writers for the active field and the save choice.
constexpr Option kActiveField[] = {Option::ActiveField};
constexpr Option kSaveEachLast[] = {Option::SaveEachLast};

// Options of which at most one may be set.
constexpr std::pair<Option, Option> kExclusive[] = {
    {Option::SchalterTesten, Option::Schaltkontakt},
    {Option::ProzentMax1YN, Option::ProzentMax2YN},
};

// Options are numbered from 1, so option 1 is index 0 of the values and the first character of the
// string.
int indexOf(Option option) { return int(option) - 1; }

// Turns a value into its digit; store clamps every value to its item count, at most 6 here, so one
// character is always enough.
QChar digitOf(int value) { return QChar(u'0' + value); }

} // namespace

PlanOptions::PlanOptions(QObject *parent) : QObject(parent) {}

const std::array<PlanOptions::Position, PlanOptions::UsedPositions> &PlanOptions::positions()
{
    return kPositions;
}

const PlanOptions::Position &PlanOptions::position(Option option)
{
    return kPositions[indexOf(option)];
}

// The trailing empty span answers a writer that the switch does not list.
std::span<const PlanOptions::Option> PlanOptions::positionsOf(Writer writer)
{
    switch (writer) {
    case Writer::CheckBoxes: return kCheckBoxes;
    case Writer::Switches: return kSwitches;
    case Writer::Conversions: return kConversions;
    case Writer::Windows: return kWindows;
    case Writer::ActiveField: return kActiveField;
    case Writer::SaveEachLast: return kSaveEachLast;
    }
    return {};
}

// Cuts the text to StringLength and pads with '0' only up to k, then sets character k: "10" with k
// 5 and '1' becomes "10001".
QString PlanOptions::writePosition(const QString &text, int k, QChar c)
{
    Q_ASSERT(k >= 1 && k <= StringLength);
    QString result = text.left(StringLength);
    if (result.size() < k)
        result += QString(k - result.size(), u'0');
    result[k - 1] = c;
    return result;
}

// The text is cut to StringLength and padded with '0', and `changed` reports any difference from
// the stored text. A non-digit reads as 0 and its option number goes to badPositions; a digit
// above the range is clamped, so '5' at a check becomes 1.
PlanOptions::LoadResult PlanOptions::load(const QString &stored)
{
    LoadResult result;
    result.normalized = stored.left(StringLength);
    if (result.normalized.size() < StringLength)
        result.normalized += QString(StringLength - result.normalized.size(), u'0');
    result.changed = result.normalized != stored;

    for (const Position &p : kPositions) {
        const QChar c = result.normalized.at(indexOf(p.option));
        int v = 0;
        if (c >= u'0' && c <= u'9')
            v = c.unicode() - u'0';
        else
            result.badPositions.append(int(p.option));
        // Loading shows the stored state as it is: exclusive pairs are not enforced here.
        store(p.option, v);
    }
    // Sent after all values are stored; changed has already fired for each value that differed.
    emit loaded();
    return result;
}

// Starts from the stored text, so positions owned by other writers keep their characters.
QString PlanOptions::write(const QString &stored, Writer writer) const
{
    QString text = stored;
    for (Option o : positionsOf(writer))
        text = writePosition(text, int(o), digitOf(value(o)));
    return text;
}

int PlanOptions::value(Option option) const
{
    return m_values[indexOf(option)];
}

// After storing, a checked option clears its exclusive partner: setting SchalterTesten to 1 sets
// Schaltkontakt to 0, while setting it to 0 leaves the partner as it is.
void PlanOptions::setValue(Option option, int value)
{
    store(option, value);
    const Option partner = partnerOf(option);
    if (partner != option && checked(option))
        store(partner, 0);
}

// An option in no pair is its own partner, which setValue reads as having none.
PlanOptions::Option PlanOptions::partnerOf(Option option)
{
    for (const auto &[a, b] : kExclusive) {
        if (option == a)
            return b;
        if (option == b)
            return a;
    }
    return option;
}

// Clamps to 0..items-1, so 7 for a three-item radio becomes 2 and -1 becomes 0; changed is emitted
// only when the stored value actually changes.
void PlanOptions::store(Option option, int value)
{
    const int clamped = std::clamp(value, 0, position(option).items - 1);
    int &slot = m_values[indexOf(option)];
    if (slot == clamped)
        return;
    slot = clamped;
    emit changed(option);
}
