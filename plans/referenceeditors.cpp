// Sensors, screws, strength classes and units: the frame's design per window plus its own.
#include "referenceeditors.h"

#include "editorcontrols.h"
#include "globals.h"
#include "rowcopy.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

using B = TBiDiDBNavigator::Button;

// The edit names do not follow their fields: EditFirma, EditStrasse and EditOrt hold Sensorname,
// Max. Wert and Kalibrierwert. The grid shows only the first two fields.
MasterDataEditor::Design sensorDesign()
{
    return {
        .objectName = "FormSensor",
        .title = {.text = TextSlot::EditSensorsCommand},
        .edits = {{.name = "EditFirma", .field = "Sensorname", .caption = {.labelOf = "Sensor.Sensorname"}},
                  {.name = "EditStrasse", .field = "Max. Wert", .caption = {.labelOf = "Sensor.Max. Wert"}},
                  {.name = "EditOrt", .field = "Kalibrierwert", .caption = {.labelOf = "Sensor.Kalibrierwert"}}},
        .columns = {{.field = "Sensorname"}, {.field = "Max. Wert"}},
        .buttons = {B::Prior, B::Next, B::Insert, B::Delete, B::Cancel, B::Refresh},
    };
}

// The lambda gives each measured field a control named like the field, a caption taken from the
// `RMX.` label and a unit, so each row only states the field, its label and the unit's message.
MasterDataEditor::Design screwDesign()
{
    // A field of the screw with its display label and unit.
    const auto measure = [](const char *field, const char *label, Msg unit) {
        return MasterDataEditor::Edit{.name = field, .field = field, .caption = {.labelOf = label}, .unit = unit};
    };
    return {
        .objectName = "FSchrauben",
        .title = {.text = TextSlot::ScrewsTitle},
        .edits = {{.name = "Bezeichnung", .field = "Bezeichnung", .caption = {.labelOf = "RMX.Bezeichnung"}},
                  measure("ADurchmess", "RMX.ADurchmess", Msg::MillimetreUnit),
                  measure("FDurchmess", "RMX.FDurchmess", Msg::MillimetreUnit),
                  measure("KDurchmess", "RMX.KDurchmess", Msg::MillimetreUnit),
                  measure("Steigung", "RMX.Steigung", Msg::MillimetreUnit),
                  measure("FWinkel", "RMX.FWinkel", Msg::DegreeUnit),
                  {.name = "BemSchraube", .field = "BemSchraube", .caption = {.labelOf = "RMX.BemSchraube"}},
                  {.name = "BemMutter", .field = "BemMutter", .caption = {.labelOf = "RMX.BemMutter"}},
                  measure("AussAuflage", "RMX.AussAuflage", Msg::MillimetreUnit),
                  measure("InnAuflage", "RMX.InnAuflage", Msg::MillimetreUnit)},
        .columns = {{.field = "Bezeichnung"}},
        .buttons = {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel},
    };
}

// The navigator offers First and Last but no Prior or Next.
MasterDataEditor::Design strengthDesign()
{
    return {
        .objectName = "FFestigkeit",
        .title = {.text = TextSlot::StrengthClassesTitle},
        .edits = {{.name = "Beschreibung", .field = "Beschreibung", .caption = {.labelOf = "RFS.Beschreibung"}},
                  {.name = "Festigkeit", .field = "Festigkeit", .caption = {.labelOf = "RFS.Festigkeit"}},
                  {.name = "Bem", .field = "Bem", .caption = {.labelOf = "RFS.Bem"}}},
        .columns = {{.field = "Beschreibung"}, {.field = "Festigkeit"}},
        .buttons = {B::First, B::Last, B::Insert, B::Delete, B::Cancel},
    };
}

// The unit editors: one text and its decimals.
MasterDataEditor::Design unitDesign(const char *objectName, TextRef title, const char *textField)
{
    // The X and Y unit editors share this design. The unit text is read-only in the grid and is
    // edited only through EditSkalatext, whose caption is UnitCaption. Dezimalzahl stays editable
    // in the grid.
    return {
        .objectName = objectName,
        .title = {.text = title},
        .edits = {{.name = "EditSkalatext", .field = textField, .caption = {.text = TextSlot::UnitCaption},
                   .label = "Label1"}},
        .columns = {{.field = textField, .title = Msg::TextColumn, .readOnly = true}, {.field = "Dezimalzahl"}},
        .buttons = {B::First, B::Last, B::Insert, B::Delete, B::Cancel, B::Refresh},
    };
}

} // namespace

// `writeSensor` may be empty; formClose() checks for that before calling it.
TFormSensor::TFormSensor(TDM &dm, std::function<void(int)> writeSensor, QWidget *parent)
    : MasterDataEditor(dm, *dm.TabSensor, sensorDesign(), parent), m_writeSensor(std::move(writeSensor))
{
}

void TFormSensor::formShow()
{
    // The row is looked up through the control bound to Kalibrierwert and is set visible again on
    // every showing. A change of the Korr setting therefore takes effect the next time the form is
    // shown.
    editRows()->setRowVisible(control(QStringLiteral("Kalibrierwert")), globals::isSet(globals::KorrAllowed));
}

void TFormSensor::formClose()
{
    // An empty callback makes closing write nothing. Otherwise the channel passed is always 1.
    if (m_writeSensor)
        m_writeSensor(1);
}

TFSchrauben::TFSchrauben(TDM &dm, QWidget *parent)
    : MasterDataEditor(dm, *dm.TSchrauben, screwDesign(), parent), dxButton1(namedButton("dxButton1", this))
{
    dxButton1->setText(msgText(Msg::CopyScrewButton));
    // Inserting at index 0 places the copy button before the other widgets of the button row.
    buttonRow()->insertWidget(0, dxButton1);
    connect(dxButton1, &QPushButton::clicked, this, &TFSchrauben::dxButton1Click);
}

void TFSchrauben::dxButton1Click()
{
    // Without a current screw there is nothing to copy, and no error is shown.
    if (table().isEmpty())
        return;
    // Only Bezeichnung is left out and no field is set, so the new screw has an empty name. The
    // message comes from a5's lastError(), which copyCurrentRow leaves set when a post fails.
    if (!copyCurrentRow(table(), {QStringLiteral("Bezeichnung")}))
        showError(dm().a5.lastError());
}

TFFestigkeit::TFFestigkeit(TDM &dm, QWidget *parent) : MasterDataEditor(dm, *dm.TFestigkeit, strengthDesign(), parent)
{
}

TGetXUnit::TGetXUnit(TDM &dm, QWidget *parent)
    : MasterDataEditor(dm, *dm.TabScaleX, unitDesign("GetXUnit", TextSlot::XUnitsTitle, "ScaleXTxt"), parent)
{
}

// Both Y variants use the same object name, title and text field (ScaleYTxt). They differ only in
// the table: TabScaleY2 for Units::Y2, otherwise TabScaleY.
TGetYUnit::TGetYUnit(TDM &dm, Units units, QWidget *parent)
    : MasterDataEditor(dm, units == Units::Y2 ? *dm.TabScaleY2 : *dm.TabScaleY,
                       unitDesign("GetYUnit", TextSlot::YUnitsTitle, "ScaleYTxt"), parent)
{
}
