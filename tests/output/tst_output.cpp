/*
 * Checks how a CV and a template become an HTML file, and how help pages are opened, without a
 * real desktop. Substitution is first tested as a plain function from template lines and a
 * document to output lines. The build tests then run a builder over temporary folders, with a host
 * that holds the document and a scripted desktop that hands back queued answers and logs what it
 * was asked to do. A test therefore prepares template, document state and answers before it starts
 * the build, and afterwards compares the log and the bytes on disk. The help tests drive their
 * launcher through the same kind of desktop and log.
 */
#include "cvfile/bounds.h"
#include "kinds/cv/cvkind.h"
#include "output/cvbuilder.h"
#include "filesizelimit.h"
#include "output/helppages.h"
#include "output/placeholders.h"
#include "scripteddesktop.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using Assignments = QList<QPair<FieldId, QString>>;
// Test data columns travel through Qt's meta-type system: HelpPage is a column type itself, and
// FieldId sits inside the Assignments columns.
Q_DECLARE_METATYPE(FieldId)
Q_DECLARE_METATYPE(HelpPage)

namespace {
// FIXTURES_DIR must be a string literal macro, because it is joined to "/output/" at compile time.
// The trailing slash lets tests append a bare file name.
const QString fixtures = QStringLiteral(FIXTURES_DIR "/output/");

// A saved CV with these texts.
MemoryDocument documentWith(const Assignments &values)
{
    // The saved state keeps the save question out of builds that use this document, so their logs
    // hold just the outcome of the build.
    MemoryDocument doc(cvKind());
    doc.CVState = csSaved;
    for (const auto &[id, text] : values)
        doc.setText(id, text);
    return doc;
}

// A file that can't be opened reads as "<missing>" and not as empty bytes. Otherwise a build that
// wrote nothing would pass the row that expects an empty output file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// True means that the file opened and took the full length of bytes. Truncate drops older, longer
// content, and the QFile closes on return, so a build started next finds the file complete.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The scan exactly as the rule reads: edit the list in place, insert after the line, count the
// lines again. Quadratic, and it never ends on a self-feeding memo, hence the cap.
std::optional<QStringList> inPlaceScan(QStringList lines, const CVDocument &doc, qsizetype cap)
{
    // The size is read again on each turn, so lines inserted below line i are visited later and
    // tested from the first placeholder on. The index never goes back.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A hit doesn't leave this loop: the replaced line is compared with the entries that
        // follow, but not with earlier ones. A name of "-PHONENUMBER-" thus turns into the phone
        // number, while a phone number of "-NAME-" stays as it is.
        for (const Placeholder &p : CvKind::Placeholders) {
            if (lines[i] != QLatin1String(p.text))
                continue;
            const QStringList memo = doc.lines(p.memo);
            switch (p.form) {
            case ReplacementForm::SingleValue:
                lines[i] = composeReplacement(p, doc);
                break;
            case ReplacementForm::MemoLines:
                // An empty memo has no first line, and value(0) then gives an empty string. The
                // placeholder's line becomes blank but isn't removed, so "a", "-ADDRESS-", "b"
                // gives "a", "", "b".
                lines[i] = memo.value(0);
                // Counting starts at 1 because the first memo line has already taken the
                // placeholder's place. Inserting at i + j keeps the memo's order.
                for (qsizetype j = 1; j < memo.size(); ++j)
                    lines.insert(i + j, memo[j]);
                break;
            case ReplacementForm::Referee:
                // The heading takes the placeholder's line, so the address starts one line below
                // it and its first line counts from 0. An empty address adds no line, unlike an
                // empty memo on its own.
                lines[i] = composeReplacement(p, doc);
                for (qsizetype j = 0; j < memo.size(); ++j)
                    lines.insert(i + 1 + j, memo[j]);
                break;
            }
        }
        // Tested after each finished line, so one large memo may overshoot the cap before the scan
        // gives up. An empty result means "too long to compare", which the caller counts as a
        // looping CV.
        if (lines.size() > cap)
            return std::nullopt;
    }
    return lines;
}

// A document whose memos wrap at a fixed width, as the pages do at theirs.
class WrappingDocument : public MemoryDocument {
public:
    WrappingDocument() : MemoryDocument(cvKind()) {}
    // Cuts each stored line into pieces of at most ten characters. The 19 characters of "Ran the
    // stock room." give "Ran the st" and "ock room.".
    QStringList lines(FieldId id) const override
    {
        QStringList wrapped;
        for (const QString &line : MemoryDocument::lines(id)) {
            for (qsizetype at = 0; at < line.size(); at += 10)
                wrapped << line.mid(at, 10);
            // The slicing loop does nothing for an empty line, so without this step blank lines
            // would vanish from the memo.
            if (line.isEmpty())
                wrapped << QString();
        }
        return wrapped;
    }
};

// A host without a window. The builder asks it for the document and the file name, which tests set
// directly, and a requested save is counted and then handed to onSave.
class TestHost : public BuildHost {
public:
    MemoryDocument doc{cvKind()};
    // Left empty, it stands for a CV that has no file yet, whose output is named "Untitled.htm".
    QString fileName;
    int saves = 0;
    // What a save does in the test at hand. Without it a save leaves the document's state as it
    // was, which is how a cancelled save dialog or a failed write looks to the builder.
    std::function<void()> onSave;

    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return fileName; }
    void Item_SaveCVClick() override
    {
        ++saves;
        // Calling an empty std::function throws std::bad_function_call, so the check is needed for
        // tests that set no action.
        if (onSave)
            onSave();
    }
};

// Written as the scripted desktop logs a message box: its kind, its buttons, then the text. Logs
// are compared as whole strings, so a change of wording, icon or buttons in the builder must be
// repeated here.
const QString savePromptBox = QStringLiteral("box confirmation yesnocancel Do you want to save the changes before building the CV?");
const QString templateMissing =
    QStringLiteral("box error ok Can Not Find Template File! Please Reinstall RSQ Zodidur.");

// The name is the full path of the output, joined to the desktop's current directory. Callers work
// it out after the build, since a save may have moved that directory.
QString successBox(const QString &name)
{
    return QStringLiteral("box information yesno Build Successful. CV saved as \"%1\". Do you wish to view the "
                          "document in the default browser?")
        .arg(name);
}

// Unlike the success box, this one shows the bare output name as it was passed to the build, with
// no folder.
QString readOnlyBox(const QString &name)
{
    return QStringLiteral("box error ok Output File \"%1\" Is ReadOnly. Change File Properties And Build Again.")
        .arg(name);
}

// A start directory holding the template, an installed data folder behind it, a separate current
// directory, and a builder over them.
struct BuildRig {
    QTemporaryDir start, data, cwd;
    ScriptedDesktop desktop;
    TestHost host;
    // Declared after the folders, the desktop and the host because members are initialized in
    // order of declaration and the builder is constructed from them. Moving it up would hand it
    // objects that don't exist yet.
    CvBuilder builder{desktop, host, start.path(), {data.path()}};

    BuildRig()
    {
        // The output folder is kept apart from the start folder, so a file written beside the
        // template by mistake is not found where the tests look.
        desktop.cwd = cwd.path();
        // Tests of the save question set another state; the rest can build without queuing an
        // answer for it.
        host.doc.CVState = csSaved;
    }
    bool setTemplate(const QByteArray &bytes) { return writeBytes(start.filePath("RSQTemplate.htm"), bytes); }
    // A path in the rig's own current directory. It doesn't follow the desktop when a test moves
    // it elsewhere, which lets a test check that nothing was left here.
    QString output(const QString &name) const { return cwd.filePath(name); }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner named _data once for each
// row of it. QFETCH reads the columns by variable name, so names and types must match those given
// to addColumn.
class TestOutput : public QObject {
    Q_OBJECT
private slots:

    // ---- output name ----
    void outputName_data()
    {
        // The output name is the last part of the path, cut at its last dot, with ".htm" added.
        // The rows cover paths where the dot or the slash sits in an awkward place.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("output");
        QTest::newRow("no file") << "" << "Untitled.htm";
        QTest::newRow("extension changed, folder dropped") << "/home/u/CVs/my cv.rsq" << "my cv.htm";
        // The folder is dropped before the extension is looked for. Done the other way round, the
        // cut would fall inside "old.cvs" and lose the file's own name.
        QTest::newRow("dot in a folder is no extension") << "/home/u/old.cvs/cv" << "cv.htm";
        QTest::newRow("upper-case extension") << "/cv/Sample.RSQ" << "Sample.htm";
        QTest::newRow("only the last extension") << "/cv/a.b.txt" << "a.b.htm";
        QTest::newRow("trailing dot") << "/cv/name." << "name.htm";
        QTest::newRow("already .htm") << "/cv/page.htm" << "page.htm";
        QTest::newRow("bare name") << "cv.rsq" << "cv.htm";
        // The one dot is the first character, so nothing is left before it and the output is just
        // ".htm".
        QTest::newRow("hidden file") << "/home/u/.rsq" << ".htm";
        // The literal's doubled backslashes are single ones in the path. Only the forward slash
        // separates folders, so "C:\CVs\x.rsq" is one file name and keeps its backslashes.
        QTest::newRow("backslash is part of the name here") << "/tmp/C:\\CVs\\x.rsq" << "C:\\CVs\\x.htm";
        // The last part is "..", and cutting it at its last dot leaves ".". With ".htm" added it
        // becomes "..htm", an ordinary file name that no longer means the parent folder.
        QTest::newRow("parent folder name cannot climb") << "/a/.." << "..htm";
    }
    void outputName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, output);
        QCOMPARE(outputNameFor(fileName), output);
    }

    // ---- substitution ----
    void eachPlaceholder_data()
    {
        // The expected value is a list because a memo placeholder yields several lines and a
        // referee yields a heading plus the address lines.
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QStringList>("expected");
        // Every field holds its own control name; memos hold two lines.
        const auto row = [](const char *p, QStringList expected) { QTest::newRow(p) << QString(p) << expected; };
        row("-NAME-", {"Name_edit"});
        row("-ADDRESS-", {"Address_memo 1", "Address_memo 2"});
        row("-PHONENUMBER-", {"Phone_edit"});
        row("-OBJECTIVE-", {"Objective_memo 1", "Objective_memo 2"});
        row("-PROFILE-", {"Profile_memo 1", "Profile_memo 2"});
        // Day, month and year are joined by hyphens into one line, in that order.
        row("-DOB-", {"DOB_day_edit-DOB_month_edit-DOB_year_edit"});
        row("-MARITAL-", {"Marital_edit"});
        row("-DRIVING-", {"Driving_edit"});
        row("-COMPUTER-", {"Computer_memo 1", "Computer_memo 2"});
        // The numbers in the date placeholders don't follow the control names: DATE1 and DATE2
        // belong to the two education dates, so DATE3 takes Date1_edit and DATE4 takes Date2_edit.
        row("-DATE1-", {"HighDate_edit"});
        row("-DEGREE-", {"Degree_edit DegreeGrade_edit in Subject_edit at Uni_edit."});
        row("-SUBJECTS-", {"Studied_memo 1", "Studied_memo 2"});
        row("-DATE2-", {"StandardDate_edit"});
        row("-SCHOOL-", {"School_edit"});
        row("-ALEVELS-", {"Alevels_edit"});
        row("-GCSES-", {"GCSE_edit GCSEs including Maths Maths_edit and English English_edit."});
        row("-DATE3-", {"Date1_edit"});
        // The part after "@" tells apart the Name1_edit controls of two sections. Without it, a
        // job name taken from the referee's field would look right.
        row("-JOBNAME1-", {"Name1_edit@Experience - <I>JobTitle1_edit:</I>"});
        row("-JOB1-", {"Job1_memo 1", "Job1_memo 2"});
        row("-DATE4-", {"Date2_edit"});
        row("-JOBNAME2-", {"Name2_edit@Experience - <I>JobTitle2_edit:</I>"});
        row("-JOB2-", {"Job2_memo 1", "Job2_memo 2"});
        row("-OTHER-", {"Other_memo 1", "Other_memo 2"});
        row("-POSITIONS-", {"Positions_memo 1", "Positions_memo 2"});
        row("-INTERESTS-", {"Interests_memo 1", "Interests_memo 2"});
        // The heading is one composed line and the address follows it unchanged, so two memo lines
        // make three lines of output.
        row("-REFERENCE1-", {"<B>Name1_edit@References -</B>", "Address1_memo 1", "Address1_memo 2"});
        row("-REFERENCE2-", {"<B>Name2_edit@References -</B>", "Address2_memo 1", "Address2_memo 2"});
    }
    void eachPlaceholder()
    {
        QFETCH(QString, placeholder);
        QFETCH(QStringList, expected);
        // Each field is filled with its own control name, so a placeholder wired to the wrong
        // field shows that field's name in the failure.
        MemoryDocument doc(cvKind());
        for (const FieldDef &f : Fields) {
            QString name = QString::fromLatin1(f.control);
            // Control names starting with Name1 or Name2 occur in more than one section. The part
            // of the section's form name before the first underscore is added to make the texts
            // differ, as in "Name1_edit@Experience".
            if (name.startsWith("Name1") || name.startsWith("Name2"))
                name += "@" + QString::fromLatin1(sectionDef(f.section).formName).section('_', 0, 0);
            doc.setText(f.id, f.kind == FieldKind::Memo ? name + " 1\n" + name + " 2" : name);
        }
        // The lines around the placeholder prove that a replacement swallows no neighbour and adds
        // no stray line at either end.
        QCOMPARE(substitutePlaceholders({"before", placeholder, "after"}, doc),
                 QStringList{"before"} + expected + QStringList{"after"});
    }

    // The rows spell out the scan's rules. A line must equal a placeholder exactly; its
    // replacement is tested against the later placeholders only; lines inserted below it are
    // tested against the full list; and a memo met again inside its own expansion stays as text,
    // so the scan ends.
    void scan_data()
    {
        using enum FieldId;
        QTest::addColumn<QStringList>("templateLines");
        QTest::addColumn<Assignments>("fields");
        QTest::addColumn<QStringList>("expected");

        const Assignments named{{Name_edit, "Ann"}, {Phone_edit, "0123"}};
        QTest::newRow("no placeholder") << QStringList{"<P>", "", "text"} << named << QStringList{"<P>", "", "text"};
        QTest::newRow("empty template") << QStringList{} << named << QStringList{};
        // Case, a space at either end, a tab and surrounding markup each prevent a match. A
        // template must therefore give a placeholder a line to itself.
        QTest::newRow("not quite a placeholder")
            << QStringList{"-name-", " -NAME-", "-NAME- ", "<B>-NAME-</B>", "-NAME-\t"} << named
            << QStringList{"-name-", " -NAME-", "-NAME- ", "<B>-NAME-</B>", "-NAME-\t"};
        QTest::newRow("used twice") << QStringList{"-NAME-", "x", "-NAME-"} << named << QStringList{"Ann", "x", "Ann"};
        QTest::newRow("made-up placeholder")
            << QStringList{"-SURNAME-", "-DATE5-", "--"} << named << QStringList{"-SURNAME-", "-DATE5-", "--"};
        QTest::newRow("empty memo leaves an empty line")
            << QStringList{"a", "-ADDRESS-", "b"} << named << QStringList{"a", "", "b"};
        // The address is empty, so the heading stands alone and "b" follows at once, with no blank
        // line between.
        QTest::newRow("referee without address")
            << QStringList{"-REFERENCE2-", "b"} << Assignments{{References_Name2_edit, "Dr X"}}
            << QStringList{"<B>Dr X -</B>", "b"};
        QTest::newRow("referee, nothing at all") << QStringList{"-REFERENCE1-"} << Assignments{}
                                                  << QStringList{"<B> -</B>"};
        // The final break ends the last line and opens no new one, so "rowing" is followed
        // directly by the template's "end".
        QTest::newRow("memo ending in one break")
            << QStringList{"-INTERESTS-", "end"} << Assignments{{Interests_memo, "chess\nrowing\n"}}
            << QStringList{"chess", "rowing", "end"};
        // The first of the two breaks ends "rowing" and the second ends an empty line, which is
        // kept.
        QTest::newRow("memo ending in two breaks")
            << QStringList{"-INTERESTS-", "end"} << Assignments{{Interests_memo, "chess\nrowing\n\n"}}
            << QStringList{"chess", "rowing", "", "end"};
        // One break is one empty line, the same output as a memo with no text at all.
        QTest::newRow("memo of one line break")
            << QStringList{"-OTHER-", "end"} << Assignments{{Other_memo, "\n"}} << QStringList{"", "end"};
        // Spaces, tabs and markup survive untouched, including those at the ends of a line;
        // trimming the fields would break this row.
        QTest::newRow("field text kept as typed")
            << QStringList{"-NAME-", "-JOB1-"}
            << Assignments{{Name_edit, "  <b>A & B</b> "}, {Job1_memo, " * x * y \n\t<i>"}}
            << QStringList{"  <b>A &amp; B</b> ", " * x * y ", "\t<i>"}; // markup as typed; a lone "&" as "&amp;"
        QTest::newRow("memo line reads like a placeholder")
            << QStringList{"-ADDRESS-"} << Assignments{{Name_edit, "Ann"}, {Address_memo, "1 Road\n-NAME-"}}
            << QStringList{"1 Road", "Ann"};
        // The memo's three lines go in first. Then "-NAME-" becomes "Ann", and "-REFERENCE1-"
        // becomes its heading with "r1" and "r2" below, all ahead of the template's "t".
        QTest::newRow("inserted lines scanned from the first placeholder")
            << QStringList{"-JOB2-", "t"}
            << Assignments{{Name_edit, "Ann"}, {Job2_memo, "j\n-NAME-\n-REFERENCE1-"}, {References_Name1_edit, "R"},
                           {Address1_memo, "r1\nr2"}}
            << QStringList{"j", "Ann", "<B>R -</B>", "r1", "r2", "t"};
        // -PHONENUMBER- comes after -NAME- in the table, so the same pass over the line still
        // reaches it.
        QTest::newRow("name reads like a later placeholder")
            << QStringList{"-NAME-"} << Assignments{{Name_edit, "-PHONENUMBER-"}, {Phone_edit, "0123"}}
            << QStringList{"0123"};
        QTest::newRow("phone reads like an earlier placeholder")
            << QStringList{"-PHONENUMBER-"} << Assignments{{Name_edit, "Ann"}, {Phone_edit, "-NAME-"}}
            << QStringList{"-NAME-"};
        // "-OBJECTIVE-" takes the address's line and is replaced in the same pass: "o1" lands
        // there and "o2" goes directly below. The rest of the address, "a2", moves down one line.
        QTest::newRow("first memo line goes on with the later placeholders")
            << QStringList{"-ADDRESS-", "t"}
            << Assignments{{Address_memo, "-OBJECTIVE-\na2"}, {Objective_memo, "o1\no2"}}
            << QStringList{"o1", "o2", "a2", "t"};
        // The memo's two lines are equal but fare differently. The first stands on the
        // placeholder's line, where -NAME- has already been passed, while the second is an
        // inserted line and starts from the top of the table.
        QTest::newRow("first memo line is not tested against earlier ones")
            << QStringList{"-OBJECTIVE-"} << Assignments{{Name_edit, "Ann"}, {Objective_memo, "-NAME-\n-NAME-"}}
            << QStringList{"-NAME-", "Ann"};
        // One line is replaced four times: name, phone, first profile line, date of birth. With
        // just the day filled in, the date reads "1--", and the profile's second line follows it.
        QTest::newRow("chain through several placeholders")
            << QStringList{"-NAME-"}
            << Assignments{{Name_edit, "-PHONENUMBER-"}, {Phone_edit, "-PROFILE-"}, {Profile_memo, "-DOB-\np2"},
                           {DOB_day_edit, "1"}}
            << QStringList{"1--", "p2"};
        // The fixed words, spaces and punctuation of a composed line stay even when the fields are
        // empty. The degree line, for example, is two spaces, "in", two spaces, "at", a space and
        // a full stop.
        QTest::newRow("empty composed placeholders")
            << QStringList{"-DEGREE-", "-DOB-", "-GCSES-", "-JOBNAME2-"} << Assignments{}
            << QStringList{"  in  at .", "--", " GCSEs including Maths  and English .", " - <I>:</I>"};
        QTest::newRow("memo that contains its own placeholder")
            << QStringList{"-ADDRESS-", "t"} << Assignments{{Address_memo, "a\n-ADDRESS-"}}
            << QStringList{"a", "-ADDRESS-", "t"};
        // The loop runs over two memos. The address opens the objective, whose last line names the
        // address again, and as that one is still being expanded its placeholder is left as text.
        QTest::newRow("memos that contain each other")
            << QStringList{"-ADDRESS-", "t"}
            << Assignments{{Address_memo, "a\n-OBJECTIVE-"}, {Objective_memo, "o\n-ADDRESS-"}}
            << QStringList{"a", "o", "-ADDRESS-", "t"};
        // A referee's address counts as part of that referee, so "-REFERENCE1-" inside it stays.
        // "-REFERENCE2-" is another referee and is replaced as usual, here by a heading without an
        // address.
        QTest::newRow("referee address naming its referee")
            << QStringList{"-REFERENCE1-"}
            << Assignments{{References_Name1_edit, "R"}, {Address1_memo, "x\n-REFERENCE1-\n-REFERENCE2-"},
                           {References_Name2_edit, "S"}}
            << QStringList{"<B>R -</B>", "x", "-REFERENCE1-", "<B>S -</B>"};
        // The same memo may be expanded again once its first expansion has ended. Marking a
        // placeholder as used for the rest of the scan would leave the second "-ADDRESS-"
        // unreplaced.
        QTest::newRow("nested memos without a loop")
            << QStringList{"-ADDRESS-", "-ADDRESS-"}
            << Assignments{{Address_memo, "a\n-OBJECTIVE-"}, {Objective_memo, "o\n-NAME-"}, {Name_edit, "Ann"}}
            << QStringList{"a", "o", "Ann", "a", "o", "Ann"};
    }
    void scan()
    {
        QFETCH(QStringList, templateLines);
        QFETCH(Assignments, fields);
        QFETCH(QStringList, expected);
        QCOMPARE(substitutePlaceholders(templateLines, documentWith(fields)), expected);
    }

    // The lines must come from the document's own lines(), which knows where the text wraps.
    // Splitting the stored text at its breaks would yield "Ran the stock room." as one line and
    // fail here.
    void memoLinesAreTheDisplayedLines()
    {
        WrappingDocument doc;
        doc.setText(FieldId::Job1_memo, "Ran the stock room.\n\nshort");
        QCOMPARE(substitutePlaceholders({"-JOB1-"}, doc),
                 (QStringList{"Ran the st", "ock room.", "", "short"}));
    }

    // The linear scan against the rule carried out literally, over many small random CVs.
    void agreesWithInPlaceScan()
    {
        using enum FieldId;
        // The list is short and mostly placeholders, so that fields often refer to one another.
        // The plain words and the empty string give chains a place to end.
        const QStringList words{"-NAME-", "-ADDRESS-", "-PHONENUMBER-", "-OBJECTIVE-", "-PROFILE-", "-DOB-",
                                "-REFERENCE1-", "-JOB1-", "-INTERESTS-", "x", "y", ""};
        const FieldId edits[] = {Name_edit, Phone_edit, DOB_day_edit, References_Name1_edit};
        const FieldId memos[] = {Address_memo, Objective_memo, Profile_memo, Address1_memo, Job1_memo, Interests_memo};
        // The fixed seed gives the same CVs on each run, so a mismatch can be reproduced.
        QRandomGenerator rng(20240611);
        const auto word = [&] { return words[rng.bounded(int(words.size()))]; };
        // A round that passes raises exactly one of the two counters.
        int compared = 0, looping = 0;
        for (int round = 0; round < 3000; ++round) {
            MemoryDocument doc(cvKind());
            for (FieldId id : edits)
                doc.setText(id, word());
            for (FieldId id : memos) {
                QStringList lines;
                // The bound is exclusive, so a memo gets 0 to 3 lines. None at all gives the empty
                // memo, which has rules of its own.
                for (int n = rng.bounded(4); n > 0; --n)
                    lines << word();
                doc.setText(id, lines.join('\n'));
            }
            QStringList tmpl;
            for (int n = rng.bounded(6); n > 0; --n)
                tmpl << word();
            // Called for looping CVs as well, before it is known whether the literal scan ends.
            // There its result isn't compared, but the call still has to return.
            const QStringList ours = substitutePlaceholders(tmpl, doc);
            // Past 2000 lines the literal scan gives up and the round goes to the looping count.
            // Without the cap, a memo such as "x" followed by its own placeholder would insert
            // lines for ever.
            if (const auto literal = inPlaceScan(tmpl, doc, 2000)) {
                QCOMPARE(ours, *literal);
                ++compared;
            } else {
                ++looping;
            }
        }
        // Both kinds of CV must have come up for the comparison to mean anything.
        QVERIFY2(compared > 1000, qPrintable(QString::number(compared)));
        // If a change to the word list or the seed made loops rare, the test would still agree
        // with the literal scan but prove little, so too few loops fail it.
        QVERIFY2(looping > 10, qPrintable(QString::number(looping)));
    }

    // ---- the build ----
    void workedExample()
    {
        using enum FieldId;
        BuildRig rig;
        // QFile::copy doesn't overwrite an existing file; the rig's fresh start folder guarantees
        // that there is none.
        QVERIFY(QFile::copy(fixtures + "worked-template.htm", rig.start.filePath("RSQTemplate.htm")));
        rig.host.doc = documentWith({{Name_edit, "Sample Name"},
                                     {Address_memo, "1 Example Road, Sampletown, AB1 2CD"},
                                     {Phone_edit, "012 345 678"},
                                     {DOB_day_edit, "01"}, {DOB_month_edit, "02"}, {DOB_year_edit, "1980"},
                                     {Degree_edit, "BSc (hons)"}, {DegreeGrade_edit, "2:1"},
                                     {Subject_edit, "Chemistry"}, {Uni_edit, "Sample University"},
                                     {GCSE_edit, "9"}, {Maths_edit, "[B]"}, {English_edit, "[A, B]"},
                                     {Experience_Name1_edit, "Example Ltd"}, {JobTitle1_edit, "Stores Assistant"},
                                     {Job1_memo, "Ran the stock room.\n* Ordering * Deliveries * Stock checks"},
                                     {References_Name1_edit, "Dr Sample Referee"},
                                     {Address1_memo, "Dept of Chemistry,\nSample University, AB9 8ZY"}});
        // The folder need not exist: only the last part of the path is used, giving "Sample.htm"
        // in the desktop's current directory.
        rig.host.fileName = "/home/u/CVs/Sample.rsq";
        rig.builder.BuildCv_buttonClick();

        QCOMPARE(readBytes(rig.output("Sample.htm")), readBytes(fixtures + "worked-expected.htm"));
        // No answer is queued, so the success box counts as closed without a button and no "open"
        // entry follows it.
        QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("Sample.htm"))}));
        // The builder keeps the substituted lines after the build, so the count includes the extra
        // lines that the job and address memos brought in.
        QCOMPARE(rig.builder.workingCopy().count(), 23);
    }

    void workedExampleWithReferences()
    {
        // Letters outside the code page reach the HTML CV as character references, which the
        // browser shows as the letters; text that only looks like a reference goes out as typed.
        using enum FieldId;
        BuildRig rig;
        QVERIFY(QFile::copy(fixtures + "worked-template.htm", rig.start.filePath("RSQTemplate.htm")));
        // Ł, ř and Ş have no place in the code page and must be written as references, while á has
        // one and stays a single byte.
        rig.host.doc = documentWith({{Name_edit, QStringLiteral("\u0141ukasz Dvo\u0159\u00E1k \u015Eahin")},
                                     {Address_memo, QStringLiteral("ul. D\u0142uga 5, Krak\u00F3w, \u0130zmir")},
                                     {Phone_edit, "012 345 678"},
                                     {DOB_day_edit, "01"}, {DOB_month_edit, "02"}, {DOB_year_edit, "1980"},
                                     {Degree_edit, "BSc (hons)"}, {DegreeGrade_edit, "2:1"},
                                     {Subject_edit, QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC")},
                                     {Uni_edit, QStringLiteral("\u5317\u4EAC\u5927\u5B66")},
                                     {GCSE_edit, "9"}, {Maths_edit, "[B]"}, {English_edit, "[A, B]"},
                                     {Experience_Name1_edit, "Example Ltd"}, {JobTitle1_edit, "Stores Assistant"},
                                     {Job1_memo, QString::fromUcs4(U"Ran the stock room \U0001F600.\n* &#38; &amp; &#8364; \u20AC")},
                                     {References_Name1_edit, QStringLiteral("Dr \u010Cern\u00FD")},
                                     {Address1_memo, "Dept of Chemistry,\nSample University, AB9 8ZY"}});
        rig.host.fileName = "/home/u/CVs/Sample.rsq";
        rig.builder.BuildCv_buttonClick();

        const QByteArray golden = readBytes(fixtures + "worked-references-expected.htm");
        QCOMPARE(readBytes(rig.output("Sample.htm")), golden);
        // The expected file is checked too, so that a wrongly regenerated fixture can't agree with
        // a wrong build. U+0141 is 321 in decimal, U+0159 is 345 and U+015E is 350, while á is the
        // byte E1.
        QVERIFY(golden.contains("\r\n&#321;ukasz Dvo&#345;\xE1k &#350;ahin\r\n"));
        // The euro sign is one byte, 80, in the code page, yet "&#8364;" typed by the user remains
        // a reference. The two look alike in a browser but must not be turned into each other.
        QVERIFY(golden.contains("\r\n* &#38; &amp; &#8364; \x80\r\n"));
        QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("Sample.htm"))}));
    }

    void outputBytes_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<Assignments>("fields");
        QTest::addColumn<QByteArray>("output");
        const Assignments none;
        // The template mixes LF, CR LF and a lone CR. Each counts as one line break and is written
        // as CR LF.
        QTest::newRow("line breaks become CR LF")
            << QByteArray("a\nb\r\nc\rd\n") << none << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("empty template") << QByteArray() << none << QByteArray();
        // Whether the output ends in a line break is decided by the template: here its last line
        // has none, so none is added.
        QTest::newRow("no final line break after a placeholder")
            << QByteArray("<P>\n-NAME-") << Assignments{{FieldId::Name_edit, "Ann"}} << QByteArray("<P>\r\nAnn");
        // The memo's own final break isn't carried over. "a\nb\n" is two lines, joined by one CR
        // LF, and the template ends without a break.
        QTest::newRow("no final line break after a memo")
            << QByteArray("-JOB1-") << Assignments{{FieldId::Job1_memo, "a\nb\n"}} << QByteArray("a\r\nb");
        QTest::newRow("one empty line") << QByteArray("\n") << none << QByteArray("\r\n");
        QTest::newRow("blank lines kept") << QByteArray("a\n\n\nb\n") << none << QByteArray("a\r\n\r\n\r\nb\r\n");
        // Template bytes must come out as they went in, even 81, while field text is encoded into
        // the same code page: ë becomes EB and the euro sign 80.
        QTest::newRow("8-bit text both ways")
            << QByteArray("\xA3 \x80\x81\xFF\n-NAME-\n") << Assignments{{FieldId::Name_edit, QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC")}}
            << QByteArray("\xA3 \x80\x81\xFF\r\nZo\xEB \x80\r\n");
        // An "&" that begins no complete reference would let a browser read an old entity name.
        QTest::newRow("lone & before letters")
            << QByteArray("-NAME-\n-PHONENUMBER-\n-MARITAL-\n")
            << Assignments{{FieldId::Name_edit, "Excel&macros"}, {FieldId::Phone_edit, "Law&ethics"},
                           {FieldId::Marital_edit, "Print&copy Ltd"}}
            << QByteArray("Excel&amp;macros\r\nLaw&amp;ethics\r\nPrint&amp;copy Ltd\r\n");
        // A reference needs a name or digits and a closing semicolon. "&#;" and "&#x;" lack the
        // digits and "&#12" the semicolon, so their "&" is written as "&amp;".
        QTest::newRow("incomplete references")
            << QByteArray("-NAME-\n-JOB1-\n")
            << Assignments{{FieldId::Name_edit, "& &; &#; &#x; &#12 &x"}, {FieldId::Job1_memo, "R&D\nA & B&"}}
            << QByteArray("&amp; &amp;; &amp;#; &amp;#x; &amp;#12 &amp;x\r\nR&amp;D\r\nA &amp; B&amp;\r\n");
        // Named, decimal and hexadecimal references count as complete, with a small or a capital
        // X. The "&" in "Q&A" begins none, so it is escaped even inside the composed heading.
        QTest::newRow("complete references and markup go in as typed")
            << QByteArray("-NAME-\n-REFERENCE1-\n")
            << Assignments{{FieldId::Name_edit, "A &amp; B &copy; &#169; &#xA9; &#Xa9; <B>x</B>"},
                           {FieldId::References_Name1_edit, "Q&A"}, {FieldId::Address1_memo, "&lt;ok&gt;"}}
            << QByteArray("A &amp; B &copy; &#169; &#xA9; &#Xa9; <B>x</B>\r\n<B>Q&amp;A -</B>\r\n&lt;ok&gt;\r\n");
        // The leading zero in "&#0321;" would be lost if template text were decoded and encoded
        // again. Only the letter from the field becomes a new reference.
        QTest::newRow("references in the template stay as they are")
            << QByteArray("&#321; &#0321; &amp;\n-NAME-\n") << Assignments{{FieldId::Name_edit, QStringLiteral("\u0141")}}
            << QByteArray("&#321; &#0321; &amp;\r\n&#321;\r\n");
    }
    void outputBytes()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(Assignments, fields);
        QFETCH(QByteArray, output);
        // A new rig for each row means that no output or log entry can be left over from the row
        // before.
        BuildRig rig;
        QVERIFY(rig.setTemplate(templateBytes));
        rig.host.doc = documentWith(fields);
        rig.builder.BuildCV("out.htm");
        QCOMPARE(readBytes(rig.output("out.htm")), output);
        QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("out.htm"))}));
    }

    void missingTemplate_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("modified") << int(csModified) << false;
        QTest::newRow("saved") << int(csSaved) << false;
        // A folder can exist under the template's name without being readable as a file, so a test
        // for mere existence is not enough.
        QTest::newRow("a folder of that name") << int(csModified) << true;
    }
    void missingTemplate()
    {
        QFETCH(int, state);
        QFETCH(bool, folderInItsPlace);
        BuildRig rig;
        rig.host.doc.CVState = TCVState(state);
        if (folderInItsPlace)
            QVERIFY(QDir(rig.start.path()).mkdir("RSQTemplate.htm"));
        // Queued so that a save question, if one were asked, would lead to a counted save. The log
        // and the count below show that the missing template is noticed before the user is asked
        // anything.
        rig.desktop.answers << mrYes;
        rig.builder.BuildCV("out.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", templateMissing}));
        QCOMPARE(rig.host.saves, 0);
        QVERIFY(!QFile::exists(rig.output("out.htm")));
        QCOMPARE(rig.host.doc.CVState, TCVState(state));
    }

    // A template missing from the start folder comes from the data folder; one in the start
    // folder comes first.
    void templateFromDataFolder_data()
    {
        QTest::addColumn<bool>("inStartFolder");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("data folder only") << false << QByteArray("<p>\r\nAnn\r\n");
        QTest::newRow("start folder first") << true << QByteArray("<h1>\r\nAnn\r\n");
    }
    void templateFromDataFolder()
    {
        QFETCH(bool, inStartFolder);
        QFETCH(QByteArray, output);
        BuildRig rig;
        // The data folder has its copy in both rows, and the two templates differ in their first
        // tag, so the output tells which one was read.
        QVERIFY(writeBytes(rig.data.filePath("RSQTemplate.htm"), "<p>\n-NAME-\n"));
        if (inStartFolder)
            QVERIFY(rig.setTemplate("<h1>\n-NAME-\n"));
        rig.host.doc.setText(FieldId::Name_edit, "Ann");
        rig.builder.BuildCV("out.htm");
        QCOMPARE(readBytes(rig.output("out.htm")), output);
        QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("out.htm"))}));
    }

    // No file has to exist at the path: with no template found and no data folder given, the
    // answer is still the one in the start folder.
    void templatePathUsesStartDir()
    {
        ScriptedDesktop desktop;
        TestHost host;
        QCOMPARE(CvBuilder(desktop, host, "/opt/resmora").templatePath(), QString("/opt/resmora/RSQTemplate.htm"));
    }

    // Only No builds without saving: Cancel, Escape and the close box stop the build, and so does
    // a Yes whose save did not happen (its dialog cancelled, the file not written).
    void savePrompt_data()
    {
        // Enum values are passed as int so that they need no meta-type of their own, and are cast
        // back in the test. "saveWrites" tells whether the save marks the document as saved,
        // "saves" how often it is called.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWrites");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("built");
        QTest::newRow("initial, yes") << int(csInitial) << int(mrYes) << true << true << 1 << true;
        QTest::newRow("modified, yes") << int(csModified) << int(mrYes) << true << true << 1 << true;
        // The save is called once but the state stays modified. The build must look at the state
        // after the save, not just at the answer Yes.
        QTest::newRow("modified, yes, save not done") << int(csModified) << int(mrYes) << false << true << 1 << false;
        QTest::newRow("modified, no") << int(csModified) << int(mrNo) << true << true << 0 << true;
        QTest::newRow("modified, cancel") << int(csModified) << int(mrCancel) << true << true << 0 << false;
        QTest::newRow("modified, box closed") << int(csModified) << int(mrNone) << true << true << 0 << false;
        QTest::newRow("backed up, yes") << int(csBackedUp) << int(mrYes) << true << true << 1 << true;
        QTest::newRow("backed up, cancel") << int(csBackedUp) << int(mrCancel) << true << true << 0 << false;
        // A saved document is not asked about, so the answer in this row is never queued.
        QTest::newRow("saved") << int(csSaved) << int(mrYes) << true << false << 0 << true;
    }
    void savePrompt()
    {
        QFETCH(int, state);
        QFETCH(int, answer);
        QFETCH(bool, saveWrites);
        QFETCH(bool, asked);
        QFETCH(int, saves);
        QFETCH(bool, built);
        BuildRig rig;
        rig.host.doc.CVState = TCVState(state);
        QVERIFY(rig.setTemplate("-NAME-\n"));
        rig.host.doc.setText(FieldId::Name_edit, "Ann");
        // The builder learns that the save succeeded from the document's state. Leaving the action
        // unset keeps the state as it was.
        if (saveWrites)
            rig.host.onSave = [&rig] { rig.host.doc.CVState = csSaved; };
        // The box closed without a button: what the scripted desktop answers when no answer is left.
        if (asked && answer != mrNone)
            rig.desktop.answers << ModalResult(answer);
        rig.builder.BuildCV("out.htm");

        // The log is built up in the order of events: the question, if asked, comes ahead of the
        // beep and the success box, and a stopped build adds nothing after it.
        QStringList expected;
        if (asked)
            expected << savePromptBox;
        if (built)
            expected << "beep default" << successBox(QDir(rig.desktop.cwd).filePath("out.htm"));
        QCOMPARE(rig.desktop.log, expected);
        QCOMPARE(rig.host.saves, saves);
        if (built)
            QCOMPARE(readBytes(rig.output("out.htm")), QByteArray("Ann\r\n"));
        else
            QVERIFY(!QFile::exists(rig.output("out.htm")));
        // A cancelled build leaves the document's state as the question found it.
        if (!built && saves == 0)
            QCOMPARE(rig.host.doc.CVState, TCVState(state));
    }

    // The save reads the fields after the prompt, and the output keeps the name it had before,
    // landing wherever the save dialog moved the current directory.
    void saveAtThePromptNamesAnUntitledCv()
    {
        BuildRig rig;
        rig.host.doc.CVState = csModified;
        QTemporaryDir chosen;
        QVERIFY(rig.setTemplate("-NAME-\n"));
        // Yes answers the save question and No the offer to view the result; answers are used up
        // in that order.
        rig.desktop.answers << mrYes << mrNo;
        // Does what a save dialog may do: give the CV a name, move the current directory, store
        // newer text and mark the document saved. Without the last step the build would stop.
        rig.host.onSave = [&] {
            rig.host.fileName = chosen.filePath("new.rsq");
            rig.desktop.setCurrentDir(chosen.path());
            rig.host.doc.setText(FieldId::Name_edit, "typed before saving");
            rig.host.doc.CVState = csSaved;
        };
        rig.builder.BuildCv_buttonClick();

        // The file holds the text set during the save, so the fields are read after the question.
        // Yet it is called "Untitled.htm" and not "new.htm", because the output name was fixed
        // beforehand.
        QCOMPARE(readBytes(chosen.filePath("Untitled.htm")), QByteArray("typed before saving\r\n"));
        QVERIFY(!QFile::exists(rig.output("Untitled.htm")));
        QCOMPARE(rig.desktop.log, (QStringList{savePromptBox, "beep default", successBox(QDir(rig.desktop.cwd).filePath("Untitled.htm"))}));
    }

    void viewInBrowser_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shellResult");
        QTest::addColumn<bool>("opened");
        QTest::newRow("yes") << int(mrYes) << int(OpenResult::Opened) << true;
        // A failed launch after a build is passed over in silence: the "open" entry is the last in
        // the log, with no error box behind it. The help pages report the same result.
        QTest::newRow("yes, no browser: nothing said") << int(mrYes) << int(OpenResult::NoAssociation) << true;
        QTest::newRow("no") << int(mrNo) << int(OpenResult::Opened) << false;
    }
    void viewInBrowser()
    {
        QFETCH(int, answer);
        QFETCH(int, shellResult);
        QFETCH(bool, opened);
        BuildRig rig;
        QVERIFY(rig.setTemplate("x\n"));
        rig.desktop.answers << ModalResult(answer);
        rig.desktop.shellResults << OpenResult(shellResult);
        rig.host.fileName = "/somewhere/else/my cv.rsq";
        rig.builder.BuildCv_buttonClick();

        QStringList expected{"beep default", successBox(QDir(rig.desktop.cwd).filePath("my cv.htm"))};
        // Opened by its full path in the current directory, not in the folder of the CV file,
        // which needn't exist here.
        if (opened)
            expected << "open " + rig.output("my cv.htm");
        QCOMPARE(rig.desktop.log, expected);
    }

    void replacesAWritableOutput()
    {
        BuildRig rig;
        QVERIFY(rig.setTemplate("new\n"));
        // The old content is longer than the new one, so overwriting without shortening the file
        // would leave a visible tail.
        QVERIFY(writeBytes(rig.output("out.htm"), "an older, longer build\r\n"));
        rig.builder.BuildCV("out.htm");
        QCOMPARE(readBytes(rig.output("out.htm")), QByteArray("new\r\n"));
    }

    void readOnlyOutput()
    {
        BuildRig rig;
        rig.host.doc.CVState = csModified;
        QVERIFY(rig.setTemplate("-NAME-\n"));
        const QString out = rig.output("cv.htm");
        const QByteArray before("<HTML>kept as it was</HTML>\r\n");
        QVERIFY(writeBytes(out, before));
        QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // No lets the build go on without saving, so it gets as far as the output file. The log
        // shows the question first and the read-only message after it.
        rig.desktop.answers << mrNo;
        rig.builder.BuildCV("cv.htm");

        QCOMPARE(rig.desktop.log, (QStringList{savePromptBox, "beep question", readOnlyBox("cv.htm")}));
        QCOMPARE(readBytes(out), before);
        // Hidden files are listed as well, so a temporary file left behind by the refused build
        // would show up.
        QCOMPARE(QDir(rig.cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cv.htm"});
    }

    // A current directory that doesn't exist gets the same message as a read-only file, and the
    // build must not create the folder to get round it.
    void outputFolderMissing()
    {
        BuildRig rig;
        QVERIFY(rig.setTemplate("x\n"));
        rig.desktop.cwd = rig.cwd.filePath("gone");
        rig.builder.BuildCV("cv.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", readOnlyBox("cv.htm")}));
        QVERIFY(!QFile::exists(rig.cwd.filePath("gone")));
    }

    // A write that fails once the file was created is no read-only case: it goes to the default
    // error handler with its own message. A file-size limit makes the write fail.
    void writeFailureIsRaised()
    {
        BuildRig rig;
        // Written before the limit is set, since the limit would stop this write too. The output
        // would be 65,538 bytes, far past the 4096 given below.
        QVERIFY(rig.setTemplate(QByteArray(64 * 1024, 'x') + "\n"));
        const QByteArray before("old build\r\n");
        QVERIFY(writeBytes(rig.output("cv.htm"), before));

        QString raised;
        {
            // The inner block ends the limit's lifetime before the checks below run. active()
            // makes the test fail outright where no limit could be set.
            const FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            try {
                rig.builder.BuildCV("cv.htm");
            } catch (const EResmoraError &e) {
                raised = e.Message;
            }
        }

        QVERIFY(!raised.isEmpty());
        // Neither a beep nor a box: the builder leaves the report to whoever catches the
        // exception.
        QCOMPARE(rig.desktop.log, QStringList{});
        // The old output must survive a write that fails halfway, so the new bytes can't go
        // straight over it.
        QCOMPARE(readBytes(rig.output("cv.htm")), before);
        QCOMPARE(QDir(rig.cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cv.htm"});
    }

    // ---- bounds and links ----
    void pastTheBoundsNothingIsWritten_data()
    {
        // Memos that hold each other's placeholders: every level multiplies the lines.
        using enum FieldId;
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("linesEach");
        QTest::addColumn<int>("lastLineLength");
        QTest::addColumn<QString>("refusal");
        // Ten memos of five lines, each naming the next one, give 5 to the power of 10, or
        // 9,765,625 lines, from a template of one line.
        QTest::newRow("many short lines") << QByteArray("-ADDRESS-\n") << 10 << 5 << 1 << CvBuilder::scanTooLongText();
        // Four memos of ten lines give 10,000 lines of 10,000 characters, or 100 million
        // characters. The line count stays modest here, so the size of the output is what gets
        // refused.
        QTest::newRow("few long lines") << QByteArray("-ADDRESS-\n") << 4 << 10 << 10000
                                        << CvBuilder::outputTooLargeText("cv.htm");
        // No memo takes part: the template alone has one line more than the bound allows, which
        // fixes the exact edge.
        QTest::newRow("one line over the line bound") << QByteArray("x\n").repeated(Limits::MaxScanLines + 1) << 0 << 0
                                                      << 0 << CvBuilder::scanTooLongText();
    }
    void pastTheBoundsNothingIsWritten()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(int, levels);
        QFETCH(int, linesEach);
        QFETCH(int, lastLineLength);
        QFETCH(QString, refusal);
        using enum FieldId;
        // The two arrays run in parallel: names[i] is the placeholder that chain[i] fills.
        // Reordering one without the other would break the chain, and the lines would no longer
        // multiply.
        const FieldId chain[] = {Address_memo, Objective_memo, Profile_memo, Computer_memo, Studied_memo, Job1_memo,
                                 Job2_memo, Other_memo, Positions_memo, Interests_memo, Address1_memo};
        const char *names[] = {"-ADDRESS-", "-OBJECTIVE-", "-PROFILE-", "-COMPUTER-", "-SUBJECTS-", "-JOB1-",
                               "-JOB2-", "-OTHER-", "-POSITIONS-", "-INTERESTS-", "-REFERENCE1-"};
        BuildRig rig;
        for (int level = 0; level < levels; ++level) {
            // Each memo but the last repeats the placeholder of the next; the last holds plain
            // text, so the expansion is large but finite.
            const QString line = level + 1 < levels ? QLatin1String(names[level + 1]) : QString(lastLineLength, u'z');
            rig.host.doc.setText(chain[level], QStringList(linesEach, line).join(u'\n'));
        }
        QVERIFY(rig.setTemplate(templateBytes));
        const QString out = rig.output("cv.htm");
        const QByteArray before("<HTML>kept as it was</HTML>\r\n");
        QVERIFY(writeBytes(out, before));
        rig.builder.BuildCV("cv.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", "box error ok " + refusal}));
        // A refusal must come before the output is touched, so the earlier build is still there in
        // full.
        QCOMPARE(readBytes(out), before);
        QCOMPARE(QDir(rig.cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cv.htm"});
    }

    // The bound counts the bytes written: a character outside the code page is its reference.
    void outputBoundCountsWrittenBytes()
    {
        using enum FieldId;
        BuildRig rig;
        QVERIFY(rig.setTemplate(QByteArray("-ADDRESS-\n")));
        // 1,000 lines of 5,000 emoji: 10 million characters, 45 million bytes.
        rig.host.doc.setText(Address_memo, QStringList(10, "-OBJECTIVE-").join(u'\n'));
        rig.host.doc.setText(Objective_memo, QStringList(10, "-PROFILE-").join(u'\n'));
        // An emoji takes two QChars in memory but nine bytes on disk, as "&#128512;". Five million
        // of them make the 45 million bytes.
        rig.host.doc.setText(Profile_memo, QStringList(10, QStringLiteral("\U0001F600").repeated(5000)).join(u'\n'));
        rig.builder.BuildCV("cv.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", "box error ok " + CvBuilder::outputTooLargeText("cv.htm")}));
        QVERIFY(!QFile::exists(rig.output("cv.htm")));
    }

    void atTheLineBoundTheBuildIsWritten()
    {
        BuildRig rig;
        // The template has MaxScanLines - 1 lines, and the address turns its one placeholder line
        // into two. The result lies exactly on the bound, which must still be accepted.
        QVERIFY(rig.setTemplate(QByteArray("-ADDRESS-\n") + QByteArray("x\n").repeated(Limits::MaxScanLines - 2)));
        rig.host.doc.setText(FieldId::Address_memo, "first\nsecond");
        rig.builder.BuildCV("cv.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("cv.htm"))}));
        QCOMPARE(rig.builder.workingCopy().count(), int(Limits::MaxScanLines));
        // "first" and "second" with their CR LF take 7 and 8 bytes, which makes the 15; each "x"
        // line takes 3.
        QCOMPARE(QFileInfo(rig.output("cv.htm")).size(), qint64(15 + 3 * (Limits::MaxScanLines - 2)));
    }

    void templatePastItsBound()
    {
        BuildRig rig;
        // The document is unsaved, so a question would be asked if the build got that far. The log
        // holds no question: the template's size is checked before it.
        rig.host.doc.CVState = csModified;
        QVERIFY(rig.setTemplate(QByteArray(Limits::MaxTemplateBytes + 1, 'x')));
        rig.builder.BuildCV("cv.htm");
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", "box error ok " + CvBuilder::templateTooLargeText()}));
        QCOMPARE(rig.host.saves, 0);
        QVERIFY(!QFile::exists(rig.output("cv.htm")));
    }

    void templateThatIsAFifoFailsAtOnce()
    {
        // A FIFO would wait for a writer for ever.
        BuildRig rig;
        QCOMPARE(::mkfifo(QFile::encodeName(rig.start.filePath("RSQTemplate.htm")).constData(), 0644), 0);
        rig.builder.BuildCV("cv.htm");
        // Reported just like a missing template, as is a folder of that name.
        QCOMPARE(rig.desktop.log, (QStringList{"beep question", templateMissing}));
        QVERIFY(!QFile::exists(rig.output("cv.htm")));
    }

    void outputThroughALink_data()
    {
        QTest::addColumn<bool>("othersLink");
        QTest::newRow("own link followed") << false;
        QTest::newRow("another user's link refused") << true;
    }
    void outputThroughALink()
    {
        QFETCH(bool, othersLink);
        // Giving a file to another user needs root rights, so the refusal can't be set up in an
        // ordinary test run.
        if (othersLink && ::geteuid() != 0)
            QSKIP("Only root can make a link that belongs to another user");
        BuildRig rig;
        QVERIFY(rig.setTemplate("new\n"));
        const QString target = rig.start.filePath("precious.txt");
        QVERIFY(writeBytes(target, "precious"));
        const QByteArray link = QFile::encodeName(rig.output("cv.htm"));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        // lchown changes the owner of the link itself; chown would follow it and change the
        // target, leaving the link with its old owner.
        if (othersLink)
            QCOMPARE(::lchown(link.constData(), 65534, 65534), 0);
        rig.builder.BuildCV("cv.htm");
        if (othersLink) {
            QCOMPARE(rig.desktop.log,
                     (QStringList{"beep question", "box error ok " + CvBuilder::outputThroughLinkText("cv.htm")}));
            QCOMPARE(readBytes(target), QByteArray("precious"));
        } else {
            QCOMPARE(rig.desktop.log, (QStringList{"beep default", successBox(QDir(rig.desktop.cwd).filePath("cv.htm"))}));
            QCOMPARE(readBytes(target), QByteArray("new\r\n"));
        }
        // The link must still be there in both cases. A build that put a new file in place of the
        // link would leave the target unchanged and fail the row for the user's own link.
        QVERIFY(QFileInfo(rig.output("cv.htm")).isSymLink());
    }

    // Substitution works on the builder's own lines: afterwards the document still has its
    // two-line memo and its backed-up state, and the result is found in the working copy.
    void buildChangesNoDocumentState()
    {
        BuildRig rig;
        rig.host.doc.CVState = csBackedUp;
        QVERIFY(rig.setTemplate("-ADDRESS-\n"));
        rig.host.doc.setText(FieldId::Address_memo, "a\nb");
        rig.desktop.answers << mrNo;
        rig.builder.BuildCV("out.htm");
        QCOMPARE(rig.host.doc.CVState, csBackedUp);
        QCOMPARE(rig.host.doc.text(FieldId::Address_memo), QString("a\nb"));
        QCOMPARE(rig.builder.workingCopy().lines(), (QStringList{"a", "b"}));
    }

    // ---- help and examples ----
    void helpButtons_data()
    {
        // Page paths begin with a slash and are appended to the start folder as they are. The
        // start screen has pages of its own, while the sections use numbered ones.
        QTest::addColumn<HelpPage>("page");
        QTest::addColumn<QString>("cvHelp");
        QTest::addColumn<QString>("examples");
        QTest::newRow("start screen") << HelpPage::Start << "/Help/Contents.htm" << "/Help/example.htm";
        QTest::newRow("profile") << HelpPage::Profile << "/Help/CV Completion Help1.htm" << "/Help/CV Examples1.htm";
        QTest::newRow("personal") << HelpPage::Personal << "/Help/CV Completion Help2.htm" << "/Help/CV Examples2.htm";
        QTest::newRow("education") << HelpPage::Education << "/Help/CV Completion Help3.htm"
                                   << "/Help/CV Examples3.htm";
        QTest::newRow("experience") << HelpPage::Experience << "/Help/CV Completion Help4.htm"
                                    << "/Help/CV Examples4.htm";
        QTest::newRow("interests") << HelpPage::Interests << "/Help/CV Completion Help5.htm"
                                   << "/Help/CV Examples5.htm";
        QTest::newRow("references") << HelpPage::References << "/Help/CV Completion Help6.htm"
                                    << "/Help/CV Examples6.htm";
    }
    void helpButtons()
    {
        QFETCH(HelpPage, page);
        QFETCH(QString, cvHelp);
        QFETCH(QString, examples);
        ScriptedDesktop desktop;
        HelpLauncher help(desktop, "/opt/resmora");
        help.CVHelp_buttonClick(page);
        help.Example_buttonClick(page);
        // Nothing exists at these paths. The launcher still asks for the page in the start folder,
        // and the log keeps the order of the two clicks.
        QCOMPARE(desktop.log, (QStringList{"open /opt/resmora" + cvHelp, "open /opt/resmora" + examples}));
    }

    // A page missing from the start folder opens from the data folder; one in the start folder
    // comes first; one that neither has is asked for in the start folder, as always.
    void helpPageFromDataFolder_data()
    {
        // "holders" lists the folders that get a copy of the page and "opened" the one it must
        // open from. Both use the keys of the folder table in the test.
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QString>("opened");
        QTest::newRow("data folder only") << QStringList{"data"} << "data";
        QTest::newRow("start folder first") << QStringList{"start", "data"} << "start";
        QTest::newRow("neither") << QStringList{} << "start";
    }
    void helpPageFromDataFolder()
    {
        QFETCH(QStringList, holders);
        QFETCH(QString, opened);
        QTemporaryDir start, data;
        const QHash<QString, QString> folders{{"start", start.path()}, {"data", data.path()}};
        for (const QString &holder : holders) {
            QVERIFY(QDir(folders[holder]).mkdir("Help"));
            QVERIFY(writeBytes(folders[holder] + "/Help/CV Examples4.htm", "<p>"));
        }
        ScriptedDesktop desktop;
        HelpLauncher help(desktop, start.path(), {data.path()});
        help.Example_buttonClick(HelpPage::Experience);
        QCOMPARE(desktop.log, QStringList{"open " + folders[opened] + "/Help/CV Examples4.htm"});
    }

    // The page table is indexed by the number of the HelpPage value, so its order must follow that
    // of the enum. Adding or moving a page in one place alone makes a section open the wrong help,
    // which this comparison catches.
    void sectionsMapToTheirPages()
    {
        for (const SectionDef &s : Sections)
            QCOMPARE(QString(HelpPageTable[int(helpPageOf(s.section))].pageClass), QString(s.pageClass));
    }

    // Without an active page, both buttons return before asking the desktop for anything; there is
    // no fallback page.
    void noActivePageOpensNothing()
    {
        ScriptedDesktop desktop;
        HelpLauncher help(desktop, "/opt/resmora");
        help.CVHelp_buttonClick(std::nullopt);
        help.Example_buttonClick(std::nullopt);
        QCOMPARE(desktop.log, QStringList{});
    }

    // The menu items don't depend on the active page: they open the contents page and the
    // unnumbered examples page.
    void helpMenu()
    {
        ScriptedDesktop desktop;
        HelpLauncher help(desktop, "/opt/resmora/");
        help.Item_HelpClick();
        help.Examples_itemClick();
        // No separator is added or removed.
        QCOMPARE(desktop.log,
                 (QStringList{"open /opt/resmora//Help/Contents.htm", "open /opt/resmora//Help/CV Examples.htm"}));
    }

    void openFailures_data()
    {
        // "message" is the text of the exception and "shown" what the error box makes of it. Both
        // are empty for results that are passed over.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const auto same = [](const char *tag, int result, const char *message) {
            QTest::newRow(tag) << result << QString(message) << QString(message);
        };
        // The one row whose two texts differ: the message has no full stop at its end, and
        // errorBoxText adds one. The other messages end in a full stop and must not get a second.
        QTest::newRow("0 out of resources")
            << 0 << " Windows is out of memory. Try closing some other programs"
            << " Windows is out of memory. Try closing some other programs.";
        same("2 file", 2, "The specified help/example file was not found. Try reinstalling RSQ Zodidur.");
        same("3 path", 3, "The specified help/example file path was not found. Try reinstalling RSQ Zodidur.");
        same("5 access", 5,
             "The operating system denied access to the specified help/example file. Try reinstalling RSQ Zodidur.");
        same("8 memory", 8, "There was not enough memory to complete the operation. Try closing some other programs.");
        same("11 bad format", 11, "The browsers .EXE file is invalid. Reinstall your Web browser.");
        same("26 share", 26, "A sharing violation occurred. Please close all other programs and try again.");
        same("27 association", 27,
             "The help/example filename association is incomplete or invalid. Reinstall your Web browser.");
        same("31 no association", 31,
             "There is no application associated with the \".htm\" filename extension. Please install a web browser, "
             "such as Firefox or Chromium, and make it your default browser.");
        same("43 no xdg-open", int(OpenResult::NoOpener),
             "Help pages are shown in your web browser by the program xdg-open, which is not installed. Please "
             "install the package xdg-utils (and a web browser, such as Firefox or Chromium, if you have none).");
        same("44 no browser", int(OpenResult::NoBrowser),
             "Help pages are shown in your web browser, but no web browser is installed. Please install one, such "
             "as Firefox or Chromium.");
        same("32 dll", 32, "The specified dynamic-link library was not found. Reinstall your Web browser.");
        // Results without a text of their own raise nothing, on both sides of the known codes, so
        // a new code stays silent until it is given a message.
        for (int quiet : {1, 4, 6, 7, 9, 10, 12, 25, 28, 29, 30, 33, 42, 1000})
            QTest::addRow("%d ignored", quiet) << quiet << QString() << QString();
    }
    void openFailures()
    {
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ScriptedDesktop desktop;
        desktop.shellResults << OpenResult(result);
        QString raised;
        try {
            HelpLauncher(desktop, "/opt/resmora").Examples_itemClick();
        } catch (const EResmoraError &e) {
            raised = e.Message;
            // An exception with an empty message would look the same as no exception in the
            // comparison below, so it is ruled out here.
            QVERIFY(!raised.isEmpty());
        }
        // The page is asked for once, whatever the result: a failure is reported but not tried
        // again.
        QCOMPARE(desktop.log, QStringList{"open /opt/resmora/Help/CV Examples.htm"});
        QCOMPARE(raised, message);
        QCOMPARE(errorBoxText(raised), shown);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestOutput)
#include "tst_output.moc"
