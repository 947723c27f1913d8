/*
 * A tool window that lists the samples of m_dm.Table1 in a three-column grid beside a panel of
 * range edits and commands, and narrows that list to what the edits describe. The edit texts go
 * through sampleselection::build into a filter that the session shows. The list print, the text
 * export and the deletion of the selection each apply that filter first, so they act on what the
 * edits say and not on the grid as it stood. Clicks in the grid fill the edits, and a title click
 * reorders the table. Deletions run inside a DeletionScope that disables the controls, shows
 * progress and lets Esc stop a long deletion. Closing is refused while one runs; otherwise it
 * clears the edits and resets the selection.
 */
#include "formauswahl.h"

#include "archiveexport.h"
#include "bididbnavigator.h"
#include "controlhint.h"
#include "exportfile.h"
#include "exportfilename.h"
#include "fieldgridmodel.h"
#include "globals.h"
#include "listeall.h"
#include "messages.h"
#include "navigatorhints.h"
#include "plaintext.h"
#include "rights.h"
#include "sampledeletion.h"
#include "sampleselection.h"
#include "session.h"
#include "shortdate.h"
#include "suspendupdates.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"
#include "waitloop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Fixed pixel width of the left panel; the grid gets the rest, since it is added to the row layout
// with stretch 1.
constexpr int PanelWidth = 330;

// Field names of the grid's columns in display order; the cell-click and title-click handlers tell
// columns apart by these names through the model's fieldName, and the Datum column gets the
// short-date delegate.
const QStringList GridColumns{QStringLiteral("SkalaID"), QStringLiteral("Datum"), QStringLiteral("ChargenNr")};

// The edits of the date range (double click puts today there) and of the sample-number range
// (filled by clicks on sample numbers).
constexpr int DateFrom = 0;
constexpr int DateTo = 1;
// Edit i sits in layout row 1 + i / 2 and column 1 + i % 2, so each even index is a row's lower
// bound and the next odd index its upper bound; NumberTo = 3 lands in row 2, column 2.
constexpr int NumberFrom = 2;
constexpr int NumberTo = 3;
constexpr int BatchFrom = 4;
constexpr int BatchTo = 5;

// A command button with its caption and hint.
struct CommandButton {
    // A pointer to a member of the window, so one table can create the button (this->*row.button =
    // button) and find it again later to caption it.
    QToolButton *TFormAuswahl::*button;
    const char *name;
    TextRef caption;
    TextRef hint;
    // Connected to the button's clicked signal in buildWindow.
    void (TFormAuswahl::*command)();
};

// Read by buildWindow to create and connect the buttons, in this top-to-bottom order, and by
// setCaptions on each show; the ToolButton6 caption set from here is overwritten right after by a
// longer one.
const CommandButton CommandButtons[] = {
    {&TFormAuswahl::ToolButton4, "ToolButton4", TextSlot::ArchiveListButton, TextSlot::ArchiveListHint,
     &TFormAuswahl::ButtonListeDruckenClick},
    {&TFormAuswahl::ToolButton2, "ToolButton2", TextSlot::ArchiveTextExportButton, TextSlot::ArchiveTextExportHint,
     &TFormAuswahl::Datenexport1Click},
    {&TFormAuswahl::ToolButton13, "ToolButton13", Msg::SpreadsheetExportCaption, Msg::ArchiveSpreadsheetHint,
     &TFormAuswahl::ToolButton13Click},
    {&TFormAuswahl::ToolButton6, "ToolButton6", TextSlot::ArchiveDeleteSampleButton, TextSlot::ArchiveDeleteSampleHint,
     &TFormAuswahl::ToolButton6Click},
    {&TFormAuswahl::ToolButton5, "ToolButton5", TextSlot::ArchiveDeleteSelectionButton,
     TextSlot::ArchiveDeleteSelectionHint, &TFormAuswahl::Button1DeleteClick},
};

void setBackground(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // An invalid colour leaves the palette alone, so a colour that is not set keeps the style's
    // default.
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    // Without auto fill, a plain widget does not paint its Window role, and the colour would not
    // show.
    widget->setAutoFillBackground(true);
}

// The grid shows dates as the date edits take them, so a date read there can be typed as seen.
class ShortDateDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Values that do not convert to a valid date, such as a null cell, keep the default display.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const QDate date = value.toDate();
        return date.isValid() ? shortdate::text(date) : QStyledItemDelegate::displayText(value, locale);
    }
};

QToolButton *commandButton(const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Expanding horizontally, every command button takes the full panel width.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Minimum time between two served calls of the deletion's progress callback.
constexpr qint64 ProgressIntervalMs = 40;

} // namespace

// While a deletion runs: busy cursor, the window's controls disabled (Esc still reaches the
// window), the curve points' views quiet, the progress shown. Ends on every path.
struct TFormAuswahl::DeletionScope {
    DeletionScope(TFormAuswahl &window, int steps)
        : window(window)
        , quietPoints(*window.m_dm.Table2)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        window.m_deleting = true;
        window.m_content->setEnabled(false);
        // The disabled content cannot hold focus, so focus moves to the window itself, where
        // keyPressEvent catches Esc.
        window.setFocus();
        window.ProgressBar1->setRange(0, steps);
        // The range runs 0..steps and starts at 1, so the bar shows movement before the first
        // sample goes; the single deletion passes 2 steps and sets 2 when done.
        window.ProgressBar1->setValue(1);
        window.ProgressBar1->show();
        // While the samples go, the columns keep their widths, and fit the samples left once
        // at the end.
        window.fitColumns(false);
        window.repaint();
    }
    ~DeletionScope()
    {
        // Columns are fitted again only when the window is visible, matching hideEvent, which
        // leaves them unfitted.
        window.fitColumns(window.isVisible());
        window.m_deleting = false;
        window.m_content->setEnabled(true);
        window.ProgressBar1->hide();
        // The status bar only carries the cancelling message shown by FormKeyDown, so it goes with
        // the scope.
        window.StatusBar1->hide();
        QApplication::restoreOverrideCursor();
    }
    DeletionScope(const DeletionScope &) = delete;
    DeletionScope &operator=(const DeletionScope &) = delete;

    TFormAuswahl &window;
    // Held for the scope's whole lifetime; as the last member it is destroyed only after the
    // destructor's body has re-enabled the controls.
    SuspendUpdates quietPoints;
};

// StrongFocus lets the window itself take focus, which DeletionScope relies on.
TFormAuswahl::TFormAuswahl(TDM &dm, Session &session, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
    , m_session(session)
{
    setObjectName(QStringLiteral("FormAuswahl"));
    setFocusPolicy(Qt::StrongFocus);
    buildWindow();
    // The captions follow the field labels of a language switch.
    connect(&dm, &TDM::labelsChanged, this, [this] {
        if (isVisible())
            setCaptions();
    });
}

void TFormAuswahl::buildWindow()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QWidget(m_content);
    panel->setObjectName(QStringLiteral("PanelLeft"));
    panel->setFixedWidth(PanelWidth);

    GroupBox1 = new QGroupBox(panel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *criteria = new QGridLayout(GroupBox1);
    m_fromLabel = new QLabel(GroupBox1);
    m_toLabel = new QLabel(GroupBox1);
    criteria->addWidget(m_fromLabel, 0, 1);
    criteria->addWidget(m_toLabel, 0, 2);
    for (int i = 0; i < sampleselection::EditCount; ++i) {
        auto *edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QLatin1String(sampleselection::Edits[std::size_t(i)].name));
        // The window filters each edit's events, so eventFilter can catch double clicks on the
        // date edits.
        edit->installEventFilter(this);
        edits[std::size_t(i)] = edit;
        criteria->addWidget(edit, 1 + i / 2, 1 + i % 2);
    }
    for (int row = 0; row < int(m_rowLabels.size()); ++row) {
        auto *label = new QLabel(GroupBox1);
        // The buddy is the row's lower-bound edit (index 2 * row), so the label's mnemonic focuses
        // the "from" edit.
        label->setBuddy(edits[std::size_t(2 * row)]);
        m_rowLabels[std::size_t(row)] = label;
        criteria->addWidget(label, 1 + row, 0);
    }

    ToolButton1 = commandButton("ToolButton1", panel);
    connect(ToolButton1, &QToolButton::clicked, this, &TFormAuswahl::ButtAuswahlClick);
    auto *commands = new QVBoxLayout;
    commands->setSpacing(2);
    for (const CommandButton &row : CommandButtons) {
        QToolButton *button = commandButton(row.name, panel);
        this->*row.button = button;
        connect(button, &QToolButton::clicked, this, row.command);
        commands->addWidget(button);
    }

    // setArchiveList enables it once a list is given.
    ToolButton4->setEnabled(false);  // until it has its list

    DBNavigator1 = new TBiDiDBNavigator(panel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(m_dm.Table1);
    // Samples are deleted only through the commands that check the right and ask first.
    using B = TBiDiDBNavigator::Button;
    for (B hidden : {B::Insert, B::Delete, B::Edit, B::Post, B::Cancel})
        DBNavigator1->setButtonVisible(hidden, false);

    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    BtBack = new QPushButton(panel);
    BtBack->setObjectName(QStringLiteral("BtBack"));
    // Not auto-default, so the Enter key in the dialog does not press the back button.
    BtBack->setAutoDefault(false);
    connect(BtBack, &QPushButton::clicked, this, &TFormAuswahl::ButtSchliessClick);

    auto *left = new QVBoxLayout(panel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(GroupBox1);
    left->addWidget(ToolButton1);
    left->addSpacing(8);
    left->addLayout(commands);
    left->addSpacing(8);
    left->addWidget(DBNavigator1);
    left->addStretch(1);
    left->addWidget(ProgressBar1);
    left->addWidget(BtBack);

    DBGrid2 = new QTableView(m_content);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    m_model = new FieldGridModel(*m_dm.Table1, GridColumns, this);
    DBGrid2->setModel(m_model);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->setItemDelegateForColumn(int(GridColumns.indexOf(QStringLiteral("Datum"))), new ShortDateDelegate(DBGrid2));
    // The columns start out unfitted; showEvent switches fitting on.
    fitColumns(false);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    linkGridToCursor(*DBGrid2, *m_dm.Table1);
    // The clicked index is split into row and column for DBGrid2CellClick.
    connect(DBGrid2, &QTableView::clicked, this,
            [this](const QModelIndex &index) { DBGrid2CellClick(index.row(), index.column()); });
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormAuswahl::DBGrid2TitleClick);

    auto *columns = new QHBoxLayout(m_content);
    columns->addWidget(panel);
    columns->addWidget(DBGrid2, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Shown only while a cancelled deletion winds down.
    StatusBar1->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_content, 1);
    layout->addWidget(StatusBar1);
}

void TFormAuswahl::showEvent(QShowEvent *event)
{
    // Fitted before FormShow maximises the window, so the first layout already measures the
    // contents.
    fitColumns(true);
    FormShow();
    QDialog::showEvent(event);
}

void TFormAuswahl::hideEvent(QHideEvent *event)
{
    fitColumns(false);
    QDialog::hideEvent(event);
}

void TFormAuswahl::fitColumns(bool fit)
{
    // Fitted to their contents, the columns measure the texts of up to a thousand rows after
    // every change of the samples, which the hidden window has no need of.
    DBGrid2->horizontalHeader()->setSectionResizeMode(fit ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
}

void TFormAuswahl::FormShow()
{
    setCaptions();
    // Captions and colours are applied on every show, so changed settings or texts take effect the
    // next time the window opens.
    setColours();
    // Maximised and centred; without a window manager the screen's size stands in for it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormAuswahl::setCaptions()
{
    const Table &samples = *m_dm.Table1;
    setWindowTitle(uiText(TextSlot::ArchiveTitle));
    GroupBox1->setTitle(plaintext::caption(uiText(TextSlot::ArchiveCriteriaGroup)));
    m_fromLabel->setText(uiText(TextSlot::RangeFromHeader));
    m_toLabel->setText(uiText(TextSlot::RangeToHeader));
    // Each row of edits is captioned by the label of the field it bounds.
    for (int row = 0; row < int(m_rowLabels.size()); ++row)
        m_rowLabels[std::size_t(row)]->setText(
            samples.label(QLatin1String(sampleselection::Edits[std::size_t(2 * row)].field)));
    ToolButton1->setText(plaintext::caption(uiText(TextSlot::ArchiveApplyButton)));
    setHintAndName(ToolButton1, uiText(TextSlot::ArchiveApplyHint));
    for (const CommandButton &row : CommandButtons) {
        QToolButton *button = this->*row.button;
        button->setText(plaintext::caption(row.caption.text()));
        setHintAndName(button, row.hint.text());
    }
    // The single deletion names what it deletes: "<number label> / delete".
    ToolButton6->setText(plaintext::caption(samples.label(QStringLiteral("SkalaID")) + QStringLiteral(" / ")
                                            + uiText(TextSlot::ArchiveDeleteSampleButton)));
    setHintAndName(ToolButton6, uiText(TextSlot::ArchiveDeleteSampleHint), ToolButton6->text());
    BtBack->setText(plaintext::caption(uiText(TextSlot::BackButton)));
    SetNavigatorHints(*DBNavigator1);
}

void TFormAuswahl::setColours()
{
    setBackground(this, QPalette::Window, globals::FormColor);
    for (QLineEdit *edit : edits)
        setBackground(edit, QPalette::Base, globals::FieldColor);
    m_model->setBackground(globals::FieldColor);
    setBackground(DBGrid2, QPalette::Base, globals::FieldColor);
    QPalette titles = DBGrid2->horizontalHeader()->palette();
    // Only valid colours replace the header's palette roles; the others keep the style's defaults.
    if (globals::FormColor.isValid())
        titles.setColor(QPalette::Button, globals::FormColor);
    if (globals::TitleFontColor.isValid())
        titles.setColor(QPalette::ButtonText, globals::TitleFontColor);
    DBGrid2->horizontalHeader()->setPalette(titles);
}

bool TFormAuswahl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == edits[DateFrom])
            Edit1DblClick();
        else if (watched == edits[DateTo])
            Edit2DblClick();
    }
    // The base result is returned, so the edit still receives the double click after today's date
    // is put in.
    return QDialog::eventFilter(watched, event);
}

void TFormAuswahl::putToday(QLineEdit *edit)
{
    edit->setText(shortdate::text(QDate::currentDate()));
}

void TFormAuswahl::Edit1DblClick()
{
    putToday(edits[DateFrom]);
}

void TFormAuswahl::Edit2DblClick()
{
    putToday(edits[DateTo]);
}

bool TFormAuswahl::ButtAuswahlClick()
{
    // Returns true only when the filter is built and shown; the list print, text export and
    // selection deletion stop on false.
    sampleselection::Texts texts;
    for (int i = 0; i < sampleselection::EditCount; ++i)
        texts[std::size_t(i)] = edits[std::size_t(i)]->text();
    const sampleselection::Result selection = sampleselection::build(texts);
    if (!selection.ok()) {
        // badDate indexes the edit whose text is not a date; the warning quotes that text and
        // today's date as an example of the format, and focus goes back to the edit.
        QLineEdit *bad = edits[std::size_t(selection.badDate)];
        showWarning(msgText(Msg::NotADate)
                        .arg(bad->text().trimmed(), shortdate::text(QDate::currentDate())));
        bad->setFocus();
        return false;
    }
    if (!m_session.showSelection(selection.filter)) {
        showError(m_dm.a5.lastError());
        return false;
    }
    return true;
}

void TFormAuswahl::setArchiveList(TListeAll *list)
{
    m_list = list;
    // A null list disables the list button again.
    ToolButton4->setEnabled(list != nullptr);
}

void TFormAuswahl::ButtonListeDruckenClick()
{
    // The list is shown only when the edits' selection could be applied.
    if (ButtAuswahlClick())
        ListeAuswahlClick();
}

void TFormAuswahl::ListeAuswahlClick()
{
    if (!m_list)
        return;
    m_list->preview(this);
    m_session.showFirstSample();
}

void TFormAuswahl::Datenexport1Click()
{
    // The file is chosen before the selection is applied, so cancelling the dialog leaves the grid
    // as it was.
    if (!CheckRight(rights::Export))
        return;
    QString file = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveFileTitle), QDir::currentPath(),
                                                          QStringLiteral("*.txt"));
    if (file.isEmpty())
        return;
    // A name without a suffix gets ".txt", so "batch" becomes "batch.txt", while "batch.csv" is
    // kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    if (!ButtAuswahlClick())
        return;
    QString error;
    // The result of replace becomes the error, and an empty string counts as success;
    // showFirstSample runs on both paths before any message.
    if (const std::optional<QByteArray> lines = archiveexport::textLines(*m_dm.Table1, m_dm.a5, QLocale(), &error))
        error = exportfile::replace(file, *lines);
    m_session.showFirstSample();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    showMessage(uiText(TextSlot::ArchiveExportDone) + QLatin1Char('\n') + file);
}

void TFormAuswahl::ToolButton13Click()
{
    if (!CheckRight(rights::Export))
        return;
    userforms::readExportDir();
    // The proposed name is the current sample's SkalaID made into a valid file name, in the export
    // folder read from the user settings; unlike the text export, the edits' selection is not
    // applied first.
    const QString proposal = QDir(globals::ExportDir)
                                 .filePath(MakeValidFileName(m_dm.Table1->asText(QStringLiteral("SkalaID")))
                                           + QStringLiteral(".xlsx"));
    const QString chosen = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveFileTitle), proposal,
                                                                  QStringLiteral("Excel (*.xlsx)"));
    if (chosen.isEmpty())
        return;
    const QString file = ExportFileName::withExtension(chosen);
    // The folder of the chosen file is stored back, so the next spreadsheet export proposes it.
    globals::ExportDir = ExportFileName::folderOf(file);
    userforms::writeExportDir();
    if (const std::optional<QString> error = archiveexport::writeSpreadsheet(*m_dm.Table1, file))
        showError(*error);
}

void TFormAuswahl::ToolButton6Click()
{
    Table &samples = *m_dm.Table1;
    // Needs an open table with a current sample and the deletion right; the question quotes that
    // sample's SkalaID.
    if (!samples.isOpen() || samples.isEmpty() || !CheckRight(rights::DeleteSamples))
        return;
    const QString question = QStringLiteral(" \"") + samples.asText(QStringLiteral("SkalaID")) + QStringLiteral(" \":  ")
        + uiText(TextSlot::DeleteSampleQuestion);
    if (!askYesNo(question))
        return;
    SampleDeletion::Outcome outcome;
    {
        // The outcome is kept outside the block, so the scope ends and the controls come back
        // before any message box opens.
        const DeletionScope scope(*this, 2);
        outcome = SampleDeletion(samples, m_dm.a5).deleteCurrent();
        ProgressBar1->setValue(2);
    }
    if (outcome.failed())
        showError(outcome.error);
    else
        showMessage(uiText(TextSlot::ArchiveDeletionDone));
}

void TFormAuswahl::Button1DeleteClick()
{
    Table &samples = *m_dm.Table1;
    if (!samples.isOpen() || !CheckRight(rights::DeleteSamples))
        return;
    // Two confirmations are needed, and either No stops the command before the selection is
    // applied.
    if (!askYesNo(uiText(TextSlot::DeleteSelectionQuestion)) || !askYesNo(uiText(TextSlot::DeleteAllDataConfirm)))
        return;
    // Cleared before the deletion starts, so an Esc from an earlier run does not stop this one.
    m_cancelRequested = false;
    if (!ButtAuswahlClick())
        return;
    SampleDeletion::Outcome outcome;
    {
        // rowCount + 1 steps with deleted + 1 as the value, so for 100 samples the bar runs 0..101
        // and shows 51 after 50 deletions.
        const DeletionScope scope(*this, samples.rowCount() + 1);
        // The bar and the window's events are served after the first sample and then at most
        // every ProgressIntervalMs: the bar still moves, and a deletion of many small samples
        // is not spent repainting it.
        QElapsedTimer sinceServed;
        outcome = SampleDeletion(samples, m_dm.a5).deleteAll([this, &sinceServed](int deleted) {
            // The first call always serves, because the timer is not yet started; after that a
            // call within 40 ms returns true without touching the bar.
            if (sinceServed.isValid() && !sinceServed.hasExpired(ProgressIntervalMs))
                return true;
            sinceServed.start();
            ProgressBar1->setValue(deleted + 1);
            // Esc reaches the window here; it stops the deletion after this sample.
            QCoreApplication::processEvents();
            // Returning false ends the deletion after the current sample, either on Esc or on a
            // quit request.
            return !m_cancelRequested && !WaitLoop::quitRequested();
        });
    }
    if (outcome.failed())
        showError(outcome.error);
    else
        showMessage(uiText(TextSlot::ArchiveDeletionDone));
    // Called after the scope has ended, so done is no longer blocked by m_deleting and clears the
    // edits and the selection.
    accept();
}

void TFormAuswahl::ButtSchliessClick()
{
    // QDialog turns the close into reject, which runs done.
    close();
}

void TFormAuswahl::DBGrid2CellClick(int row, int column)
{
    const QString field = m_model->fieldName(column);
    const QVariant value = m_model->data(m_model->index(row, column), Qt::EditRole);
    if (field == QLatin1String("SkalaID")) {
        // The first click sets the start of the range, a click on another sample its end.
        const QString number = value.toString();
        QLineEdit *from = edits[NumberFrom];
        QLineEdit *to = edits[NumberTo];
        if (from->text().isEmpty())
            from->setText(number);
        if (!from->text().isEmpty() && to->text().isEmpty() && from->text() != number)
            to->setText(number);
    } else if (field == QLatin1String("Datum")) {
        // A date click sets only the lower bound of the date range.
        edits[DateFrom]->setText(shortdate::text(value.toDate()));
    } else if (field == QLatin1String("ChargenNr")) {
        // A batch click sets both bounds, so the selection takes that one batch.
        edits[BatchFrom]->setText(value.toString());
        edits[BatchTo]->setText(value.toString());
    }
}

void TFormAuswahl::DBGrid2TitleClick(int column)
{
    const bool byDate = m_model->fieldName(column) == QLatin1String("Datum");
    // The Datum column orders by "Datup" and any other column by "ISkalaID".
    m_dm.Table1->setOrder(byDate ? QStringLiteral("Datup") : QStringLiteral("ISkalaID"));
}

void TFormAuswahl::keyPressEvent(QKeyEvent *event)
{
    // Esc is caught before QDialog, whose own handling would reject the window, and goes to
    // FormKeyDown.
    if (event->key() == Qt::Key_Escape) {
        FormKeyDown(event->key());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormAuswahl::FormKeyDown(int key)
{
    if (key != Qt::Key_Escape)
        return;
    if (!m_deleting) {
        close();
        return;
    }
    // The flag is read by the deletion callback the next time it is served, so the stop takes
    // effect within about one interval.
    m_cancelRequested = true;
    StatusBar1->show();
    StatusBar1->showMessage(msgText(Msg::ArchiveCancelling));
    // Painted at once, because events are only processed when the callback is served.
    repaint();
}

void TFormAuswahl::done(int result)
{
    // The deletion loop runs inside this window; it ends by itself after Esc.
    if (m_deleting)
        return;
    // The edits are cleared so the next show starts empty; the selection is reset to a default
    // Predicate only while the table is open, and a failure is reported but the window still
    // closes.
    for (QLineEdit *edit : edits)
        edit->clear();
    if (m_dm.Table1->isOpen() && !m_session.showSelection(Predicate()))
        showError(m_dm.a5.lastError());
    QDialog::done(result);
}
