// The e-mail, web address and profiles, which travel as lines of a memo.
#include "jsonresume/jsonparts.h"

namespace JsonResume {

// The e-mail, web address and profiles of a JSON Resume have no field: they travel as lines of the
// Address memo, "E-mail: …", "Web: …" and "Network: https://…".

const QRegularExpression &emailPattern()
{
    static const QRegularExpression p(QStringLiteral("^E-mail: ([^\\s@]+@[^\\s@]+)$"));
    return p;
}
const QRegularExpression &webPattern()
{
    static const QRegularExpression p(QStringLiteral("^Web: (https?://\\S+)$"));
    return p;
}
const QRegularExpression &profilePattern()
{
    static const QRegularExpression p(QStringLiteral("^(\\S[^:]*\\S|\\S): (https?://\\S+)$"));
    return p;
}

// Trailing spaces taken off.
QString withoutTrailingSpaces(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

// The Address memo's lines without its contact lines, which go to basics: the last "E-mail:" and
// "Web:" paragraph, as the import adds its own after the address, and every profile paragraph in
// order. A paragraph, as for the lists, runs on over lines that end in a space, so a contact line
// that the memo wrapped at its space is found whole. When contact lines were taken, the address's
// own last line loses its trailing spaces, or the import's contact lines would run on from it.
QStringList takeContacts(const QStringList &lines, QJsonObject &root)
{
    enum Kind { None, Email, Web, Profile };
    struct Paragraph {
        qsizetype first, last;
        QString text;
        Kind kind = None;
    };
    std::vector<Paragraph> paragraphs;
    for (qsizetype i = 0; i < lines.size();) {
        Paragraph p{i, i, QString()};
        while (p.last + 1 < lines.size() && lines[p.last].endsWith(QLatin1Char(' ')))
            ++p.last;
        for (qsizetype k = p.first; k <= p.last; ++k)
            p.text += lines[k];
        p.text = withoutTrailingSpaces(p.text);
        if (emailPattern().match(p.text).hasMatch())
            p.kind = Email;
        else if (webPattern().match(p.text).hasMatch())
            p.kind = Web;
        else if (profilePattern().match(p.text).hasMatch())
            p.kind = Profile;
        i = p.last + 1;
        paragraphs.push_back(std::move(p));
    }
    qsizetype email = -1, web = -1;
    for (qsizetype i = 0; i < qsizetype(paragraphs.size()); ++i) {
        if (paragraphs[i].kind == Email)
            email = i;
        else if (paragraphs[i].kind == Web)
            web = i;
    }
    QJsonObject basics = root.value(QLatin1String("basics")).toObject();
    QJsonArray profiles;
    QStringList rest;
    bool taken = false;
    for (qsizetype i = 0; i < qsizetype(paragraphs.size()); ++i) {
        const Paragraph &p = paragraphs[i];
        if (i == email) {
            basics[QLatin1String("email")] = emailPattern().match(p.text).captured(1);
        } else if (i == web) {
            basics[QLatin1String("url")] = webPattern().match(p.text).captured(1);
        } else if (p.kind == Profile) {
            const QRegularExpressionMatch m = profilePattern().match(p.text);
            profiles.append(QJsonObject{{QLatin1String("network"), m.captured(1)}, {QLatin1String("url"), m.captured(2)}});
        } else {
            rest += lines.mid(p.first, p.last - p.first + 1);
            continue;
        }
        taken = true;
    }
    if (taken && !rest.isEmpty())
        rest.back() = withoutTrailingSpaces(rest.back());
    if (!profiles.isEmpty())
        basics[QLatin1String("profiles")] = profiles;
    if (!basics.isEmpty())
        root[QLatin1String("basics")] = basics;
    return rest;
}

// The contact lines that the Address memo takes after the address itself.
QStringList contactLines(const QJsonObject &root)
{
    const QJsonObject basics = objectOf(root.value(QLatin1String("basics")), QStringLiteral("basics"));
    QStringList lines;
    const QString email = textOf(basics.value(QLatin1String("email")), QStringLiteral("basics.email")).trimmed();
    if (!email.isEmpty())
        lines << EmailLabel + email;
    const QString url = textOf(basics.value(QLatin1String("url")), QStringLiteral("basics.url")).trimmed();
    if (!url.isEmpty())
        lines << WebLabel + url;
    const QJsonArray profiles = arrayOf(basics.value(QLatin1String("profiles")), QStringLiteral("basics.profiles"));
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const QString where = QStringLiteral("basics.profiles[%1]").arg(i);
        const QJsonObject profile = objectOf(profiles.at(i), where);
        const QString networkWhere = where + QStringLiteral(".network");
        const QString urlWhere = where + QStringLiteral(".url");
        const QString userWhere = where + QStringLiteral(".username");
        const QString address = textOf(profile.value(QLatin1String("url")), urlWhere, true).trimmed();
        const QJsonValue userValue = profile.value(QLatin1String("username"));
        const QString username =
            userValue.isString() || userValue.isDouble() ? textOf(userValue, userWhere, true).trimmed() : QString();
        // An address that is only the site's ("https://www.twitter.com") says less than the
        // username; an address with a path holds the username, as a rule.
        const QUrl parsed(address);
        const bool siteOnly = parsed.isValid() && !parsed.host().isEmpty() &&
                              (parsed.path().isEmpty() || parsed.path() == QLatin1String("/")) &&
                              !parsed.hasQuery() && !parsed.hasFragment();
        QString shown;
        if (!address.isEmpty() && !(siteOnly && !username.isEmpty())) {
            shown = address;
            markUsed(urlWhere);
            if (!username.isEmpty() && address.contains(username, Qt::CaseInsensitive))
                markUsed(userWhere);
        } else if (!username.isEmpty()) {
            shown = username;
            markUsed(userWhere);
        }
        if (shown.isEmpty())
            continue;
        const QString network = textOf(profile.value(QLatin1String("network")), networkWhere).trimmed();
        lines << (network.isEmpty() ? QStringLiteral("Profile") : network) + QStringLiteral(": ") + shown;
    }
    return lines;
}

} // namespace JsonResume
