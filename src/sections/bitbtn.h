#pragma once
// A push button with a picture beside its caption, on the side and at the gap the button asks for.
#include "sections/button.h"

#include <QPixmap>

class TBitBtn : public TButton {
    Q_OBJECT
public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight };

    explicit TBitBtn(QWidget *parent = nullptr);

    QPixmap Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    TButtonLayout Layout() const { return m_layout; }
    void setLayout(TButtonLayout layout);
    int Spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize glyphSize() const;
    // The picture as painted now: greyed while the button is disabled.
    QPixmap shownGlyph() const;

    QPixmap m_glyph;
    TButtonLayout m_layout = blGlyphLeft;
    int m_spacing = 4;
};
