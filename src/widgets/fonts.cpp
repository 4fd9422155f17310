/*
 * Builds fonts from design names and pixel sizes, and registers the same ordered list of
 * substitute families for three of those names.
 */
#include "widgets/fonts.h"

#include <QStringList>

QFont designFont(const char *family, int pixelSize, bool bold, bool underline)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    // Must follow setBold, which sets the weight too and would replace Black.
    if (qstrcmp(family, "Arial Black") == 0)
        font.setWeight(QFont::Black);
    return font;
}

void installFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    for (const char *name : {"MS Sans Serif", "Arial", "Arial Black"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
}
