// Painted pictures: a rising, saturating test curve with its peak marked.
#include "programpictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Navy is the gradient's end colour, the axis-free part of the banner text and the logo's dark
// corner; Light is the gradient's start colour.
const QColor Navy(0x1f, 0x3b, 0x73);
const QColor Light(0x4a, 0x78, 0xc2);

// Paints into `box` only: a rounded square graded from Light at the top left to Navy at the bottom
// right, two faint white axes and the white curve on an inset plot area.
void paintLogo(QPainter &p, const QRectF &box)
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, Light);
    gradient.setColorAt(1, Navy);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    const qreal radius = box.height() * 0.18;
    p.drawRoundedRect(box, radius, radius);

    // The plot area keeps margins of 16% and 14% of the width left and right, and 18% and 20% of
    // the height top and bottom; a 100 x 100 box at the origin gives a plot from x 16 to 86 and y
    // 18 to 80.
    const QRectF plot = box.adjusted(box.width() * 0.16, box.height() * 0.18, -box.width() * 0.14, -box.height() * 0.2);
    p.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, box.height() / 40)));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());

    QPainterPath curve(plot.bottomLeft());
    constexpr int Steps = 40;
    for (int i = 1; i <= Steps; ++i) {
        const qreal x = qreal(i) / Steps;
        // The curve starts at 0, so it joins the path's start at the bottom left, rises to about
        // 0.83 near x = 0.63 and falls back to about 0.74 at x = 1, so it never touches the plot's
        // top.
        const qreal y = (1 - std::exp(-4 * x)) * (1 - 0.25 * x * x);
        // Screen y grows downward, so the value is subtracted from the plot's bottom.
        curve.lineTo(plot.left() + x * plot.width(), plot.bottom() - y * plot.height());
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, std::max(1.5, box.height() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
}

} // namespace

// The one-pixel margin on every side keeps the antialiased edge of the rounded square inside the
// pixmap; 64 x 64 gives a 62 x 62 box at (1, 1).
QPixmap ProgramPictures::logo(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintLogo(p, QRectF(QPointF(1, 1), QSizeF(size) - QSizeF(2, 2)));
    return pixmap;
}

// The logo is a square as high as the pixmap less two pixels; the name fills the width to its
// right, after a gap of a quarter of the height.
QPixmap ProgramPictures::banner(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = size.height() - 2;
    paintLogo(p, QRectF(1, 1, side, side));
    const QString name = QStringLiteral("VandorGraphM");
    // For 400 x 80 the logo side is 78 and the text starts at 98 with a width of 302.
    const QRectF textBox(side + size.height() * 0.25, 0, size.width() - side - size.height() * 0.25, size.height());
    QFont font = p.font();
    font.setBold(true);
    // The name starts at 42% of the height (33 pixels for a height of 80) and shrinks from there,
    // but never below 6 pixels.
    font.setPixelSize(int(size.height() * 0.42));
    // Shrink until the name fits beside the logo.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(name) > textBox.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(Navy);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, name);
    return pixmap;
}
