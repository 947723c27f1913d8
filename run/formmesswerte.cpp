// Layout: the point grid on the left; on the right the statistics, the navigator and the
// range fields; the edit and export buttons in a tool bar on top. Every edit follows the
// same protocol: remember the measurement, run the edit, re-read the measurement's record,
// go back to the measurement, re-evaluate the buttons. The columns whose values changed are
// shown anew in place with the values the edit collected as it wrote them, unread, and only
// their cells are repainted and measured for width; deleted points make the grid read its
// rows again. The graph redraws once, after the edit, from the same points.
#include "formmesswerte.h"

#include "controlhint.h"
#include "curvestatistics.h"
#include "exportfilename.h"
#include "framemesswerte.h"
#include "globals.h"
#include "measurementbookmarks.h"
#include "measurementevaluation.h"
#include "messages.h"
#include "pointrange.h"
#include "pointsworkbook.h"
#include "reserveoptions.h"
#include "resultexport.h"
#include "rights.h"
#include "session.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {


// Shown in the display formats of the measurement's fields, which follow the plan's units.
struct StatisticField {
    // Names the TStatMat field whose display text is shown. It also forms the value label's object
    // name ("Stat" + field, e.g. "StatMin") and its key in m_statistics.
    const char *field;
    TextSlot caption;
};

// The order here sets the order of the statistics rows. showStatistics walks the same array to
// fill each value by field name.
constexpr StatisticField statisticFields[] = {
    {"Anzahl", TextSlot::PointCountCaption},      {"Min", TextSlot::MinCaption},
    {"Max", TextSlot::StatisticsMaxCaption},      {"Mittelwert", TextSlot::MeanCaption},
    {"Range", TextSlot::RangeCaption},            {"MaxP", TextSlot::TravelAtMaxCaption},
};

} // namespace

// Controls are built once, here. Texts, colours and window geometry are applied again on every
// show, in showEvent.
TFormMesswerte::TFormMesswerte(TDM &dm, Session &session, StoredEvaluation &evaluation, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_evaluation(evaluation), m_editor(dm.a5, evaluation)
{
    setObjectName(QStringLiteral("FormMesswerte"));
    setMinimumSize(400, 580);
    buildControls();
}

// Returns false without showing anything when the user lacks the EditValues right or openOn fails.
// Otherwise it runs the dialog modally and returns true, whether the user accepted or rejected.
bool TFormMesswerte::ShowFor(qint64 statMatLnr)
{
    if (!CheckRight(rights::EditValues) || !openOn(statMatLnr))
        return false;
    exec();
    return true;
}

// The order matters. The editor's state gives the sample (mainId), which the session must show
// before TStatMat can locate the measurement row by Lnr. Only after that are points, bookmark,
// buttons and statistics read.
bool TFormMesswerte::openOn(qint64 statMatLnr)
{
    // An empty state means the editor has nothing for this Lnr, so nothing is shown and false is
    // returned.
    const auto state = m_editor.state(statMatLnr);
    if (!state)
        return false;
    if (!m_session.showSample(state->mainId) || !m_dm.TStatMat->locate(QStringLiteral("Lnr"), statMatLnr))
        return false;
    // The point table is read for the measurement just located, before the grid moves to its first
    // row.
    m_dm.Table2->refresh();
    // The bookmark lets edits and the back button return TStatMat to this measurement later.
    MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
    ShowHideButt();
    showStatistics();
    m_frame->move(TFrameMesswerte::Move::First);
    // Column widths are fitted once to the freshly read points. After an edit they are only
    // widened (widenColumns).
    m_frame->fitColumns();
    return true;
}

// Visibility of the six zero and correction buttons comes from EditorButtons, given the current
// measurement's state. Without a state, a default-constructed State is used instead.
void TFormMesswerte::ShowHideButt()
{
    const auto state = m_editor.state(currentLnr());
    const EditorButtons shown = EditorButtons::of(state.value_or(MeasuredValuesEditor::State{}), correctionOffered());
    m_zeroY->setVisible(shown.zeroY);
    m_undoZeroY->setVisible(shown.undoZeroY);
    m_zeroX->setVisible(shown.zeroX);
    m_undoZeroX->setVisible(shown.undoZeroX);
    m_correct->setVisible(shown.correct);
    m_undoCorrect->setVisible(shown.undoCorrect);
}

// Escape closes the dialog as rejected. Return or Enter switch the grid to editing and put focus
// in it, so they never press a button. All other keys go to QDialog.
void TFormMesswerte::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_frame->setEditable(true);
        m_frame->grid()->setFocus();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Texts and colours are applied on each show. Geometry comes from the stored settings, never
// smaller than the minimum size. Example: a stored width of 300 against the minimum 400 gives 400,
// and a missing width keeps the current width.
void TFormMesswerte::showEvent(QShowEvent *event)
{
    setTexts();
    m_frame->setUpFrame();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, globals::FormColor);
    setPalette(colours);
    const userforms::Geometry geometry = userforms::readGeometry(userforms::Window::Mes);
    move(geometry.left, geometry.top);
    resize(std::max(geometry.width.value_or(width()), minimumWidth()),
           std::max(geometry.height.value_or(height()), minimumHeight()));
    QDialog::showEvent(event);
}

// Runs for accept and reject alike, so geometry is stored however the dialog closes. Grid editing
// is switched off before the dialog ends.
void TFormMesswerte::done(int result)
{
    userforms::writeGeometry(userforms::Window::Mes,
                             {.height = height(), .top = y(), .width = width(), .left = x()}, isMaximized());
    m_frame->setEditable(false);
    QDialog::done(result);
}

void TFormMesswerte::buildControls()
{
    // The frame shows Table2, the points. It is created first because the delete action and the
    // unit commands attach to its grid.
    m_frame = new TFrameMesswerte(*m_dm.Table2, this);

    auto *tools = new QHBoxLayout;
    // Buttons get only object names here. Captions and hints come from setTexts on each show.
    m_zeroY = addToolButton(QStringLiteral("ToolButton1"));
    m_undoZeroY = addToolButton(QStringLiteral("ToolButton2"));
    m_zeroX = addToolButton(QStringLiteral("ToolButton4"));
    m_undoZeroX = addToolButton(QStringLiteral("ToolButton3"));
    m_correct = addToolButton(QStringLiteral("ToolButton7"));
    m_undoCorrect = addToolButton(QStringLiteral("ToolButton5"));
    m_deletePoint = addToolButton(QStringLiteral("ToolButton19"));
    m_exportWorkbook = addToolButton(QStringLiteral("ToolButton20"));
    m_exportWorkbook->setText(QStringLiteral("xlsx"));
    m_exportText = addToolButton(QStringLiteral("ToolButton21"));
    m_exportText->setText(QStringLiteral("txt"));
    m_print = addToolButton(QStringLiteral("ToolButtonPrint"));
    // This list sets the order of the buttons in the bar; the table in setTexts does not.
    for (QToolButton *button : {m_zeroY, m_undoZeroY, m_zeroX, m_undoZeroX, m_correct, m_undoCorrect,
                                m_deletePoint, m_exportWorkbook, m_exportText, m_print})
        tools->addWidget(button);
    tools->addStretch();

    // Each correction button goes through edit() without an Edit kind, so the default kind
    // applies. The series count reihen() is read at the time of the click.
    connect(m_zeroY, &QToolButton::clicked, this, [this] {
        edit([this](MeasuredValuesEditor &e, qint64 lnr) { return e.zeroY(lnr, reihen()); });
    });
    connect(m_undoZeroY, &QToolButton::clicked, this, [this] {
        edit([this](MeasuredValuesEditor &e, qint64 lnr) { return e.undoZeroY(lnr, reihen()); });
    });
    connect(m_zeroX, &QToolButton::clicked, this, [this] {
        edit([this](MeasuredValuesEditor &e, qint64 lnr) { return e.zeroX(lnr, reihen()); });
    });
    connect(m_undoZeroX, &QToolButton::clicked, this, [this] {
        edit([this](MeasuredValuesEditor &e, qint64 lnr) { return e.undoZeroX(lnr, reihen()); });
    });
    connect(m_correct, &QToolButton::clicked, this, [this] {
        // Correcting and undoing it also take the correction factor from TabSetUp, read at click
        // time.
        edit([this](MeasuredValuesEditor &e, qint64 lnr) { return e.Korrigieren(lnr, reihen(), korrekturFaktor()); });
    });
    connect(m_undoCorrect, &QToolButton::clicked, this, [this] {
        edit([this](MeasuredValuesEditor &e, qint64 lnr) {
            return e.undoKorrigieren(lnr, reihen(), korrekturFaktor());
        });
    });
    connect(m_deletePoint, &QToolButton::clicked, this, &TFormMesswerte::deleteCurrentPoint);
    // With ActionsContextMenu, the grid's right-click menu lists its actions in the order added:
    // delete point, then the X and Y unit commands.
    m_deletePointAction = new QAction(this);
    m_deletePointAction->setObjectName(QStringLiteral("MesswertDelete1"));
    m_frame->grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_frame->grid()->addAction(m_deletePointAction);
    connect(m_deletePointAction, &QAction::triggered, this, &TFormMesswerte::deleteCurrentPoint);
    // The plan editor's unit commands for X and Y; the program opens the unit editor and
    // re-applies the plan's display formats.
    const std::pair<const char *, const char *> unitCommands[] = {{"X 0.000 Format", "Einheitenbearbeiten1"},
                                                                  {"Y 0.000 Format", "N661"}};
    // Each unit action only emits unitEditorRequested with its command name. The dialog does
    // nothing more with it.
    for (const auto &[caption, command] : unitCommands) {
        auto *action = new QAction(QString::fromUtf8(caption), this);
        m_frame->grid()->addAction(action);
        // The command is converted to a QString once, at connect time, and captured by value.
        connect(action, &QAction::triggered, this,
                [this, command = QString::fromLatin1(command)] { emit unitEditorRequested(command); });
    }
    connect(m_exportWorkbook, &QToolButton::clicked, this, &TFormMesswerte::exportWorkbook);
    connect(m_exportText, &QToolButton::clicked, this, &TFormMesswerte::exportValuesText);
    connect(m_print, &QToolButton::clicked, this, &TFormMesswerte::printProtocol);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("StaticText1"));
    m_heading->setAutoFillBackground(true);
    auto *statistics = new QFormLayout;
    // Each value label is registered under its field name in m_statistics so showStatistics can
    // find it. Each caption is kept with its text slot for setTexts.
    for (const StatisticField &field : statisticFields) {
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("Stat") + QLatin1String(field.field));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *caption = new QLabel(this);
        m_captions.emplace_back(caption, field.caption);
        statistics->addRow(caption, value);
        m_statistics[QLatin1String(field.field)] = value;
    }

    auto *navigator = new QHBoxLayout;
    struct MoveButton {
        const char *caption;
        TFrameMesswerte::Move move;
        TextSlot hint;
    };
    // These buttons move the grid's current row. Their hints are set in setTexts.
    const MoveButton moves[] = {
        {"|<", TFrameMesswerte::Move::First, TextSlot::NavigatorFirstHint},
        {"<", TFrameMesswerte::Move::Prior, TextSlot::NavigatorPriorHint},
        {">", TFrameMesswerte::Move::Next, TextSlot::NavigatorNextHint},
        {">|", TFrameMesswerte::Move::Last, TextSlot::NavigatorLastHint}};
    for (const MoveButton &row : moves) {
        auto *button = new QToolButton(this);
        button->setText(QLatin1String(row.caption));
        connect(button, &QToolButton::clicked, this, [this, move = row.move] { m_frame->move(move); });
        navigator->addWidget(button);
        m_moveButtons.emplace_back(button, row.hint);
    }

    m_range = new QGroupBox(this);
    m_range->setObjectName(QStringLiteral("GroupBox1"));
    auto *rangeLayout = new QFormLayout(m_range);
    // Pointers to the member pointers let one loop build both the From and To rows. number 1 and 2
    // gives the names Edit1/UpDown1 and Edit2/UpDown2 and picks rangeCaptions[number - 1].
    const std::pair<QLineEdit **, QSpinBox **> rangeFields[] = {{&m_from, &m_fromSpin}, {&m_to, &m_toSpin}};
    const TextSlot rangeCaptions[] = {TextSlot::RangeFromCaption, TextSlot::RangeToCaption};
    int number = 1;
    for (const auto &[edit, spin] : rangeFields) {
        *edit = new QLineEdit(m_range);
        (*edit)->setObjectName(QStringLiteral("Edit%1").arg(number));
        // A spinner without its own text: its arrows step the number in the edit beside it.
        *spin = new QSpinBox(m_range);
        (*spin)->setObjectName(QStringLiteral("UpDown%1").arg(number));
        (*spin)->setFixedWidth((*spin)->sizeHint().height());
        // The widget pointer is copied so the lambda keeps the edit itself, not a reference into
        // the loop's local array.
        QLineEdit *target = *edit;
        // The spinner overwrites the edit's text; stepping to 5 writes "5". Typing in the edit
        // does not move the spinner.
        connect(*spin, &QSpinBox::valueChanged, target, [target](int value) { target->setText(QString::number(value)); });
        auto *row = new QHBoxLayout;
        row->addWidget(*edit);
        row->addWidget(*spin);
        auto *caption = new QLabel(m_range);
        m_captions.emplace_back(caption, rangeCaptions[number - 1]);
        rangeLayout->addRow(caption, row);
        ++number;
    }
    // The delete-range button sits in the group box below the From and To rows.
    m_deleteRange = new QPushButton(m_range);
    m_deleteRange->setObjectName(QStringLiteral("Panel4"));
    rangeLayout->addRow(m_deleteRange);
    connect(m_deleteRange, &QPushButton::clicked, this, &TFormMesswerte::deleteRange);

    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("BtBack"));
    // Not auto-default, so the back button never becomes the dialog's default button.
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &TFormMesswerte::back);

    // The side panel is capped at 240 px. The grid's stretch factor of 1 gives it all extra width,
    // and the body's factor of 1 gives it the extra height.
    auto *sidePanel = new QWidget(this);
    sidePanel->setMaximumWidth(240);
    auto *side = new QVBoxLayout(sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_heading);
    side->addLayout(statistics);
    side->addLayout(navigator);
    side->addWidget(m_range);
    side->addStretch();
    side->addWidget(m_back);
    auto *body = new QHBoxLayout;
    body->addWidget(m_frame, 1);
    body->addWidget(sidePanel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(body, 1);
}

QToolButton *TFormMesswerte::addToolButton(const QString &name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    return button;
}

void TFormMesswerte::setTexts()
{
    setWindowTitle(uiText(TextSlot::MeasuredValuesHint));
    m_heading->setText(uiText(TextSlot::StatisticsCaption));
    for (const auto &[label, slot] : m_captions)
        label->setText(uiText(slot));
    m_range->setTitle(uiText(TextSlot::PointRangeCaption));
    m_deleteRange->setText(uiText(TextSlot::DeleteRangeButton));
    m_deleteRange->setToolTip(uiText(TextSlot::DeleteRangeHint));
    struct ToolText {
        QToolButton *button;
        std::optional<TextRef> caption;  // none: a file type that needs no translation
        TextRef hint;
    };
    // The correction buttons take Msg texts. The export buttons have no caption, so the "xlsx" and
    // "txt" set in buildControls stay.
    const ToolText tools[] = {
        {m_zeroY, TextSlot::ZeroYButton, TextSlot::ZeroYHint},
        {m_undoZeroY, TextSlot::UndoZeroYButton, TextSlot::UndoZeroYHint},
        {m_undoZeroX, TextSlot::UndoZeroXButton, TextSlot::UndoZeroXHint},
        {m_zeroX, TextSlot::ZeroXButton, TextSlot::ZeroXHint},
        {m_correct, Msg::CorrectionCaption, Msg::CorrectionHint},
        {m_undoCorrect, Msg::UndoCorrectionCaption, Msg::UndoCorrectionHint},
        {m_deletePoint, TextSlot::DeletePointButton, TextSlot::DeletePointButton},
        {m_exportWorkbook, {}, TextSlot::ExportWorkbookHint},
        {m_exportText, {}, TextSlot::ExportTextHint},
        {m_print, Msg::PrintGraphCaption, TextSlot::PrintGraphHint},
    };
    // Only for the export buttons is the hint also passed as the name. The others pass an empty
    // name.
    for (const ToolText &tool : tools) {
        if (tool.caption)
            tool.button->setText(tool.caption->text());
        // A file type is no name: the hint names the export.
        setHintAndName(tool.button, tool.hint.text(), tool.caption ? QString() : tool.hint.text());
    }
    for (const auto &[button, hint] : m_moveButtons)
        setHintAndName(button, uiText(hint));
    m_deletePointAction->setText(uiText(TextSlot::DeletePointButton));
    m_back->setText(uiText(TextSlot::BackButton));
    // Both range edits get the field colour again on each show.
    for (QLineEdit *edit : {m_from, m_to}) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, globals::FieldColor);
        edit->setPalette(colours);
    }
}

// The shared edit protocol. It returns at once when there is no current measurement (Lnr 0) or the
// typed points cannot be posted, so the editor never works past unsaved grid input.
void TFormMesswerte::edit(const std::function<bool(MeasuredValuesEditor &, qint64)> &change, Edit kind)
{
    const qint64 lnr = currentLnr();
    if (lnr == 0 || !postTypedPoints())
        return;
    // The bookmark is stored before the change so refreshAfterChange can bring TStatMat back to
    // this measurement after rereading its row.
    MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
    // The grid stays shown: the change runs within this click, so nobody could see it hidden,
    // and showing it again would repaint every cell in sight instead of the changed ones.
    const bool done = change(m_editor, lnr);
    // Runs whether the change succeeded or not, so grid, buttons and statistics match the stored
    // record either way.
    refreshAfterChange(kind);
    // Columns only grow after an edit; they never shrink.
    m_frame->widenColumns();
    if (!done) {
        // On failure, the evaluation's collected message slots are taken and discarded, so only
        // the editor's error is shown.
        m_evaluation.takeMessageSlots();
        showError(m_editor.lastError());
        return;
    }
    showStatisticsMessages(m_evaluation.takeMessageSlots());
    // For deletions, listeners get pointsDeleted first, then pointsChanged, which every successful
    // edit emits.
    if (kind == Edit::Deletes) {
        emit pointsDeleted(lnr);
        showStatistics();
    }
    emit pointsChanged(lnr);
}

// Posts pending grid input. On failure it shows a5's last error and returns false so the caller
// stops.
bool TFormMesswerte::postTypedPoints()
{
    if (m_dm.Table2->post())
        return true;
    showError(m_dm.a5.lastError());
    return false;
}

// The order is: reread the record, return to the bookmark, reread the points, then buttons and
// statistics from the new record, and finally the grid back to its first row.
void TFormMesswerte::refreshAfterChange(Edit kind)
{
    // The edit changed the measurement's record and its points, nothing else: its record is
    // read again, and its points once, in place where only their values changed.
    m_dm.TStatMat->refreshCurrentRow();
    MeasurementBookmarks::ReadMyMessNrTStatMat(*m_dm.TStatMat);
    // Deletions change the row count, so the whole table is read again. Other edits try
    // showChangedValues and fall back to refreshValues when it returns false.
    if (kind == Edit::Deletes)
        m_dm.Table2->refresh();
    else if (!showChangedValues())
        m_dm.Table2->refreshValues();
    ShowHideButt();
    showStatistics();
    m_frame->move(TFrameMesswerte::Move::First);
}

// Returns false when the editor holds no points or Table2 does not take the values. The caller
// then reads the values again.
bool TFormMesswerte::showChangedValues()
{
    // The grid shows the points in point order, as the edit left them; it takes the columns
    // the edit changed, the others hold what they showed.
    using curvestore::PointColumn;
    const std::vector<CurvePoint> &points = m_editor.points();
    const std::vector<PointColumn> &columns = m_editor.changedColumns();
    QStringList fields;
    for (const PointColumn column : columns)
        fields.append(curvestore::fieldName(column));
    // The callback fills cell (row, field): row indexes points, and field indexes columns in the
    // same order as fields. Example: if changedColumns is {Haerte}, field 0 of row 3 returns
    // points[3].y.
    return !points.empty()
           && m_dm.Table2->takeValues(fields, int(points.size()), [&points, &columns](int row, int field) {
                  const CurvePoint &p = points[std::size_t(row)];
                  // A missing value becomes a null QVariant, so the cell shows empty rather than
                  // 0.
                  const auto number = [](double value, bool missing) { return missing ? QVariant() : QVariant(value); };
                  switch (columns[std::size_t(field)]) {
                  case PointColumn::LaufendeNr: return QVariant(qlonglong(p.laufendeNr));
                  case PointColumn::Tiefe: return number(p.x, p.xMissing);
                  case PointColumn::Haerte: return number(p.y, p.yMissing);
                  case PointColumn::Tiefe2: return number(p.x2, p.x2Missing);
                  case PointColumn::Haerte2: return number(p.y2, p.y2Missing);
                  }
                  // Any column outside the five handled cases gets a null value.
                  return QVariant();
              });
}

void TFormMesswerte::showStatistics()
{
    // The range spinners run from 1 to Anzahl, never below 1. An Anzahl of 0 gives the range 1..1.
    const int anzahl = m_dm.TStatMat->asInt(QStringLiteral("Anzahl"));
    for (QSpinBox *spin : {m_fromSpin, m_toSpin})
        spin->setRange(1, std::max(anzahl, 1));
    for (const StatisticField &field : statisticFields) {
        const QString name = QLatin1String(field.field);
        // Each value is the field's display text, so its format follows that field's display
        // format.
        m_statistics[name]->setText(m_dm.TStatMat->field(name)->displayText(m_dm.TStatMat->value(name)));
    }
}

// Read from the current TabMessArt row each time it is called.
int TFormMesswerte::reihen() const
{
    return m_dm.TabMessArt->asInt(QStringLiteral("Reihen"));
}

double TFormMesswerte::korrekturFaktor() const
{
    return m_dm.TabSetUp->asDouble(QStringLiteral("Korrekturfaktor"));
}

bool TFormMesswerte::correctionOffered() const
{
    return EditorButtons::correctionOffered(m_dm);
}

// A null Lnr converts to 0, which edit treats as no measurement.
qint64 TFormMesswerte::currentLnr() const
{
    return m_dm.TStatMat->value(QStringLiteral("Lnr")).toLongLong();
}

// A key of 0 means there is no current point. The question shows the point's number, not its key.
void TFormMesswerte::deleteCurrentPoint()
{
    const qint64 key = m_frame->currentPointKey();
    if (key == 0)
        return;
    if (!askYesNo(uiText(TextSlot::DeletePointQuestion) + QString::number(m_frame->currentPointNumber())))
        return;
    edit([key](MeasuredValuesEditor &e, qint64 lnr) { return e.deletePoint(lnr, key); }, Edit::Deletes);
}

void TFormMesswerte::deleteRange()
{
    QString error;
    // On unreadable input, parse returns nothing and fills error. A range that parses but is not
    // deletable is dropped without a message.
    const auto range = PointRange::parse(m_from->text(), m_to->text(), error);
    if (!range) {
        showError(error);
        return;
    }
    if (!range->isDeletable())
        return;
    // The question text, then '\r', then "from - to", e.g. "…\r3 - 7".
    if (!askYesNo(uiText(TextSlot::DeleteRangeQuestion) + QLatin1Char('\r') + QString::number(range->from) + QStringLiteral(" - ")
                  + QString::number(range->to)))
        return;
    // The button is hidden while the deletion runs and shown again afterwards. This happens even
    // when the edit fails, since edit always returns normally.
    m_deleteRange->hide();
    edit([range = *range](MeasuredValuesEditor &e, qint64 lnr) { return e.deleteRange(lnr, range); }, Edit::Deletes);
    m_deleteRange->show();
}

// The Export right is checked first. The export folder is read from the settings before the
// proposal is built from it, SkalaID and MessungNr.
void TFormMesswerte::exportWorkbook()
{
    if (!CheckRight(rights::Export))
        return;
    userforms::readExportDir();
    const QString proposal = ExportFileName::proposal(globals::ExportDir, m_dm.Table1->asText(QStringLiteral("SkalaID")),
                                                      m_dm.TStatMat->asText(QStringLiteral("MessungNr")));
    const QString chosen = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveFileTitle), proposal, QStringLiteral("*.xlsx"));
    // An empty path means the save dialog was cancelled: nothing is written and the export folder
    // stays unchanged.
    if (chosen.isEmpty())
        return;
    const QString path = ExportFileName::withExtension(chosen);
    // The chosen file's folder is remembered and stored even if writing the workbook fails later.
    globals::ExportDir = ExportFileName::folderOf(path);
    userforms::writeExportDir();
    // Column titles are Table2's labels for the workbook's fields, in PointsWorkbook::fields
    // order.
    QStringList titles;
    for (const QString &field : PointsWorkbook::fields())
        titles.append(m_dm.Table2->label(field));
    // Typed points are posted before the workbook reads them through a5, so they are included.
    if (!postTypedPoints())
        return;
    const QString error = PointsWorkbook::write(m_dm.a5, currentLnr(), titles, path);
    if (!error.isEmpty())
        showError(error);
}

void TFormMesswerte::exportValuesText()
{
    if (!CheckRight(rights::Export) || !postTypedPoints())
        return;
    // The bookmark is stored and the grid hidden while the export moves TStatMat. The grid is
    // shown again after the bookmark is read back.
    MeasurementBookmarks::StoreMyMessNrTStatMat(*m_dm.TStatMat);
    m_frame->hide();
    resultexport::DatenExportAllClick(m_dm, m_evaluation.plan());
    // The export walks every measurement of the sample.
    MeasurementBookmarks::ReadMyMessNrTStatMat(*m_dm.TStatMat);
    m_frame->show();
}

// Does nothing when no print command has been set.
void TFormMesswerte::printProtocol()
{
    if (m_printCommand)
        m_printCommand();
}

void TFormMesswerte::back()
{
    // TStatMat returns to the bookmarked measurement before the dialog closes as accepted.
    MeasurementBookmarks::ReadMyMessNrTStatMat(*m_dm.TStatMat);
    accept();
}
