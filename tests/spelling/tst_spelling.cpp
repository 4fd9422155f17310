// The spelling check without a window: the word rules, the dictionary's verdicts and suggestions,
// the user's word list across runs, and no dictionary at all. A small dictionary of our own.
#include "kinds/cv/cvfields.h"
#include "spelling/spelling.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exercises the Spelling class and the free functions around it, from splitting text into words to
// choosing a dictionary. Most tests build a checker on the small fixture dictionary, ask it for
// the misspelt ranges of a text and turn those back into words to compare. Others write
// dictionaries of their own into temporary folders, put a recording provider in place of the real
// one, or use the system's dictionaries and skip when these are missing. The user's word list is
// one file shared by the tests, so it is removed before each of them.
const QString Fixtures = QStringLiteral(FIXTURES_DIR "/spelling");

// Turns ranges back into the text they cover, so that a failed comparison shows words and not
// offsets.
QStringList words(const QString &text, const QList<WordRange> &ranges)
{
    QStringList result;
    for (const WordRange &r : ranges)
        result << text.mid(r.start, r.length);
    return result;
}

// The words that are checked one by one: the parts of every token.
QList<WordRange> checkedParts(const QList<WordToken> &tokens)
{
    // Flattens the tokens in text order. A hyphenated token gives several parts, so "well-known"
    // becomes "well" and "known".
    QList<WordRange> parts;
    for (const WordToken &t : tokens)
        parts << t.parts;
    return parts;
}

} // namespace

// One object serves the whole run, so m_dir and the path of the word list stay the same from test
// to test; what a test leaves in the list is cleared by init() and not by a new folder.
class TestSpelling : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString wordList() const { return m_dir.filePath(QStringLiteral("words.txt")); }
    // The result of load() is dropped on purpose, since noDictionary() comes through here with an
    // empty folder, where loading fails. A test that needs a working dictionary has to check for
    // it itself. The last argument is true only in languageAndSwitchRemembered(), where the
    // choices have to reach the next instance.
    std::unique_ptr<Spelling> checker(const QStringList &folders = {Fixtures})
    {
        auto s = std::make_unique<Spelling>(folders, wordList(), false);
        s->load();
        return s;
    }

private slots:
    // Runs before every data row too. Without it a word added by one test would be known in the
    // next, and the exact file contents compared in ownWordsAcrossRuns() would depend on the order
    // of the tests. Removing a file that is not there does no harm.
    void init() { QFile::remove(wordList()); }

    // These rows test only which words would be looked up, not whether they are spelt right, so no
    // dictionary is involved. A caret of -1 stands for no caret in the text.
    void wordRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("plain words") << "Stores assistant, then manager." << -1
                                     << QStringList{"Stores", "assistant", "then", "manager"};
        QTest::newRow("apostrophe inside, quotes around") << "'don't' stop" << -1 << QStringList{"don't", "stop"};
        QTest::newRow("hyphen splits") << "well-known" << -1 << QStringList{"well", "known"};
        QTest::newRow("digits") << "B2B sales 2024 3rd" << -1 << QStringList{"sales"};
        // Words wholly in capitals are left out, but "BSc" has a small letter and is checked.
        QTest::newRow("capitals") << "NASA and IT, BSc" << -1 << QStringList{"and", "BSc"};
        // A plural s after several capitals still makes an acronym, so "KPIs" and "IDs" are left
        // out. "Its" and "Ones" have a single capital and stay.
        QTest::newRow("acronyms' plurals") << "KPIs, APIs and GCSEs; Its IDs Ones" << -1
                                           << QStringList{"and", "Its", "Ones"};
        QTest::newRow("e-mail") << "mail jo.smith@exmaple.com now" << -1 << QStringList{"mail", "now"};
        QTest::newRow("web addresses") << "see https://exmaple.org/cv www.exmaple.org resmora.org/help (exmple.co.uk)."
                                       << -1 << QStringList{"see"};
        QTest::newRow("sentence end is no address") << "Done.Next" << -1 << QStringList{"Done", "Next"};
        // The word being typed is left alone: "manger" covers positions 4 to 10, and a caret at 10
        // still touches its end. In the last row the caret is at 4, past the space that ends "teh"
        // at 3, so "teh" is checked.
        QTest::newRow("caret at the end of a word") << "teh manger" << 10 << QStringList{"teh"};
        QTest::newRow("caret inside a word") << "teh manger" << 1 << QStringList{"manger"};
        QTest::newRow("caret after a space") << "teh " << 4 << QStringList{"teh"};
    }
    void wordRules()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, checked);
        QCOMPARE(words(text, checkedParts(checkableTokens(text, caret))), checked);
    }

    // Here the word rules and the dictionary work together. The rows for acronyms, digits and
    // addresses use text that is no word, so they would be marked if the rules let them through.
    void marked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("known word") << "manager" << QStringList{};
        QTest::newRow("capitalised at a sentence start") << "The" << QStringList{};
        QTest::newRow("affix") << "receives managers" << QStringList{};
        QTest::newRow("misspelt") << "teh recieve" << QStringList{"teh", "recieve"};
        QTest::newRow("typographic apostrophe") << "don\u2019t" << QStringList{};
        QTest::newRow("not UTF-8 ASCII") << "café cafe" << QStringList{"cafe"};
        QTest::newRow("acronym") << "ZZTOP" << QStringList{};
        QTest::newRow("word with digits") << "teh2" << QStringList{};
        QTest::newRow("e-mail and web") << "teh@exmaple.com http://tehh.org" << QStringList{};
    }
    void marked()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        auto s = checker();
        // A checker that is not ready marks nothing, so without this line the rows that expect no
        // marks would pass with no dictionary loaded.
        QVERIFY(s->isReady());
        QCOMPARE(words(text, s->misspelled(text)), marked);
    }

    // Five is the most that comes back when no limit is given, and the second argument sets
    // another limit, here 1. The order counts as well: the best guess for "recieve" has to come
    // first.
    void suggestions()
    {
        auto s = checker();
        const QStringList forTeh = s->suggestions(u"teh");
        QVERIFY(forTeh.contains("the"));
        QVERIFY(forTeh.size() <= 5);
        // value(0) gives an empty string for an empty list, so a missing suggestion fails the
        // comparison instead of stopping the program.
        QCOMPARE(s->suggestions(u"recieve").value(0), "receive");
        QCOMPARE(s->suggestions(u"teh", 1).size(), 1);
        QVERIFY(s->isMisspelled(u"teh"));
        QVERIFY(!s->isMisspelled(u"the"));
    }

    // Added words are kept in the word list and known to the next run; ignored ones only this run.
    void ownWordsAcrossRuns()
    {
        {
            auto first = checker();
            QSignalSpy changed(first.get(), &Spelling::marksChanged);
            QVERIFY(first->isMisspelled(u"Resmora"));
            QVERIFY(first->addToDictionary("Resmora"));
            first->ignoreAll("teh");
            // One signal for the added word and one for the ignored one, both sent before the
            // calls return: no event loop runs here to deliver them later.
            QCOMPARE(changed.size(), 2);
            QVERIFY(!first->isMisspelled(u"Resmora"));
            QVERIFY(!first->isMisspelled(u"teh"));
            // "Resmora" takes 0 to 6 and "teh" 8 to 10, so the one word left starts at 12 and is 6
            // long.
            QCOMPARE(first->misspelled(u"Resmora teh manger"), (QList<WordRange>{{12, 6}}));
        }
        QFile list(wordList());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Resmora\n"));
        list.close();

        // The first checker is gone by now, so what this one knows came from the file. "Resmora"
        // was written there; "teh" was only ignored and is misspelt again.
        auto second = checker();
        QVERIFY(!second->isMisspelled(u"Resmora"));
        QVERIFY(second->isMisspelled(u"teh"));
        // A second word is appended, and one already there is not written twice.
        QVERIFY(second->addToDictionary("Maxwels"));
        // Adding a word that is already in the list still counts as success; the file compared
        // below shows that it was not written again.
        QVERIFY(second->addToDictionary("Resmora"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Resmora\nMaxwels\n"));
    }

    // Hunspell is asked about the whole of "co-ordinated", "etc." or "e-mail" before its parts, and
    // the CV words and the CV's own names are known: with the installed dictionaries.
    void wholeWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        // The language goes into the row's name, because the loop below adds the same rows for
        // both languages and a failure has to tell them apart.
        const auto row = [](const char *language, const char *name, const char *text, const QStringList &marked) {
            QTest::addRow("%s: %s", language, name) << language << QString::fromUtf8(text) << marked;
        };
        for (const char *language : {"en_GB", "en_US"}) {
            row(language, "hyphenated, in the CV words", "co-ordinated the team", {});
            row(language, "full stop of an abbreviation", "Tills, stock etc. and more, e.g. stores, i.e. all.", {});
            row(language, "degree from the hint", "MSc or BSc (hons).", {});
            row(language, "school terms", "GCSEs and A-levels, a Hons degree", {});
            row(language, "misspelt", "Recieved teh award.", {"Recieved", "teh"});
            // Only the wrong half of a hyphenated word is marked: the whole is unknown, then
            // "well" and "self" are accepted and "knwon" and "motivatd" are not.
            row(language, "a part unknown", "well-knwon and self-motivatd", {"knwon", "motivatd"});
            row(language, "own names", "Worked for Okafor with Maxwels", {});
            row(language, "sentence end", "I worked hard. Then I led.", {});
        }
        row("en_GB", "hyphenated, the dictionary's own", "a well-known e-mail, re-elected", {});
        row("en_GB", "British spelling", "colour organised", {});
        row("en_GB", "American spelling", "color", {"color"});
        row("en_US", "American spelling", "color organized", {});
        row("en_US", "British spelling", "colour", {"colour"});
    }
    void wholeWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        Spelling s({QStringLiteral("/usr/share/hunspell")}, wordList(), false);
        // setLanguage() ignores a language that is not installed, so without this check the row
        // would be judged by whichever dictionary was chosen at first. QSKIP leaves out this row
        // only.
        if (std::none_of(s.dictionaries().begin(), s.dictionaries().end(),
                         [&](const Dictionary &d) { return d.code == language; }))
            QSKIP("the dictionary is not installed");
        s.setLanguage(language);
        QVERIFY(s.addKnownWords(DATA_DIR "/spelling/cv-words.txt"));
        QVERIFY(s.load());
        // Each set of own words is kept under a key, so the referee's name does not replace the
        // employer's.
        s.setOwnWords("employer", u"Maxwels Ltd");
        s.setOwnWords("referee", u"Dr Priya Okafor");
        QCOMPARE(words(text, s.misspelled(text)), marked);
    }

    // The whole goes to the provider first and its parts only when it does not know the whole.
    void wholeBeforeParts_data()
    {
        // The column "known" is what the provider accepts, and "asked" is each question it gets,
        // in order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("whole known") << "co-ordinated" << QStringList{"co-ordinated"} << QStringList{"co-ordinated"}
                                     << QStringList{};
        // The whole is refused, then both parts are asked about. "co" is accepted, so only
        // "ordinatd" is marked.
        QTest::newRow("whole unknown") << "co-ordinatd" << QStringList{"co"}
                                       << QStringList{"co-ordinatd", "co", "ordinatd"} << QStringList{"ordinatd"};
        QTest::newRow("with its full stop") << "etc." << QStringList{"etc."} << QStringList{"etc."}
                                            << QStringList{};
        // At the end of a sentence the word is first tried with its full stop, as "etc." is, and
        // then without it.
        QTest::newRow("sentence end") << "done." << QStringList{"done"} << QStringList{"done.", "done"}
                                      << QStringList{};
        // For a plain word the whole and its only part are the same, and the provider is not asked
        // a second time.
        QTest::newRow("a plain word once") << "teh" << QStringList{} << QStringList{"teh"} << QStringList{"teh"};
        // "A" falls under the rule for capitals, so it is neither asked about nor marked, though
        // the whole is unknown.
        QTest::newRow("acronym part left out") << "A-levels" << QStringList{"levels"}
                                               << QStringList{"A-levels", "levels"} << QStringList{};
    }
    void wholeBeforeParts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, marked);
        // A provider that accepts exactly the words it is given and records each question. The
        // record is a pointer to a list outside, because the checker owns the provider and the
        // test has to read the list afterwards.
        struct Fake : SpellProvider {
            QStringList known, *asked;
            bool spell(QStringView w) override
            {
                *asked << w.toString();
                return known.contains(w.toString());
            }
            QStringList suggest(QStringView) override { return {}; }
            void add(QStringView w) override { known << w.toString(); }
        };
        // Declared before the checker so that it outlives it: the provider inside writes to this
        // list.
        QStringList seen;
        Spelling s({Fixtures}, wordList(), false, nullptr, [&](const Dictionary &) {
            auto fake = std::make_unique<Fake>();
            fake->known = known;
            fake->asked = &seen;
            return fake;
        });
        QVERIFY(s.load());
        QCOMPARE(words(text, s.misspelled(text)), marked);
        // Has to come after the check above, which puts the questions. An exact match also means
        // that loading asked the provider nothing.
        QCOMPARE(seen, asked);
    }

    // Languages are told apart by their regions, sorted, each once.
    void languagesWithRegions()
    {
        QTemporaryDir dir;
        // Each file holds its own code as text, so files of different codes differ in content.
        // Only the linked pair below shares its files.
        for (const char *code : {"de_DE", "de_AT", "de_CH", "de_DE_frami", "en_GB", "en_US", "fr_FR", "fr_CA", "de"})
            for (const char *ext : {".aff", ".dic"}) {
                QFile f(dir.filePath(QLatin1String(code) + QLatin1String(ext)));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(code);
            }
        // A second code for the same files, as some packages install them.
        for (const char *ext : {".aff", ".dic"})
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fr_FR") + ext), dir.filePath(QStringLiteral("fr_BE") + ext)));
        // Ten codes are found and eight names expected: "de" falls together with de_DE, and fr_BE
        // with the fr_FR files it links to.
        QStringList names;
        for (const Dictionary &d : dictionaryChoices(findDictionaries({dir.path()})))
            names << d.languageName();
        // Every name with a capital and a region: "de" is "Deutsch (Deutschland)" as de_DE is, and
        // is shown once.
        QStringList expected{"Deutsch (Deutschland)",
                             "Deutsch (Deutschland, frami)",
                             QString::fromUtf8("Deutsch (Österreich)"),
                             "Deutsch (Schweiz)",
                             "English (United Kingdom)",
                             "English (United States)",
                             QString::fromUtf8("Français (Canada)"),
                             QString::fromUtf8("Français (France)")};
        // The order depends on the locale's sorting, so the names are compared as sets. A set
        // hides duplicates, which the size check catches, and the loop then checks the order pair
        // by pair.
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(names.size(), expected.size());
        for (qsizetype i = 1; i < names.size(); ++i)
            QVERIFY2(QString::localeAwareCompare(names[i - 1], names[i]) < 0, qPrintable(names[i]));
    }

    // A word added in one running copy is known in another at once: both watch the one word list.
    void twoCopiesShareNewWords()
    {
        // Neither the list nor its folder is there yet when the two copies start.
        QTemporaryDir dir;
        const QString list = dir.filePath("Resmora/words.txt");
        auto first = std::make_unique<Spelling>(QStringList{Fixtures}, list, false);
        auto second = std::make_unique<Spelling>(QStringList{Fixtures}, list, false);
        // Both have to be loaded before the first word is added; otherwise the second could simply
        // read the word from the file and the watching would go untested.
        QVERIFY(first->load() && second->load());
        QVERIFY(first->isMisspelled(u"Resmora"));
        QVERIFY(second->isMisspelled(u"Resmora"));
        QSignalSpy secondChanged(second.get(), &Spelling::marksChanged);
        QVERIFY(first->addToDictionary("Resmora"));
        // The news comes through the file system and the event loop, so the test waits for it. How
        // many signals it brings is left open, hence at least one below.
        QTRY_VERIFY(!second->isMisspelled(u"Resmora"));
        QVERIFY(secondChanged.size() >= 1);
        // And the other way, a second word appended to the list that now exists.
        QVERIFY(second->addToDictionary("Maxwels"));
        QTRY_VERIFY(!first->isMisspelled(u"Maxwels"));
        QCOMPARE(words("Resmora Maxwels teh", first->misspelled(u"Resmora Maxwels teh")), QStringList{"teh"});
    }

    // The words of the CV's own names are known while the fields hold them; the fields hear once.
    void ownWordsFollowTheFields()
    {
        auto s = checker();
        QSignalSpy changed(s.get(), &Spelling::marksChanged);
        // The same value is set twice under one key, as happens when a field reports without a
        // change. It has to lead to one signal only.
        s->setOwnWords("name", u"Joanne Okafor-Smith");
        s->setOwnWords("name", u"Joanne Okafor-Smith");
        // The words count at once, before the signal has been waited for. Each part of the double
        // name is known by itself as well as the whole.
        QCOMPARE(words("Okafor-Smith Okafor Joanne teh", s->misspelled(u"Okafor-Smith Okafor Joanne teh")),
                 QStringList{"teh"});
        QTRY_COMPARE(changed.size(), 1);
        // A new value replaces the old one under the same key: "Okafor" is unknown again, while
        // "Joanne" is in both values and stays known.
        s->setOwnWords("name", u"Joanne Carter");
        QCOMPARE(words("Okafor Joanne", s->misspelled(u"Okafor Joanne")), QStringList{"Okafor"});
    }

    // The CV words' list is read where it is installed; a copy of the program away from its data
    // folders has none, and goes without it quietly.
    void knownWordsList_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("read");
        QTest::newRow("installed list") << QStringLiteral(DATA_DIR "/spelling/cv-words.txt") << true;
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("no-such-list.txt")) << false;
        QTest::newRow("no list found") << QString() << false;
    }
    void knownWordsList()
    {
        QFETCH(QString, path);
        QFETCH(bool, read);
        // The pattern matches any message that is not empty, so a single warning fails the test.
        // It has to be set before the call it watches.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // The folder holds no dictionary and load() is not called: reading the list depends on
        // neither.
        Spelling s({m_dir.path()}, wordList(), false);
        QCOMPARE(s.addKnownWords(path), read);
    }

    // The program's own texts that screen readers read and the status line shows are spelt right:
    // field hints, labels and names, the section buttons' hints.
    void hintsSpeltRight()
    {
        Spelling s({QStringLiteral("/usr/share/hunspell")}, wordList(), false);
        if (std::none_of(s.dictionaries().begin(), s.dictionaries().end(),
                         [](const Dictionary &d) { return d.code == "en_GB"; }))
            QSKIP("British English is not installed");
        // The order follows wholeWords(): language and known words first, then load(), and the
        // ignored names last.
        s.setLanguage("en_GB");
        QVERIFY(s.addKnownWords(DATA_DIR "/spelling/cv-words.txt"));
        QVERIFY(s.load());
        // The names in the hints' examples are names, and the date patterns letters, not words.
        for (const char *name : {"Joanne", "Maxwels", "Astro", "dd", "mm", "yy", "yyyy"})
            s.ignoreAll(name);
        QStringList texts;
        for (const FieldDef &f : Fields)
            for (const char *t : {f.label, f.detail, f.hint, f.accessibleName})
                if (t)
                    texts << QString::fromLatin1(t);
        // The '&' marks the shortcut letter in a caption and is no part of the word, so it is
        // taken out before the check.
        for (const SectionDef &d : Sections)
            for (const char *t : {d.caption, d.titleText, d.buttonCaption, d.crossHint, d.tickHint, d.viewCaption})
                texts << QString::fromLatin1(t).remove('&');
        // All wrong words are gathered with the text they stand in, so one run shows every one of
        // them and not just the first.
        QStringList wrong;
        for (const QString &t : std::as_const(texts))
            for (const QString &w : words(t, s.misspelled(t)))
                wrong << QStringLiteral("%1 (in \"%2\")").arg(w, t);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        // Guards against passing with nothing checked: if the tables gave no texts, the list of
        // wrong words would be empty too.
        QVERIFY(texts.contains("Enter up to two lines explaining your personal objectives."));
    }

    // Every question has to get a harmless answer here: an empty language, no marks and no
    // suggestions, with load() reporting the failure.
    void noDictionary()
    {
        QTemporaryDir empty;
        auto s = checker({empty.path()});
        QVERIFY(s->dictionaries().isEmpty());
        QVERIFY(s->language().isEmpty());
        QVERIFY(!s->isOn());
        QVERIFY(!s->load());
        QVERIFY(s->misspelled(u"teh recieve").isEmpty());
        QVERIFY(s->suggestions(u"teh").isEmpty());
    }

    void switchedOff()
    {
        auto s = checker();
        s->setCheckSpelling(false);
        QVERIFY(!s->isReady());
        QVERIFY(s->misspelled(u"teh").isEmpty());
        // Switching on again is enough; the caller does not have to call load() a second time.
        s->setCheckSpelling(true);
        QCOMPARE(words("teh", s->misspelled(u"teh")), QStringList{"teh"});
    }

    // A dictionary in an 8-bit character set is read in its own set.
    void eightBitDictionary()
    {
        QTemporaryDir dir;
        QFile aff(dir.filePath("fr_FR.aff")), dic(dir.filePath("fr_FR.dic"));
        QVERIFY(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
        // The byte order mark and the comment stand before SET, so the search for the encoding has
        // to get past both. The last literal is in two pieces because a hex escape takes in all
        // hex digits that follow, and the "e" would become part of it.
        aff.write("\xEF\xBB\xBF# comment\nSET ISO8859-1\nTRY \xE9" "e\n");
        // The first line of a .dic file is its word count. In ISO8859-1 the byte E9 is é, which is
        // not valid by itself in UTF-8, so reading in the wrong set would lose both words.
        dic.write("2\ncaf\xE9\nth\xE9\n");
        // Closing writes out what is still buffered; the files are read by name below.
        aff.close();
        dic.close();
        QCOMPARE(dictionaryEncoding(aff.fileName()), QByteArray("ISO8859-1"));
        QCOMPARE(dictionaryEncoding(Fixtures + "/en_GB.aff"), QByteArray("UTF-8"));
        auto s = checker({dir.path()});
        QCOMPARE(words("café thé cafe", s->misspelled(u"café thé cafe")), QStringList{"cafe"});
        QVERIFY(s->suggestions(u"cafe").contains("café"));
    }

    // Another language is read when chosen; the choice and the switch are kept for the next run.
    void languageAndSwitchRemembered()
    {
        QTemporaryDir dir;
        for (const char *ext : {".aff", ".dic"})
            QVERIFY(QFile::copy(Fixtures + "/en_GB" + ext, dir.filePath(QStringLiteral("en_GB") + ext)));
        QFile aff(dir.filePath("en_US.aff")), dic(dir.filePath("en_US.dic"));
        QVERIFY(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
        aff.write("SET UTF-8\n");
        // "my" is in both dictionaries and "color" only in this one, so the marks show which of
        // the two is in use.
        dic.write("2\ncolor\nmy\n");
        aff.close();
        dic.close();
        {
            Spelling first({dir.path()}, wordList(), true);
            QCOMPARE(first.language(), "en_GB");
            QVERIFY(first.load());
            QCOMPARE(words("my colour", first.misspelled(u"my colour")), QStringList{"colour"});
            QSignalSpy changed(&first, &Spelling::marksChanged);
            // Once loaded, a change of language takes effect within the call: one signal, and the
            // checker is ready with no further load().
            first.setLanguage("en_US");
            QCOMPARE(changed.size(), 1);
            QVERIFY(first.isReady());
            QCOMPARE(words("my colour color", first.misspelled(u"my colour color")), QStringList{"colour"});
            first.setLanguage("de_DE"); // not installed: nothing changes
            QCOMPARE(first.language(), "en_US");
            first.setCheckSpelling(false);
        }
        Spelling second({dir.path()}, wordList(), true);
        QCOMPARE(second.language(), "en_US");
        QVERIFY(!second.checkSpelling());
        QVERIFY(!second.isOn());
        // This instance remembers its choices as well, so the switch and the language are set back
        // and do not stay changed after the test.
        second.setCheckSpelling(true);
        second.setLanguage("en_GB");
    }

    // The shared instance takes the dictionaries found ahead (start-up looks for them on a thread
    // of its own); once it has, a later instance looks again, so nothing found ahead goes stale.
    void installedDictionariesFoundAhead()
    {
        QTemporaryDir data;
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
        // Runs on every way out, including a failed check. It is declared after the folder and so
        // runs before the folder is deleted, leaving no shared instance that refers to it.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_DIRS", oldDirs);
            Spelling::setInstance(nullptr);
        });
        const auto install = [&](const QString &code) {
            QDir().mkpath(data.filePath("hunspell"));
            for (const char *ext : {".aff", ".dic"})
                QVERIFY(QFile::copy(Fixtures + "/en_GB" + ext, data.filePath("hunspell/" + code + ext)));
        };
        const auto codes = [](const Spelling &spelling) {
            QStringList result;
            for (const Dictionary &d : spelling.dictionaries())
                result << d.code;
            return result;
        };
        Spelling::setInstance(nullptr);
        // One dictionary is installed before the search and one after it. Finding the first but
        // not the second shows that the instance took the earlier result and did not look again.
        install("zz_ZZ");
        Spelling::findInstalledDictionaries();
        install("yy_YY");
        QVERIFY(codes(Spelling::instance()).contains("zz_ZZ"));
        QVERIFY(!codes(Spelling::instance()).contains("yy_YY"));

        Spelling::setInstance(nullptr);
        Spelling::findInstalledDictionaries();
        // The same order as before, with the opposite result expected: the result found ahead has
        // been used once, so this instance searches for itself and finds the late one.
        install("xw_XW");
        const QStringList later = codes(Spelling::instance());
        QVERIFY(later.contains("yy_YY"));
        QVERIFY(later.contains("xw_XW"));
    }

    // The underscore at the end keeps the slot from hiding the free function it calls, as names in
    // the class are found first.
    void findDictionaries_()
    {
        QTemporaryDir other;
        // Empty files will do, since the search goes by names. hyph_de_DE and fr_FR have no .dic
        // beside their .aff and are left out.
        for (const char *name : {"en_GB.aff", "en_GB.dic", "de_DE.aff", "de_DE.dic", "hyph_de_DE.aff", "fr_FR.aff"}) {
            QFile f(other.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<Dictionary> found = findDictionaries({Fixtures, other.path(), "/nonexistent"});
        QStringList codes, paths;
        for (const Dictionary &d : found)
            codes << d.code, paths << d.affPath;
        QCOMPARE(codes, (QStringList{"en_GB", "de_DE"}));
        // en_GB is in both folders, and the folder named first wins.
        QCOMPARE(paths.first(), Fixtures + "/en_GB.aff");
        QCOMPARE(found.first().languageName(), "English (United Kingdom)");
    }

    // The rows go down the order of choice: the exact locale, another region of its language,
    // British English, the first installed, and an empty code for none. The name has two
    // underscores because Qt Test adds "_data" to the slot's name, which already ends in one.
    void defaultDictionary__data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("locale installed") << QStringList{"de_DE", "en_GB", "en_US"} << "en_US" << "en_US";
        QTest::newRow("locale's language") << QStringList{"en_GB", "de_AT"} << "de_DE" << "de_AT";
        QTest::newRow("else British English") << QStringList{"de_DE", "en_GB", "en_US"} << "fr_FR" << "en_GB";
        QTest::newRow("else the first") << QStringList{"de_DE", "nl_NL"} << "fr_FR" << "de_DE";
        QTest::newRow("C locale") << QStringList{"de_DE", "en_GB"} << "C" << "en_GB";
        QTest::newRow("none") << QStringList{} << "en_GB" << "";
    }
    void defaultDictionary_()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QList<Dictionary> dictionaries;
        // Only the code is filled in, as the choice does not need the files.
        for (const QString &code : installed)
            dictionaries.append({code, {}, {}});
        QCOMPARE(defaultDictionary(dictionaries, QLocale(locale)), chosen);
    }
};

// No window is opened, but the QCoreApplication made here gives the event loop that the waiting
// tests need.
QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
