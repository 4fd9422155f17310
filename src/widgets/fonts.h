#pragma once
// The fonts the screens are designed with, by their design names, which the application maps to
// installed families that keep their metrics (see installFontSubstitutions).
#include <QFont>

// The font of a design name at a size in pixels.
QFont designFont(const char *family, int pixelSize, bool bold = false, bool underline = false);
// "MS Sans Serif", "Arial" and "Arial Black" become the closest installed sans serif.
void installFontSubstitutions();
