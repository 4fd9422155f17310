#pragma once
// The text colours the screens are designed with, and how they stay readable on any background,
// light or dark.
#include <QColor>

class QWidget;

constexpr QColor clPurple(128, 0, 128);
constexpr QColor clMaroon(128, 0, 0);

// Colours a label's or a text field's text: the colour itself wherever it can be read on the
// widget's background in its palette, light or dark, otherwise a shade of it that can.
void setTextColour(QWidget *widget, const QColor &colour);

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (none) to 21 (black on white).
qreal contrastRatio(const QColor &a, const QColor &b);
// The least contrast a text keeps against its background (WCAG 2, level AA).
constexpr qreal ReadableContrast = 4.5;
// The least contrast the ink of a greyed picture keeps against the face colour of its palette:
// 3:1, the least for graphical objects (WCAG 2), with room for the shading that styles paint on
// the face.
constexpr qreal GreyedContrast = 3.5;
// The least contrast the lettering of a picture (the title) keeps against the window's face:
// 3:1, the least for large text and graphical objects (WCAG 2), with room for its shading.
constexpr qreal PictureContrast = 3.5;
// `colour` when it reaches `minimum` against `background`; otherwise the nearest lighter shade of
// it on a dark background, darker on a light one, of the same hue and saturation, that does.
QColor readableOn(const QColor &colour, const QColor &background, qreal minimum = ReadableContrast);
