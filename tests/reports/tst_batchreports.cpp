#include "batchreportfixture.h"
#include "pdftools.h"
#include "reportoutput.h"

#include <QTest>

class TestBatchReports : public QObject
{
    Q_OBJECT
private slots:
    void dump();
};

void TestBatchReports::dump()
{
    BatchReportFixture f;
    f.view.FormShow();
    const std::pair<const char *, const Report *> reports[] = {{"list", &f.list.QuickRep1BeforePrint()},
                                                               {"hist", &f.histogram.QuickRep1BeforePrint()},
                                                               {"all", &f.series.QuickRep1BeforePrint()}};
    for (const auto &[name, report] : reports) {
        const QString pdf = QStringLiteral("/tmp/i27b-%1.pdf").arg(QLatin1String(name));
        QVERIFY(reportoutput::writePdf(*report, pdf));
        qInfo().noquote() << pdftools::text(pdf);
    }
}

QTEST_MAIN(TestBatchReports)
#include "tst_batchreports.moc"
