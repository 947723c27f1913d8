// The single-measurement protocol read back from its PDF: header, sample, results against
// the limits stored with the measurement, optional fields, customer, plan and motor
// blocks, remarks, footer; no page without points; a language switch between two runs; the
// logo and its message; the chart copied from the graph window; no cursor moves; the
// sample's plan printed wherever the data module's plan row stands.
#include "globals.h"
#include "graphseries.h"
#include "hvprot.h"
#include "pdftools.h"
#include "plotting.h"
#include "protocolfixture.h"
#include "reportoutput.h"
#include "settableglobals.h"
#include "shortdate.h"
#include "textslots.h"

#include <QImage>
#include <QLocale>
#include <QTest>

namespace {

// The chart's place on the page (from the page's corner, in millimetres).
const QRectF ChartMm(26.5, 121.7, 171.3, 147.5);
// The logo's place: the middle column of the header block.
const QRectF LogoMm(80.0, 11.0, 48.0, 20.0);
// Pages are rendered at 100 dpi, so one millimetre is about 3.94 pixels; the chart's 171.3 mm
// width spans roughly 674 pixels and the logo's 48 × 20 mm about 189 × 79.
constexpr int PictureDpi = 100;

// The chart test counts pixels of this colour inside ChartMm, so it has to match the forward
// curve's pen as drawn on the page.
const QColor ForwardCurve(0, 0, 160);  // BGR 10485760
const QColor Red(255, 0, 0);

// The report's PDF as text, with runs of blanks collapsed.
QString pdfText(ProtocolFixture &f, const Report &report)
{
    const QString pdf = f.filePath(QStringLiteral("protocol.pdf"));
    // Every caller writes to the same name, so the old file is removed first; the text read back
    // then comes only from this write.
    QFile::remove(pdf);
    // A failed write returns an empty string, so every "present" check in the caller fails and
    // shows the empty text.
    if (!reportoutput::writePdf(report, pdf))
        return {};
    // simplified() trims the text and turns each run of blanks or line breaks into one space, so
    // expected strings such as "Max: 110 130 123.46 [N]" match however the layout spaces them.
    return pdftools::text(pdf).simplified();
}

// Takes an existing protocol so one object can be printed twice, as the language switch test does.
QString protocolText(ProtocolFixture &f, THVProt &protocol)
{
    return pdfText(f, protocol.QuickRep1BeforePrint());
}

QString protocolText(ProtocolFixture &f)
{
    THVProt protocol(*f.dm, *f.graph);
    return protocolText(f, protocol);
}

// The protocol's text without the moment it was printed, in which two prints differ.
QString protocolTextBesidesThePrintMoment(ProtocolFixture &f)
{
    THVProt protocol(*f.dm, *f.graph);
    const Report &report = protocol.QuickRep1BeforePrint();
    // The print moment is cut out in the same shortdate format the report uses; without that, two
    // prints a second apart would never compare equal. The report reference is still valid here
    // because protocol outlives it.
    return pdfText(f, report).remove(shortdate::dateTimeText(report.printedAt));
}

// Renders the first page (index 0) straight from the report, with no PDF file in between.
QImage protocolPage(const Report &report)
{
    return reportoutput::pageImage(report, 0, PictureDpi);
}

} // namespace

// Each slot builds its own ProtocolFixture; cleanup resets the globals so that motor, angle and
// language settings do not carry over into the next slot.
class TestHvProt : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void texts_data();
    void texts();
    void noPointsNoPage();
    void languageSwitchChangesEveryCaption();
    void logoThatFails_data();
    void logoThatFails();
    void logoIsDrawnAndKeptAfterAFailedLoad();
    void chartCopiesTheGraphWindow_data();
    void chartCopiesTheGraphWindow();
    void noCursorMoves();
    void printsTheSamplesPlanWhereverThePlanRowStands();
};

void TestHvProt::cleanup()
{
    globals::resetAll();
}

void TestHvProt::texts_data()
{
    QTest::addColumn<ProtocolOptions>("options");
    QTest::addColumn<bool>("motor");
    QTest::addColumn<bool>("angle");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The date is built with the German locale because the expected texts are German, and it goes
    // through shortdate so the expectation follows that module's format.
    const QString date = shortdate::text(QDate(2024, 3, 5), shortdate::languageLocale(globals::LangGerman));
    QTest::newRow("header: station, title, numbers, measurement's date, tester and verdict")
        << ProtocolOptions{} << false << false
        << QStringList{"Prüflabor Nord",
                       "Werkstoffprüfung",
                       "Werkstraße 5",
                       "20095 Hamburg",
                       "Messprotokoll Zugversuch",
                       "Proben-Nr.: P-0815",
                       "Messung Nr.: 3",
                       "Datum: " + date,
                       "Uhrzeit: 14:05:07",
                       "Messgerät : Kraftmesser KM-1",
                       "Prüfer: Administrator",
                       "Urteil: i.O.",
                       "Unterschrift:",
                       "Vandor Messtechnik * VandorGraphM"}
        << QStringList{"Serienprotokoll"};
    // The numbers listed as absent would show up only if limits other than the measurement's
    // stored ones reached the results block.
    QTest::newRow("results against the plan copy's limits, not the plan's")
        << ProtocolOptions{} << false << false
        << QStringList{"Punkte:",          "101", "Toleranzen", "Max: 110 130 123.46 [N]", "Mittelwert: 50 70 60.50",
                       "Min: 0.1 1.5 0.25"}
        << QStringList{"Max: 900", "880", "770"};
    QTest::newRow("customer: the sample's customer with address")
        << ProtocolOptions{} << false << false
        << QStringList{"Kunde:", "Zeta Werke", "Einkauf", "Hafenweg 1", "28195 Bremen"}
        << QStringList{"Alpha AG", "Lager", "Nebenweg 9", "10115 Berlin"};
    // With the customer off, the "Kunde:" caption is still printed, but neither the sample's
    // customer nor the customer table's current row may appear.
    QTest::newRow("no customer: the caption without name and address")
        << ProtocolOptions{.customer = false} << false << false << QStringList{"Kunde:"}
        << QStringList{"Zeta Werke", "Einkauf", "Hafenweg", "Alpha AG", "Nebenweg"};
    QTest::newRow("sample block with every optional field")
        << ProtocolOptions{} << false << false
        << QStringList{"Skala: Standard", "Charge: CH-42", "Abteilung: QS-Labor", "Lieferant: Stahl AG",
                       "Lieferschein: LS-77"}
        << QStringList{};
    // Hiding this one field key removes the supplier's caption and its value, while the fields
    // around it still print.
    QTest::newRow("Lieferant switched off: neither caption nor value")
        << ProtocolOptions{.hiddenFields = {"F6CB"}} << false << false
        << QStringList{"Abteilung: QS-Labor", "Lieferschein: LS-77"} << QStringList{"Lieferant", "Stahl AG"};
    QTest::newRow("plan block and remarks")
        << ProtocolOptions{} << false << false
        << QStringList{"Prüfplan: Zugversuch A", "Ablauf: Fahren, Umkehr bei Y", "Ident-Nr.: ID-9",
                       "Messgröße: Kraft - Weg",
                       "Bemerkung: A: Probe aus Los 3 B: Messung ohne Befund Kommentar zur Probe"}
        << QStringList{};
    // "25 [" catches the speed in either unit, mm/s or °/s.
    QTest::newRow("motor off: no speed, direction or return to zero")
        << ProtocolOptions{} << false << false << QStringList{}
        << QStringList{"Geschwindigkeit", "Messrichtung", "Zurück zur Nullposition", "links", "25 ["};
    // motorType 1 without angle mode gives millimetres, and direction 1 reads "links"; the rows
    // below flip one setting at a time.
    QTest::newRow("motor, millimetres, direction 1")
        << ProtocolOptions{.motorType = 1} << true << false
        << QStringList{"Geschwindigkeit: 25 [mm/s]", "Messrichtung: links", "Zurück zur Nullposition: nein"}
        << QStringList{"rechts"};
    QTest::newRow("motor, millimetres, direction -1, return to zero")
        << ProtocolOptions{.autoZeroBack = true, .messRichtung = -1, .motorType = 1} << true << false
        << QStringList{"Messrichtung: rechts", "Zurück zur Nullposition: ja"} << QStringList{"links"};
    QTest::newRow("motor, angle, direction 1")
        << ProtocolOptions{.motorType = 0} << true << true
        << QStringList{"Geschwindigkeit: 25 [°/s]", "Messrichtung: im Uhrzeigersinn"}
        << QStringList{"gegen den Uhrzeigersinn"};
    QTest::newRow("motor, angle, direction -1")
        << ProtocolOptions{.messRichtung = -1, .motorType = 0} << true << true
        << QStringList{"Messrichtung: gegen den Uhrzeigersinn"} << QStringList{"Messrichtung: im Uhrzeigersinn"};
}

void TestHvProt::texts()
{
    QFETCH(ProtocolOptions, options);
    QFETCH(bool, motor);
    QFETCH(bool, angle);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ProtocolFixture f(options);
    // The motor and angle flags are set after the fixture is built and before the protocol object
    // is made, so the print sees them.
    settable::MotorConnected = globals::toFlag(motor);
    settable::AngleMode = globals::toFlag(angle);
    const QString text = protocolText(f);
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in: ") + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" found in: ") + text));
    // No row may show a dialog; a message here would mean a caption or a value failed to load.
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestHvProt::noPointsNoPage()
{
    ProtocolFixture f({.points = 0});
    THVProt protocol(*f.dm, *f.graph);
    // prepare returns the page count; with zero points there is no page at all.
    QCOMPARE(reportoutput::prepare(protocol.QuickRep1BeforePrint()), 0);
    const QString pdf = f.filePath(QStringLiteral("none.pdf"));
    // Without a page, writePdf fails, leaves no file behind and shows no message.
    QVERIFY(!reportoutput::writePdf(protocol.QuickRep1BeforePrint(), pdf));
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestHvProt::languageSwitchChangesEveryCaption()
{
    ProtocolFixture f({.motorType = 1});
    settable::MotorConnected = globals::FlagTrue;
    // One protocol object is printed before and after the switch, so its captions must follow the
    // current language rather than texts kept from the first run.
    THVProt protocol(*f.dm, *f.graph);
    const QString german = protocolText(f, protocol);
    f.setLanguage(globals::LangEnglish);
    const QString english = protocolText(f, protocol);
    // Every caption and every list text, German then English. (The plan's "Max" and "Min"
    // read the same in both languages.)
    const std::pair<const char *, const char *> captions[] = {
        {"Proben-Nr.:", "Sample no.:"},
        {"Messung Nr.:", "Measurement no.:"},
        {"Kunde:", "Customer:"},
        {"Datum:", "Date:"},
        {"Uhrzeit:", "Time:"},
        {"Messgerät :", "Instrument :"},
        {"Prüfer:", "Tester:"},
        {"Urteil: i.O.", "Verdict: OK"},
        {"Unterschrift:", "Signature:"},
        {"Skala:", "Scale:"},
        {"Charge:", "Batch:"},
        {"Abteilung:", "Department:"},
        {"Lieferant:", "Supplier:"},
        {"Lieferschein:", "Delivery note:"},
        {"Punkte:", "Points:"},
        {"Toleranzen", "Tolerances"},
        {"Mittelwert:", "Mean:"},
        {"Prüfplan:", "Test plan:"},
        {"Ablauf: Fahren, Umkehr bei Y", "Run mode: Drive, reverse at Y"},
        {"Ident-Nr.:", "Ident. no.:"},
        {"Messgröße: Kraft - Weg", "Quantity: Force - Travel"},
        {"Geschwindigkeit:", "Speed:"},
        {"Messrichtung: links", "Measuring direction: left"},
        {"Zurück zur Nullposition: nein", "Return to zero position: no"},
        {"Bemerkung:", "Remark:"},
        {"Obere Toleranz", "Upper tolerance"}};
    // Each pair must hold three ways: the German text is in the German print, it is missing from
    // the English print, and the English text is in the English print. An untranslated caption
    // fails the middle check.
    for (const auto &[de, en] : captions) {
        QVERIFY2(german.contains(QString::fromUtf8(de)), de);
        QVERIFY2(!english.contains(QString::fromUtf8(de)), de);
        QVERIFY2(english.contains(QString::fromUtf8(en)), en);
    }
}

void TestHvProt::logoThatFails_data()
{
    QTest::addColumn<QByteArray>("file");  // logo.bmp's bytes; empty: no file
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("messages");
    // With the option off, a missing file is not an error, so no message is expected.
    QTest::newRow("option on, file missing") << QByteArray() << true << 1;
    QTest::newRow("option on, file is no picture") << QByteArray("no picture at all") << true << 1;
    QTest::newRow("option off, file missing") << QByteArray() << false << 0;
}

void TestHvProt::logoThatFails()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, option);
    QFETCH(int, messages);
    ProtocolFixture f({.logo = option});
    if (!file.isEmpty()) {
        QFile logo(f.filePath(QStringLiteral("logo.bmp")));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(file);
    }
    THVProt protocol(*f.dm, *f.graph);
    // Two runs on the same object show that the message comes back on each run, not only on the
    // first. Each run still yields one page, and the total grows by messages per run (2 after the
    // second run when the option is on).
    for (int run = 1; run <= 2; ++run) {
        // One message per run, and the protocol is still made.
        QCOMPARE(reportoutput::prepare(protocol.QuickRep1BeforePrint()), 1);
        QCOMPARE(f.dialogs.shown.size(), run * messages);
    }
    // Every message shown must be the logo-missing text, whatever the cause of the failure.
    for (const ScriptedDialogs::Shown &shown : f.dialogs.shown)
        QCOMPARE(shown.text, uiText(TextSlot::LogoMissing));
}

void TestHvProt::logoIsDrawnAndKeptAfterAFailedLoad()
{
    ProtocolFixture f({.logo = true});
    const QString path = f.filePath(QStringLiteral("logo.bmp"));
    // A solid green bitmap makes any green pixel inside LogoMm a pixel of the drawn logo.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(0, 160, 0));
    QVERIFY(logo.save(path, "BMP"));
    THVProt protocol(*f.dm, *f.graph);
    const int green =
        pdftools::pixelsNear(protocolPage(protocol.QuickRep1BeforePrint()), LogoMm, PictureDpi, QColor(0, 160, 0));
    // The logo box holds about 189 × 79 ≈ 14,900 pixels at 100 dpi, so more than 1,000 green ones
    // means the picture was drawn, not a few stray pixels.
    QVERIFY2(green > 1000, qPrintable(QString::number(green)));
    QVERIFY(f.dialogs.shown.isEmpty());

    // The next run cannot read the file: one message, the picture of the last run stays.
    QFile::remove(path);
    // The file is replaced by bytes that are no image, so the second load fails while the file
    // still exists.
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("broken");
    broken.close();
    const Report &again = protocol.QuickRep1BeforePrint();
    QCOMPARE(f.dialogs.shown.size(), 1);
    // The exact same green count as the first run shows the picture loaded earlier is drawn again
    // unchanged.
    QCOMPARE(pdftools::pixelsNear(protocolPage(again), LogoMm, PictureDpi, QColor(0, 160, 0)), green);
}

void TestHvProt::chartCopiesTheGraphWindow_data()
{
    QTest::addColumn<ProtocolOptions>("options");
    QTest::addColumn<bool>("red");  // tolerance lines or the return curve
    QTest::newRow("forward curve only") << ProtocolOptions{.toleranceLines = false} << false;
    QTest::newRow("forward curve and tolerance lines") << ProtocolOptions{} << true;
    // The active return curve gives red pixels even with the tolerance lines switched off.
    QTest::newRow("two-curve plan: the return curve is active")
        << ProtocolOptions{.returnCurve = true, .toleranceLines = false} << true;
}

void TestHvProt::chartCopiesTheGraphWindow()
{
    QFETCH(ProtocolOptions, options);
    QFETCH(bool, red);
    ProtocolFixture f(options);
    THVProt protocol(*f.dm, *f.graph);
    // The report is filled before the forward series is cleared; the curve still printing
    // afterwards shows the chart holds its own copy of the data.
    const Report &report = protocol.QuickRep1BeforePrint();
    // The copy is the graph's state when the protocol was filled, not a view of it.
    qobject_cast<QCPCurve *>(f.graph->series(graphseries::Forward))->data()->clear();
    const QString pdf = f.filePath(QStringLiteral("chart.pdf"));
    QVERIFY(reportoutput::writePdf(report, pdf));
    const QImage page = pdftools::pageImage(pdf, 1, PictureDpi);
    // More than 100 curve-coloured pixels in the chart rectangle proves the forward curve was
    // copied.
    QVERIFY(pdftools::pixelsNear(page, ChartMm, PictureDpi, ForwardCurve) > 100);
    // The threshold of 50 separates real red lines from none, so the row's flag must match
    // exactly, in both directions.
    QCOMPARE(pdftools::pixelsNear(page, ChartMm, PictureDpi, Red) > 50, red);
    // Nothing of the curves lies outside the chart's rectangle.
    QCOMPARE(pdftools::pixelsNear(page, QRectF(0, 0, PageWidthMm, ChartMm.top() - 1), PictureDpi, ForwardCurve), 0);
    // The sample number and the measurement number, joined by a slash, must appear in the PDF's
    // text.
    QVERIFY(pdftools::text(pdf).contains(QStringLiteral("P-0815 / 3")));
}

void TestHvProt::noCursorMoves()
{
    ProtocolFixture f;
    TDM &dm = *f.dm;
    // The customer table is moved to its first row, away from the sample's customer, so a print
    // that moved the cursor to find that customer would show up below.
    dm.TabKunde->first();
    const std::vector<Table *> tables{dm.Table1, dm.TStatMat, dm.TabKunde, dm.TabMessArt, dm.TabSetUp, dm.Table2};
    // The row of each of the six tables is recorded before the protocol is built, and each must be
    // unchanged after prepare.
    std::vector<int> rows;
    for (Table *t : tables)
        rows.push_back(t->rowNumber());
    THVProt protocol(dm, *f.graph);
    QVERIFY(reportoutput::prepare(protocol.QuickRep1BeforePrint()) == 1);
    for (std::size_t i = 0; i < tables.size(); ++i)
        QCOMPARE(tables[i]->rowNumber(), rows[i]);
    // The customer table still stands on Alpha AG even though the print used the sample's
    // customer.
    QCOMPARE(dm.TabKunde->asText(QStringLiteral("Firma")), QStringLiteral("Alpha AG"));
}

void TestHvProt::printsTheSamplesPlanWhereverThePlanRowStands()
{
    ProtocolFixture f;
    const QString onSamplesPlan = protocolTextBesidesThePrintMoment(f);
    QVERIFY(onSamplesPlan.contains(QStringLiteral("Prüfplan: Zugversuch A")));
    // The plan row is moved onto another plan, and the text must still equal the first print,
    // print moment aside.
    f.putPlanRowOnAnotherPlan();
    QCOMPARE(protocolTextBesidesThePrintMoment(f), onSamplesPlan);
    // The plan row still stands on code 2 after the print, so the print found the sample's plan
    // without moving that row back.
    QCOMPARE(f.dm->TabMessArt->asInt(QStringLiteral("Code")), 2);
}

QTEST_MAIN(TestHvProt)
#include "tst_hvprot.moc"
