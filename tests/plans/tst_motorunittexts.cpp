// SetWinklelMM: the plan editor's motor captions, unit texts, pictures and direction
// choices for angle and millimetre mode per motor type.
#include "globals.h"
#include "globalsfixture.h"
#include "motorunittexts.h"
#include "settableglobals.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

using Change = MotorUnitTexts::Change;
using What = Change::What;

// "control=text", "control:shown/hidden", "control<picture", "control?hint".
QStringList described(const std::vector<Change> &changes)
{
    QStringList out;
    for (const Change &c : changes) {
        // Changes are described one entry each in their computed order, so comparing the lists
        // checks the order as well as the content.
        switch (c.what) {
        case What::Text: out.append(c.control + "=" + c.text); break;
        case What::Visible: out.append(c.control + (c.visible ? ":shown" : ":hidden")); break;
        case What::Picture: out.append(c.control + "<" + c.text); break;
        case What::Hint: out.append(c.control + "?" + c.text); break;
        }
    }
    return out;
}

} // namespace

class TestMotorUnitTexts : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        // Every dictionary slot gets its own number as its text. An expected string such as "428"
        // therefore names the slot the text came from, and "[621]" is slot 621 put in brackets.
        for (int slot = 0; slot < globals::DictTextSlots; ++slot)
            settable::DictText[std::size_t(slot)] = QString::number(slot);
    }

private slots:
    void changes_data()
    {
        QTest::addColumn<bool>("angle");
        QTest::addColumn<int>("motorType");
        QTest::addColumn<QStringList>("changes");
        // The ending shared by every angle row: the Label1 caption, the pictures r.bmp and l.bmp,
        // both direction captions, and the hint on the direction group.
        const QStringList angleTail = {"Label1=428", "Image6<r.bmp", "Image7<l.bmp", "RadioGroupMessRichtung0=438",
                                       "RadioGroupMessRichtung1=439", "RadioGroupMessRichtung?480"};
        // Angle mode with motor type 0 shows Label31, Edit4 and UpDown4 and gives the three speed
        // and acceleration labels the unit from slot 621.
        QTest::newRow("angle, type 0: acceleration shown, units 621")
            << true << 0
            << (QStringList{"Label31=427", "Label31:shown", "Edit4:shown", "UpDown4:shown", "Label110=[621]",
                            "Label133=[621]", "Label111=[621]"} + angleTail);
        QTest::newRow("angle, type 5: speed unit 576, acceleration left alone")
            << true << 5 << (QStringList{"Label110=[576]"} + angleTail);
        QTest::newRow("angle, type 1: only caption, pictures, directions") << true << 1 << angleTail;
        // Millimetre mode with motor type 1 builds the range labels from speedMin 1 and speedMax
        // 400 as " ( 1 - 400 ) " and hides the acceleration controls.
        QTest::newRow("mm, type 1: ranges, acceleration hidden")
            << false << 1
            << QStringList{"Label27=[619]", "RadioGroupMessRichtung0=280", "RadioGroupMessRichtung1=281",
                           "Label31:hidden", "Edit4:hidden", "UpDown4:hidden", "Label110=[622]", "Label133=[622]",
                           "Label1101= ( 1 - 400 ) ", "Label1331= ( 1 - 400 ) ", "Label111:hidden", "Label1=278",
                           "Image6<u.bmp", "Image7<d.bmp"};
        // Millimetre mode with motor type 0 gets neither range labels nor any change to the
        // acceleration controls.
        QTest::newRow("mm, type 0: no ranges")
            << false << 0
            << QStringList{"Label27=[619]", "RadioGroupMessRichtung0=280", "RadioGroupMessRichtung1=281",
                           "Label1=278", "Image6<u.bmp", "Image7<d.bmp"};
    }
    void changes()
    {
        QFETCH(bool, angle);
        QFETCH(int, motorType);
        QFETCH(QStringList, changes);
        // Every row passes the same speed range, 1 to 400, but only the millimetre type 1 row is
        // expected to show it.
        const auto computed = MotorUnitTexts::changes({.angle = angle, .motorType = motorType, .speedMin = 1, .speedMax = 400});
        QCOMPARE(described(computed), changes);
    }

    void appliedToControls()
    {
        // Only a few controls exist under the root. Changes reach them through their object names,
        // including the hint set as the direction group's tool tip.
        QWidget root;
        auto *label110 = new QLabel(&root);
        label110->setObjectName("Label110");
        auto *edit4 = new QWidget(&root);
        edit4->setObjectName("Edit4");
        auto *left = new QRadioButton(&root);
        left->setObjectName("RadioGroupMessRichtung0");
        auto *group = new QWidget(&root);
        group->setObjectName("RadioGroupMessRichtung");
        MotorUnitTexts::SetWinklelMM(root, {.angle = true, .motorType = 0}, QString());
        QCOMPARE(label110->text(), QStringLiteral("[621]"));
        // isHidden is used because the root is never shown, so isVisible would be false in every
        // case.
        QVERIFY(!edit4->isHidden());
        QCOMPARE(left->text(), QStringLiteral("438"));
        QCOMPARE(group->toolTip(), QStringLiteral("480"));
        // The second call, in millimetre mode with motor type 1, must switch the same controls:
        // the unit becomes slot 622, Edit4 is hidden and the left direction caption comes from
        // slot 280.
        MotorUnitTexts::SetWinklelMM(root, {.angle = false, .motorType = 1, .speedMin = 1, .speedMax = 100}, QString());
        QCOMPARE(label110->text(), QStringLiteral("[622]"));
        QVERIFY(edit4->isHidden());
        QCOMPARE(left->text(), QStringLiteral("280"));
    }
};

QTEST_MAIN(TestMotorUnitTexts)
#include "tst_motorunittexts.moc"
