// Dates: the fields' "MM/YY - MM/YY" and "YY - YY" as ISO dates, and back.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// One side of a date range as typed: its year, two digits or four, and its month (0 for none).
struct Side {
    int year = 0;
    bool twoDigits = false;
    int month = 0;
};

// "MM/YY", "M/YY", "MM/YYYY", "YY" or "YYYY", the four-digit year in the range the schema takes.
std::optional<Side> parseSide(const QString &side)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:(\\d{1,2})\\s*/\\s*)?(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(side.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Side result;
    result.year = m.captured(2).toInt();
    result.twoDigits = m.captured(2).size() == 2;
    if (!result.twoDigits && (result.year < 1000 || result.year > 2999))
        return std::nullopt;
    if (!m.captured(1).isEmpty()) {
        result.month = m.captured(1).toInt();
        if (result.month < 1 || result.month > 12)
            return std::nullopt;
    }
    return result;
}

// The full years a side may mean, the latest first.
std::vector<int> yearsOf(const Side &side)
{
    if (!side.twoDigits)
        return {side.year};
    return {2000 + side.year, 1900 + side.year};
}

// Months since year 0, for comparing; a side without its month compares by its year alone.
int monthsOf(int year, int month) { return year * 12 + (month ? month - 1 : 0); }

QString isoDate(int year, int month)
{
    return month ? QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0')) : QString::number(year);
}

bool meansOngoing(const QString &side)
{
    static const QStringList words = {"", "present", "now", "current", "today", "date", "to date"};
    return words.contains(side.trimmed().toLower());
}

// One ISO date as the field shows it; a text that is no ISO date stays as it is.
QString sideText(const QString &iso, bool withMonth)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?(?:-\\d{2})?(?:T.*)?$"));
    const QRegularExpressionMatch m = pattern.match(iso.trimmed());
    if (!m.hasMatch())
        return iso.trimmed();
    const QString yy = m.captured(1).right(2);
    return withMonth && !m.captured(2).isEmpty() ? m.captured(2) + QLatin1Char('/') + yy : yy;
}

// An ISO date as a memo line shows it, with its four-digit year: "04/2019", "2019". Another text
// stays as it is. A day is not shown.
QString fullSideText(const QString &iso)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?(?:-\\d{2})?(?:T.*)?$"));
    const QRegularExpressionMatch m = pattern.match(iso.trimmed());
    if (!m.hasMatch())
        return iso.trimmed();
    return m.captured(2).isEmpty() ? m.captured(1) : m.captured(2) + QLatin1Char('/') + m.captured(1);
}

QString fullDatesText(const QString &start, const QString &end)
{
    if (start.trimmed().isEmpty() && end.trimmed().isEmpty())
        return {};
    const QString endText = end.trimmed().isEmpty() ? QStringLiteral("present") : fullSideText(end);
    return (fullSideText(start) + QStringLiteral(" - ") + endText).trimmed();
}

DateRange parseDateRange(const QString &text, QDate today)
{
    DateRange range;
    static const QRegularExpression dash(QStringLiteral("[-\u2013]"));
    const QStringList sides = text.split(dash);
    if (sides.size() > 2)
        return range;
    const std::optional<Side> start = parseSide(sides[0]);
    if (!start)
        return range;
    std::optional<Side> end;
    if (sides.size() == 2 && !meansOngoing(sides[1])) {
        end = parseSide(sides[1]);
        if (!end)
            return range;
    }
    // A two-digit year lies in no future, and an end chosen by its century is not before the
    // start; of the years that fit, the latest start and the earliest end after it, which are the
    // dates a CV most likely means.
    const auto future = [&](int year, const Side &side) {
        if (!side.twoDigits)
            return false;
        return side.month ? monthsOf(year, side.month) > monthsOf(today.year(), today.month()) : year > today.year();
    };
    const bool chosen = start->twoDigits || (end && end->twoDigits);
    for (int startYear : yearsOf(*start)) {
        if (future(startYear, *start))
            continue;
        if (!end) {
            range.start = isoDate(startYear, start->month);
            range.parsed = true;
            return range;
        }
        std::vector<int> endYears = yearsOf(*end);
        std::reverse(endYears.begin(), endYears.end());
        for (int endYear : endYears) {
            if (future(endYear, *end))
                continue;
            const bool bothMonths = start->month && end->month;
            const bool before = bothMonths ? monthsOf(endYear, end->month) < monthsOf(startYear, start->month)
                                           : endYear < startYear;
            if (chosen && before)
                continue;
            range.start = isoDate(startYear, start->month);
            range.end = isoDate(endYear, end->month);
            range.parsed = true;
            return range;
        }
    }
    return range;
}

QString dateRangeText(const QString &start, const QString &end, bool withMonth)
{
    if (start.trimmed().isEmpty() && end.trimmed().isEmpty())
        return {};
    // A range still running reads "present" where the field has room for it, "YY -" where not.
    const QString endText = end.trimmed().isEmpty() ? (withMonth ? QStringLiteral("present") : QString())
                                                    : sideText(end, withMonth);
    const QString startText = sideText(start, withMonth);
    return (startText + QStringLiteral(" - ") + endText).trimmed();
}

} // namespace JsonResume
