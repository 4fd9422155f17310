#pragma once
// The web engine's PDF has no title of its own; the CV's is added as an incremental update, which
// leaves the engine's bytes as they are and appends a new document information dictionary.
#include <QByteArray>
#include <QString>

// The PDF with title as its Title; the PDF unchanged when its trailer cannot be read.
QByteArray withPdfTitle(const QByteArray &pdf, const QString &title);
// The same with the Author and Subject too, each left out when empty.
QByteArray withPdfInfo(const QByteArray &pdf, const QString &title, const QString &author, const QString &subject);
