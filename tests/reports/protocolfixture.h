// A copy of the delivered database (dictionary, field captions and lists in both languages)
// in a temporary AppDir, with a station, two customers, a test plan, a sample on it and one
// measurement with its plan copy and curve points; the data module over it, the graph
// window showing the measurement, a tester with every right and scripted message boxes.
#pragma once

#include "database.h"
#include "fdict.h"
#include "formmain.h"
#include "globals.h"
#include "loggedontester.h"
#include "mustwrite.h"
#include "planoptions.h"
#include "reserveoptions.h"
#include "scripteddialogs.h"
#include "settableglobals.h"
#include "standin.h"
#include "table.h"
#include "tdm.h"
#include "transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <memory>
#include <optional>

struct ProtocolOptions {
    int points = 101;
    bool customer = true;
    bool autoZeroBack = false;
    int messRichtung = 1;
    bool logo = false;           // the logo option of the settings record
    int motorType = 99;          // SetUpSt.MotorTyp
    QStringList hiddenFields;    // optional-field switches (F5CB..F9CB) turned off in both languages
    bool returnCurve = false;    // a two-curve plan whose points have a return curve
    bool toleranceLines = true;  // the plan's Max limits differ, so the graph draws its lines
};

class ProtocolFixture
{
public:
    using Options = ProtocolOptions;

    explicit ProtocolFixture(const Options &options = {})
    {
        globals::resetAll();
        globals::AppDir = m_dir.path() + u'/';
        settable::CompanyText = QStringLiteral("Vandor Messtechnik");
        m_path = m_dir.filePath(QStringLiteral("standard.abs"));
        if (!QFile::copy(QStringLiteral(VG_STANDARD_DATABASE), m_path))
            qFatal("cannot copy the delivered database");
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        fill(options);
        dm = std::make_unique<StandIn<TDM>>(DM);
        if (!dm->openFile(m_path))
            qFatal("open failed: %s", qPrintable(dm->lastError()));
        dict.setDatabase(&dm->a5);
        setLanguage(globals::LangGerman);
        dm->Table1->locate(QStringLiteral("MainID"), 1);
        dm->TStatMat->locate(QStringLiteral("Lnr"), 1);
        graph = std::make_unique<StandIn<TFormMain>>(FormMain);
        graph->resize(630, 520);
        graph->ShowGraph();
    }

    ~ProtocolFixture()
    {
        graph.reset();
        dm.reset();
        globals::resetAll();
    }

    // Switches the language as the settings menu does: texts, field captions, list rows;
    // the graph window draws anew (before the graph window exists, it draws when made).
    void setLanguage(int langNo)
    {
        if (globals::isGerman(langNo))
            dict.chooseLanguage(TFDict::Language::German);
        else
            dict.chooseLanguage(TFDict::Language::English);
        dm->GetLabels();
        for (Table *shown : {dm->Table1, dm->TStatMat, dm->TabSetUp})
            shown->refresh();
        dm->TabMessArt->close();
        dm->TabMessArt->open();
        dm->TabMessArt->locate(QStringLiteral("Code"), 1);
        if (graph)
            graph->ShowGraph();
    }

    // Adds a second plan, "Druckversuch B", with other limits, units and switches, and puts
    // the data module's plan row on it: a report prints the sample's plan all the same.
    void putPlanRowOnAnotherPlan()
    {
        execute(QStringLiteral(
            R"(INSERT INTO "MessArt" ("Code", "Bezeichnung", "Reihen", "KurveNach", "KraftModus", "YaxTypeCode", )"
            R"("XaxTypeCode", "YaxScaleCode", "XaxScaleCode", "MaxL", "MaxU", "MidL", "MidU", "MinL", "MinU", )"
            R"("Speed", "MessRichtung", "Num1") VALUES (2, 'Druckversuch B', 1, ?, 1, 2, 1, 2, 2, 5, 6, 3, 4, 1, 2, 7, -1, 3))"),
            {QString(PlanOptions::StringLength, u'0')});
        dm->TabMessArt->refresh();
        if (!dm->TabMessArt->locate(QStringLiteral("Code"), 2))
            qFatal("the second plan is not shown");
    }

    // Runs `sql` with bound `values` on the open data module.
    void execute(const QString &sql, const QVariantList &values = {}) { mustExecute(dm->a5, sql, values); }

    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;  // first: outlives the database and its lock file
    QString m_path;

    void fill(const Options &o)
    {
        Database db;
        if (!db.open(m_path))
            qFatal("open failed: %s", qPrintable(db.lastError()));
        Transaction tx = db.transaction();
        auto run = [&db](const QString &sql, const QVariantList &values = {}) { mustExecute(db, sql, values); };
        QString reserve = QString(ReserveOptions::Length, u'0');
        reserve = ReserveOptions::withDigit(reserve, ReserveOptions::LogoPosition, o.logo ? 1 : 0);
        run(QStringLiteral(R"(UPDATE "SetUpSt" SET "Firma1" = ?, "Firma2" = ?, "Strasse" = ?, "Stadt" = ?, )"
                           R"("MessprotokollTitel" = ?, "MessprotokollTitel2" = ?, "Messgeraet" = ?, "Reserve" = ?, )"
                           R"("MotorTyp" = ?)"),
            {QStringLiteral("Prüflabor Nord"), QStringLiteral("Werkstoffprüfung"), QStringLiteral("Werkstraße 5"),
             QStringLiteral("20095 Hamburg"), QStringLiteral("Messprotokoll Zugversuch"),
             QStringLiteral("Serienprotokoll"), QStringLiteral("Kraftmesser KM-1"), reserve, o.motorType});
        for (const QString &field : o.hiddenFields)
            run(QStringLiteral(R"(UPDATE "TEXTE" SET "%1" = 0)").arg(field));
        // The customers table's first row is not the sample's customer.
        run(QStringLiteral(R"(INSERT INTO "Kunde" ("Code", "Firma", "Textzeile", "Strasse", "Ort") VALUES )"
                           R"((1, 'Zeta Werke', 'Einkauf', 'Hafenweg 1', '28195 Bremen'), )"
                           R"((2, 'Alpha AG', 'Lager', 'Nebenweg 9', '10115 Berlin'))"));
        QString options = TDM::newPlanOptions();
        options =
            PlanOptions::writePosition(options, int(PlanOptions::Option::AutoZeroBack), o.autoZeroBack ? u'1' : u'0');
        run(QStringLiteral(
                R"(INSERT INTO "MessArt" ("Code", "Bezeichnung", "Reihen", "KurveNach", "KraftModus", )"
                R"("YaxTypeCode", "XaxTypeCode", "YaxScaleCode", "XaxScaleCode", "MaxL", "MaxU", "MidL", "MidU", )"
                R"("MinL", "MinU", "Speed", "MessRichtung") )"
                R"(VALUES (1, 'Zugversuch A', ?, ?, 2, 1, 2, 1, 1, 900, ?, 800, 880, 700, 770, 99, 1))"),
            {o.returnCurve ? 2 : 1, options, o.toleranceLines ? 990 : 900});
        run(QStringLiteral(R"(INSERT INTO "skalen" ("MainID", "SkalaID", "ChargenNr", "SkalaCode", "KundeCode", )"
                           R"("Abteilung", "Lieferant", "Lieferschein", "MessArtCode", "Bemerk", "Komentar", "Datum", )"
                           R"("PrueferCode") VALUES (1, 'P-0815', 'CH-42', 1, ?, 'QS-Labor', 'Stahl AG', 'LS-77', 1, )"
                           R"('Probe aus Los 3', 'Kommentar zur Probe', ?, 1))"),
            {o.customer ? QVariant(1) : QVariant(), QDate(2024, 3, 4)});
        run(QStringLiteral(
                R"(INSERT INTO "StatMat" ("Lnr", "MainID", "MessungNr", "LnrMessung", "Anzahl", "Max", )"
                R"("Mittelwert", "Min", "Datum", "Zeit", "PrueferCode", "UrteilCode", "IDNummer", "Bemerkung") )"
                R"(VALUES (1, 1, 3, 3, ?, 123.456, 60.5, 0.25, ?, ?, 1, 1, 'ID-9', 'Messung ohne Befund'))"),
            {o.points, QDate(2024, 3, 5), QTime(14, 5, 7)});
        run(QStringLiteral(
                R"(INSERT INTO "MessArtStatMat" ("MainID", "LnrStatMat", "MaxL", "MaxU", "MidL", "MidU", )"
                R"("MinL", "MinU", "Speed", "MessRichtung") VALUES (1, 1, 110, 130, 50, 70, 0.1, 1.5, 25, ?))"),
            {o.messRichtung});
        run(QStringLiteral(
                R"(WITH RECURSIVE p(n) AS (SELECT 1 WHERE ?1 > 0 UNION ALL SELECT n + 1 FROM p WHERE n < ?1) )"
                R"(INSERT INTO "werte" ("MainID", "LnrStatMat", "LaufendeNr", "Tiefe", "Haerte", "Tiefe2", "Haerte2") )"
                R"(SELECT 1, 1, n, n * 0.1, n * 1.2, CASE WHEN ?2 THEN (?1 - n) * 0.1 END, )"
                R"(CASE WHEN ?2 THEN (?1 - n) * 0.6 END FROM p)"),
            {o.points, o.returnCurve});
        if (!tx.commit())
            qFatal("commit failed");
    }

public:
    ScriptedDialogs dialogs;
    std::optional<LoggedOnTester> tester{std::in_place};
    TFDict dict;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFormMain> graph;
};
