// The colour scheme, the maker texts, the reset of all groups and the language-dependent
// "no database" text.
#include "globals.h"

#include "messages.h"

namespace globals {

namespace {

struct ColorRow {
    QColor *target;
    quint32 bbggrr;
};

// The scheme as $00BBGGRR values.
const ColorRow colorScheme[] = {
    {.target = &FormColor, .bbggrr = 0x00FCCAC5},
    {.target = &MainFormColor, .bbggrr = 0x00FCCAC5},
    {.target = &FieldColor, .bbggrr = 0x00FEF7F3},
    {.target = &ColumnColor, .bbggrr = 0x00FCCAC5},
    {.target = &FrameColor, .bbggrr = 0x0000EA00},
    {.target = &StartFontColor, .bbggrr = 0x00800000},
    {.target = &LabelFontColor, .bbggrr = 0x00000000},
    {.target = &LinkFontColor, .bbggrr = 0x000080FF},
    {.target = &TitleFontColor, .bbggrr = 0x00000000},
};

} // namespace

QColor colorFromBgr(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

void SetMakerTexts()
{
    CopyrightText = QStringLiteral("2026 VandorGraphM");
    CompanyText = QStringLiteral("VandorGraphM test bench");
    CompanyText2 = QStringLiteral("Materials and component testing");
    AddressText = QString();
    WebText = QString();
    for (const ColorRow &row : colorScheme)
        *row.target = colorFromBgr(row.bbggrr);
}

void resetAll()
{
    paths.reset();
    session.reset();
    station.reset();
    run.reset();
    look.reset();
}

QString NoDatabaseText(qint32 langNo)
{
    return msgText(Msg::NoDatabase, langNo);
}

} // namespace globals
