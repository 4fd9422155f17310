#include "image.h"

#include "pictures.h"
#include "vclfont.h"

#include <QPainter>

TImage::TImage(std::function<QPixmap()> source, QWidget *parent) : QWidget(parent), m_source(std::move(source))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

const QPixmap &TImage::picture()
{
    if (m_picture.isNull() && m_source)
        m_picture = m_source();
    return m_picture;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A disabled window shows its pictures greyed, as its other controls.
    const QPixmap &shown = picture();
    if (isEnabled())
        painter.drawPixmap(0, 0, shown);
    else {
        const QColor face = palette().color(QPalette::Disabled, QPalette::Window);
        const QColor ink = readableOn(palette().color(QPalette::Disabled, QPalette::WindowText), face, GreyedContrast);
        painter.drawPixmap(0, 0, greyed(shown, ink, face));
    }
}
