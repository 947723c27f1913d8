// The colour scheme, the maker texts, the reset of all groups and the language-dependent
// "no database" text.
#include "globals.h"

#include "messages.h"

#include <type_traits>

namespace globals {

namespace {

struct ColorRow {
    QColor Look::*target;
    quint32 bbggrr;
};

// The scheme as $00BBGGRR values.
const ColorRow colorScheme[] = {
    {.target = &Look::FormColor, .bbggrr = 0x00FCCAC5},
    {.target = &Look::MainFormColor, .bbggrr = 0x00FCCAC5},
    {.target = &Look::FieldColor, .bbggrr = 0x00FEF7F3},
    {.target = &Look::ColumnColor, .bbggrr = 0x00FCCAC5},
    {.target = &Look::FrameColor, .bbggrr = 0x0000EA00},
    {.target = &Look::StartFontColor, .bbggrr = 0x00800000},
    {.target = &Look::LabelFontColor, .bbggrr = 0x00000000},
    {.target = &Look::LinkFontColor, .bbggrr = 0x000080FF},
    {.target = &Look::TitleFontColor, .bbggrr = 0x00000000},
};

// A group's values are writable only by its owner: this file owns no group but the look,
// so neither write() nor an assignment of the group compiles here for the others.
template <typename Group>
concept writableHere = requires(Group &group) { group.write(); } || std::is_copy_assignable_v<Group>;
static_assert(!writableHere<decltype(settingsFile)>);
static_assert(!writableHere<decltype(sessionValues)>);
static_assert(!writableHere<decltype(channels)>);
static_assert(!writableHere<decltype(runInputs)>);
// Readers' names of an owned value are const.
static_assert(std::is_const_v<std::remove_reference_t<decltype(MotorConnected)>>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(DictText)>>);

} // namespace

// The maker texts and the colour scheme: the one writer of the look.
struct MakerTexts {
    static void set()
    {
        Look &values = look.write();
        values.CopyrightText = QStringLiteral("2026 VandorGraphM");
        values.CompanyText = QStringLiteral("VandorGraphM test bench");
        values.CompanyText2 = QStringLiteral("Materials and component testing");
        values.AddressText = QString();
        values.WebText = QString();
        for (const ColorRow &row : colorScheme)
            values.*row.target = colorFromBgr(row.bbggrr);
    }
};

QColor colorFromBgr(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

void SetMakerTexts()
{
    MakerTexts::set();
}

void resetAll()
{
    paths.reset();
    session.reset();
    station.reset();
    settingsFile.reset();
    uiTexts.reset();
    sessionValues.reset();
    channels.reset();
    deviceWindow.reset();
    speedValues.reset();
    overlayValues.reset();
    savedAxes.reset();
    runInputs.reset();
    look.reset();
}

QString NoDatabaseText(qint32 langNo)
{
    return msgText(Msg::NoDatabase, langNo);
}

} // namespace globals
