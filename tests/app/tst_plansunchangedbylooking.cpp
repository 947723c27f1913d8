// Looking at a plan changes nothing: the program started on the delivered database and on the
// simulated bench's, the plan editor opened from the sample header's "Prüfplan" on each plan
// and closed with "zurück" without an edit leaves every field of every plan as it was.
#include "database.h"
#include "fheadtext.h"
#include "fmessart.h"
#include "formstart.h"
#include "globals.h"
#include "loggedontester.h"
#include "scripteddialogs.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <sqlite3.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The database file of a fresh copy of the delivered one, with the statements of `sqlFiles`
// run on it in order; empty when that failed.
QString preparedDatabase(const QDir &folder, const QStringList &sqlFiles)
{
    const QString path = folder.absoluteFilePath(QStringLiteral("Data/standard.abs"));
    if (!folder.mkpath(QStringLiteral("Data")) || !QFile::copy(QStringLiteral(VG_STANDARD_DATABASE), path)
        || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    Database db;
    if (!db.open(path))
        return {};
    for (const QString &name : sqlFiles) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        char *error = nullptr;
        if (sqlite3_exec(db.handle(), file.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            qWarning("%s: %s", qPrintable(name), error);
            sqlite3_free(error);
            return {};
        }
    }
    return path;
}

// Every field of plan `code` as stored, by name.
QVariantMap storedPlan(Database &db, const QVariant &code)
{
    const QueryResult row = db.query(QStringLiteral(R"(SELECT * FROM "MessArt" WHERE "Code" = ?)"), {code});
    QVariantMap fields;
    for (int c = 0; !row.isEmpty() && c < row.columns.size(); ++c)
        fields.insert(row.columns[c], row.rows.front().value(c));
    return fields;
}

// The fields whose stored value differs, as "field: before -> after".
QStringList differences(const QVariantMap &before, const QVariantMap &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QVariant now = after.value(it.key());
        if (now != it.value() || now.isNull() != it.value().isNull())
            changed << QStringLiteral("%1: %2 -> %3").arg(it.key(), it.value().toString(), now.toString());
    }
    return changed;
}

} // namespace

class TestPlansUnchangedByLooking : public QObject
{
    Q_OBJECT

private slots:
    void editorLeavesEveryPlanAsItWas_data();
    void editorLeavesEveryPlanAsItWas();
};

void TestPlansUnchangedByLooking::editorLeavesEveryPlanAsItWas_data()
{
    QTest::addColumn<QStringList>("sqlFiles");
    QTest::newRow("delivered database") << QStringList{};
    QTest::newRow("simulated bench") << QStringList{QStringLiteral(VG_SIMBENCH_STATION_SQL), QStringLiteral(VG_SIMBENCH_SQL)};
}

void TestPlansUnchangedByLooking::editorLeavesEveryPlanAsItWas()
{
    QFETCH(QStringList, sqlFiles);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(!preparedDatabase(QDir(dir.path()), sqlFiles).isEmpty());

    ScriptedDialogs dialogs;
    {
        auto startup = std::make_unique<StartupSequence>();
        startup->createAll();
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("Tester"); });
        QSignalSpy shown(FormStart, &TFormStart::shown);
        FormStart->show();
        QVERIFY(shown.count() == 1 || shown.wait(2000));
        QCoreApplication::processEvents();
        const LoggedOnTester tester;

        Table &plans = *DM->TabMessArt;
        QVariantList codes;
        for (const QVariantList &row : plans.rows())
            codes << row[std::size_t(plans.fieldIndex(QStringLiteral("Code")))];
        qInfo("%lld plans", qlonglong(codes.size()));
        auto *planCaption = FHeadText->findChild<QLabel *>(QStringLiteral("Label8"));
        QVERIFY(planCaption);
        for (const QVariant &code : codes) {
            const QVariantMap before = storedPlan(DM->a5, code);
            QVERIFY(plans.locate(QStringLiteral("Code"), code));
            // "zurück" once the editor shows the plan, as a user who only looks.
            bool editable = false;
            QTimer::singleShot(0, FMessArt, [&editable] {
                QTRY_VERIFY(FMessArt->isVisible());
                editable = FMessArt->findChild<QWidget *>(QStringLiteral("Panel2"))->isEnabled();
                FMessArt->findChild<QAbstractButton *>(QStringLiteral("BtBack"))->click();
            });
            QTest::mouseClick(planCaption, Qt::LeftButton);
            QVERIFY(!FMessArt->isVisible());
            QVERIFY2(editable, "the editor opened as a view only");
            const QStringList changed = differences(before, storedPlan(DM->a5, code));
            QVERIFY2(changed.isEmpty(), qPrintable(before.value(QStringLiteral("Bezeichnung")).toString() + QStringLiteral(": ")
                                                   + changed.join(QStringLiteral("; "))));
        }
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.value(0).text));
    }
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

QTEST_MAIN(TestPlansUnchangedByLooking)
#include "tst_plansunchangedbylooking.moc"
