// The plan editor's control factories: option controls with their captions and items,
// bound edits, lookup combos with their pop-up menus, spin pairs, labels and links.
#include "fmessart.h"

#include "fieldbinding.h"
#include "lookupcombobox.h"
#include "planlayout.h"
#include "table.h"
#include "tdm.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>


namespace {

using Option = PlanOptions::Option;

// Captions of the option controls where the window has no UI text for them.
struct DesignCaption {
    Option option;
    const char *text;
};
const DesignCaption kDesignCaptions[] = {
    {Option::WertumwandlungX, "Umwandlung X"}, {Option::WertumwandlungY, "Umwandlung Y"},
    {Option::WertumwandlungY2, "Umwandlung Y2"}, {Option::StartS1, "Start S1"},
    {Option::StartS2, "Start S2"}, {Option::StopS1, "Stopp S1"}, {Option::StopS2, "Stopp S2"},
    {Option::ActiveField, "Hauptergebnis"}, {Option::SaveEachLast, "Zyklen"},
    {Option::OnBlock, "auf Block"}, {Option::CheckMAX, "Max"}, {Option::CheckMid, "Mittelwert"},
    {Option::CheckMin, "Min"}, {Option::CheckEinY, "Ein"}, {Option::CheckEinX, "Einx"},
    {Option::CheckAusY, "Aus"}, {Option::CheckAusX, "Ausx"}, {Option::CheckF1, "Rahmen 1"},
    {Option::CheckF2, "Rahmen 2"}, {Option::CheckF3, "Rahmen 3"}, {Option::CheckF4, "Rahmen 4"},
    {Option::Showhistogram, "Histogramm"},
};

// Item texts of the radio groups.
QStringList radioItems(Option option)
{
    switch (option) {
    case Option::WertumwandlungX:
    case Option::WertumwandlungY:
    case Option::WertumwandlungY2:
        return {"normal", "absolute", "invers"};
    case Option::StartS1:
    case Option::StartS2:
    case Option::StopS1:
    case Option::StopS2:
        return {"offen", "zu"};
    case Option::ActiveField:
        return {"Max", "Mittelwert", "Min", "Ein", "Einx", "Aus", "Ausx"};
    case Option::SaveEachLast:
        return {"jede speichern", "erste und letzte"};
    default:
        return {};
    }
}

// Pop-up menus on lookup combos: menu items by combo.
struct PopupItem {
    const char *combo;
    const char *item;
};
const PopupItem kPopups[] = {
    {"DBLookupComboBox5", "Toleranzgrenzenbearbeiten1"}, {"DBLookupComboBox4", "Einheitenbearbeiten1"},
    {"DBLookupComboBox2", "N661"}, {"DBLookupComboBox21", "N661"}, {"DBLookupComboBox9", "N662"},
    {"DBLookupComboBox15", "FSchrauben1"}, {"DBLookupComboBox16", "FFestigkeit1"},
    {"DBLookupComboBox8", "Sensoreinstellungen1"}, {"DBLookupComboBox13", "Sensoreinstellungen1"},
    {"DBLookupComboBox17", "SetZoom1"}, {"DBLookupComboBox18", "SchritteHV1"},
};

} // namespace

using namespace planlayout;

QWidget *TFMessArt::optionControl(Option option)
{
    const PlanOptions::Position &p = PlanOptions::position(option);
    QWidget *control = nullptr;
    if (p.kind == PlanOptions::Kind::Check) {
        auto *box = new QCheckBox;
        connect(box, &QCheckBox::clicked, this, [this, option](bool on) { optionClicked(option, on ? 1 : 0); });
        control = box;
    } else {
        auto *buttons = new QButtonGroup(this);
        auto *layout = new QVBoxLayout;
        const QStringList items = radioItems(option);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i]);
            b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(p.name)).arg(i));
            buttons->addButton(b, i);
            layout->addWidget(b);
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, option](int id) { optionClicked(option, id); });
        m_radioGroups.insert(option, buttons);
        control = group(QString(), layout);
    }
    control->setObjectName(QString::fromLatin1(p.name));
    for (const DesignCaption &c : kDesignCaptions) {
        if (c.option != option)
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setText(QString::fromUtf8(c.text));
        else if (auto *g = qobject_cast<QGroupBox *>(control))
            g->setTitle(QString::fromUtf8(c.text));
    }
    m_optionControls.insert(option, control);
    return control;
}

QLineEdit *TFMessArt::fieldEdit(const QString &name, const QString &field)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(field.startsWith(QStringLiteral("TextGraph")) ? 160 : 90);
    new FieldBinding(m_plans, field, edit);
    return edit;
}

LookupComboBox *TFMessArt::lookupCombo(const QString &name, const QString &lookup)
{
    QString listTable;
    for (const LookupDef &def : m_plans.definition().lookups) {
        if (def.name == lookup)
            listTable = def.listTable;
    }
    auto *combo = new LookupComboBox(m_plans, lookup, DM->table(listTable));
    combo->setObjectName(name);
    for (const PopupItem &p : kPopups) {
        if (name != QLatin1String(p.combo))
            continue;
        combo->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *action = new QAction(combo);
        action->setObjectName(QString::fromLatin1(p.item));
        connect(action, &QAction::triggered, this, [this, item = action->objectName()] { emit editorRequested(item); });
        combo->addAction(action);
    }
    if (name == QLatin1String("DBLookupComboBox7"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox7CloseUp);
    else if (name == QLatin1String("DBLookupComboBox12"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox12CloseUp);
    else if (lookup.contains(QStringLiteral("Scale")))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::unitLabels);
    return combo;
}

TFMessArt::Spin TFMessArt::spin(int number, int minimum, int maximum)
{
    Spin s;
    s.edit = new QLineEdit;
    s.edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    s.edit->setMaximumWidth(60);
    s.upDown = new QScrollBar(Qt::Vertical);
    s.upDown->setObjectName(QStringLiteral("UpDown%1").arg(number));
    s.upDown->setRange(minimum, maximum);
    s.upDown->setInvertedAppearance(true);
    s.upDown->setInvertedControls(false);
    s.upDown->setFixedSize(16, s.edit->sizeHint().height());
    connect(s.upDown, &QScrollBar::valueChanged, this, [this, number](int v) { spinMoved(number, v); });
    connect(s.edit, &QLineEdit::editingFinished, this, [this, number] {
        const Spin &own = m_spins[number];
        bool ok = false;
        const int v = own.edit->text().toInt(&ok);
        if (ok) {
            QSignalBlocker block(own.upDown);
            own.upDown->setValue(v);
        }
    });
    m_spins.insert(number, s);
    return s;
}

QLabel *TFMessArt::label(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

QLabel *TFMessArt::link(const QString &name, const std::function<void()> &action)
{
    auto *l = label(name, QStringLiteral("keine"));
    l->setCursor(Qt::PointingHandCursor);
    QFont underlined = l->font();
    underlined.setUnderline(true);
    l->setFont(underlined);
    QPalette linkColour = l->palette();
    linkColour.setColor(QPalette::WindowText, palette().color(QPalette::Link));
    l->setPalette(linkColour);
    l->installEventFilter(this);
    m_links.insert(l, action);
    return l;
}
