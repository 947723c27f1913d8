// PlanDisplayFormat: which field follows which unit is a table of rows; rows marked
// for one port setting apply only then, the rest always.
#include "plandisplayformat.h"

#include "fieldinfo.h"
#include "fmessart.h"
#include "table.h"
#include "tdm.h"

#include <QLineEdit>

#include <vector>

namespace {

// The enumerator order indexes the formats array in apply: X 0, Y1 1, Y2 2.
enum class Unit { X, Y1, Y2 };
// Always rows apply in both port settings, Com2 rows only when useCom2 is true, and OneCom rows
// only when it is false.
enum class When { Always, Com2, OneCom };

struct FormatRow {
    // A pointer to a TDM member, so each row names its table apart from any TDM object; apply
    // resolves it on the object it is given.
    Table *TDM::*table;
    const char *field;
    Unit unit;
    When when = When::Always;
};

// In the order the formats are set; a later row for the same field wins.
const std::vector<FormatRow> &rows()
{
    // Built once, on the first call. Some fields appear in more than one block, and the later row
    // sets the final format. For example, Table2 "Haerte2" follows Y1 as an Always row but is set
    // again to Y2 with the second port, or to Y1 without it.
    static const std::vector<FormatRow> table = {
        {&TDM::TabMessArt, "MaxL", Unit::Y1},
        {&TDM::TabMessArt, "MaxU", Unit::Y1},
        {&TDM::TabTolWerte, "ObenY", Unit::Y1},
        {&TDM::TabTolWerte, "UntenY", Unit::Y1},
        {&TDM::TabTolWerte, "ObenX", Unit::X},
        {&TDM::TabTolWerte, "UntenX", Unit::X},
        {&TDM::TWerteSt, "Haerte", Unit::Y1},
        {&TDM::TWerteStat, "Haerte", Unit::Y1},
        {&TDM::TStatMat, "Range", Unit::Y1},

        {&TDM::TStatMat, "Max", Unit::Y1, When::Com2},
        {&TDM::TStatMat, "MaxP", Unit::X, When::Com2},
        {&TDM::TStatMat, "Mittelwert", Unit::Y2, When::Com2},
        {&TDM::Table2, "Haerte", Unit::Y1, When::Com2},
        {&TDM::Table2, "Tiefe", Unit::X, When::Com2},
        {&TDM::Table2, "Haerte2", Unit::Y2, When::Com2},
        {&TDM::Table2, "Tiefe2", Unit::Y2, When::Com2},
        {&TDM::TabMessArt, "MaxL", Unit::Y1, When::Com2},
        {&TDM::TabMessArt, "MaxU", Unit::Y1, When::Com2},
        {&TDM::TabMessArt, "MidL", Unit::Y2, When::Com2},
        {&TDM::TabMessArt, "MidU", Unit::Y2, When::Com2},
        {&TDM::TabMessArt, "MinL", Unit::Y2, When::Com2},
        {&TDM::TabMessArt, "MinU", Unit::Y2, When::Com2},

        {&TDM::Table2, "Haerte", Unit::Y1, When::OneCom},
        {&TDM::Table2, "Tiefe", Unit::X, When::OneCom},
        {&TDM::Table2, "Haerte2", Unit::Y1, When::OneCom},
        {&TDM::Table2, "Tiefe2", Unit::X, When::OneCom},
        {&TDM::TStatMat, "Max", Unit::Y1, When::OneCom},
        {&TDM::TStatMat, "MaxP", Unit::X, When::OneCom},
        {&TDM::TStatMat, "Mittelwert", Unit::Y1, When::OneCom},
        {&TDM::TStatMat, "Min", Unit::Y1, When::OneCom},
        {&TDM::TStatMat, "Ein", Unit::Y1, When::OneCom},
        {&TDM::TStatMat, "Range", Unit::Y1, When::OneCom},
        {&TDM::TabMessArt, "MaxL", Unit::Y1, When::OneCom},
        {&TDM::TabMessArt, "MaxU", Unit::Y1, When::OneCom},
        {&TDM::TabMessArt, "MidL", Unit::Y1, When::OneCom},
        {&TDM::TabMessArt, "MidU", Unit::Y1, When::OneCom},

        {&TDM::TStatAll, "Max", Unit::Y1},
        {&TDM::TStatAll, "Mittelwert", Unit::Y1},
        {&TDM::TStatAll, "Min", Unit::Y1},
        {&TDM::TStatAll, "Range", Unit::Y1},
    };
    return table;
}

FieldInfo *fieldOf(TDM &dm, Table *TDM::*table, const char *field)
{
    // A table that is null yields no field, so its rows are skipped without error.
    Table *t = dm.*table;
    return t ? t->field(QString::fromLatin1(field)) : nullptr;
}

QString editText(TFMessArt &editor, const char *name)
{
    // An edit that is not found gives empty text, which decimalsOf turns into 2.
    const auto *edit = editor.findChild<QLineEdit *>(QString::fromLatin1(name));
    return edit ? edit->text() : QString();
}

} // namespace

QString PlanDisplayFormat::formatFor(int decimals)
{
    // Any value outside 0..3, including negatives and anything above 3, gets four decimals.
    switch (decimals) {
    case 0: return QStringLiteral("0");
    case 1: return QStringLiteral("0.0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("0.000");
    default: return QStringLiteral("0.0000");
    }
}

int PlanDisplayFormat::decimalsOf(const QString &text)
{
    bool ok = false;
    // Parsed as a short, so "70000" fails and gives 2, while "-1" converts to -1 and formatFor
    // turns it into "0.0000".
    const int decimals = text.trimmed().toShort(&ok);
    return ok ? decimals : 2;
}

void PlanDisplayFormat::apply(TDM &dm, const Decimals &decimals, bool useCom2)
{
    // Formats are computed once per call, in Unit order, so each row picks its format by its
    // unit's index.
    const QString formats[] = {formatFor(decimalsOf(decimals.x)), formatFor(decimalsOf(decimals.y1)),
                               formatFor(decimalsOf(decimals.y2))};
    for (const FormatRow &row : rows()) {
        // Skips rows meant for the other port setting.
        if ((row.when == When::Com2 && !useCom2) || (row.when == When::OneCom && useCom2))
            continue;
        if (FieldInfo *field = fieldOf(dm, row.table, row.field))
            field->format = formats[int(row.unit)];
    }
    // The second maximum is shown like the first.
    FieldInfo *max = fieldOf(dm, &TDM::TStatMat, "Max");
    // Runs after all rows. Max follows Y1 in both port settings, so with 3 Y1 decimals both maxima
    // show "0.000"; nothing changes unless both fields exist.
    if (FieldInfo *max2 = fieldOf(dm, &TDM::TStatMat, "Max2"); max && max2)
        max2->format = max->format;
}

void PlanDisplayFormat::ChangeDispFormat(TFMessArt &editor, TDM &dm, bool useCom2)
{
    // The edits map in aggregate order: DBEdit3 to X, DBEdit5 to Y1 and DBEdit6 to Y2.
    apply(dm, {editText(editor, "DBEdit3"), editText(editor, "DBEdit5"), editText(editor, "DBEdit6")}, useCom2);
}
