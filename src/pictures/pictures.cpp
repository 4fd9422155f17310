#include "pictures/pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

// Coordinates ending in .5 are pixel centres: a 1-pixel line drawn there covers exactly one row
// or column, which keeps straight edges sharp at 1x.

namespace {

// The palette shared by all pictures, so that they read as one set.
const QColor BlueLight(0x8c, 0xc0, 0xff);
const QColor Blue(0x2f, 0x6f, 0xd6);
const QColor BlueDark(0x17, 0x45, 0xa0);
const QColor BlueEdge(0x0c, 0x2a, 0x66);
const QColor RedLight(0xf2, 0x4a, 0x3a);
const QColor Red(0xd0, 0x1c, 0x12);
const QColor RedEdge(0x7a, 0x0a, 0x06);
const QColor GreenLight(0x5c, 0xc8, 0x4e);
const QColor Green(0x23, 0x96, 0x23);
const QColor GreenEdge(0x12, 0x55, 0x12);
const QColor PaperEdge(0x6b, 0x72, 0x80);
const QColor PaperShade(0xdd, 0xe4, 0xee);
const QColor PaperLine(0x9d, 0xab, 0xc0);
const QColor InkMaroon(0x8b, 0x10, 0x2e);

using Painting = std::function<void(QPainter &)>;

// Draws into a transparent image of w x h logical pixels at `scale` device pixels each.
QImage render(int w, int h, const Painting &paint, qreal scale = 1)
{
    QImage img(qRound(w * scale), qRound(h * scale), QImage::Format_ARGB32_Premultiplied);
    // The painter works in logical pixels: it takes the scale from the image's ratio.
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
    return img;
}

QPen pen(const QColor &c, qreal width = 1, Qt::PenJoinStyle join = Qt::MiterJoin,
         Qt::PenCapStyle cap = Qt::FlatCap)
{
    QPen p(c, width);
    p.setJoinStyle(join);
    p.setCapStyle(cap);
    return p;
}

QLinearGradient vertical(qreal top, qreal bottom, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient g(0, top, 0, bottom);
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

// Text as an outline, scaled to fill `box` (keeping its proportions) and centred there.
QPainterPath fittedText(const QString &text, QFont font, const QRectF &box)
{
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const qreal s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

QFont boldSans()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    return f;
}

// A blue arrow filling `box`, pointing right or left, with a 45-degree head as tall as the box.
// A halo, drawn only inside `halo`, sets the arrow apart from the sheet it lies on.
void drawArrow(QPainter &p, const QRectF &box, bool right, qreal shaftHalf, const QRectF &halo = {})
{
    const qreal cy = box.center().y();
    const qreal half = box.height() / 2;
    const qreal head = std::min(half, box.width() * 0.65);
    const qreal l = box.left(), r = box.right();
    QPolygonF arrow;
    if (right) {
        arrow << QPointF(l, cy - shaftHalf) << QPointF(r - head, cy - shaftHalf) << QPointF(r - head, box.top())
              << QPointF(r, cy) << QPointF(r - head, box.bottom()) << QPointF(r - head, cy + shaftHalf)
              << QPointF(l, cy + shaftHalf);
    } else {
        arrow << QPointF(r, cy - shaftHalf) << QPointF(l + head, cy - shaftHalf) << QPointF(l + head, box.top())
              << QPointF(l, cy) << QPointF(l + head, box.bottom()) << QPointF(l + head, cy + shaftHalf)
              << QPointF(r, cy + shaftHalf);
    }
    if (!halo.isEmpty()) {
        p.save();
        p.setClipRect(halo.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(pen(QColor(255, 255, 255, 230), 3, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(arrow);
        p.restore();
    }
    p.setPen(pen(BlueEdge));
    p.setBrush(vertical(box.top(), box.bottom(), {{0, BlueLight}, {0.45, Blue}, {1, BlueDark}}));
    p.drawPolygon(arrow);
}

// A sheet of paper with its top right corner folded and `lines` lines of writing.
void drawSheet(QPainter &p, const QRectF &r, qreal fold, int lines, qreal lineGap = 2)
{
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
          << r.bottomRight() << r.bottomLeft();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, PaperShade);
    p.setPen(pen(PaperEdge));
    p.setBrush(g);
    p.drawPolygon(sheet);

    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(QColor(0xc4, 0xce, 0xdc));
    p.drawPolygon(corner);

    p.setPen(pen(PaperLine));
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 2 + (i + 1) * lineGap;
        if (y > r.bottom() - 2)
            break;
        const qreal right = (y <= r.top() + fold) ? r.right() - fold - 1 : r.right() - 2;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(right, y));
    }
}

// "CV" written with strokes rather than a font, so that it stays legible a few pixels high.
void drawCV(QPainter &p, const QRectF &box, const QColor &ink, qreal width)
{
    const qreal gap = box.width() * 0.1;
    const qreal letter = (box.width() - gap) / 2;
    QPainterPath c;
    const QRectF bowl(box.left(), box.top(), letter, box.height());
    c.arcMoveTo(bowl, 50);
    c.arcTo(bowl, 50, 260);
    QPainterPath v;
    const qreal vl = box.left() + letter + gap;
    v.moveTo(vl, box.top());
    v.lineTo(vl + letter / 2, box.bottom());
    v.lineTo(vl + letter, box.top());
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(ink, width, Qt::MiterJoin, Qt::FlatCap));
    p.drawPath(c);
    p.drawPath(v);
}

// A yellow pencil from its sharpened tip to the end that carries the eraser.
void drawPencil(QPainter &p, const QPointF &tip, const QPointF &end, qreal width)
{
    const QLineF axis(tip, end);
    const qreal len = axis.length();
    const qreal h = width / 2;
    // A short pencil keeps most of its length for the yellow body, which is what makes it a pencil.
    const qreal cone = std::min(width * 1.25, len * 0.28);
    const qreal lead = cone * 0.42;
    const qreal eraser = std::min(width * 0.75, len * 0.15);
    const qreal ferrule = std::min(width * 0.6, len * 0.11);
    const qreal bodyEnd = len - eraser - ferrule;

    p.save();
    p.translate(tip);
    p.rotate(-axis.angle());
    const QColor edge(0x4a, 0x33, 0x0e);
    const qreal edgeWidth = std::clamp(width / 6, 0.7, 1.6);

    // Body, shaded across so it reads as round.
    QLinearGradient body(0, -h, 0, h);
    body.setColorAt(0, QColor(0xff, 0xe8, 0x7a));
    body.setColorAt(0.5, QColor(0xf7, 0xb7, 0x10));
    body.setColorAt(1, QColor(0xc2, 0x7a, 0x00));
    p.setPen(pen(edge, edgeWidth, Qt::RoundJoin));
    p.setBrush(body);
    p.drawRect(QRectF(cone, -h, bodyEnd - cone, width));

    // Eraser, then the metal band that holds it.
    QLinearGradient rubber(0, -h, 0, h);
    rubber.setColorAt(0, QColor(0xff, 0xb3, 0xbd));
    rubber.setColorAt(1, QColor(0xd2, 0x5a, 0x70));
    p.setBrush(rubber);
    QPainterPath er;
    er.addRoundedRect(QRectF(bodyEnd + ferrule - 1, -h, eraser + 1, width), h * 0.6, h * 0.6);
    p.drawPath(er);
    QLinearGradient metal(0, -h, 0, h);
    metal.setColorAt(0, QColor(0xf0, 0xf0, 0xf0));
    metal.setColorAt(0.5, QColor(0xb0, 0xb4, 0xba));
    metal.setColorAt(1, QColor(0x70, 0x74, 0x7a));
    p.setBrush(metal);
    p.drawRect(QRectF(bodyEnd, -h, ferrule, width));

    // Sharpened wood and the lead.
    QPolygonF wood;
    wood << QPointF(0, 0) << QPointF(cone, -h) << QPointF(cone, h);
    p.setBrush(QColor(0xf1, 0xcf, 0x9c));
    p.drawPolygon(wood);
    QPolygonF graphite;
    graphite << QPointF(-0.2, 0) << QPointF(lead, -h * lead / cone) << QPointF(lead, h * lead / cone);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x2b, 0x2b));
    p.drawPolygon(graphite);
    p.restore();
}

// ---- Section indicators ----

QImage drawCross(qreal scale)
{
    return render(17, 14, [](QPainter &p) {
        const QLineF a(3, 2.5, 14, 11.5), b(14, 2.5, 3, 11.5);
        p.setPen(pen(RedEdge, 4.2, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(a);
        p.drawLine(b);
        p.setPen(pen(Red, 2.4, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(a);
        p.drawLine(b);
        // A lighter streak along the upper edge gives the strokes some depth.
        p.setPen(pen(RedLight, 0.9, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(QLineF(3.4, 2.2, 13.2, 10.4));
        p.drawLine(QLineF(13.6, 2.2, 3.8, 10.4));
    }, scale);
}

QImage drawTick(qreal scale)
{
    return render(19, 19, [](QPainter &p) {
        QPainterPath tick;
        tick.moveTo(3, 10);
        tick.lineTo(7.5, 14.5);
        tick.lineTo(16, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(GreenEdge, 4.6, Qt::RoundJoin, Qt::RoundCap));
        p.drawPath(tick);
        p.setPen(pen(Green, 2.8, Qt::RoundJoin, Qt::RoundCap));
        p.drawPath(tick);
        QPainterPath shine;
        shine.moveTo(3.4, 9.6);
        shine.lineTo(7.5, 13.6);
        shine.lineTo(15.6, 3.6);
        p.setPen(pen(GreenLight, 1, Qt::RoundJoin, Qt::RoundCap));
        p.drawPath(shine);
    }, scale);
}

// ---- Page buttons ----

QImage drawBackArrow(qreal scale)
{
    return render(
        20, 19, [](QPainter &p) { drawArrow(p, QRectF(QPointF(1.5, 1.5), QPointF(18.5, 17.5)), false, 3); }, scale);
}

QImage drawSheetBack(qreal scale)
{
    return render(20, 19, [](QPainter &p) {
        const QRectF sheet(QPointF(6.5, 0.5), QPointF(18.5, 18.5));
        drawSheet(p, sheet, 4, 7);
        drawArrow(p, QRectF(QPointF(0.5, 7.5), QPointF(13.5, 17.5)), false, 2, sheet);
    }, scale);
}

QImage drawSheetNext(qreal scale)
{
    return render(20, 19, [](QPainter &p) {
        const QRectF sheet(QPointF(1.5, 0.5), QPointF(13.5, 18.5));
        drawSheet(p, sheet, 4, 7);
        drawArrow(p, QRectF(QPointF(6.5, 7.5), QPointF(19.5, 17.5)), true, 2, sheet);
    }, scale);
}

QImage drawFinish(qreal scale)
{
    return render(30, 19, [](QPainter &p) {
        drawArrow(p, QRectF(QPointF(0.5, 4.5), QPointF(10.5, 14.5)), true, 2);
        const QRectF sheet(QPointF(12.5, 0.5), QPointF(25.5, 18.5));
        drawSheet(p, sheet, 4, 0);
        drawCV(p, QRectF(14.6, 4.2, 8, 6), InkMaroon, 1.25);
        p.setPen(pen(PaperLine));
        p.drawLine(QPointF(14.5, 13.5), QPointF(20.5, 13.5));
        p.drawLine(QPointF(14.5, 15.5), QPointF(18.5, 15.5));
        drawPencil(p, QPointF(22, 17.6), QPointF(29.7, 5.2), 4.2);
    }, scale);
}

QImage drawPencilPicture(qreal scale)
{
    return render(16, 16, [](QPainter &p) { drawPencil(p, QPointF(1.2, 14.8), QPointF(15, 1), 5.2); }, scale);
}

// ---- Title lettering ----

// A soft shadow of one colour: the shape's coverage is blurred on its own (one channel, not
// four), then coloured. Three box passes each way come close to a Gaussian.
QImage shadowOf(const QPainterPath &shape, int w, int h, QPointF offset, QColor colour, int radius)
{
    QImage coverage(w, h, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.fillPath(shape, Qt::black);
    }
    uchar *const bits = coverage.bits();
    const qsizetype stride = coverage.bytesPerLine();
    const int n = 2 * radius + 1;
    // One pass along every row or column, with a running sum over the window: linear in the
    // picture's size whatever the radius.
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        const qsizetype step = horizontal ? 1 : stride;
        std::vector<int> buf(len);
        for (int line = 0; line < lines; ++line) {
            uchar *first = bits + (horizontal ? line * stride : line);
            for (int i = 0; i < len; ++i)
                buf[i] = first[i * step];
            int sum = 0;
            for (int k = 0; k < radius && k < len; ++k)
                sum += buf[k];
            for (int i = 0; i < len; ++i) {
                if (i + radius < len)
                    sum += buf[i + radius];
                first[i * step] = uchar(sum / n);
                if (i - radius >= 0)
                    sum -= buf[i - radius];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const int r = colour.red(), g = colour.green(), b = colour.blue(), alpha = colour.alpha();
    for (int y = 0; y < h; ++y) {
        const uchar *in = coverage.constScanLine(y);
        QRgb *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = in[x] * alpha / 255;
            out[x] = qRgba(r * a / 255, g * a / 255, b * a / 255, a);
        }
    }
    return shadow;
}

QFont letteringFont()
{
    // Liberation Serif and DejaVu Serif ship with the program's platforms; the style hint
    // covers a machine that has neither.
    const QStringList families = QFontDatabase::families();
    QString family = QStringLiteral("Liberation Serif");
    if (!families.contains(family))
        family = QStringLiteral("DejaVu Serif");
    QFont f(family);
    f.setStyleHint(QFont::Serif);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

// The product name, centred, with a purple-to-maroon fill, a thin dark outline, a gloss on its
// upper half and a soft shadow; tapering rules with a diamond at their inner end run from the
// word out towards both edges.
QImage drawLettering(int w, int h, qreal scale)
{
    const qreal u = h / 49.0; // laid out for the 49-pixel title, scaled for smaller ones
    const qreal shadowOffset = 2.2 * u;
    const int blur = 1;              // per pass; three passes spread the shadow by three pixels
    const qreal spread = 3 * blur;
    // Room for the outline and for the shadow's spread on every side, so nothing is cut off.
    const qreal before = std::max(1.0, spread - shadowOffset) + 1;
    const qreal after = shadowOffset + spread + 1;

    QFont font = letteringFont();
    font.setPixelSize(200);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    QPainterPath word;
    word.addText(0, 0, font, QStringLiteral("Resmora"));
    const QRectF b = word.boundingRect();
    const qreal top = before;
    const qreal bottom = h - after;
    const qreal s = (bottom - top) / b.height();
    QTransform t;
    t.translate(w / 2.0 - b.width() * s / 2, top);
    t.scale(s, s);
    t.translate(-b.left(), -b.top());
    word = t.map(word);
    const QRectF wb = word.boundingRect();

    // The rules sit at the middle of the small letters.
    const qreal cy = wb.bottom() - wb.height() * 0.33;
    const qreal gap = 7 * u, dr = 3.8 * u, thick = 1.7 * u;
    QPainterPath ornaments;
    for (int side : {-1, 1}) {
        const qreal inner = side < 0 ? wb.left() - gap : wb.right() + gap;
        const qreal outer = side < 0 ? before + 1 : w - after - 1;
        const QPointF dc(inner + side * dr, cy);
        QPainterPath diamond;
        diamond.moveTo(dc.x() - dr, cy);
        diamond.lineTo(dc.x(), cy - dr);
        diamond.lineTo(dc.x() + dr, cy);
        diamond.lineTo(dc.x(), cy + dr);
        diamond.closeSubpath();
        const qreal start = dc.x() + side * (dr + 2 * u);
        QPainterPath rule;
        rule.moveTo(start, cy - thick);
        rule.quadTo((start + outer) / 2, cy - thick * 0.5, outer, cy);
        rule.quadTo((start + outer) / 2, cy + thick * 0.5, start, cy + thick);
        rule.closeSubpath();
        ornaments.addPath(diamond);
        ornaments.addPath(rule);
    }
    ornaments.setFillRule(Qt::WindingFill);

    QPainterPath all = word;
    all.addPath(ornaments);
    all.setFillRule(Qt::WindingFill);

    // The shadow is blurred in device pixels, so that it spreads as far at every scale.
    QImage shadow = shadowOf(QTransform::fromScale(scale, scale).map(all), qRound(w * scale), qRound(h * scale),
                             QPointF(shadowOffset, shadowOffset) * scale, QColor(0x30, 0x10, 0x30, 110),
                             std::max(1, qRound(blur * scale)));
    shadow.setDevicePixelRatio(scale);

    return render(w, h, [&](QPainter &p) {
        p.drawImage(QPointF(0, 0), shadow);

        QLinearGradient fill(0, wb.top(), 0, wb.bottom());
        fill.setColorAt(0, QColor(0xb6, 0x4f, 0xc8));
        fill.setColorAt(0.45, QColor(0x7a, 0x1c, 0x8e));
        fill.setColorAt(1, QColor(0x80, 0x0c, 0x34));
        p.fillPath(word, fill);
        p.fillPath(ornaments, fill);

        // Gloss: a white sheen fading out towards the middle of the letters.
        p.save();
        p.setClipPath(word);
        QLinearGradient gloss(0, wb.top(), 0, wb.top() + wb.height() * 0.5);
        gloss.setColorAt(0, QColor(255, 255, 255, 120));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, wb.top(), w, wb.height() * 0.5), gloss);
        p.restore();

        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(0x3a, 0x06, 0x2c, 200), std::max(0.8, 0.9 * u), Qt::RoundJoin));
        p.drawPath(word);
        p.setPen(pen(QColor(0x3a, 0x06, 0x2c, 140), std::max(0.6, 0.6 * u), Qt::RoundJoin));
        p.drawPath(ornaments);
    }, scale);
}

// ---- Menu pictures, drawn on a 16-unit grid ----

void drawFloppy(QPainter &p, const QRectF &r)
{
    const qreal cut = r.width() * 0.14;
    QPolygonF body;
    body << r.topLeft() << QPointF(r.right() - cut, r.top()) << QPointF(r.right(), r.top() + cut) << r.bottomRight()
         << r.bottomLeft();
    p.setPen(pen(BlueEdge));
    p.setBrush(vertical(r.top(), r.bottom(), {{0, QColor(0x5a, 0x8c, 0xe0)}, {1, BlueDark}}));
    p.drawPolygon(body);
    // Metal shutter with its window.
    const qreal sw = r.width() * 0.56;
    const QRectF shutter(QPointF(std::round(r.center().x() - sw / 2) + 0.5, r.top()),
                         QPointF(std::round(r.center().x() + sw / 2) + 0.5, r.top() + std::round(r.height() * 0.36)));
    p.setPen(pen(QColor(0x55, 0x5a, 0x62)));
    p.setBrush(vertical(shutter.top(), shutter.bottom(), {{0, QColor(0xee, 0xee, 0xee)}, {1, QColor(0xa8, 0xac, 0xb2)}}));
    p.drawRect(shutter);
    p.fillRect(QRectF(shutter.right() - 3, shutter.top() + 1, 1.5, shutter.height() - 2), QColor(0x40, 0x44, 0x4a));
    // White label with writing.
    const QRectF label(QPointF(r.left() + 2, std::round(r.top() + r.height() * 0.5) + 0.5),
                       QPointF(r.right() - 2, r.bottom()));
    p.setPen(pen(QColor(0x8a, 0x96, 0xa8)));
    p.setBrush(Qt::white);
    p.drawRect(label);
    p.setPen(pen(QColor(0xc0, 0x40, 0x40)));
    p.drawLine(QPointF(label.left() + 1.5, label.top() + 2), QPointF(label.right() - 1.5, label.top() + 2));
}

void drawRoundBadge(QPainter &p, const QString &glyph)
{
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, QColor(0x9c, 0xcc, 0xff));
    g.setColorAt(0.6, QColor(0x3a, 0x7d, 0xe0));
    g.setColorAt(1, QColor(0x17, 0x4a, 0xaa));
    p.setPen(pen(BlueEdge));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.fillPath(fittedText(glyph, boldSans(), QRectF(4.5, 3.2, 7, 9.6)), Qt::white);
}

void drawMenuPicture(QPainter &p, MenuPicture which)
{
    switch (which) {
    case MenuPicture::NewCV: {
        drawSheet(p, QRectF(QPointF(2.5, 0.5), QPointF(13.5, 15.5)), 4, 6);
        // A sparkle marks the sheet as new.
        QPainterPath star;
        const QPointF c(4.5, 4.5);
        for (int i = 0; i < 8; ++i) {
            const qreal r = (i % 2 == 0) ? 4.2 : 1.3;
            const qreal a = i * std::numbers::pi / 4 - std::numbers::pi / 2;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            i == 0 ? star.moveTo(pt) : star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(pen(QColor(0xa0, 0x6a, 0x00), 0.8, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xd2, 0x1f));
        p.drawPath(star);
        break;
    }
    case MenuPicture::OpenCV: {
        const QColor edge(0x8a, 0x62, 0x0a);
        QPolygonF back;
        back << QPointF(0.5, 2.5) << QPointF(5.5, 2.5) << QPointF(6.5, 3.5) << QPointF(13.5, 3.5) << QPointF(13.5, 13.5)
             << QPointF(0.5, 13.5);
        p.setPen(pen(edge));
        p.setBrush(QColor(0xd9, 0xa5, 0x20));
        p.drawPolygon(back);
        // A sheet peeks out of the folder.
        p.setPen(pen(PaperEdge));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(QPointF(2.5, 5.5), QPointF(11.5, 11.5)));
        QPolygonF front;
        front << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(12.5, 13.5) << QPointF(0.5, 13.5);
        p.setPen(pen(edge));
        p.setBrush(vertical(7.5, 13.5, {{0, QColor(0xff, 0xe8, 0x90)}, {1, QColor(0xf0, 0xb8, 0x2c)}}));
        p.drawPolygon(front);
        break;
    }
    case MenuPicture::SaveCV:
        drawFloppy(p, QRectF(QPointF(1.5, 1.5), QPointF(14.5, 14.5)));
        break;
    case MenuPicture::SaveCVAs:
        drawFloppy(p, QRectF(QPointF(0.5, 0.5), QPointF(11.5, 11.5)));
        drawPencil(p, QPointF(6.6, 15.4), QPointF(15.6, 6.4), 3.8);
        break;
    case MenuPicture::Exit: {
        // The doorway, its door swung open, and a green arrow leaving through it.
        p.setPen(pen(QColor(0x4a, 0x2c, 0x10)));
        p.setBrush(QColor(0x2e, 0x26, 0x22));
        p.drawRect(QRectF(QPointF(1.5, 0.5), QPointF(10.5, 15.5)));
        QPolygonF door;
        door << QPointF(1.5, 0.5) << QPointF(6.5, 2.5) << QPointF(6.5, 15.5) << QPointF(1.5, 15.5);
        p.setBrush(vertical(0, 16, {{0, QColor(0xe0, 0xa0, 0x60)}, {1, QColor(0xa0, 0x5a, 0x20)}}));
        p.drawPolygon(door);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe0, 0x60));
        p.drawEllipse(QPointF(5.2, 8.8), 0.9, 0.9);
        QPolygonF arrow;
        arrow << QPointF(7.5, 7) << QPointF(11.5, 7) << QPointF(11.5, 4) << QPointF(15.5, 8.5) << QPointF(11.5, 13)
              << QPointF(11.5, 10) << QPointF(7.5, 10);
        p.setPen(pen(GreenEdge));
        p.setBrush(vertical(4, 13, {{0, GreenLight}, {1, Green}}));
        p.drawPolygon(arrow);
        break;
    }
    case MenuPicture::Undo: {
        QPainterPath curve;
        curve.moveTo(13.5, 14);
        curve.cubicTo(15.5, 8, 12, 4.5, 6, 5.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(BlueEdge, 4, Qt::RoundJoin, Qt::RoundCap));
        p.drawPath(curve);
        QPolygonF head;
        head << QPointF(0.8, 6.5) << QPointF(7.2, 0.8) << QPointF(8, 11.4);
        p.setPen(pen(BlueEdge, 1, Qt::MiterJoin));
        p.setBrush(vertical(1, 12, {{0, BlueLight}, {1, Blue}}));
        p.drawPolygon(head);
        p.setPen(pen(Blue, 2, Qt::RoundJoin, Qt::RoundCap));
        QPainterPath inner;
        inner.moveTo(13.5, 14);
        inner.cubicTo(15.5, 8, 12, 4.5, 6.5, 5.5);
        p.drawPath(inner);
        break;
    }
    case MenuPicture::Cut: {
        // Blades first, then the handles' rings over their ends.
        p.setPen(pen(QColor(0x50, 0x55, 0x5c), 2.2, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(QPointF(5.6, 10.2), QPointF(11.2, 1.2));
        p.drawLine(QPointF(10.4, 10.2), QPointF(4.8, 1.2));
        p.setPen(pen(QColor(0xd8, 0xdc, 0xe2), 0.9, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(QPointF(5.9, 9.4), QPointF(10.9, 1.4));
        p.drawLine(QPointF(10.1, 9.4), QPointF(5.1, 1.4));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(RedEdge, 3.2));
        p.drawEllipse(QPointF(4.3, 12.4), 2.4, 2.4);
        p.drawEllipse(QPointF(11.7, 12.4), 2.4, 2.4);
        p.setPen(pen(Red, 1.6));
        p.drawEllipse(QPointF(4.3, 12.4), 2.4, 2.4);
        p.drawEllipse(QPointF(11.7, 12.4), 2.4, 2.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawEllipse(QPointF(8, 5.8), 1, 1);
        break;
    }
    case MenuPicture::Copy:
        drawSheet(p, QRectF(QPointF(0.5, 0.5), QPointF(10.5, 11.5)), 3, 4);
        drawSheet(p, QRectF(QPointF(5.5, 4.5), QPointF(15.5, 15.5)), 3, 4);
        break;
    case MenuPicture::Paste: {
        QPainterPath board;
        board.addRoundedRect(QRectF(QPointF(1.5, 2.5), QPointF(12.5, 15.5)), 1.5, 1.5);
        p.setPen(pen(QColor(0x6a, 0x42, 0x14)));
        p.setBrush(vertical(2, 16, {{0, QColor(0xd8, 0x9c, 0x58)}, {1, QColor(0xa8, 0x6a, 0x28)}}));
        p.drawPath(board);
        p.setPen(pen(QColor(0x50, 0x54, 0x5a)));
        p.setBrush(vertical(0, 5, {{0, QColor(0xf2, 0xf2, 0xf2)}, {1, QColor(0x9a, 0x9e, 0xa4)}}));
        p.drawRect(QRectF(QPointF(4.5, 0.5), QPointF(9.5, 4.5)));
        drawSheet(p, QRectF(QPointF(6.5, 6.5), QPointF(15.5, 15.5)), 3, 4);
        break;
    }
    case MenuPicture::Delete: {
        const QLineF a(3.5, 3.5, 12.5, 12.5), b(12.5, 3.5, 3.5, 12.5);
        p.setPen(pen(RedEdge, 4.4, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(a);
        p.drawLine(b);
        p.setPen(pen(Red, 2.6, Qt::RoundJoin, Qt::RoundCap));
        p.drawLine(a);
        p.drawLine(b);
        break;
    }
    case MenuPicture::SelectAll: {
        QPen dash = pen(QColor(0x30, 0x30, 0x30));
        dash.setDashPattern({2, 2});
        p.setPen(dash);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(QPointF(0.5, 0.5), QPointF(15.5, 15.5)));
        p.fillRect(QRectF(QPointF(3, 3), QPointF(13, 13)), QColor(0x38, 0x75, 0xd7));
        p.setPen(pen(Qt::white));
        for (qreal y : {5.5, 8.5, 11.5})
            p.drawLine(QPointF(4, y), QPointF(y == 11.5 ? 9 : 12, y));
        break;
    }
    case MenuPicture::Help:
        drawRoundBadge(p, QStringLiteral("?"));
        break;
    case MenuPicture::Examples: {
        // An open book: two pages with writing over a dark cover.
        QPolygonF cover;
        cover << QPointF(0.5, 4.5) << QPointF(8, 6) << QPointF(15.5, 4.5) << QPointF(15.5, 14.5) << QPointF(8, 15.5)
              << QPointF(0.5, 14.5);
        p.setPen(pen(QColor(0x10, 0x2a, 0x5a), 1, Qt::RoundJoin));
        p.setBrush(BlueDark);
        p.drawPolygon(cover);
        QPolygonF left, right;
        left << QPointF(1.5, 2.5) << QPointF(7.5, 3.5) << QPointF(7.5, 13.5) << QPointF(1.5, 12.5);
        right << QPointF(8.5, 3.5) << QPointF(14.5, 2.5) << QPointF(14.5, 12.5) << QPointF(8.5, 13.5);
        p.setPen(pen(PaperEdge, 1, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(left);
        p.setBrush(QColor(0xf4, 0xf6, 0xfa));
        p.drawPolygon(right);
        p.setPen(pen(PaperLine, 0.9));
        for (qreal y : {5.5, 7.5, 9.5, 11.5}) {
            p.drawLine(QPointF(2.8, y - 1), QPointF(6.6, y - 0.4));
            p.drawLine(QPointF(9.4, y - 0.4), QPointF(13.2, y - 1));
        }
        break;
    }
    case MenuPicture::About:
        drawRoundBadge(p, QStringLiteral("i"));
        break;
    }
}

// ---- Program icon ----

// A sheet marked "CV" with a pencil. Proportions come from a 64-pixel design; lines stay at least
// one pixel wide, and edges are put on pixel centres at every size.
QImage drawApplicationIcon(int size)
{
    return render(size, size, [size](QPainter &p) {
        const qreal k = size / 64.0;
        const qreal line = std::max(1.0, std::round(k * 1.5));
        // Odd widths are centred on pixel centres, even ones on pixel edges.
        const qreal centre = int(line) % 2 ? 0.5 : 0;
        auto at = [k, centre](qreal v) { return std::floor(v * k) + centre; };
        const QRectF sheet(QPointF(at(6), at(2)), QPointF(at(48), at(62)));
        const qreal fold = std::round(12 * k);

        QPolygonF page;
        page << sheet.topLeft() << QPointF(sheet.right() - fold, sheet.top()) << QPointF(sheet.right(), sheet.top() + fold)
             << sheet.bottomRight() << sheet.bottomLeft();
        QLinearGradient g(sheet.topLeft(), sheet.bottomRight());
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, PaperShade);
        p.setPen(pen(PaperEdge, line));
        p.setBrush(g);
        p.drawPolygon(page);
        QPolygonF corner;
        corner << QPointF(sheet.right() - fold, sheet.top()) << QPointF(sheet.right() - fold, sheet.top() + fold)
               << QPointF(sheet.right(), sheet.top() + fold);
        p.setBrush(QColor(0xc4, 0xce, 0xdc));
        p.drawPolygon(corner);

        drawCV(p, QRectF(QPointF(sheet.left() + 6 * k, sheet.top() + 14 * k), QPointF(sheet.left() + 34 * k, sheet.top() + 31 * k)),
               InkMaroon, std::max(1.4, 4.2 * k));
        if (size >= 32) {
            p.setPen(pen(PaperLine, line));
            for (qreal y : {40.0, 46.0, 52.0})
                p.drawLine(QPointF(sheet.left() + 5 * k, at(y)), QPointF(sheet.left() + (y == 52 ? 20 : 28) * k, at(y)));
        }
        // At 16 pixels the pencil moves aside so that it leaves the letters readable.
        if (size < 32)
            drawPencil(p, QPointF(9.6, 15.3), QPointF(15.7, 6.4), 4.2);
        else
            drawPencil(p, QPointF(30 * k, 57 * k), QPointF(62 * k, 14 * k), 12 * k);
    });
}

QImage cached(int key, qreal scale, const std::function<QImage()> &make)
{
    // Keyed images, made once for each scale. QImage needs no GUI platform, so this cache may
    // outlive the application object without trouble.
    static std::map<std::pair<int, qreal>, QImage> store;
    static QMutex lock;
    QMutexLocker guard(&lock);
    auto it = store.find({key, scale});
    if (it == store.end())
        it = store.emplace(std::pair{key, scale}, make()).first;
    return it->second;
}

enum Key { KCross, KTick, KBack, KSheetBack, KSheetNext, KFinish, KPencil, KTitle, KAboutTitle, KMenu = 100, KMenu2x = 200, KApp = 300 };

QPixmap pixmap(int key, const std::function<QImage()> &make, qreal scale = 1)
{
    return QPixmap::fromImage(cached(key, scale, make));
}

// A picture drawn by `draw` at `scale`: the ratio is kept with the picture.
QPixmap scaled(int key, QImage (*draw)(qreal), qreal scale)
{
    return pixmap(key, [draw, scale] { return draw(scale); }, scale);
}

} // namespace

qreal pictureScale()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap crossPicture(qreal scale) { return scaled(KCross, drawCross, scale); }
QPixmap tickPicture(qreal scale) { return scaled(KTick, drawTick, scale); }
QPixmap backArrowPicture(qreal scale) { return scaled(KBack, drawBackArrow, scale); }
QPixmap sheetBackPicture(qreal scale) { return scaled(KSheetBack, drawSheetBack, scale); }
QPixmap sheetNextPicture(qreal scale) { return scaled(KSheetNext, drawSheetNext, scale); }
QPixmap finishPicture(qreal scale) { return scaled(KFinish, drawFinish, scale); }
QPixmap pencilPicture(qreal scale) { return scaled(KPencil, drawPencilPicture, scale); }
QPixmap titlePicture(qreal scale) { return pixmap(KTitle, [scale] { return drawLettering(641, 49, scale); }, scale); }
QPixmap aboutTitlePicture(qreal scale)
{
    return pixmap(KAboutTitle, [scale] { return drawLettering(385, 33, scale); }, scale);
}

QImage monochrome(const QImage &picture)
{
    // Straight (not premultiplied) colour, so that the brightness of a half-transparent edge
    // pixel is that of its colour, not of its colour darkened by the alpha.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                row[x] = 0;
            else
                row[x] = qGray(row[x]) < MonochromeThreshold ? qRgba(0, 0, 0, a) : qRgba(255, 255, 255, a);
        }
    }
    return out;
}

QPixmap monochrome(const QPixmap &picture)
{
    QPixmap out = QPixmap::fromImage(monochrome(picture.toImage()));
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

QImage greyed(const QImage &picture, const QColor &ink, const QColor &paper)
{
    // Parts darker than this grey (outlines, and the strong colours of arrows, crosses and ticks)
    // all take the ink, so that the shape stays whole; the lightest parts go no more than Reach
    // towards the face, so that they stay apart from it.
    constexpr int InkBelow = 96;
    constexpr int Reach = 70; // per cent
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const int ir = ink.red(), ig = ink.green(), ib = ink.blue();
    const int dr = paper.red() - ir, dg = paper.green() - ig, db = paper.blue() - ib;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            const int t = std::max(0, qGray(row[x]) - InkBelow) * Reach;
            constexpr int span = (255 - InkBelow) * 100;
            row[x] = qRgba(ir + dr * t / span, ig + dg * t / span, ib + db * t / span, a);
        }
    }
    return out;
}

QPixmap greyed(const QPixmap &picture, const QColor &ink, const QColor &paper)
{
    QPixmap out = QPixmap::fromImage(greyed(picture.toImage(), ink, paper));
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

namespace {

// An icon drawn when it is first shown, not when it is made: menus and the window icon cost
// nothing at start-up until they are painted.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }
    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon menuIcon(MenuPicture which)
{
    return deferredIcon([which] {
        const int k = int(which);
        QIcon icon;
        for (const auto &[key, scale] : {std::pair{KMenu + k, 1.0}, std::pair{KMenu2x + k, 2.0}})
            icon.addPixmap(
                pixmap(key, [=] { return render(16, 16, [=](QPainter &p) { drawMenuPicture(p, which); }, scale); }));
        return icon;
    });
}

namespace {

// The program's icon drawn afresh at whatever size is asked, so that a window manager or a dense
// screen that wants 128 or 256 pixels gets a sharp picture, not an enlarged 64-pixel one.
class ApplicationIconEngine : public QIconEngine {
public:
    explicit ApplicationIconEngine(QList<int> sizes) : m_sizes(std::move(sizes)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap picture = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect, picture);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    // What is offered to those who pick from a list (the X11 window icon takes each of these).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : m_sizes)
            sizes << QSize(side, side);
        return sizes;
    }
    // As QIcon asks for it: size in device pixels, scale only for the ratio the picture carries.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Beyond any icon a desktop shows; it keeps a stray request from taking much memory.
        constexpr int Largest = 1024;
        const int side = std::min({Largest, size.width(), size.height()});
        if (side <= 0)
            return QPixmap();
        QPixmap picture = QPixmap::fromImage(applicationIconImage(side));
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // Qt's own look for these modes, made from the picture drawn at this size.
            QIcon plain;
            plain.addPixmap(picture);
            picture = plain.pixmap(picture.size(), mode);
        }
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ApplicationIconEngine"); }
    QIconEngine *clone() const override { return new ApplicationIconEngine(*this); }

private:
    QList<int> m_sizes;
};

} // namespace

namespace {
std::atomic<BuiltIcons> builtIcons = nullptr;
} // namespace

void useBuiltIcons(BuiltIcons built) { builtIcons = built; }

QImage applicationIconImage(int size)
{
    return cached(KApp + size, 1, [size] {
        const BuiltIcons built = builtIcons;
        const QImage carried = built ? built(size) : QImage();
        return carried.isNull() ? drawApplicationIcon(size) : carried;
    });
}

QIcon applicationIcon() { return QIcon(new ApplicationIconEngine(QList<int>(std::begin(ApplicationIconSizes), std::end(ApplicationIconSizes)))); }

QIcon applicationWindowIcon()
{
    return QIcon(new ApplicationIconEngine(QList<int>(std::begin(WindowIconSizes), std::end(WindowIconSizes))));
}

QIcon deferredIcon(std::function<QIcon()> make) { return QIcon(new DrawnIconEngine(std::move(make))); }
