// The device table: every device code the delivered database lists and every code of the
// channel tables has its row, the row leads to that code's rows of the channel tables, and
// what the row says agrees with those tables; the facts the set-up window, the plan editor,
// the run and the graph read per code.
#include "commandrows.h"
#include "devicefacts.h"
#include "readingrows.h"
#include "setuprows.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// One channel table: each row with its codes, and the row a device row leads to.
struct FactTable {
    // Label that the failure messages of everyTableCodeLeadsToItsRow carry, for example "tare of
    // channel 2".
    QString name;
    // Each entry pairs the address of a row's code list with the row's own address. The row is
    // held as const void * so that tables of different row types fit in one vector and can be
    // compared by address alone.
    std::vector<std::pair<const std::vector<int> *, const void *>> rows;
    // Gives the row of this table that a device's facts lead to, or null. It is compared by
    // address with the second member of the entries in rows.
    std::function<const void *(const DeviceFacts &)> rowOf;
};

// Builds one FactTable from typed rows and a typed lookup. The typed result of rowOf becomes a
// const void *, so a lookup result and a stored row compare equal only when they are the same
// object.
template <typename Row>
FactTable tableOf(const QString &name, const std::vector<Row> &rows,
              std::function<const Row *(const DeviceFacts &)> rowOf)
{
    // The wrapper captures rowOf by value, so the table keeps its lookup after tableOf returns.
    FactTable table{name, {}, [rowOf](const DeviceFacts &facts) -> const void * { return rowOf(facts); }};
    for (const Row &row : rows)
        table.rows.emplace_back(&row.codes, &row);
    return table;
}

// Nine tables in all: reading, set-up, start and tare for channel 1 and for channel 2, then stop.
std::vector<FactTable> channelTables()
{
    std::vector<FactTable> tables;
    for (int ch : {1, 2}) {
        // Suffix that makes names such as "set-up of channel 1"; the stop table has none.
        const QString of = QStringLiteral(" of channel %1").arg(ch);
        tables.push_back(tableOf<ReadingRow>(QStringLiteral("reading") + of, readingrows::rows(ch),
                                             [ch](const DeviceFacts &f) { return f.reading(ch); }));
        tables.push_back(tableOf<SetupRow>(QStringLiteral("set-up") + of, setuprows::setups(ch),
                                           [ch](const DeviceFacts &f) { return f.setup(ch); }));
        tables.push_back(tableOf<StartRow>(QStringLiteral("start") + of, setuprows::starts(ch),
                                           [ch](const DeviceFacts &f) { return f.start(ch); }));
        tables.push_back(tableOf<CommandRow>(QStringLiteral("tare") + of, commandrows::tares(ch),
                                             [ch](const DeviceFacts &f) { return f.tare(ch); }));
    }
    // Stop is not per channel: DeviceFacts::stop takes no channel, so its table is added once,
    // after the loop.
    tables.push_back(tableOf<CommandRow>(QStringLiteral("stop"), commandrows::stops(),
                                         [](const DeviceFacts &f) { return f.stop(); }));
    return tables;
}

// True when the row exists and at least one of its steps has the given kind. A null row gives
// false, so an agreement that demands a step fails when the row is missing.
template <typename Row, typename Kind>
bool hasStep(const Row *row, Kind kind)
{
    return row && std::any_of(row->steps.begin(), row->steps.end(),
                              [kind](const auto &step) { return step.kind == kind; });
}

// True when some field rule of the reading row fills the second value. A null row gives false.
bool readsSecondValue(const ReadingRow *row)
{
    return row && std::any_of(row->fields.begin(), row->fields.end(),
                              [](const FieldRule &f) { return f.target == FieldRule::Target::Second; });
}

// A channel with no reading row counts as ReadKind::None. Such a channel therefore reads as "not
// an amplifier" in the first agreement.
ReadKind readKind(const DeviceFacts &f, int channel)
{
    return f.reading(channel) ? f.reading(channel)->read : ReadKind::None;
}

// Channel 1 is tested first; channel 2 is tested only if channel 1 holds.
bool onBothChannels(const std::function<bool(int)> &holds)
{
    return holds(1) && holds(2);
}

using CK = CommandStep::Kind;
using SK = SetupStep::Kind;

// What a device row says and what the channel tables do with its code must fit together.
struct Agreement {
    // Sentence that factsAgreeWithTheTables prints next to the code of each device that breaks the
    // agreement.
    const char *what;
    // A plain function pointer. Each entry is a lambda without captures, which converts to one.
    bool (*holds)(const DeviceFacts &);
};

// Each check is run against every device row. The inner lambdas capture f by reference, which is
// fine because they are called before the outer lambda returns.
const Agreement Agreements[] = {
    {"an amplifier is read through the amplifier library on both channels, and only an amplifier",
     [](const DeviceFacts &f) {
         // Equality makes the rule hold both ways: an amplifier must read as Amplifier, and a
         // non-amplifier must not.
         return onBothChannels([&](int ch) { return f.isAmplifier() == (readKind(f, ch) == ReadKind::Amplifier); });
     }},
    {"an amplifier is activated instead of opening a port on both channels, and only an amplifier",
     [](const DeviceFacts &f) {
         return onBothChannels([&](int ch) {
             // A channel without a set-up row counts as not using amplifier framing.
             return f.isAmplifier() == (f.setup(ch) && f.setup(ch)->framing == Framing::Amplifier);
         });
     }},
    {"an amplifier is released by its stop and tared by the amplifier on both channels",
     [](const DeviceFacts &f) {
         // Non-amplifiers pass. An amplifier needs a Release step in its stop row, a Tare step in
         // its channel 1 tare row and a Tare2 step in its channel 2 tare row.
         return !f.isAmplifier()
             || (hasStep(f.stop(), CK::Release) && hasStep(f.tare(1), CK::Tare) && hasStep(f.tare(2), CK::Tare2));
     }},
    {"the value of an amplifier, and only of an amplifier, is calibrated",
     [](const DeviceFacts &f) { return f.calibrated == f.isAmplifier(); }},
    {"no instrument has no rows in the channel tables",
     [](const DeviceFacts &f) {
         // Only rows of family None are checked. Each of the nine tables must return null for
         // them.
         if (f.family != DeviceFamily::None)
             return true;
         for (const FactTable &table : channelTables())
             if (table.rowOf(f))
                 return false;
         return true;
     }},
    {"a second value that is shown is read on channel 1",
     [](const DeviceFacts &f) { return f.second == SecondValue::Unused || readsSecondValue(f.reading(1)); }},
    {"the drive the run turns is a rotary drive whose angle is the second value and times the speed",
     [](const DeviceFacts &f) {
         // Only a device the run turns is constrained. It must be a rotary drive that shows
         // degrees and derives speed from the angle.
         return !f.drivesRotary()
             || (f.family == DeviceFamily::RotaryDrive && f.second == SecondValue::Degrees && f.speedFromAngle);
     }},
    {"the emergency mark on channel 1 is the drive's the run turns",
     [](const DeviceFacts &f) { return f.emergencyMark1 == f.drivesRotary(); }},
    {"the sensor and maximum mode go to an amplifier",
     [](const DeviceFacts &f) { return f.preparation != RunPreparation::PeakAmplifier || f.isAmplifier(); }},
    {"a device tared before the run has a tare on channel 1 and the plan offers it",
     [](const DeviceFacts &f) {
         // TareFirst requires both a channel 1 tare row and offersTare. Without the tare row, or
         // without the plan offering it, the check fails.
         return f.preparation != RunPreparation::TareFirst || (f.tare(1) && f.offersTare);
     }},
    {"three curves are a second curve over X with a return curve",
     [](const DeviceFacts &f) { return !f.threeCurves || f.secondOverX; }},
    {"a second curve over X comes from an amplifier or a second value read on channel 1",
     [](const DeviceFacts &f) { return !f.secondOverX || f.isAmplifier() || readsSecondValue(f.reading(1)); }},
    {"a counter that wraps is reset by its start command on that channel",
     [](const DeviceFacts &f) {
         // A channel passes if it has no reading row, or its counter does not wrap, or its start
         // row contains a ResetWrap step.
         return onBothChannels([&](int ch) {
             return !f.reading(ch) || f.reading(ch)->wrap == WrapKind::None || hasStep(f.start(ch), SK::ResetWrap);
         });
     }},
    {"a gauge whose overloads are counted has the count reset by its set-up on that channel",
     [](const DeviceFacts &f) {
         return onBothChannels([&](int ch) {
             // A channel passes if it has no reading row, or it does not count overloads, or its
             // set-up row contains a ResetOverload step.
             return !f.reading(ch) || !f.reading(ch)->overloadCount || hasStep(f.setup(ch), SK::ResetOverload);
         });
     }},
};

} // namespace

// Each private slot is run as one test function by QTEST_MAIN at the end.
class TestDeviceFacts : public QObject
{
    Q_OBJECT

private slots:
    // Every numeric code in the delivered device list must have a device row.
    void everyDeliveredCodeHasARow()
    {
        // VG_GERLIST must expand to a string literal, because QStringLiteral accepts only
        // literals.
        QFile list(QStringLiteral(VG_GERLIST));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        // Codes of all device rows, collected first so that each listed code is a set lookup.
        QSet<int> rows;
        for (const DeviceFacts &facts : DeviceFacts::all())
            rows.insert(facts.code);
        int listed = 0;
        while (!list.atEnd()) {
            const QByteArray line = list.readLine();
            bool isCode = false;
            // The code is the text before the first tab. A line such as "24\t…" gives 24, while a
            // line that does not start with a number fails toInt and is skipped.
            const int code = line.left(line.indexOf('\t')).toInt(&isCode);
            if (!isCode)
                continue;  // comment or header
            ++listed;
            QVERIFY2(rows.contains(code), qPrintable(QStringLiteral("no row for device code %1").arg(code)));
        }
        // Keeps an empty or unreadable list from passing without checking anything.
        QVERIFY(listed > 0);
    }

    void codesAreUnique()
    {
        // The first repeated code ends the test, and that code is the message.
        QSet<int> seen;
        for (const DeviceFacts &facts : DeviceFacts::all()) {
            QVERIFY2(!seen.contains(facts.code), qPrintable(QString::number(facts.code)));
            seen.insert(facts.code);
        }
    }

    // A code the channel tables know without a device row would get a plain instrument's
    // facts; a code listed twice in one table would leave its second row unreachable.
    void everyTableCodeLeadsToItsRow()
    {
        // Walks every code of every row in all nine tables.
        for (const FactTable &table : channelTables()) {
            for (const auto &[codes, row] : table.rows) {
                QVERIFY2(!codes->empty(), qPrintable(table.name));
                for (const int code : *codes) {
                    // A code without a device row yields facts whose code differs from it, which
                    // the next check reports.
                    const DeviceFacts &facts = DeviceFacts::of(code);
                    const QString where = QStringLiteral("code %1 of the %2 table").arg(code).arg(table.name);
                    QVERIFY2(facts.code == code, qPrintable(where + QStringLiteral(" has no device row")));
                    // The comparison is by address, so the device row must lead to this exact row,
                    // not to an equal one elsewhere.
                    QVERIFY2(table.rowOf(facts) == row,
                             qPrintable(where + QStringLiteral(": its device row leads to another row")));
                }
            }
        }
    }

    void factsAgreeWithTheTables()
    {
        // All failures are gathered before one verify, so a single run lists every broken pair of
        // code and agreement.
        QStringList broken;
        for (const Agreement &agreement : Agreements)
            for (const DeviceFacts &facts : DeviceFacts::all())
                if (!agreement.holds(facts))
                    broken << QStringLiteral("code %1: %2").arg(facts.code).arg(QLatin1String(agreement.what));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // Expected facts per code. Each row gives family, second value, calibration, decimals on
    // channel B, speed from angle, single curve, run preparation and the two curve flags.
    void factsOfACode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<SecondValue>("second");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<int>("channelBDecimals");
        QTest::addColumn<bool>("speedFromAngle");
        QTest::addColumn<bool>("singleCurve");
        QTest::addColumn<RunPreparation>("preparation");
        QTest::addColumn<bool>("secondOverX");
        QTest::addColumn<bool>("threeCurves");
        using P = RunPreparation;
        // Code 0 is the only row of family None here.
        QTest::newRow("no instrument") << 0 << DeviceFamily::None << SecondValue::Unused << false << 4 << false << false << P::None << false << false;
        QTest::newRow("line instrument") << 24 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false << P::None << false << false;
        QTest::newRow("two values") << 35 << DeviceFamily::Instrument << SecondValue::Shown << false << 4 << false << false << P::None << false << false;
        QTest::newRow("amplifier") << 37 << DeviceFamily::Amplifier << SecondValue::Unused << true << 4 << false << true << P::PeakAmplifier << true << false;
        QTest::newRow("fast amplifier: two decimals on B") << 77 << DeviceFamily::Amplifier << SecondValue::Unused << true << 2 << false << false << P::None << false << false;
        QTest::newRow("MotorCap drive") << 21 << DeviceFamily::RotaryDrive << SecondValue::Degrees << false << 4 << true << false << P::RotaryDrive << false << false;
        QTest::newRow("Digicon drive") << 6900 << DeviceFamily::RotaryDrive << SecondValue::Degrees << false << 4 << false << false << P::None << false << false;
        QTest::newRow("one curve only") << 52 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << true << P::CountingGauge << true << true;
        QTest::newRow("counting gauge") << 53 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false << P::CountingGauge << false << false;
        QTest::newRow("tared before the run") << 78 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false << P::TareFirst << false << false;
        // A code that has no device row still gets facts, those of a plain instrument.
        QTest::newRow("unknown code: plain instrument") << 12345 << DeviceFamily::Instrument << SecondValue::Unused << false << 4 << false << false << P::None << false << false;
    }
    void factsOfACode()
    {
        QFETCH(int, code);
        QFETCH(DeviceFamily, family);
        QFETCH(SecondValue, second);
        QFETCH(bool, calibrated);
        QFETCH(int, channelBDecimals);
        QFETCH(bool, speedFromAngle);
        QFETCH(bool, singleCurve);
        QFETCH(RunPreparation, preparation);
        QFETCH(bool, secondOverX);
        QFETCH(bool, threeCurves);
        const DeviceFacts &facts = DeviceFacts::of(code);
        QCOMPARE(facts.family, family);
        // isAmplifier is checked against the family column, not against a column of its own.
        QCOMPARE(facts.isAmplifier(), family == DeviceFamily::Amplifier);
        QCOMPARE(facts.second, second);
        QCOMPARE(facts.calibrated, calibrated);
        QCOMPARE(facts.channelBDecimals, channelBDecimals);
        QCOMPARE(facts.speedFromAngle, speedFromAngle);
        QCOMPARE(facts.singleCurve, singleCurve);
        QCOMPARE(facts.preparation, preparation);
        // drivesRotary must be true exactly for the rows whose preparation is RotaryDrive.
        QCOMPARE(facts.drivesRotary(), preparation == RunPreparation::RotaryDrive);
        QCOMPARE(facts.secondOverX, secondOverX);
        QCOMPARE(facts.threeCurves, threeCurves);
    }

    // Which plan commands a code offers: zeroing X and taring.
    void planCommandsOffered_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("zeroX");
        QTest::addColumn<bool>("tare");
        QTest::newRow("force gauge: both") << 22 << true << true;
        QTest::newRow("two-value gauge: zero X only") << 36 << true << false;
        QTest::newRow("amplifier: tare only") << 37 << false << true;
        QTest::newRow("line instrument 78: tare only") << 78 << false << true;
        QTest::newRow("line instrument 24: neither") << 24 << false << false;
    }
    void planCommandsOffered()
    {
        QFETCH(int, code);
        QFETCH(bool, zeroX);
        QFETCH(bool, tare);
        QCOMPARE(DeviceFacts::of(code).offersZeroX, zeroX);
        QCOMPARE(DeviceFacts::of(code).offersTare, tare);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDeviceFacts)
#include "tst_devicefacts.moc"
