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

#include <array>


namespace {

using Option = PlanOptions::Option;

// Captions of the option controls where the window has no UI text slot for them.
struct DesignCaption {
    // The option that gets the caption, paired with the text to show.
    Option option;
    TextRef text;
};
// Each option appears once; optionControl registers every matching entry, so a repeated option
// would get its caption registered twice.
const DesignCaption kDesignCaptions[] = {
    {Option::WertumwandlungX, Msg::ConversionXCaption}, {Option::WertumwandlungY, Msg::ConversionYCaption},
    {Option::WertumwandlungY2, Msg::ConversionY2Caption}, {Option::StartS1, Msg::StartS1Caption},
    {Option::StartS2, Msg::StartS2Caption}, {Option::StopS1, Msg::StopS1Caption}, {Option::StopS2, Msg::StopS2Caption},
    {Option::ActiveField, TextSlot::MainResultCaption}, {Option::SaveEachLast, TextSlot::CyclesCaption},
    {Option::OnBlock, Msg::OnBlockCaption}, {Option::CheckMAX, TextSlot::MaxCaption},
    {Option::CheckMid, TextSlot::MeanCaption}, {Option::CheckMin, TextSlot::MinCaption},
    {Option::CheckEinY, Msg::EntryYCaption}, {Option::CheckEinX, Msg::EntryXCaption},
    {Option::CheckAusY, Msg::ExitYCaption}, {Option::CheckAusX, Msg::ExitXCaption},
    {Option::Showhistogram, Msg::HistogramCaption},
};
// These four check boxes take no fixed caption; applyDesignTexts numbers them 1 to 4 from the
// frame caption.
constexpr std::array<Option, 4> kFrameOptions{Option::CheckF1, Option::CheckF2, Option::CheckF3, Option::CheckF4};

// Item texts of the radio groups.
QList<TextRef> radioItems(Option option)
{
    // The number of texts returned fixes the number of buttons in the option's radio group; a
    // radio option not listed here gets an empty group.
    switch (option) {
    case Option::WertumwandlungX:
    case Option::WertumwandlungY:
    case Option::WertumwandlungY2:
        return {Msg::ConversionNormal, Msg::ConversionAbsolute, Msg::ConversionInverse};
    case Option::StartS1:
    case Option::StartS2:
    case Option::StopS1:
    case Option::StopS2:
        return {Msg::SwitchOpen, Msg::SwitchShut};
    case Option::ActiveField:
        return {TextSlot::MaxCaption, TextSlot::MeanCaption, TextSlot::MinCaption, Msg::EntryYCaption,
                Msg::EntryXCaption, Msg::ExitYCaption, Msg::ExitXCaption};
    case Option::SaveEachLast:
        return {TextSlot::SaveEachCycle, TextSlot::SaveFirstLastCycle};
    default:
        return {};
    }
}

// Pop-up menus on lookup combos: menu items by combo.
struct PopupItem {
    const char *combo;
    const char *item;
};
// A combo may appear more than once to get several items, and one item may serve several combos,
// as N661 serves DBLookupComboBox2 and DBLookupComboBox21.
const PopupItem kPopups[] = {
    {"DBLookupComboBox5", "Toleranzgrenzenbearbeiten1"}, {"DBLookupComboBox4", "Einheitenbearbeiten1"},
    {"DBLookupComboBox2", "N661"}, {"DBLookupComboBox21", "N661"}, {"DBLookupComboBox9", "N662"},
    {"DBLookupComboBox15", "FSchrauben1"}, {"DBLookupComboBox16", "FFestigkeit1"},
    {"DBLookupComboBox8", "Sensoreinstellungen1"}, {"DBLookupComboBox13", "Sensoreinstellungen1"},
    {"DBLookupComboBox17", "SetZoom1"}, {"DBLookupComboBox18", "SchritteHV1"},
};

} // namespace

using namespace planlayout;

// Makes the control for one plan option from its position kind: a check box that reports 1 or 0,
// or a group box of radio buttons that reports the clicked button's index. For a radio option
// named N the buttons are named N0, N1 and so on, and the control itself N. Every control is kept
// by option in m_optionControls, radio groups also in m_radioGroups.
QWidget *TFMessArt::optionControl(Option option)
{
    const PlanOptions::Position &p = PlanOptions::position(option);
    QWidget *control = nullptr;
    if (p.kind == PlanOptions::Kind::Check) {
        auto *box = new QCheckBox;
        // clicked fires only on user action, not on setChecked, so showing the stored options
        // writes nothing back.
        connect(box, &QCheckBox::clicked, this, [this, option](bool on) { optionClicked(option, on ? 1 : 0); });
        control = box;
    } else {
        auto *buttons = new QButtonGroup(this);
        auto *layout = new QVBoxLayout;
        const QList<TextRef> items = radioItems(option);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton;
            designText(b, items[i]);
            b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(p.name)).arg(i));
            buttons->addButton(b, i);
            layout->addWidget(b);
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, option](int id) { optionClicked(option, id); });
        m_radioGroups.insert(option, buttons);
        // The group box is made unnamed and gets the option's name below, as the check box does.
        control = group(QString(), layout);
    }
    control->setObjectName(QString::fromLatin1(p.name));
    // Only registered here; the caption is set when applyDesignTexts runs.
    for (const DesignCaption &c : kDesignCaptions)
        if (c.option == option)
            designText(control, c.text);
    m_optionControls.insert(option, control);
    return control;
}

QLineEdit *TFMessArt::fieldEdit(const QString &name, const QString &field)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    // TextGraph fields, the axis captions, get 160 pixels, every other field 90.
    edit->setMaximumWidth(field.startsWith(QStringLiteral("TextGraph")) ? 160 : 90);
    // The binding is parented to the edit, so it lives and dies with it and findChild can find it.
    new FieldBinding(m_planView, field, edit);
    return edit;
}

LookupComboBox *TFMessArt::lookupCombo(const QString &name, const QString &lookup)
{
    QString listTable;
    // The list table is the one the plan definition gives for this lookup name; with several
    // definitions of the same name the last wins.
    for (const LookupDef &def : m_planView.definition().lookups) {
        if (def.name == lookup)
            listTable = def.listTable;
    }
    auto *combo = new LookupComboBox(m_planView, lookup, DM->table(listTable));
    combo->setObjectName(name);
    for (const PopupItem &p : kPopups) {
        if (name != QLatin1String(p.combo))
            continue;
        // With ActionsContextMenu a right-click shows the combo's actions as its pop-up menu.
        combo->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *action = new QAction(combo);
        action->setObjectName(QString::fromLatin1(p.item));
        // The item's objectName is captured by value and sent with editorRequested.
        connect(action, &QAction::triggered, this, [this, item = action->objectName()] { emit editorRequested(item); });
        combo->addAction(action);
    }
    // Three combos get their own close-up handlers; any other combo whose lookup name contains
    // Scale, such as LookXScale, LookYScale or LookY2Scale, refreshes the unit labels on close-up.
    if (name == QLatin1String("DBLookupComboBox7"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox7CloseUp);
    else if (name == QLatin1String("DBLookupComboBox12"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox12CloseUp);
    else if (name == QLatin1String("DBLookupComboBox20"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox20CloseUp);
    else if (lookup.contains(QStringLiteral("Scale")))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::unitLabels);
    return combo;
}

// Makes a numbered pair of an edit, EditN, and a vertical scroll bar, UpDownN, used as up-down
// arrows over minimum to maximum, and registers it in m_spins under that number.
TFMessArt::Spin TFMessArt::spin(int number, int minimum, int maximum)
{
    Spin s;
    s.edit = new QLineEdit;
    s.edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    s.edit->setMaximumWidth(60);
    s.upDown = new QScrollBar(Qt::Vertical);
    s.upDown->setObjectName(QStringLiteral("UpDown%1").arg(number));
    s.upDown->setRange(minimum, maximum);
    // Inverted appearance puts the minimum at the bottom of the bar.
    s.upDown->setInvertedAppearance(true);
    s.upDown->setInvertedControls(false);
    s.upDown->setFixedSize(16, s.edit->sizeHint().height());
    // Moving the bar reports the spin number and the new value to spinMoved.
    connect(s.upDown, &QScrollBar::valueChanged, this, [this, number](int v) { spinMoved(number, v); });
    // The pair, not the window's table of pairs: the edit also loses the keyboard while the
    // window is destroyed, after its members are gone.
    connect(s.edit, &QLineEdit::editingFinished, this, [edit = s.edit, upDown = s.upDown] {
        // Text that is not an integer is ignored; an integer goes to the bar, which clamps it,
        // e.g. 500 typed into spin 2 (1 to 40) sets the bar to 40 while the edit keeps 500. The
        // blocker keeps spinMoved from running.
        bool ok = false;
        const int v = edit->text().toInt(&ok);
        if (ok) {
            QSignalBlocker block(upDown);
            upDown->setValue(v);
        }
    });
    m_spins.insert(number, s);
    return s;
}

QLabel *TFMessArt::label(const QString &name, std::optional<TextRef> design)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    if (design)
        designText(l, *design);
    return l;
}

// Records the pair only; nothing is shown until applyDesignTexts runs.
void TFMessArt::designText(QWidget *control, TextRef design)
{
    m_designTexts.emplace_back(control, design);
}

// Sets every recorded caption in the current language by control type: label text, button text
// (check and radio buttons included) or group box title.
void TFMessArt::applyDesignTexts()
{
    for (const auto &[control, design] : m_designTexts) {
        const QString text = design.text();
        if (auto *l = qobject_cast<QLabel *>(control))
            l->setText(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(control))
            b->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(control))
            g->setTitle(text);
    }
    // Frame i gets the frame caption with i + 1 filled in, so the four boxes read 1 to 4.
    for (std::size_t i = 0; i < kFrameOptions.size(); ++i)
        if (auto *box = qobject_cast<QCheckBox *>(m_optionControls.value(kFrameOptions[i])))
            box->setText(msgText(Msg::FrameCaption).arg(i + 1));
}

// Makes a named label that looks like a link: pointing hand, underlined, in the window palette's
// link colour. The action is kept in m_links under the label, and the window filters the label's
// events.
QLabel *TFMessArt::link(const QString &name, const std::function<void()> &action)
{
    auto *l = label(name);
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
