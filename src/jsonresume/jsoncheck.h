#pragma once
// What Qt's JSON parser takes without a word but a JSON Resume must not hold, or must be told:
// another encoding than UTF-8, a raw NUL, a key twice in one object, a number that a double cannot
// hold exactly. Qt also drops a byte order mark at the start of a string, which the text keeps.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace JsonCheck {

// Why the bytes are not UTF-8 JSON that could be a JSON Resume (UTF-16 or UTF-32), or nothing.
QString encodingProblem(const QByteArray &bytes);
// Where a raw NUL byte stands ("at line 3, column 7"), or nothing.
QString nulPosition(const QByteArray &bytes);
// The bytes with each U+FEFF written as the escape "\uFEFF", which Qt keeps wherever it stands.
QByteArray withByteOrderMarksEscaped(const QByteArray &bytes);
// A key that an object holds twice: Qt keeps the last value, as JSON readers do.
struct Duplicate {
    QString path;              // "basics", "work[1].name"
    QByteArray earlier, later; // the two values as they are written
    bool differ = true;        // whether the values are not the same JSON
};

struct Scan {
    std::vector<Duplicate> duplicates;
    // The text of each number, by its path ("basics.phone", "skills[0].keywords[2]"), where it has
    // more digits than a double keeps or an exponent: Qt reads them into doubles.
    QHash<QString, QByteArray> numbers;
};

// One pass over JSON that Qt has parsed; it needs no recursion. Paths are written as the import
// writes them; where a key is given twice, the last value's numbers are kept.
Scan scan(const QByteArray &json);

// Whether two number texts mean the same number ("1e300" and "1e+300"; "1.10" and "1.1").
bool sameNumber(const QString &a, const QString &b);

} // namespace JsonCheck
