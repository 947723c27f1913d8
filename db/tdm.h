// The data module: owns the working database `a5` and one table object per table of the
// schema, each under its component name (Table1 = skalen ...). It opens the database from
// the settings file, opens the tables, runs the table events (cascading deletes, defaults
// of new rows, missing tables) and sets the display labels in the current language.
#pragma once

#include "database.h"
#include "programwide.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class Table;

class TDM : public QObject
{
    Q_OBJECT
public:
    // Builds the table objects (closed); does not touch any file.
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The option string of a new test plan: 80 "0" with Show3s, Showhistogram and CheckMAX on.
    static QString newPlanOptions();
    // Gives the pending new row of a view of the plan table the new-plan defaults; every
    // view that appends plans runs it on its new rows.
    static void setNewPlanDefaults(Table &plan);

    // Reads DatabaseFile from the settings file and opens it with all tables. A missing
    // file gives a warning with the no-database text; a file that cannot be opened or is
    // not a database of ours gives the no-database text, two blanks and UI text 413
    // (and the reason). Both set NoDatabase; no file is ever created.
    void DataModuleCreate();
    // Opens the database file at `path` into a5 and opens all tables (OpenAll). The file's
    // header must show a database of ours before any connection is made, so another
    // program's file, journal and WAL stay untouched. False (a5 closed, the reason in
    // lastError()) when the file is missing, a folder, not ours or does not fit.
    bool openFile(const QString &path);
    // Checks the open database against the schema, creates a missing Bezeichnung or
    // Message, then opens the 39 tables in their fixed order and restricts the device
    // list (GERLIST) to the instrument types K, k and X. False (with the reason in
    // lastError()) when the file is not a database of ours.
    bool OpenAll();
    // Posts every pending edit and closes every table; false when a post fails.
    bool CloseAll();
    // Sets the display labels of the fields in the current language (TEXTE record
    // LangNo and UI text slots); then sends labelsChanged().
    void GetLabels();

    Table *table(const QString &tableName) const;
    QString lastError() const { return m_error; }

    Database a5;

    // Samples, measurements, points and their statistics.
    Table *Table1 = nullptr;           // skalen
    Table *TStatMat = nullptr;         // StatMat
    Table *Table2 = nullptr;           // werte
    Table *TabWerte2 = nullptr;        // werte2
    Table *TWerteStat = nullptr;       // WerteStat
    Table *TWerteSt = nullptr;         // werteSt
    Table *TStatAll = nullptr;         // StatAll
    Table *TabBalken = nullptr;        // Balken
    Table *TabMArtSkal = nullptr;      // MArtSkal
    Table *TBezeichnung = nullptr;     // Bezeichnung
    Table *TMessage = nullptr;         // Message
    // Test plans and master data.
    Table *TabMessArt = nullptr;       // MessArt
    Table *TMessArtStatMat = nullptr;  // MessArtStatMat
    Table *TabMArtLog = nullptr;       // MArtLog
    Table *TabTolList = nullptr;       // TolList
    Table *TabTolWerte = nullptr;      // TolWerte
    Table *TabStepsList = nullptr;     // StepsList
    Table *TabStepsWerte = nullptr;    // StepsWerte
    Table *TabSensor = nullptr;        // Sensor
    Table *TSchrauben = nullptr;       // RMX
    Table *TFestigkeit = nullptr;      // RFS
    Table *TPPReibzahl = nullptr;      // RRZ
    Table *TZoom = nullptr;            // Zoom (opened on use)
    Table *TUmwert = nullptr;          // A1 (opened on use)
    Table *TPruef = nullptr;           // PRUEFER
    Table *TabKunde = nullptr;         // Kunde
    Table *TabUrteilTxT = nullptr;     // UrteilTxt
    Table *TSkallist = nullptr;        // SKALLIST
    // Settings, texts and lookup lists.
    Table *TabSetUp = nullptr;         // SetUpSt
    Table *TabTexte = nullptr;         // TEXTE
    Table *TDictionary = nullptr;      // dictionary (opened on use)
    Table *TGeraet = nullptr;          // GERLIST
    Table *TMotlist = nullptr;         // MOTLIST
    Table *Tabbaud = nullptr;          // BaudTxt
    Table *TabCom = nullptr;           // ComTxt
    Table *TabScaleX = nullptr;        // ScaleX
    Table *TabScaleY = nullptr;        // ScaleY
    Table *TabScaleY2 = nullptr;       // ScaleY2 (opened on use)
    Table *TabTypeX = nullptr;         // TypeX
    Table *TabTypeY = nullptr;         // TypeY
    Table *TabKanalX = nullptr;        // KanalX
    Table *TabKanalY = nullptr;        // KanalY
    Table *TabAlauf = nullptr;         // Ablauf

signals:
    // A tolerance curve was appended: the tolerance-values and tolerance-graph windows close.
    void toleranceCurveInserted();
    // GetLabels ran: windows that take captions from field labels (the plan editor's
    // tolerance captions, the archive selection's captions) read them again.
    void labelsChanged();

private:
    bool createMissingTables(const QStringList &names);
    void installEvents();

    std::vector<std::unique_ptr<Table>> m_tables;
    QString m_error;
};

// The one data module of the program.
extern ProgramWide<TDM> DM;
