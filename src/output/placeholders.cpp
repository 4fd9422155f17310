#include "output/placeholders.h"

#include "cvfile/bounds.h"
#include "document/charrefs.h"

#include <optional>
#include <vector>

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
using Mask = quint64;

class Substitution {
public:
    explicit Substitution(const CVDocument &document)
        : m_document(document), m_placeholders(document.kind().placeholders),
          m_memoLines(size_t(document.kind().fieldCount()))
    {
        // One bit a placeholder in the chain that led to a line.
        Q_ASSERT(m_placeholders.size() <= sizeof(Mask) * 8);
        for (const Placeholder &p : m_placeholders)
            m_texts.push_back(QString::fromLatin1(p.text));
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
        for (int k = from; k < int(m_texts.size()); ++k)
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
            const Placeholder &p = m_placeholders[k];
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
    std::span<const Placeholder> m_placeholders;
    std::vector<QString> m_texts;
    std::vector<std::optional<QStringList>> m_memoLines;
    std::vector<Pending> m_pending;
};
} // namespace

QStringList substitutePlaceholders(const QStringList &templateLines, const CVDocument &document)
{
    return Substitution(document).run(templateLines);
}
