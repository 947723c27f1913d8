// The tests' common main turns a read of a field the table does not have into a failure:
// this program reads a misspelt field, and CTest expects that failure in its output.
#include "datasetfixture.h"
#include "table.h"

#include <QTest>

class TestMisspeltFieldFails : public QObject
{
    Q_OBJECT

private slots:
    void misspeltReadFails()
    {
        fixture::Files files;
        QVERIFY(files.ok);
        Database db;
        QVERIFY(db.open(files.path));
        Table probe(db, fixture::probeDef());
        probe.open();
        probe.value(QStringLiteral("Nmae"));
    }
};

QTEST_MAIN(TestMisspeltFieldFails)
#include "tst_misspeltfieldfails.moc"
