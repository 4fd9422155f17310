#include "output/placeholders.h"

#include "cvfile/bounds.h"
#include "document/charrefs.h"

#include <optional>
#include <vector>

namespace {
constexpr PlaceholderPiece F(FieldId field) { return {field, nullptr}; }
constexpr PlaceholderPiece L(const char *literal) { return {FieldId::Name_edit, literal}; }

constexpr Placeholder single(const char *text, FieldId field)
{
    return {text, ReplacementForm::SingleValue, {F(field)}, 1, field};
}
constexpr Placeholder memo(const char *text, FieldId field)
{
    return {text, ReplacementForm::MemoLines, {}, 0, field};
}
constexpr Placeholder referee(const char *text, FieldId name, FieldId address)
{
    return {text, ReplacementForm::Referee, {L("<B>"), F(name), L(" -</B>")}, 3, address};
}
} // namespace

using enum FieldId;

const std::array<Placeholder, PlaceholderCount> Placeholders = {{
    single("-NAME-", Name_edit),
    memo("-ADDRESS-", Address_memo),
    single("-PHONENUMBER-", Phone_edit),
    memo("-OBJECTIVE-", Objective_memo),
    memo("-PROFILE-", Profile_memo),
    {"-DOB-", ReplacementForm::SingleValue,
     {F(DOB_day_edit), L("-"), F(DOB_month_edit), L("-"), F(DOB_year_edit)}, 5, DOB_day_edit},
    single("-MARITAL-", Marital_edit),
    single("-DRIVING-", Driving_edit),
    memo("-COMPUTER-", Computer_memo),
    single("-DATE1-", HighDate_edit),
    {"-DEGREE-", ReplacementForm::SingleValue,
     {F(Degree_edit), L(" "), F(DegreeGrade_edit), L(" in "), F(Subject_edit), L(" at "), F(Uni_edit), L(".")},
     8, Degree_edit},
    memo("-SUBJECTS-", Studied_memo),
    single("-DATE2-", StandardDate_edit),
    single("-SCHOOL-", School_edit),
    single("-ALEVELS-", Alevels_edit),
    {"-GCSES-", ReplacementForm::SingleValue,
     {F(GCSE_edit), L(" GCSEs including Maths "), F(Maths_edit), L(" and English "), F(English_edit), L(".")}, 6,
     GCSE_edit},
    single("-DATE3-", Date1_edit),
    {"-JOBNAME1-", ReplacementForm::SingleValue,
     {F(Experience_Name1_edit), L(" - <I>"), F(JobTitle1_edit), L(":</I>")}, 4, Experience_Name1_edit},
    memo("-JOB1-", Job1_memo),
    single("-DATE4-", Date2_edit),
    {"-JOBNAME2-", ReplacementForm::SingleValue,
     {F(Experience_Name2_edit), L(" - <I>"), F(JobTitle2_edit), L(":</I>")}, 4, Experience_Name2_edit},
    memo("-JOB2-", Job2_memo),
    memo("-OTHER-", Other_memo),
    memo("-POSITIONS-", Positions_memo),
    memo("-INTERESTS-", Interests_memo),
    referee("-REFERENCE1-", References_Name1_edit, Address1_memo),
    referee("-REFERENCE2-", References_Name2_edit, Address2_memo),
}};

namespace {
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isNameChar(QChar c) { return isLetter(c) || isDigit(c); }

// Whether text[i], an "&", begins a complete reference: "&name;", "&#N;" or "&#xN;".
bool beginsReference(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    qsizetype k = i + 1;
    bool (*part)(QChar) = isNameChar;
    if (k < n && text[k] == u'#') {
        ++k;
        part = isDigit;
        if (k < n && (text[k] == u'x' || text[k] == u'X')) {
            ++k;
            part = isHexDigit;
        }
    } else if (k >= n || !isLetter(text[k])) {
        return false;
    }
    const qsizetype first = k;
    while (k < n && part(text[k]))
        ++k;
    return k > first && k < n && text[k] == u';';
}
} // namespace

QString escapeLoneAmpersands(const QString &text)
{
    // Browsers read many of HTML's old entity names without their ";", so an "&" that is not part
    // of a reference would turn the letters after it into another character.
    qsizetype i = text.indexOf(u'&');
    if (i < 0)
        return text;
    QString result;
    qsizetype copied = 0;
    for (; i >= 0; i = text.indexOf(u'&', i + 1)) {
        if (beginsReference(text, i))
            continue;
        result += QStringView(text).sliced(copied, i - copied);
        result += QLatin1String("&amp;");
        copied = i + 1;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

QString composeReplacement(const Placeholder &placeholder, const CVDocument &document)
{
    QString text;
    for (int i = 0; i < placeholder.pieceCount; ++i) {
        const PlaceholderPiece &piece = placeholder.pieces[i];
        text += piece.literal ? QString::fromLatin1(piece.literal) : escapeLoneAmpersands(document.text(piece.field));
    }
    return text;
}

namespace {
using Mask = quint32;
static_assert(PlaceholderCount <= 32);

class Substitution {
public:
    explicit Substitution(const CVDocument &document) : m_document(document)
    {
        for (int k = 0; k < PlaceholderCount; ++k)
            m_texts[k] = QString::fromLatin1(Placeholders[k].text);
    }

    QStringList run(const QStringList &templateLines)
    {
        QStringList out;
        out.reserve(templateLines.size());
        qint64 bytes = 0;
        m_pending.push_back({templateLines, 0, 0});
        while (!m_pending.empty()) {
            Pending &top = m_pending.back();
            if (top.next == top.lines.size()) {
                m_pending.pop_back();
                continue;
            }
            const Mask inherited = top.producedBy;
            QString line = top.lines.at(top.next++);
            // `top` may move from here on: expanding pushes onto m_pending.
            out.append(expand(std::move(line), inherited));
            // The bytes the line is written as, with its CR LF.
            bytes += CharRefs::encodedSize(out.constLast()) + 2;
            if (out.size() > Limits::MaxScanLines)
                throw EBuildTooLarge{EBuildTooLarge::ScanLines};
            if (bytes > Limits::MaxOutputBytes)
                throw EBuildTooLarge{EBuildTooLarge::OutputBytes};
        }
        return out;
    }

private:
    // Lines still to be scanned, in the order the in-place scan would reach them: a memo's lines
    // inserted after the current line come before everything that was already pending.
    struct Pending {
        QStringList lines;
        qsizetype next;
        Mask producedBy; // placeholders whose expansion led to these lines
    };

    int matchFrom(const QString &text, int from) const
    {
        // Every placeholder begins with "-"; most lines are ruled out at once.
        if (text.isEmpty() || text.front() != QLatin1Char('-'))
            return -1;
        for (int k = from; k < PlaceholderCount; ++k)
            if (text == m_texts[k])
                return k;
        return -1;
    }

    const QStringList &memoLines(FieldId id)
    {
        std::optional<QStringList> &cached = m_memoLines[static_cast<int>(id)];
        if (!cached) {
            cached = m_document.lines(id);
            for (QString &line : *cached)
                line = escapeLoneAmpersands(line);
        }
        return *cached;
    }

    QString expand(QString line, Mask chain)
    {
        for (int k = matchFrom(line, 0); k >= 0; k = matchFrom(line, k + 1)) {
            const Mask bit = Mask(1) << k;
            if (chain & bit)
                break;
            chain |= bit;
            const Placeholder &p = Placeholders[k];
            switch (p.form) {
            case ReplacementForm::SingleValue:
                line = composeReplacement(p, m_document);
                break;
            case ReplacementForm::MemoLines: {
                const QStringList &lines = memoLines(p.memo);
                line = lines.isEmpty() ? QString() : lines.first();
                if (lines.size() > 1)
                    m_pending.push_back({lines, 1, chain});
                break;
            }
            case ReplacementForm::Referee: {
                line = composeReplacement(p, m_document);
                const QStringList &lines = memoLines(p.memo);
                if (!lines.isEmpty())
                    m_pending.push_back({lines, 0, chain});
                break;
            }
            }
        }
        return line;
    }

    const CVDocument &m_document;
    std::array<QString, PlaceholderCount> m_texts;
    std::array<std::optional<QStringList>, FieldCount> m_memoLines;
    std::vector<Pending> m_pending;
};
} // namespace

QStringList substitutePlaceholders(const QStringList &templateLines, const CVDocument &document)
{
    return Substitution(document).run(templateLines);
}
