#pragma once
// How much the program takes in and gives out, in one place. A full CV holds a few kilobytes
// (38 fields, the longest 570 characters); the bounds lie far above that and far below what
// would freeze the window or run out of memory. What passes them opens and builds in well under
// a second (bench/shell/bench_bounds). (Not limits.h: that name would hide the C library's.)
#include <QLocale>
#include <QString>

namespace Limits {

// A CV file larger than this is not opened: some fifty times a full CV. The text layout of a
// memo costs more per character than anything else the program does with a file. Its line breaks
// are not counted: a memo's text saved at another width, or at all (each wrapped line gets a break
// of its own), takes more of them, and what Open read must save to a file that Open reads again.
inline constexpr qint64 MaxFileBytes = qint64(256) << 10;
// The memo lines that reading a file may give: each costs a memo far more than its characters.
inline constexpr qsizetype MaxFieldLines = 50000;
// The bytes read of a CV file at most: its text and a CR LF for each line it may hold (the memo
// lines and a little more), so a file past this is larger than MaxFileBytes however it is counted.
inline constexpr qint64 MaxReadBytes = MaxFileBytes + 2 * (qint64(MaxFieldLines) + 1024);
// The backup is the program's own file: recovery reads any that the document can make, whose
// wrapped lines may take more breaks than a file that Open reads.
inline constexpr qint64 MaxBackupBytes = 4 * MaxReadBytes;

// The characters that reading a file may put into the fields, counted as the user counts them (a
// character outside the code page is one, however its reference is spelled in the file), a memo
// line's break counted as one.
// A well-formed file gives less than its own size; a tag that repeats without its closing tag
// gives each occurrence every line up to the closing tag, so that text grows with the square of
// the repetitions.
inline constexpr qsizetype MaxFieldText = qsizetype(512) << 10;
// The longest run of characters with no place to break a line (no space, tab or line break; a
// non-breaking space joins), and the longest run of combining marks on one letter, that reading a
// file may give a field. A typed field holds at most 570 characters, so a longer word only comes
// from a file made by hand; the text layout breaks a longer word in time that grows with its
// square, and stacks marks on one letter the same way. Thirty marks is the most that the Unicode
// stream-safe text format lets one letter carry.
inline constexpr qsizetype MaxUnbrokenRun = 1000;
inline constexpr qsizetype MaxCombiningRun = 30;

// Build CV: the template read, and the HTML written, in bytes as they land in the files. Memos that hold each other's
// placeholders make the output grow exponentially with their nesting.
inline constexpr qint64 MaxTemplateBytes = qint64(32) << 20;
inline constexpr qint64 MaxOutputBytes = qint64(32) << 20;
// Build CV: the lines that the placeholder scan may look at, the template's and those that the
// memos insert.
inline constexpr qsizetype MaxScanLines = 1000000;

// A size as the error boxes give it: "256 KB", "32 MB".
inline QString sizeText(qint64 bytes)
{
    if (bytes < (qint64(1) << 20))
        return QString::number(bytes >> 10) + QStringLiteral(" KB");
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

inline QString openRunTooLongText()
{
    const QLocale english(QLocale::English);
    return QStringLiteral("The File Holds A Word Of More Than %1 Characters Or A Letter With More Than %2 "
                          "Accents, Which No CV Field Can Hold. Please Try Again.")
        .arg(english.toString(qlonglong(MaxUnbrokenRun)), english.toString(qlonglong(MaxCombiningRun)));
}

} // namespace Limits
