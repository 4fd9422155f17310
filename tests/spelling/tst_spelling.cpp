// The spelling check without a window: the word rules, the dictionary's verdicts and suggestions,
// the user's word list across runs, and no dictionary at all. A small dictionary of our own.
#include "spelling/spelling.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Fixtures = QStringLiteral(FIXTURES_DIR "/spelling");

QStringList words(const QString &text, const QList<WordRange> &ranges)
{
    QStringList result;
    for (const WordRange &r : ranges)
        result << text.mid(r.start, r.length);
    return result;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString wordList() const { return m_dir.filePath(QStringLiteral("words.txt")); }
    std::unique_ptr<Spelling> checker(const QStringList &folders = {Fixtures})
    {
        auto s = std::make_unique<Spelling>(folders, wordList(), false);
        s->load();
        return s;
    }

private slots:
    void init() { QFile::remove(wordList()); }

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
        QTest::newRow("capitals") << "NASA and IT, BSc" << -1 << QStringList{"and", "BSc"};
        QTest::newRow("e-mail") << "mail jo.smith@exmaple.com now" << -1 << QStringList{"mail", "now"};
        QTest::newRow("web addresses") << "see https://exmaple.org/cv www.exmaple.org resmora.org/help (exmple.co.uk)."
                                       << -1 << QStringList{"see"};
        QTest::newRow("sentence end is no address") << "Done.Next" << -1 << QStringList{"Done", "Next"};
        QTest::newRow("caret at the end of a word") << "teh manger" << 10 << QStringList{"teh"};
        QTest::newRow("caret inside a word") << "teh manger" << 1 << QStringList{"manger"};
        QTest::newRow("caret after a space") << "teh " << 4 << QStringList{"teh"};
    }
    void wordRules()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, checked);
        QCOMPARE(words(text, checkableWords(text, caret)), checked);
    }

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
        QVERIFY(s->isReady());
        QCOMPARE(words(text, s->misspelled(text)), marked);
    }

    void suggestions()
    {
        auto s = checker();
        const QStringList forTeh = s->suggestions(u"teh");
        QVERIFY(forTeh.contains("the"));
        QVERIFY(forTeh.size() <= 5);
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
            QCOMPARE(changed.size(), 2);
            QVERIFY(!first->isMisspelled(u"Resmora"));
            QVERIFY(!first->isMisspelled(u"teh"));
            QCOMPARE(first->misspelled(u"Resmora teh manger"), (QList<WordRange>{{12, 6}}));
        }
        QFile list(wordList());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Resmora\n"));
        list.close();

        auto second = checker();
        QVERIFY(!second->isMisspelled(u"Resmora"));
        QVERIFY(second->isMisspelled(u"teh"));
        // A second word is appended, and one already there is not written twice.
        QVERIFY(second->addToDictionary("Maxwels"));
        QVERIFY(second->addToDictionary("Resmora"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Resmora\nMaxwels\n"));
    }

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
        s->setCheckSpelling(true);
        QCOMPARE(words("teh", s->misspelled(u"teh")), QStringList{"teh"});
    }

    // A dictionary in an 8-bit character set is read in its own set.
    void eightBitDictionary()
    {
        QTemporaryDir dir;
        QFile aff(dir.filePath("fr_FR.aff")), dic(dir.filePath("fr_FR.dic"));
        QVERIFY(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
        aff.write("\xEF\xBB\xBF# comment\nSET ISO8859-1\nTRY \xE9" "e\n");
        dic.write("2\ncaf\xE9\nth\xE9\n");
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
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir dir;
        for (const char *ext : {".aff", ".dic"})
            QVERIFY(QFile::copy(Fixtures + "/en_GB" + ext, dir.filePath(QStringLiteral("en_GB") + ext)));
        QFile aff(dir.filePath("en_US.aff")), dic(dir.filePath("en_US.dic"));
        QVERIFY(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
        aff.write("SET UTF-8\n");
        dic.write("2\ncolor\nmy\n");
        aff.close();
        dic.close();
        {
            Spelling first({dir.path()}, wordList(), true);
            QCOMPARE(first.language(), "en_GB");
            QVERIFY(first.load());
            QCOMPARE(words("my colour", first.misspelled(u"my colour")), QStringList{"colour"});
            QSignalSpy changed(&first, &Spelling::marksChanged);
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
        second.setCheckSpelling(true);
        second.setLanguage("en_GB");
    }

    void findDictionaries_()
    {
        QTemporaryDir other;
        for (const char *name : {"en_GB.aff", "en_GB.dic", "de_DE.aff", "de_DE.dic", "hyph_de_DE.aff", "fr_FR.aff"}) {
            QFile f(other.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<Dictionary> found = findDictionaries({Fixtures, other.path(), "/nonexistent"});
        QStringList codes, paths;
        for (const Dictionary &d : found)
            codes << d.code, paths << d.affPath;
        QCOMPARE(codes, (QStringList{"en_GB", "de_DE"}));
        QCOMPARE(paths.first(), Fixtures + "/en_GB.aff");
        QCOMPARE(found.first().languageName(), "English (United Kingdom)");
    }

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
        for (const QString &code : installed)
            dictionaries.append({code, {}, {}});
        QCOMPARE(defaultDictionary(dictionaries, QLocale(locale)), chosen);
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
