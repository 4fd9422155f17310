// resmora --export-pdf: the PDF made by the web engine, read back with poppler-utils (pdfinfo,
// pdffonts, pdftotext) as a reader or an applicant tracking system would.
#include "cvfile/cvformat.h"
#include "kinds/cv/cvkind.h"
#include "render/cvhtml.h"
#include "cvfile/linebuffer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

struct Run {
    int status = -1;
    QString err;
};

QString tool(const QString &name, const QStringList &args)
{
    QProcess p;
    p.start(name, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString infoField(const QString &info, const QString &field)
{
    const auto m = QRegularExpression("^" + field + ":\\s+(.*)$", QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The text of the PDF's pages, one string per page, lines as pdftotext finds them.
QStringList pagesText(const QString &pdf)
{
    return tool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).split(QChar('\f'));
}

// The lowest point reached by any word on each page, as a share of the page's height.
QList<double> pageFillOf(const QString &pdf)
{
    const QString html = tool("pdftotext", {"-bbox", pdf, "-"});
    QList<double> fill;
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(R"re(<word [^>]*yMax="([\d.]+)")re");
    for (const QString &part : html.split("</page>")) {
        const auto pm = page.match(part);
        if (!pm.hasMatch())
            continue;
        const double height = pm.captured(2).toDouble();
        double lowest = 0;
        for (auto it = word.globalMatch(part); it.hasNext();)
            lowest = std::max(lowest, it.next().captured(1).toDouble());
        fill << lowest / height;
    }
    return fill;
}

// The number (from 0) of the first page whose text holds line, or -1.
int pageOf(const QStringList &pages, const QString &line)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].split('\n').contains(line))
            return i;
    return -1;
}

// A long CV: every section filled, the longer ones with many lines.
MemoryDocument longCv()
{
    MemoryDocument doc(cvKind());
    LineBuffer lines;
    lines.LoadFromFile(QStringLiteral(FIXTURES_DIR "/cvfile/example.rsq"));
    RestoreCV(lines, doc);
    const auto fill = [&doc](FieldId id, const QString &what, int count) {
        doc.clear(id);
        for (int i = 1; i <= count; ++i)
            doc.appendLine(id, QStringLiteral("%1 line %2 of %3.").arg(what).arg(i).arg(count));
    };
    fill(FieldId::Profile_memo, "Profile", 6);
    fill(FieldId::Computer_memo, "Computing", 4);
    fill(FieldId::Studied_memo, "Subject", 4);
    fill(FieldId::Job1_memo, "First job", 10);
    fill(FieldId::Job2_memo, "Second job", 10);
    fill(FieldId::Other_memo, "Other job", 6);
    fill(FieldId::Interests_memo, "Interest", 6);
    fill(FieldId::Positions_memo, "Position", 6);
    fill(FieldId::Address1_memo, "Referee address", 3);
    fill(FieldId::Address2_memo, "Second referee address", 3);
    return doc;
}

const char *const LookNames[] = {"classic", "modern", "compact"};

const QStringList SectionHeadings = {"Objective", "Profile", "Personal Details", "Computer Skills", "Education",
                                     "Employment", "Other employment", "Interests", "Positions of Responsibility",
                                     "References", "Academic referee", "Employment referee"};

} // namespace

class TstPdfExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_exe = QStringLiteral(RESMORA_EXE);

    Run exportPdf(const QStringList &args, const QString &cwd = {}, const QStringList &extraEnv = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config")); // no remembered paper or look
        for (const QString &setting : extraEnv)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd.isEmpty() ? m_dir.path() : cwd);
        p.start(m_exe, QStringList{"--export-pdf"} + args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QString writeCv(const QString &name, const CVDocument &doc)
    {
        LineBuffer lines;
        StoreCV(doc, lines);
        const QString path = m_dir.filePath(name);
        lines.SaveToFile(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        for (const char *t : {"pdfinfo", "pdffonts", "pdftotext"})
            if (QStandardPaths::findExecutable(t).isEmpty())
                QSKIP("poppler-utils is not installed");
        QVERIFY(m_dir.isValid());
        QFile helper(m_dir.filePath("failing-helper"));
        QVERIFY(helper.open(QIODevice::WriteOnly) && helper.write("#!/bin/sh\nexit 3\n") > 0);
        QVERIFY(helper.setPermissions(helper.permissions() | QFileDevice::ExeOwner));
        // A CV as most people start one: imported from JSON Resume.
        QProcess import;
        import.start(m_exe, {"--import-json", FIXTURES_DIR "/jsonresume/resume-developer.json",
                             m_dir.filePath("developer.rsq")});
        QVERIFY(import.waitForFinished(60000) && import.exitCode() == 0);
    }

    void example_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << "a4" << "(A4)";
        QTest::newRow("Letter") << "letter" << "(letter)";
    }
    void example()
    {
        QFETCH(QString, paper);
        QFETCH(QString, size);
        const QString pdf = m_dir.filePath("example-" + paper + ".pdf");
        const Run run = exportPdf({FIXTURES_DIR "/cvfile/example.rsq", pdf, "--paper", paper});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        const QString info = tool("pdfinfo", {"-enc", "UTF-8", pdf});
        QVERIFY2(infoField(info, "Page size").endsWith(size), qPrintable(info));
        QCOMPARE(infoField(info, "Pages"), QString("1"));
        QCOMPARE(infoField(info, "Title"), QString("A. Sample"));

        // Every font is embedded: the PDF reads the same on any machine.
        const QStringList fonts = tool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.split(' ', Qt::SkipEmptyParts).value(font.split(' ', Qt::SkipEmptyParts).size() - 5)
                         == "yes",
                     qPrintable(font));

        // Real text in reading order, the writer's own line breaks kept.
        const QStringList lines = pagesText(pdf).join('\n').split('\n');
        qsizetype at = -1;
        for (const char *expected :
             {"A. Sample", "Objective", "To work as a trainee in retail management.", "Profile",
              "Reliable and hard-working.", "Good communication skills.", "Personal Details", "Computer Skills",
              "Word processing and spreadsheets.", "Education", "Employment", "Interests",
              "Walking and photography.", "Positions of Responsibility", "References"}) {
            const qsizetype next = lines.indexOf(QString::fromUtf8(expected), at + 1);
            QVERIFY2(next > at, qPrintable(QString("\"%1\" missing or out of order in:\n%2")
                                               .arg(QString::fromUtf8(expected), lines.join('\n'))));
            at = next;
        }
        const qsizetype reliable = lines.indexOf("Reliable and hard-working.");
        QCOMPARE(lines.value(reliable + 1), QString("Good communication skills."));
    }

    // Lines the box wrapped (ending in a space) flow into one paragraph; the writer's breaks stay,
    // in every look.
    void wrappedLinesFlow_data()
    {
        QTest::addColumn<QString>("look");
        for (const char *look : LookNames)
            QTest::newRow(look) << look;
    }
    void wrappedLinesFlow()
    {
        QFETCH(QString, look);
        MemoryDocument doc(cvKind());
        doc.setText(FieldId::Name_edit, "A. Sample");
        for (const char *line : {"This paragraph was typed ", "as one line and wrapped ", "by the box.",
                                 "The writer broke this line."})
            doc.appendLine(FieldId::Profile_memo, line);
        const QString pdf = m_dir.filePath("flow-" + look + ".pdf");
        const Run run = exportPdf({writeCv("flow.rsq", doc), pdf, "--paper", "a4", "--look", look});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = pagesText(pdf).join('\n').split('\n');
        const qsizetype at = lines.indexOf("This paragraph was typed as one line and wrapped by the box.");
        QVERIFY2(at >= 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(at + 1), QString("The writer broke this line."));
    }

    // Pages that look printed on purpose, in every look on both papers: a section that fits on a
    // page stays whole, no heading ends a page, no page but the last is less than half full and the
    // last holds text. The complete example of the help pages is an ordinary CV: the compact look
    // keeps it to one page.
    void pageFill_data()
    {
        QTest::addColumn<QString>("cv");
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("mostPages");
        for (const char *look : LookNames)
            for (const char *paper : {"a4", "letter"}) {
                const bool compact = qstrcmp(look, "compact") == 0;
                QTest::addRow("long CV, %s, %s", look, paper) << "long" << look << paper << 0;
                QTest::addRow("complete example, %s, %s", look, paper)
                    << "complete" << look << paper << (compact ? 1 : 2);
            }
    }
    void pageFill()
    {
        QFETCH(QString, cv);
        QFETCH(QString, look);
        QFETCH(QString, paper);
        QFETCH(int, mostPages);
        const bool isLong = cv == "long";
        const QString rsq = isLong ? writeCv("long.rsq", longCv()) : QStringLiteral(FIXTURES_DIR "/cvfile/complete.rsq");
        const QString pdf = m_dir.filePath(cv + "-" + look + "-" + paper + ".pdf");
        const Run run = exportPdf({rsq, pdf, "--paper", paper, "--look", look});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QList<double> fill = pageFillOf(pdf);
        QVERIFY(!fill.isEmpty());
        if (isLong)
            QVERIFY2(fill.size() >= 2, "the long CV should need more than one page");
        else
            QVERIFY2(fill.size() <= mostPages, qPrintable(QString("%1 pages").arg(fill.size())));
        for (qsizetype i = 0; i + 1 < fill.size(); ++i)
            QVERIFY2(fill[i] >= 0.5, qPrintable(QString("page %1 is %2 full").arg(i + 1).arg(fill[i])));
        QVERIFY2(fill.last() > 0, "the last page holds no text");

        QStringList pages = pagesText(pdf);
        for (qsizetype i = 0; i + 1 < pages.size(); ++i) {
            const QStringList lines = pages[i].split('\n', Qt::SkipEmptyParts);
            QVERIFY(!lines.isEmpty());
            QVERIFY2(!SectionHeadings.contains(lines.last()), qPrintable("page ends with " + lines.last()));
        }
        // Each heading on the page of the last words of what it heads.
        const QList<std::pair<QString, QString>> wholeSections =
            isLong ? QList<std::pair<QString, QString>>{{"Profile", "Profile line 6 of 6."},
                                                        {"Computer Skills", "Computing line 4 of 4."},
                                                        {"Other employment", "Other job line 6 of 6."},
                                                        {"Interests", "Interest line 6 of 6."},
                                                        {"Positions of Responsibility", "Position line 6 of 6."},
                                                        {"References", "Second referee address line 3 of 3."}}
                   : QList<std::pair<QString, QString>>{{"Profile", "responsibility."},
                                                        {"Computer Skills", "words per minute."},
                                                        {"Other employment", "placement (2015)."},
                                                        {"Interests", "craft fairs."},
                                                        {"Positions of Responsibility", "4,000."},
                                                        {"References", "Hull, HU1 2HA"}};
        for (const auto &[heading, last] : wholeSections) {
            const int at = pageOf(pages, heading);
            QVERIFY2(at >= 0, qPrintable(heading));
            QVERIFY2(pages[at].simplified().contains(last), qPrintable(heading + " is split"));
        }
    }

    // The table of CVs a user would send, in every look on both papers: nothing of an empty part
    // is printed, a heading only with something under it, the pages are filled, the text reads
    // name, contacts, sections, addresses can be clicked, and typed text prints as typed.
    void looksTable_data()
    {
        QTest::addColumn<QString>("cv");
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("paper");
        for (const char *cv : {"school leaver", "engineer", "JSON Resume", "every field"})
            for (const char *look : LookNames)
                for (const char *paper : {"a4", "letter"})
                    QTest::addRow("%s, %s, %s", cv, look, paper) << cv << look << paper;
    }
    void looksTable()
    {
        QFETCH(QString, cv);
        QFETCH(QString, look);
        QFETCH(QString, paper);
        struct Expected {
            QString rsq, name, contact, firstHeading;
            QStringList present, absent, links;
            QStringList wrapped; // paragraphs long enough to wrap
            bool fill;      // every page but the last at least three quarters full
            int mostPages;  // in the compact look; 0 for no bound
        };
        const QStringList everyHeading = {"Personal Details", "Computer Skills", "Other employment",
                                          "Positions of Responsibility", "References", "Academic referee",
                                          "Employment referee", "Subjects studied:", "A-levels:",
                                          "Date of birth", "Marital status", "Driving licence"};
        const QMap<QString, Expected> table = {
            {"school leaver",
             {FIXTURES_DIR "/looks/school-leaver.rsq", "Jamie Hollis", "14 Mill Lane, Leeds, LS6 2AB", "Objective",
              {"8 GCSEs.", "Hollis & Sons Hardware", "with a keen and long-standing interest in how things work."},
              everyHeading,
              {"tel:07700900456"},
              {"A punctual and hard-working school leaver with a keen and long-standing interest in how things "
               "work. I kept a Saturday job through my exams."},
              true, 1}},
            {"engineer",
             {FIXTURES_DIR "/looks/engineer.rsq", "Dr Priya Raman-Okafor", "3 Canal Wharf, Leeds, LS11 5PY",
              "Objective",
              {"std::vector<int> & friends", "hardware, timing and long-term upkeep",
               "MEng (hons) 1st in Electronic Engineering at University of Sheffield.",
               "11 GCSEs including Maths [A*] and English [A, A].", "Prof. A. Lindqvist"},
              {},
              {"mailto:priya.raman@example.org", "https://priya.example.org", "tel:+441134960011"},
              {"Embedded and systems engineer with twelve years of C++ on instruments, drives and test rigs; at "
               "home where hardware, timing and long-term upkeep of products meet. Known for clear design notes "
               "and for leaving code easier to change than I found it.",
               "Fell running, a small workshop at home where I restore valve radios, and teaching children to code "
               "at a local club.",
               "Summer placement at Arden Metrology (2007): firmware for a coordinate measuring probe."},
              true, 0}},
            {"JSON Resume",
             {m_dir.filePath("developer.rsq"), "Kwame Mensah-Larsen", "22 Mill Street", "Profile",
              {"Parcelbridge - Senior Backend Developer:", "Priya Natarajan"},
              {"Objective", "Personal Details", "Date of birth", "GCSEs", "Employment referee"},
              {"mailto:kwame@example.com", "https://kwame.example.com", "https://github.com/kmensah"},
              {},
              false, 0}},
            {"every field",
             {FIXTURES_DIR "/cvfile/complete.rsq", "Katherine O'Donnell-Smith", "07700 900123", "Objective",
              QStringList{"Date of birth"} + everyHeading.mid(0, 7),
              {},
              {"tel:07700900123"},
              {},
              false, 1}},
        };
        const Expected e = table.value(cv);
        const QString pdf = m_dir.filePath(QString("table-%1-%2-%3.pdf").arg(cv, look, paper).replace(' ', '-'));
        const Run run = exportPdf({e.rsq, pdf, "--paper", paper, "--look", look});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        const QString info = tool("pdfinfo", {"-enc", "UTF-8", pdf});
        QCOMPARE(infoField(info, "Title"), e.name);
        QCOMPARE(infoField(info, "Author"), e.name);
        QCOMPARE(infoField(info, "Subject"), QString("Curriculum Vitae"));

        const QStringList pages = pagesText(pdf);
        const QStringList lines = pages.join('\n').split('\n', Qt::SkipEmptyParts);
        const QString text = pages.join('\n');
        const QString flowing = text.simplified();
        // Name, then contacts, then the sections.
        QCOMPARE(lines.value(0), e.name);
        const qsizetype contact = flowing.indexOf(e.contact);
        const qsizetype heading = lines.join(' ').indexOf(e.firstHeading);
        QVERIFY2(contact > 0 && heading > lines.join(' ').indexOf(e.contact), qPrintable(text));

        // The sections in the order the look prints them, each heading once: no column's lines
        // come between those of another.
        const QMap<QString, QStringList> headingOrder = {
            {"classic",
             {"Objective", "Profile", "Personal Details", "Computer Skills", "Education", "Employment",
              "Other employment", "Interests", "Positions of Responsibility", "References"}},
            {"modern",
             {"Personal Details", "Computer Skills", "Interests", "Objective", "Profile", "Employment",
              "Other employment", "Education", "Positions of Responsibility", "References"}}};
        qsizetype previous = lines.indexOf(e.name);
        QString previousHeading = e.name;
        for (const QString &h : headingOrder.value(look)) {
            const qsizetype at = lines.indexOf(h);
            if (at < 0)
                continue;
            QVERIFY2(lines.count(h) == 1, qPrintable(h + " more than once"));
            QVERIFY2(at > previous, qPrintable(QString("%1 before %2 in:\n%3").arg(h, previousHeading, text)));
            QVERIFY2(lines.indexOf(e.name) < at && flowing.indexOf(e.contact) < flowing.indexOf(h + ' '),
                     qPrintable(h + " before the name or the contacts"));
            previous = at;
            previousHeading = h;
        }
        // A paragraph that wraps over lines reads whole, with no line of another column in it.
        for (const QString &paragraph : e.wrapped)
            QVERIFY2(flowing.contains(paragraph), qPrintable(QString("\"%1\" is not whole in:\n%2").arg(paragraph, text)));

        for (const QString &part : e.present)
            QVERIFY2(flowing.contains(part), qPrintable(QString("\"%1\" missing in:\n%2").arg(part, text)));
        for (const QString &part : e.absent)
            QVERIFY2(!flowing.contains(part), qPrintable(QString("\"%1\" printed in:\n%2").arg(part, text)));
        // The words and the punctuation of composed parts never stand without their fields.
        static const QRegularExpression fragment(
            R"((^|\s)(in at|at \.|-\s*:|including Maths\s+and|English\s*\.|GCSEs including\s*\.)|--|\s-$|^[-:.]$)",
            QRegularExpression::MultilineOption);
        for (const QString &line : lines)
            QVERIFY2(!fragment.match(line.trimmed()).hasMatch(), qPrintable("fragment of an empty part: " + line));

        // No page ends with a heading.
        const QStringList headings = SectionHeadings;
        for (qsizetype i = 0; i + 1 < pages.size(); ++i) {
            const QStringList pageLines = pages[i].split('\n', Qt::SkipEmptyParts);
            QVERIFY(!pageLines.isEmpty());
            QVERIFY2(!headings.contains(pageLines.last().trimmed()), qPrintable("page ends with " + pageLines.last()));
        }
        const QList<double> fill = pageFillOf(pdf);
        if (e.fill)
            for (qsizetype i = 0; i + 1 < fill.size(); ++i)
                QVERIFY2(fill[i] >= 0.75, qPrintable(QString("page %1 is %2 full").arg(i + 1).arg(fill[i])));
        if (look == "compact" && e.mostPages > 0)
            QVERIFY2(fill.size() <= e.mostPages, qPrintable(QString("%1 pages").arg(fill.size())));

        // The links are in the PDF as link annotations.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString &link : e.links)
            QVERIFY2(bytes.contains("/URI (" + link.toLatin1()), qPrintable("no link to " + link));
    }

    void defaultNameAndLook()
    {
        const QString rsq = writeCv("Named CV.rsq", longCv());
        const Run run = exportPdf({rsq, "--look", "classic"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(QFileInfo(m_dir.filePath("Named CV.pdf")).size() > 0);
    }

    // A PDF that cannot be written, a template that cannot be read, or an engine that cannot start
    // ends with a message on standard error and leaves no file, or the old file byte for byte.
    void failures_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        const QStringList none;
        QTest::newRow("missing folder") << none << "nofolder/cv.pdf" << none << "nofolder" << 1;
        QTest::newRow("folder in its place") << none << "afolder" << none << "afolder" << 1;
        QTest::newRow("read-only file") << none << "readonly.pdf" << none << "readonly.pdf" << 1;
        // An unknown look lists the looks there are.
        QTest::newRow("unknown look") << QStringList{"--look", "nosuch"} << "look.pdf" << none
                                      << "there is no look \"nosuch\"; the looks are: Classic, " << 2;
        // The PDF never replaces the CV file, through any name, nor any other CV file.
        QTest::newRow("output is the CV") << none << "cv.rsq" << none << "is the CV file itself" << 1;
        QTest::newRow("output links to the CV") << none << "link.pdf" << none << "is the CV file itself" << 1;
        QTest::newRow("output is a CV file") << none << "other.rsq" << none << "is a CV file" << 1;
        QTest::newRow("start template a folder") << none << "start.pdf" << none << "Template" << 1;
        QTest::newRow("wrong paper") << QStringList{"--paper", "legal"} << "paper.pdf" << none << "a4 or letter" << 2;
        // The engine would end the program on these; they are found before it is loaded.
        QTest::newRow("engine helper missing")
            << none << "helper.pdf" << QStringList{"QTWEBENGINEPROCESS_PATH=/nonexistent/QtWebEngineProcess"}
            << "helper program /nonexistent/QtWebEngineProcess was not found" << 1;
        QTest::newRow("engine resources missing")
            << none << "resources.pdf" << QStringList{"QTWEBENGINE_RESOURCES_PATH=/nonexistent"}
            << "resources qtwebengine_resources.pak were not found in /nonexistent" << 1;
        // A helper that is there but does not start as the engine's page process.
        QTest::newRow("engine helper fails")
            << none << "fails.pdf" << QStringList{"QTWEBENGINEPROCESS_PATH=" + m_dir.filePath("failing-helper")}
            << "page process could not be started" << 1;
    }
    void failures()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, out);
        QFETCH(QStringList, env);
        QFETCH(QString, message);
        QFETCH(int, status);
        QTemporaryDir cwd;
        QVERIFY(QDir(cwd.path()).mkdir("afolder"));
        const QByteArray old = "old bytes";
        {
            QFile f(cwd.filePath("readonly.pdf"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        QCOMPARE(::chmod(QFile::encodeName(cwd.filePath("readonly.pdf")).constData(), 0444), 0);
        // The CV is a copy, so that a PDF written over it by mistake never reaches the fixture.
        QVERIFY(QFile::copy(FIXTURES_DIR "/cvfile/example.rsq", cwd.filePath("cv.rsq")));
        QVERIFY(QFile::link(cwd.filePath("cv.rsq"), cwd.filePath("link.pdf")));
        QVERIFY(QFile::copy(FIXTURES_DIR "/cvfile/example.rsq", cwd.filePath("other.rsq")));
        QFile example(FIXTURES_DIR "/cvfile/example.rsq");
        QVERIFY(example.open(QIODevice::ReadOnly));
        const QByteArray exampleBytes = example.readAll();
        if (QTest::currentDataTag() == QLatin1String("start template a folder"))
            QVERIFY(QDir(cwd.path()).mkdir("RSQTemplate.htm"));
        const QStringList before = QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Run run = exportPdf(QStringList{cwd.filePath("cv.rsq"), out} + extra, cwd.path(), env);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QFile f(cwd.filePath("readonly.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        for (const QString &cv : {cwd.filePath("other.rsq"), cwd.filePath("cv.rsq")}) {
            QFile kept(cv);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), exampleBytes);
        }
    }

    // A program without its render plugin says so, and writes nothing; one installed in a prefix
    // (its data folder beside it) names the package that holds the plugin, even where the engine
    // itself is missing too, as it is when only the package resmora is installed.
    void rendererMissing_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("engineMissing");
        QTest::newRow("copied alone") << false << false;
        QTest::newRow("installed prefix") << true << false;
        QTest::newRow("installed prefix, no engine") << true << true;
    }
    void rendererMissing()
    {
        QFETCH(bool, installed);
        QFETCH(bool, engineMissing);
        QTemporaryDir bare;
        QVERIFY(QDir(bare.path()).mkdir("bin"));
        if (installed)
            QVERIFY(QDir(bare.path()).mkpath("share/resmora"));
        const QString exe = bare.filePath("bin/resmora");
        QVERIFY(QFile::copy(RESMORA_EXE, exe));
        QStringList env;
        if (engineMissing)
            env << "QTWEBENGINEPROCESS_PATH=/nonexistent/QtWebEngineProcess";
        m_exe = exe;
        const Run run = exportPdf({FIXTURES_DIR "/cvfile/example.rsq", "out.pdf"}, bare.path(), env);
        m_exe = RESMORA_EXE;
        QCOMPARE(run.status, 1);
        const QString message = "The renderer libresmora_render.so was not found in " + bare.filePath("lib/resmora/plugins");
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.err.contains("Install the package resmora-render, which holds it."), installed);
        // Installed, the one folder the package fills is named, and the package as missing.
        QCOMPARE(run.err.contains("The package resmora-render is not installed."), installed);
        QCOMPARE(run.err.contains(bare.filePath("bin/lib")), !installed);
        QVERIFY2(!run.err.contains("QtWebEngineProcess"), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(bare.filePath("out.pdf")));
    }
};

QTEST_GUILESS_MAIN(TstPdfExport)
#include "tst_pdfexport.moc"
