// The option string codec: loading, padding, non-digits, writers, exclusive pairs.
#include "planoptions.h"
#include "tdm.h"

#include <QSignalSpy>
#include <QTest>

using Option = PlanOptions::Option;
using Writer = PlanOptions::Writer;

namespace {

// A string with `c` at position k and '0' elsewhere.
QString withAt(int k, QChar c, int length = PlanOptions::StringLength)
{
    // k is 1-based and must lie in 1..length. For example, withAt(41, '1') puts the '1' at index
    // 40 of 80 characters.
    QString s(length, u'0');
    s[k - 1] = c;
    return s;
}

// The options as every editor writer stores them, starting from an all-'0' string.
QString writtenByEveryWriter(const PlanOptions &options)
{
    // Each writer changes only its own positions, so applying all six in turn to zeros rebuilds
    // every used position.
    QString text(PlanOptions::StringLength, u'0');
    for (Writer writer : {Writer::CheckBoxes, Writer::Switches, Writer::Conversions, Writer::Windows,
                          Writer::ActiveField, Writer::SaveEachLast})
        text = options.write(text, writer);
    return text;
}

} // namespace

class TestPlanOptions : public QObject
{
    Q_OBJECT

private slots:
    void positionTableIsComplete();
    void eachPositionLoadsAndWritesBack_data();
    void eachPositionLoadsAndWritesBack();
    void padding_data();
    void padding();
    void nonDigitReadsAsZeroAndLaterPositionsStillLoad();
    void shortStringLeavesNoStaleOption();
    void radioOutOfRangeIsClamped();
    void loadingDoesNotEnforceExclusivePairs();
    void exclusivePairs_data();
    void exclusivePairs();
    void writersStoreOnlyTheirPositions_data();
    void writersStoreOnlyTheirPositions();
    void writePositionKeepsLength_data();
    void writePositionKeepsLength();
    void newPlanString();
    void signalsOnChange();
};

void TestPlanOptions::positionTableIsComplete()
{
    const auto &table = PlanOptions::positions();
    // Entry i must hold option i+1, so the table lists positions 1..UsedPositions in order,
    // without gaps.
    for (int i = 0; i < PlanOptions::UsedPositions; ++i)
        QCOMPARE(int(table[i].option), i + 1);
    QCOMPARE(QString(PlanOptions::position(Option::ActiveField).name), QString("ActiveField"));
    // ActiveField has 7 items, so its values run from 0 to 6.
    QCOMPARE(PlanOptions::position(Option::ActiveField).items, 7);
}

void TestPlanOptions::eachPositionLoadsAndWritesBack_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("value");
    for (const auto &p : PlanOptions::positions()) {
        // The highest valid value of each position, such as 6 for ActiveField.
        const int top = p.items - 1;
        QTest::addRow("%02d %s", int(p.option), p.name) << int(p.option) << top;
    }
}

// Every position reads its own character into its own option and nothing else, and the
// whole string written from the model equals the loaded one.
void TestPlanOptions::eachPositionLoadsAndWritesBack()
{
    QFETCH(int, pos);
    QFETCH(int, value);
    PlanOptions options;
    const QString stored = withAt(pos, QChar(u'0' + value));
    const auto result = options.load(stored);
    // The string is already 80 characters long and all digits, so nothing is rewritten or
    // reported.
    QVERIFY(!result.changed);
    QVERIFY(result.badPositions.isEmpty());
    for (const auto &p : PlanOptions::positions())
        QCOMPARE(options.value(p.option), int(p.option) == pos ? value : 0);
    QCOMPARE(writtenByEveryWriter(options), stored);
}

void TestPlanOptions::padding_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("normalized");
    const QString full = withAt(41, u'1');
    // Shorter strings are padded on the right with '0' up to 80 characters; longer ones keep only
    // the first 80.
    QTest::newRow("exactly 80 is not rewritten") << full << false << full;
    QTest::newRow("79 padded to 80") << full.left(79) << true << full.left(79) + "0";
    QTest::newRow("40 padded to 80") << QString(40, u'1') << true << QString(40, u'1') + QString(40, u'0');
    QTest::newRow("empty padded to 80") << QString() << true << QString(80, u'0');
    QTest::newRow("3 chars padded to 80") << QString("101") << true << QString("101") + QString(77, u'0');
    QTest::newRow("longer cut to 80") << full + "11" << true << full;
}

void TestPlanOptions::padding()
{
    QFETCH(QString, stored);
    QFETCH(bool, changed);
    QFETCH(QString, normalized);
    PlanOptions options;
    const auto result = options.load(stored);
    QCOMPARE(result.changed, changed);
    QCOMPARE(result.normalized, normalized);
    QCOMPARE(result.normalized.size(), PlanOptions::StringLength);
}

void TestPlanOptions::nonDigitReadsAsZeroAndLaterPositionsStillLoad()
{
    PlanOptions options;
    // Loading all '1' first proves that the second load clears old values instead of merging with
    // them.
    options.load(QString(80, u'1'));
    QString stored(80, u'0');
    stored[8] = u'x';       // position 9
    stored[19] = u' ';      // position 20
    stored[40] = u'1';      // position 41 after the bad ones
    stored[16] = u'4';      // ActiveField = Einx
    const auto result = options.load(stored);
    // Non-digits are reported by 1-based position, read as 0, and do not stop the positions after
    // them from loading.
    QCOMPARE(result.badPositions, (QList<int>{9, 20}));
    QVERIFY(!options.checked(Option::SchalterTesten));
    QVERIFY(!options.checked(Option::CheckMin));
    QVERIFY(options.checked(Option::ShowMaxX));
    // ResetKraft2 was set by the first load and is cleared by the second.
    QVERIFY(!options.checked(Option::ResetKraft2));
    // Position 17, ActiveField, reads the digit 4.
    QCOMPARE(options.value(Option::ActiveField), 4);   // Einx
}

// A plan with an empty string after one with everything set must show nothing set.
void TestPlanOptions::shortStringLeavesNoStaleOption()
{
    PlanOptions options;
    options.load(QString(80, u'1'));
    // "1" is padded to "1" followed by 79 zeros, so every other option from the full load is
    // cleared.
    options.load("1");
    QCOMPARE(writtenByEveryWriter(options), withAt(1, u'1'));
}

void TestPlanOptions::radioOutOfRangeIsClamped()
{
    PlanOptions options;
    // Out-of-range digits are clamped: GraphSave at position 4 reads 7 as 1.
    options.load(withAt(2, u'9'));
    QCOMPARE(PlanOptions::Conversion(options.value(Option::WertumwandlungX)), PlanOptions::Conversion::Inverse);
    options.load(withAt(4, u'7'));
    QVERIFY(options.checked(Option::GraphSave));
    QCOMPARE(options.value(Option::GraphSave), 1);
}

// A stored plan with both of a pair set shows both; only the user's choice clears one.
void TestPlanOptions::loadingDoesNotEnforceExclusivePairs()
{
    PlanOptions options;
    QString stored(80, u'0');
    // Indexes 8 and 15 are positions 9 and 16, SchalterTesten and Schaltkontakt.
    stored[8] = stored[15] = u'1';
    options.load(stored);
    QVERIFY(options.checked(Option::SchalterTesten));
    QVERIFY(options.checked(Option::Schaltkontakt));
}

void TestPlanOptions::exclusivePairs_data()
{
    QTest::addColumn<Option>("set");
    QTest::addColumn<Option>("cleared");
    QTest::newRow("Schaltkontakt clears SchalterTesten") << Option::Schaltkontakt << Option::SchalterTesten;
    QTest::newRow("SchalterTesten clears Schaltkontakt") << Option::SchalterTesten << Option::Schaltkontakt;
    QTest::newRow("ProzentMax1YN clears ProzentMax2YN") << Option::ProzentMax1YN << Option::ProzentMax2YN;
    QTest::newRow("ProzentMax2YN clears ProzentMax1YN") << Option::ProzentMax2YN << Option::ProzentMax1YN;
}

void TestPlanOptions::exclusivePairs()
{
    QFETCH(Option, set);
    QFETCH(Option, cleared);
    PlanOptions options;
    // The partner is checked first, so setting the other clears it. Unchecking it afterwards does
    // not bring the partner back.
    options.setChecked(cleared, true);
    options.setChecked(set, true);
    QVERIFY(options.checked(set));
    QVERIFY(!options.checked(cleared));
    options.setChecked(set, false);
    QVERIFY(!options.checked(cleared));
    // An option without a partner is its own partner.
    QCOMPARE(PlanOptions::partnerOf(Option::WegNullen), Option::WegNullen);
}

void TestPlanOptions::writersStoreOnlyTheirPositions_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QList<int>>("written");
    // Across the six writers these lists cover positions 1 to 41, each exactly once.
    QTest::newRow("check boxes") << Writer::CheckBoxes
        << QList<int>{1, 4, 9, 10, 11, 12, 13, 14, 15, 16, 25, 30, 32, 33, 34, 35, 36, 37, 38, 40, 41};
    QTest::newRow("switches") << Writer::Switches << QList<int>{5, 6, 7, 8};
    QTest::newRow("conversions") << Writer::Conversions << QList<int>{2, 3, 31};
    QTest::newRow("windows and frames") << Writer::Windows
        << QList<int>{18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29};
    QTest::newRow("main result") << Writer::ActiveField << QList<int>{17};
    QTest::newRow("cycle saving") << Writer::SaveEachLast << QList<int>{39};
}

// With every option at its top value, a writer changes exactly its positions of an
// all-zero string; positions 42..80 are never touched.
void TestPlanOptions::writersStoreOnlyTheirPositions()
{
    QFETCH(Writer, writer);
    QFETCH(QList<int>, written);
    PlanOptions options;
    // Every option is set to its top value, so each written position holds a nonzero digit
    // wherever the position has more than one item.
    for (const auto &p : PlanOptions::positions())
        options.setValue(p.option, p.items - 1);
    QString stored(80, u'0');
    // Position 61 holds a marker that no writer may overwrite.
    stored[60] = u'7';
    const QString result = options.write(stored, writer);
    QCOMPARE(result.size(), 80);
    for (int k = 1; k <= 80; ++k) {
        // Option(k) relies on option numbers matching positions, as positionTableIsComplete
        // checks.
        const QChar expected = written.contains(k)
            ? QChar(u'0' + options.value(Option(k))) : stored.at(k - 1);
        QVERIFY2(result.at(k - 1) == expected, qPrintable(QString("position %1").arg(k)));
    }
}

void TestPlanOptions::writePositionKeepsLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("expected");
    // k is 1-based. Writing past the end of a short text pads it with '0': "00" with k=5 gives
    // "00001".
    QTest::newRow("first") << QString(80, u'0') << 1 << "1" + QString(79, u'0');
    QTest::newRow("last") << QString(80, u'0') << 80 << QString(79, u'0') + "1";
    QTest::newRow("past a short text") << QString("00") << 5 << QString("00001");
}

void TestPlanOptions::writePositionKeepsLength()
{
    QFETCH(QString, text);
    QFETCH(int, k);
    QFETCH(QString, expected);
    QCOMPARE(PlanOptions::writePosition(text, k, u'1'), expected);
}

void TestPlanOptions::newPlanString()
{
    PlanOptions options;
    // The new-plan string is already 80 characters long and checks exactly Show3s, Showhistogram
    // and CheckMAX.
    const auto result = options.load(TDM::newPlanOptions());
    QVERIFY(!result.changed);
    for (const auto &p : PlanOptions::positions()) {
        const bool on = p.option == Option::Show3s || p.option == Option::Showhistogram
            || p.option == Option::CheckMAX;
        QCOMPARE(options.checked(p.option), on);
    }
}

void TestPlanOptions::signalsOnChange()
{
    PlanOptions options;
    QSignalSpy changed(&options, &PlanOptions::changed);
    QSignalSpy loaded(&options, &PlanOptions::loaded);
    options.setChecked(Option::ShowMaxX, true);
    options.setChecked(Option::ShowMaxX, true);
    // changed is emitted only on a real change, so repeating the same setChecked adds nothing.
    QCOMPARE(changed.count(), 1);
    // Loading the empty string clears ShowMaxX, so changed is emitted once more along with loaded.
    options.load(QString());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(TestPlanOptions)
#include "tst_planoptions.moc"
