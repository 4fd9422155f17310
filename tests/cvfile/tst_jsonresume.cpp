// JSON Resume export and import: golden files both ways, round trips, bad input, cut texts, dates,
// and the two window-less commands.
#include "cvfile/bounds.h"
#include "kinds/cv/cvkind.h"
#include "cvfile/cvformat.h"
#include "jsonresume/jsonresume.h"
#include "jsonresume/jsonresumecli.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace JsonResume;

namespace {

// FIXTURES_DIR has to be a macro that expands to a string literal, because it is joined to the "/"
// at compile time inside QStringLiteral. Names are given relative to that directory, as in
// "cvfile/example.rsq".
QString fixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/") + name;
}

// A file that cannot be opened and a file with no bytes both come back as an empty array. A caller
// for which that difference matters has to test for emptiness itself, as exportAsStored does.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An existing file is truncated first. Success means that QFile took every byte: a short write
// compares unequal to bytes.size() and gives false. The file is closed when f goes out of scope,
// so its content is on hand for the command that the test runs next.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Goes the way of a saved file: bytes into a line buffer, then RestoreCV from the buffer into a
// fresh document. Tests that start from a stored CV file therefore export what reading that file
// yields, with character references already resolved.
MemoryDocument documentOf(const QByteArray &cvFile)
{
    LineBuffer lines;
    lines.loadFromBytes(cvFile);
    MemoryDocument doc(cvKind());
    RestoreCV(lines, doc);
    return doc;
}

// The inverse of documentOf. Since StoreCV writes the whole document, its bytes also serve as a
// snapshot: the tests of refused input take one before the import and one after, and equal bytes
// mean that no field was touched.
QByteArray cvFileOf(const CVDocument &doc)
{
    LineBuffer lines;
    StoreCV(doc, lines);
    return lines.toBytes();
}

// Compares line by line first, so that a failure names the first line that differs.
void compareText(const QByteArray &actual, const QByteArray &expected)
{
    // Splitting at the line feed alone leaves a carriage return at the end of its line, so a file
    // that differs only in its line ends still differs here.
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    // Only the lines both texts have are compared. When one text is the beginning of the other the
    // loop finds nothing, and the comparison of the whole texts after it catches the extra lines.
    // A failing QVERIFY2 leaves this helper only; the calling test goes on unless it asks
    // QTest::currentTestFailed().
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        QVERIFY2(a[i] == e[i], qPrintable(QStringLiteral("line %1: \"%2\", expected \"%3\"")
                                              .arg(i + 1)
                                              .arg(QString::fromUtf8(a[i]), QString::fromUtf8(e[i]))));
    QCOMPARE(actual, expected);
}

// Parses the exported text, so the tests look at what a reader of the file would get. Text that
// does not parse gives an empty object, and looking up a key in that gives an undefined value, so
// a broken export shows up as missing values.
QJsonObject rootOf(const CVDocument &doc)
{
    return QJsonDocument::fromJson(exportJson(doc)).object();
}

// The entries that a memo which becomes a list is exported as.
QStringList exportedList(const CVDocument &doc, FieldId field)
{
    // Brings the different shapes of the exported memos down to one list of strings, so that a
    // single expected list serves them all. A wrapped paragraph must give the same entry whether
    // it ends up in a summary, a list of courses or the name of a skill.
    const QJsonObject root = rootOf(doc);
    const auto strings = [](const QJsonValue &v) {
        QStringList list;
        for (const QJsonValue &e : v.toArray())
            list << e.toString();
        return list;
    };
    // Takes one key out of each object of an array, beginning at index from. An object without the
    // key adds an empty string, so the list keeps one element for each object.
    const auto names = [](const QJsonValue &v, const char *key, int from) {
        QStringList list;
        const QJsonArray array = v.toArray();
        for (qsizetype i = from; i < array.size(); ++i)
            list << array.at(i).toObject().value(QLatin1String(key)).toString();
        return list;
    };
    // A job's prose is its summary, one line a paragraph, and its list items its highlights.
    const auto job = [&](int index) {
        // An index past the end of the array gives an undefined value, which turns into an empty
        // object. A document without this job therefore gives an empty list.
        const QJsonObject work = root["work"].toArray().at(index).toObject();
        QStringList list;
        // Splitting an empty string gives a list of one empty string. Without the test for the
        // key, a job that has only highlights would show an empty entry in front of them.
        if (work.contains("summary"))
            list = work["summary"].toString().split('\n');
        return list + strings(work["highlights"]);
    };
    switch (field) {
    case FieldId::Job1_memo: return job(0);
    case FieldId::Job2_memo: return job(1);
    case FieldId::Studied_memo: return strings(root["education"].toArray().at(0).toObject()["courses"]);
    case FieldId::Computer_memo: return names(root["skills"], "name", 0);
    case FieldId::Interests_memo: return names(root["interests"], "name", 0);
    case FieldId::Positions_memo: return names(root["volunteer"], "position", 0);
    // Counting starts at 2 because work[0] and work[1] belong to the two job columns. The entries
    // of the Other Employment memo follow them in the same array.
    case FieldId::Other_memo: return names(root["work"], "name", 2);
    default: return {};
    }
}

// Import, then export, then import and export again: the two exports are the same and the second
// import tells nothing.
void checkRoundTrip(const CVDocument &doc, const char *what)
{
    // The first export is the reference, not the document, since an import may arrange a memo's
    // lines differently while the JSON stays equal. For example "* Ordering * Deliveries" comes
    // back as two lines starting with "- ", and both forms export the same highlights.
    const QByteArray exported = exportJson(doc);
    MemoryDocument back(cvKind());
    const ImportResult result = importJson(exported, back);
    QVERIFY2(result.ok, qPrintable(QString::fromLatin1(what) + ": " + result.error));
    // An export must hold nothing that the import has to leave out, shorten or change. The notice
    // text covers all of these at once, so an empty notice is the whole check.
    QVERIFY2(importNoticeText(result).isEmpty(), what);
    const QByteArray again = exportJson(back);
    // The bytes are compared first, and compareText runs only on a difference, to name the line.
    // Failures in here return to the caller without stopping it, so a loop over many documents has
    // to test QTest::currentTestFailed() itself.
    if (again != exported)
        compareText(again, exported);
}

// Every value of a JSON document that holds something, with its path as the import names it.
void leavesOf(const QJsonValue &v, const QString &path, QList<QPair<QString, QJsonValue>> &out)
{
    // Walks the document depth first and builds each path on the way down, such as
    // "work[0].highlights[2]". The root has the empty path, which is why a key at the top gets no
    // dot in front. These paths must match the ones in ImportResult::notImported, or the lookup by
    // path finds nothing.
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            leavesOf(it.value(), path.isEmpty() ? it.key() : path + "." + it.key(), out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            leavesOf(a.at(i), QStringLiteral("%1[%2]").arg(path).arg(i), out);
    } else if (!v.isNull() && !(v.isString() && v.toString().isEmpty())) {
        // A null and an empty string hold nothing that could be placed or reported, so they are
        // passed over. Empty objects and lists leave nothing either, because only their members
        // are visited. Numbers and booleans do count, zero and false included.
        out << qMakePair(path, v);
    }
}

// Each value of the file is in the CV's text or named, with its path and text, as not imported. A
// date shows as its month and year ("04/19", "04/2019"), an education date as its year.
void checkEveryValuePlacedOrNamed(const QByteArray &json, const CVDocument &doc, const ImportResult &result)
{
    // All fields are put into one text, so a value counts as placed in whichever field it landed.
    // The line feed after each field keeps the end of one and the start of the next from forming a
    // match together.
    QString cv;
    for (const FieldDef &f : Fields)
        cv += doc.text(f.id) + "\n";
    QHash<QString, QString> named;
    for (const Leftover &l : result.notImported)
        named.insert(l.path, l.text);
    QList<QPair<QString, QJsonValue>> leaves;
    leavesOf(QJsonDocument::fromJson(json).object(), QString(), leaves);
    // Century and year are captured apart, because the fields may show either form. "2019-04-01"
    // gives "20", "19" and "04", from which "04/19" and "04/2019" are built; "2012" leaves the
    // month capture empty. The day is matched but not captured.
    static const QRegularExpression isoDate("^(\\d{2})(\\d{2})(?:-(\\d{2}))?(?:-\\d{2})?$");
    for (const auto &[path, value] : leaves) {
        // The schema's address tells the format of the file and is no content of the CV, so it
        // need be neither placed nor named.
        if (path == "$schema")
            continue;
        // A text that is named must be given exactly as the file has it. For a number it is enough
        // that its path is named, and the test goes on to the next value.
        if (named.contains(path)) {
            if (value.isString())
                QCOMPARE(named.value(path), value.toString());
            continue;
        }
        // Beyond this point only texts are left. A number or a boolean that the import did not
        // name fails here, even when a field shows its digits.
        QVERIFY2(value.isString(), qPrintable(path + " is neither placed nor named"));
        const QRegularExpressionMatch date = isoDate.match(value.toString());
        // Covers startDate, endDate and the date of an award. Dates are tested apart from other
        // texts because the CV never holds the ISO form: "2014-11-01" is searched for as "11/14"
        // or "11/2014".
        if (path.endsWith("Date") || path.endsWith(".date")) {
            QVERIFY2(date.hasMatch(), qPrintable(path));
            const QString yy = date.captured(2), yyyy = date.captured(1) + yy, mm = date.captured(3);
            const bool shown = mm.isEmpty() || path.startsWith("education")
                                   ? cv.contains(yy)
                                   : cv.contains(mm + "/" + yy) || cv.contains(mm + "/" + yyyy);
            QVERIFY2(shown, qPrintable(path + ": " + value.toString()));
            continue;
        }
        // A text of several lines is searched line by line, because in a memo each line may stand
        // behind a label or a list mark. The spaces around a line are ignored, and an empty line
        // is contained in any text.
        for (const QString &piece : value.toString().split('\n'))
            QVERIFY2(cv.contains(piece.trimmed()), qPrintable(path + ": " + piece));
    }
}

// The kinds of a foreign résumé's entries after import and export: each entry of work, volunteer,
// awards, skills and interests goes out as an entry of its kind, its keys with it (a date to its
// month, the keys of the schema before 1.0 under their names of now).
void checkKindsKept(const QJsonObject &in, const QJsonObject &out)
{
    // One list of keys serves all five kinds of entry. A key that a kind does not have is empty on
    // both sides and so compares equal, and a key that wrongly appears in the export fails because
    // nothing is expected there.
    const QStringList texts = {"name", "position", "location", "url", "summary", "title", "awarder",
                               "organization", "level"};
    const QStringList lists = {"highlights", "keywords"};
    for (const char *array : {"work", "volunteer", "awards", "skills", "interests"}) {
        const QJsonArray a = in.value(array).toArray(), b = out.value(array).toArray();
        // Equal sizes come first: the loop pairs the entries by index, and one entry too many or
        // too few would shift every pair after it. An array that is missing on both sides has size
        // 0 twice.
        QCOMPARE(b.size(), a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QJsonObject x = a.at(i).toObject(), y = b.at(i).toObject();
            const QString where = QStringLiteral("%1[%2]").arg(array).arg(i);
            for (const QString &key : texts) {
                QString expected = x.value(key).toString();
                // The old key counts only where the new one is empty. An entry with "company":
                // "Nimbus Hosting" and no "name" is expected to go out as "name": "Nimbus
                // Hosting"; "website" and "description" work the same way for "url" and "summary".
                if (expected.isEmpty() && key == "name")
                    expected = x.value("company").toString();
                if (expected.isEmpty() && key == "url")
                    expected = x.value("website").toString();
                if (expected.isEmpty() && key == "summary")
                    expected = x.value("description").toString();
                QVERIFY2(y.value(key).toString() == expected, qPrintable(where + "." + key));
            }
            // An empty list in the input may be absent in the export, since an entry has no line
            // that could stand for it. In every other case the list must be equal element by
            // element and in the same order.
            for (const QString &key : lists)
                QVERIFY2(y.value(key) == x.value(key) || (x.value(key).toArray().isEmpty() && y.value(key).isUndefined()),
                         qPrintable(where + "." + key));
            // The first seven characters of an ISO date are its year and month: "2014-11-01" is
            // expected as "2014-11". A date that is only a year is shorter than that and stays as
            // it is.
            for (const char *key : {"startDate", "endDate", "date"})
                QVERIFY2(y.value(key).toString() == x.value(key).toString().left(7), qPrintable(where + "." + key));
        }
    }
}

// A random text for the round trip: letters, spaces, emoji, characters outside the code page,
// markup and "&", sometimes long.
QString randomText(QRandomGenerator &random, int maxLength)
{
    // The space stands in the list twice, so it is drawn twice as often as any other piece. Text
    // is built from whole pieces, so an emoji's surrogate pair or the joined sequence of three
    // characters is not cut in the middle.
    static const QStringList pieces = {"a",  "b",  "x",  " ",  " ",  "é", "Ł",  "\u2014", "\U0001F600", "\U0001F9D1\u200D\U0001F4BB",
                                       "&",  "<B>", ",", "-",  "/",  "0", "7",  "\t",     "E-mail: ",    "https://x.org/a"};
    QString text;
    // bounded() leaves out its upper limit, so the 1 makes maxLength itself possible. A length of
    // 0 gives an empty text.
    const int length = random.bounded(maxLength + 1);
    // Length counts UTF-16 units and is tested before a piece is added, so the last piece may run
    // over. The longest piece has 15 units, which makes the text at most 14 longer than asked for.
    // Callers have to treat maxLength as a rough size, not as a limit.
    while (text.size() < length)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first, to get the
// rows for the test of the same name. The tests share no members: each builds its documents anew,
// so one can be run or moved alone. A new test must be a private slot, or it is not run.
class TestJsonResume : public QObject {
    Q_OBJECT

private slots:
    // --- the table ---------------------------------------------------------------------------------

    void everyFieldHasOnePlaceInTableOrder()
    {
        // CvKind::Places and Fields are parallel tables: entry i of one must describe the same
        // field as entry i of the other. A field added to one table only, or in another position,
        // fails here by its index.
        QSet<QString> paths;
        for (int i = 0; i < FieldCount; ++i) {
            QCOMPARE(CvKind::Places[i].field, Fields[i].id);
            // Two fields with the same path would be written to the same place in the JSON, and
            // one of them would be lost. The message is the path that occurs twice.
            QVERIFY2(!paths.contains(QLatin1String(CvKind::Places[i].path)), CvKind::Places[i].path);
            paths << QLatin1String(CvKind::Places[i].path);
            // These three shapes take a text apart into items or dates, and putting the parts
            // together again may give another text than the one typed. They need a second key that
            // keeps the typed text. The comparison works both ways: the other shapes must not have
            // such a key.
            const bool needsAsTyped = CvKind::Places[i].shape == Shape::Items || CvKind::Places[i].shape == Shape::Years ||
                                      CvKind::Places[i].shape == Shape::MonthYears;
            QCOMPARE(CvKind::Places[i].asTyped != nullptr, needsAsTyped);
            // Lists and entries hold lines: only memos have them; items are an edit's.
            if (CvKind::Places[i].shape == Shape::List || CvKind::Places[i].shape == Shape::Job || CvKind::Places[i].shape == Shape::Form)
                QVERIFY(isMemo(CvKind::Places[i].field));
            if (CvKind::Places[i].shape == Shape::Items)
                QVERIFY(!isMemo(CvKind::Places[i].field));
        }
    }

    // Every place is written and read: each field of a document whose fields all differ comes back.
    void everyFieldComesBack()
    {
        MemoryDocument doc(cvKind());
        for (const FieldDef &f : Fields) {
            const QString text = QStringLiteral("%1 %2").arg(QLatin1String(f.control)).arg(int(f.id));
            // Control name and id together make each text different, so two places that were
            // swapped could not pass unnoticed. A memo gets a second line to show that its line
            // structure survives; an edit's text is cut to the field's own maximum length. These
            // texts are no dates, so the date fields come back by way of their typed text.
            if (f.kind == FieldKind::Memo) {
                doc.appendLine(f.id, text);
                doc.appendLine(f.id, "second line");
            } else {
                doc.setText(f.id, text.left(f.maxLength));
            }
        }
        MemoryDocument back(cvKind());
        const ImportResult result = importJson(exportJson(doc), back);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Compares the lists of lines, not the joined text, so an additional empty line at the end
        // of a memo counts as a difference.
        for (const FieldDef &f : Fields)
            QCOMPARE(back.lines(f.id), doc.lines(f.id));
    }

    // --- golden files ------------------------------------------------------------------------------

    void exportAsStored_data()
    {
        // Each row pairs a CV file with the JSON it must export to, byte for byte. A deliberate
        // change of the export's layout or key order therefore means new golden files, and the
        // import tests below read the same ones.
        QTest::addColumn<QString>("cv");
        QTest::addColumn<QString>("json");
        QTest::newRow("example") << "cvfile/example.rsq" << "jsonresume/example.json";
        QTest::newRow("empty") << "cvfile/empty.rsq" << "jsonresume/empty.json";
        QTest::newRow("dates, items and empty lines") << "jsonresume/full.rsq" << "jsonresume/full.json";
    }
    void exportAsStored()
    {
        QFETCH(QString, cv);
        QFETCH(QString, json);
        const QByteArray stored = readBytes(fixture(json));
        // A missing golden file reads as empty. It is reported here, before the comparison could
        // present it as a difference in the text.
        QVERIFY(!stored.isEmpty());
        compareText(exportJson(documentOf(readBytes(fixture(cv)))), stored);
    }

    void foreignResumeImportedAsStored()
    {
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(readBytes(fixture("jsonresume/foreign.json")), doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Compares the complete CV file, so it covers each field of the foreign résumé, including
        // those that must stay empty. The next test names the single values, which makes a failure
        // easier to place.
        compareText(cvFileOf(doc), readBytes(fixture("jsonresume/foreign.rsq")));
        // The parts are compared as a list, so their order is fixed as well as their counts and
        // the singular forms.
        QCOMPARE(result.notImportedParts, QStringList({"1 title", "1 education entry", "1 reference", "1 language"}));
        QVERIFY(!result.charactersChanged);
    }

    void foreignResumeFillsTheTwoSlotsAndTheRestGoesToLines()
    {
        MemoryDocument doc(cvKind());
        QVERIFY(importJson(readBytes(fixture("jsonresume/foreign.json")), doc).ok);
        using enum FieldId;
        // The first two jobs fill the two columns; the summary comes before the highlights.
        QCOMPARE(doc.text(Experience_Name1_edit), QString("Moorland Trust"));
        // A job with a start and no end is shown as running. The column fields show years with two
        // digits, so 2019-04 becomes "04/19".
        QCOMPARE(doc.text(Date1_edit), QString("04/19 - present"));
        QCOMPARE(doc.lines(Job1_memo).first(), QString("Leads the habitat survey team."));
        QCOMPARE(doc.text(Experience_Name2_edit), QString("Wetland Surveys Ltd"));
        // A date range with both ends, in the form that dateRangeText gives it and parseDateRange
        // reads again.
        QCOMPARE(doc.text(Date2_edit), QString("09/14 - 03/19"));
        // The third and fourth are whole in other employment.
        QCOMPARE(doc.lines(Other_memo), QStringList({"Café Bleu", "Position: Barista", "Dates: 2012 - 2014",
                                                     "City Museum", "Position: Volunteer guide"}));
        // Two referees of three.
        QCOMPARE(doc.text(References_Name1_edit), QString("Dr Ada Whitfield"));
        QCOMPARE(doc.text(References_Name2_edit), QString("Tom Reyes"));
        // Education: years only, the second entry's courses as the A-levels.
        QCOMPARE(doc.text(HighDate_edit), QString("10 - 13"));
        // The courses of the school entry are joined with a comma and a space into one edit.
        // Studied_memo, in contrast, takes the courses of the other education entry as lines of
        // their own.
        QCOMPARE(doc.text(Alevels_edit), QString("Biology [A], Chemistry [B], French [A]"));
        // The contact details follow the address as lines.
        QCOMPARE(doc.lines(Address_memo),
                 QStringList({"Flat 2, 14 Heron Lane, York, YO10 5DD, GB", "E-mail: renee@example.org",
                              "Web: https://example.org/renee", "Mastodon: https://example.social/@renee"}));
        // Volunteer work and awards share this memo, volunteer work first. The label decides how a
        // line is read again: "Award:" starts an award, while a plain line such as "Treasurer"
        // starts volunteer work.
        QCOMPARE(doc.lines(Positions_memo),
                 QStringList({"Treasurer", "Organisation: Heron Lane Garden", "Dates: 01/2016 - present",
                              "Award: Young Ecologist of the Year", "Awarder: Wildlife Society", "Date: 11/2017"}));
    }

    // --- round trips -------------------------------------------------------------------------------

    void jsonImportedAndExportedIsTheSame_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("example") << "jsonresume/example.json";
        QTest::newRow("empty") << "jsonresume/empty.json";
        QTest::newRow("dates, items and empty lines") << "jsonresume/full.json";
    }
    void jsonImportedAndExportedIsTheSame()
    {
        QFETCH(QString, json);
        const QByteArray stored = readBytes(fixture(json));
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(stored, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        // These JSON files came from the export, so the import must have nothing to report.
        // Checked before the texts are compared, because a value that was left out is easier to
        // understand from the notice.
        QCOMPARE(importNoticeText(result), QString());
        compareText(exportJson(doc), stored);
    }

    // The opposite direction from the test before: it starts from CV files and compares CV files.
    // The foreign résumé's CV is among them because the import loses values only once; the CV file
    // it made must survive further round trips unchanged.
    void cvExportedAndImportedIsTheSame_data()
    {
        QTest::addColumn<QString>("cv");
        QTest::newRow("example") << "cvfile/example.rsq";
        QTest::newRow("empty") << "cvfile/empty.rsq";
        QTest::newRow("dates, items and empty lines") << "jsonresume/full.rsq";
        QTest::newRow("a foreign resume once imported") << "jsonresume/foreign.rsq";
    }
    void cvExportedAndImportedIsTheSame()
    {
        QFETCH(QString, cv);
        const QByteArray stored = readBytes(fixture(cv));
        MemoryDocument doc(cvKind());
        // The stored bytes pass through four steps before they are compared: read as a CV,
        // exported, imported into an empty document and stored again. A value lost in any of them
        // shows up as a differing line.
        QVERIFY(importJson(exportJson(documentOf(stored)), doc).ok);
        compareText(cvFileOf(doc), stored);
    }

    void memoLinesKeepTheirEmptyLines_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        using enum FieldId;
        // A list with one empty line is not the same as no lines, and an empty line at the start
        // or the end must not be trimmed away. The five cases are combined with five memos of
        // different shapes, which gives 25 rows named after the control and the lines, as in
        // "a||b".
        const QList<QStringList> cases = {{""}, {"", ""}, {"a", ""}, {"", "a"}, {"a", "", "b"}};
        for (FieldId id : {Profile_memo, Studied_memo, Other_memo, Interests_memo, Address2_memo})
            for (const QStringList &lines : cases)
                QTest::addRow("%s %s", fieldDef(id).control, qPrintable(lines.join('|'))) << int(id) << lines;
    }
    void memoLinesKeepTheirEmptyLines()
    {
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        MemoryDocument doc(cvKind());
        for (const QString &line : lines)
            doc.appendLine(FieldId(field), line);
        MemoryDocument back(cvKind());
        QVERIFY(importJson(exportJson(doc), back).ok);
        QCOMPARE(back.lines(FieldId(field)), lines);
    }

    // The memo's own lines are taken, not its wrap points: a paragraph is one line of the job's
    // summary, or one highlight when it is a list's item.
    void memoParagraphIsOneEntry()
    {
        MemoryDocument doc(cvKind());
        // The first two lines carry no list mark and so become the summary, joined by a line feed.
        // The third begins with "- " and becomes a highlight without its mark.
        doc.setText(FieldId::Job1_memo, "Served customers.\nKept the stock room tidy and ordered.\n- Ran the till.");
        const QJsonObject work =
            QJsonDocument::fromJson(exportJson(doc)).object().value("work").toArray().at(0).toObject();
        QCOMPARE(work.value("summary").toString(), QString("Served customers.\nKept the stock room tidy and ordered."));
        QCOMPARE(work.value("highlights").toArray().toVariantList(), QVariantList({"Ran the till."}));
    }

    // A list's items ("- ", "* ", "• ") are highlights without their mark, wherever the entry
    // has highlights; a job's other lines are its summary. They come back as the memo's lines: a
    // job's highlights as items of a list, another entry's as labelled lines. Where an entry has
    // no highlights, the line is kept as it is.
    void listItemsAreHighlights_data()
    {
        // "lines" is what the memo holds, "entry" the place in the JSON, "object" the complete
        // object expected there, and "back" the memo after a round trip. "back" may differ from
        // "lines", because marks and order are brought to one form.
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("entry"); // "work[0]"
        QTest::addColumn<QByteArray>("object"); // with single quotes
        QTest::addColumn<QStringList>("back");
        using enum FieldId;
        const QStringList job = {"Ran the shop.", "- Ordering", "- Deliveries"};
        QTest::newRow("prose and dashes") << int(Job1_memo) << job << "work[0]"
                                          << QByteArray("{'summary': 'Ran the shop.', 'highlights': ['Ordering', 'Deliveries']}")
                                          << job;
        // A mark also separates items inside a line when spaces surround it, so one paragraph
        // gives three highlights. Each returns on a line of its own with "- ", whatever mark was
        // typed.
        QTest::newRow("stars in one paragraph")
            << int(Job1_memo) << QStringList{"* Ordering * Deliveries * Stock checks"} << "work[0]"
            << QByteArray("{'highlights': ['Ordering', 'Deliveries', 'Stock checks']}")
            << QStringList{"- Ordering", "- Deliveries", "- Stock checks"};
        // The order changes on the way: the summary is placed before the highlights, so the plain
        // line moves above the item. From then on the memo is stable.
        QTest::newRow("bullet, second job") << int(Job2_memo) << QStringList{"• Trained staff", "Kept the rota."}
                                            << "work[1]"
                                            << QByteArray("{'summary': 'Kept the rota.', 'highlights': ['Trained staff']}")
                                            << QStringList{"Kept the rota.", "- Trained staff"};
        QTest::newRow("prose only") << int(Job1_memo) << QStringList{"Served customers.", "Ordered stock."} << "work[0]"
                                    << QByteArray("{'summary': 'Served customers.\\nOrdered stock.'}")
                                    << QStringList{"Served customers.", "Ordered stock."};
        // The mark is the character together with the space after it. Without that rule "-5
        // degrees" would lose its minus sign and "*nix" its star.
        QTest::newRow("a dash without a space is prose")
            << int(Job1_memo) << QStringList{"-5 degrees in the stores", "*nix admin"} << "work[0]"
            << QByteArray("{'summary': '-5 degrees in the stores\\n*nix admin'}")
            << QStringList{"-5 degrees in the stores", "*nix admin"};
        // The list mark is looked at before a label is. Behind "- " the text "Summary: " is plain
        // content, and the mark in the returned line keeps it from being read as a label the next
        // time.
        QTest::newRow("an item that reads as labelled")
            << int(Job1_memo) << QStringList{"- Summary: kept as an item"} << "work[0]"
            << QByteArray("{'highlights': ['Summary: kept as an item']}") << QStringList{"- Summary: kept as an item"};
        // Index 2 is the first entry after the two job columns. The items come back with the label
        // "Highlight:", and a line of several items is divided just as in a job.
        QTest::newRow("other employment") << int(Other_memo)
                                          << QStringList{"Café Bleu", "- Latte art", "* Opening * Closing"}
                                          << "work[2]"
                                          << QByteArray("{'name': 'Café Bleu', 'highlights': ['Latte art', 'Opening', 'Closing']}")
                                          << QStringList{"Café Bleu", "Highlight: Latte art", "Highlight: Opening",
                                                         "Highlight: Closing"};
        QTest::newRow("volunteer work") << int(Positions_memo) << QStringList{"Treasurer", "- Kept the books"}
                                        << "volunteer[0]"
                                        << QByteArray("{'position': 'Treasurer', 'highlights': ['Kept the books']}")
                                        << QStringList{"Treasurer", "Highlight: Kept the books"};
        // An award has no highlights, so the item cannot belong to the award above it. It starts a
        // volunteer entry with the whole line as its position, mark included. Volunteer entries
        // are placed before awards, so the two lines return in the opposite order.
        QTest::newRow("an award has none") << int(Positions_memo) << QStringList{"Award: Best Pie", "- Apple pie"}
                                           << "volunteer[0]" << QByteArray("{'position': '- Apple pie'}")
                                           << QStringList{"- Apple pie", "Award: Best Pie"};
        QTest::newRow("an interest has none") << int(Interests_memo) << QStringList{"- Chess"} << "interests[0]"
                                              << QByteArray("{'name': '- Chess'}") << QStringList{"- Chess"};
    }
    void listItemsAreHighlights()
    {
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        QFETCH(QString, entry);
        QFETCH(QByteArray, object);
        QFETCH(QStringList, back);
        MemoryDocument doc(cvKind());
        for (const QString &line : lines)
            doc.appendLine(FieldId(field), line);
        const QJsonObject root = rootOf(doc);
        // Takes "work[0]" apart: the text before the bracket is the array's name, and the text
        // after it, "0]", without its last character is the index.
        const QString array = entry.section('[', 0, 0);
        const int index = entry.section('[', 1).chopped(1).toInt();
        // Comparing the whole object also finds keys that should not be there, such as an empty
        // summary. Every single quote in the row becomes a double quote, so the texts in these
        // rows cannot contain an apostrophe.
        QCOMPARE(root[array].toArray().at(index).toObject(),
                 QJsonDocument::fromJson(object.replace('\'', '"')).object());
        MemoryDocument imported(cvKind());
        QVERIFY(importJson(exportJson(doc), imported).ok);
        QCOMPARE(imported.lines(FieldId(field)), back);
        // The memo's lines may have changed their form, as the rows show, but the exported JSON
        // must stay the same.
        checkRoundTrip(doc, "list items");
    }

    // --- characters --------------------------------------------------------------------------------

    void charactersAreWrittenAsThemselves()
    {
        // The name mixes letters outside Latin-1, a symbol and an emoji that takes two UTF-16
        // units. The text must stand in the file as UTF-8, and the test for a backslash followed
        // by u makes sure that no escape is used for any of them.
        MemoryDocument doc(cvKind());
        const QString name = QStringLiteral("Łukasz Żółć ★ \U0001F600");
        doc.setText(FieldId::Name_edit, name);
        const QByteArray json = exportJson(doc);
        QVERIFY(json.contains(name.toUtf8()));
        QVERIFY(!json.contains("\\u"));
        MemoryDocument back(cvKind());
        QVERIFY(importJson(json, back).ok);
        QCOMPARE(back.text(FieldId::Name_edit), name);
    }

    void characterReferencesInTheCVFileBecomeCharacters()
    {
        QByteArray cv = readBytes(fixture("cvfile/example.rsq"));
        // 321 is the number of Ł and 7845 that of ấ. The references are resolved when the CV file
        // is read, so the JSON gets the letters themselves. The replacement relies on the example
        // file containing "A. Sample".
        cv.replace("A. Sample", "&#321;ucja S&#7845;n");
        const QJsonObject basics = QJsonDocument::fromJson(exportJson(documentOf(cv))).object().value("basics").toObject();
        QCOMPARE(basics.value("name").toString(), QStringLiteral("Łucja Sấn"));
    }

    // --- dates -------------------------------------------------------------------------------------

    void dateRanges_data()
    {
        // "parsed" tells whether the text was understood as a range. An end that is open, or given
        // as a word for the present, is parsed and leaves "end" empty; a text that is not
        // understood must leave both dates empty, so no half-read range gets into the JSON.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("MM/YY - MM/YY") << "09/98 - 08/99" << true << "1998-09" << "1999-08";
        // The century is chosen for each end: 99 becomes 1999 and 00 becomes 2000.
        QTest::newRow("across 2000") << "06/99 - 01/00" << true << "1999-06" << "2000-01";
        // With the day fixed in December 2026, 2049 and 2050 would lie in the future, so both
        // years go to the century before.
        QTest::newRow("no date in the future") << "01/49 - 01/50" << true << "1949-01" << "1950-01";
        QTest::newRow("one-digit month, no spaces") << "6/05-8/06" << true << "2005-06" << "2006-08";
        QTest::newRow("four-digit years") << "06/2005 - 08/2006" << true << "2005-06" << "2006-08";
        QTest::newRow("en dash") << "06/05 \u2013 08/06" << true << "2005-06" << "2006-08";
        QTest::newRow("YY - YY") << "02 - 05" << true << "2002" << "2005";
        QTest::newRow("YYYY - YYYY") << "1995 - 2002" << true << "1995" << "2002";
        QTest::newRow("present") << "06/05 - present" << true << "2005-06" << "";
        QTest::newRow("Now") << "06/05 - Now" << true << "2005-06" << "";
        QTest::newRow("open end") << "06/05 -" << true << "2005-06" << "";
        QTest::newRow("start only") << "06/05" << true << "2005-06" << "";
        // One bad part refuses the whole text. The month has to lie between 1 and 12, although the
        // end of the range would be valid by itself.
        QTest::newRow("month 13") << "13/05 - 08/06" << false << "" << "";
        QTest::newRow("month 0") << "00/05 - 08/06" << false << "" << "";
        QTest::newRow("words") << "Summer 2003" << false << "" << "";
        QTest::newRow("three parts") << "01/02 - 03/04 - 05/06" << false << "" << "";
        QTest::newRow("bad end") << "06/05 - soon" << false << "" << "";
        QTest::newRow("no start") << "- 08/06" << false << "" << "";
        QTest::newRow("year 3000") << "06/3000 - 07/3001" << false << "" << "";
        QTest::newRow("three-digit year") << "06/123 - 07/124" << false << "" << "";
    }
    void dateRanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // The current day is handed in, since two-digit years are resolved against it. A fixed
        // date keeps the expected centuries true however late the test is run.
        const DateRange range = parseDateRange(text, QDate(2026, 12, 15));
        QCOMPARE(range.parsed, parsed);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

    // The way back from ISO dates to the text of a field. "withMonth" is false for education,
    // whose fields show years only.
    void dateRangeTexts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("withMonth");
        QTest::addColumn<QString>("text");
        QTest::newRow("months") << "2005-06" << "2006-08" << true << "06/05 - 08/06";
        QTest::newRow("days dropped") << "2019-04-01" << "2020-12-31" << true << "04/19 - 12/20";
        QTest::newRow("years only") << "2012" << "2014" << true << "12 - 14";
        QTest::newRow("education drops months") << "2010-10" << "2013-06" << false << "10 - 13";
        // An open end is written as "present" for a job but left as a bare dash where months are
        // not shown, as the next row has it. Both forms are read again as a range with an empty
        // end.
        QTest::newRow("still running") << "2019-04" << "" << true << "04/19 - present";
        QTest::newRow("still studying") << "2021" << "" << false << "21 -";
        // This text is shown but cannot be read back as a range: parseDateRange refuses a range
        // without a start. Such a field therefore depends on its typed text being kept.
        QTest::newRow("end only") << "" << "2006-08" << true << "- 08/06";
        QTest::newRow("nothing") << "" << "" << true << "";
        // Text that is no ISO date is put in as it stands, so a résumé that writes "Spring 2010"
        // keeps its wording.
        QTest::newRow("not ISO") << "Spring 2010" << "June 2012" << true << "Spring 2010 - June 2012";
    }
    void dateRangeTexts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, withMonth);
        QFETCH(QString, text);
        QCOMPARE(dateRangeText(start, end, withMonth), text);
    }

    // A date text that the dates do not give back exactly is kept as typed, beside the dates.
    void dateTextsKeptAsTyped_data()
    {
        // The typed text is kept only where it differs from the text that the dates would produce.
        // "06/05 - present" is produced exactly, so it needs no copy; "06/05 - now" has the same
        // dates but would come back as "present", so it does.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<bool>("keptAsTyped");
        QTest::newRow("canonical") << "06/05 - 08/06" << "2005-06" << false;
        QTest::newRow("present") << "06/05 - present" << "2005-06" << false;
        QTest::newRow("no spaces") << "06/05-08/06" << "2005-06" << true;
        QTest::newRow("now") << "06/05 - now" << "2005-06" << true;
        QTest::newRow("not a date") << "Summer 2003" << "" << true;
    }
    void dateTextsKeptAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, startDate);
        QFETCH(bool, keptAsTyped);
        MemoryDocument doc(cvKind());
        // Date2_edit belongs to the second job. Its dates are therefore looked for in work[1], and
        // its typed text under "priorEmploymentDates".
        doc.setText(FieldId::Date2_edit, typed);
        const QJsonObject root = QJsonDocument::fromJson(exportJson(doc)).object();
        QCOMPARE(root.value("work").toArray().at(1).toObject().value("startDate").toString(), startDate);
        QCOMPARE(root.value("meta").toObject().value("textsAsTyped").toObject().contains("priorEmploymentDates"),
                 keptAsTyped);
        MemoryDocument back(cvKind());
        QVERIFY(importJson(exportJson(doc), back).ok);
        // Whether the text was kept or made again from the dates, the field must show what was
        // typed.
        QCOMPARE(back.text(FieldId::Date2_edit), typed);
    }

    // --- text is placed whole ----------------------------------------------------------------------

    // MaxLength limits typing: the import places a text whole, as Open places a file's.
    void textIsPlacedWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        // 40 characters is the length that the first row tests as the limit of the name field; the
        // second row adds one more. Both must arrive complete.
        const QString x40 = QString(40, 'x');
        QTest::newRow("edit at its MaxLength")
            << ("{\"basics\": {\"name\": \"" + x40.toUtf8() + "\"}}") << int(FieldId::Name_edit) << QStringList(x40);
        QTest::newRow("edit one over")
            << ("{\"basics\": {\"name\": \"" + x40.toUtf8() + "y\"}}") << int(FieldId::Name_edit)
            << QStringList(x40 + "y");
        // 35 letters and three emoji are 38 characters for the reader but 41 UTF-16 units. Cutting
        // by units at 40 would split the last surrogate pair, so this row would show both a lost
        // character and a broken one.
        QTest::newRow("emoji in a name that fits as typed")
            << QByteArray("{\"basics\": {\"name\": \"" + QByteArray(35, 'n') + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"}}")
            << int(FieldId::Name_edit) << QStringList(QString(35, 'n') + QStringLiteral("\U0001F600\U0001F600\U0001F600"));
        QTest::newRow("date of birth's year")
            << QByteArray(R"({"meta": {"dateOfBirth": {"year": "19850"}}})") << int(FieldId::DOB_year_edit)
            << QStringList("19850");
        // Three lines whose total length is well above what the edits hold. None may be dropped or
        // shortened, and the line breaks inside the JSON text must become the memo's lines.
        QTest::newRow("memo over MaxLength, every line kept")
            << ("{\"references\": [{\"reference\": \"" + QByteArray(60, 'a') + "\\n" + QByteArray(60, 'b') +
                "\\nc\"}]}")
            << int(FieldId::Address1_memo) << QStringList({QString(60, 'a'), QString(60, 'b'), "c"});
        QTest::newRow("highlights")
            << ("{\"work\": [{\"highlights\": [\"" + QByteArray(399, 'h') + "\", \"kept\"]}]}") << int(FieldId::Job1_memo)
            << QStringList({"- " + QString(399, 'h'), "- kept"});
    }
    void textIsPlacedWhole()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(json, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.lines(FieldId(field)), lines);
        // A long text is not worth a notice: nothing was lost.
        QCOMPARE(importNoticeText(result), QString());
        // And its export is the JSON again.
        MemoryDocument back(cvKind());
        QVERIFY(importJson(exportJson(doc), back).ok);
        QCOMPARE(back.lines(FieldId(field)), lines);
    }

    void lineBreaksInASingleLineFieldBecomeSpaces()
    {
        MemoryDocument doc(cvKind());
        // A carriage return with a line feed counts as one break and gives one space, not two. The
        // three kinds of line end are mixed in one name to show that each is recognised.
        QVERIFY(importJson(R"({"basics": {"name": "Ann\nB.\r\nSmith\rJr"}})", doc).ok);
        QCOMPARE(doc.text(FieldId::Name_edit), QString("Ann B. Smith Jr"));
        // And a memo takes them all as line ends.
        QVERIFY(importJson(R"({"basics": {"summary": "a\r\nb\rc\nd\n"}})", doc).ok);
        // The line feed after "d" ends the last line and does not open an empty fifth one.
        QCOMPARE(doc.lines(FieldId::Profile_memo), QStringList({"a", "b", "c", "d"}));
        // Wherever they come from: a list's item, an entry, an A-level, a date. A highlight or an
        // entry's name stays one line, and so one highlight or entry when exported.
        MemoryDocument more(cvKind());
        // The empty first education entry keeps the second one in its place, so that its courses
        // go to the A-levels.
        QVERIFY(importJson(R"({"work": [{"highlights": ["a\nb", "c"]}],
                               "interests": [{"name": "d\r\ne"}],
                               "education": [{}, {"courses": ["f\ng"]}],
                               "meta": {"textsAsTyped": {"priorEmploymentDates": "h\ri"}}})", more).ok);
        // If the break inside the first highlight were kept, the memo would have a line "b"
        // without a mark, and the next export would move it to the summary. The same holds for the
        // interest, which would turn into two.
        QCOMPARE(more.lines(FieldId::Job1_memo), QStringList({"- a b", "- c"}));
        QCOMPARE(more.lines(FieldId::Interests_memo), QStringList({"d e"}));
        QCOMPARE(more.text(FieldId::Alevels_edit), QString("f g"));
        QCOMPARE(more.text(FieldId::Date2_edit), QString("h i"));
    }

    // Numbers too large for a whole number are written as they are, not cast.
    void largeNumbersAreTaken_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1e300") << QByteArray("1e300") << "1e+300";
        QTest::newRow("-1e300") << QByteArray("-1e300") << "-1e+300";
        QTest::newRow("1e19") << QByteArray("1e19") << "1e+19";
        // 1e16 is above 2 to the power of 53, from where a double no longer holds every whole
        // number. It is written in the exponent form and not as a row of digits.
        QTest::newRow("1e16") << QByteArray("1e16") << "1e+16";
        // The largest whole number below 2 to the power of 53, the last one for which the digits
        // are certain to be exact.
        QTest::newRow("below 2^53") << QByteArray("9007199254740991") << "9007199254740991";
        QTest::newRow("fraction") << QByteArray("-2.5") << "-2.5";
        // What a double cannot hold keeps the text it has in the file.
        QTest::newRow("30 digits") << QByteArray("123456789012345678901234567890") << "123456789012345678901234567890";
        // As a double this number would be rounded to a neighbour ending in 2 or 4. The field has
        // to show the digits from the file, which the parsed value alone no longer contains.
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << "9007199254740993";
        QTest::newRow("many decimals") << QByteArray("3.14159265358979323846") << "3.14159265358979323846";
        // 1.10 and 1.1 are the same number, so nothing is lost by the shorter form. The text of
        // the file is kept only where the double differs from it in value.
        QTest::newRow("the same number") << QByteArray("1.10") << "1.1";
    }
    void largeNumbersAreTaken()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, text);
        MemoryDocument doc(cvKind());
        // The number is put into the JSON without quotes, so it passes through the parser as a
        // number and not as a text.
        QVERIFY(importJson("{\"basics\": {\"phone\": " + number + "}}", doc).ok);
        QCOMPARE(doc.text(FieldId::Phone_edit), text);
    }

    void numbersAndNullsAreTaken()
    {
        MemoryDocument doc(cvKind());
        QVERIFY(importJson(R"({"basics": {"name": null, "phone": 1234567},
                               "education": [{"score": 3.75}], "meta": {"gcse": {"number": 9}}})", doc).ok);
        // A null is taken like a missing value: the field stays empty, and the import does not
        // refuse the file.
        QCOMPARE(doc.text(FieldId::Name_edit), QString());
        QCOMPARE(doc.text(FieldId::Phone_edit), QString("1234567"));
        QCOMPARE(doc.text(FieldId::DegreeGrade_edit), QString("3.75"));
        QCOMPARE(doc.text(FieldId::GCSE_edit), QString("9"));
    }

    void byteOrderMarkIsPassedOver()
    {
        MemoryDocument doc(cvKind());
        // The three bytes in front are the byte order mark in UTF-8. Left in place, the JSON
        // parser would stop at the first of them.
        QVERIFY(importJson("\xEF\xBB\xBF{\"basics\": {\"name\": \"Ann\"}}", doc).ok);
        QCOMPARE(doc.text(FieldId::Name_edit), QString("Ann"));
    }

    // --- bad input ---------------------------------------------------------------------------------

    void badInputChangesNothing_data()
    {
        // The rows go through the stages in which a file can fail: nothing in it, not JSON, JSON
        // of another kind, and a known part with the wrong type. The whole message is compared, so
        // its wording and the place it names are both fixed.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty file") << QByteArray() << "it is empty";
        QTest::newRow("blank lines") << QByteArray("\r\n  \n") << "it is empty";
        QTest::newRow("plain text") << QByteArray("Dear reader,\nthis is no CV.\n")
                                    << "it is not JSON (illegal value at line 1, column 1)";
        QTest::newRow("a CV file") << readBytes(fixture("cvfile/example.rsq"))
                                   << "it is not JSON (illegal value at line 1, column 1)";
        // The position is that of the closing brace: in the second line the comma stands in column
        // 25 and the brace in column 26.
        QTest::newRow("comma before a brace") << QByteArray("{\n  \"basics\": {\"name\": \"x\",}\n}")
                                              << "it is not JSON (object is missing after a comma at line 2, column 26)";
        // Both letters of the name take two bytes in UTF-8. The x is the 26th character but the
        // 28th byte, so the expected column shows that characters are counted.
        QTest::newRow("column counts characters") << QByteArray("{\"basics\": {\"name\": \"\xC5\x81\xC3\xB3\" x}}")
                                                  << "it is not JSON (unterminated object at line 1, column 26)";
        QTest::newRow("at a character of two bytes") << QByteArray("[\"\xC5\x81\xC3\xB3\", \xC5\x81]")
                                                     << "it is not JSON (illegal number at line 1, column 8)";
        QTest::newRow("no colon") << QByteArray("{\"basics\" {}}")
                                  << "it is not JSON (missing name separator at line 1, column 11)";
        QTest::newRow("cut short") << QByteArray("{\n\"work\": [\n{\"name\": \"A\"}")
                                   << "it is not JSON (unterminated array at line 3, column 13)";
        // A lone E9 byte is é in Latin-1 but not valid UTF-8. The 21 characters before it are
        // plain ASCII, so the column is 22 however they are counted.
        QTest::newRow("not UTF-8") << QByteArray("{\"basics\": {\"name\": \"\xE9\"}}")
                                   << "it is not JSON (invalid UTF8 string at line 1, column 22)";
        QTest::newRow("a list") << QByteArray("[{\"basics\": {}}]") << "it holds a list, where a JSON Resume has an object";
        QTest::newRow("a number") << QByteArray("42") << "it is not JSON (illegal value at line 1, column 1)";
        // Valid JSON with an object at the top, but without a single known part. It has to be
        // refused, as importing it would look like a success that filled nothing.
        QTest::newRow("another object")
            << QByteArray("{\"name\": \"resmora\", \"version\": \"1.0\"}")
            << "it is JSON, but not a JSON Resume: it has none of the parts \"basics\", \"work\", \"education\" and the others";
        QTest::newRow("another schema") << QByteArray("{\"$schema\": \"http://json-schema.org/draft-07/schema#\"}")
            << "it is JSON, but not a JSON Resume: it has none of the parts \"basics\", \"work\", \"education\" and the others";
        QTest::newRow("basics a text") << QByteArray("{\"basics\": \"Ann\"}")
                                       << "\"basics\" is a text, where a JSON Resume has an object";
        QTest::newRow("work an object") << QByteArray("{\"work\": {\"name\": \"A\"}}")
                                        << "\"work\" is an object, where a JSON Resume has a list";
        // The path in the message includes the index, counted from 0, so the user can find the
        // third job among the others.
        QTest::newRow("a job a number") << QByteArray("{\"work\": [{}, {}, 7]}")
                                        << "\"work[2]\" is a number, where a JSON Resume has an object";
        QTest::newRow("highlights a text") << QByteArray("{\"work\": [{\"highlights\": \"x\"}]}")
                                           << "\"work[0].highlights\" is a text, where a JSON Resume has a list";
        QTest::newRow("a course an object") << QByteArray("{\"education\": [{}, {\"courses\": [\"a\", {}]}]}")
                                            << "\"education[1].courses[1]\" is an object, where a JSON Resume has a text";
        QTest::newRow("name true") << QByteArray("{\"basics\": {\"name\": true}}")
                                   << "\"basics.name\" is true or false, where a JSON Resume has a text";
        QTest::newRow("location a list") << QByteArray("{\"basics\": {\"location\": []}}")
                                         << "\"basics.location\" is a list, where a JSON Resume has an object";
        QTest::newRow("keywords a text") << QByteArray("{\"skills\": [{\"name\": \"C\", \"keywords\": \"x\"}]}")
                                         << "\"skills[0].keywords\" is a text, where a JSON Resume has a list";
        // The length has to be given: built from the literal alone, the array would end at the
        // NUL. The 22 characters before it make the NUL column 23.
        QTest::newRow("raw NUL in a text") << QByteArray("{\"basics\": {\"name\": \"A\0B\"}}", 27)
                                           << "it holds a NUL character at line 1, column 23, which JSON does not allow";
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE{\0}\0", 6)
                                              << "it is UTF-16 text, and JSON Resume files are UTF-8";
        // No byte order mark here, so the encoding has to be recognised by where the zero bytes
        // stand. The lengths are given in these rows too, as the text ends in or contains zero
        // bytes.
        QTest::newRow("UTF-16 big-endian") << QByteArray("\0{\0}", 4) << "it is UTF-16 text, and JSON Resume files are UTF-8";
        QTest::newRow("UTF-32") << QByteArray("{\0\0\0}\0\0\0", 8) << "it is UTF-32 text, and JSON Resume files are UTF-8";
        QTest::newRow("texts as typed a list") << QByteArray("{\"meta\": {\"textsAsTyped\": []}}")
                                               << "\"meta.textsAsTyped\" is a list, where a JSON Resume has an object";
    }
    void badInputChangesNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // The import is given a document that is already filled, because an empty one could not
        // show that fields were cleared. The input has to be checked completely before the first
        // field is written.
        MemoryDocument doc = documentOf(readBytes(fixture("cvfile/example.rsq")));
        const QByteArray before = cvFileOf(doc);
        const ImportResult result = importJson(json, doc);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QCOMPARE(cvFileOf(doc), before);
    }

    // Damaged JSON Resumes, made from the fixtures by a seeded random run: each is either refused
    // with a reason, or imported into a document whose export imports and exports the same again.
    void damagedInputIsRefusedOrRoundTrips_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("foreign") << "jsonresume/foreign.json";
        QTest::newRow("dates, items and empty lines") << "jsonresume/full.json";
    }
    void damagedInputIsRefusedOrRoundTrips()
    {
        QFETCH(QString, json);
        const QByteArray original = readBytes(fixture(json));
        // The seed is fixed, so each run makes the same damaged files and a failure can be
        // repeated. Changing the order or the number of the random calls changes all the cases
        // after that point.
        QRandomGenerator random(15);
        // Mostly single characters of JSON syntax, which upset the structure, with some whole
        // values among them, which can leave the JSON valid and put an unexpected type in some
        // place.
        const QByteArray pieces[] = {"\"", ",", "[", "]", "{", "}", ":", "null", "7", "\\n", "\"2019-04\"", "\xC5\x81"};
        // Counts the refusals so that the end of the test can ask for both outcomes. If all files
        // were refused, the round trip below would not have been tried once; if none were, the
        // damage would have been harmless.
        int refused = 0;
        for (int round = 0; round < 1500; ++round) {
            QByteArray damaged = original;
            for (int k = 0, n = 1 + random.bounded(3); k < n; ++k) {
                // bounded() needs a positive limit, so the text must not become empty. Three
                // changes of at most 8 removed bytes take away 24 at the most, far less than a
                // fixture holds.
                const int at = random.bounded(int(damaged.size()));
                switch (random.bounded(3)) {
                case 0: damaged.remove(at, 1 + random.bounded(8)); break;
                case 1: damaged.insert(at, pieces[random.bounded(int(std::size(pieces)))]); break;
                // Any byte value may come up, including NUL and bytes that make the UTF-8 invalid,
                // so the checks of the encoding are reached as well.
                default: damaged[at] = char(random.bounded(256)); break;
                }
            }
            MemoryDocument doc(cvKind());
            const ImportResult result = importJson(damaged, doc);
            if (!result.ok) {
                QVERIFY(!result.error.isEmpty());
                ++refused;
                continue;
            }
            // The comparison starts at the first export and not at the damaged file, whose unknown
            // or misplaced values may rightly have been left out. From the first export on nothing
            // more may be lost.
            const QByteArray exported = exportJson(doc);
            MemoryDocument again(cvKind());
            const ImportResult second = importJson(exported, again);
            QVERIFY2(second.ok, qPrintable(second.error));
            QCOMPARE(importNoticeText(second), QString());
            QCOMPARE(exportJson(again), exported);
        }
        // Both ways were taken.
        QVERIFY(refused > 0 && refused < 1500);
    }

    void messages()
    {
        QCOMPARE(importErrorText("cv.json", "it holds a list, where a JSON Resume has an object"),
                 QString("The file \"cv.json\" cannot be imported: it holds a list, where a JSON Resume has an object."));
        ImportResult result;
        QCOMPARE(importNoticeText(result), QString());
        result.notImportedParts = QStringList({"2 languages", "1 project", "3 publications"});
        // The parts are joined with commas and closed with a full stop. An empty result gives no
        // text at all, which is how the other tests recognise an import with nothing to tell.
        QCOMPARE(importNoticeText(result), QString("Not imported: 2 languages, 1 project, 3 publications."));
        // The details list each value, a line each, its line breaks written "\n"; a box takes the
        // first few.
        result.notImported = {{"basics.label", "Teacher"}, {"languages[0].language", "Irish"}, {"meta.note", "a\nb"}};
        QCOMPARE(importDetailsText(result),
                 QString("basics.label: Teacher\nlanguages[0].language: Irish\nmeta.note: a\\nb"));
        // The second argument limits the number of values listed. Three values with a limit of 1
        // leave two for the closing line.
        QCOMPARE(importDetailsText(result, 1), QString("basics.label: Teacher\nand 2 more values"));
        result.charactersChanged = true;
        QCOMPARE(importNoticeText(result),
                 QString("Not imported: 2 languages, 1 project, 3 publications.\nCharacters that the fields cannot "
                         "hold were left out, and line separators became line breaks."));
    }

    // Dates that their fields show shorter than the file gives them are counted, a line of the
    // notice for each kind; whole dates, and dates as typed, are not.
    void shortenedDatesTold_data()
    {
        // The two numbers are those of the dates that lost their day and of those that lost their
        // month. A date belongs to one of them at most: in an education entry "2010-10-01" counts
        // only as shown to the year.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<QString>("field");   // Date1_edit's or HighDate_edit's text
        QTest::newRow("job with days") << QByteArray(R"({"work": [{"name": "Shop", "startDate": "2019-03-31",
            "endDate": "2020-01-15"}]})") << 2 << 0 << "03/19 - 01/20";
        QTest::newRow("job to the month") << QByteArray(R"({"work": [{"name": "Shop", "startDate": "2019-03",
            "endDate": "2020-01"}]})") << 0 << 0 << "03/19 - 01/20";
        // Only dates that are there count. The job has a start with a day and no end, so the
        // number is 1, although the field shows a range.
        QTest::newRow("job still running") << QByteArray(R"({"work": [{"name": "Shop", "startDate": "2019-03-31"}]})")
                                           << 1 << 0 << "03/19 - present";
        // Education fields show years, so both dates lose something: one its month and day, the
        // other its month. That makes two dates shown to the year and none to the month.
        QTest::newRow("education with a day") << QByteArray(R"({"education": [{"institution": "York University",
            "studyType": "BSc", "startDate": "2010-10-01", "endDate": "2013-06"}]})") << 0 << 2 << "10 - 13";
        QTest::newRow("education in years") << QByteArray(R"({"education": [{"institution": "York University",
            "studyType": "BSc", "startDate": "2010", "endDate": "2013"}]})") << 0 << 0 << "10 - 13";
        // The third job goes to a memo, where its dates stand on a labelled line. They are counted
        // like those of the job columns; the empty "field" leaves out the check of an edit.
        QTest::newRow("other job with days") << QByteArray(R"({"work": [{"name": "A"}, {"name": "B"},
            {"name": "Cafe", "startDate": "2015-06-01", "endDate": "2016-06-30"}]})") << 2 << 0 << "";
        // The typed text takes the place of the dates in the field. What the user sees was not
        // shortened from the date, so there is nothing to count.
        QTest::newRow("as typed") << QByteArray(R"({"work": [{"name": "Shop", "startDate": "2019-03-31"}],
            "meta": {"textsAsTyped": {"mostRecentEmploymentDates": "Spring 2019"}}})") << 0 << 0 << "Spring 2019";
        QTest::newRow("no ISO date") << QByteArray(R"({"work": [{"name": "Shop", "startDate": "March 2019"}]})")
                                     << 0 << 0 << "March 2019 - present";
    }
    void shortenedDatesTold()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, toMonth);
        QFETCH(int, toYear);
        QFETCH(QString, field);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(json, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.datesToMonth, toMonth);
        QCOMPARE(result.datesToYear, toYear);
        // Decides by the JSON which edit to look at: rows with an education entry fill
        // HighDate_edit, the others Date1_edit.
        if (!field.isEmpty())
            QCOMPARE(json.contains("education") ? doc.text(FieldId::HighDate_edit) : doc.text(FieldId::Date1_edit), field);
        const QStringList notice = importNoticeText(result).split('\n');
        QCOMPARE(notice.contains(QStringLiteral("Dates shown to the month: %1").arg(toMonth)), toMonth > 0);
        QCOMPARE(notice.contains(QStringLiteral("Dates shown to the year: %1").arg(toYear)), toYear > 0);
        // The two checks above look for exact lines. This one also rules out a further line about
        // dates, for instance one with a count of 0.
        QCOMPARE(notice.filter("Dates shown").size(), int(toMonth > 0) + int(toYear > 0));
    }

    // The blank lines between a later job's paragraphs stay in the Other Employment memo, as the
    // label alone, and the export gives the summary back as it was.
    void blankLinesOfOtherJobsKept_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("kept"); // the summary after import and export
        QTest::addColumn<int>("blanks");   // lines of the label alone in the memo
        QTest::newRow("two paragraphs") << "Served customers.\n\nRan the till." << "Served customers.\n\nRan the till."
                                        << 1;
        QTest::newRow("two blank lines") << "One.\n\n\nTwo." << "One.\n\n\nTwo." << 2;
        // Blank lines at the start and the end are dropped and only those between paragraphs are
        // kept. This is the row where the exported summary differs from the imported one.
        QTest::newRow("blank lines around") << "\nOnly one.\n\n" << "Only one." << 0;
        QTest::newRow("no blank line") << "One.\nTwo." << "One.\nTwo." << 0;
    }
    void blankLinesOfOtherJobsKept()
    {
        QFETCH(QString, summary);
        QFETCH(QString, kept);
        QFETCH(int, blanks);
        QJsonObject third{{"name", "Cafe"}, {"position", "Waiter"}, {"summary", summary}};
        // Two short jobs stand in front to take up the job columns, so the third goes to the Other
        // Employment memo. It is index 2 again in the export.
        const QJsonObject root{{"work", QJsonArray{QJsonObject{{"name", "A"}}, QJsonObject{{"name", "B"}}, third}}};
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(QJsonDocument(root).toJson(), doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString memo = doc.text(FieldId::Other_memo);
        // Counts the lines that are the label and nothing else. "One.\n\n\nTwo." has two blank
        // lines and must give two of them; a line with text after the label does not match.
        QCOMPARE(memo.split('\n').count("Summary:"), blanks);
        const QJsonObject back = QJsonDocument::fromJson(exportJson(doc)).object();
        QCOMPARE(back.value("work").toArray().at(2).toObject().value("summary").toString(), kept);
    }

    // --- wrapped memo lines ------------------------------------------------------------------------

    // A CV file holds a memo's displayed lines; a line that ends in a space runs on into the next.
    void wrappedMemoLinesBecomeOneEntry_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("entries");
        using enum FieldId;
        // The first two lines end in a space and so run on, which makes the first three lines one
        // paragraph. "room tidy." has no space at its end, and the fourth line starts anew.
        const QStringList wrapped = {"Served customers on the ", "shop floor, kept the stock ", "room tidy.",
                                     "Ordered supplies."};
        const QStringList joined = {"Served customers on the shop floor, kept the stock room tidy.", "Ordered supplies."};
        for (FieldId id : {Job1_memo, Job2_memo, Studied_memo, Computer_memo, Interests_memo, Positions_memo, Other_memo})
            QTest::addRow("%s", fieldDef(id).control) << int(id) << wrapped << joined;
        // The last line also ends in a space but has nothing to run on into. The space is dropped,
        // so it does not become part of the entry.
        QTest::newRow("last line ends in a space") << int(Job1_memo) << QStringList({"a ", "b "}) << QStringList("a b");
        // A line of spaces ends in a space like any other, so it runs on into "b" and gives it two
        // leading spaces. It does not count as an empty line.
        QTest::newRow("spaces only") << int(Job1_memo) << QStringList({"a", "  ", "b"}) << QStringList({"a", "  b"});
        // "a " runs on into the empty line, which adds nothing and ends the paragraph. Without
        // that, "a" and "b" would be one interest.
        QTest::newRow("empty line ends an entry") << int(Interests_memo) << QStringList({"a ", "", "b"})
                                                 << QStringList({"a", "b"});
        QTest::newRow("no wrap") << int(Job1_memo) << QStringList({"a", "b"}) << QStringList({"a", "b"});
    }
    void wrappedMemoLinesBecomeOneEntry()
    {
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, entries);
        MemoryDocument doc(cvKind());
        for (const QString &line : lines)
            doc.appendLine(FieldId(field), line);
        QCOMPARE(exportedList(doc, FieldId(field)), entries);
        checkRoundTrip(doc, "wrapped lines");
    }

    // --- the export reads as Open reads ------------------------------------------------------------

    void exportRefusesWhatOpenRefuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // Each repetition of the tag collects every line after it.
        QTest::newRow("repeated tag lines") << QByteArray("<01>\r\n").repeated(20000) << Limits::openGrowsTooLargeText();
        // The limit counts the whole file: the tag line's six bytes come on top of content that
        // alone reaches the limit.
        QTest::newRow("over 1 MB") << QByteArray("<01>\r\n") + QByteArray(Limits::MaxFileBytes, 'x')
                                   << Limits::openTooLargeText();
        // One character more than the longest run that is allowed, so the row tests the limit
        // itself. It uses the constant and follows when that is changed.
        QTest::newRow("a word longer than a field takes")
            << "<03>\r\n" + QByteArray(Limits::MaxUnbrokenRun + 1, 'x') + "\r\n" << Limits::openRunTooLongText();
        // 769 is the number of the combining acute accent. The references are short in the file
        // but become a run of marks on a single letter, which only shows once they are resolved.
        QTest::newRow("a letter with too many accents")
            << "<03>\r\na" + QByteArray("&#769;").repeated(Limits::MaxCombiningRun + 1) + "\r\n"
            << Limits::openRunTooLongText();
    }
    void exportRefusesWhatOpenRefuses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("big.rsq"), file));
        QString messages;
        QTextStream err(&messages);
        // A refusal has the exit code 1 and one line on the error stream, and the target file is
        // not created. The second half runs the same input through the overload that writes to an
        // open device, where nothing may have been written either.
        QCOMPARE(exportJsonCommand(dir.filePath("big.rsq"), dir.filePath("cv.json"), err), 1);
        QCOMPARE(messages, "resmora: " + message + "\n");
        QVERIFY(!QFile::exists(dir.filePath("cv.json")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The stream appends to this string, so it is emptied before the second command; otherwise
        // the comparison would see both messages.
        messages.clear();
        QCOMPARE(exportJsonCommand(dir.filePath("big.rsq"), buffer, err), 1);
        QCOMPARE(messages, "resmora: " + message + "\n");
        QCOMPARE(buffer.data(), QByteArray());
    }

    void exportRefusesAFileWithoutATag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("json");
        QTest::newRow("a JSON Resume") << "cv.json" << QByteArray("{\"basics\": {\"name\": \"Ann\"}}\n") << true;
        // The name ends like a CV file's, so the file can only be recognised as JSON by its text,
        // with the spaces in front passed over.
        QTest::newRow("JSON by its text") << "cv.rsq" << QByteArray("  [1, 2]\n") << true;
        QTest::newRow("empty") << "cv.rsq" << QByteArray() << false;
        // The literal is split after the first byte because a hexadecimal escape takes all the hex
        // digits that follow, and E is one. The length is given because the last byte is NUL.
        QTest::newRow("binary") << "cv.rsq" << QByteArray("\x7f" "ELF\x02\x01\x01\x00", 8) << false;
    }
    void exportRefusesAFileWithoutATag()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, json);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(name), bytes));
        QString messages;
        QTextStream err(&messages);
        QCOMPARE(exportJsonCommand(dir.filePath(name), dir.filePath("out.json"), err), 1);
        QCOMPARE(messages, "resmora: " + CVFormat::notCVText(dir.filePath(name), json) + "\n");
        QVERIFY(!QFile::exists(dir.filePath("out.json")));
    }

    // Output that does not reach its destination is a failure, though the write was buffered.
    void exportToAFullDeviceFails()
    {
        // /dev/full can be opened but fails each write for lack of space. QFile buffers small
        // writes, so the failure comes to light only when the buffer is flushed, and the command
        // has to check that before it reports success. Systems without the device skip the test.
        QFile full("/dev/full");
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full");
        QString messages;
        QTextStream err(&messages);
        QCOMPARE(exportJsonCommand(fixture("cvfile/example.rsq"), full, err), 1);
        QVERIFY2(messages.startsWith("resmora: cannot write the JSON"), qPrintable(messages));
    }

    // --- two-digit years ---------------------------------------------------------------------------

    void twoDigitYears_data()
    {
        // A two-digit year means the latest century that keeps the date out of the future and the
        // end not before the start. Each row gives the day it is judged from, since the same text
        // can mean another century a month later.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QDate today(2026, 12, 15);
        QTest::newRow("48 - 52") << "48 - 52" << today << true << "1948" << "1952";
        QTest::newRow("05 - 06") << "05 - 06" << today << true << "2005" << "2006";
        QTest::newRow("across 2000") << "97 - 03" << today << true << "1997" << "2003";
        // The current month still counts as past: 12/26 read in December 2026 is 2026. In the next
        // row 01/27 is one month ahead, which is enough to put it in 1927.
        QTest::newRow("this month") << "12/26 - present" << today << true << "2026-12" << "";
        QTest::newRow("next month is 1927") << "01/27" << today << true << "1927-01" << "";
        QTest::newRow("next year is 1927") << "27 - 30" << today << true << "1927" << "1930";
        // 1930 is the only year for the start that is not in the future, and no year ending in 29
        // lies between it and the current day. The text is refused instead of being given an end
        // before its start.
        QTest::newRow("end before start in any century") << "30 - 29" << today << false << "" << "";
        // Four digits are taken as they are, and only the end has to be found: 2005 comes after
        // 1990 and is past.
        QTest::newRow("end chosen after a four-digit start") << "1990 - 05" << today << true << "1990" << "2005";
        // 2003 would lie before the start and 2103 in the future, so there is no year for the end.
        QTest::newRow("two-digit end before a four-digit start") << "2005 - 03" << today << false << "" << "";
        // Both dates fall close to the day given, and by its month they are just past: February
        // 2026 is before 1 March 2026.
        QTest::newRow("months decide") << "11/25 - 02/26" << QDate(2026, 3, 1) << true << "2025-11" << "2026-02";
        QTest::newRow("an end a month ahead: a century back")
            << "11/25 - 04/26" << QDate(2026, 3, 1) << true << "1925-11" << "1926-04";
        // November 2026 is in the future, so the start would be 1926-11. An end in April 1926 lies
        // before that and one in April 2026 is still ahead, so the pair has no solution.
        QTest::newRow("no century fits") << "11/26 - 04/26" << QDate(2026, 3, 1) << false << "" << "";
        // The rule about the future applies to two-digit years only. A year written out is what
        // the user meant.
        QTest::newRow("four digits stay") << "2030 - 2031" << today << true << "2030" << "2031";
    }
    void twoDigitYears()
    {
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(bool, parsed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const DateRange range = parseDateRange(text, today);
        QCOMPARE(range.parsed, parsed);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

    void undecidedYearsKeptAsTyped()
    {
        MemoryDocument doc(cvKind());
        doc.setText(FieldId::Date1_edit, "01/48 - 01/52");
        // This is the refused pair from the rows above. The document shows both outcomes side by
        // side: the first job gets its dates, the second gets none and keeps its text under
        // "meta".
        doc.setText(FieldId::Date2_edit, "30 - 29");
        const QJsonObject root = rootOf(doc);
        const QJsonArray work = root["work"].toArray();
        QCOMPARE(work.at(0).toObject()["startDate"].toString(), QString("1948-01"));
        QCOMPARE(work.at(0).toObject()["endDate"].toString(), QString("1952-01"));
        QVERIFY(!work.at(1).toObject().contains("startDate"));
        QCOMPARE(root["meta"].toObject()["textsAsTyped"].toObject()["priorEmploymentDates"].toString(), QString("30 - 29"));
        checkRoundTrip(doc, "years");
    }

    // --- contact details ---------------------------------------------------------------------------

    void contactDetailsAreAddressLines_data()
    {
        // The five columns are the memo's lines and the four places they go to. Whatever is not
        // recognised as a contact detail has to stay in the location's address, so that no line
        // disappears.
        QTest::addColumn<QStringList>("address");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("profiles");
        QTest::newRow("all of them")
            << QStringList({"1 High St", "Leeds", "E-mail: ann@example.org", "Web: https://ann.example.org",
                            "GitHub: https://github.com/ann", "LinkedIn: https://linkedin.com/in/ann"})
            << "1 High St\nLeeds" << "ann@example.org" << "https://ann.example.org"
            << QStringList({"GitHub https://github.com/ann", "LinkedIn https://linkedin.com/in/ann"});
        // There is only one place for an e-mail address. The last such line fills it, and the
        // earlier one stays in the address as ordinary text, label included.
        QTest::newRow("the last e-mail; an earlier one stays")
            << QStringList({"E-mail: old@example.org", "Flat 1", "E-mail: new@example.org"}) << "E-mail: old@example.org\nFlat 1"
            << "new@example.org" << "" << QStringList();
        // A saved memo keeps its displayed lines: a contact line wrapped at its space is found whole.
        QTest::newRow("wrapped at the space")
            << QStringList({"Flat 1", "E-mail: ", "siobhan.obriain@example.ie", "LinkedIn: ", "https://linkedin.com/in/s"})
            << "Flat 1" << "siobhan.obriain@example.ie" << "" << QStringList("LinkedIn https://linkedin.com/in/s");
        // With the contact line taken out, the two spaces after "Flat 1" end the address. They are
        // dropped, although a space at the end otherwise marks a line that runs on.
        QTest::newRow("the address's trailing spaces go with its contacts")
            << QStringList({"E-mail: a@b.c", "Flat 1  "}) << "Flat 1" << "a@b.c" << "" << QStringList();
        // The address is written as its paragraphs: the wrapped line runs on.
        QTest::newRow("a line running on is no contact line")
            << QStringList({"Flat 1 ", "E-mail: a@b.c"}) << "Flat 1 E-mail: a@b.c" << "" << "" << QStringList();
        QTest::newRow("not an address of its kind")
            << QStringList({"E-mail: none", "Web: www.example.org", "Phone: 0113 496 0000", "Note: see https://x.org"})
            << "E-mail: none\nWeb: www.example.org\nPhone: 0113 496 0000\nNote: see https://x.org" << "" << ""
            << QStringList();
    }
    void contactDetailsAreAddressLines()
    {
        QFETCH(QStringList, address);
        QFETCH(QString, location);
        QFETCH(QString, email);
        QFETCH(QString, url);
        QFETCH(QStringList, profiles);
        MemoryDocument doc(cvKind());
        for (const QString &line : address)
            doc.appendLine(FieldId::Address_memo, line);
        const QJsonObject basics = rootOf(doc)["basics"].toObject();
        QCOMPARE(basics["location"].toObject()["address"].toString(), location);
        QCOMPARE(basics["email"].toString(), email);
        QCOMPARE(basics["url"].toString(), url);
        QStringList found;
        // Each profile becomes one string of its network and its address, so that a pair put
        // together wrongly or in another order shows in the comparison of the lists.
        for (const QJsonValue &p : basics["profiles"].toArray())
            found << p.toObject()["network"].toString() + " " + p.toObject()["url"].toString();
        QCOMPARE(found, profiles);
        checkRoundTrip(doc, "contacts");
    }

    // Résumés shaped as other programs write them: what has a place arrives, the rest is counted.
    void realResumes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("address");
        QTest::addColumn<QString>("degree");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QStringList>("notImported");
        // "address" also shows the order of the lines: the location on one line, then e-mail, web
        // address and profiles. The last column has the counts by kind, with whatever has no kind
        // of its own as "other value".
        QTest::newRow("developer") << "jsonresume/resume-developer.json"
            << QStringList({"22 Mill Street, Manchester, Greater Manchester, M4 6AB, GB", "E-mail: kwame@example.com",
                            "Web: https://kwame.example.com", "GitHub: https://github.com/kmensah",
                            "LinkedIn: https://www.linkedin.com/in/kwame-ml"})
            << "Bachelor" << "Sandbrook Academy"
            << QStringList({"1 title", "1 picture", "2 languages", "1 project", "1 publication", "1 certificate",
                            "1 other value"});
        QTest::newRow("teacher") << "jsonresume/resume-teacher.json"
            << QStringList({"Galway, IE", "E-mail: siobhan.obriain@example.ie", "Twitter: https://twitter.com/msobriain",
                            "Mastodon: @sob@example.social"})
            << "Master of Education" << "Coláiste Iognáid"
            << QStringList({"1 title", "1 education entry", "3 languages", "1 project", "3 publications",
                            "2 other values"});
        QTest::newRow("foreign") << "jsonresume/foreign.json"
            << QStringList({"Flat 2, 14 Heron Lane, York, YO10 5DD, GB", "E-mail: renee@example.org",
                            "Web: https://example.org/renee", "Mastodon: https://example.social/@renee"})
            << "BSc (Hons)" << "Hillside Sixth Form College"
            << QStringList({"1 title", "1 education entry", "1 reference", "1 language"});
    }
    void realResumes()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, address);
        QFETCH(QString, degree);
        QFETCH(QString, school);
        QFETCH(QStringList, notImported);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(readBytes(fixture(json)), doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.lines(FieldId::Address_memo), address);
        QCOMPARE(doc.text(FieldId::Degree_edit), degree);
        QCOMPARE(doc.text(FieldId::School_edit), school);
        QCOMPARE(result.notImportedParts, notImported);
        QVERIFY(!result.charactersChanged);
        // The e-mail, web address and profiles with an address come back in their places.
        const QJsonObject original = QJsonDocument::fromJson(readBytes(fixture(json))).object()["basics"].toObject();
        const QJsonObject basics = rootOf(doc)["basics"].toObject();
        // Compares the JSON values themselves. A key that the original does not have is undefined
        // and must be undefined in the export as well, so no empty text may be written for it.
        QCOMPARE(basics["email"], original["email"]);
        QCOMPARE(basics["url"], original["url"]);
        QStringList urls;
        // Collects only the profiles with an https address, since a line with nothing but a user
        // name is exported as address text. The order of the remaining ones must be kept.
        for (const QJsonValue &p : original["profiles"].toArray())
            if (p.toObject()["url"].toString().startsWith("https://"))
                urls << p.toObject()["url"].toString();
        QStringList back;
        for (const QJsonValue &p : basics["profiles"].toArray())
            back << p.toObject()["url"].toString();
        QCOMPARE(back, urls);
        checkRoundTrip(doc, "real resume");
    }

    // Résumés shaped as people publish them: the schema's own sample, one written before 1.0 (its
    // "company", "website", "gpa"), one of many jobs. Every value is placed or named; what came in as
    // an award, volunteer work, a job or a keyword goes out as one; the export comes back the same.
    void publishedResumes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("notImported");
        QTest::newRow("sample") << "jsonresume/published/sample-style.json"
            << QStringList({"1 title", "1 language", "1 project", "1 publication", "5 other values"});
        QTest::newRow("before 1.0") << "jsonresume/published/pre-1.0.json"
            << QStringList({"1 title", "1 picture"});
        QTest::newRow("many jobs") << "jsonresume/published/many-jobs.json"
            << QStringList({"1 title", "2 other values"});
    }
    void publishedResumes()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, notImported);
        const QByteArray bytes = readBytes(fixture(json));
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(bytes, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Checks the values in general, by the file's own content, so a new résumé can be added to
        // the rows without a list of its values. The helper cannot end this test when it fails,
        // which is why the failure is asked for right after it.
        checkEveryValuePlacedOrNamed(bytes, doc, result);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(result.notImportedParts, notImported);
        // Notes are about keys given twice. None of these files has any, so the list must be
        // empty.
        QCOMPARE(result.notes, QStringList());
        // Compares the input with the export, not with the document, because the kind of an entry
        // can be seen in the JSON by the array it stands in.
        checkKindsKept(QJsonDocument::fromJson(bytes).object(), rootOf(doc));
        if (QTest::currentTestFailed())
            return;
        checkRoundTrip(doc, "published resume");
    }

    void publishedResumesWhereAPersonWouldLook()
    {
        using enum FieldId;
        // Three documents are filled side by side and then looked at one after the other. All
        // three imports have to succeed before any field is worth comparing.
        MemoryDocument sample(cvKind()), old(cvKind()), many(cvKind());
        const ImportResult s = importJson(readBytes(fixture("jsonresume/published/sample-style.json")), sample);
        const ImportResult o = importJson(readBytes(fixture("jsonresume/published/pre-1.0.json")), old);
        const ImportResult m = importJson(readBytes(fixture("jsonresume/published/many-jobs.json")), many);
        QVERIFY(s.ok && o.ok && m.ok);
        // A profile whose address is only the site's keeps its username; the address is named.
        QVERIFY(sample.lines(Address_memo).contains("Twitter: quietcompiler"));
        // A value can be placed in part: the profile's user name has its line, while its address
        // is listed with its path and text so that the user still learns of it.
        QVERIFY(s.notImported.contains(Leftover{"basics.profiles[0].url", "https://www.twitter.com"}));
        QCOMPARE(sample.lines(Positions_memo),
                 QStringList({"Teacher", "Organisation: Code for Kids", "Dates: 01/2012 - 01/2013",
                              "Web: https://codeforkids.example.org/", "Summary: Taught programming to children on Saturdays.",
                              "Highlight: Ran a class of twenty", "Award: Digital Compression Pioneer Award",
                              "Awarder: Techcrunch", "Date: 11/2014", "Summary: There is no spoon."}));
        // A list of keywords is joined into one labelled line. The next line without a label,
        // "Compression", starts a new skill.
        QCOMPARE(sample.lines(Computer_memo),
                 QStringList({"Web Development", "Level: Master", "Keywords: HTML, CSS, JavaScript", "Compression",
                              "Level: Master", "Keywords: Mpeg, MP4, GIF"}));
        // Before 1.0: the company, the web address and the grade under their old keys.
        QCOMPARE(old.text(Experience_Name1_edit), QString("Nimbus Hosting"));
        // The order inside a job's memo is fixed: first the summary, then the labelled details,
        // then the highlights as list items. An export reads them back from that order.
        QCOMPARE(old.lines(Job1_memo), QStringList({"On-call lead for 400 servers.", "Web: https://nimbus.example",
                                                    "- Halved pages per week", "- Wrote the incident handbook"}));
        QVERIFY(old.lines(Address_memo).contains("Web: https://maren.example.net"));
        QVERIFY(old.lines(Address_memo).contains("Mastodon: maren@fosstodon.example"));
        QCOMPARE(old.text(DegreeGrade_edit), QString("4.5"));
        // Jobs 3 on are whole in other employment; a name that reads as a label keeps its label.
        QCOMPARE(old.lines(Other_memo),
                 QStringList({"Printworks", "Position: Junior Administrator", "Dates: 09/2012 - 05/2015",
                              "Summary: Looked after the print farm.", "Highlight: Automated backups",
                              "Highlight: Replaced the mail server", "Highlight: Taught staff to use the wiki",
                              "University Computer Centre", "Position: Student Helper", "Dates: 10/2010 - 06/2012",
                              "Highlight: Reset a great many passwords"}));
        QCOMPARE(many.lines(Job1_memo), QStringList({"Booking software for clinics.", "Location: Leeds (hybrid)",
                                                     "Web: https://fernleaf.example", "- Rebuilt the calendar",
                                                     "- Hired three developers"}));
        // The company is called "Summary: Ltd", which as a plain line would be read as a summary.
        // The label "Company:" in front makes it a name again at the next export.
        QVERIFY(many.lines(Other_memo).contains("Company: Summary: Ltd"));
        QVERIFY(many.lines(Other_memo).contains("Position: Senior Developer"));
        // A number that a double cannot hold is named as the file writes it.
        QVERIFY(m.notImported.contains(Leftover{"meta.id", "123456789012345678901234567890"}));
        // As a double this number would be rounded and shown in the exponent form. The details
        // must have the digits that stand in the file, so the user can copy them.
        QVERIFY(importDetailsText(m).contains("meta.id: 123456789012345678901234567890"));
    }

    // Lines typed in the CV in the labelled form go out as the kinds they name, and come back as
    // the same lines.
    void labelledLinesGoOutAsTheirKinds()
    {
        using enum FieldId;
        MemoryDocument doc(cvKind());
        const QStringList positions = {"Treasurer", "Organisation: Garden Club", "Dates: 01/2016 - present",
                                       "Award: Best Pie", "Awarder: Village Show", "Date: 08/2019",
                                       "Summary: Apple and bramble."};
        // The first entry has a position, so the second "Position:" starts another one, without a
        // name. Its dates are no range that can be read and so test the typed text of an entry in
        // a memo.
        const QStringList other = {"Café Bleu", "Position: Barista", "Dates: 2012 - 2014", "Highlight: Latte art",
                                   "Position: Manager", "Dates: summer 2015"};
        const QStringList skills = {"Python", "Level: Expert", "Keywords: numpy, pandas", "Knitting"};
        // Mixes labelled lines with a plain one. In the last line only the first label is taken
        // off; "Summary: not a summary" stays as the text of the highlight.
        const QStringList job = {"Summary: Runs the lab.", "Location: York", "Web: https://lab.example",
                                 "Ordered the kit", "Highlight: Summary: not a summary"};
        for (const QString &l : positions)
            doc.appendLine(Positions_memo, l);
        for (const QString &l : other)
            doc.appendLine(Other_memo, l);
        for (const QString &l : skills)
            doc.appendLine(Computer_memo, l);
        for (const QString &l : job)
            doc.appendLine(Job1_memo, l);
        const QJsonObject root = rootOf(doc);
        // Objects written with single quotes, for short.
        const auto object = [](const char *json) { return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object(); };
        QCOMPARE(root["volunteer"].toArray(),
                 QJsonArray({object("{'position': 'Treasurer', 'organization': 'Garden Club', 'startDate': '2016-01'}")}));
        QCOMPARE(root["awards"].toArray(),
                 QJsonArray({object("{'title': 'Best Pie', 'awarder': 'Village Show', 'date': '2019-08',"
                                        "'summary': 'Apple and bramble.'}")}));
        const QJsonArray work = root["work"].toArray();
        // The memo gives two entries, but the array has four: the first job and the empty second
        // one keep their places. Without an entry for the empty column the later jobs would move
        // up and be imported into it.
        QCOMPARE(work.size(), 4);
        // The labelled summary and the plain line are joined into one summary, in the order of the
        // memo. The whole object is compared, so no name or date may appear either.
        QCOMPARE(work[0].toObject(), object("{'summary': 'Runs the lab.\\nOrdered the kit', 'location': 'York',"
                                                "'url': 'https://lab.example', 'highlights': ['Summary: not a summary']}"));
        QCOMPARE(work[2].toObject(), object("{'name': 'Café Bleu', 'position': 'Barista', 'startDate': '2012',"
                                                "'endDate': '2014', 'highlights': ['Latte art']}"));
        // A label the entry has had already begins the next entry; dates that are no dates are kept
        // as typed.
        QCOMPARE(work[3].toObject(), object("{'position': 'Manager'}"));
        // The typed dates of an entry are kept under its path in the exported array. The index 3
        // counts the two job columns, as the import does when it looks for the text.
        QCOMPARE(root["meta"].toObject()["textsAsTyped"].toObject()["dates"].toObject(),
                 object("{'work[3]': 'summer 2015'}"));
        QCOMPARE(root["skills"].toArray(),
                 QJsonArray({object("{'name': 'Python', 'level': 'Expert', 'keywords': ['numpy', 'pandas']}"),
                             object("{'name': 'Knitting'}")}));
        checkRoundTrip(doc, "labelled lines");
        MemoryDocument back(cvKind());
        const ImportResult result = importJson(exportJson(doc), back);
        QVERIFY(result.ok);
        QCOMPARE(result.notImported, QList<Leftover>());
        // These lines were typed in the form that the import itself writes, so they must return
        // unchanged, with their order and the spelling of the labels.
        QCOMPARE(back.lines(Positions_memo), positions);
        QCOMPARE(back.lines(Other_memo), other);
        QCOMPARE(back.lines(Computer_memo), skills);
        // A job's summary comes back as its plain lines, its highlights as a list's items.
        QCOMPARE(back.lines(Job1_memo), QStringList({"Runs the lab.", "Ordered the kit", "Location: York",
                                                     "Web: https://lab.example", "- Summary: not a summary"}));
    }

    // A key given twice: the last value is taken, as JSON readers take it, and the user is told
    // where the values differ.
    void keysGivenTwice_data()
    {
        // "notes" is what the user is told. It stays empty where both values are equal, because
        // then it makes no difference which one is taken.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("the same empty list") << QByteArray(R"({"languages": [], "basics": {"name": "A"}, "languages": []})")
                                             << int(FieldId::Name_edit) << "A" << QStringList();
        QTest::newRow("the same text written two ways") << QByteArray(R"({"basics": {"name": "A", "name": "\u0041"}})")
                                                        << int(FieldId::Name_edit) << "A" << QStringList();
        QTest::newRow("a name") << QByteArray(R"({"basics": {"name": "A", "name": "B"}})") << int(FieldId::Name_edit)
                                << "B" << QStringList("\"basics.name\" is given twice: the last value is taken, not \"A\".");
        QTest::newRow("once escaped") << QByteArray(R"({"basics": {"name": "A", "n\u0061me": "B"}})")
                                      << int(FieldId::Name_edit) << "B"
                                      << QStringList("\"basics.name\" is given twice: the last value is taken, not \"A\".");
        QTest::newRow("in an entry") << QByteArray(R"({"work": [{"name": "a"}, {"name": "b", "position": "p", "name": "c"}]})")
                                     << int(FieldId::Experience_Name2_edit) << "c"
                                     << QStringList("\"work[1].name\" is given twice: the last value is taken, not \"b\".");
        // The second object replaces the first as a whole; they are not merged. The note shows the
        // lost part as JSON, since it is no simple text.
        QTest::newRow("a whole part") << QByteArray(R"({"basics": {"name": "A"}, "basics": {"name": "B"}})")
                                      << int(FieldId::Name_edit) << "B"
                                      << QStringList("\"basics\" is given twice: the last value is taken, not {\"name\": \"A\"}.");
    }
    void keysGivenTwice()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, notes);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(json, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.text(FieldId(field)), text);
        QCOMPARE(result.notes, notes);
        // The notes also have to be part of the notice, where the user sees them, and not only in
        // the result.
        for (const QString &note : notes)
            QVERIFY(importNoticeText(result).contains(note));
    }

    // --- education ---------------------------------------------------------------------------------

    void higherEducationEntryFindsItsFields_data()
    {
        // There is one set of fields for higher education and one for school. The rows show how
        // the entries are divided between them when the order in the file does not settle it.
        QTest::addColumn<QByteArray>("education");
        QTest::addColumn<QString>("uni");
        QTest::addColumn<QString>("school");
        QTest::addColumn<QStringList>("notImported");
        // The BSc marks the second entry as higher education, although the school stands first in
        // the file.
        QTest::newRow("school first, then a BSc")
            << QByteArray(R"([{"institution": "Sixth Form"}, {"institution": "Uni", "studyType": "BSc"}])")
            << "Uni" << "Sixth Form" << QStringList();
        // Two entries compete for one set of fields, and the one that ended in 2012 wins over the
        // one of 2010. The other is counted as not imported and does not slip into the school's
        // fields.
        QTest::newRow("two degrees: the later one")
            << QByteArray(R"([{"institution": "A", "studyType": "Bachelor of Arts", "endDate": "2010"},
                             {"institution": "B", "studyType": "MSc", "endDate": "2012"},
                             {"institution": "S", "studyType": "GCSE"}])")
            << "B" << "S" << QStringList({"1 education entry", "1 other value"});
        // An entry without an end date counts as still running and therefore as later than any
        // that has ended, here later than 2019.
        QTest::newRow("a degree still running is the later")
            << QByteArray(R"([{"institution": "A", "studyType": "PhD", "startDate": "2020"},
                             {"institution": "B", "studyType": "Master", "endDate": "2019"}])")
            << "A" << "" << QStringList("1 education entry");
        // With nothing to tell the entries apart, the first goes to higher education and the
        // second to the school. There is no place for the third.
        QTest::newRow("no study type: as they stand")
            << QByteArray(R"([{"institution": "A"}, {"institution": "B"}, {"institution": "C"}])") << "A" << "B"
            << QStringList("1 education entry");
        // A single entry goes to the first set of fields even when its type names a school. The
        // export writes it as the first entry again, so the round trip holds.
        QTest::newRow("one school entry") << QByteArray(R"([{"institution": "S", "studyType": "High School"}])")
                                          << "S" << "" << QStringList();
    }
    void higherEducationEntryFindsItsFields()
    {
        QFETCH(QByteArray, education);
        QFETCH(QString, uni);
        QFETCH(QString, school);
        QFETCH(QStringList, notImported);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson("{\"education\": " + education + "}", doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.text(FieldId::Uni_edit), uni);
        QCOMPARE(doc.text(FieldId::School_edit), school);
        QCOMPARE(result.notImportedParts, notImported);
        checkRoundTrip(doc, "education");
    }

    // --- characters a field cannot keep ------------------------------------------------------------

    void charactersAFieldCannotKeep_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("changed");
        using enum FieldId;
        // U+2028 and U+2029 separate lines without being line feeds. In a memo they become line
        // ends, in an edit a space as the next row shows, and both count as a change that the user
        // is told of.
        QTest::newRow("line separator in a memo") << QByteArray(R"({"basics": {"summary": "a\u2028b\u2029c"}})")
                                                  << int(Profile_memo) << QStringList({"a", "b", "c"}) << true;
        QTest::newRow("line separator in an edit") << QByteArray(R"({"basics": {"name": "Ann\u2028Lee"}})")
                                                   << int(Name_edit) << QStringList("Ann Lee") << true;
        // Five control characters are removed: NUL, BEL, ESC, DEL and U+0085. They are written as
        // escapes, which JSON allows, so they are not refused as a raw NUL would be. The Tab
        // stays.
        QTest::newRow("control characters dropped, Tab kept")
            << QByteArray(R"({"basics": {"name": "A\u0000B\u0007C\u001bD\u007fE\u0085F\tG"}})") << int(Name_edit)
            << QStringList("ABCDEF\tG") << true;
        // Half a surrogate pair is no character and could not be written as UTF-8. It is removed,
        // and the letters next to it stay; the complete pair in the third text becomes its emoji.
        QTest::newRow("lone surrogates dropped")
            << QByteArray(R"({"work": [{"highlights": ["x\ud800y", "\udc00z", "\ud83d\ude00"]}]})") << int(Job1_memo)
            << QStringList({"- xy", "- z", "- \U0001F600"}) << true;
        QTest::newRow("nothing to change") << QByteArray(R"({"basics": {"name": "Zoë \u2014 \ud83d\ude00"}})")
                                           << int(Name_edit) << QStringList("Zoë \u2014 \U0001F600") << false;
        // Qt's parser drops a byte order mark at the start of a string; the field keeps it.
        QTest::newRow("byte order mark at a string's start")
            << QByteArray("{\"basics\": {\"name\": \"\xEF\xBB\xBF" "Ann\"}}") << int(Name_edit)
            << QStringList(QStringLiteral("\uFEFFAnn")) << false;
        // Written as an escape, the mark must end up in the field just as the raw bytes do in the
        // row before. It is an ordinary character here, so nothing is reported as changed.
        QTest::newRow("escaped byte order mark") << QByteArray(R"({"basics": {"name": "\ufeffAnn"}})") << int(Name_edit)
                                                 << QStringList(QStringLiteral("\uFEFFAnn")) << false;
    }
    void charactersAFieldCannotKeep()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        QFETCH(bool, changed);
        MemoryDocument doc(cvKind());
        const ImportResult result = importJson(json, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.lines(FieldId(field)), lines);
        QCOMPARE(result.charactersChanged, changed);
        // The flag and the sentence in the notice must agree in both directions: told when
        // characters were changed, silent when not.
        QCOMPARE(importNoticeText(result).contains("Characters that the fields cannot hold"), changed);
        // And the CV file keeps them: saved and opened, the field is the same.
        QCOMPARE(documentOf(cvFileOf(doc)).lines(FieldId(field)), lines);
        checkRoundTrip(doc, "characters");
    }

    // --- the import is bounded as Open is ----------------------------------------------------------

    void importRefusesWhatOpenWouldRefuse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // 60,000 line breaks take only some 120 KB of JSON, so the size of the file is no
        // protection: the number of lines they make has to be counted.
        QTest::newRow("blank lines") << "{\"basics\": {\"summary\": \"" + QByteArray("\\n").repeated(60000) + "x\"}}"
                                     << Limits::openGrowsTooLargeText();
        // Empty entries cost three bytes each in the JSON, but each becomes a line of its own in
        // the memo. The limit is on the result, as with the blank lines.
        QTest::newRow("entries") << "{\"interests\": [" + QByteArray("{},").repeated(60000) + "{}]}"
                                 << Limits::openGrowsTooLargeText();
        // One byte over the limit in a single field. The CV file made from it would be too large
        // to be opened again.
        QTest::newRow("long text") << "{\"basics\": {\"name\": \"" + QByteArray(Limits::MaxFileBytes + 1, 'x') + "\"}}"
                                   << Limits::openTooLargeText();
        // 150,000 emoji: 300,000 characters to Qt, but each is written as its 9-byte reference.
        QTest::newRow("emoji written as references")
            << "{\"basics\": {\"summary\": \"" + QByteArray("\xF0\x9F\x98\x80").repeated(150000) + "\"}}"
            << Limits::openTooLargeText();
        QTest::newRow("a word longer than a field takes")
            << "{\"basics\": {\"summary\": \"" + QByteArray(Limits::MaxUnbrokenRun + 1, 'x') + "\"}}"
            << Limits::openRunTooLongText();
        // The two bytes are the combining acute accent in UTF-8. The run is one longer than
        // allowed, on a single letter, and a short text like this passes every other limit.
        QTest::newRow("a letter with too many accents")
            << "{\"basics\": {\"name\": \"a" + QByteArray("\xCC\x81").repeated(Limits::MaxCombiningRun + 1) + "\"}}"
            << Limits::openRunTooLongText();
    }
    void importRefusesWhatOpenWouldRefuse()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        MemoryDocument doc = documentOf(readBytes(fixture("cvfile/example.rsq")));
        const QByteArray before = cvFileOf(doc);
        const ImportResult result = importJson(json, doc);
        QVERIFY(!result.ok);
        // The flag tells this refusal from one about the JSON itself. With it importFailureText
        // gives the message of Open as it is, without the sentence about a file that cannot be
        // imported.
        QVERIFY(result.openRefusal);
        QCOMPARE(importFailureText("cv.json", result), message);
        QCOMPARE(cvFileOf(doc), before);
    }

    void importAtOpensBoundOpens()
    {
        // Just under the bound: the CV it makes opens.
        MemoryDocument doc(cvKind());
        // 49,000 breaks and the x make 49,001 lines, while the 60,000 of the test before are
        // refused. The two tests hold the limit from both sides.
        const QByteArray json = "{\"basics\": {\"summary\": \"" + QByteArray("\\n").repeated(49000) + "x\"}}";
        QVERIFY(importJson(json, doc).ok);
        LineBuffer lines;
        StoreCV(doc, lines);
        // Measures the stored form in the way the limits are defined, so the test shows that an
        // accepted import gives a file within the limits for lines and for bytes.
        const CVFormat::RestoredSize size = CVFormat::restoredSize(lines);
        QVERIFY(size.memoLines <= Limits::MaxFieldLines);
        QVERIFY(lines.toBytes().size() <= Limits::MaxFileBytes);
    }

    void importReadsRegularFilesOnly()
    {
        MemoryDocument doc(cvKind());
        // /dev/zero has no end, so an attempt to read the whole file would not return. The kind of
        // file has to be checked before the reading starts.
        ImportResult result = importJsonFile("/dev/zero", doc);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("it is not a regular file"));
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.json");
        // Opening a pipe for reading waits until somebody opens it for writing, which does not
        // happen here. An import that opened it first would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Refused at once: no writer ever comes.
        result = importJsonFile(fifo, doc);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("it is not a regular file"));
        QVERIFY(doc.isEmpty(FieldId::Name_edit));
    }

    // --- random round trips ------------------------------------------------------------------------

    // Many documents with emoji, long texts, wrapped memo lines, contact lines and dates: each export
    // imports with nothing told and exports as the same JSON.
    void randomDocumentsRoundTrip()
    {
        // A fixed seed makes the same 400 documents in every run, so the round number printed on a
        // failure is enough to find the document again.
        QRandomGenerator random(23);
        // Dates that are read, dates that are refused such as "30 - 29", an open end and an empty
        // text. Random letters would hardly ever give a date, so the date fields draw from this
        // list.
        const QStringList dates = {"", "48 - 52", "05 - 06", "30 - 29", "06/05 - present", "06/05 - 08/06",
                                   "12/99 - 01/00", "Summer 2003", "2030 - 2031", "1990 - 05", "21 -"};
        for (int round = 0; round < 400; ++round) {
            MemoryDocument doc(cvKind());
            for (const FieldDef &f : Fields) {
                // A quarter of the fields stays empty on average, so that gaps are tried too, such
                // as a second job without a first.
                if (random.bounded(4) == 0)
                    continue;
                if (f.kind == FieldKind::Memo) {
                    // Up to five lines, and none in one case of six. One line in five is drawn
                    // with a limit of 600 instead of 40, which goes past the usual length of a
                    // displayed line.
                    for (int n = random.bounded(6); n > 0; --n) {
                        QString line = randomText(random, random.bounded(5) == 0 ? 600 : 40);
                        // Wrapped lines, as a saved paragraph has them.
                        if (random.bounded(2))
                            line += u' ';
                        doc.appendLine(f.id, line);
                    }
                } else if (f.id == FieldId::HighDate_edit || f.id == FieldId::StandardDate_edit ||
                           f.id == FieldId::Date1_edit || f.id == FieldId::Date2_edit) {
                    doc.setText(f.id, dates.at(random.bounded(int(dates.size()))));
                } else {
                    // Only texts for memos keep their Tabs; in an edit they are removed. One edit
                    // in eight may be up to 300 long, well over what can be typed, because a file
                    // may hold such a text.
                    doc.setText(f.id, randomText(random, random.bounded(8) == 0 ? 300 : 30).remove(u'\t'));
                }
            }
            checkRoundTrip(doc, "random document");
            // Without this the loop would go on after a failure, since the helper returns to it,
            // and the first faulty round would be buried under later ones.
            if (QTest::currentTestFailed()) {
                qWarning("round %d", round);
                return;
            }
        }
    }

    // --- the window-less commands -----------------------------------------------------------------

    void exportCommandWritesTheFileOrStandardOutput()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        const QString out = dir.filePath("cv.json");
        // The command is given once a file name and once an open device, the form that standard
        // output takes. Both must give the golden file's bytes, return 0 and leave the error
        // stream empty.
        QCOMPARE(exportJsonCommand(fixture("cvfile/example.rsq"), out, err), 0);
        QCOMPARE(readBytes(out), readBytes(fixture("jsonresume/example.json")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QCOMPARE(exportJsonCommand(fixture("cvfile/example.rsq"), buffer, err), 0);
        QCOMPARE(buffer.data(), readBytes(fixture("jsonresume/example.json")));
        QCOMPARE(messages, QString());
    }

    void exportCommandFailures()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        const QString missing = dir.filePath("missing.rsq");
        QCOMPARE(exportJsonCommand(missing, dir.filePath("cv.json"), err), 1);
        // Only the beginning of the message is compared, as the reason behind it comes from the
        // system. The target must not exist afterwards: the input is read before the output is
        // created.
        QVERIFY2(messages.startsWith("resmora: Cannot open file \"" + missing + "\""), qPrintable(messages));
        QVERIFY(!QFile::exists(dir.filePath("cv.json")));
        // A read-only target is left as it was.
        const QString readOnly = dir.filePath("old.json");
        QVERIFY(writeBytes(readOnly, "old"));
        // Takes away the right to write. The command has to notice this and leave the old content,
        // which the last comparison confirms.
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        messages.clear();
        QCOMPARE(exportJsonCommand(fixture("cvfile/example.rsq"), readOnly, err), 1);
        QVERIFY2(messages.contains("The file is read-only"), qPrintable(messages));
        QCOMPARE(readBytes(readOnly), QByteArray("old"));
    }

    void importCommandWritesTheCVFile()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        const QString out = dir.filePath("cv.rsq");
        QCOMPARE(importJsonCommand(fixture("jsonresume/example.json"), out, err), 0);
        // The import must write the very bytes of the CV file that the JSON was exported from,
        // which ties the two golden files together in this direction as well.
        QCOMPARE(readBytes(out), readBytes(fixture("cvfile/example.rsq")));
        QCOMPARE(messages, QString());
        // What no field takes is told; the file is written all the same.
        QCOMPARE(importJsonCommand(fixture("jsonresume/foreign.json"), out, err), 0);
        QCOMPARE(readBytes(out), readBytes(fixture("jsonresume/foreign.rsq")));
        // The notice comes first, behind the program's name, and then each value that was left
        // out, indented by two spaces, with its path. The exit code is 0 all the same, since the
        // CV file was written; a script has to read the error stream to learn of losses. The
        // second run also replaces the file of the first.
        QCOMPARE(messages, QString("resmora: Not imported: 1 title, 1 education entry, 1 reference, 1 language.\n"
                                   "Dates shown to the month: 1\n"
                                   "Dates shown to the year: 2\n"
                                   "  basics.label: Field Ecologist\n"
                                   "  education[2].area: Data Science\n"
                                   "  education[2].institution: Open University\n"
                                   "  education[2].startDate: 2021\n"
                                   "  languages[0].fluency: Native speaker\n"
                                   "  languages[0].language: French\n"
                                   "  references[2].name: Sam Third\n"
                                   "  references[2].reference: Not taken: only two referees fit.\n"));
    }

    void importCommandFailuresWriteNothing_data()
    {
        // One file that is not JSON and one that is JSON of the wrong shape. The command must pass
        // on the same reasons that importJson gives.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("syntax") << QByteArray("{\n  \"basics\": {\"name\": \"x\",}\n}")
                                << "it is not JSON (object is missing after a comma at line 2, column 26)";
        QTest::newRow("shape") << QByteArray("[]") << "it holds a list, where a JSON Resume has an object";
    }
    void importCommandFailuresWriteNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        const QString in = dir.filePath("in.json");
        QVERIFY(writeBytes(in, json));
        QCOMPARE(importJsonCommand(in, dir.filePath("cv.rsq"), err), 1);
        // The expected text is made with importErrorText and the path of the input, so the command
        // may add nothing to it but its name and the line end.
        QCOMPARE(messages, "resmora: " + importErrorText(in, error) + "\n");
        QVERIFY(!QFile::exists(dir.filePath("cv.rsq")));
    }

    void importCommandOfAMissingFileOrAFolder()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        QCOMPARE(importJsonCommand(dir.filePath("missing.json"), dir.filePath("cv.rsq"), err), 1);
        // The reason in the parentheses is the system's and may differ, so only the part before it
        // is compared. For a folder the program has its own wording, and there the end of the
        // message is fixed.
        QVERIFY2(messages.contains("cannot be imported: it cannot be opened ("), qPrintable(messages));
        messages.clear();
        QCOMPARE(importJsonCommand(dir.path(), dir.filePath("cv.rsq"), err), 1);
        QVERIFY2(messages.endsWith("cannot be imported: it is a folder.\n"), qPrintable(messages));
        QVERIFY(!QFile::exists(dir.filePath("cv.rsq")));
    }
};

// Creates a QCoreApplication instead of a GUI application, so the tests run without a display. The
// class is declared in a source file, so the moc output has to be included after it, or the link
// fails for want of its meta-object.
QTEST_GUILESS_MAIN(TestJsonResume)
#include "tst_jsonresume.moc"
