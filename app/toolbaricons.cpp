// Tool bar pictures: each row paints one picture on a 32 x 32 grid.
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

const QColor Ink(0x1f, 0x3b, 0x73);
const QColor Accent(0x4a, 0x78, 0xc2);
const QColor Paper(0xf4, 0xf7, 0xfd);
const QColor Warn(0xc6, 0x28, 0x28);

using Paint = void (*)(QPainter &);

// Every picture strokes through this helper, so lines get round caps and joins. The width is in
// grid units and render scales it, so the default 2 becomes 1 pixel at 16 px and 3 pixels at 48
// px.
void pen(QPainter &p, const QColor &color = Ink, qreal width = 2)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void newSample(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)}));
    pen(p, Accent, 3);
    p.drawLine(QPointF(16.5, 12), QPointF(16.5, 24));
    p.drawLine(QPointF(10.5, 18), QPointF(22.5, 18));
}

// The side walls and the lower half of the bottom rim are one path: down the left wall, a 180°
// sweep starting at 180° (through the bottom of the 6-unit ellipse), then up the right wall. The
// top ellipse is drawn last so it covers the open top of the body. A height below 6 would make the
// walls run upward.
void cylinder(QPainter &p, qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath body;
    body.moveTo(x, y + 3);
    body.lineTo(x, y + h - 3);
    body.arcTo(QRectF(x, y + h - 6, w, 6), 180, 180);
    body.lineTo(x + w, y + 3);
    p.drawPath(body);
    p.drawEllipse(QRectF(x, y, w, 6));
}

void openDatabase(QPainter &p)
{
    pen(p);
    p.setBrush(QColor(0xf3, 0xd3, 0x7a));
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(29, 11), QPointF(29, 27), QPointF(3, 27)}));
    p.setBrush(Paper);
    cylinder(p, 11, 14, 12, 11);
}

void copyDatabase(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    cylinder(p, 4, 4, 15, 18);
    p.setBrush(QColor(0xd6, 0xe3, 0xf8));
    cylinder(p, 13, 11, 15, 18);
}

// A gear with 8 teeth. The 16 steps alternate between radius 13 (tooth tips) and 9.5 (gaps).
void settings(QPainter &p)
{
    pen(p);
    p.setBrush(Accent);
    QPainterPath gear;
    const QPointF c(16, 16);
    for (int i = 0; i < 16; ++i) {
        const qreal r = (i % 2 == 0) ? 13 : 9.5;
        // Each step adds two points at ±0.35 of a π/8 step, so tips and gaps are flat segments,
        // not spikes. For i = 0 the tip spans about −7.9° to +7.9° at radius 13.
        const qreal a1 = (i - 0.35) * M_PI / 8;
        const qreal a2 = (i + 0.35) * M_PI / 8;
        const QPointF p1 = c + QPointF(r * std::cos(a1), r * std::sin(a1));
        const QPointF p2 = c + QPointF(r * std::cos(a2), r * std::sin(a2));
        if (i == 0)
            gear.moveTo(p1);
        else
            gear.lineTo(p1);
        gear.lineTo(p2);
    }
    // Joins the last gap point back to the first tip point so the brush fills the whole outline.
    gear.closeSubpath();
    p.drawPath(gear);
    p.setBrush(Paper);
    // The hub hole is painted over the filled gear in Paper.
    p.drawEllipse(c, 4, 4);
}

void search(QPainter &p)
{
    pen(p, Ink, 2.5);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(13, 13), 8, 8);
    pen(p, Ink, 4);
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
}

void graph(QPainter &p)
{
    pen(p);
    p.drawLine(QPointF(4, 3), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    pen(p, Accent, 2.5);
    QPainterPath curve(QPointF(5, 27));
    curve.cubicTo(QPointF(10, 8), QPointF(16, 6), QPointF(28, 9));
    // Without a brush the open cubic is only stroked. A brush would fill the area between the
    // curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

void sampleList(QPainter &p)
{
    for (int row = 0; row < 4; ++row) {
        // Rows sit at y = 7, 13.5, 20 and 26.5.
        const qreal y = 7 + row * 6.5;
        pen(p, Accent, 3.5);
        // With a 3.5-wide round-cap pen, a single point is drawn as a round bullet.
        p.drawPoint(QPointF(6, y));
        pen(p);
        p.drawLine(QPointF(11, y), QPointF(28, y));
    }
}

void measurementList(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 5, 24, 22));
    // fillRect ignores the pen, so the header band has no outline of its own. It starts one unit
    // inside the frame's left and top edges.
    p.fillRect(QRectF(5, 6, 23, 5), Accent);
    for (qreal y : {16.0, 21.5})
        p.drawLine(QPointF(4, y), QPointF(28, y));
    p.drawLine(QPointF(13, 5), QPointF(13, 27));
}

void print(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(0xc9, 0xd3, 0xe3));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(9, 19, 14, 10));
    pen(p, Accent, 1.5);
    p.drawLine(QPointF(12, 23), QPointF(20, 23));
    p.drawLine(QPointF(12, 26), QPointF(18, 26));
}

void motorReference(QPainter &p)
{
    pen(p);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.drawEllipse(QPointF(16, 16), 5, 5);
    p.drawLine(QPointF(16, 2), QPointF(16, 8));
    p.drawLine(QPointF(16, 24), QPointF(16, 30));
    p.drawLine(QPointF(2, 16), QPointF(8, 16));
    p.drawLine(QPointF(24, 16), QPointF(30, 16));
    p.setBrush(Accent);
    // With no pen, the centre dot is drawn only in Accent, without an ink ring.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
}

void motorStop(QPainter &p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The half-step offset puts the vertices at 22.5°, 67.5° and so on. This gives the octagon
        // flat edges at the top, bottom and sides, with radius 13 around (16, 16).
        const qreal a = (i + 0.5) * M_PI / 4;
        octagon << QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
    }
    pen(p, Warn.darker(130));
    p.setBrush(Warn);
    p.drawPolygon(octagon);
    pen(p, Qt::white, 3);
    p.drawLine(QPointF(10, 16), QPointF(22, 16));
}

void logOn(QPainter &p)
{
    pen(p);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(16, 10), 6, 6);
    QPainterPath body(QPointF(5, 29));
    // The cubic bulges up from (5, 29) to (27, 29). closeSubpath adds the straight bottom edge
    // that closes the shoulders.
    body.cubicTo(QPointF(5, 19), QPointF(27, 19), QPointF(27, 29));
    body.closeSubpath();
    p.drawPath(body);
}

void info(QPainter &p)
{
    pen(p);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    pen(p, Qt::white, 3.5);
    p.drawPoint(QPointF(16, 9.5));
    p.drawLine(QPointF(16, 14), QPointF(16, 23));
}

void exitProgram(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 3, 14, 26));
    pen(p, Warn, 3);
    p.drawLine(QPointF(12, 16), QPointF(28, 16));
    p.drawLine(QPointF(23, 11), QPointF(28, 16));
    p.drawLine(QPointF(23, 21), QPointF(28, 16));
}

void neutral(QPainter &p)
{
    pen(p);
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
}

// Links a picture index to the function that paints it.
struct PictureRow {
    int picture;
    Paint paint;
};

// The indices have gaps. An index that is not listed gets the neutral square in icon().
constexpr PictureRow Pictures[] = {
    {.picture = 1, .paint = search},
    {.picture = 2, .paint = newSample},
    {.picture = 3, .paint = print},
    {.picture = 4, .paint = graph},
    {.picture = 5, .paint = sampleList},
    {.picture = 7, .paint = measurementList},
    {.picture = 8, .paint = copyDatabase},
    {.picture = 11, .paint = motorReference},
    {.picture = 14, .paint = motorStop},
    {.picture = 17, .paint = settings},
    {.picture = 18, .paint = info},
    {.picture = 20, .paint = logOn},
    {.picture = 45, .paint = exitProgram},
    {.picture = 48, .paint = openDatabase},
};

// Each pixmap starts transparent, so the corners the picture leaves unpainted show the tool bar
// behind it. The scale maps the 32-unit grid onto `side` pixels, for example 48 / 32 = 1.5.
QPixmap render(Paint paint, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    paint(p);
    return pixmap;
}

} // namespace

QIcon ToolBarIcons::icon(int picture)
{
    // The loop does not stop at a match, so if an index appeared twice the later row would win. If
    // no row matches, paint stays neutral.
    Paint paint = neutral;
    for (const PictureRow &row : Pictures)
        if (row.picture == picture)
            paint = row.paint;
    QIcon icon;
    // Each size is painted on its own grid instead of scaling one bitmap. QIcon then picks the
    // pixmap whose size fits the request.
    for (int side : {16, 24, 32, 48})
        icon.addPixmap(render(paint, side));
    return icon;
}
