// The data module: database opening, the tables in their opening order, table events
// and the relabelling of fields.
#include "tdm.h"

#include "cascadedelete.h"
#include "databasefile.h"
#include "globals.h"
#include "messages.h"
#include "table.h"
#include "testerrecords.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QDate>
#include <QFileInfo>
#include <QTimer>
#include <QTime>

// The program's one data module, declared extern in tdm.h.
ProgramWide<TDM> DM;

namespace {

// Pairs a table name with a pointer to the TDM member that should hold that table, so the
// constructor can fill all members in one loop; a new member needs both a field in tdm.h and a row
// in components.
struct Component {
    const char *table;
    Table *TDM::*member;
};

// Every table object of the data module and the table it shows.
const Component components[] = {
    {"skalen", &TDM::Table1},          {"StatMat", &TDM::TStatMat},
    {"werte", &TDM::Table2},           {"werte2", &TDM::TabWerte2},
    {"WerteStat", &TDM::TWerteStat},   {"werteSt", &TDM::TWerteSt},
    {"StatAll", &TDM::TStatAll},       {"Balken", &TDM::TabBalken},
    {"MArtSkal", &TDM::TabMArtSkal},   {"Bezeichnung", &TDM::TBezeichnung},
    {"Message", &TDM::TMessage},       {"MessArt", &TDM::TabMessArt},
    {"MessArtStatMat", &TDM::TMessArtStatMat}, {"MArtLog", &TDM::TabMArtLog},
    {"TolList", &TDM::TabTolList},     {"TolWerte", &TDM::TabTolWerte},
    {"StepsList", &TDM::TabStepsList}, {"StepsWerte", &TDM::TabStepsWerte},
    {"Sensor", &TDM::TabSensor},       {"RMX", &TDM::TSchrauben},
    {"RFS", &TDM::TFestigkeit},        {"RRZ", &TDM::TPPReibzahl},
    {"Zoom", &TDM::TZoom},             {"A1", &TDM::TUmwert},
    {"PRUEFER", &TDM::TPruef},         {"Kunde", &TDM::TabKunde},
    {"UrteilTxt", &TDM::TabUrteilTxT}, {"SKALLIST", &TDM::TSkallist},
    {"SetUpSt", &TDM::TabSetUp},       {"TEXTE", &TDM::TabTexte},
    {"dictionary", &TDM::TDictionary}, {"GERLIST", &TDM::TGeraet},
    {"MOTLIST", &TDM::TMotlist},       {"BaudTxt", &TDM::Tabbaud},
    {"ComTxt", &TDM::TabCom},          {"ScaleX", &TDM::TabScaleX},
    {"ScaleY", &TDM::TabScaleY},       {"ScaleY2", &TDM::TabScaleY2},
    {"TypeX", &TDM::TabTypeX},         {"TypeY", &TDM::TabTypeY},
    {"KanalX", &TDM::TabKanalX},       {"KanalY", &TDM::TabKanalY},
    {"Ablauf", &TDM::TabAlauf},
};

// The tables OpenAll opens, in this order; dictionary, Zoom, ScaleY2 and A1 open on use.
const char *const openingOrder[] = {
    "TEXTE", "skalen", "werteSt", "WerteStat", "StatMat", "werte", "GERLIST", "MArtSkal", "Kunde", "BaudTxt",
    "PRUEFER", "SetUpSt", "SKALLIST", "ComTxt", "MessArt", "MArtLog", "ScaleX", "ScaleY", "TypeX", "TypeY",
    "TolList", "TolWerte", "werte2", "UrteilTxt", "StepsList", "StepsWerte", "Ablauf", "Balken", "StatAll",
    "Sensor", "KanalX", "KanalY", "MOTLIST", "RFS", "RMX", "RRZ", "Bezeichnung", "Message", "MessArtStatMat",
};

// Points are shown in the order of their index (then stored order), which is also the
// order the index delivers them in, so reading a curve needs no sorting.
const std::pair<const char *, const char *> pointOrders[] = {
    {"werte", "IMainIDLnrStatMat"},
    {"werte2", "IMainIDLnrStatMat"},
};

// The tables whose delete takes their dependent rows along.
const char *const cascadingTables[] = {"skalen", "StatMat", "TolList", "StepsList"};

// One default of a new test plan: the field written and the value written into it.
struct Default {
    const char *field;
    QVariant value;
};

} // namespace

// Builds the string from 80 '0' characters; the positions in the lists are 1-based, so 15, 14 and
// 18 set the characters at indexes 14, 13 and 17 to '1'.
QString TDM::newPlanOptions()
{
    QString options(80, u'0');
    for (int position : {15, 14, 18})
        options[position - 1] = u'1';
    for (int position : {19, 9})
        options[position - 1] = u'0';
    return options;
}

namespace {

// Defaults of a new test plan, set in this order.
const std::vector<Default> &planDefaults()
{
    // Built once, on the first call, so newPlanOptions() also runs only then and every later plan
    // gets the same string.
    static const std::vector<Default> defaults = {
        {"StartZeit", 0},   {"StartKraft", 0},  {"StartWeg", 0},     {"StopZeit", 10000},
        {"StopKraft", 10000}, {"StopWeg", 10000}, {"MinWerte", 0},    {"MaxWerte", 10000},
        {"KurveNach", TDM::newPlanOptions()},         {"Num3", 1},        {"Int2", 1},
        {"Int3", 0},        {"MessTakt", 1},    {"Speed", 1},        {"ProzentMax1", 100},
        {"ProzentMax2", 100}, {"Num1", 10},     {"X1kanalCode", 5},  {"Y1kanalCode", 1},
        {"XaxTypeCode", 1}, {"XaxScaleCode", 1},
    };
    return defaults;
}

} // namespace

// Static so installEvents can pass it as a plain function to MessArt's onNewRow; it writes the
// values through setValue one after another, in list order.
void TDM::setNewPlanDefaults(Table &plan)
{
    for (const Default &d : planDefaults())
        plan.setValue(QString::fromLatin1(d.field), d.value);
}

namespace {

// Where a display label comes from.
enum class LabelSource { TexteField, Slot, SameAs, Text };

// Which member is read depends on source: TexteField, SameAs and Text read from, while Slot reads
// slot; every field in targets receives the same text.
struct LabelRow {
    LabelSource source;
    QString from;          // TEXTE field, "table.field" for SameAs, or the text itself
    TextSlot slot{};
    QStringList targets;   // "table.field"
};

// The labels GetLabels sets, in this order; a SameAs row copies a label just set.
const std::vector<LabelRow> &labelRows()
{
    using S = LabelSource;
    // Order is part of the data: the SameAs row for skalen.LookBezeichnung copies the
    // skalen.Bezeichnung label that the Feld9 row just above has set, so moving a SameAs row above
    // its source would copy the label that field had before this run.
    static const std::vector<LabelRow> rows = {
        {S::TexteField, "Feld1", {}, {"skalen.SkalaID"}},
        {S::TexteField, "Feld2", {}, {"skalen.ChargenNr"}},
        {S::TexteField, "Feld3", {}, {"skalen.LookKunde"}},
        {S::TexteField, "Feld4", {}, {"skalen.LookupSkala", "SKALLIST.Skalatext"}},
        {S::TexteField, "Feld5", {}, {"skalen.Abteilung"}},
        {S::TexteField, "Feld6", {}, {"skalen.Lieferant"}},
        {S::TexteField, "Feld7", {}, {"skalen.Lieferschein"}},
        {S::TexteField, "Feld8", {}, {"skalen.Behandlung"}},
        {S::TexteField, "Feld9", {}, {"skalen.Bezeichnung"}},
        {S::SameAs, "skalen.Bezeichnung", {}, {"skalen.LookBezeichnung"}},
        {S::TexteField, "Feld13", {}, {"skalen.TeileNr"}},
        {S::Slot, {}, TextSlot::NumberCaption, {"StatMat.MessungNr", "WerteStat.LaufendeNr", "werte.LaufendeNr"}},
        {S::TexteField, "Feld11", {}, {"skalen.LookupPruefer", "WerteStat.LookupPruefer"}},
        {S::TexteField, "Feld12", {}, {"skalen.Beurteilung", "skalen.LookUrteil", "StatMat.LookUrteil"}},
        {S::TexteField, "Feld14", {}, {"skalen.Datum"}},
        // A measurement's remark is captioned as the sample's, as its edit in the list is.
        {S::TexteField, "Feld15", {}, {"skalen.Bemerk", "WerteStat.Bemerk", "StatMat.Bemerkung"}},
        {S::TexteField, "T1", {}, {"StatMat.IDNummer"}},
        {S::TexteField, "Feld16", {}, {"MessArt.UTolA"}},
        {S::TexteField, "Feld17", {}, {"MessArt.OTolA"}},
        {S::TexteField, "Feld18", {}, {"MessArt.UTolB"}},
        {S::TexteField, "Feld19", {}, {"MessArt.OTolB"}},
        {S::SameAs, "MessArt.UTolA", {}, {"skalen.UtolA"}},
        {S::SameAs, "MessArt.OTolA", {}, {"skalen.OtolA"}},
        {S::TexteField, "Feld20", {}, {"MessArt.Sollwert"}},
        {S::Text, "YScale", {}, {"MArtLog.LookYScale"}},
        {S::Text, "XScale", {}, {"MArtLog.LookXScale"}},
        {S::Text, "YType", {}, {"MArtLog.LookYType"}},
        {S::Text, "XType", {}, {"MArtLog.LookXType"}},
        {S::Slot, {}, TextSlot::RunModeCaption, {"MArtLog.LookAblauf"}},
        {S::Slot, {}, TextSlot::CurvesCaption, {"MArtLog.Reihen"}},
        {S::SameAs, "skalen.Datum", {}, {"WerteStat.Datum"}},
        {S::Slot, {}, TextSlot::TimeCaption, {"WerteStat.Zeit"}},
        {S::Slot, {}, TextSlot::ToleranceCurveLabel, {"TolList.TolText"}},
        {S::Slot, {}, TextSlot::AdditionalInfoLabel, {"StatMat.Reserve1"}},
        {S::Slot, {}, TextSlot::PointCountCaption, {"StatMat.Anzahl"}},
        {S::SameAs, "skalen.Datum", {}, {"StatMat.Datum"}},
        {S::Slot, {}, TextSlot::TimeCaption, {"StatMat.Zeit"}},
        {S::Slot, {}, TextSlot::MarkedLabel, {"StatMat.Reserve2"}},
        {S::Slot, {}, TextSlot::MeanCaption, {"StatMat.Mittelwert"}},
        {S::Slot, {}, TextSlot::TravelAtMaxLabel, {"StatMat.MaxP"}},
        {S::Slot, {}, TextSlot::TimeCaption, {"skalen.Zeit"}},
        {S::Slot, {}, TextSlot::InstrumentCaption, {"SetUpSt.Messgeraet"}},
        {S::SameAs, "skalen.LookupPruefer", {}, {"StatMat.LookupPruefer", "PRUEFER.Pruefer"}},
        {S::Slot, {}, TextSlot::NameCaption, {"MessArt.Bezeichnung"}},
        {S::Slot, {}, TextSlot::LowerYLabel, {"TolWerte.UntenY"}},
        {S::Slot, {}, TextSlot::UpperYLabel, {"TolWerte.ObenY"}},
        {S::Slot, {}, TextSlot::LowerXLabel, {"TolWerte.UntenX"}},
        {S::Slot, {}, TextSlot::UpperXLabel, {"TolWerte.ObenX"}},
        {S::Slot, {}, TextSlot::TestPlanCaption, {"skalen.LookupGeraet"}},
        {S::SameAs, "skalen.LookupGeraet", {}, {"skalen.LookMessArt"}},
        {S::Slot, {}, TextSlot::DecimalsLabel, {"ScaleX.Dezimalzahl", "ScaleY.Dezimalzahl", "ScaleY2.Dezimalzahl"}},
        {S::Slot, {}, TextSlot::NameCaption, {"RFS.Beschreibung"}},
        {S::Slot, {}, TextSlot::TensileStrengthLabel, {"RFS.Festigkeit"}},
        {S::Slot, {}, TextSlot::RemarkCaption, {"RFS.Bem"}},
        {S::Slot, {}, TextSlot::NameCaption, {"RMX.Bezeichnung"}},
        {S::Slot, {}, TextSlot::SensorNameLabel, {"Sensor.Sensorname"}},
        {S::Slot, {}, TextSlot::SensorChannelLabel, {"Sensor.Kanal"}},
        {S::Slot, {}, TextSlot::SensorMaxValueLabel, {"Sensor.Max. Wert"}},
        {S::Slot, {}, TextSlot::CalibrationValueLabel, {"Sensor.Kalibrierwert"}},
        {S::Slot, {}, TextSlot::OuterDiameterLabel, {"RMX.ADurchmess"}},
        {S::Slot, {}, TextSlot::FlankDiameterLabel, {"RMX.FDurchmess"}},
        {S::Slot, {}, TextSlot::CoreDiameterLabel, {"RMX.KDurchmess"}},
        {S::Slot, {}, TextSlot::PitchLabel, {"RMX.Steigung"}},
        {S::Slot, {}, TextSlot::FlankAngleLabel, {"RMX.FWinkel"}},
        {S::Slot, {}, TextSlot::InnerBearingLabel, {"RMX.InnAuflage"}},
        {S::Slot, {}, TextSlot::OuterBearingLabel, {"RMX.AussAuflage"}},
        {S::Slot, {}, TextSlot::ScrewRemarkLabel, {"RMX.BemSchraube"}},
        {S::Slot, {}, TextSlot::NutRemarkLabel, {"RMX.BemMutter"}},
        {S::Slot, {}, TextSlot::ClampingLengthLabel, {"RRZ.Klemmdicke"}},
        {S::SameAs, "skalen.LookKunde", {}, {"Kunde.Firma"}},
        {S::Slot, {}, TextSlot::CustomerLine2Label, {"Kunde.Textzeile"}},
        {S::Slot, {}, TextSlot::CustomerStreetLabel, {"Kunde.Strasse"}},
        {S::Slot, {}, TextSlot::CustomerTownLabel, {"Kunde.Ort"}},
    };
    return rows;
}

} // namespace

// The steps depend on one another: every table must exist before components and master links look
// tables up by name, and the members must be bound before installEvents tests them for nullptr.
TDM::TDM(QObject *parent)
    : QObject(parent)
{
    // A damaged file is told once, after the operation that found it: the operation's own
    // message, when it shows one, carries the same sentence, and the repeat is left out.
    a5.setDamagedHandler([this](const QString &sentence) {
        // The zero-delay timer defers the message to the event loop, so it appears after the
        // operation that found the damage has finished; the sentence is captured by value.
        QTimer::singleShot(0, this, [sentence] { showFinding(sentence); });
    });
    // One closed Table per schema definition, all working on the shared connection a5.
    for (const TableDef &def : schema::tables())
        m_tables.push_back(std::make_unique<Table>(a5, def));
    for (const Component &c : components)
        this->*c.member = table(QString::fromLatin1(c.table));
    // Runs only once every table exists, because a master may come later in the schema than its
    // detail; table() gives nullptr for a name it does not know, and then no link is made.
    for (const auto &t : m_tables) {
        const MasterLink &link = t->definition().master;
        if (Table *master = table(link.masterTable))
            t->linkToMaster(master, link.masterFields, link.detailFields);
    }
    // Only tables in the schema get an order; unknown names are skipped.
    for (const auto &[tableName, index] : pointOrders)
        if (Table *t = table(QString::fromLatin1(tableName)))
            t->setOrder(QString::fromLatin1(index));
    installEvents();
}

TDM::~TDM() = default;

// Linear search over all tables with an exact, case-sensitive name comparison; nullptr when no
// table has that name.
Table *TDM::table(const QString &tableName) const
{
    for (const auto &t : m_tables)
        if (t->tableName() == tableName)
            return t.get();
    return nullptr;
}

void TDM::installEvents()
{
    // A new CascadeDelete on each delete removes the rows that depend on the current row's key;
    // deleteDependents' result is what the handler returns to beforeDelete.
    auto cascade = [this](Table &t) {
        return CascadeDelete(a5, schema::tables()).deleteDependents(t.tableName(), t.currentKey());
    };
    for (const char *name : cascadingTables)
        if (Table *t = table(QString::fromLatin1(name)))
            t->beforeDelete(cascade);

    // Date and time come from the local clock at the moment the new row is created.
    auto stampDateTime = [](Table &t) {
        t.setValue(QStringLiteral("Datum"), QDate::currentDate());
        t.setValue(QStringLiteral("Zeit"), QTime::currentTime());
    };
    // Each event is installed only when its table exists, so a schema without that table leaves
    // its member nullptr and nothing is installed.
    if (TStatMat)
        TStatMat->onNewRow(stampDateTime);
    if (TWerteStat)
        TWerteStat->onNewRow([this, stampDateTime](Table &t) {
            // The operator is the ActiveUserCode of SetUpSt's current row; with no SetUpSt table,
            // OperatorCode gets a null QVariant.
            t.setValue(QStringLiteral("OperatorCode"), TabSetUp ? TabSetUp->value(QStringLiteral("ActiveUserCode"))
                                                                : QVariant());
            stampDateTime(t);
        });
    if (TabMessArt)
        TabMessArt->onNewRow(&TDM::setNewPlanDefaults);
    // The table itself is not used; the handler only emits the signal after the row has been
    // inserted.
    if (TabTolList)
        TabTolList->afterInsert([this](Table &) { emit toleranceCurveInserted(); });
}

void TDM::DataModuleCreate()
{
    // Must run first: it sets globals::DatabaseFile, which is read on the next line.
    userforms::readDatabaseFile();
    const QString path = globals::DatabaseFile;
    if (!QFileInfo::exists(path)) {
        // The language is read before the warning, because the no-database text is chosen by
        // LangNo; the early return leaves no file created.
        userforms::readLanguage();
        showWarning(globals::NoDatabaseText(globals::LangNo));
        globals::NoDatabase = globals::FlagTrue;
        return;
    }
    // On success, the write probe and the background check both run on the already opened a5.
    if (openFile(path)) {
        globals::NoDatabase = globals::FlagFalse;
        // A file that cannot be written at all (a full or failing disk) is told now, once,
        // rather than first by the measurement that cannot be stored.
        if (!a5.probeWrite())
            showFinding(a5.lastError());
        // A large file takes seconds to check; the program does not wait for it.
        a5.startBackgroundCheck();
        return;
    }
    // The language may not have been read yet when the file failed before the tables opened.
    userforms::readLanguage();
    // The message is the no-database text, two spaces, the open-failed UI text, a blank line, then
    // the reason that openFile left in m_error.
    showMessage(globals::NoDatabaseText(globals::LangNo) + QStringLiteral("  ") + uiText(TextSlot::DatabaseOpenFailed)
                + QStringLiteral("\n\n") + m_error);
    globals::NoDatabase = globals::FlagTrue;
}

// There are three gates in turn: the owner check on the file, the check run through the ours
// lambda, and OpenAll; each failure leaves its reason in m_error.
bool TDM::openFile(const QString &path)
{
    m_error.clear();
    // The header decides before any connection may write: opening another program's file
    // would replay (and delete) a journal lying beside it.
    if (const databasefile::CheckResult owner = databasefile::checkOwner(path); !owner.ok()) {
        m_error = owner.message;
        return false;
    }
    // Gives an empty string when databasefile::check accepts the connection, and the check's
    // message otherwise.
    const auto ours = [](Database &db) {
        const databasefile::CheckResult checked = databasefile::check(db.handle());
        return checked.ok() ? QString() : checked.message;
    };
    if (!a5.open(path, ours)) {
        m_error = a5.lastError();
        return false;
    }
    if (OpenAll())
        return true;
    // OpenAll's reason is kept in a local across the cleanup and written back, so m_error reports
    // why opening failed, not anything from the cleanup.
    const QString error = m_error;
    CloseAll();
    a5.close();
    m_error = error;
    return false;
}

bool TDM::OpenAll()
{
    m_error.clear();
    // Fails without touching any table when no connection is open.
    if (!a5.isOpen()) {
        m_error = msgText(Msg::DatabaseNotOpen);
        return false;
    }
    // The check also supplies tablesToCreate, the list the next step uses.
    const databasefile::CheckResult checked = databasefile::check(a5.handle());
    if (!checked.ok()) {
        m_error = checked.message;
        return false;
    }
    if (!createMissingTables(checked.tablesToCreate))
        return false;
    // Passwords of older files were kept as plain text; none stays so past the first open.
    if (!TesterRecords::convertPlainPasswords(a5)) {
        m_error = a5.lastError();
        return false;
    }
    // The language is read just before skalen opens, which is after TEXTE, the first table in the
    // order.
    for (const char *name : openingOrder) {
        const QString tableName = QString::fromLatin1(name);
        if (tableName == QLatin1String("skalen"))
            userforms::readLanguage();
        // The result of table() is used without a null test, so every name in openingOrder must
        // exist in the schema.
        table(tableName)->open();
    }
    // The device list offers only instruments, wherever the tables are opened.
    TGeraet->setFilter(Predicate().in(QStringLiteral("Type"), {QStringLiteral("K"), QStringLiteral("k"),
                                                               QStringLiteral("X")}));
    return true;
}

// An empty list returns true. Names with no schema definition are skipped without error. The first
// failed create stops the loop, and tables created before it stay in the file.
bool TDM::createMissingTables(const QStringList &names)
{
    for (const QString &name : names) {
        const TableDef *def = schema::table(name);
        if (!def)
            continue;
        if (const std::optional<QString> error = databasefile::createTable(a5.handle(), *def)) {
            m_error = *error;
            return false;
        }
    }
    return true;
}

bool TDM::CloseAll()
{
    bool ok = true;
    // close() is called before the &&, so every table is closed even after one has failed; with
    // the operands swapped, the short-circuit would leave the remaining tables open.
    for (const auto &t : m_tables)
        ok = t->close() && ok;
    return ok;
}

void TDM::GetLabels()
{
    // Without TEXTE, no label is set and labelsChanged is not sent.
    if (!TabTexte)
        return;
    // TEXTE row 0 holds the German texts and row 1 those of any other language.
    TabTexte->moveToRow(globals::isGerman(globals::LangNo) ? 0 : 1);
    // Splits at the first dot only, so "Sensor.Max. Wert" gives table Sensor and field "Max.
    // Wert"; a target whose table is unknown is skipped.
    auto setLabel = [this](const QString &target, const QString &text) {
        const int dot = target.indexOf(u'.');
        if (Table *t = table(target.left(dot)))
            t->setLabel(target.mid(dot + 1), text);
    };
    // Gives an empty string when the table is unknown, and a SameAs row then sets empty labels.
    auto labelOf = [this](const QString &target) {
        const int dot = target.indexOf(u'.');
        const Table *t = table(target.left(dot));
        return t ? t->label(target.mid(dot + 1)) : QString();
    };
    for (const LabelRow &row : labelRows()) {
        QString text;
        switch (row.source) {
        case LabelSource::TexteField:
            text = TabTexte->asText(row.from);
            break;
        case LabelSource::Slot:
            text = uiText(row.slot);
            break;
        case LabelSource::SameAs:
            text = labelOf(row.from);
            break;
        case LabelSource::Text:
            text = row.from;
            break;
        }
        for (const QString &target : row.targets)
            setLabel(target, text);
    }
    // Sent once, after every row has been applied, so listeners read a complete set of labels.
    emit labelsChanged();
}
