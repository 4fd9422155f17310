// Writes the manual page resmora.1 from the program's own --help text, so that the two cannot
// drift apart: write_manpage OUT_FILE. Run by the build; it needs no display.
#include "shell/commandline.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Text for roff: backslashes escaped, a dash that starts an option word made a minus sign, and a
// line that would read as a request protected.
QString roff(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool optionStart = text[i] == QLatin1Char('-')
                                 && (i == 0 || text[i - 1].isSpace() || text[i - 1] == QLatin1Char('(')
                                     || text[i - 1] == QLatin1Char('[') || text[i - 1] == QLatin1Char('-'))
                                 && i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('-'));
        out += optionStart ? QStringLiteral("\\-") : QString(text[i]);
    }
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

struct Entry {
    QString term;
    QString text;
};

// The entries of a section of the help text ("Options:", "Arguments:"): a term at two spaces'
// indent with its text after it, further lines of the text indented deeper.
QList<Entry> entries(const QStringList &lines, qsizetype &i)
{
    QList<Entry> out;
    static const QRegularExpression entryLine(QStringLiteral("^  (\\S.*?)(?:\\s{2,}(\\S.*))?$"));
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QStringLiteral("   ")) && !out.isEmpty()) {
            out.last().text = (out.last().text + QLatin1Char(' ') + line.trimmed()).trimmed();
            continue;
        }
        const QRegularExpressionMatch m = entryLine.match(line);
        if (m.hasMatch())
            out.append({m.captured(1), m.captured(2)});
    }
    return out;
}

// A file term as roff: each path italic.
QString fileTerm(const QString &text)
{
    QStringList paths;
    for (const QString &path : text.split(QStringLiteral(", ")))
        paths << QStringLiteral("\\fI%1\\fR").arg(roff(path));
    return paths.join(QStringLiteral(", "));
}

// A term as roff: option names bold, value names italic.
QString term(const QString &text)
{
    QStringList words;
    for (const QString &word : text.split(QStringLiteral(", "))) {
        const qsizetype space = word.indexOf(QLatin1Char(' '));
        if (space < 0)
            words << QStringLiteral("\\fB%1\\fR").arg(roff(word));
        else
            words << QStringLiteral("\\fB%1\\fR \\fI%2\\fR").arg(roff(word.left(space)), roff(word.mid(space + 1)));
    }
    return words.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_manpage OUT_FILE\n");
        return 2;
    }
    const CommandLine help = parseCommandLine({QStringLiteral("resmora"), QStringLiteral("--help")}, QStringLiteral("/"));
    const CommandLine version = parseCommandLine({QStringLiteral("resmora"), QStringLiteral("--version")}, QStringLiteral("/"));
    const QStringList lines = help.text.split(QLatin1Char('\n'));
    if (help.action != CommandLine::Action::Help || lines.size() < 2 || !lines[0].startsWith(QStringLiteral("Usage: "))) {
        std::fprintf(stderr, "write_manpage: the help text has changed its form\n");
        return 1;
    }

    QString page;
    page += QStringLiteral(".TH RESMORA 1 \"\" \"%1\" \"User Commands\"\n").arg(version.text.trimmed());
    // The summary as a NAME line: after the dash it goes on in small letters.
    QString summary = QString::fromUtf8(programSummary());
    summary[0] = summary[0].toLower();
    page += QStringLiteral(".SH NAME\nresmora \\- %1\n").arg(roff(summary));
    const QString usage = lines[0].mid(7);
    const qsizetype space = usage.indexOf(QLatin1Char(' '));
    page += QStringLiteral(".SH SYNOPSIS\n.B %1\n%2\n").arg(roff(usage.left(space)), roff(usage.mid(space + 1)));

    qsizetype i = 1;
    QStringList description;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i)
        description << lines[i];
    page += QStringLiteral(".SH DESCRIPTION\n%1\n").arg(roff(description.join(QLatin1Char(' '))));

    for (; i < lines.size(); ++i) {
        const QString heading = lines[i];
        if (heading.isEmpty() || !heading.endsWith(QLatin1Char(':')))
            continue;
        ++i;
        // "Files:" lists paths, the other sections options and arguments.
        const bool files = heading == QLatin1String("Files:");
        page += QStringLiteral(".SH %1\n").arg(heading.chopped(1).toUpper());
        for (const Entry &e : entries(lines, i))
            page += QStringLiteral(".TP\n%1\n%2\n").arg(files ? fileTerm(e.term) : term(e.term), roff(e.text));
    }

    page += QStringLiteral(
        ".SH SEE ALSO\n"
        "\\fBxdg\\-open\\fR(1), \\fBxdg\\-user\\-dir\\fR(1)\n");

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "write_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
