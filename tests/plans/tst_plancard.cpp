// The plan card rendered to PDF and read back with pdftotext.
#include "applicationtitle.h"
#include "globals.h"
#include "globalsfixture.h"
#include "plancard.h"
#include "planoptions.h"
#include "settableglobals.h"
#include "uitexts.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

class TestPlanCard : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override;

private slots:
    void pdfShowsThePlan();
    void direction_data();
    void direction();

private:
    static QString pdfText(const PlanCard::Data &data);
};

void TestPlanCard::initTest()
{
    // The C default locale prints decimals with a dot, which the expected "135.5" strings below
    // rely on.
    QLocale::setDefault(QLocale::c());
    // Every caption and direction word that the tests expect is the German text set here, so each
    // slot the card prints must be filled before a test runs.
    globals::LangNo = globals::LangGerman;  // the card as a German session prints it
    setUiText(TextSlot::RemarkCaption, "Bemerkung");
    setUiText(TextSlot::GraphSaveOption, "Grafik ausblenden");
    setUiText(TextSlot::ZeroTravelOption, "Weg nullen");
    setUiText(TextSlot::LeftDirection, "nach links");
    setUiText(TextSlot::RightDirection, "nach rechts");
    setUiText(TextSlot::ClockwiseDirection, "im Uhrzeigersinn");
    setUiText(TextSlot::CounterClockwiseDirection, "gegen Uhrzeigersinn");
    // The expected footer joins this company text and the application title with " * ".
    settable::CompanyText = "Prüftechnik GmbH";
    QCoreApplication::setApplicationName("VandorGraphM");
    // The title the main window builds from the product and its version, which the reports print.
    applicationtitle::set("VandorSoft 9.0L");
}

// Renders the card into a temporary PDF and returns the text pdftotext extracts. The result is
// empty if painting fails or the tool does not finish, and the callers treat an empty result as a
// failure.
QString TestPlanCard::pdfText(const PlanCard::Data &data)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("card.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        if (!PlanCard::paint(writer, data))
            return {};
    }
    QProcess tool;
    // -layout keeps a caption and its value on one text line, which the line() helper below
    // depends on; "-" sends the text to standard output.
    tool.start("pdftotext", {"-layout", pdf, "-"});
    // waitForFinished also returns false when the tool cannot be started, so a missing pdftotext
    // also yields an empty text.
    if (!tool.waitForFinished(20000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void TestPlanCard::pdfShowsThePlan()
{
    const QVariantMap plan{
        {"Bezeichnung", "Druckfeder 12x40"}, {"LookAblauf", "Einzelmessung"}, {"Reihen", 2},
        {"LookXType", "Weg"}, {"LookXScale", "mm"}, {"LookYType", "Kraft"}, {"LookYScale", "N"},
        {"TextGraphX", "Federweg"}, {"TextGraphY", "Federkraft"}, {"Step", 2.5}, {"Speed", 40},
        {"Prozent", 10.0}, {"MaxL", 120.0}, {"MaxU", 135.5}, {"StartKraft", 0.5},
        {"StartWeg", 0.0}, {"StartZeit", 1.0}, {"StopKraft", 500.0}, {"StopWeg", 25.0},
        {"StopZeit", 60.0}, {"MinWerte", 3}, {"MaxWerte", 2000}, {"MessRichtung", -1},
        {"Bemerkung", "Feder vor dem Test setzen."}};
    PlanOptions options;
    options.setChecked(PlanOptions::Option::WegNullen, true);
    // fromPlan reads the plan only through this accessor; any field the map lacks comes back as an
    // invalid QVariant.
    const auto data = PlanCard::fromPlan([&plan](const QString &f) { return plan.value(f); }, options);
    const QString text = pdfText(data);
    QVERIFY2(!text.isEmpty(), "no PDF text");
    // "PRÜFPLANKARTE", "Beschriftung X" and "Max. oben" are captions of the card itself, not texts
    // set in initTest.
    const QStringList expected{
        "PRÜFPLANKARTE", "Druckfeder 12x40", "Einzelmessung", "Federweg", "Federkraft", "135.5",
        "2000", "Feder vor dem Test setzen.", "nach links", "Prüftechnik GmbH * VandorSoft 9.0L", "Beschriftung X"};
    for (const QString &s : expected)
        QVERIFY2(text.contains(s), qPrintable("missing: " + s));
    // Returns the layout line starting at the first match, with the spacing collapsed, so "Weg
    // nullen      ja" compares as "Weg nullen ja". If no newline follows, indexOf gives -1, and
    // the negative length makes mid take the rest of the text.
    const auto line = [&text](const QString &start) {
        const qsizetype at = text.indexOf(start);
        return at < 0 ? QString() : text.mid(at, text.indexOf('\n', at) - at).simplified();
    };
    // GraphSave is never set, so it prints "nein"; WegNullen was checked above, so it prints "ja".
    QCOMPARE(line("Grafik ausblenden"), QString("Grafik ausblenden nein"));
    QCOMPARE(line("Weg nullen"), QString("Weg nullen ja"));
    QCOMPARE(line("Max. oben"), QString("Max. oben 135.5"));
}

void TestPlanCard::direction_data()
{
    QTest::addColumn<QVariant>("direction");
    QTest::addColumn<bool>("angle");
    QTest::addColumn<QString>("expected");
    // -1 and 1 pick left and right in millimetre mode, or the rotation words in angle mode. Any
    // other value, including an empty one, leaves the card's own "links/rechts".
    QTest::newRow("mm, -1") << QVariant(-1) << false << "nach links";
    QTest::newRow("mm, 1") << QVariant(1) << false << "nach rechts";
    QTest::newRow("angle, -1") << QVariant(-1) << true << "gegen Uhrzeigersinn";
    QTest::newRow("angle, 1") << QVariant(1) << true << "im Uhrzeigersinn";
    QTest::newRow("other value keeps the design text") << QVariant(0) << false << "links/rechts";
    QTest::newRow("empty keeps the design text") << QVariant() << true << "links/rechts";
}

void TestPlanCard::direction()
{
    QFETCH(QVariant, direction);
    QFETCH(bool, angle);
    QFETCH(QString, expected);
    // fromPlan reads AngleMode while building the data, so it is set first and restored to false
    // afterwards, which keeps later rows from inheriting angle mode.
    settable::AngleMode = globals::toFlag(angle);
    PlanOptions options;
    const auto data = PlanCard::fromPlan(
        [&direction](const QString &f) { return f == "MessRichtung" ? direction : QVariant(); }, options);
    settable::AngleMode = globals::FlagFalse;
    QCOMPARE(data.direction, expected);
}

QTEST_MAIN(TestPlanCard)
#include "tst_plancard.moc"
