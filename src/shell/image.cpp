#include "shell/image.h"

#include "pictures/pictures.h"
#include "widgets/contrast.h"

#include <QHash>
#include <QPainter>

Picture::Picture(std::function<QPixmap()> source, QWidget *parent) : QWidget(parent), m_source(std::move(source))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

const QPixmap &Picture::picture()
{
    if (m_picture.isNull() && m_source)
        m_picture = m_source();
    return m_picture;
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A disabled window shows its pictures greyed, as its other controls.
    const QPixmap &shown = picture();
    if (isEnabled()) {
        // On a dark face the lettering is lightened as the texts are.
        const QColor face = palette().color(QPalette::Window);
        if (m_shown.isNull() || m_shownOn != face.rgb()) {
            m_shownOn = face.rgb();
            m_shown = QPixmap::fromImage(lightenedOn(shown.toImage(), face, PictureContrast));
        }
        painter.drawPixmap(0, 0, m_shown);
    }
    else {
        const QColor face = palette().color(QPalette::Disabled, QPalette::Window);
        const QColor ink = readableOn(palette().color(QPalette::Disabled, QPalette::WindowText), face, GreyedContrast);
        painter.drawPixmap(0, 0, greyed(shown, ink, face));
    }
}

QImage lightenedOn(const QImage &picture, const QColor &background, qreal minimum)
{
    if (contrastRatio(Qt::white, background) <= contrastRatio(Qt::black, background))
        return picture;
    // Below this alpha a pixel belongs to the shadow or to an edge, which follow the lettering.
    constexpr int SolidAlpha = 160;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, QRgb> shades; // the lettering has few colours, each worked out once
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha < SolidAlpha)
                continue;
            const QRgb colour = row[x] | 0xff000000u;
            auto it = shades.constFind(colour);
            if (it == shades.constEnd())
                it = shades.insert(colour, readableOn(QColor(colour), background, minimum).rgb());
            row[x] = (*it & 0x00ffffffu) | (QRgb(alpha) << 24);
        }
    }
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}
