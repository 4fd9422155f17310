#pragma once
// Windows-1252, the 8-bit code page of CV files, templates and built CVs, on every platform,
// converted by Qt.
// Every byte value decodes to one character and encodes back to the same byte; the five bytes
// that the code page leaves unassigned map to U+0081, U+008D, U+008F, U+0090 and U+009D.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Win1252 {
// Whether Qt can convert the code page here (it needs Qt built with ICU); checked at start-up.
bool available();
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);
// Only for text that canStore() accepts; any other character (a surrogate pair counts as one) is
// written as "?".
QByteArray encode(const QString &text);
// As encode, appending to out.
void appendEncoded(QByteArray &out, QStringView text);
// As encode, into dst, which has room for text.size() bytes; returns the end of what it wrote.
char *encodeTo(char *dst, QStringView text);
// As encodeTo, but stops before the first character that the code page cannot hold; consumed is
// the number of code units encoded, one byte each.
char *encodeStorable(char *dst, QStringView text, qsizetype &consumed);
bool canStore(QChar c);
bool canStore(const QString &text);
// The text without the characters that the code page cannot hold.
QString storable(const QString &text);
}
