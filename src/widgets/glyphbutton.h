#pragma once
// A push button with a picture beside its caption, on the side and at the gap the button asks for.
#include "widgets/pushbutton.h"

#include <QPixmap>

class GlyphButton : public PushButton {
    Q_OBJECT
public:
    enum GlyphPosition { GlyphLeft, GlyphRight };

    explicit GlyphButton(QWidget *parent = nullptr);

    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    GlyphPosition glyphPosition() const { return m_position; }
    void setGlyphPosition(GlyphPosition position);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize glyphSize() const;
    // The picture as painted now: greyed while the button is disabled.
    QPixmap shownGlyph() const;

    QPixmap m_glyph;
    GlyphPosition m_position = GlyphLeft;
    int m_spacing = 4;
};
