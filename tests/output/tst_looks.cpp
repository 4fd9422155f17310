// The looks filled from the CV's fields: composed parts only from what is filled, memo paragraphs
// and lists, text printed as typed, links; and Build's placeholder template left as described.
#include "cvfile/linebuffer.h"
#include "kinds/cv/cvkind.h"
#include "output/lookfill.h"
#include "kinds/cv/cvlook.h"
#include "output/placeholders.h"
#include "cvfile/cvformat.h"

#include <QtTest>

namespace {

using enum FieldId;

// A field the list leaves out is never set, so a test gets its empty parts by omission or by
// passing an empty string.
MemoryDocument documentWith(const QList<std::pair<FieldId, QString>> &fields)
{
    MemoryDocument doc(cvKind());
    for (const auto &[id, text] : fields)
        doc.setText(id, text);
    return doc;
}

// An error from composeCv is logged and does not stop the test. A failed look comes back as an
// empty string, so the caller's checks for expected text are what fail, with the warning in the
// log as the reason.
QString filledLook(const QString &look, const CVDocument &doc)
{
    LineBuffer lines;
    // The path is used twice, to load the look and as an argument to composeCv, which finds the
    // look's parts beside it and tells a look from the placeholder template by it.
    const QString path = QStringLiteral(DATA_DIR "/looks/") + look + QStringLiteral(".htm");
    lines.LoadFromFile(path);
    QString error;
    const QString html = composeCv(path, lines.lines(), doc, &error).join('\n');
    if (!error.isEmpty())
        qWarning() << error;
    return html;
}

// A kind of document other than the CV, made of tables alone: a note with a title and a body.
namespace Note {
// Plain numbers cast to FieldId. They mean these two fields only together with Note::Kind, whose
// tables below refer to them.
constexpr FieldId Title = FieldId(0), Body = FieldId(1);
const FieldDef Fields[] = {
    {Title, Section(0), "Title_edit", FieldKind::Edit, 40, "Title", nullptr, "The note's title.", 0, 8, 8, 200, 24,
     false, true, nullptr},
    {Body, Section(0), "Body_memo", FieldKind::Memo, 400, "Body", nullptr, "The note.", 1, 8, 40, 200, 100, true,
     true, nullptr},
};
const SectionDef Sections[] = {{Section(0), "TNote_unit", "Note_unit", "Note", "Note_title", "Note", "Note_cross",
                                "Note_tick", "Note", 6, "", "", "Item_Note", "&Note", "Shift+F2"}};
// The order counts: CVFormat::tagIndex gives a tag's position here, so <B1> is 1. A Line tag has
// its value on the next line, while a Lines tag runs on until its closing <END>.
const TagDef Tags[] = {{"<T1>", TagKind::Line, Title, nullptr}, {"<B1>", TagKind::Lines, Body, "<END>"}};
// The title is composed from one piece and fills one line. The body has no pieces, since MemoLines
// puts the memo's lines in place of the placeholder, one output line for each.
const Placeholder Placeholders[] = {
    {"-TITLE-", ReplacementForm::SingleValue, {PlaceholderPiece{Title, nullptr}}, 1, Title},
    {"-BODY-", ReplacementForm::MemoLines, {}, 0, Body},
};
const JsonResume::Place Places[] = {{Title, "basics.name", JsonResume::Shape::Text, nullptr, nullptr},
                                    {Body, "basics.summary", JsonResume::Shape::Text, nullptr, nullptr}};
// These keys are the names a look's tags can use for a note. There is no "name" among them, which
// is why {{^name}} prints its content in the test of fillLook.
QVariantMap model(const CVDocument &document)
{
    return {{QStringLiteral("title"), LookModel::textOrFalse(document.text(Title))},
            {QStringLiteral("body"), LookModel::memoPart(document, Body)}};
}
// Filled by position, so the order must follow DocumentKind's members. The empty braces and
// std::nullopt stand where a note has nothing to give, and code serving a kind has to cope with
// them.
const DocumentKind Kind{"Note",           Fields, Sections, {}, {}, FileFormat{"<NOTE>", "<END>", Tags},
                        std::nullopt,     Placeholders, JsonResume::Places{Places, {}, Body}, model, Title};
} // namespace Note

// What Build's placeholder writes for the composed line, as the described template has it.
QString placeholderText(const char *placeholder, const CVDocument &doc)
{
    // A placeholder that is not in the CV's table gives an empty string, so a misspelt name in a
    // test fails the comparison with the expected sentence.
    for (const Placeholder &p : CvKind::Placeholders)
        if (qstrcmp(p.text, placeholder) == 0)
            return composeReplacement(p, doc);
    return {};
}

// File names in the looks folder without ".htm". The data functions below make their rows from
// this list, so a look added here is put through the same tests.
const char *const Looks[] = {"classic", "modern", "compact"};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table of rows for the
// test of the same name, and the names and types in QFETCH must match its addColumn calls, or the
// test aborts.
class TstLooks : public QObject {
    Q_OBJECT

private slots:
    // The file format, Build's placeholders and the looks serve a kind from its tables alone: the
    // CV's tags, header and placeholders mean nothing to a note.
    void aSecondKindIsServedFromItsTables()
    {
        // The body holds two lines that look like tags: "<B1>" is one of the note's own, "<03>" is
        // a tag for the CV alone.
        MemoryDocument note(Note::Kind);
        note.setText(Note::Title, "Shopping & more");
        note.appendLine(Note::Body, "milk");
        note.appendLine(Note::Body, "<B1>");
        note.appendLine(Note::Body, "<03>");
        LineBuffer file;
        StoreCV(note, file);
        // A typed line equal to one of the kind's tags is stored with a space after it, so that
        // reading the file back does not take it for the start of a field. "<03>" needs no such
        // space in a note.
        QCOMPARE(file.lines(), QStringList({"<NOTE>", "<T1>", "Shopping & more", "<B1>", "milk", "<B1> ", "<03>",
                                            "<END>"}));
        MemoryDocument back(Note::Kind);
        RestoreCV(file, back);
        QCOMPARE(back.text(Note::Title), note.text(Note::Title));
        // The space added on storing stays in the restored text: "<B1>" comes back as "<B1> ". The
        // round trip keeps the lines apart but is not exact for such a line.
        QCOMPARE(back.lines(Note::Body), QStringList({"milk", "<B1> ", "<03>"}));
        QCOMPARE(CVFormat::tagIndex(u"<B1>", Note::Kind), 1);
        QCOMPARE(CVFormat::tagIndex(u"<03>", Note::Kind), -1);
        LineBuffer cvFile;
        // The same lines are asked about twice: they hold no tag of a note, yet they do hold one
        // when no kind is given, which means the CV's tags.
        cvFile.setLines({QLatin1String(CvKind::Header), "<03>", "x"});
        QVERIFY(!CVFormat::holdsAnyTag(cvFile, Note::Kind));
        QVERIFY(CVFormat::holdsAnyTag(cvFile));

        // The ampersand in the title becomes &amp;, while the memo's "<B1>" goes in without
        // escaping. "-NAME-" is a placeholder of the CV, not of a note, so it passes through as
        // ordinary text.
        QCOMPARE(substitutePlaceholders({"<P>", "-TITLE-", "-BODY-", "-NAME-"}, note),
                 QStringList({"<P>", "Shopping &amp; more", "milk", "<B1>", "<03>", "-NAME-"}));
        QString error;
        // Unlike the placeholders, a look escapes the angle brackets too. None of the three body
        // lines ends in a space, so none counts as wrapped and each becomes a paragraph of its
        // own.
        QCOMPARE(fillLook("<h1>{{title}}</h1>{{#body}}{{>paragraphs}}{{/body}}{{^name}}.{{/name}}", note, &error),
                 QString("<h1>Shopping &amp; more</h1><p class=\"para\">milk</p>\n<p class=\"para\">&lt;B1&gt;</p>\n"
                         "<p class=\"para\">&lt;03&gt;</p>\n."));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The degree, the GCSEs and the date of birth from the parts that are filled; with every part
    // filled, the words Build CV's placeholders give.
    void composedParts_data()
    {
        // The test reads this list by index, so a row must give all four values in this order,
        // with an empty string for a part not filled.
        QTest::addColumn<QStringList>("values"); // degree, grade, subject, institution
        QTest::addColumn<QString>("degree");
        QTest::newRow("every part") << QStringList{"BSc (hons)", "2:1", "Chemistry", "Sample University"}
                                    << "BSc (hons) 2:1 in Chemistry at Sample University.";
        // The joining words depend on what stands on both sides: "in" needs a degree or grade
        // before the subject, "at" needs something before the institution. So a subject without a
        // degree gives "Geography at York University.", and an institution alone gets just the
        // full stop.
        QTest::newRow("no grade") << QStringList{"BSc (hons)", "", "Geography", "York University"}
                                  << "BSc (hons) in Geography at York University.";
        QTest::newRow("no degree type") << QStringList{"", "", "Geography", "York University"}
                                        << "Geography at York University.";
        QTest::newRow("institution only") << QStringList{"", "", "", "York University"} << "York University.";
        QTest::newRow("no institution") << QStringList{"MSc", "", "Physics", ""} << "MSc in Physics.";
        // Blank text counts as not filled: spaces in three of the parts give an empty string,
        // without even the full stop.
        QTest::newRow("spaces only") << QStringList{" ", "  ", "", " "} << "";
        QTest::newRow("none") << QStringList{"", "", "", ""} << "";
    }
    void composedParts()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, degree);
        const MemoryDocument doc = documentWith({{Degree_edit, values[0]},
                                                 {DegreeGrade_edit, values[1]},
                                                 {Subject_edit, values[2]},
                                                 {Uni_edit, values[3]}});
        QCOMPARE(LookText::degree(doc), degree);
        // Compared for the full row alone, where the look's sentence and the placeholder's must be
        // the same words. With parts left out, the look's sentence drops the words that join them.
        if (QTest::currentDataTag() == QLatin1String("every part"))
            QCOMPARE(LookText::degree(doc), placeholderText("-DEGREE-", doc));
    }

    void gcses_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("maths");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("every part") << "9" << "[B]" << "[A, B]" << "9 GCSEs including Maths [B] and English [A, B].";
        // "including" appears once a grade is filled, and "and" when both are. Without a number
        // the sentence starts at "GCSEs", as in the row with grades only.
        QTest::newRow("number only") << "8" << "" << "" << "8 GCSEs.";
        QTest::newRow("no English") << "8" << "[C]" << "" << "8 GCSEs including Maths [C].";
        QTest::newRow("no Maths") << "8" << "" << "[B]" << "8 GCSEs including English [B].";
        QTest::newRow("grades only") << "" << "[C]" << "[B]" << "GCSEs including Maths [C] and English [B].";
        QTest::newRow("none") << "" << "" << "" << "";
    }
    void gcses()
    {
        QFETCH(QString, number);
        QFETCH(QString, maths);
        QFETCH(QString, english);
        QFETCH(QString, sentence);
        const MemoryDocument doc = documentWith({{GCSE_edit, number}, {Maths_edit, maths}, {English_edit, english}});
        QCOMPARE(LookText::gcses(doc), sentence);
        if (QTest::currentDataTag() == QLatin1String("every part"))
            QCOMPARE(LookText::gcses(doc), placeholderText("-GCSES-", doc));
    }

    void dateOfBirth_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("date");
        QTest::newRow("all three") << QStringList{"01", "02", "1980"} << "01-02-1980";
        // A date needs all its parts: with the day missing, "02" and "1980" give nothing, not a
        // shortened date.
        QTest::newRow("no day") << QStringList{"", "02", "1980"} << "";
        QTest::newRow("year only") << QStringList{"", "", "1980"} << "";
        QTest::newRow("none") << QStringList{"", "", ""} << "";
    }
    void dateOfBirth()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, date);
        const MemoryDocument doc =
            documentWith({{DOB_day_edit, parts[0]}, {DOB_month_edit, parts[1]}, {DOB_year_edit, parts[2]}});
        QCOMPARE(LookText::dateOfBirth(doc), date);
        // An incomplete date is empty in a look, so the placeholder is compared where all three
        // parts are there.
        if (!date.isEmpty())
            QCOMPARE(date, placeholderText("-DOB-", doc));
    }

    // Displayed lines joined into the paragraphs they were wrapped from.
    void paragraphs_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("paragraphs");
        // A space at the end of a line marks a wrap. "one two " therefore takes in "three four",
        // which has no such space and so ends the paragraph.
        QTest::newRow("wrapped at spaces") << QStringList{"one two ", "three four", "typed break"}
                                           << QStringList{"one two three four", "typed break"};
        // A line broken after a hyphen has no space to show the wrap, so its length has to tell.
        // "a keen and long-" is 16 characters where the longest line is 18, and it is joined
        // without adding a space.
        QTest::newRow("wrapped at a hyphen that filled the box")
            << QStringList{"a keen and long-", "standing interest ", "in it."}
            << QStringList{"a keen and long-standing interest in it."};
        // Here "well-" is 5 characters beside a first line of 36. "known" would have fitted after
        // it, so the break is kept as one the writer typed.
        QTest::newRow("a short line ending in a hyphen is the writer's")
            << QStringList{"a much longer first line of the box ", "well-", "known"}
            << QStringList{"a much longer first line of the box well-", "known"};
        QTest::newRow("a hyphen before a list item") << QStringList{"Skills in long-", "- items"}
                                                     << QStringList{"Skills in long-", "- items"};
        QTest::newRow("a number after a hyphen") << QStringList{"from 2019-", "2024"}
                                                 << QStringList{"from 2019-", "2024"};
        // No line here ends in a space, so nothing tells that the text was wrapped at all, and the
        // hyphen is left at the end of its line.
        QTest::newRow("a hyphen in lines that show no wrap") << QStringList{"long-", "standing"}
                                                            << QStringList{"long-", "standing"};
        QTest::newRow("empty lines stay") << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
        // The empty line after a wrapped line closes the paragraph and is used up by it, and the
        // spaces at the ends are dropped. Between lines that are not wrapped, as in the row
        // before, it stays as a line of its own.
        QTest::newRow("an empty line ends a paragraph") << QStringList{"a ", "", "b "} << QStringList{"a", "b"};
    }
    void paragraphs()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, paragraphs);
        QCOMPARE(joinWrappedLines(lines), paragraphs);
        // Joining must settle in one pass: paragraphs put through it again come out unchanged, so
        // text already joined does no harm when it is joined once more.
        QCOMPARE(joinWrappedLines(paragraphs), paragraphs);
        MemoryDocument doc(cvKind());
        for (const QString &line : lines)
            doc.appendLine(Profile_memo, line);
        // The same lines added to a document must give the same paragraphs as the free function
        // does.
        QCOMPARE(doc.paragraphs(Profile_memo), paragraphs);
    }

    // An empty CV prints no heading and no label in any look; what is typed prints as text, lists
    // as lists, addresses as links.
    void filledLooks_data()
    {
        QTest::addColumn<QString>("look");
        for (const char *look : Looks)
            QTest::newRow(look) << look;
    }
    void filledLooks()
    {
        QFETCH(QString, look);
        const QString empty = filledLook(look, MemoryDocument(cvKind()));
        // Guards the loop below: a look that failed would be an empty string, which holds none of
        // the tags either and would pass.
        QVERIFY(empty.contains("<body>"));
        for (const char *tag : {"<h2", "<h3", "<h4", "<dt", "class=\"label\"", "class=\"lead\"", "<li"})
            QVERIFY2(!empty.contains(tag), tag);

        MemoryDocument doc(cvKind());
        doc.setText(Name_edit, "A <b>Sample</b>");
        doc.setText(Computer_memo, "C++ (std::vector<int> & friends)");
        // The full stop after the web address ends the sentence. It must print after the link and
        // not become part of its target.
        doc.setText(Address_memo, "1 Road, Town\nE-mail: a.sample@example.org\nWeb: www.example.org.");
        // The link keeps the plus sign and all the digits and drops spaces and brackets, so this
        // becomes +44012345, with the bracketed 0 still in it. The text shown stays as typed.
        doc.setText(Phone_edit, "+44 (0)12 345");
        // One typed line can hold several items: the asterisks split the second line into three.
        // The "- " line after it joins the same list as the fourth item, and the first line stays
        // a paragraph.
        doc.setText(Job1_memo, "Ran the stock room.\n* Ordering * Deliveries * Stock checks\n- Trained staff");
        doc.setText(References_Name1_edit, "Dr Referee");
        // A referee prints by name. With the second name empty, this address must not appear, nor
        // the heading "Employment referee".
        doc.setText(Address2_memo, "An address without a referee");
        const QString html = filledLook(look, doc);
        QVERIFY(html.contains("A &lt;b&gt;Sample&lt;/b&gt;"));
        QVERIFY(html.contains("std::vector&lt;int&gt; &amp; friends"));
        QVERIFY(!html.contains("<b>Sample"));
        QVERIFY(html.contains("<a href=\"mailto:a.sample@example.org\">a.sample@example.org</a>"));
        QVERIFY(html.contains("<a href=\"https://www.example.org\">www.example.org</a>."));
        QVERIFY(html.contains("<a href=\"tel:+4401234" "5\">+44 (0)12 345</a>"));
        QVERIFY(html.contains("<li>Ordering</li>\n<li>Deliveries</li>\n<li>Stock checks</li>\n<li>Trained staff</li>"));
        QVERIFY(html.contains("<p class=\"para\">Ran the stock room.</p>"));
        QVERIFY(html.contains("Academic referee"));
        QVERIFY(!html.contains("Employment referee"));
        QVERIFY(!html.contains("An address without a referee"));
        QVERIFY(!html.contains(" -</b>"));
    }

    // A field holding "-" is marked as not applicable: it counts as filled, every look prints
    // nothing for it, and Build's placeholder template prints it as typed.
    void notApplicableMark_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("mark");
        for (const char *look : Looks) {
            QTest::addRow("%s, -", look) << look << "-";
            // Spaces around the mark make no difference: " - " must act like "-" in everything but
            // the placeholder template.
            QTest::addRow("%s, spaced", look) << look << " - ";
        }
    }
    void notApplicableMark()
    {
        QFETCH(QString, look);
        QFETCH(QString, mark);
        MemoryDocument marked(cvKind());
        for (const FieldDef &f : Fields)
            marked.setText(f.id, mark);
        // With the mark in every field, no section may report an empty one.
        for (Section s : {Section::Profile, Section::Personal, Section::Education, Section::Experience,
                          Section::Interests, Section::References})
            QCOMPARE(emptyFieldNames(marked, s), QStringList());
        // The looks must treat a CV of marks as an empty one, down to the same output, so no
        // heading or label is printed for a field that holds just the mark.
        QCOMPARE(filledLook(look, marked), filledLook(look, MemoryDocument(cvKind())));

        // Beside filled fields: the GCSEs sentence without the exams a country does not have.
        MemoryDocument some = documentWith({{School_edit, "Lycée Victor Hugo"}, {Alevels_edit, "Baccalauréat"},
                                            {GCSE_edit, mark}, {Maths_edit, mark}, {English_edit, mark}});
        QCOMPARE(LookText::gcses(some), QString());
        const QString html = filledLook(look, some);
        QVERIFY(html.contains("Baccalauréat"));
        QVERIFY(!html.contains("GCSE"));
        QVERIFY(!html.contains(">-<") && !html.contains(" -<") && !html.contains(">- "));
        // Build's template is as described: the mark is text there like any other.
        if (mark == "-")
            QCOMPARE(placeholderText("-GCSES-", some), "- GCSEs including Maths - and English -.");
    }

    // The names of a section's empty fields, as an incomplete section is reported.
    void emptyFields()
    {
        // A real value and a mark, both of which count as filled. That is where the 2 taken from
        // the number of the section's fields comes from.
        const MemoryDocument doc = documentWith({{HighDate_edit, "98 - 01"}, {GCSE_edit, "-"}});
        const QStringList names = emptyFieldNames(doc, Section::Education);
        QVERIFY(!names.contains(QString(fieldDef(HighDate_edit).label)));
        QVERIFY(!names.contains(accessibleNameOf(fieldDef(GCSE_edit))));
        QVERIFY(names.contains(accessibleNameOf(fieldDef(Maths_edit))));
        QCOMPARE(names.size(), int(sectionFields(Section::Education).size()) - 2);
        QCOMPARE(emptyFieldsLine({"Maths Grade"}), "Empty field: Maths Grade");
        QCOMPARE(emptyFieldsLine({"A", "B"}), "Empty fields: A, B");
        // With no names there is no line at all, rather than a label with nothing after it.
        QCOMPARE(emptyFieldsLine({}), QString());
    }

    // The sections are parts every look shares: a change to any one part shows in each look. Each
    // look is filled from a copy of the looks folder in which one part begins with a mark.
    void sharedParts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("look");
        // The parts are read from the folder, so a new part file is tested without a change here,
        // and it fails until every look uses it.
        const QStringList parts =
            QDir(QStringLiteral(DATA_DIR "/looks/parts")).entryList({"*.mustache"}, QDir::Files, QDir::Name);
        // Without this, a wrong or empty folder would give no rows for the parts and go unnoticed.
        QVERIFY(parts.size() >= 10);
        // chopped(9) takes off ".mustache", which is nine characters, leaving the name as a look's
        // tag would write it.
        for (const QString &part : parts)
            for (const char *look : Looks)
                QTest::addRow("%s, %s", qPrintable(part), look) << part.chopped(9) << look;
    }
    void sharedParts()
    {
        QFETCH(QString, part);
        QFETCH(QString, look);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The copy must have the same layout as the real folder, with "parts" inside "looks",
        // because the parts are found from the look's path.
        QVERIFY(QDir().mkpath(dir.filePath("looks/parts")));
        QVERIFY(QFile::copy(QStringLiteral(DATA_DIR "/looks/") + look + ".htm", dir.filePath("looks/" + look + ".htm")));
        for (const QString &file :
             QDir(QStringLiteral(DATA_DIR "/looks/parts")).entryList({"*.mustache"}, QDir::Files)) {
            QFile source(QStringLiteral(DATA_DIR "/looks/parts/") + file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QByteArray text = source.readAll();
            // The mark is an HTML comment on a line before the part's own text, so the part is
            // otherwise filled as usual and the mark names it in the output.
            if (file == part + ".mustache")
                text.prepend("<!-- altered " + part.toLatin1() + " -->\n");
            // Declared inside the loop so that it is closed, and its text written out, at the end
            // of each turn, before composeCv reads the parts.
            QFile copy(dir.filePath("looks/parts/" + file));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            QCOMPARE(copy.write(text), text.size());
        }
        // Every section with an entry, so that the parts of the entries are filled as well.
        const MemoryDocument doc = documentWith({{Name_edit, "A Sample"},
                                                 {Phone_edit, "0123 456"},
                                                 {Objective_memo, "To work."},
                                                 {Profile_memo, "Keen."},
                                                 {Marital_edit, "Single"},
                                                 {Computer_memo, "Spreadsheets"},
                                                 {School_edit, "Town School"},
                                                 {Uni_edit, "Town University"},
                                                 {Experience_Name1_edit, "Shop"},
                                                 {Other_memo, "Paper round"},
                                                 {Interests_memo, "Chess"},
                                                 {Positions_memo, "Captain"},
                                                 {References_Name1_edit, "Dr Referee"}});
        LineBuffer lines;
        const QString path = dir.filePath("looks/" + look + ".htm");
        lines.LoadFromFile(path);
        QString error;
        const QString html = composeCv(path, lines.lines(), doc, &error).join('\n');
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The mark reaches the output only if the look takes in this part, directly or through
        // another part, and has data that makes it print.
        QVERIFY2(html.contains("<!-- altered " + part + " -->"), qPrintable(part + " is not used by " + look));
        // The words of the other sections are still there.
        for (const char *words : {"To work.", "Keen.", "Spreadsheets", "Town School", "Town University", "Shop",
                                  "Paper round", "Chess", "Captain", "Dr Referee", "0123 456", "Single"})
            QVERIFY2(html.contains(words), words);
    }

    // A look whose part cannot be had prints nothing and says which part, rather than a CV
    // without that section; a part's name is a file name in the parts folder, never a path.
    void partsThatFail_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("partText"); // of parts/here.mustache
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "<h1>{{name}}</h1>{{>gone}}" << "" << "\"gone\" is missing";
        // A failure inside a part fails the whole look: the surrounding <p> is not printed either.
        QTest::newRow("missing inside a part") << "{{>here}}" << "<p>{{>gone}}</p>" << "\"gone\" is missing";
        // The test creates a file for this name and for ".here", so "is missing" shows that the
        // name itself was refused, not that no file was found.
        QTest::newRow("a path") << "{{>../secret}}" << "" << "\"../secret\" is missing";
        QTest::newRow("a hidden file") << "{{>.here}}" << "" << "\".here\" is missing";
        // The section is opened and never closed, so the part is found but cannot be parsed.
        QTest::newRow("part not valid") << "{{>here}}" << "{{#name}}" << "not valid";
    }
    void partsThatFail()
    {
        QFETCH(QString, look);
        QFETCH(QString, partText);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("looks/parts")));
        QFile part(dir.filePath("looks/parts/here.mustache"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(partText.toUtf8());
        // Closed before composeCv runs, since the text may still be in the file's buffer until
        // then. The files below are closed for the same reason.
        part.close();
        // Also a file of that name one folder up, which a path must not reach.
        QFile secret(dir.filePath("looks/secret.mustache"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        QFile hidden(dir.filePath("looks/parts/.here.mustache"));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        hidden.write("hidden");
        hidden.close();
        QString failure;
        const QStringList filled =
            composeCv(dir.filePath("looks/mine.htm"), {look}, documentWith({{Name_edit, "A Sample"}}), &failure);
        // Nothing at all may be returned, not even the headings before the tag that failed.
        QVERIFY2(filled.isEmpty(), qPrintable(filled.join('\n')));
        QVERIFY2(failure.contains(error), qPrintable(failure));

        // Beside it, a part that is there prints in the data's place.
        QFile fine(dir.filePath("looks/parts/fine.mustache"));
        QVERIFY(fine.open(QIODevice::WriteOnly));
        fine.write("<p>{{name}} &amp; {{>text}}</p>\n");
        fine.close();
        // The message of the failed call is removed, so that the last check speaks of this call
        // alone.
        failure.clear();
        // The part sees the data at the place it is called from: inside {{#phone}}, {{>text}}
        // prints the phone number, as a link, while {{name}} is still found. No file called
        // text.mustache was made here, so that part does not come from the folder.
        QCOMPARE(composeCv(dir.filePath("looks/mine.htm"), {"<h1>{{name}}</h1>{{#phone}}{{>fine}}{{/phone}}"},
                           documentWith({{Name_edit, "A <Sample>"}, {Phone_edit, "0123 456"}}), &failure),
                 QStringList({"<h1>A &lt;Sample&gt;</h1><p>A &lt;Sample&gt; &amp; <a href=\"tel:0123456\">0123 456</a></p>"}));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The described template keeps Build's placeholder lines, even where a line looks like a
    // Mustache tag; a look file that uses tags is filled from the data.
    void placeholderTemplateStays()
    {
        // The paths below need not exist, since the lines are passed in. The first call turns on
        // the template's path, the next two on whether a file in the looks folder holds a tag.
        const MemoryDocument doc = documentWith({{Name_edit, "A <b>Sample</b>"}});
        const QStringList lines = {"{{name}}", "-NAME-"};
        QString error;
        QCOMPARE(composeCv("/any/RSQTemplate.htm", lines, doc, &error),
                 QStringList({"{{name}}", "A <b>Sample</b>"}));
        QCOMPARE(composeCv("/any/looks/old.htm", {"-NAME-"}, doc, &error), QStringList({"A <b>Sample</b>"}));
        // Once a look has a tag, its placeholders mean nothing: "-NAME-" prints as it stands, and
        // the name from the tag is escaped, which the placeholder did not do.
        QCOMPARE(composeCv("/any/looks/mine.htm", lines, doc, &error),
                 QStringList({"A &lt;b&gt;Sample&lt;/b&gt;", "-NAME-"}));
        QVERIFY(error.isEmpty());
        // Comes after the check that the error is empty, because this call fills the same string.
        QVERIFY(composeCv("/any/looks/broken.htm", {"{{#name}}"}, doc, &error).isEmpty());
        QVERIFY(error.contains("not valid"));
    }
};

// Starts a QCoreApplication without any windows, which is enough because the tests keep their data
// in MemoryDocument. The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TstLooks)
#include "tst_looks.moc"
