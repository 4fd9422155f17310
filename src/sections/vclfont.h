#pragma once
// Fonts by the names the screens are designed with; the application maps the names to installed
// families that keep their metrics (see installFontSubstitutions).
#include <QFont>

QFont vclFont(const char *family, int pixelSize, bool bold = false, bool underline = false);
// "MS Sans Serif", "Arial" and "Arial Black" become the closest installed sans serif.
void installFontSubstitutions();
