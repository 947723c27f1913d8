/*
 * Builds the sample header window, which is a scroll area holding the sample number, a form of
 * eight fixed header fields, five hidden optional panels and the remark memo, all bound to
 * DM->Table1. buildFrame creates the widgets from the Fields and OptionalFields tables.
 * NamedControls then finds them again by object name, so those tables, OptionalPanels and
 * ClickableCaptions must use the same names. When Table1 moves to another row, the number, the
 * memo and the plan list's enabled state are refreshed and sampleChanged is emitted. setUpFrame
 * runs on every show and sets colours, captions taken from the table's labels, and hints. The
 * event filter makes the clickable captions act as links and toggles the memo's scroll bar.
 */
#include "fheadtext.h"

#include "fieldbinding.h"
#include "formmain.h"
#include "globals.h"
#include "lookupcombobox.h"
#include "messages.h"
#include "plaintext.h"
#include "planrow.h"
#include "requiredchild.h"
#include "samplelimits.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "windowplacement.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The smallest window size. The constructor places and sizes the window at exactly this, and
// resizeEvent grows it back to it.
constexpr int HeadTextMinWidth = 630;
constexpr int HeadTextMinHeight = 370;

// A header field: its control, caption label, field and, for a lookup, its list table.
struct HeaderField {
    const char *control;
    const char *caption;
    const char *captionText;
    const char *field;
    const char *listTable;   // nullptr: an edit
    bool readOnly = false;
};

// These are the form rows in display order. A non-null listTable makes a LookupComboBox that lists
// that table and is bound to `field`. A null listTable makes a line edit bound to `field`. Datum
// and Zeit are shown read-only.
const std::array<HeaderField, 8> Fields{{
    {"EditDatum", "Label4", "Datum", "Datum", nullptr, true},
    {"DBEdit1", "Label5", "Zeit", "Zeit", nullptr, true},
    {"DBLookupComboBox5", "Label8", "Pr\u00fcfplan", "LookMessArt", "MessArt"},
    {"EditChargenNr", "Label7", "Charge", "ChargenNr", nullptr},
    {"DBLookupComboBox1", "Label2", "Kunde", "LookKunde", "Kunde"},
    {"DBLookupComboBox2", "Label3", "Skala", "LookupSkala", "SKALLIST"},
    {"DBLookupComboBox4", "Label27", "Urteil", "LookUrteil", "UrteilTxt"},
    {"EditBemerk", "Label9", "Bemerkung", "Bemerk", nullptr},
}};

// The optional fields, one panel each, in the order of TFHeadText::OptionalPanels.
const std::array<HeaderField, 5> OptionalFields{{
    {"EditAbteilung", "LabelAbteilung", "Abteilung", "Abteilung", nullptr},
    {"EditLieferant", "LabelLieferant", "Lieferant", "Lieferant", nullptr},
    {"EditLieferschein", "LabelLieferschein", "Lieferschein", "Lieferschein", nullptr},
    {"EditBehandlung", "LabelBehandlung", "Behandlung", "Behandlung", nullptr},
    {"DBLookupComboBox6", "LabelLookBezeichnung", "Bezeichnung", "LookBezeichnung", "Bezeichnung"},
}};

// Captions that open an editor, with the hint that says which. They are the only road to
// these editors from the header, so they look like links.
struct ClickableCaption {
    const char *name;
    Msg hint;
};
// Each name must be a label built in buildFrame: Label1 is made there directly and the others are
// captions from Fields. NamedControls looks each one up with requiredChild.
constexpr std::array<ClickableCaption, 5> ClickableCaptions{{
    {"Label1", Msg::HeaderOpensNewSample},
    {"Label8", Msg::HeaderOpensPlanEditor},
    {"Label2", Msg::HeaderOpensCustomers},
    {"Label3", Msg::HeaderOpensScales},
    {"Label27", Msg::HeaderOpensVerdictTexts},
}};

// Every control is bound to a field of DM->Table1. A line edit posts the sample row through
// postOrTell each time editing finishes. Its lambda holds the table by reference, so Table1 must
// outlive the edit. The object name is set from f.control so that the later lookups by name find
// the control.
QWidget *makeControl(const HeaderField &f, QWidget *parent)
{
    Table &samples = *DM->Table1;
    QWidget *control = nullptr;
    if (f.listTable) {
        control = new LookupComboBox(samples, QString::fromLatin1(f.field), DM->table(QString::fromLatin1(f.listTable)), parent);
    } else {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(f.readOnly);
        new FieldBinding(samples, QString::fromLatin1(f.field), edit);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [&samples] { postOrTell(samples); });
        control = edit;
    }
    control->setObjectName(QString::fromLatin1(f.control));
    return control;
}

QLabel *makeCaption(const HeaderField &f, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(f.captionText), parent);
    label->setObjectName(QString::fromLatin1(f.caption));
    return label;
}

// When hovered, a caption is underlined and blue. Otherwise the underline is removed and the text
// takes globals::LabelFontColor, or black when that colour is not valid.
void setCaptionLook(QLabel *label, bool hovered)
{
    QFont font = label->font();
    font.setUnderline(hovered);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue)
                                               : globals::LabelFontColor.isValid() ? globals::LabelFontColor
                                                                                   : QColor(Qt::black));
    label->setPalette(pal);
}

} // namespace

// The controls the header labels, shows or hides after building it.
struct TFHeadText::NamedControls {
    explicit NamedControls(const TFHeadText &header);

    QLabel &sampleCaption;  // Label1
    std::array<QLabel *, Fields.size()> fieldCaptions;
    std::array<QLabel *, OptionalFields.size()> optionalCaptions;
    std::array<QFrame *, OptionalPanels.size()> optionalPanels;
    std::array<QLabel *, ClickableCaptions.size()> clickableCaptions;
    QWidget &unitList;  // DBLookupComboBox6
};

// Every member is resolved by object name, so this may only run once buildFrame has created and
// parented all rows and panels. buildFrame constructs it as its last building step.
TFHeadText::NamedControls::NamedControls(const TFHeadText &header)
    : sampleCaption(requiredChild<QLabel>(header, QStringLiteral("Label1"))),
      unitList(requiredChild<QWidget>(header, QStringLiteral("DBLookupComboBox6")))
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        fieldCaptions[i] = &requiredChild<QLabel>(header, QLatin1String(Fields[i].caption));
    for (std::size_t i = 0; i < OptionalFields.size(); ++i)
        optionalCaptions[i] = &requiredChild<QLabel>(header, QLatin1String(OptionalFields[i].caption));
    for (std::size_t i = 0; i < OptionalPanels.size(); ++i)
        optionalPanels[i] = &requiredChild<QFrame>(header, QLatin1String(OptionalPanels[i]));
    for (std::size_t i = 0; i < ClickableCaptions.size(); ++i)
        clickableCaptions[i] = &requiredChild<QLabel>(header, QLatin1String(ClickableCaptions[i].name));
}

// Building comes first because the constructor's lookups and the minimum size both need the
// finished widget tree.
TFHeadText::TFHeadText(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FHeadText"));
    buildFrame();
    setMinimumSize(HeadTextMinWidth, HeadTextMinHeight);
    // The header keeps its place; its size is always the smallest one.
    placeWindow(*this, userforms::Window::ST, QSize(HeadTextMinWidth, HeadTextMinHeight));
    resize(HeadTextMinWidth, HeadTextMinHeight);
}

TFHeadText::~TFHeadText() = default;

void TFHeadText::buildFrame()
{
    // The window keeps its one size; when the shown fields need more height than it has,
    // they scroll instead of being squeezed over one another.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("ScrollContent"));
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    auto *top = new QHBoxLayout;
    // Named Label1, so it is both the sample-number caption in NamedControls and the first
    // clickable caption, the one that opens a new sample.
    auto *numberCaption = new QLabel(QStringLiteral("Skala  ID"), this);
    numberCaption->setObjectName(QStringLiteral("Label1"));
    // Shows the current sample's SkalaID. The rowChanged handler and showEvent both refill it.
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAlignment(Qt::AlignCenter);
    QFont big = DBText1->font();
    big.setPointSize(18);
    big.setBold(true);
    DBText1->setFont(big);
    top->addWidget(numberCaption);
    top->addWidget(DBText1, 1);
    layout->addLayout(top);

    auto *form = new QFormLayout;
    for (const HeaderField &f : Fields)
        form->addRow(makeCaption(f, this), makeControl(f, this));
    layout->addLayout(form);
    // Each panel is named OptionalPanels[i] and holds OptionalFields[i], so showOptionalField(i)
    // shows or hides exactly that field's caption and control. Every panel starts hidden.
    for (std::size_t i = 0; i < OptionalFields.size(); ++i) {
        auto *panel = new QFrame(this);
        panel->setObjectName(QString::fromLatin1(OptionalPanels[i]));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(makeCaption(OptionalFields[i], panel));
        row->addWidget(makeControl(OptionalFields[i], panel), 1);
        panel->hide();
        layout->addWidget(panel);
    }
    MemoBemerkung = new QPlainTextEdit(this);
    MemoBemerkung->setObjectName(QStringLiteral("MemoBemerkung"));
    // The memo starts without a vertical scroll bar. The filter on its viewport, which is the
    // widget that receives the mouse events, toggles the bar on double-click.
    MemoBemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoBemerkung->viewport()->installEventFilter(this);
    layout->addWidget(MemoBemerkung, 1);
    scroll->setWidget(content);

    // The lookups below, including the ones inside NamedControls, need every control to exist
    // already as a child of this window.
    m_named = std::make_unique<const NamedControls>(*this);
    EditDatum = &requiredChild<QLineEdit>(*this, QStringLiteral("EditDatum"));
    DBEdit1 = &requiredChild<QLineEdit>(*this, QStringLiteral("DBEdit1"));
    EditChargenNr = &requiredChild<QLineEdit>(*this, QStringLiteral("EditChargenNr"));
    EditBemerk = &requiredChild<QLineEdit>(*this, QStringLiteral("EditBemerk"));
    DBLookupComboBox5 = &requiredChild<LookupComboBox>(*this, QStringLiteral("DBLookupComboBox5"));
    // Only the plan list copies plan limits when it closes. The customer, scale and unit lists
    // just ask for the measurement list.
    connect(DBLookupComboBox5, &LookupComboBox::closeUp, this, &TFHeadText::DBLookupComboBox5CloseUp);
    for (const char *name : {"DBLookupComboBox1", "DBLookupComboBox2", "DBLookupComboBox6"})
        connect(&requiredChild<LookupComboBox>(*this, QLatin1String(name)), &LookupComboBox::closeUp, this,
                &TFHeadText::measurementListRequested);
    for (QLabel *caption : m_named->clickableCaptions) {
        caption->setCursor(Qt::PointingHandCursor);
        caption->installEventFilter(this);
    }

    Table &samples = *DM->Table1;
    // On each row change the plan list is enabled only while the sample is unmeasured, so a
    // measured sample's plan cannot be changed here. sampleChanged is not emitted while the
    // application is closing.
    connect(&samples, &Table::rowChanged, this, [this, &samples] {
        DBText1->setText(samples.asText(QStringLiteral("SkalaID")));
        showMemo();
        DBLookupComboBox5->setEnabled(!sampleMeasured());
        if (!globals::isSet(globals::AppClosing))
            emit sampleChanged();
    });
    // A change of the TStatMat row redraws the main window's graph, but only while that window
    // exists and is visible and the application is not closing.
    connect(DM->TStatMat, &Table::rowChanged, this, [] {
        if (!globals::isSet(globals::AppClosing) && FormMain && FormMain->isVisible())
            FormMain->ShowGraph();
    });
    // m_showingMemo is true while showMemo loads the text, so text loaded from the table is not
    // written back to Komentar as an edit.
    connect(MemoBemerkung, &QPlainTextEdit::textChanged, this, [this, &samples] {
        if (!m_showingMemo)
            samples.setValue(QStringLiteral("Komentar"), MemoBemerkung->toPlainText());
    });
}

// The flag brackets setPlainText because that call fires textChanged, whose handler would
// otherwise store the text it just read.
void TFHeadText::showMemo()
{
    m_showingMemo = true;
    MemoBemerkung->setPlainText(DM->Table1->asText(QStringLiteral("Komentar")));
    m_showingMemo = false;
}

// A sample counts as measured when Datum is not null and LookMessArt has text. For example, a new
// sample with a plan but no date is not measured, so its plan can still be chosen.
bool TFHeadText::sampleMeasured() const
{
    const Table &s = *DM->Table1;
    return !s.isNull(QStringLiteral("Datum")) && !s.asText(QStringLiteral("LookMessArt")).isEmpty();
}

// The sample row is posted first, and if posting fails nothing else happens and no signal is sent.
// When PlanRow finds the plan of the sample's MessArtCode, SampleLimits copies that plan's row
// into TabMArtSkal. Both signals are emitted even when no plan row was found.
void TFHeadText::DBLookupComboBox5CloseUp()
{
    Table &samples = *DM->Table1;
    if (!samples.post())
        return;
    if (PlanRow chosen(*DM); chosen.show(samples.value(QStringLiteral("MessArtCode"))))
        SampleLimits::copyFromPlan(*DM->TabMArtSkal, chosen.row());
    emit sampleChanged();
    emit measurementListRequested();
}

// Indices outside 0..4 are ignored, for example -1 or 5.
void TFHeadText::showOptionalField(int index, bool shown)
{
    if (index >= 0 && index < int(OptionalPanels.size()))
        m_named->optionalPanels[std::size_t(index)]->setVisible(shown);
}

void TFHeadText::setUpFrame()
{
    // Line edits, combo boxes and plain-text edits get FieldColor as their base colour. When
    // FieldColor is not valid they keep their current palette.
    for (auto *control : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
            || qobject_cast<QPlainTextEdit *>(control)) {
            if (!globals::FieldColor.isValid())
                continue;
            QPalette pal = control->palette();
            pal.setColor(QPalette::Base, globals::FieldColor);
            control->setPalette(pal);
        }
    }
    // DBText1 keeps its own look, and every other label gets the non-hovered caption look.
    for (QLabel *label : findChildren<QLabel *>())
        if (label != DBText1)
            setCaptionLook(label, false);
    // Captions in the current language: the display labels of their fields.
    const Table &samples = *DM->Table1;
    m_named->sampleCaption.setText(samples.label(QStringLiteral("SkalaID")));
    for (std::size_t i = 0; i < Fields.size(); ++i)
        m_named->fieldCaptions[i]->setText(samples.label(QString::fromLatin1(Fields[i].field)));
    for (std::size_t i = 0; i < OptionalFields.size(); ++i)
        m_named->optionalCaptions[i]->setText(samples.label(QString::fromLatin1(OptionalFields[i].field)));
    setWindowTitle(samples.label(QStringLiteral("SkalaID")));
    for (std::size_t i = 0; i < ClickableCaptions.size(); ++i) {
        QLabel *caption = m_named->clickableCaptions[i];
        caption->setToolTip(msgText(ClickableCaptions[i].hint));
        caption->setAccessibleDescription(msgText(ClickableCaptions[i].hint));
    }
    // Only the remark edit and the unit list get these hints; the clickable captions got theirs in
    // the loop above.
    EditBemerk->setToolTip(plaintext::hint(uiText(TextSlot::SampleRemarkHint)));
    m_named->unitList.setToolTip(plaintext::hint(uiText(TextSlot::UnitCaption) + u'\n' + uiText(TextSlot::EditListHint)));
}

void TFHeadText::showEvent(QShowEvent *event)
{
    // The window background is filled only when MainFormColor is valid; otherwise the default
    // background stays.
    if (globals::MainFormColor.isValid()) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, globals::MainFormColor);
        setPalette(pal);
    }
    setUpFrame();
    // Fills the number, memo and plan state the same way the rowChanged handler does, so the
    // window is correct when it is shown.
    DBText1->setText(DM->Table1->asText(QStringLiteral("SkalaID")));
    showMemo();
    DBLookupComboBox5->setEnabled(!sampleMeasured());
    QWidget::showEvent(event);
}

// A resize below the minimum is grown back in each dimension, for example 500×400 becomes 630×400.
void TFHeadText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() < HeadTextMinWidth || height() < HeadTextMinHeight)
        resize(std::max(width(), HeadTextMinWidth), std::max(height(), HeadTextMinHeight));
}

// A double-click on the memo's viewport switches the scroll bar between always on and always off.
// Only labels are handled beyond that. Every event is passed on, because the filter always returns
// false.
bool TFHeadText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoBemerkung->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const bool on = MemoBemerkung->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn;
        MemoBemerkung->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        return false;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return false;
    switch (event->type()) {
    case QEvent::Enter: setCaptionLook(label, true); break;
    case QEvent::Leave: setCaptionLook(label, false); break;
    // The signal carries the caption's object name, for example "Label8" for the plan editor.
    case QEvent::MouseButtonRelease: emit captionClicked(label->objectName()); break;
    default: break;
    }
    return false;
}
