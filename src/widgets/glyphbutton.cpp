/*
 * Paints a push button whose picture and caption are laid out here, while the style supplies the
 * bevel, the pressed shift and the focus frame. The setters only store a value and ask for a
 * repaint; paintEvent then works out the layout afresh from the current state. glyphSize gives
 * both sizeHint and paintEvent the picture's size in logical pixels, so that they measure alike on
 * dense screens.
 */
#include "widgets/glyphbutton.h"

#include "pictures/pictures.h"
#include "widgets/contrast.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

GlyphButton::GlyphButton(QWidget *parent) : PushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Pressing the button takes the focus, which the page events rely on.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void GlyphButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphButton::setGlyphPosition(GlyphPosition position)
{
    m_position = position;
    update();
}

void GlyphButton::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

QSize GlyphButton::glyphSize() const
{
    // A picture drawn for a dense screen has more pixels than it takes room.
    return m_glyph.isNull() ? QSize() : m_glyph.deviceIndependentSize().toSize();
}

QSize GlyphButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    const QSize glyph = glyphSize();
    const int glyphWidth = m_glyph.isNull() ? 0 : glyph.width() + m_spacing;
    // A 60 by 15 caption with a 24 by 24 picture and a spacing of 4 asks for 60 + 28 + 16 = 104 by
    // 24 + 8 = 32.
    return {text.width() + glyphWidth + 16, qMax(text.height(), glyph.height()) + 8};
}

QPixmap GlyphButton::shownGlyph() const
{
    if (isEnabled() || m_glyph.isNull())
        return m_glyph;
    // A disabled button greys its picture with its caption.
    const QColor face = palette().color(QPalette::Disabled, QPalette::Button);
    return greyed(m_glyph, readableOn(palette().color(QPalette::Disabled, QPalette::ButtonText), face, GreyedContrast),
                  face);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without text and icon in the option, the style cannot draw a second caption or picture under
    // the ones painted below.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    // Caption and picture are centred together, the picture on its own side of the caption.
    const QString caption = text();
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, caption).width();
    const QSize glyph = glyphSize();
    const int glyphWidth = m_glyph.isNull() ? 0 : glyph.width();
    const int gap = (glyphWidth && !caption.isEmpty()) ? m_spacing : 0;
    const int total = textWidth + gap + glyphWidth;
    // With a width of 120, a caption of 60, a picture of 24 and a gap of 4, x is 16: GlyphLeft
    // puts the picture at 16 and the caption at 44, GlyphRight the caption at 16 and the picture
    // at 80.
    int x = (width() - total) / 2;
    if (isDown()) {
        x += style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
    }
    const int shiftY = isDown() ? style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this) : 0;
    const int textX = m_position == GlyphLeft ? x + glyphWidth + gap : x;
    const int glyphX = m_position == GlyphLeft ? x : x + textWidth + gap;
    if (glyphWidth)
        p.drawPixmap(glyphX, (height() - glyph.height()) / 2 + shiftY, shownGlyph());
    const QRect textRect(textX, shiftY, textWidth, height());
    p.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                   QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
