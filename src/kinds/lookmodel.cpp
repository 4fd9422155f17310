#include "kinds/lookmodel.h"

#include <QRegularExpression>

namespace LookModel {

// A field holding only "-" is one the writer marked as not applicable (an exam their country
// does not have): it counts as filled for the section, and a look prints nothing for it.
bool notApplicable(const QString &text) { return text.trimmed() == QLatin1String("-"); }

bool blank(const QString &text) { return text.trimmed().isEmpty() || notApplicable(text); }

QString field(const CVDocument &document, FieldId id)
{
    const QString text = document.text(id);
    return blank(text) ? QString() : text.trimmed();
}

QVariant textOrFalse(const QString &text)
{
    return blank(text) ? QVariant(false) : QVariant(text);
}

QVariantMap span(const QString &text, const QString &href)
{
    QVariantMap s;
    s.insert(QStringLiteral("t"), text);
    s.insert(QStringLiteral("href"), href.isEmpty() ? QVariant(false) : QVariant(href));
    return s;
}

QVariantList spans(const QString &text)
{
    static const QRegularExpression link(
        QStringLiteral(R"((?<mail>[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)|(?<web>(?:https?://|www\.)[^\s<>"]+))"));
    QVariantList list;
    qsizetype at = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString found = m.captured();
        qsizetype start = m.capturedStart();
        // A full stop or a bracket after an address belongs to the sentence.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]'").contains(found.back()))
            found.chop(1);
        if (found.isEmpty() || start < at)
            continue;
        if (start > at)
            list.push_back(span(text.mid(at, start - at)));
        QString href;
        if (!m.captured(u"mail").isEmpty())
            href = QStringLiteral("mailto:") + found;
        else
            href = found.startsWith(QLatin1String("www.")) ? QStringLiteral("https://") + found : found;
        list.push_back(span(found, href));
        at = start + found.size();
    }
    if (at < text.size())
        list.push_back(span(text.mid(at)));
    return list;
}

namespace {

QVariantMap textItem(const QString &text)
{
    QVariantMap item;
    item.insert(QStringLiteral("spans"), spans(text));
    return item;
}

// A paragraph that begins with one of the list marks is an item of a list.
bool listItem(const QString &paragraph, QString *rest, bool *starred)
{
    const QString text = paragraph.trimmed();
    for (const QString &mark : {QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("\u2022 ")}) {
        if (text.startsWith(mark)) {
            *rest = text.mid(mark.size()).trimmed();
            *starred = mark.startsWith(QLatin1Char('*'));
            return true;
        }
    }
    return false;
}

// The memo's paragraphs as blocks: a paragraph, or a list of the items that follow each other.
// A paragraph "* one * two * three", as the job description's hint asks for, is three items.
QVariantList blocks(const QStringList &paragraphs)
{
    QVariantList list;
    QVariantList items;
    const auto closeList = [&] {
        if (items.isEmpty())
            return;
        QVariantMap block;
        block.insert(QStringLiteral("isList"), true);
        block.insert(QStringLiteral("spans"), QVariantList());
        block.insert(QStringLiteral("items"), items);
        list.push_back(block);
        items = QVariantList();
    };
    for (const QString &paragraph : paragraphs) {
        QString rest;
        bool starred = false;
        if (listItem(paragraph, &rest, &starred)) {
            const QStringList parts = starred ? rest.split(QStringLiteral(" * ")) : QStringList{rest};
            for (const QString &part : parts)
                if (!blank(part))
                    items.push_back(textItem(part.trimmed()));
            continue;
        }
        closeList();
        QVariantMap block;
        block.insert(QStringLiteral("isList"), false);
        block.insert(QStringLiteral("spans"), spans(paragraph.trimmed()));
        block.insert(QStringLiteral("items"), QVariantList());
        list.push_back(block);
    }
    closeList();
    return list;
}

} // namespace

QVariant memoPart(const CVDocument &document, FieldId memo)
{
    const QStringList paragraphs = LookText::paragraphs(document, memo);
    if (paragraphs.isEmpty())
        return false;
    QVariantMap part;
    part.insert(QStringLiteral("blocks"), blocks(paragraphs));
    return part;
}

QVariantMap fact(const char *label, const QString &value)
{
    QVariantMap f;
    f.insert(QStringLiteral("label"), QString::fromUtf8(label));
    f.insert(QStringLiteral("value"), value);
    return f;
}

} // namespace LookModel

namespace LookText {

QStringList paragraphs(const CVDocument &document, FieldId memo)
{
    QStringList result;
    for (const QString &paragraph : document.paragraphs(memo))
        if (!LookModel::blank(paragraph))
            result << paragraph;
    return result;
}

QString telHref(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty())
            digits += c;
    }
    return digits.size() >= 3 ? digits : QString();
}

} // namespace LookText
