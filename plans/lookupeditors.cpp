// Customers, captions, verdict texts, designations, zoom factors and scales.
#include "lookupeditors.h"

#include "editorcontrols.h"
#include "formcolours.h"
#include "globals.h"
#include "table.h"
#include "tdm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

using B = TBiDiDBNavigator::Button;

// The navigator buttons shared by the customer, designation and scale editors. The verdict editor
// leaves out Delete and the zoom editor leaves out Refresh, so each of those lists its own.
const std::vector<B> ListButtons{B::First, B::Last, B::Insert, B::Delete, B::Cancel, B::Refresh};

// The company edit and the window title both use the label "skalen.LookKunde". Caption::resolve
// splits it at the dot, so the title and the first caption read the same text.
MasterDataEditor::Design customerDesign()
{
    return {
        .objectName = "FormKunde",
        .title = {.labelOf = "skalen.LookKunde"},
        .edits = {{.name = "EditFirma", .field = "Firma", .caption = {.labelOf = "skalen.LookKunde"}, .label = "Label2"},
                  {.name = "EditTextzeile", .field = "Textzeile", .caption = {.labelOf = "Kunde.Textzeile"}, .label = "Label3"},
                  {.name = "EditStrasse", .field = "Strasse", .caption = {.labelOf = "Kunde.Strasse"}, .label = "Label4"},
                  {.name = "EditOrt", .field = "Ort", .caption = {.labelOf = "Kunde.Ort"}, .label = "Label5"}},
        .columns = {{.field = "Firma"}, {.field = "Textzeile"}, {.field = "Strasse"}, {.field = "Ort"}},
        .buttons = ListButtons,
    };
}

// The caption edits shown (the others of the row are not used), then the five switches.
MasterDataEditor::Design captionDesign()
{
    // The design starts without edits; the two loops below append them. Notes sit above all edits,
    // so the note comes first in the form.
    MasterDataEditor::Design design{
        .objectName = "FTexte",
        .title = {.text = TextSlot::FieldCaptionsCommand},
        .notes = {{.name = "StaticText1", .caption = {.text = TextSlot::FieldCaptionsNote}}},
        .staysOnTop = true,
    };
    // One row of the form. `field` serves as both the control's objectName and the bound field.
    // `number` is the text put into the caption's %1.
    struct Shown {
        const char *field;
        const char *number;
    };
    // Rows appear in this order. Feld11 follows Feld9 directly, and T1 passes "T1" itself as the
    // argument, so its caption shows "T1" where the others show a number.
    static const Shown captions[] = {{"Feld1", "1"},   {"Feld2", "2"},   {"Feld3", "3"},   {"Feld4", "4"},
                                     {"Feld5", "5"},   {"Feld6", "6"},   {"Feld7", "7"},   {"Feld8", "8"},
                                     {"Feld9", "9"},   {"Feld11", "11"}, {"Feld14", "14"}, {"Feld15", "15"},
                                     {"Feld16", "16"}, {"Feld17", "17"}, {"T1", "T1"}};
    // Check boxes bound to F5CB to F9CB, captioned with the numbers 5 to 9 through
    // ShowOptionalField.
    static const Shown switches[] = {{"F5CB", "5"}, {"F6CB", "6"}, {"F7CB", "7"}, {"F8CB", "8"}, {"F9CB", "9"}};
    // These edits get no `.label`, so their caption labels are left without an objectName.
    for (const Shown &c : captions)
        design.edits.push_back({.name = c.field, .field = c.field, .caption = {.text = Msg::CaptionOfField, .arg = c.number}});
    // Appended after every caption edit, so the switches come below them. With Control::Check the
    // frame puts the caption on the check box itself instead of a separate label.
    for (const Shown &s : switches)
        design.edits.push_back({.name = s.field, .field = s.field, .caption = {.text = Msg::ShowOptionalField, .arg = s.number},
                              .control = MasterDataEditor::Control::Check});
    return design;
}

// Code is read-only in the grid and only Text has a line edit. Without a Delete button, rows can
// be added here but not removed.
MasterDataEditor::Design verdictDesign()
{
    return {
        .objectName = "FormUrteil",
        .title = {.text = TextSlot::VerdictTextsCommand},
        .notes = {{.name = "Label2", .caption = {.text = TextSlot::VerdictTextsNote}}},
        .edits = {{.name = "EditPruefer", .field = "Text", .caption = {.text = TextSlot::VerdictTextLabel}, .label = "Label1"}},
        .columns = {{.field = "Code", .readOnly = true}, {.field = "Text"}},
        .buttons = {B::First, B::Last, B::Insert, B::Cancel, B::Refresh},
        .staysOnTop = true,
    };
}

// The field is the lowercase "name", which the TFBezeichnung constructor uses to find its edit
// through control().
MasterDataEditor::Design designationDesign()
{
    return {
        .objectName = "FBezeichnung",
        .title = {.labelOf = "skalen.Bezeichnung"},
        .edits = {{.name = "EditSkalatext", .field = "name", .caption = {.labelOf = "skalen.Bezeichnung"}, .label = "Label1"}},
        .columns = {{.field = "name"}},
        .buttons = ListButtons,
    };
}

// The grid is not editable, so factor and correction are only shown there; the remark is the one
// line edit. formCloseQuery of TFzoom fills a missing correction.
MasterDataEditor::Design zoomDesign()
{
    return {
        .objectName = "Fzoom",
        .title = {.text = TextSlot::EditZoomCommand},
        .edits = {{.name = "Bemerk", .field = "Bemerk", .caption = {.text = TextSlot::RemarkCaption}}},
        .columns = {{.field = "ZoomFaktor", .title = Msg::ZoomFactorColumn},
                    {.field = "ZoomKorrektur", .title = Msg::ZoomCorrectionColumn},
                    {.field = "Bemerk", .title = TextSlot::RemarkCaption}},
        .gridEditable = false,
        .buttons = {B::First, B::Last, B::Insert, B::Delete, B::Cancel},
    };
}

MasterDataEditor::Design scaleDesign()
{
    return {
        .objectName = "FormSkala",
        .title = {.labelOf = "skalen.LookupSkala"},
        .edits = {{.name = "EditSkalatext", .field = "Skalatext", .caption = {.labelOf = "skalen.LookupSkala"}, .label = "Label1"}},
        .columns = {{.field = "Skalatext", .title = Msg::TextColumn}},
        .buttons = ListButtons,
        .staysOnTop = true,
    };
}

} // namespace

// dm.TabKunde is dereferenced here, so it must be set before the editor is made.
TFormKunde::TFormKunde(TDM &dm, QWidget *parent) : MasterDataEditor(dm, *dm.TabKunde, customerDesign(), parent) {}

TFTexte::TFTexte(TDM &dm, QWidget *parent)
    : MasterDataEditor(dm, *dm.TabTexte, captionDesign(), parent), Button1(namedButton("Button1", this))
{
    // Index 0 puts the button before the stretch the frame added. It sits at the left edge while
    // the back button stays at the right.
    buttonRow()->insertWidget(0, Button1);
    connect(Button1, &QPushButton::clicked, this, &TFTexte::Button1Click);
}

void TFTexte::formShow()
{
    // Row 0 is edited when LangNo is German, row 1 otherwise. Moving the table's current row is
    // what the bound edits then show.
    table().moveToRow(globals::isGerman(globals::LangNo) ? 0 : 1);
    // Set at every showing so the button follows the current language, like the frame's own
    // captions.
    Button1->setText(uiText(TextSlot::ApplyCaptionsButton));
}

void TFTexte::Button1Click()
{
    // Posting happens first so GetLabels reads the stored captions. If the post fails, the window
    // stays open and no signal goes out.
    if (!formCloseQuery())
        return;
    dm().GetLabels();
    // Emitted before accept(), so receivers run while this window is still open.
    emit captionsApplied();
    accept();
}

TFormUrteil::TFormUrteil(TDM &dm, QWidget *parent) : MasterDataEditor(dm, *dm.TabUrteilTxT, verdictDesign(), parent) {}

// The connection uses pressed, so the focus moves to the name edit when a navigator button goes
// down, before its click is emitted.
TFBezeichnung::TFBezeichnung(TDM &dm, QWidget *parent)
    : MasterDataEditor(dm, *dm.TBezeichnung, designationDesign(), parent)
{
    // Every navigator action starts from the name edit.
    for (int b = 0; b < TBiDiDBNavigator::ButtonCount; ++b)
        connect(DBNavigator->button(TBiDiDBNavigator::Button(b)), &QToolButton::pressed, this,
                [this] { control(QStringLiteral("name"))->setFocus(); });
}

TFzoom::TFzoom(TDM &dm, QWidget *parent) : MasterDataEditor(dm, *dm.TZoom, zoomDesign(), parent) {}

void TFzoom::formShow()
{
    // formShow runs after the frame's own applyGrid, so this column colour replaces the frame's
    // grid colouring.
    formcolours::applyGrid(*DBGrid1, globals::ColumnColor);
}

bool TFzoom::formCloseQuery()
{
    Table &zoom = table();
    // Only the current row is checked, and only when the table is open and has rows. For example,
    // ZoomFaktor 1.5 with a null ZoomKorrektur becomes correction 1.5 before the frame posts it.
    if (zoom.isOpen() && !zoom.isEmpty() && zoom.isNull(QStringLiteral("ZoomKorrektur")))
        zoom.setValue(QStringLiteral("ZoomKorrektur"), zoom.value(QStringLiteral("ZoomFaktor")));
    return MasterDataEditor::formCloseQuery();
}

TFormSkala::TFormSkala(TDM &dm, QWidget *parent) : MasterDataEditor(dm, *dm.TSkallist, scaleDesign(), parent) {}
