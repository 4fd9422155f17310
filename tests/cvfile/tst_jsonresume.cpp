// JSON Resume export and import: golden files both ways, round trips, bad input, cut texts, dates,
// and the two window-less commands.
#include "cvformat.h"
#include "jsonresume.h"
#include "jsonresumecli.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace JsonResume;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/") + name;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

MemoryDocument documentOf(const QByteArray &cvFile)
{
    LineBuffer lines;
    lines.loadFromBytes(cvFile);
    MemoryDocument doc;
    RestoreCV(lines, doc);
    return doc;
}

QByteArray cvFileOf(const CVDocument &doc)
{
    LineBuffer lines;
    StoreCV(doc, lines);
    return lines.toBytes();
}

// Compares line by line first, so that a failure names the first line that differs.
void compareText(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        QVERIFY2(a[i] == e[i], qPrintable(QStringLiteral("line %1: \"%2\", expected \"%3\"")
                                              .arg(i + 1)
                                              .arg(QString::fromUtf8(a[i]), QString::fromUtf8(e[i]))));
    QCOMPARE(actual, expected);
}

} // namespace

class TestJsonResume : public QObject {
    Q_OBJECT

private slots:
    // --- the table ---------------------------------------------------------------------------------

    void everyFieldHasOnePlaceInTableOrder()
    {
        QSet<QString> paths;
        for (int i = 0; i < FieldCount; ++i) {
            QCOMPARE(Places[i].field, Fields[i].id);
            QVERIFY2(!paths.contains(QLatin1String(Places[i].path)), Places[i].path);
            paths << QLatin1String(Places[i].path);
            const bool needsAsTyped = Places[i].shape == Shape::Items || Places[i].shape == Shape::Years ||
                                      Places[i].shape == Shape::MonthYears;
            QCOMPARE(Places[i].asTyped != nullptr, needsAsTyped);
            // Lists and entries hold lines: only memos have them; items are an edit's.
            if (Places[i].shape == Shape::List || Places[i].shape == Shape::Entries)
                QVERIFY(isMemo(Places[i].field));
            if (Places[i].shape == Shape::Items)
                QVERIFY(!isMemo(Places[i].field));
        }
    }

    // Every place is written and read: each field of a document whose fields all differ comes back.
    void everyFieldComesBack()
    {
        MemoryDocument doc;
        for (const FieldDef &f : Fields) {
            const QString text = QStringLiteral("%1 %2").arg(QLatin1String(f.control)).arg(int(f.id));
            if (f.kind == FieldKind::Memo) {
                doc.appendLine(f.id, text);
                doc.appendLine(f.id, "second line");
            } else {
                doc.setText(f.id, text.left(f.maxLength));
            }
        }
        MemoryDocument back;
        const ImportResult result = importJson(exportJson(doc), back);
        QVERIFY2(result.ok, qPrintable(result.error));
        for (const FieldDef &f : Fields)
            QCOMPARE(back.lines(f.id), doc.lines(f.id));
    }

    // --- golden files ------------------------------------------------------------------------------

    void exportAsStored_data()
    {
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
        QVERIFY(!stored.isEmpty());
        compareText(exportJson(documentOf(readBytes(fixture(cv)))), stored);
    }

    void foreignResumeImportedAsStored()
    {
        MemoryDocument doc;
        const ImportResult result = importJson(readBytes(fixture("jsonresume/foreign.json")), doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        compareText(cvFileOf(doc), readBytes(fixture("jsonresume/foreign.rsq")));
        QCOMPARE(result.notImported, QStringList({"1 title", "1 education entry", "1 reference", "1 language"}));
        QVERIFY(!result.charactersChanged);
    }

    void foreignResumeFillsTheTwoSlotsAndTheRestGoesToLines()
    {
        MemoryDocument doc;
        QVERIFY(importJson(readBytes(fixture("jsonresume/foreign.json")), doc).ok);
        using enum FieldId;
        // The first two jobs fill the two columns; the summary comes before the highlights.
        QCOMPARE(doc.text(Experience_Name1_edit), QString("Moorland Trust"));
        QCOMPARE(doc.text(Date1_edit), QString("04/19 - present"));
        QCOMPARE(doc.lines(Job1_memo).first(), QString("Leads the habitat survey team."));
        QCOMPARE(doc.text(Experience_Name2_edit), QString("Wetland Surveys Ltd"));
        QCOMPARE(doc.text(Date2_edit), QString("09/14 - 03/19"));
        // The third and fourth are lines of other employment.
        QCOMPARE(doc.lines(Other_memo),
                 QStringList({"Café Bleu, Barista, 12 - 14", "City Museum, Volunteer guide"}));
        // Two referees of three.
        QCOMPARE(doc.text(References_Name1_edit), QString("Dr Ada Whitfield"));
        QCOMPARE(doc.text(References_Name2_edit), QString("Tom Reyes"));
        // Education: years only, the second entry's courses as the A-levels.
        QCOMPARE(doc.text(HighDate_edit), QString("10 - 13"));
        QCOMPARE(doc.text(Alevels_edit), QString("Biology [A], Chemistry [B], French [A]"));
        // The contact details follow the address as lines.
        QCOMPARE(doc.lines(Address_memo),
                 QStringList({"Flat 2, 14 Heron Lane, York, YO10 5DD, GB", "E-mail: renee@example.org",
                              "Web: https://example.org/renee", "Mastodon: https://example.social/@renee"}));
        QCOMPARE(doc.lines(Positions_memo),
                 QStringList({"Treasurer, Heron Lane Garden", "Young Ecologist of the Year, Wildlife Society, 11/17"}));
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
        MemoryDocument doc;
        const ImportResult result = importJson(stored, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(importNoticeText(result), QString());
        compareText(exportJson(doc), stored);
    }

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
        MemoryDocument doc;
        QVERIFY(importJson(exportJson(documentOf(stored)), doc).ok);
        compareText(cvFileOf(doc), stored);
    }

    void memoLinesKeepTheirEmptyLines_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        using enum FieldId;
        const QList<QStringList> cases = {{""}, {"", ""}, {"a", ""}, {"", "a"}, {"a", "", "b"}};
        for (FieldId id : {Profile_memo, Studied_memo, Other_memo, Interests_memo, Address2_memo})
            for (const QStringList &lines : cases)
                QTest::addRow("%s %s", fieldDef(id).control, qPrintable(lines.join('|'))) << int(id) << lines;
    }
    void memoLinesKeepTheirEmptyLines()
    {
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        MemoryDocument doc;
        for (const QString &line : lines)
            doc.appendLine(FieldId(field), line);
        MemoryDocument back;
        QVERIFY(importJson(exportJson(doc), back).ok);
        QCOMPARE(back.lines(FieldId(field)), lines);
    }

    // The memo's own lines are taken, not its wrap points: a paragraph is one highlight.
    void memoParagraphIsOneEntry()
    {
        MemoryDocument doc;
        doc.setText(FieldId::Job1_memo, "Served customers.\nKept the stock room tidy and ordered.");
        const QJsonObject work =
            QJsonDocument::fromJson(exportJson(doc)).object().value("work").toArray().at(0).toObject();
        QCOMPARE(work.value("highlights").toArray().toVariantList(),
                 QVariantList({"Served customers.", "Kept the stock room tidy and ordered."}));
    }

    // --- characters --------------------------------------------------------------------------------

    void charactersAreWrittenAsThemselves()
    {
        MemoryDocument doc;
        const QString name = QStringLiteral("Łukasz Żółć ★ \U0001F600");
        doc.setText(FieldId::Name_edit, name);
        const QByteArray json = exportJson(doc);
        QVERIFY(json.contains(name.toUtf8()));
        QVERIFY(!json.contains("\\u"));
        MemoryDocument back;
        QVERIFY(importJson(json, back).ok);
        QCOMPARE(back.text(FieldId::Name_edit), name);
    }

    void characterReferencesInTheCVFileBecomeCharacters()
    {
        QByteArray cv = readBytes(fixture("cvfile/example.rsq"));
        cv.replace("A. Sample", "&#321;ucja S&#7845;n");
        const QJsonObject basics = QJsonDocument::fromJson(exportJson(documentOf(cv))).object().value("basics").toObject();
        QCOMPARE(basics.value("name").toString(), QStringLiteral("Łucja Sấn"));
    }

    // --- dates -------------------------------------------------------------------------------------

    void dateRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("MM/YY - MM/YY") << "09/98 - 08/99" << true << "1998-09" << "1999-08";
        QTest::newRow("across 2000") << "06/99 - 01/00" << true << "1999-06" << "2000-01";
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
        const DateRange range = parseDateRange(text, QDate(2026, 12, 15));
        QCOMPARE(range.parsed, parsed);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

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
        QTest::newRow("still running") << "2019-04" << "" << true << "04/19 - present";
        QTest::newRow("still studying") << "2021" << "" << false << "21 -";
        QTest::newRow("end only") << "" << "2006-08" << true << "- 08/06";
        QTest::newRow("nothing") << "" << "" << true << "";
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
        MemoryDocument doc;
        doc.setText(FieldId::Date2_edit, typed);
        const QJsonObject root = QJsonDocument::fromJson(exportJson(doc)).object();
        QCOMPARE(root.value("work").toArray().at(1).toObject().value("startDate").toString(), startDate);
        QCOMPARE(root.value("meta").toObject().value("textsAsTyped").toObject().contains("priorEmploymentDates"),
                 keptAsTyped);
        MemoryDocument back;
        QVERIFY(importJson(exportJson(doc), back).ok);
        QCOMPARE(back.text(FieldId::Date2_edit), typed);
    }

    // --- text is placed whole ----------------------------------------------------------------------

    // MaxLength limits typing: the import places a text whole, as Open places a file's.
    void textIsPlacedWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("lines");
        const QString x40 = QString(40, 'x');
        QTest::newRow("edit at its MaxLength")
            << ("{\"basics\": {\"name\": \"" + x40.toUtf8() + "\"}}") << int(FieldId::Name_edit) << QStringList(x40);
        QTest::newRow("edit one over")
            << ("{\"basics\": {\"name\": \"" + x40.toUtf8() + "y\"}}") << int(FieldId::Name_edit)
            << QStringList(x40 + "y");
        QTest::newRow("emoji in a name that fits as typed")
            << QByteArray("{\"basics\": {\"name\": \"" + QByteArray(35, 'n') + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"}}")
            << int(FieldId::Name_edit) << QStringList(QString(35, 'n') + QStringLiteral("\U0001F600\U0001F600\U0001F600"));
        QTest::newRow("date of birth's year")
            << QByteArray(R"({"meta": {"dateOfBirth": {"year": "19850"}}})") << int(FieldId::DOB_year_edit)
            << QStringList("19850");
        QTest::newRow("memo over MaxLength, every line kept")
            << ("{\"references\": [{\"reference\": \"" + QByteArray(60, 'a') + "\\n" + QByteArray(60, 'b') +
                "\\nc\"}]}")
            << int(FieldId::Address1_memo) << QStringList({QString(60, 'a'), QString(60, 'b'), "c"});
        QTest::newRow("highlights")
            << ("{\"work\": [{\"highlights\": [\"" + QByteArray(399, 'h') + "\", \"kept\"]}]}") << int(FieldId::Job1_memo)
            << QStringList({QString(399, 'h'), "kept"});
    }
    void textIsPlacedWhole()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, field);
        QFETCH(QStringList, lines);
        MemoryDocument doc;
        const ImportResult result = importJson(json, doc);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(doc.lines(FieldId(field)), lines);
        QCOMPARE(importNoticeText(result), QString());
        // And its export is the JSON again.
        MemoryDocument back;
        QVERIFY(importJson(exportJson(doc), back).ok);
        QCOMPARE(back.lines(FieldId(field)), lines);
    }

    void lineBreaksInASingleLineFieldBecomeSpaces()
    {
        MemoryDocument doc;
        QVERIFY(importJson(R"({"basics": {"name": "Ann\nB.\r\nSmith\rJr"}})", doc).ok);
        QCOMPARE(doc.text(FieldId::Name_edit), QString("Ann B. Smith Jr"));
        // And a memo takes them all as line ends.
        QVERIFY(importJson(R"({"basics": {"summary": "a\r\nb\rc\nd\n"}})", doc).ok);
        QCOMPARE(doc.lines(FieldId::Profile_memo), QStringList({"a", "b", "c", "d"}));
        // Wherever they come from: a list's item, an entry, an A-level, a date.
        MemoryDocument more;
        QVERIFY(importJson(R"({"work": [{"highlights": ["a\nb", "c"]}],
                               "interests": [{"name": "d\r\ne"}],
                               "education": [{}, {"courses": ["f\ng"]}],
                               "meta": {"textsAsTyped": {"priorEmploymentDates": "h\ri"}}})", more).ok);
        QCOMPARE(more.lines(FieldId::Job1_memo), QStringList({"a", "b", "c"}));
        QCOMPARE(more.lines(FieldId::Interests_memo), QStringList({"d", "e"}));
        QCOMPARE(more.text(FieldId::Alevels_edit), QString("f g"));
        QCOMPARE(more.text(FieldId::Date2_edit), QString("h i"));
    }

    void numbersAndNullsAreTaken()
    {
        MemoryDocument doc;
        QVERIFY(importJson(R"({"basics": {"name": null, "phone": 1234567},
                               "education": [{"score": 3.75}], "meta": {"gcse": {"number": 9}}})", doc).ok);
        QCOMPARE(doc.text(FieldId::Name_edit), QString());
        QCOMPARE(doc.text(FieldId::Phone_edit), QString("1234567"));
        QCOMPARE(doc.text(FieldId::DegreeGrade_edit), QString("3.75"));
        QCOMPARE(doc.text(FieldId::GCSE_edit), QString("9"));
    }

    void byteOrderMarkIsPassedOver()
    {
        MemoryDocument doc;
        QVERIFY(importJson("\xEF\xBB\xBF{\"basics\": {\"name\": \"Ann\"}}", doc).ok);
        QCOMPARE(doc.text(FieldId::Name_edit), QString("Ann"));
    }

    // --- bad input ---------------------------------------------------------------------------------

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty file") << QByteArray() << "it is empty";
        QTest::newRow("blank lines") << QByteArray("\r\n  \n") << "it is empty";
        QTest::newRow("plain text") << QByteArray("Dear reader,\nthis is no CV.\n")
                                    << "it is not JSON (illegal value at line 1, column 1)";
        QTest::newRow("a CV file") << readBytes(fixture("cvfile/example.rsq"))
                                   << "it is not JSON (illegal value at line 1, column 1)";
        QTest::newRow("comma before a brace") << QByteArray("{\n  \"basics\": {\"name\": \"x\",}\n}")
                                              << "it is not JSON (object is missing after a comma at line 2, column 26)";
        QTest::newRow("column counts characters") << QByteArray("{\"basics\": {\"name\": \"\xC5\x81\xC3\xB3\" x}}")
                                                  << "it is not JSON (unterminated object at line 1, column 26)";
        QTest::newRow("at a character of two bytes") << QByteArray("[\"\xC5\x81\xC3\xB3\", \xC5\x81]")
                                                     << "it is not JSON (illegal number at line 1, column 8)";
        QTest::newRow("no colon") << QByteArray("{\"basics\" {}}")
                                  << "it is not JSON (missing name separator at line 1, column 11)";
        QTest::newRow("cut short") << QByteArray("{\n\"work\": [\n{\"name\": \"A\"}")
                                   << "it is not JSON (unterminated array at line 3, column 13)";
        QTest::newRow("not UTF-8") << QByteArray("{\"basics\": {\"name\": \"\xE9\"}}")
                                   << "it is not JSON (invalid UTF8 string at line 1, column 22)";
        QTest::newRow("a list") << QByteArray("[{\"basics\": {}}]") << "it holds a list, where a JSON Resume has an object";
        QTest::newRow("a number") << QByteArray("42") << "it is not JSON (illegal value at line 1, column 1)";
        QTest::newRow("another object")
            << QByteArray("{\"name\": \"resmora\", \"version\": \"1.0\"}")
            << "it is JSON, but not a JSON Resume: it has none of the parts \"basics\", \"work\", \"education\" and the others";
        QTest::newRow("another schema") << QByteArray("{\"$schema\": \"http://json-schema.org/draft-07/schema#\"}")
            << "it is JSON, but not a JSON Resume: it has none of the parts \"basics\", \"work\", \"education\" and the others";
        QTest::newRow("basics a text") << QByteArray("{\"basics\": \"Ann\"}")
                                       << "\"basics\" is a text, where a JSON Resume has an object";
        QTest::newRow("work an object") << QByteArray("{\"work\": {\"name\": \"A\"}}")
                                        << "\"work\" is an object, where a JSON Resume has a list";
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
        QTest::newRow("texts as typed a list") << QByteArray("{\"meta\": {\"textsAsTyped\": []}}")
                                               << "\"meta.textsAsTyped\" is a list, where a JSON Resume has an object";
    }
    void badInputChangesNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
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
        QRandomGenerator random(15);
        const QByteArray pieces[] = {"\"", ",", "[", "]", "{", "}", ":", "null", "7", "\\n", "\"2019-04\"", "\xC5\x81"};
        int refused = 0;
        for (int round = 0; round < 1500; ++round) {
            QByteArray damaged = original;
            for (int k = 0, n = 1 + random.bounded(3); k < n; ++k) {
                const int at = random.bounded(int(damaged.size()));
                switch (random.bounded(3)) {
                case 0: damaged.remove(at, 1 + random.bounded(8)); break;
                case 1: damaged.insert(at, pieces[random.bounded(int(std::size(pieces)))]); break;
                default: damaged[at] = char(random.bounded(256)); break;
                }
            }
            MemoryDocument doc;
            const ImportResult result = importJson(damaged, doc);
            if (!result.ok) {
                QVERIFY(!result.error.isEmpty());
                ++refused;
                continue;
            }
            const QByteArray exported = exportJson(doc);
            MemoryDocument again;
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
        result.notImported = QStringList({"2 languages", "1 project", "3 publications"});
        QCOMPARE(importNoticeText(result), QString("Not imported: 2 languages, 1 project, 3 publications."));
        result.charactersChanged = true;
        QCOMPARE(importNoticeText(result),
                 QString("Not imported: 2 languages, 1 project, 3 publications.\nCharacters that the fields cannot "
                         "hold were left out, and line separators became line breaks."));
    }

    // --- the window-less commands -----------------------------------------------------------------

    void exportCommandWritesTheFileOrStandardOutput()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        const QString out = dir.filePath("cv.json");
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
        QVERIFY2(messages.startsWith("resmora: Cannot open file \"" + missing + "\""), qPrintable(messages));
        QVERIFY(!QFile::exists(dir.filePath("cv.json")));
        // A read-only target is left as it was.
        const QString readOnly = dir.filePath("old.json");
        QVERIFY(writeBytes(readOnly, "old"));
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
        QCOMPARE(readBytes(out), readBytes(fixture("cvfile/example.rsq")));
        QCOMPARE(messages, QString());
        // What no field takes is told; the file is written all the same.
        QCOMPARE(importJsonCommand(fixture("jsonresume/foreign.json"), out, err), 0);
        QCOMPARE(readBytes(out), readBytes(fixture("jsonresume/foreign.rsq")));
        QCOMPARE(messages, QString("resmora: Not imported: 1 title, 1 education entry, 1 reference, 1 language.\n"));
    }

    void importCommandFailuresWriteNothing_data()
    {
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
        QCOMPARE(messages, "resmora: " + importErrorText(in, error) + "\n");
        QVERIFY(!QFile::exists(dir.filePath("cv.rsq")));
    }

    void importCommandOfAMissingFileOrAFolder()
    {
        QTemporaryDir dir;
        QString messages;
        QTextStream err(&messages);
        QCOMPARE(importJsonCommand(dir.filePath("missing.json"), dir.filePath("cv.rsq"), err), 1);
        QVERIFY2(messages.contains("cannot be imported: it cannot be opened ("), qPrintable(messages));
        messages.clear();
        QCOMPARE(importJsonCommand(dir.path(), dir.filePath("cv.rsq"), err), 1);
        QVERIFY2(messages.endsWith("cannot be imported: it is a folder.\n"), qPrintable(messages));
        QVERIFY(!QFile::exists(dir.filePath("cv.rsq")));
    }
};

QTEST_GUILESS_MAIN(TestJsonResume)
#include "tst_jsonresume.moc"
