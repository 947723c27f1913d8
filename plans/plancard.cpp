// Plan card: texts from the plan, layout in millimetres on an A4 page.
#include "plancard.h"

#include "applicationtitle.h"
#include "globals.h"
#include "messages.h"
#include "planoptions.h"
#include "shortdate.h"
#include "textslots.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Settings printed on the card: caption and the plan field or lookup shown.
struct CardField {
    TextRef caption;
    const char *field;
};
// The rows print in this order below the plan name. Each field name goes to the FieldReader as
// given.
const CardField kFields[] = {
    {.caption = TextSlot::RunModeCaption, .field = "LookAblauf"},
    {.caption = TextSlot::CurvesCaption, .field = "Reihen"},
    {.caption = TextSlot::QuantityXCaption, .field = "LookXType"},
    {.caption = Msg::UnitXCaption, .field = "LookXScale"},
    {.caption = Msg::AxisTitleXCaption, .field = "TextGraphX"},
    {.caption = TextSlot::QuantityYCaption, .field = "LookYType"},
    {.caption = Msg::UnitYCaption, .field = "LookYScale"},
    {.caption = Msg::AxisTitleYCaption, .field = "TextGraphY"},
    {.caption = Msg::StepWidthCaption, .field = "Step"},
    {.caption = TextSlot::SpeedCaption, .field = "Speed"},
    {.caption = TextSlot::ReversalCaption, .field = "Prozent"},
    {.caption = Msg::MaxLowerCaption, .field = "MaxL"},
    {.caption = Msg::MaxUpperCaption, .field = "MaxU"},
    {.caption = Msg::StartForce, .field = "StartKraft"},
    {.caption = Msg::StartTravel, .field = "StartWeg"},
    {.caption = Msg::StartTime, .field = "StartZeit"},
    {.caption = Msg::StopForce, .field = "StopKraft"},
    {.caption = Msg::StopTravel, .field = "StopWeg"},
    {.caption = Msg::StopTime, .field = "StopZeit"},
    {.caption = Msg::MinValues, .field = "MinWerte"},
    {.caption = Msg::MaxValues, .field = "MaxWerte"},
};

QString text(const QVariant &v)
{
    // Null or invalid values print as empty text.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QLocale().toString(v.toDouble(), 'g', 12);
    return v.toString();
}

QString directionText(const QVariant &direction)
{
    // The mode is read from the globals at each call, so the words follow the current angle or
    // millimetre setting.
    const bool angle = globals::isSet(globals::AngleMode);
    if (!direction.isNull()) {
        if (direction.toInt() == -1)
            return uiText(angle ? TextSlot::CounterClockwiseDirection : TextSlot::LeftDirection);
        if (direction.toInt() == 1)
            return uiText(angle ? TextSlot::ClockwiseDirection : TextSlot::RightDirection);
    }
    // A null direction, or any value other than -1 and 1 (for example 0), prints as unset.
    return msgText(Msg::DirectionUnset);
}

// Millimetres to device pixels.
class Mm
{
public:
    // One factor from the horizontal logical DPI serves both axes. At 1200 dpi it is about 47.24
    // px per mm, so 20 mm is about 945 px.
    explicit Mm(const QPaintDevice &device) : m_perMm(device.logicalDpiX() / 25.4) {}
    qreal operator()(qreal mm) const { return mm * m_perMm; }
    QRectF rect(qreal x, qreal y, qreal w, qreal h) const { return {(*this)(x), (*this)(y), (*this)(w), (*this)(h)}; }

private:
    qreal m_perMm;
};

QFont arial(qreal points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The layout is in millimetres from the sheet's top. The title is at 15, the name at 26, the rule
// at 36 and rows from 39, each 6.5 high. With fromPlan's 21 rows plus the three below, the remark
// caption lands at 198 and its box spans 204.5 to 250. The footer rule is at 270.
void paintCard(QPainter &p, const Mm &mm, const PlanCard::Data &d)
{
    constexpr qreal left = 20, width = 170, rowHeight = 6.5, captionWidth = 55;
    qreal y = 15;

    p.setFont(arial(16, true));
    p.drawText(mm.rect(left, y, width, 10), Qt::AlignLeft | Qt::AlignVCenter, d.title);
    y += 11;
    p.setFont(arial(13, true));
    p.drawText(mm.rect(left, y, width, 8), Qt::AlignLeft | Qt::AlignVCenter, d.planName);
    y += 10;
    p.drawLine(QPointF(mm(left), mm(y)), QPointF(mm(left + width), mm(y)));
    y += 3;

    p.setFont(arial(10));
    const auto row = [&](const QString &caption, const QString &value) {
        p.drawText(mm.rect(left, y, captionWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.drawText(mm.rect(left + captionWidth, y, width - captionWidth, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, value);
        y += rowHeight;
    };
    for (const PlanCard::Row &r : d.rows)
        row(r.caption, r.value);
    row(d.graphSaveCaption, d.graphSave ? d.yes : d.no);
    row(d.zeroXCaption, d.zeroX ? d.yes : d.no);
    // The direction row has no caption; its text names the direction itself.
    row(QString(), d.direction);

    y += 3;
    p.drawText(mm.rect(left, y, captionWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               d.remarkCaption);
    y += rowHeight;
    const QRectF remarkBox = mm.rect(left, y, width, 250 - y);
    p.drawText(remarkBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, d.remark);

    p.setFont(arial(8));
    p.drawLine(QPointF(mm(left), mm(270)), QPointF(mm(left + width), mm(270)));
    p.drawText(mm.rect(left, 271, width / 2, 6), Qt::AlignLeft | Qt::AlignVCenter, d.footer);
    p.drawText(mm.rect(left + width / 2, 271, width / 2, 6), Qt::AlignRight | Qt::AlignVCenter, d.printedAt);
}

void setUpA4(QPagedPaintDevice &device)
{
    // The margins are requested as zero, in millimetres, so the card's own left of 20 mm is its
    // only margin.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

PlanCard::Data PlanCard::fromPlan(const FieldReader &field, const PlanOptions &options)
{
    Data d;
    // All texts are resolved now in the current language. printedAt is taken once here, so
    // repeated repaints of a preview show the same time.
    d.title = msgText(Msg::PlanCardTitle);
    d.yes = msgText(Msg::Yes);
    d.no = msgText(Msg::No);
    d.remarkCaption = uiText(TextSlot::RemarkCaption);
    d.planName = text(field("Bezeichnung"));
    for (const CardField &f : kFields)
        d.rows.append({f.caption.text(), text(field(f.field))});
    d.graphSaveCaption = uiText(TextSlot::GraphSaveOption);
    d.graphSave = options.checked(PlanOptions::Option::GraphSave);
    d.zeroXCaption = uiText(TextSlot::ZeroTravelOption);
    d.zeroX = options.checked(PlanOptions::Option::WegNullen);
    d.direction = directionText(field("MessRichtung"));
    d.remark = text(field("Bemerkung"));
    d.printedAt = shortdate::dateTimeText(QDateTime::currentDateTime());
    d.footer = applicationtitle::protocolFooter();
    return d;
}

bool PlanCard::paint(QPagedPaintDevice &device, const Data &data)
{
    setUpA4(device);
    QPainter painter;
    // false when painting cannot start on the device; otherwise the result of end().
    if (!painter.begin(&device))
        return false;
    const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const QRect paintable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Lay out against the sheet, whatever margins the printer keeps.
    painter.translate(full.topLeft() - paintable.topLeft());
    paintCard(painter, Mm(device), data);
    return painter.end();
}

void PlanCard::preview(const Data &data, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&data](QPrinter *target) { paint(*target, data); });
    dialog.exec();
}
