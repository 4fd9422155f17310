#pragma once
// How much the program takes in and gives out, in one place. A full CV holds a few kilobytes
// (38 fields, the longest 570 characters); the bounds lie far above that and far below what
// would freeze the window or run out of memory. What passes them opens and builds in well under
// a second (bench/shell/bench_bounds). (Not limits.h: that name would hide the C library's.)
#include <QLocale>
#include <QString>

namespace Limits {

// A CV file larger than this is not opened.
inline constexpr qint64 MaxFileBytes = qint64(1) << 20;

// The characters that reading a file may put into the fields, counted as the user counts them (a
// character outside the code page is one, however its reference is spelled in the file), a memo
// line's break counted as one.
// A well-formed file gives less than its own size; a tag that repeats without its closing tag
// gives each occurrence every line up to the closing tag, so that text grows with the square of
// the repetitions.
inline constexpr qsizetype MaxFieldText = qsizetype(2) << 20;
// The memo lines that reading a file may give: each costs a memo far more than its characters.
inline constexpr qsizetype MaxFieldLines = 50000;

// Build CV: the template read, and the HTML written, in bytes as they land in the files. Memos that hold each other's
// placeholders make the output grow exponentially with their nesting.
inline constexpr qint64 MaxTemplateBytes = qint64(32) << 20;
inline constexpr qint64 MaxOutputBytes = qint64(32) << 20;
// Build CV: the lines that the placeholder scan may look at, the template's and those that the
// memos insert.
inline constexpr qsizetype MaxScanLines = 1000000;

// A size as the error boxes give it: "1 MB", "32 MB".
inline QString sizeText(qint64 bytes)
{
    return QString::number(bytes >> 20) + QStringLiteral(" MB");
}

// Open's refusals, which every other way of reading a CV (the JSON Resume commands) gives as well.
inline QString openTooLargeText()
{
    return QStringLiteral("The File Is Larger Than %1 And Cannot Be A CV. Please Try Again.").arg(sizeText(MaxFileBytes));
}
inline QString openGrowsTooLargeText()
{
    const QLocale english(QLocale::English);
    return QStringLiteral("Reading The File Would Fill The CV With More Than %1 Characters Or %2 Lines. "
                          "Please Try Again.")
        .arg(english.toString(qlonglong(MaxFieldText)), english.toString(qlonglong(MaxFieldLines)));
}

} // namespace Limits
