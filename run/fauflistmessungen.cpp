/*
 * Builds and drives the measurement list window over DM->TStatMat. It holds the start button, the
 * ID and remark edits bound to fields, a two-button navigator, delete and export buttons, three
 * large-value panels and a grid. It follows a RunCommand, which disables the window while a run
 * works and restores it afterwards, and a Session, whose plan changes trigger ColorMAx and
 * ChangeAllParams. ColorMAx is the central refresh: when the sample's plan is shown it sets grid
 * columns, panels, captions and the start hint from the plan, otherwise it clears the large
 * values. NamedControls finds children by object name, so it must be built after buildWindow.
 */
#include "fauflistmessungen.h"

#include "bididbnavigator.h"
#include "controlhint.h"
#include "fieldbinding.h"
#include "formmain.h"
#include "globals.h"
#include "measurementbookmarks.h"
#include "measurementgridmodel.h"
#include "measurementrecords.h"
#include "messages.h"
#include "motorservice.h"
#include "navigatorhints.h"
#include "plaintext.h"
#include "requiredchild.h"
#include "reserveoptions.h"
#include "resultexport.h"
#include "rights.h"
#include "runcommand.h"
#include "session.h"
#include "table.h"
#include "tdm.h"
#include "texthelpers.h"
#include "userdialogs.h"
#include "userformssettings.h"
#include "windowplacement.h"
#include "xlsxexport.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using O = PlanOptions::Option;

constexpr int MeasurementListMinWidth = 434;
constexpr int MeasurementListMinHeight = 372;
// The navigator is made two buttons wide, because only First and Last stay visible.
constexpr int NavigatorButtonWidth = 28;
// The large-value panels: never lower than this; the value's font grows with the panel.
constexpr int MinPanelHeight = 56;
// The value's point size is the panel height divided by this: a 56-pixel panel gets 35 points.
constexpr double PanelHeightPerPoint = 1.6;

// Rights of the list's commands.
constexpr int RightMeasure = 1;
// The delete right is checked only after the user has answered the question.
constexpr int RightDelete = 7;
// Checked before the save dialog opens.
constexpr int RightExport = 11;

// The main result by the plan's ActiveField: the value shown large, its plan caption and
// (for the first four) its limits.
struct MainResult {
    // StatMat field shown in the main panel.
    const char *field;
    const char *caption;
    // Null for the last three entries: those captions get no limits bracket.
    const char *lower;
    const char *upper;
    // When set, the unit comes from the X scale's ScaleXTxt instead of the plan's LookYScale.
    bool xUnit;
};
// Indexed by the clamped ActiveField. For example, 3 shows Ein with EinYL/EinYU, and 9 is clamped
// to 6, Ausx.
constexpr std::array<MainResult, 7> MainResults{{
    {"Max", "LabMax", "MaxL", "MaxU", false},
    {"Mittelwert", "LabMid", "MidL", "MidU", false},
    {"Min", "LabMin", "MinL", "MinU", false},
    {"Ein", "LabEinY", "EinYL", "EinYU", false},
    {"Einx", "LabEinX", nullptr, nullptr, true},
    {"Aus", "LabAusY", nullptr, nullptr, false},
    {"Ausx", "LabAusX", nullptr, nullptr, true},
}};

// Captions of the measurement's statistics fields: plan caption, else the UI text slot.
struct StatCaption {
    const char *field;
    const char *caption;
    // Used when no plan caption is set and the second channel is off.
    TextSlot standard;
};
constexpr std::array<StatCaption, 3> StatCaptions{{{"Max", "LabMax", TextSlot::MaxCaption},
                                                  {"Min", "LabMin", TextSlot::MinCaption},
                                                  {"Mittelwert", "LabMid", TextSlot::MeanCaption}}};
// Captions (none: the caption is a symbol or name that stays) and hints of the tool buttons.
struct ToolText {
    const char *name;
    std::optional<Msg> caption;
    TextRef hint;
    // When set, the hint text also becomes the button's name.
    bool namedByHint = false;  // the caption is a file type, not a name of the command
};
// The order must match toolButtons in NamedControls, which is filled index by index.
const ToolText ToolTexts[] = {
    {"ToolButtonStop", {}, TextSlot::MotorStopButtonHint},
    {"ToolButtonZero", {}, TextSlot::MotorZeroButtonHint},
    {"SpeedButton5", {}, TextSlot::DeleteMeasurementHint},
    {"SpeedButton4", {}, Msg::ExportMeasurementsHint, true},
    {"SpeedButton1", Msg::ListExportCaption, Msg::ListExportHint},
    {"SpeedButton2", Msg::BatchViewCaption, Msg::BatchViewHint},
    {"SpeedButton3", Msg::OverlayCaption, Msg::OverlayHint},
    {"SpeedButton8", Msg::CurveAnalysisCaption, Msg::CurveAnalysisHint},
    {"SpeedButton6", Msg::SeriesStatisticsCaption, Msg::SeriesStatisticsHint},
};

// The switch fields get their plan caption with no unit.
constexpr std::array<std::pair<const char *, const char *>, 4> SwitchCaptions{
    {{"Ein", "LabEinY"}, {"Aus", "LabAusY"}, {"Einx", "LabEinX"}, {"Ausx", "LabAusX"}}};

// Fields of the spreadsheet export: always, or by a plan option.
struct ExportField {
    const char *field;
    // An empty option means the field is always exported.
    std::optional<O> option;
};
// These are the candidate fields; exportFields returns them in the table's own order.
const std::array<ExportField, 14> ExportFields{{
    {"MainID", {}}, {"MessungNr", {}}, {"Datum", {}}, {"Zeit", {}}, {"LookupPruefer", {}}, {"IDNummer", {}},
    {"Bemerkung", {}}, {"Max", O::CheckMAX}, {"Mittelwert", O::CheckMid}, {"Min", O::CheckMin},
    {"Ein", O::CheckEinY}, {"Aus", O::CheckAusY}, {"Einx", O::CheckEinX}, {"Ausx", O::CheckAusX},
}};

QColor verdictColour(int code)
{
    // 1 paints green, 2 red, and any other code the field colour.
    switch (code) {
    case 1: return QColor(Qt::green);
    case 2: return QColor(Qt::red);
    default: return globals::FieldColor;
    }
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    // Auto fill is needed for the Window colour to be painted. An invalid colour becomes white.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour.isValid() ? colour : QColor(Qt::white));
    widget->setPalette(pal);
}

// `value` is returned through the reference. `labels` names the caption, unit and percent labels
// in that order, and the value gets the stretch.
QFrame *bigValuePanel(QWidget *parent, const char *name, QLabel *&value, const std::array<const char *, 3> &labels)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    auto *layout = new QHBoxLayout(panel);
    auto *caption = new QLabel(panel);
    caption->setObjectName(QString::fromLatin1(labels[0]));
    value = new QLabel(panel);
    value->setAlignment(Qt::AlignCenter);
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    auto *unit = new QLabel(panel);
    unit->setObjectName(QString::fromLatin1(labels[1]));
    auto *percent = new QLabel(panel);
    percent->setObjectName(QString::fromLatin1(labels[2]));
    layout->addWidget(caption);
    layout->addWidget(value, 1);
    layout->addWidget(unit);
    layout->addWidget(percent);
    return panel;
}

} // namespace

// The controls the list labels, shows or wires after building it.
struct TFAuflistMessungen::NamedControls {
    explicit NamedControls(const TFAuflistMessungen &list);

    // Filled in the constructor body, in ToolTexts order.
    std::array<QToolButton *, std::size(ToolTexts)> toolButtons;  // in the order of ToolTexts
    QToolButton &batchView;
    QToolButton &overlay;
    QToolButton &curveAnalysis;
    QToolButton &seriesStatistics;
    QLabel &idCaption;
    QLabel &remarkCaption;
    QAction &listExportItem;
    QAction &exportAllItem;
    // The captions, unit and percent labels of the large-value panels.
    QLabel &mainCaption;
    QLabel &mainUnit;
    QLabel &mainPercent;
    QLabel &secondCaption;
    QLabel &secondUnit;
    QLabel &secondPercent;
};

// Each reference is a lookup by object name, so every child must already exist when this runs.
TFAuflistMessungen::NamedControls::NamedControls(const TFAuflistMessungen &list)
    : batchView(requiredChild<QToolButton>(list, QStringLiteral("SpeedButton2"))),
      overlay(requiredChild<QToolButton>(list, QStringLiteral("SpeedButton3"))),
      curveAnalysis(requiredChild<QToolButton>(list, QStringLiteral("SpeedButton8"))),
      seriesStatistics(requiredChild<QToolButton>(list, QStringLiteral("SpeedButton6"))),
      idCaption(requiredChild<QLabel>(list, QStringLiteral("LabelIDNummer"))),
      remarkCaption(requiredChild<QLabel>(list, QStringLiteral("LabelBemerkung"))),
      listExportItem(requiredChild<QAction>(list, QStringLiteral("Liste1"))),
      exportAllItem(requiredChild<QAction>(list, QStringLiteral("AlleMessreihenmitMesswerten1"))),
      mainCaption(requiredChild<QLabel>(list, QStringLiteral("Label2"))),
      mainUnit(requiredChild<QLabel>(list, QStringLiteral("Label4"))),
      mainPercent(requiredChild<QLabel>(list, QStringLiteral("Label7"))),
      secondCaption(requiredChild<QLabel>(list, QStringLiteral("Label3"))),
      secondUnit(requiredChild<QLabel>(list, QStringLiteral("Label1"))),
      secondPercent(requiredChild<QLabel>(list, QStringLiteral("Label8")))
{
    // Button names come from ToolTexts, so both lists stay in one order.
    for (std::size_t i = 0; i < std::size(ToolTexts); ++i)
        toolButtons[i] = &requiredChild<QToolButton>(list, QLatin1String(ToolTexts[i].name));
}

TFAuflistMessungen::TFAuflistMessungen(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FAuflistMessungen"));
    // The window is built first, then its named children are collected, then the size and
    // placement are applied.
    buildWindow();
    m_named = std::make_unique<const NamedControls>(*this);
    setMinimumSize(MeasurementListMinWidth, MeasurementListMinHeight);
    placeWindow(*this, userforms::Window::AM, kLargestWindowSize);
    // The three panels share one height; the value panel's own stored height leads.
    setPanelHeight(userforms::readPanelHeights().label);
}

// Defined here, where NamedControls is complete, because the unique_ptr's deleter needs the
// complete type.
TFAuflistMessungen::~TFAuflistMessungen() = default;

QToolButton *TFAuflistMessungen::addButton(QToolBar *bar, const char *name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    bar->addWidget(button);
    return button;
}

void TFAuflistMessungen::buildWindow()
{
    // DM->TStatMat must exist before the window is built.
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *startPanel = new QVBoxLayout;
    ButtonStart = new QToolButton(this);
    ButtonStart->setObjectName(QStringLiteral("ButtonStart"));
    ButtonStart->setText(QStringLiteral("START"));
    ButtonStart->setMinimumSize(110, 60);
    connect(ButtonStart, &QToolButton::clicked, this, &TFAuflistMessungen::NeueMessrMessenClick);
    startPanel->addWidget(ButtonStart);
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    // Motion is stopped and zeroed from the motor window; these two stay without a command.
    addButton(ToolBar2, "ToolButtonStop", QStringLiteral("STOP"));
    addButton(ToolBar2, "ToolButtonZero", QStringLiteral("ZERO"));
    startPanel->addWidget(ToolBar2);
    top->addLayout(startPanel);

    auto *fields = new QFormLayout;
    EditIDNummer = new QLineEdit(this);
    EditIDNummer->setObjectName(QStringLiteral("EditIDNummer"));
    EditBemerkung = new QLineEdit(this);
    EditBemerkung->setObjectName(QStringLiteral("EditBemerkung"));
    // The caption labels get the names NamedControls looks for.
    for (auto [edit, caption] : {std::pair{EditIDNummer, "LabelIDNummer"}, std::pair{EditBemerkung, "LabelBemerkung"}}) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(caption));
        fields->addRow(label, edit);
    }
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    Table &measurements = *DM->TStatMat;
    DBNavigator = new TBiDiDBNavigator(bar);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    for (int b = 0; b < TBiDiDBNavigator::ButtonCount; ++b) {
        const auto button = TBiDiDBNavigator::Button(b);
        // Only First and Last are shown, which matches the two-button width below.
        DBNavigator->setButtonVisible(button, button == TBiDiDBNavigator::Button::First
                                                  || button == TBiDiDBNavigator::Button::Last);
    }
    DBNavigator->setFixedWidth(2 * NavigatorButtonWidth);
    DBNavigator->setDataSource(&measurements);
    bar->addWidget(DBNavigator);
    // The delete button and the grid's menu item run the same command.
    connect(addButton(bar, "SpeedButton5", QStringLiteral("\u2716")), &QToolButton::clicked, this,
            &TFAuflistMessungen::MessreiheDelClick);
    connect(addButton(bar, "SpeedButton4", QStringLiteral("XLSX")), &QToolButton::clicked, this, &TFAuflistMessungen::SpeedButton4Click);
    // The list export as text; its pop-up menu (right click) offers it again and the export
    // with every point.
    QToolButton *listExport = addButton(bar, "SpeedButton1", {});
    listExport->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The exports of the current sample, on its plan.
    const auto exportList = [] { resultexport::DatenExportListeStatMat(*DM, planSnapshotOf(*DM->TabMessArt)); };
    connect(listExport, &QToolButton::clicked, this, exportList);
    const std::pair<const char *, std::function<void()>> exportItems[] = {
        {"Liste1", exportList}, {"AlleMessreihenmitMesswerten1", [] { resultexport::DatenExportAllClick(*DM, planSnapshotOf(*DM->TabMessArt)); }}};
    for (const auto &[name, command] : exportItems) {
        auto *item = new QAction(listExport);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, command);
        listExport->addAction(item);
    }
    // The batch view, multi-curve overlay, single-curve analysis and series statistics come
    // with the evaluation windows; each button stays disabled until its command is set.
    for (const char *name : {"SpeedButton2", "SpeedButton3", "SpeedButton8", "SpeedButton6"})
        addButton(bar, name, {})->setEnabled(false);
    fields->addRow(bar);
    top->addLayout(fields, 1);
    layout->addLayout(top);

    for (auto [edit, field] : {std::pair{EditIDNummer, "IDNummer"}, std::pair{EditBemerkung, "Bemerkung"}}) {
        // Each edit is bound to its StatMat field, posted when editing ends, and watched for
        // focus.
        new FieldBinding(measurements, QString::fromLatin1(field), edit);
        connect(edit, &QLineEdit::editingFinished, this, [&measurements] { postOrTell(measurements); });
        edit->installEventFilter(this);
    }

    Panel4 = bigValuePanel(this, "Panel4", DBText1, {"Label2", "Label4", "Label7"});
    Panel7 = bigValuePanel(this, "Panel7", DBText2, {"Label3", "Label1", "Label8"});
    Panel8 = bigValuePanel(this, "Panel8", DBText3, {"Label5", "Label6", "Label9"});
    // Panel8 is built hidden. It still follows setPanelHeight and the verdict colours.
    Panel8->hide();
    for (QFrame *panel : {Panel4, Panel7, Panel8})
        layout->addWidget(panel);
    // A double click on the main value resets every panel to the minimum height.
    DBText1->installEventFilter(this);

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The grid model reads the same table the edits and the navigator use.
    m_model = new MeasurementGridModel(measurements, this);
    m_model->setBackground(globals::FieldColor);
    DBGrid2->setModel(m_model);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFAuflistMessungen::titleClicked);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFAuflistMessungen::showPlanCopy);
    // The grid menu offers the graph window's values command.
    Messwerte1 = new QAction(DBGrid2);
    Messwerte1->setObjectName(QStringLiteral("Messwerte1"));
    connect(Messwerte1, &QAction::triggered, this, [] {
        if (FormMain)
            FormMain->showValues();
    });
    DBGrid2->addAction(Messwerte1);
    Lschen1 = new QAction(DBGrid2);
    Lschen1->setObjectName(QStringLiteral("Lschen1"));
    connect(Lschen1, &QAction::triggered, this, &TFAuflistMessungen::MessreiheDelClick);
    DBGrid2->addAction(Lschen1);
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    linkGridToCursor(*DBGrid2, measurements);
    // Rows are recoloured only while the window is visible; showEvent runs ColorMAx whenever it
    // appears.
    connect(&measurements, &Table::rowChanged, this, [this] {
        if (isVisible())
            ColorMAx();
    });
    DBGrid2->installEventFilter(this);
    layout->addWidget(DBGrid2, 1);
}

bool TFAuflistMessungen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == EditIDNummer || watched == EditBemerkung)
            editFieldEntered();
        else if (watched == DBGrid2)
            gridEntered();
    } else if (watched == DBText1 && event->type() == QEvent::MouseButtonDblClick) {
        setPanelHeight(MinPanelHeight);
    }
    // The event always passes on, so focus and clicks keep their normal effect.
    return QWidget::eventFilter(watched, event);
}

void TFAuflistMessungen::editFieldEntered()
{
    Table &m = *DM->TStatMat;
    // The bookmark is stored and the pending flag set before the empty check, so a later grid
    // focus still restores the bookmark.
    MeasurementBookmarks::StoreMyMessNrTStatMat(m);
    m_gridReturnPending = true;
    if (m.isEmpty())
        return;
    // The row is put in edit and posted at once, then the cursor returns to the bookmark.
    m.edit();
    postOrTell(m);
    MeasurementBookmarks::ReadMyMessNrTStatMat(m);
}

void TFAuflistMessungen::gridEntered()
{
    // Only the first grid focus after an edit field restores the bookmark.
    if (!m_gridReturnPending)
        return;
    m_gridReturnPending = false;
    MeasurementBookmarks::ReadMyMessNrTStatMat(*DM->TStatMat);
}

void TFAuflistMessungen::setPanelHeight(int height)
{
    // A height of 40 becomes 56 with 35-point text; 80 gives 50 points.
    const int h = std::max(height, MinPanelHeight);
    for (auto [panel, value] : {std::pair{Panel4, DBText1}, std::pair{Panel7, DBText2}, std::pair{Panel8, DBText3}}) {
        panel->setFixedHeight(h);
        QFont font = value->font();
        font.setPointSize(int(std::lround(h / PanelHeightPerPoint)));
        value->setFont(font);
    }
}

userforms::PanelHeights TFAuflistMessungen::panelHeights() const
{
    // Each height is read from its own panel, so all three are returned even though they are set
    // alike.
    return {.label = Panel4->height(), .label2 = Panel7->height(), .label3 = Panel8->height()};
}

bool TFAuflistMessungen::planShown()
{
    return samplePlanShown(*DM, m_options);
}

void TFAuflistMessungen::titleClicked(int column)
{
    m_model->sortByColumn(column);
}

// The command is kept for Start. Each call connects the signals again.
void TFAuflistMessungen::follow(RunCommand &command)
{
    m_run = &command;
    connect(&command, &RunCommand::starting, this, &TFAuflistMessungen::runStarting);
    connect(&command, &RunCommand::ended, this, &TFAuflistMessungen::runEnded);
}

void TFAuflistMessungen::follow(Session &session)
{
    connect(&session, &Session::planChanged, this, &TFAuflistMessungen::planFollowed);
}

void TFAuflistMessungen::planFollowed()
{
    // ColorMAx runs only when the table is open and the window visible. ChangeAllParams always
    // runs and checks the plan itself.
    if (DM->TStatMat->isOpen() && isVisible())
        ColorMAx();
    ChangeAllParams();
}

void TFAuflistMessungen::NeueMessrMessenClick()
{
    // Needs the measure right and a followed command; without a command the click does nothing.
    if (CheckRight(RightMeasure) && m_run)
        m_run->measure();
}

void TFAuflistMessungen::runStarting()
{
    // The grid is hidden only when GraphSave is checked. The whole window is disabled either way.
    if (m_options.checked(O::GraphSave))
        DBGrid2->hide();
    setEnabled(false);
    ButtonStart->hide();
}

void TFAuflistMessungen::runEnded()
{
    // A set motor window is closed after the run.
    if (m_motor)
        m_motor->closeAfterRun();
    ButtonStart->show();
    // The cursor goes to the last measurement unless a series continues.
    if (!globals::isSet(globals::ContinueSeries))
        DM->TStatMat->last();
    setEnabled(true);
    DBGrid2->show();
}

void TFAuflistMessungen::markAboveLimit()
{
    // The red stays until showBigValues repaints the verdict colour.
    paintBackground(DBText1, QColor(Qt::red));
}

void TFAuflistMessungen::MessreiheDelClick()
{
    const QString question = uiText(TextSlot::NumberCaption) + QStringLiteral(": ")
                             + DM->TStatMat->asText(QStringLiteral("MessungNr")) + QStringLiteral("     ")
                             + uiText(TextSlot::MeasurementDeleteQuestion);
    // m_ask, when set, replaces the yes/no dialog. Both a "no" and a missing right stop here.
    if (!(m_ask ? m_ask(question) : askYesNo(question)) || !CheckRight(RightDelete))
        return;
    // Auto refresh is off during the delete and then restored to its earlier value, after which
    // the graph is drawn once.
    const bool refreshing = FormMain && FormMain->autoRefresh();
    if (FormMain)
        FormMain->setAutoRefresh(false);
    if (const Result<void> deleted = measurementrecords::MessreiheDel(); !deleted)
        showError(deleted.error());
    if (FormMain) {
        FormMain->setAutoRefresh(refreshing);
        FormMain->ShowGraph();
    }
}

QStringList TFAuflistMessungen::exportFields(const PlanOptions &options)
{
    QStringList chosen;
    // For example, with only CheckMAX on, the seven always-exported fields plus Max are chosen.
    for (const ExportField &f : ExportFields) {
        if (!f.option || options.checked(*f.option))
            chosen.append(QString::fromLatin1(f.field));
    }
    // In the table's own field order, as the grid of the exported table shows them.
    QStringList ordered;
    for (const FieldInfo &field : DM->TStatMat->fields()) {
        if (chosen.contains(field.name))
            ordered.append(field.name);
    }
    return ordered;
}

void TFAuflistMessungen::setBatchViewCommand(std::function<void()> command)
{
    setViewCommand(m_named->batchView, std::move(command));
}

void TFAuflistMessungen::setOverlayCommand(std::function<void()> command)
{
    setViewCommand(m_named->overlay, std::move(command));
}

void TFAuflistMessungen::setCurveAnalysisCommand(std::function<void()> command)
{
    setViewCommand(m_named->curveAnalysis, std::move(command));
}

void TFAuflistMessungen::setSeriesStatisticsCommand(std::function<void()> command)
{
    setViewCommand(m_named->seriesStatistics, std::move(command));
}

void TFAuflistMessungen::setViewCommand(QToolButton &button, std::function<void()> command)
{
    // An empty command disables the button. Earlier connections are dropped, so one click runs at
    // most one command.
    button.setEnabled(bool(command));
    disconnect(&button, &QToolButton::clicked, this, nullptr);
    if (command)
        connect(&button, &QToolButton::clicked, this, std::move(command));
}

void TFAuflistMessungen::SpeedButton4Click()
{
    if (!CheckRight(RightExport))
        return;
    userforms::readExportDir();
    // The proposed name is built from SkalaID alone.
    const QString proposal = QDir(globals::ExportDir)
                                 .filePath(MakeValidFileName(DM->Table1->asText(QStringLiteral("SkalaID")))
                                           + QStringLiteral(".xlsx"));
    QString file = UserDialogs::instance().chooseSaveFile(uiText(TextSlot::SaveFileTitle), proposal,
                                                          QStringLiteral("Excel (*.xlsx)"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    // The folder is remembered before the export is written, so it is kept even when writing
    // fails.
    globals::ExportDir = QFileInfo(file).absolutePath();
    userforms::writeExportDir();

    // Its result is ignored here; the call is made ahead of exportFields(m_options).
    planShown();
    // An error text returned by the writer is shown to the user.
    if (const auto error = xlsxexport::writeTable(file, DM->Table1->asText(QStringLiteral("SkalaID")), *DM->TStatMat,
                                                  exportFields(m_options)))
        showError(*error);
}

void TFAuflistMessungen::ColorMAx()
{
    if (!planShown()) {
        clearBigValues();
        return;
    }
    const Table &plan = *DM->TabMessArt;
    const int reihen = plan.asInt(QStringLiteral("Reihen"));
    // Grid columns show by the plan options and Reihen.
    for (int c = 0; c < MeasurementGridModel::ColumnCount; ++c)
        DBGrid2->setColumnHidden(c, !MeasurementGridModel::columnShown(c, m_options, reihen));
    // The second panel shows only with ShowMaxX.
    Panel7->setVisible(m_options.checked(O::ShowMaxX));
    showBigValues();
    setFieldLabels();
    ButtonStart->setToolTip(planSummary(plan, false));
}

QString TFAuflistMessungen::planSummary(const Table &plan, bool withMeasuredSpeed)
{
    // Captions come from the current plan and values from `plan`, which may be a measurement's
    // plan copy.
    const Table &current = *DM->TabMessArt;
    // Character 13 separates the lines.
    const QChar cr(13);
    auto v = [&plan](const char *field) { return plan.asText(QString::fromLatin1(field)); };
    QString text = uiText(TextSlot::PlanSummaryTitle).toUpper() + cr + cr + uiText(TextSlot::RunModeCaption) + QStringLiteral(" : ")
                   + current.asText(QStringLiteral("LookAblauf")) + cr
                   + QStringLiteral("X ") + current.asText(QStringLiteral("LookXScale")) + cr
                   + QStringLiteral("  Start: ") + v("StartWeg") + cr + QStringLiteral("  Stop: ") + v("StopWeg") + cr
                   + QStringLiteral("Y ") + current.asText(QStringLiteral("LookYScale")) + cr
                   + QStringLiteral("  Start: ") + v("StartKraft") + cr + QStringLiteral("  Stop: ") + v("StopKraft")
                   + cr + cr + uiText(TextSlot::CyclesCaption) + QStringLiteral(" : ") + v("Num3") + cr + cr;
    // The motor settings are listed only while a motor is connected; the measured speed, from
    // ProzentMax1, only when asked for.
    if (globals::isSet(globals::MotorConnected)) {
        text += uiText(TextSlot::SpeedCaption) + QStringLiteral(" : ") + v("Speed") + cr + cr + uiText(TextSlot::AccelerationCaption)
                + QStringLiteral(" : ") + v("MessTakt") + cr + cr;
        if (withMeasuredSpeed)
            text += uiText(TextSlot::SpeedCaption) + QStringLiteral(" : ") + v("ProzentMax1") + cr + cr;
    }
    return text;
}

void TFAuflistMessungen::showPlanCopy()
{
    // Shows the plan copy stored with the current measurement.
    if (planShown())
        showMessage(planSummary(*DM->TMessArtStatMat, true));
}

void TFAuflistMessungen::ChangeAllParams()
{
    if (!planShown())
        return;
    const Table &plan = *DM->TabMessArt;
    // The column captions of Table2 get the plan's scale units in brackets.
    DM->Table2->setLabel(QStringLiteral("Tiefe"), u'[' + plan.asText(QStringLiteral("LookXScale")) + u']');
    DM->Table2->setLabel(QStringLiteral("Haerte"), u'[' + plan.asText(QStringLiteral("LookYScale")) + u']');
}

void TFAuflistMessungen::clearBigValues()
{
    // A sample without a plan has no result: nothing of the sample before may stay.
    for (QLabel *value : {DBText1, DBText2, DBText3}) {
        value->clear();
        paintBackground(value, verdictColour(0));
    }
}

void TFAuflistMessungen::showBigValues()
{
    const Table &plan = *DM->TabMessArt;
    Table &m = *DM->TStatMat;
    auto text = [&m](const QString &field) {
        // An empty table shows empty values, while the captions are still set.
        return m.isEmpty() ? QString() : m.field(field)->displayText(m.value(field));
    };
    const int active = std::clamp(m_options.value(O::ActiveField), 0, int(MainResults.size()) - 1);
    const MainResult &r = MainResults[std::size_t(active)];
    DBText1->setText(text(QString::fromLatin1(r.field)));
    QString caption = plan.asText(QString::fromLatin1(r.caption));
    // Limits are appended as "[lower - upper]".
    if (r.lower)
        caption += QStringLiteral(" [%1 - %2]").arg(plan.asText(QString::fromLatin1(r.lower)),
                                                    plan.asText(QString::fromLatin1(r.upper)));
    m_named->mainCaption.setText(caption);
    const QString unit = r.xUnit ? DM->TabScaleX->asText(QStringLiteral("ScaleXTxt"))
                                 : plan.asText(QStringLiteral("LookYScale"));
    m_named->mainUnit.setText(u'[' + unit + u']');
    // The second panel's text, unit and caption are filled only with ShowMaxX.
    if (m_options.checked(O::ShowMaxX)) {
        DBText2->setText(text(QStringLiteral("MaxP")));
        m_named->secondUnit.setText(u'[' + plan.asText(QStringLiteral("LookXScale")) + u']');
        m_named->secondCaption.setText(m.label(QStringLiteral("MaxP")));
    }
    const std::array<std::tuple<QLabel *, O, const char *>, 2> percents{
        {{&m_named->mainPercent, O::ProzentMax1YN, "ProzentMax1"}, {&m_named->secondPercent, O::ProzentMax2YN, "ProzentMax2"}}};
    for (const auto &[label, option, field] : percents) {
        // The percent text is set even while its label is hidden.
        label->setVisible(m_options.checked(option));
        label->setText(plan.asText(QString::fromLatin1(field)) + u'%');
    }
    const std::array<std::pair<QLabel *, const char *>, 3> verdicts{
        {{DBText1, "UrteilCode1"}, {DBText2, "UrteilCode2"}, {DBText3, "UrteilCode3"}}};
    // Each value's background follows its own verdict code.
    for (const auto &[display, field] : verdicts)
        paintBackground(display, verdictColour(m.asInt(QString::fromLatin1(field))));
}

void TFAuflistMessungen::setFieldLabels()
{
    const Table &plan = *DM->TabMessArt;
    Table &m = *DM->TStatMat;
    const bool secondChannel = ReserveOptions::read(DM->TabSetUp->asText(QStringLiteral("Reserve"))).useCom2;
    const QString yUnit = QStringLiteral(" [") + plan.asText(QStringLiteral("LookYScale")) + u']';
    for (const StatCaption &c : StatCaptions) {
        const QString planCaption = plan.asText(QString::fromLatin1(c.caption));
        const QString field = QString::fromLatin1(c.field);
        // With the second channel, only a non-empty plan caption replaces the label, without a
        // unit. Otherwise, a plan caption "Peak" with unit N gives "Peak [N]".
        if (secondChannel) {
            if (!planCaption.isEmpty())
                m.setLabel(field, planCaption);
        } else {
            m.setLabel(field, (planCaption.isEmpty() ? uiText(c.standard) : planCaption) + yUnit);
        }
    }
    for (const auto &[field, caption] : SwitchCaptions)
        m.setLabel(QString::fromLatin1(field), plan.asText(QString::fromLatin1(caption)));
    // The model is told to reread the labels into the grid header.
    m_model->labelsChanged();
}

void TFAuflistMessungen::showProgramOptions()
{
    // When the set-up table is closed, the options are read from an empty text.
    const QString reserve = DM->TabSetUp->isOpen() ? DM->TabSetUp->asText(QStringLiteral("Reserve")) : QString();
    const auto on = [&reserve](int position) { return ReserveOptions::digitAt(reserve, position) != 0; };
    // The main panel's visibility comes from the option at ShowMaxPosition; batch view and overlay
    // follow LabFunctionsPosition.
    Panel4->setVisible(on(ReserveOptions::ShowMaxPosition));
    for (QToolButton *button : {&m_named->batchView, &m_named->overlay})
        button->setVisible(on(ReserveOptions::LabFunctionsPosition));
}

void TFAuflistMessungen::showEvent(QShowEvent *event)
{
    // Texts and colours are applied on every show, and ColorMAx runs last, so it replaces the
    // start hint with the plan summary once a plan is found.
    setEnabled(true);
    ButtonStart->show();
    ToolBar2->setVisible(globals::isSet(globals::MotorConnected));
    if (globals::FormColor.isValid())
        paintBackground(this, globals::FormColor);
    if (globals::StartFontColor.isValid()) {
        QPalette pal = ButtonStart->palette();
        pal.setColor(QPalette::ButtonText, globals::StartFontColor);
        ButtonStart->setPalette(pal);
    }
    m_named->idCaption.setText(DM->TStatMat->label(QStringLiteral("IDNummer")));
    m_named->remarkCaption.setText(DM->Table1->label(QStringLiteral("Bemerk")));
    for (std::size_t i = 0; i < std::size(ToolTexts); ++i) {
        const ToolText &tool = ToolTexts[i];
        QToolButton *button = m_named->toolButtons[i];
        if (tool.caption)
            button->setText(msgText(*tool.caption));
        // Buttons whose caption is a file type are also named by their hint.
        setHintAndName(button, tool.hint.text(), tool.namedByHint ? tool.hint.text() : QString());
    }
    EditBemerkung->setToolTip(plaintext::hint(uiText(TextSlot::MeasurementRemarkHint)));
    // The plan's summary replaces this hint once a plan is found (ColorMAx).
    setHintAndName(ButtonStart, msgText(Msg::StartHint));
    // The navigator's hints are set on every show, together with the texts above.
    SetNavigatorHints(*DBNavigator);
    Messwerte1->setText(uiText(TextSlot::MeasuredValuesMenu));
    // The delete button's text: the dictionary has no caption of its own for the menu item.
    Lschen1->setText(uiText(TextSlot::DeleteMeasurementHint));
    m_named->listExportItem.setText(msgText(Msg::ListExportCaption));
    m_named->exportAllItem.setText(msgText(Msg::ExportAllSeriesItem));
    showProgramOptions();
    ColorMAx();
    QWidget::showEvent(event);
}
