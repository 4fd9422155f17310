#pragma once
// What Qt's JSON parser takes without a word but a JSON Resume must not hold: another encoding
// than UTF-8, a raw NUL, a key twice in one object. Qt also drops a byte order mark at the start of
// a string, which the text keeps.
#include <QByteArray>
#include <QString>

namespace JsonCheck {

// Why the bytes are not UTF-8 JSON that could be a JSON Resume (UTF-16 or UTF-32), or nothing.
QString encodingProblem(const QByteArray &bytes);
// Where a raw NUL byte stands ("at line 3, column 7"), or nothing.
QString nulPosition(const QByteArray &bytes);
// The bytes with each U+FEFF written as the escape "\uFEFF", which Qt keeps wherever it stands.
QByteArray withByteOrderMarksEscaped(const QByteArray &bytes);
// The path of the first key that an object holds twice ("basics", "work[1].name"), or nothing.
// The bytes must be JSON that Qt has parsed; the pass needs no recursion.
QString duplicateKeyPath(const QByteArray &json);

} // namespace JsonCheck
