// The headless half of the preview and the PDF: the CV in memory, the looks, the paper and the
// PDF's title.
#include "output/cvbuilder.h"
#include "kinds/cv/cvkind.h"
#include "render/cvhtml.h"
#include "render/pdftitle.h"

#include <QFile>
#include <QSettings>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the functions that turn a locale, a file name, a CV or a template into a paper, a PDF
// path, a title or HTML bytes, with no window and no web engine. Inputs are built inside the
// tests, in temporary folders where files are needed, and writeBytes puts exact bytes there so
// that line ends can be compared. Environment variables and the settings folder belong to the
// whole process, so the tests that change them put them back before their first check, which could
// otherwise leave the test early. Only the check of PDF titles runs an outside program, pdfinfo,
// and it is skipped without it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TstRenderHtml : public QObject {
    Q_OBJECT

private slots:
    void localePaper_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("paper");
        QTest::newRow("US") << "en_US" << "letter";
        QTest::newRow("Canada, French") << "fr_CA" << "a4"; // Qt reports metric for it
        QTest::newRow("UK") << "en_GB" << "a4";
        QTest::newRow("Germany") << "de_DE" << "a4";
        QTest::newRow("Japan") << "ja_JP" << "a4";
    }
    // The paper is checked twice, against the row and against Qt's measurement system. Only the US
    // system means Letter: en_GB has an imperial system of its own in Qt and still gets A4.
    void localePaper()
    {
        QFETCH(QString, locale);
        QFETCH(QString, paper);
        const QLocale l(locale);
        const Paper expected = l.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
        QCOMPARE(paperName(defaultPaper(l)), paper);
        QCOMPARE(defaultPaper(l), expected);
    }

    // The user's paper setting decides where it is set, before the language's locale.
    void paperSetting_data()
    {
        // An empty LC_ALL counts as unset in a locale lookup, so in the rows that leave it empty
        // LC_PAPER decides. The Canadian row gives letter here though fr_CA gives a4 in the test
        // above, because here it is read as a paper setting and there as a language's locale.
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcPaper");
        QTest::addColumn<QString>("paper");
        QTest::newRow("US paper, British language") << "" << "en_US.UTF-8" << "letter";
        QTest::newRow("Canadian paper") << "" << "fr_CA.UTF-8" << "letter";
        QTest::newRow("German paper") << "" << "de_DE.UTF-8" << "a4";
        QTest::newRow("C") << "" << "C" << "a4";
        QTest::newRow("LC_ALL over LC_PAPER") << "de_DE.UTF-8" << "en_US.UTF-8" << "a4";
    }
    void paperSetting()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcPaper);
        QFETCH(QString, paper);
        // Both values are kept and put back before the comparison, since QCOMPARE returns from the
        // function when it fails and would leave the changed variables to the tests that follow.
        const QByteArray oldAll = qgetenv("LC_ALL"), oldPaper = qgetenv("LC_PAPER");
        qputenv("LC_ALL", lcAll.toUtf8());
        qputenv("LC_PAPER", lcPaper.toUtf8());
        // The leading colons are needed: inside this class the plain name means the test slot
        // localePaper, which hides the function under test.
        const Paper chosen = ::localePaper();
        qputenv("LC_ALL", oldAll);
        qputenv("LC_PAPER", oldPaper);
        QCOMPARE(paperName(chosen), paper);
    }

    // Names are matched without regard to case and come back in small letters. The canonical
    // column is read only for valid names, so it is empty for "legal" and for the empty name.
    void paperNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("a4") << "a4" << true << "a4";
        QTest::newRow("A4") << "A4" << true << "a4";
        QTest::newRow("Letter") << "Letter" << true << "letter";
        QTest::newRow("legal") << "legal" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void paperNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(QString, canonical);
        const std::optional<Paper> paper = paperFromName(name);
        QCOMPARE(paper.has_value(), valid);
        if (valid)
            QCOMPARE(paperName(*paper), canonical);
    }

    // Only a dot in the last part of the path starts an extension: "/home/a.b/cv" gains ".pdf" at
    // its end and the folder's dot is left alone. The extension's case does not matter, as "My
    // CV.RSQ" shows.
    void pdfPath_data()
    {
        QTest::addColumn<QString>("rsq");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("extension") << "/home/a/My CV.RSQ" << "/home/a/My CV.pdf";
        QTest::newRow("no extension") << "/home/a/cv" << "/home/a/cv.pdf";
        QTest::newRow("dot in folder") << "/home/a.b/cv" << "/home/a.b/cv.pdf";
        // Named as Build CV names its HTML: a hidden file's whole name is its extension.
        QTest::newRow("hidden file") << "/home/a/.cv" << "/home/a/.pdf";
        QTest::newRow("hidden file with an extension") << "/home/a/.cv.rsq" << "/home/a/.cv.pdf";
    }
    void pdfPath()
    {
        QFETCH(QString, rsq);
        QFETCH(QString, pdf);
        QCOMPARE(pdfPathFor(rsq), pdf);
    }

    // Without a name the title falls back to a fixed text. With one, outer spaces go and inner
    // runs shrink to a single space, so "  Zoë  Ávila " becomes "Zoë Ávila".
    void titleIsTheName()
    {
        MemoryDocument doc(cvKind());
        QCOMPARE(pdfTitle(doc), QString("Curriculum Vitae"));
        doc.setText(FieldId::Name_edit, "  Zoë  Ávila ");
        QCOMPARE(pdfTitle(doc), QString("Zoë Ávila"));
    }

    // The title added to a PDF is what a PDF reader reports, in any script.
    void pdfTitleReadBack_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "A. Sample";
        QTest::newRow("brackets and backslash") << "A (B) \\ C";
        QTest::newRow("accents and CJK") << "Zoë Ávila 山田";
    }
    void pdfTitleReadBack()
    {
        QFETCH(QString, title);
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        // A minimal PDF with a classic cross-reference table, as the engine writes.
        QByteArray pdf = "%PDF-1.4\n";
        // Byte positions of the three objects, noted just before each is appended. The header line
        // takes 9 bytes, so the first object is at 9 and its table entry starts with 0000000009.
        QList<qsizetype> offsets;
        const QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"};
        for (int i = 0; i < objects.size(); ++i) {
            offsets << pdf.size();
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        // Must be taken before the table is appended, because startxref has to give the byte where
        // the word xref begins.
        const qsizetype xref = pdf.size();
        // Four entries for three objects: number 0 is the head of the free list that the format
        // demands. Each entry is exactly 20 bytes long, which is why there is a space before the
        // line break.
        pdf += "xref\n0 4\n0000000000 65535 f \n";
        for (qsizetype o : offsets)
            pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<</Size 4\n/Root 1 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";

        QTemporaryDir dir;
        const QString path = dir.filePath("t.pdf");
        // The title is passed for the author as well, and the subject is fixed; the loop at the
        // end of the test expects the same assignment.
        QVERIFY(writeBytes(path, withPdfInfo(pdf, title, title, "Curriculum Vitae")));
        QProcess info;
        info.start("pdfinfo", {"-enc", "UTF-8", path});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 0);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The title is escaped because the row with brackets and a backslash would otherwise be
        // read as pattern syntax.
        QVERIFY2(out.contains(QRegularExpression("^Title:\\s+" + QRegularExpression::escape(title) + "$",
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));
        // A page count of 1 shows that the page tree can still be reached after the information
        // was added.
        QVERIFY2(out.contains(QRegularExpression("^Pages:\\s+1$", QRegularExpression::MultilineOption)), qPrintable(out));
        // The first letter tells the two fields apart: Author has to show the title, Subject the
        // fixed text.
        for (const char *field : {"Author", "Subject"})
            QVERIFY2(out.contains(QRegularExpression("^" + QString(field) + ":\\s+"
                                                         + QRegularExpression::escape(*field == 'A' ? title
                                                                                                    : "Curriculum Vitae")
                                                         + "$",
                                                     QRegularExpression::MultilineOption)),
                     qPrintable(out));
    }

    // With no trailer to extend, the input comes back byte for byte, so a PDF of an unexpected
    // shape merely stays without a title.
    void unreadableTrailerLeavesThePdf()
    {
        const QByteArray notPdf = "%PDF-1.4\nno trailer here";
        QCOMPARE(withPdfTitle(notPdf, "A"), notPdf);
    }

    // The CV in memory is byte for byte what Build CV writes from the same template.
    void htmlIsWhatBuildWrites()
    {
        QTemporaryDir dir;
        const QString tpl = dir.filePath("t.htm");
        // The template ends its lines with CR LF and has no break after the last one. The expected
        // bytes keep both traits, join the two memo lines with CR LF, and keep the space at the
        // end of "wrapped ".
        QVERIFY(writeBytes(tpl, "<h1>\r\n-NAME-\r\n</h1>\r\n<pre class=\"lines\">\r\n-PROFILE-\r\n</pre>"));
        MemoryDocument doc(cvKind());
        doc.setText(FieldId::Name_edit, "A. Sample");
        doc.appendLine(FieldId::Profile_memo, "wrapped ");
        doc.appendLine(FieldId::Profile_memo, "line");
        QString error;
        const QByteArray html = buildCvHtml(tpl, doc, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(html, QByteArray("<h1>\r\nA. Sample\r\n</h1>\r\n<pre class=\"lines\">\r\nwrapped \r\nline\r\n</pre>"));
    }

    // The result is empty and the message names the full path that was tried, so a user can tell
    // which file was looked for.
    void missingTemplateSaysSo()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(buildCvHtml(dir.filePath("nothing.htm"), MemoryDocument(cvKind()), &error).isEmpty());
        QVERIFY2(error.contains("Template"), qPrintable(error));
        QVERIFY(error.contains(dir.filePath("nothing.htm")));
    }

    // The steps build on each other: files are added to the two folders one at a time, and after
    // each the same questions get new answers. Moving a step changes what the later checks mean.
    void looksOffered()
    {
        QTemporaryDir start, data;
        QVERIFY(QDir(data.path()).mkdir("looks"));
        QVERIFY(writeBytes(data.filePath("RSQTemplate.htm"), "x"));
        QVERIFY(writeBytes(data.filePath("looks/modern.htm"), "x"));
        QVERIFY(writeBytes(data.filePath("looks/compact.htm"), "x"));
        // Classic is offered although looks/classic.htm does not exist yet; at this point the data
        // folder's RSQTemplate.htm is what stands for it.
        QCOMPARE(Looks::available(start.path(), {data.path()}), QStringList({"classic", "compact", "modern"}));
        // A user who never picks gets the template as Build CV always found it.
        QCOMPARE(Looks::templatePath("", start.path(), {data.path()}), data.filePath("RSQTemplate.htm"));
        QCOMPARE(Looks::shown("", start.path()), QString("classic"));
        QVERIFY(writeBytes(start.filePath("RSQTemplate.htm"), "x"));
        QCOMPARE(Looks::available(start.path(), {data.path()}).first(), QString("start"));
        QCOMPARE(Looks::title("start"), QString("From the start folder"));
        QCOMPARE(Looks::templatePath("", start.path(), {data.path()}), start.filePath("RSQTemplate.htm"));
        // Classic is a look filled from the CV like the others; the start folder's template is
        // what the preview shows until a look is picked.
        QVERIFY(writeBytes(data.filePath("looks/classic.htm"), "x"));
        QCOMPARE(Looks::templatePath("classic", start.path(), {data.path()}), data.filePath("looks/classic.htm"));
        QCOMPARE(Looks::shown("", start.path()), QString("start"));
        QCOMPARE(Looks::shown("compact", start.path()), QString("compact"));
        QCOMPARE(Looks::templatePath("modern", start.path(), {data.path()}), data.filePath("looks/modern.htm"));
        // A look is a name, never a way out of the looks folder.
        QVERIFY(!QFileInfo::exists(Looks::templatePath("../RSQTemplate", start.path(), {data.path()})));
        QVERIFY(!QFileInfo::exists(Looks::templatePath("nosuch", start.path(), {data.path()})));
    }

    // The look and the paper are kept with the program's other settings in the user's config
    // folder, as Resmora/Resmora.conf, not under an "Unknown Organization" folder of their own.
    void choicesKeptWithTheProgramsSettings()
    {
        QTemporaryDir config;
        // Finds the user's settings root by going up twice from a sample file: from
        // /home/a/.config/Org/App.conf to /home/a/.config. It is needed to undo setPath, which
        // acts on the whole process.
        const QString before = QFileInfo(QFileInfo(QSettings("Org", "App").fileName()).path()).path();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        PaperChoice::remember(Paper::Letter);
        Looks::remember("modern");
        // Both choices are read back while the temporary folder is still in force, and the real
        // folder is restored before anything is compared.
        const Paper paper = PaperChoice::remembered();
        const QString look = Looks::remembered();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);

        QCOMPARE(paper, Paper::Letter);
        QCOMPARE(look, QString("modern"));
        // The folder must hold the one expected entry and nothing else, which would reveal a
        // setting stored under another organization's name.
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Resmora"});
        QFile file(config.filePath("Resmora/Resmora.conf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("paper=letter") && text.contains("look=modern"), text.constData());
    }
};

// Runs on a core application without widgets, so the test needs no display.
QTEST_GUILESS_MAIN(TstRenderHtml)
#include "tst_renderhtml.moc"
