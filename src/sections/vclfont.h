#pragma once
// The look the screens are designed with: fonts by their design names, which the application maps
// to installed families that keep their metrics (see installFontSubstitutions), and text colours.
#include <QColor>
#include <QFont>

class QWidget;

constexpr QColor clPurple(128, 0, 128);
constexpr QColor clMaroon(128, 0, 0);

// Colours a label's or a text field's text.
void setTextColour(QWidget *widget, const QColor &colour);

QFont vclFont(const char *family, int pixelSize, bool bold = false, bool underline = false);
// "MS Sans Serif", "Arial" and "Arial Black" become the closest installed sans serif.
void installFontSubstitutions();
