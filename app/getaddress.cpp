// Options and protocol header over SetUpSt. Each option box is one row of a table: its
// position in Reserve, captions, whether this window writes it, and the value a hidden
// panel forces.
#include "getaddress.h"

#include "fieldbinding.h"
#include "globals.h"
#include "messages.h"
#include "plaintext.h"
#include "reserveoptions.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

// Edits the protocol header fields and the option check boxes of the open set-up record. The
// header edits are bound to their set-up fields on the first Prepare that finds the table open.
// Each option box reads, and when written also writes, the digit of the Reserve text at its row's
// position. A user toggle of a written box rewrites the digits of all written boxes and posts the
// record. Showing the dialog applies the texts, sets which panels show, loads the boxes and the
// logo. Closing is refused while archive zipping is on without a folder; otherwise it stores the
// options and the database file path.
constexpr int EditWidth = 280;
const QString ReserveField = QStringLiteral("Reserve");
constexpr int MinimumReserveLength = 10;
const QString LogoFile = QStringLiteral("logo.bmp");

// Always panels keep their constructor visibility. BeforeFirstShow panels start visible, and each
// showEvent hides them. AfterFirstShow panels start hidden, and each showEvent shows them.
// WhenCorrectionAllowed follows KorrAllowed in Prepare.
enum class Shown { Always, BeforeFirstShow, AfterFirstShow, WhenCorrectionAllowed };

struct Box {
    // The constructor stores each created box through this member pointer, so every later loop
    // reaches the box as this->*box.
    QCheckBox *TGetAddress::*box;
    const char *name;
    int position;
    TextRef caption;
    std::vector<TextSlot> hint; // one line each
    Shown shown;
    std::optional<bool> whileHidden;  // the value a hidden panel forces
    bool written = true;              // false: another window owns the position
};

// The table is built once, on the first call, and its order is the order of the boxes in the
// layout.
const std::vector<Box> &boxes()
{
    static const std::vector<Box> rows = {
        {&TGetAddress::HintsYN, "HintsYN", ReserveOptions::HintsPosition, TextSlot::HintsOption, {}, Shown::Always, {}},
        {&TGetAddress::AutoExportYN, "AutoExportYN", ReserveOptions::AutoExportPosition, TextSlot::AutoExportOption, {},
         Shown::Always, {}},
        {&TGetAddress::MotorYN, "MotorYN", ReserveOptions::MotorPosition, TextSlot::MotorConnectedOption, {},
         Shown::BeforeFirstShow, false, false},
        {&TGetAddress::AutoZipYN, "AutoZipYN", 4, TextSlot::ArchiveZipOption,
         {TextSlot::ArchiveZipHint1, TextSlot::ArchiveZipHint2, TextSlot::ArchiveZipHint3}, Shown::BeforeFirstShow, {}},
        {&TGetAddress::LogoYN, "LogoYN", ReserveOptions::LogoPosition, TextSlot::LogoOption, {TextSlot::LogoHint}, Shown::Always, {}},
        {&TGetAddress::ShowMax, "ShowMax", ReserveOptions::ShowMaxPosition, TextSlot::ShowMaxOption, {TextSlot::ShowMaxHint},
         Shown::Always, true},
        {&TGetAddress::InvertX, "InvertX", ReserveOptions::InvertXPosition, Msg::InvertXOption, {}, Shown::BeforeFirstShow, {}},
        {&TGetAddress::StartSortDate, "StartSortDate", 8, TextSlot::StartSortDateOption, {TextSlot::StartSortDateHint},
         Shown::BeforeFirstShow, {}},
        {&TGetAddress::KorrekturYN, "KorrekturYN", 12, Msg::CorrectionOption, {}, Shown::WhenCorrectionAllowed, false},
        {&TGetAddress::Laborfunktionen, "Laborfunktionen", ReserveOptions::LabFunctionsPosition, TextSlot::LabFunctionsOption,
         {TextSlot::LabFunctionsHint1, TextSlot::LabFunctionsHint2}, Shown::AfterFirstShow, true},
    };
    return rows;
}

// One edit of the protocol header: its control, field and label source.
struct HeaderEdit {
    const char *name;
    const char *field;
    const char *customerField;  // label: the display label of this Kunde field
    // Used only when customerField is null.
    std::optional<TextSlot> label;
    bool shown = true;
};

// The index of each row here matches m_headerRows, which bind and applyTexts reach by the same
// index.
const HeaderEdit HeaderEdits[] = {
    {"EditFirma", "Firma1", "Firma", {}},
    {"EditFirma2", "Firma2", "Textzeile", {}},
    {"EditStrasse", "Strasse", "Strasse", {}},
    {"EditStadt", "Stadt", "Ort", {}},
    {"DBEdit1", "Messgeraet", nullptr, TextSlot::InstrumentCaption, false},
    {"DBEditMessprotokollTitel", "MessprotokollTitel", nullptr, TextSlot::ProtocolTitleLabel},
    {"DBEdit2", "MessprotokollTitel2", nullptr, TextSlot::ProtocolSubtitleLabel},
};

} // namespace

TGetAddress::TGetAddress(QWidget *parent)
    : QDialog(parent)
    , Logo(new QLabel(this))
    , Edit1(new QLineEdit(this))
    , BtBack(new QPushButton(this))
{
    setObjectName(QStringLiteral("GetAddress"));
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->hide();
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    BtBack->setObjectName(QStringLiteral("BtBack"));
    BtBack->setAutoDefault(false);

    auto *header = new QFormLayout;
    for (const HeaderEdit &row : HeaderEdits) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(row.name));
        edit->setMinimumWidth(EditWidth);
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(row.name) + QStringLiteral("Label"));
        header->addRow(label, edit);
        if (!row.shown)
            header->setRowVisible(edit, false);
        m_headerRows.push_back({label, edit});
    }

    auto *options = new QVBoxLayout;
    for (const Box &row : boxes()) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QLatin1String(row.name) + QStringLiteral("Panel"));
        auto *box = new QCheckBox(panel);
        box->setObjectName(QLatin1String(row.name));
        this->*row.box = box;
        auto *panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->addWidget(box);
        options->addWidget(panel);
        // AfterFirstShow panels start hidden; all others start visible.
        panel->setVisible(row.shown != Shown::AfterFirstShow);
        // MotorYN is not written, so toggling it never changes the stored digits.
        if (row.written)
            connect(box, &QCheckBox::toggled, this, [this] {
                // Prepare sets the boxes under m_loading; without this guard each setChecked would
                // rewrite and post the record halfway through loading.
                if (!m_loading)
                    HintsYNExit();
            });
    }
    // LogoYN has two handlers, and Qt calls them in connection order: the options are written
    // first, then the logo is shown or hidden.
    connect(LogoYN, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            ShowLogo();
    });

    auto *folder = new QWidget(this);
    folder->setObjectName(QStringLiteral("Panel3"));
    auto *folderLayout = new QHBoxLayout(folder);
    folderLayout->addWidget(Edit1);
    // The folder panel stays hidden, yet done still reads Edit1.
    folder->hide();

    m_headerCaption = new QLabel(this);
    m_headerCaption->setObjectName(QStringLiteral("Label5"));
    m_optionsCaption = new QLabel(this);
    m_optionsCaption->setObjectName(QStringLiteral("Label9"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headerCaption);
    layout->addLayout(header);
    layout->addWidget(m_optionsCaption);
    layout->addLayout(options);
    layout->addWidget(Logo);
    layout->addWidget(folder);
    layout->addWidget(BtBack, 0, Qt::AlignRight);
    // accept runs through the overridden done, so the close check and the save apply to this
    // button too.
    connect(BtBack, &QPushButton::clicked, this, &QDialog::accept);
}

// Null when DM or TabSetUp is missing or the table is closed; each caller then does nothing.
Table *TGetAddress::setup() const
{
    return DM && DM->TabSetUp && DM->TabSetUp->isOpen() ? DM->TabSetUp : nullptr;
}

// The constructor made each box a child of its own row panel, so visibility is judged on that
// panel.
QWidget *TGetAddress::panel(const QCheckBox *box) const
{
    return box->parentWidget();
}

// m_bound makes sure each header field is bound only once for each dialog.
void TGetAddress::bind(Table &setupTable)
{
    m_bound = true;
    for (std::size_t i = 0; i < std::size(HeaderEdits); ++i)
        new FieldBinding(setupTable, QLatin1String(HeaderEdits[i].field), m_headerRows[i].edit);
}

void TGetAddress::Prepare()
{
    Table *record = setup();
    if (!record)
        return;
    if (!m_bound)
        bind(*record);
    const bool correction = globals::isSet(globals::KorrAllowed);
    panel(KorrekturYN)->setVisible(correction);
    QString reserve = record->asText(ReserveField);
    // A string too short to hold the options is started afresh with every option off.
    if (reserve.size() < MinimumReserveLength) {
        reserve = QString(ReserveOptions::Length, u'0');
        record->edit();
        record->setValue(ReserveField, reserve);
        postOrTell(*record);
    }
    m_loading = true;
    for (const Box &row : boxes()) {
        QCheckBox *box = this->*row.box;
        // Any nonzero digit counts as checked.
        box->setChecked(ReserveOptions::digitAt(reserve, row.position) != 0);
        // A hidden panel's forced value overrides the stored digit, so Prepare must run after
        // visibility is settled.
        if (panel(box)->isHidden() && row.whileHidden)
            box->setChecked(*row.whileHidden);
    }
    m_loading = false;
}

void TGetAddress::HintsYNExit()
{
    Table *record = setup();
    if (!record)
        return;
    // The text is read afresh, so positions that no written box covers, such as the motor
    // position, keep their stored digits.
    QString reserve = record->asText(ReserveField);
    for (const Box &row : boxes())
        if (row.written)
            reserve = ReserveOptions::withDigit(reserve, row.position, (this->*row.box)->isChecked() ? 1 : 0);
    record->edit();
    record->setValue(ReserveField, reserve);
    postOrTell(*record);
}

void TGetAddress::ShowLogo()
{
    // Unchecking only hides the logo; the digit itself was already written by the first toggled
    // handler.
    if (!LogoYN->isChecked()) {
        Logo->hide();
        return;
    }
    // logo.bmp is looked up in the program folder.
    const QImage image(QDir(globals::AppDir).filePath(LogoFile));
    if (image.isNull()) {
        showWarning(uiText(TextSlot::LogoMissing));
        // The box is unchecked under m_loading, so its handlers do not run again; the options are
        // then written explicitly.
        m_loading = true;
        LogoYN->setChecked(false);
        m_loading = false;
        HintsYNExit();
        Logo->hide();
        return;
    }
    // The image is scaled to fit within 200 by 80 pixels, keeping its proportions.
    Logo->setPixmap(QPixmap::fromImage(image).scaled(QSize(200, 80), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Logo->show();
}

void TGetAddress::applyTexts()
{
    setWindowTitle(uiText(TextSlot::CompanyAddressCommand));
    BtBack->setText(uiText(TextSlot::BackButton));
    m_headerCaption->setText(uiText(TextSlot::ProtocolHeaderCaption));
    m_optionsCaption->setText(uiText(TextSlot::OptionsCaption));
    // Labels taken from the customer table stay empty while TabKunde is missing.
    const Table *customers = DM ? DM->TabKunde : nullptr;
    for (std::size_t i = 0; i < std::size(HeaderEdits); ++i) {
        const HeaderEdit &row = HeaderEdits[i];
        m_headerRows[i].label->setText(
            row.customerField ? (customers ? customers->label(QLatin1String(row.customerField)) : QString())
                              : uiText(*row.label));
    }
    for (const Box &row : boxes()) {
        QCheckBox *box = this->*row.box;
        box->setText(row.caption.text());
        QStringList hint;
        for (TextSlot slot : row.hint)
            hint.append(uiText(slot));
        // The hint lines are joined by newlines; a row without hint slots gets the hint of an
        // empty text.
        box->setToolTip(plaintext::hint(hint.join(u'\n')));
    }
    // An invalid FormColor leaves the dialog's palette as it is.
    if (globals::FormColor.isValid()) {
        QPalette form = palette();
        form.setColor(QPalette::Window, globals::FormColor);
        setPalette(form);
    }
}

void TGetAddress::showEvent(QShowEvent *event)
{
    // The texts, then the panel visibility, then Prepare, so that the forced values see the new
    // visibility, then the logo from the loaded LogoYN.
    applyTexts();
    for (const Box &row : boxes())
        if (row.shown == Shown::BeforeFirstShow || row.shown == Shown::AfterFirstShow)
            panel(this->*row.box)->setVisible(row.shown == Shown::AfterFirstShow);
    // The folder edit is refreshed from the current database file each time the dialog shows.
    Edit1->setText(globals::DatabaseFile);
    Prepare();
    ShowLogo();
    QDialog::showEvent(event);
}

bool TGetAddress::FormCloseQuery()
{
    // Returning false keeps the dialog open.
    if (AutoZipYN->isChecked() && Edit1->text().isEmpty()) {
        showWarning(uiText(TextSlot::ArchiveFolderMissing));
        return false;
    }
    return true;
}

void TGetAddress::done(int result)
{
    // Both accept and reject pass through here, so no close path skips the check or the save.
    if (!FormCloseQuery())
        return;
    // A correction box whose panel is hidden is never stored as on.
    if (panel(KorrekturYN)->isHidden())
        KorrekturYN->setChecked(false);
    HintsYNExit();
    // The folder panel shows the database file; closing keeps it as the one the next start
    // opens. An empty edit never blanks the stored path.
    if (!Edit1->text().isEmpty()) {
        globals::DatabaseFile = Edit1->text();
        userforms::writeDatabaseFile();
    }
    QDialog::done(result);
    // The signal comes only after the dialog has closed and the options have been written.
    emit optionsClosed();
}
