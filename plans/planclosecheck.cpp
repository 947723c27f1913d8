// Close checks of the test plan editor, driven by tables of required fields, limit windows
// and evaluation frames.
#include "planclosecheck.h"

#include "globals.h"
#include "messages.h"
#include "planfieldcaptions.h"
#include "planoptions.h"

#include <QLocale>

#include <array>

namespace {

using Option = PlanOptions::Option;

// A value counts as empty when it is null, invalid or only whitespace once turned into text, so a
// field holding "  " fails a required check just like a missing one.
bool isEmpty(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// Lookups that must show a text.
struct Required {
    const char *lookup;
    // The message shown when the lookup is empty.
    TextSlot message;
    const char *control;
    // How often the control flashes; a failure with 0 only focuses its control.
    int flashes;
};
// Checked in array order, and the first empty lookup ends the checks; the four unit lookups share
// one message but each names its own combo box.
constexpr Required kRequired[] = {
    {.lookup = "LookAblauf", .message = TextSlot::ChooseRunMode, .control = "DBLookupComboBox7", .flashes = 5},
    {.lookup = "LookYType", .message = TextSlot::ChooseQuantityAndUnit, .control = "DBLookupComboBox1", .flashes = 5},
    {.lookup = "LookYScale", .message = TextSlot::ChooseQuantityAndUnit, .control = "DBLookupComboBox2", .flashes = 5},
    {.lookup = "LookXType", .message = TextSlot::ChooseQuantityAndUnit, .control = "DBLookupComboBox3", .flashes = 2},
    {.lookup = "LookXScale", .message = TextSlot::ChooseQuantityAndUnit, .control = "DBLookupComboBox4", .flashes = 5},
};

// Active windows need an upper limit strictly above the lower one.
struct LimitWindow {
    Option option;
    const char *lower;
    const char *upper;
    const char *control;
};
constexpr LimitWindow kLimitWindows[] = {
    {.option = Option::CheckMAX, .lower = "MaxL", .upper = "MaxU", .control = "EditMaxL"},
    {.option = Option::CheckMid, .lower = "MidL", .upper = "MidU", .control = "EditMidL"},
    {.option = Option::CheckMin, .lower = "MinL", .upper = "MinU", .control = "EditMinL"},
};

// Active frames need all four corners, checked x1, x2, y1, y2.
struct Frame {
    Option option;
    std::array<const char *, 4> fields;
    std::array<const char *, 4> controls;
};
// Index c pairs a corner field with the edit to flash, in x1, x2, y1, y2 order; the frame's
// position in this array gives the number in its message.
constexpr Frame kFrames[] = {
    {Option::CheckF1, {"F1x1", "F1x2", "F1y1", "F1y2"}, {"EditFx", "EditFx2", "EditFy", "EditFy2"}},
    {Option::CheckF2, {"F2x1", "F2x2", "F2y1", "F2y2"}, {"EditFx3", "EditFx4", "EditFy3", "EditFy4"}},
    {Option::CheckF3, {"F3x1", "F3x2", "F3y1", "F3y2"}, {"EditFx5", "EditFx6", "EditFy5", "EditFy6"}},
    {Option::CheckF4, {"F4x1", "F4x2", "F4y1", "F4y2"}, {"EditFx7", "EditFx8", "EditFy7", "EditFy8"}},
};

// A failure with a message slot and no suffix or bad text; an empty control means nothing is
// flashed or focused.
PlanCloseCheck::Failure fail(TextSlot slot, const QString &control = {}, int flashes = 0)
{
    return {.slot = slot, .suffix = {}, .badText = {}, .control = control, .flashes = flashes};
}

// The window's message names its upper limit and what that takes.
PlanCloseCheck::Failure windowFailure(const LimitWindow &w, double lower)
{
    // The suffix starts on a new line and fills UpperLimitRange with the upper limit's caption,
    // the lower value and the lower limit's caption. Captions are found by putting "Edit" before
    // the field name, so "MaxU" is looked up as "EditMaxU".
    PlanCloseCheck::Failure failure = fail(TextSlot::UpperLimitTooLow, w.control);
    const auto caption = [](const char *field) { return planfieldcaptions::of(QStringLiteral("Edit") + QLatin1String(field)); };
    QLocale locale;
    // Without group separators, a lower limit of 1234.5 prints as "1234.5"; 'g' with 15 digits
    // keeps the value's precision and drops trailing zeros.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    failure.suffix = u'\n' + msgText(Msg::UpperLimitRange).arg(caption(w.upper), locale.toString(lower, 'g', 15), caption(w.lower));
    return failure;
}

// Trims, then converts to int; empty text, "2.5" or "abc" give no value, which the caller turns
// into a conversion error.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Returns at the first failing check, so a later check never runs once an earlier one fails;
// `result` is written on the way, so setCyclesToOne can be set even when a later check fails.
std::optional<PlanCloseCheck::Failure> checkFields(const PlanCloseCheck::Input &in,
                                                   PlanCloseCheck::Result &result)
{
    for (const Required &r : kRequired) {
        if (isEmpty(in.field(r.lookup)))
            return fail(r.message, r.control, r.flashes);
    }
    // The step width is required only while a motor is connected.
    if (in.motorConnected && isEmpty(in.field("Step")))
        return fail(TextSlot::EnterStepWidth, "DBEdit2", 5);
    // An empty Num3 is not a failure: the caller is told to set it to 1, and the cycle comparison
    // below uses "1" in place of the cycle-count edit's text.
    if (isEmpty(in.field("Num3")))
        result.setCyclesToOne = true;
    // Both Int2 and Int3 must be filled; this failure names no control.
    if (isEmpty(in.field("Int2")) || isEmpty(in.field("Int3")))
        return fail(TextSlot::EnterCycleValues);
    for (const LimitWindow &w : kLimitWindows) {
        const double lower = in.field(w.lower).toDouble();
        // The negated comparison makes an upper limit equal to the lower one fail: MaxL 10 with
        // MaxU 10 fails, MaxU 10.5 passes; two empty limits both read 0 and fail.
        if (in.options->checked(w.option) && !(in.field(w.upper).toDouble() > lower))
            return windowFailure(w, lower);
    }

    const QString cycleMaxText = result.setCyclesToOne ? QStringLiteral("1") : in.cycleMaxText;
    const auto keep = wholeNumber(in.cycleKeepText);
    // A failure without a slot is a conversion error: its message is built from badText, and the
    // edit is only focused, not flashed.
    if (!keep)
        return PlanCloseCheck::Failure{.slot = {}, .suffix = {}, .badText = in.cycleKeepText, .control = "Edit1", .flashes = 0};
    const auto cycles = wholeNumber(cycleMaxText);
    if (!cycles)
        return PlanCloseCheck::Failure{.slot = {}, .suffix = {}, .badText = cycleMaxText, .control = "DBEditZyklusMax", .flashes = 0};
    // Keeping every n-th cycle may equal the cycle count (5 of 5 passes) but not exceed it (6 of 5
    // fails).
    if (*keep > *cycles)
        return fail(TextSlot::CycleKeepTooHigh);

    // Only checked frames are tested; the suffix carries the 1-based frame number, so a missing
    // corner of the third frame adds " (3)".
    for (int f = 0; f < 4; ++f) {
        const Frame &frame = kFrames[f];
        if (!in.options->checked(frame.option))
            continue;
        for (int c = 0; c < 4; ++c) {
            if (isEmpty(in.field(frame.fields[c]))) {
                PlanCloseCheck::Failure failure = fail(TextSlot::FrameCornerMissing, frame.controls[c], 5);
                failure.suffix = QStringLiteral(" (%1)").arg(f + 1);
                return failure;
            }
        }
    }
    // When the percent-of-max option is checked, ProzentMax1 must be non-zero; empty or
    // non-numeric text converts to 0 and also fails.
    if (in.options->checked(Option::ProzentMax1YN) && in.field("ProzentMax1").toDouble() == 0.0)
        return fail(TextSlot::PercentMissing);
    return std::nullopt;
}

} // namespace

// Without a slot, the message reports the text that did not convert; otherwise it is the slot's UI
// text followed by the suffix.
QString PlanCloseCheck::Failure::message() const
{
    if (!slot)
        return conversionErrorText(badText);
    return uiText(*slot) + suffix;
}

PlanCloseCheck::Result PlanCloseCheck::run(const Input &input)
{
    // Both the field reader and the options are preconditions; Q_ASSERT checks them only in debug
    // builds.
    Q_ASSERT(input.field && input.options);
    Result result;
    // An empty failure means every check passed.
    result.failure = checkFields(input, result);
    return result;
}

QString PlanCloseCheck::conversionErrorText(const QString &text)
{
    return msgText(Msg::NotAnInteger).arg(text);
}
