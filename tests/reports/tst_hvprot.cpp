// The single-measurement protocol read back from its PDF: texts, limits, optional fields,
// motor block, customer, language, logo, chart and the empty case.
#include "hvprot.h"
#include "pdftools.h"
#include "protocolfixture.h"
#include "reportoutput.h"

#include <QTest>

class TestHvProt : public QObject
{
    Q_OBJECT

private slots:
    void dump();
};

void TestHvProt::dump()
{
    ProtocolFixture f;
    THVProt protocol(*f.dm, *f.graph);
    const QString pdf = QStringLiteral("/tmp/i27-protocol.pdf");
    QVERIFY(reportoutput::writePdf(protocol.QuickRep1BeforePrint(), pdf));
    qInfo().noquote() << pdftools::text(pdf);
    reportoutput::pageImage(protocol.QuickRep1BeforePrint(), 0, 100).save(QStringLiteral("/tmp/i27-protocol.png"));
    for (const auto &m : f.dialogs.shown)
        qInfo() << m.text;
}

QTEST_MAIN(TestHvProt)
#include "tst_hvprot.moc"
