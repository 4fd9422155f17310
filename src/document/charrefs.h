#pragma once
// Characters that Windows-1252 cannot hold travel in CV files, backups and built CVs as HTML
// decimal character references, "&#321;" for "Ł", one per code point. Reading a CV file turns
// back exactly those references; any other text, "&amp;" and "&#38;" included, stays as it
// stands, so a file of plain Windows-1252 text reads and writes as it always did, and a browser
// shows the references of a built CV as the characters they stand for.
#include "document/linelist.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace CharRefs {

// The longest reference written: "&#1114111;".
constexpr qsizetype MaxReference = 10;

// Whether a field can keep a character that the code page cannot hold: a Unicode scalar value
// that is neither a control character nor a line or paragraph separator, which would break the
// field's lines.
bool keepable(char32_t c);

// Encodes the front of text into dst..end as Windows-1252, each character outside the code page as
// its reference and an unpaired surrogate as "?"; what was encoded is taken off text. Stops when
// the next character does not fit, so it always makes progress while MaxReference bytes are free.
char *encodeInto(char *dst, char *end, QStringView &text);
QByteArray encode(QStringView text);

// Whether text holds anything that decode() might turn back.
bool mayHoldReference(QStringView text);
// The text with each reference that the writer makes turned back into its character: "&#" and
// the code point in decimal without leading zeros, then ";", for a keepable character outside
// the code page. Every other text is kept as it stands.
QString decode(const QString &text);
// The characters of decode(text) as the user counts them: a code point is one, a reference that
// decode() turns back is one, an unpaired surrogate is one.
qsizetype decodedLength(QStringView text);
// The bytes that encodeInto() writes for text.
qsizetype encodedSize(QStringView text);
// decode() of every line; lines without a reference stay shared.
LineList decode(const LineList &lines);

} // namespace CharRefs
