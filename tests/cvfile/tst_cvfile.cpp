// The CV file core: the Windows-1252 codec, the line buffer Save_memo with its safe writing, and
// StoreCV/RestoreCV.
#include "document/charrefs.h"
#include "kinds/cv/cvkind.h"
#include "document/codec.h"
#include "cvfile/cvformat.h"
#include "filesizelimit.h"
#include "testmode.h"
#include "smalldisk.h"
#include "cvfile/linebuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker text and not an empty array, so a test that expects
// an empty file, such as saveEmptyBufferWritesEmptyFile, fails when the file is missing.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// The checks return from this helper alone by default: after a failure here the test is marked as
// failed, but the calling function still runs on with whatever is on the disk.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden and system entries are listed too, so a temporary file with a leading dot, a FIFO or a
// dangling link left behind by a save shows up. The order by name lets the tests compare with a
// fixed list.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Follows a symbolic link to its target, unlike statOf(). The mask keeps the set-id and sticky
// bits beside the nine permission bits, so a save that adds or drops one of them is noticed as
// well.
mode_t modeOf(const QString &path)
{
    // Zeroed first, because a failing stat() leaves it as it is: a missing file then reads as mode
    // 0, which no test expects.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

struct stat statOf(const QString &path)
{
    // Filled by lstat(), which describes a link itself and not its target; saveAndLinks needs that
    // to see that the link is still a link after the save. A missing path leaves all members 0.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray allBytes()
{
    // The array is left uninitialised and then filled at every index, so the byte at index i is i,
    // CR, LF and NUL included.
    QByteArray b(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        b[i] = char(i);
    return b;
}

// The document's values by field; a field that is not listed is empty.
using Values = QMap<FieldId, QString>;

// FIXTURES_DIR has to be a string literal from the build settings, since it is joined with the
// text behind it at compile time.
QString fixture(const char *name) { return QStringLiteral(FIXTURES_DIR "/cvfile/") + QLatin1String(name); }

void fill(CVDocument &doc, const Values &values)
{
    // Only the listed fields are set; the others keep what the document held, which is why the
    // tests pass a new document.
    for (auto it = values.begin(); it != values.end(); ++it)
        doc.setText(it.key(), it.value());
}

// The first field whose text differs from the expected, or the empty text.
QString difference(const CVDocument &doc, const Values &expected)
{
    // Goes through all fields of the program and not through the expected values, so a value that
    // landed in a field nobody expected is found too. For an unlisted field value() gives a null
    // string, which equals an empty one.
    for (const FieldDef &f : Fields) {
        const QString want = expected.value(f.id);
        const QString got = doc.text(f.id);
        // The texts are cut to 200 characters for the message alone; the comparison takes them
        // whole, such as the 5000 digits of one row of restoreCases.
        if (got != want)
            return QStringLiteral("%1 (%2): got \"%3\", expected \"%4\"")
                .arg(QLatin1String(f.control), QLatin1String(sectionDef(f.section).pageClass), got.left(200),
                     want.left(200));
    }
    return {};
}

MemoryDocument restored(const QStringList &lines)
{
    // The lines go straight into a buffer, without a file, so a test can give lines that no writer
    // would make. The buffer ends with this function while the document lives on, which
    // memoLinesOutliveTheBufferTheyCameFrom shows to be allowed.
    LineBuffer b;
    b.append(lines);
    MemoryDocument doc(cvKind());
    RestoreCV(b, doc);
    return doc;
}

// The values of the worked example CV, as they stand after the file was read: every memo
// line followed by a line break.
Values exampleValues()
{
    using enum FieldId;
    // Shared by the tests of writing and of reading. The memos hold 13 lines in all, which with
    // the 62 lines of an empty document make the 75 lines of example.rsq. Fields that are missing
    // here, such as Job2_memo, are expected to be empty.
    return {
        {Objective_memo, "To work as a trainee in retail management.\n"},
        {Profile_memo, "Reliable and hard-working.\nGood communication skills.\n"},
        {Name_edit, "A. Sample"},
        {Phone_edit, "012 345 678"},
        {DOB_day_edit, "7"},
        {DOB_month_edit, "03"},
        {DOB_year_edit, "1985"},
        {Marital_edit, "Single"},
        {Driving_edit, "Full, clean"},
        {Address_memo, "1 Example Road, Sampletown\n"},
        {Computer_memo, "Word processing and spreadsheets.\n"},
        {HighDate_edit, "02 - 05"},
        {Degree_edit, "BSc (hons)"},
        {DegreeGrade_edit, "2:1"},
        {Subject_edit, "Geography"},
        {Uni_edit, "Sample University"},
        {Studied_memo, "Mapping\nStatistics\n"},
        {StandardDate_edit, "95 - 02"},
        {School_edit, "Sample School"},
        {Alevels_edit, "Geography [B], History [C]"},
        {GCSE_edit, "9"},
        {Maths_edit, "[B]"},
        {English_edit, "[A, B]"},
        {Date1_edit, "06/05 - 08/06"},
        {Experience_Name1_edit, "Sample Stores Ltd."},
        {JobTitle1_edit, "Sales Assistant"},
        {Job1_memo, "Served customers and kept the stock room.\n"},
        {Interests_memo, "Walking and photography.\n"},
        {Positions_memo, "Treasurer of a walking club.\n"},
        {References_Name1_edit, "B. Example"},
        {Address1_memo, "Sample University,\nSampletown\n"},
        {References_Name2_edit, "C. Example"},
        {Address2_memo, "Sample Stores Ltd., Sampletown\n"},
    };
}

// The example's lines 2.. (after the header) up to "<EOF>", for building variants of the file.
QStringList exampleLines()
{
    // The list starts with the header at index 0 and ends with "<EOF>" at index 74; callers that
    // want the lines after the header take mid(1).
    LineBuffer b;
    b.LoadFromFile(fixture("example.rsq"));
    return b.lines();
}

// Any character of the code page but the line ends.
QChar randomChar(QRandomGenerator &rng)
{
    // CR and LF are drawn again and not replaced, so the other 254 characters stay equally likely.
    // One byte decodes to one character, hence at(0).
    for (;;) {
        const char b = char(rng.bounded(256));
        if (b != '\r' && b != '\n')
            return Win1252::decode(QByteArray(1, b)).at(0);
    }
}

QString randomText(QRandomGenerator &rng, int maxLength, const QString &excluded = {})
{
    QString s;
    // bounded() excludes its argument, so the length runs from 0 to maxLength, both included, and
    // empty values are drawn as well.
    const int n = rng.bounded(maxLength + 1);
    while (s.size() < n) {
        // An excluded character does not count towards the length. Characters of the code page
        // take one code unit each, so size() is also the number of characters.
        const QChar c = randomChar(rng);
        if (!excluded.contains(c))
            s += c;
    }
    return s;
}

// A document whose values StoreCV and RestoreCV keep: edits without line ends, memo lines that
// are not tags, date parts without their separators and at most 20 characters long.
MemoryDocument randomDocument(quint32 seed)
{
    // The generator is seeded with the argument alone, so a failing row such as "seed 17" builds
    // the same document again on the next run.
    QRandomGenerator rng(seed);
    MemoryDocument doc(cvKind());
    for (const FieldDef &f : Fields) {
        if (f.kind == FieldKind::Edit) {
            // The date line is split at its first two dashes and the year ends at the first space.
            // A day "1-" would come back as "1" and push the dash on, so these characters are left
            // out here; dateRoundTrip covers them. 20 is the longest part that a read keeps.
            if (f.id == FieldId::DOB_day_edit || f.id == FieldId::DOB_month_edit)
                doc.setText(f.id, randomText(rng, 20, QStringLiteral("-")));
            else if (f.id == FieldId::DOB_year_edit)
                doc.setText(f.id, randomText(rng, 20, QStringLiteral(" ")));
            else
                doc.setText(f.id, randomText(rng, rng.bounded(2) ? 8 : 300));
            continue;
        }
        QStringList lines;
        const int count = rng.bounded(7);
        while (lines.size() < count) {
            // One line in four is empty on average, so empty lines at the start, in the middle and
            // at the end of memos come up too.
            const QString line = rng.bounded(4) ? randomText(rng, 60) : QString();
            // tagIndex() gives -1 for "<EOF>", which belongs to no field, so the end tag needs its
            // own comparison. Such lines would get a space at their end when stored and would not
            // come back unchanged; the loop draws another one.
            if (CVFormat::tagIndex(line) < 0 && line != QLatin1String(CvKind::EndTag))
                lines += line;
        }
        QString text = lines.join(QLatin1Char('\n'));
        // Half of the memos that have lines end with a break. A final break opens no further line,
        // and a single empty line without one is simply an empty memo; therefore roundTrip
        // compares with the lines the document gives and not with the lines drawn here.
        if (!lines.isEmpty() && rng.bounded(2))
            text += QLatin1Char('\n');
        doc.setText(f.id, text);
    }
    return doc;
}

} // namespace

// Needed for FieldId as a column of test data in valuesThatReadAsTags. It has to stand outside the
// unnamed namespace above, because it specialises a template of Qt.
Q_DECLARE_METATYPE(FieldId)

class TestCVFile : public QObject {
    Q_OBJECT

    // A second local user, made with useradd for the tests of shared folders (root only), and
    // removed at the end when this run made it; 0 when there is none.
    uid_t m_secondUid = 0;
    // Set together with m_secondUid by secondUser(), and taken by the child process that saves as
    // that user.
    gid_t m_secondGid = 0;
    // True only when useradd succeeded in this run, so that cleanupTestCase() leaves an account
    // alone that was there before.
    bool m_madeSecondUser = false;
    // Kept out of the slots below: Qt Test would run a private slot as a test of its own.
    bool secondUser();

private slots:
    // --- codec -----------------------------------------------------------------------------
    void codecEveryByteRoundTrips();
    void codecTableAgreesWithQt();
    // A slot whose name ends in _data is no test. Qt Test calls it first to build the table, then
    // runs the slot without the ending once for each row.
    void codecHighRange_data();
    void codecHighRange();
    void codecCannotStore_data();
    void codecCannotStore();
    void codecStorable();
    void codecLongMixedText();
    void codecOneCharacterAnywhere_data();
    void codecOneCharacterAnywhere();

    // --- line list -------------------------------------------------------------------------
    void lineListAtLineFeeds_data();
    void lineListAtLineFeeds();
    void lineListSlicesShareButNeverAlias();
    void memoLinesOutliveTheBufferTheyCameFrom();

    // --- line buffer -----------------------------------------------------------------------
    void lineOutOfRangeIsEmpty();
    void loadLineEnds_data();
    void loadLineEnds();
    void splitLinesMatchesLoad_data();
    void splitLinesMatchesLoad();
    void loadKeepsLongLinesWhole();
    void loadMissingFileThrows();
    void loadFolderThrows();
    void loadRefusesWhatIsNoRegularFile_data();
    void loadRefusesWhatIsNoRegularFile();
    void loadRefusesMoreThanTheBound();
    void saveWritesCrLfAfterEveryLine();
    void saveWithoutFinalBreak();
    void saveEmptyBufferWritesEmptyFile();
    void saveReplacesExistingFile();
    void saveKeepsPermissions();
    void saveRefusesReadOnlyFile();
    void saveRefusesReadOnlyFileEvenWhenOwnerCouldWrite();
    void saveIntoMissingFolderThrows();
    void saveInAFolderThatCannotBeWrittenWritesInPlace_data();
    void saveInAFolderThatCannotBeWrittenWritesInPlace();
    void saveThroughAHardLinkKeepsTheLink_data();
    void saveThroughAHardLinkKeepsTheLink();
    void saveKeepsOwnerAndGroup();
    void saveAndLinks_data();
    void saveAndLinks();
    void saveOverAFifoThrows();
    void saveOnAFullDiskKeepsTheOldFile_data();
    void saveOnAFullDiskKeepsTheOldFile();
    void saveOverFolderThrows();
    void saveOverAnotherUsersFileKeepsWhatItHas_data();
    void saveOverAnotherUsersFileKeepsWhatItHas();
    void saveFailingMidwayKeepsOldFile_data();
    void saveFailingMidwayKeepsOldFile();
    void sharedFolderNeverHandsTheWriteToAnother_data();
    void sharedFolderNeverHandsTheWriteToAnother();
    // Qt Test knows this name and calls it once after the last test, wherever it stands among the
    // slots, also when tests have failed.
    void cleanupTestCase();
    void everyByteSurvivesReadThenWrite();
    void saveAcrossBlocks_data();
    void saveAcrossBlocks();

    // --- StoreCV / RestoreCV ---------------------------------------------------------------
    void tagTable();
    void storeEmptyDocument();
    void storeExample_data();
    void storeExample();
    void storeWritesValuesAsTyped();
    void restoreExample();
    void restoreLineEnds_data();
    void restoreLineEnds();
    void restoreWithoutHeaderOrWithTextBefore_data();
    void restoreWithoutHeaderOrWithTextBefore();
    void restoreCases_data();
    void restoreCases();
    void restoreDate_data();
    void restoreDate();
    void dateRoundTrip_data();
    void dateRoundTrip();
    void restoreEmptyFile();
    void restoreRandomBytes_data();
    void restoreRandomBytes();
    void restoreManyUnterminatedTags();
    void restoredSizeIsWhatTheReadGives_data();
    void restoredSizeIsWhatTheReadGives();
    void roundTrip_data();
    void roundTrip();
    void valuesThatReadAsTags_data();
    void valuesThatReadAsTags();
    void memoLinesRoundTrip_data();
    void memoLinesRoundTrip();
    void everyByteSurvivesCvReadThenWrite();
    // character references
    void referencesWritten_data();
    void referencesWritten();
    void referenceAnywhere();
    void referencesRead_data();
    void referencesRead();
    void referencesGolden();
    void referencesInEveryKindOfValue();
};

// --- codec ---------------------------------------------------------------------------------

void TestCVFile::codecEveryByteRoundTrips()
{
    const QByteArray bytes = allBytes();
    const QString text = Win1252::decode(bytes);
    // 256 bytes have to give 256 code units: no byte may become a pair, vanish or be taken as the
    // start of a longer sequence. The index into the text is therefore the byte itself, which the
    // loop below relies on.
    QCOMPARE(text.size(), 256);
    QVERIFY(Win1252::canStore(text));
    QCOMPARE(Win1252::encode(text), bytes);
    // Each byte is its own character: no two bytes decode alike.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    // Outside 0x80..0x9F the code page is Latin-1.
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(text.at(b).unicode(), char16_t(b));
}

// canStore() has its own small table beside Qt's converter: the two must name the same 256
// characters, or a field would accept a character that is then saved as "?".
void TestCVFile::codecTableAgreesWithQt()
{
    QVERIFY(Win1252::available());
    QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    int storable = 0;
    // Runs over all single code units. Characters beyond U+FFFF cannot come up here;
    // codecCannotStore has one as an emoji.
    for (int u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        // Half a surrogate pair is no character, so asking the converter for its byte would have
        // no meaning.
        if (c.isSurrogate())
            continue;
        // A new encoder for each: one that has met an error stays in error.
        QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray byte = encoder.encode(QStringView(&c, 1));
        // Three conditions together say that Qt can store a character: no error, one byte, and
        // that byte decoding to the same character. The last one keeps out a replacement such as
        // "?", which is one byte too but comes back as something else.
        const bool qtStores = !encoder.hasError() && byte.size() == 1 && decoder.decode(byte) == QString(c);
        QVERIFY2(Win1252::canStore(c) == qtStores, qPrintable(QString::number(u, 16)));
        storable += qtStores;
    }
    // One character for each of the 256 byte values. Were both sides to refuse the same character
    // by mistake, the comparison in the loop would pass and this count would not.
    QCOMPARE(storable, 256);
}

void TestCVFile::codecHighRange_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // Five bytes, 81, 8D, 8F, 90 and 9D, have no printable character in the code page. They stand
    // for the control character of the same number, in both directions, so a file that holds them
    // comes through a read and a write unchanged.
    QTest::newRow("unassigned 81") << 0x81 << 0x0081;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("florin") << 0x83 << 0x0192;
    QTest::newRow("ellipsis") << 0x85 << 0x2026;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("unassigned 8D") << 0x8D << 0x008D;
    QTest::newRow("Z caron") << 0x8E << 0x017D;
    QTest::newRow("unassigned 8F") << 0x8F << 0x008F;
    QTest::newRow("unassigned 90") << 0x90 << 0x0090;
    QTest::newRow("left quote") << 0x91 << 0x2018;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("unassigned 9D") << 0x9D << 0x009D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    // From A0 on the byte and the character have the same number again; the rows take the first
    // and the last of that range and one between.
    QTest::newRow("nbsp") << 0xA0 << 0x00A0;
    QTest::newRow("pound") << 0xA3 << 0x00A3;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void TestCVFile::codecHighRange()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    // The number fits into one byte; the cast turns values from 0x80 on into the char with the
    // same bits, whether char is signed or not.
    const QByteArray b(1, char(byte));
    QCOMPARE(Win1252::decode(b), QString(QChar(unicode)));
    QCOMPARE(Win1252::encode(QString(QChar(unicode))), b);
    QVERIFY(Win1252::canStore(QChar(unicode)));
}

void TestCVFile::codecCannotStore_data()
{
    QTest::addColumn<QString>("text");
    // The C1 controls that the code page replaced with printable characters are not in it.
    QTest::newRow("U+0080") << QString(QChar(0x80));
    QTest::newRow("U+0099") << QString(QChar(0x99));
    QTest::newRow("U+0100") << QString(QChar(0x100));
    QTest::newRow("greek") << QStringLiteral("\u03B1");
    QTest::newRow("cjk") << QStringLiteral("\u4E2D");
    QTest::newRow("BOM") << QStringLiteral("\uFEFF");
    // This row is one character of two code units, which puts the pair handling of all the
    // functions below to the test.
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600");
}

void TestCVFile::codecCannotStore()
{
    QFETCH(QString, text);
    QVERIFY(!Win1252::canStore(text));
    // For the emoji, at(0) is the first half of the pair alone, which must be refused just as the
    // whole pair is.
    QVERIFY(!Win1252::canStore(text.at(0)));
    // storable() leaves such a character out and puts nothing in its place, while encode() writes
    // a "?" for it.
    QCOMPARE(Win1252::storable(text), QString());
    // A character the code page cannot hold is one "?", a surrogate pair included.
    QCOMPARE(Win1252::encode(QStringLiteral("a") + text + QStringLiteral("b")), QByteArray("a?b"));
}

void TestCVFile::codecStorable()
{
    const QString mixed = QStringLiteral("Caf\u00E9 \u20AC5 \u03B1") + QString::fromUcs4(U"\U0001F600") +
                          QStringLiteral(" \u2013 end\u4E2D");
    // The alpha and the emoji stood between two spaces, and both spaces stay, so the result has
    // two of them in a row after the 5. The last character is dropped at the very end of the text.
    QCOMPARE(Win1252::storable(mixed), QStringLiteral("Caf\u00E9 \u20AC5  \u2013 end"));
    QVERIFY(Win1252::canStore(Win1252::storable(mixed)));
    QVERIFY(Win1252::canStore(QString()));
    QCOMPARE(Win1252::encode(QStringLiteral("Caf\u00E9 \u20AC")), QByteArray("Caf\xE9 \x80"));
}

void TestCVFile::codecLongMixedText()
{
    // Runs of ASCII and of other characters in every length and position, with characters that
    // the code page cannot hold between them: the same bytes, and back the same characters, as
    // one character at a time.
    QRandomGenerator rng(7);
    // Serves as a table: the character at index b is what byte b means. The expected results are
    // built from it one character at a time, independent of how the codec goes through longer
    // runs.
    const QString all = Win1252::decode(allBytes());
    const QString pair = QString::fromUcs4(U"\U0001F600");
    for (int round = 0; round < 200; ++round) {
        QString text;
        QByteArray expected;
        // A round goes on until the text has at least 300 code units; a run may have length 0 and
        // may carry it past 300.
        while (text.size() < 300) {
            // Of the ten kinds, 0 to 5 give ASCII, 6 to 8 any byte of the code page and 9 a
            // character outside it, so long ASCII runs are common and are broken off at varying
            // places.
            const int kind = rng.bounded(10);
            const int run = rng.bounded(40);
            for (int k = 0; k < run; ++k) {
                if (kind < 6) {
                    const char c = char(rng.bounded(0x80));
                    text += QLatin1Char(c);
                    expected += c;
                } else if (kind < 9) {
                    const int b = rng.bounded(256);
                    text += all.at(b);
                    expected += char(b);
                } else {
                    // The emoji adds two code units to the text but one "?" to the bytes, so from
                    // here on the positions in the two no longer agree; an encoder that copied by
                    // equal offsets would fail.
                    text += rng.bounded(2) ? pair : QString(QChar(0x3B1));
                    expected += '?';
                }
            }
        }
        QCOMPARE(Win1252::encode(text), expected);
        QString decoded;
        for (char c : std::as_const(expected))
            decoded += all.at(uchar(c));
        // The bytes are compared with the table and not with the text, because the "?" written for
        // a lost character decodes to a question mark.
        QCOMPARE(Win1252::decode(expected), decoded);
    }
}

void TestCVFile::codecOneCharacterAnywhere_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("byte");
    QTest::newRow("e acute") << QStringLiteral("\u00E9") << QByteArray("\xE9");
    QTest::newRow("euro") << QStringLiteral("\u20AC") << QByteArray("\x80");
    QTest::newRow("right quote") << QStringLiteral("\u2019") << QByteArray("\x92");
    QTest::newRow("unassigned 9D") << QStringLiteral("\u009D") << QByteArray("\x9D");
    QTest::newRow("y diaeresis") << QStringLiteral("\u00FF") << QByteArray("\xFF");
    // U+0085 is outside the code page although byte 0x85 exists: that byte is the ellipsis, as a
    // row of codecHighRange shows. The character therefore gives "?".
    QTest::newRow("C1 control") << QStringLiteral("\u0085") << QByteArray("?");
    QTest::newRow("greek") << QStringLiteral("\u03B1") << QByteArray("?");
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << QByteArray("?");
}

void TestCVFile::codecOneCharacterAnywhere()
{
    // Text is taken 16 characters at a time, the tail as an overlapping last run: one character
    // of each kind at every place of texts up to three runs long.
    QFETCH(QString, character);
    QFETCH(QByteArray, byte);
    // Each row goes through 48 * 49 / 2 = 1176 pairs of length and place. For the emoji the text
    // is one code unit longer than size, so the run limits also fall between its halves.
    for (int size = 1; size <= 48; ++size)
        for (int at = 0; at < size; ++at) {
            const QString text = QString(at, u'a') + character + QString(size - at - 1, u'b');
            const QByteArray expected = QByteArray(at, 'a') + byte + QByteArray(size - at - 1, 'b');
            QCOMPARE(Win1252::encode(text), expected);
            // A "?" does not say which character it stood for, so these rows are checked in one
            // direction only.
            if (byte != "?")
                QCOMPARE(Win1252::decode(expected), text);
        }
}

// --- line list -----------------------------------------------------------------------------

void TestCVFile::lineListAtLineFeeds_data()
{
    QTest::addColumn<QString>("text");
    // The row names show a line feed as a backslash and an n, which keeps each name on one line of
    // the test output. The empty text gets a word as its name.
    for (const char *text : {"", "a", "a\n", "\n", "\n\n", "a\n\nb", "a\n\n", "one\ntwo\nthree", " \n \n"})
        QTest::newRow(*text ? QByteArray(text).replace('\n', "\\n").constData() : "empty") << QString::fromLatin1(text);
}

void TestCVFile::lineListAtLineFeeds()
{
    // A memo's text cut at its breaks: the same lines as the memo rule gives, and the same text
    // put back together.
    QFETCH(QString, text);
    const LineList lines = LineList::splitAtLineFeeds(text);
    QCOMPARE(lines.toStringList(), hardLines(text));
    QCOMPARE(lines.count(), hardLines(text).size());
    // join() puts breaks between lines and none at the end, so a final break has to be added
    // again. For "a\n" the list is one line and the break comes from the second part; for "\n" it
    // is one empty line and again the added break.
    QCOMPARE(lines.join(u'\n') + (text.endsWith(u'\n') ? QStringLiteral("\n") : QString()), text);
    // The same text goes through a document, which must give it back unchanged and cut it into the
    // same lines, whether asked for strings or for a LineList.
    MemoryDocument doc(cvKind());
    doc.setText(FieldId::Profile_memo, text);
    QCOMPARE(doc.text(FieldId::Profile_memo), text);
    QCOMPARE(doc.lines(FieldId::Profile_memo), hardLines(text));
    QVERIFY(doc.lineList(FieldId::Profile_memo) == lines);
}

void TestCVFile::lineListSlicesShareButNeverAlias()
{
    LineBuffer b;
    // The four lines end in CR LF, LF, CR and CR LF, so the slices below start and stop at line
    // ends of different lengths.
    b.loadFromBytes("zero\r\none\ntwo\rthree\r\n");
    const LineList all = b.lineList();
    QCOMPARE(all.toStringList(), (QStringList{"zero", "one", "two", "three"}));

    LineList part = all.mid(1, 2);
    QCOMPARE(part.toStringList(), (QStringList{"one", "two"}));
    QCOMPARE(all.mid(3, 10).toStringList(), QStringList{"three"});
    // Starting at the number of lines is allowed and gives an empty list.
    QVERIFY(all.mid(4, 1).isEmpty());
    // A start below 0 counts as the first line, and the count of 1 still applies.
    QVERIFY(all.mid(-2, 1).toStringList() == QStringList{"zero"});

    // Adding to a slice leaves the list it came from alone, and the other way round.
    part.append(QStringLiteral("added"));
    QCOMPARE(part.toStringList(), (QStringList{"one", "two", "added"}));
    QCOMPARE(b.lines(), (QStringList{"zero", "one", "two", "three"}));
    // The buffer is cleared and filled with other text while two lists taken from it are in use.
    // Both must keep their four and three lines; a list that pointed into the buffer's current
    // text would now show the new one.
    b.clear();
    b.loadFromBytes("other text");
    QCOMPARE(part.toStringList(), (QStringList{"one", "two", "added"}));
    QCOMPARE(all.count(), 4);

    LineList joined(QStringList{"first"});
    joined.append(part);
    // Appending an empty list must add no line, not even an empty one.
    joined.append(LineList());
    joined.append(all.mid(0, 1));
    QCOMPARE(joined.toStringList(), (QStringList{"first", "one", "two", "added", "zero"}));
    QVERIFY(!(joined == part));
    // Two lists are equal when their lines are, though one is put together from slices of several
    // texts and the other is built from strings.
    QVERIFY(LineList(joined.toStringList()) == joined);
}

void TestCVFile::memoLinesOutliveTheBufferTheyCameFrom()
{
    // The document keeps the memo lines of a file that it was filled from, though the buffer is
    // then cleared and filled again, as Save_memo is by every Save and Open.
    LineBuffer Save_memo;
    Save_memo.loadFromBytes("<01>\r\nfirst line\r\nsecond line\r\n<02>\r\n<03>\r\nJo\r\n<EOF>\r\n");
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    // Adds to a memo whose other lines came from the file, so the memo now mixes lines of both
    // origins.
    doc.appendLine(FieldId::Objective_memo, QStringLiteral("typed line"));
    Save_memo.clear();
    // Filled with one long line, so that memory of the old text, had it been used again, would now
    // hold other characters.
    Save_memo.loadFromBytes(QByteArray(4096, 'x'));
    QCOMPARE(doc.lines(FieldId::Objective_memo), (QStringList{"first line", "second line", "typed line"}));
    QCOMPARE(doc.text(FieldId::Objective_memo), QStringLiteral("first line\nsecond line\ntyped line\n"));
    QCOMPARE(doc.text(FieldId::Name_edit), QStringLiteral("Jo"));

    // Stored again, the same lines come out as the file had them.
    StoreCV(doc, Save_memo);
    // Index 0 is the header that StoreCV() writes first, so the five lines compared start at index
    // 1. The file had no header and gets one.
    QCOMPARE(Save_memo.lines().mid(1, 5), (QStringList{"<01>", "first line", "second line", "typed line", "<02>"}));
}

// --- line buffer ---------------------------------------------------------------------------

void TestCVFile::lineOutOfRangeIsEmpty()
{
    LineBuffer b;
    QCOMPARE(b.count(), 0);
    // An index outside the buffer, negative or past the end, gives an empty string and no error. A
    // reader may therefore ask for the line after a tag without first checking that there is one.
    QCOMPARE(b.line(0), QString());
    b.append(QStringLiteral("one"));
    // An empty string in the list is a line of its own: the count goes from 1 to 3.
    b.append(QStringList{QStringLiteral("two"), QString()});
    QCOMPARE(b.count(), 3);
    QCOMPARE(b.line(1), QStringLiteral("two"));
    QCOMPARE(b.line(3), QString());
    QCOMPARE(b.line(-1), QString());
    b.clear();
    QCOMPARE(b.count(), 0);
}

void TestCVFile::loadLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("endedWithBreak");
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("<EOF>")};
    QTest::newRow("CR LF, final") << QByteArray("a\r\nb\r\n<EOF>\r\n") << abc << true;
    QTest::newRow("CR LF, no final") << QByteArray("a\r\nb\r\n<EOF>") << abc << false;
    QTest::newRow("LF, final") << QByteArray("a\nb\n<EOF>\n") << abc << true;
    QTest::newRow("LF, no final") << QByteArray("a\nb\n<EOF>") << abc << false;
    QTest::newRow("CR, final") << QByteArray("a\rb\r<EOF>\r") << abc << true;
    QTest::newRow("CR, no final") << QByteArray("a\rb\r<EOF>") << abc << false;
    QTest::newRow("mixed") << QByteArray("a\rb\n<EOF>\r\n") << abc << true;
    // CR and LF make one line end only in this order. The other way round they are two, with an
    // empty line between them.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
    // A break at the end closes the last line and opens no new one, so two breaks give two empty
    // lines and not three.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""} << true;
    QTest::newRow("lone CR LF") << QByteArray("\r\n") << QStringList{""} << true;
    // The first CR stands alone and ends "x"; the second belongs to the LF and ends an empty line.
    QTest::newRow("CR CR LF") << QByteArray("x\r\r\ny") << QStringList{"x", "", "y"} << false;
    // An empty file has no lines at all, unlike a file with one break, which has one empty line.
    // It does not count as ending with a break.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << false;
    QTest::newRow("no line end") << QByteArray("only") << QStringList{"only"} << false;
    // The length 4 is given because the array would otherwise stop at the NUL; the character must
    // come through inside the line.
    QTest::newRow("NUL kept") << QByteArray("a\0b\n", 4) << QStringList{QString(QStringLiteral("a") + QChar(0) + "b")}
                              << true;
    QTest::newRow("8-bit") << QByteArray("\x80\xE9\x81\n") << QStringList{QStringLiteral("\u20AC\u00E9\u0081")}
                           << true;
}

void TestCVFile::loadLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, endedWithBreak);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, bytes);
    LineBuffer b;
    // This line must be gone after the load: reading replaces what the buffer held and does not
    // add to it.
    b.append(QStringLiteral("stale"));
    QCOMPARE(b.LoadFromFile(path), endedWithBreak);
    QCOMPARE(b.lines(), lines);
}

// The rows are those of the file test, so splitting a text and reading a file are held to the same
// rule for line ends.
void TestCVFile::splitLinesMatchesLoad_data() { loadLineEnds_data(); }

void TestCVFile::splitLinesMatchesLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, endedWithBreak);
    // Starts as the opposite of the expected value, so the test fails if splitLines() leaves it
    // unset.
    bool ended = !endedWithBreak;
    QCOMPARE(LineBuffer::splitLines(Win1252::decode(bytes), &ended), lines);
    QCOMPARE(ended, endedWithBreak);
}

void TestCVFile::loadKeepsLongLinesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.rsq"));
    // Long lines among short ones, accented, at the start, in the middle and at the end.
    const QByteArray longLine = QByteArray(1 << 20, 'x') + "\xE9\x80";
    const QString longText = QString(1 << 20, u'x') + QStringLiteral("\u00E9\u20AC");
    // Written as lines: the long one, <01>, a short one, the long one, an empty one (the LF
    // directly before CR LF), <02> and the long one without a break, seven in all.
    writeBytes(path, longLine + "\r\n<01>\r\nshort \xE9\r\n" + longLine + "\n\r\n<02>\r" + longLine);
    LineBuffer b;
    b.LoadFromFile(path);
    QCOMPARE(b.count(), 7);
    const QStringList expected{longText, "<01>", QStringLiteral("short \u00E9"), longText, "", "<02>", longText};
    for (int i = 0; i < b.count(); ++i) {
        QCOMPARE(b.line(i), expected.at(i));
        QCOMPARE(b.view(i), expected.at(i));
    }
}

void TestCVFile::loadMissingFileThrows()
{
    QTemporaryDir dir;
    LineBuffer b;
    b.append(QStringLiteral("kept"));
    // The name lies in an existing folder, so it is the file alone that is missing. The buffer is
    // given a line first to see whether the failure touches it.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, b.LoadFromFile(dir.filePath(QStringLiteral("none.rsq"))));
    // A failed read leaves the buffer as it was.
    QCOMPARE(b.lines(), QStringList{QStringLiteral("kept")});
}

void TestCVFile::loadFolderThrows()
{
    QTemporaryDir dir;
    LineBuffer b;
    // A folder can be opened by some system calls but has no bytes to read; it must be refused
    // like a missing file and not read as an empty one.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, b.LoadFromFile(dir.path()));
}

void TestCVFile::loadRefusesWhatIsNoRegularFile_data()
{
    // A FIFO would keep the reader waiting for a writer for ever; a device may never end.
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
}

void TestCVFile::loadRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The device row uses this path, which reads as empty at once: were the kind of file not
    // checked, the load would succeed with no lines and the test would fail rather than hang.
    QString path = QStringLiteral("/dev/null");
    if (kind == "fifo") {
        path = dir.filePath(QStringLiteral("cv.rsq"));
        // Nobody opens the other end, so a plain blocking open for reading would wait here without
        // end.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    LineBuffer b;
    b.append(QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, b.LoadFromFile(path));
    QCOMPARE(b.lines(), QStringList{QStringLiteral("kept")});
}

void TestCVFile::loadRefusesMoreThanTheBound()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    // The file has 100 bytes, 99 letters and the line feed. The bound counts bytes of the file,
    // not characters of the text.
    writeBytes(path, QByteArray(99, 'x') + '\n');
    LineBuffer b;
    b.append(QStringLiteral("kept"));
    // With a bound of 99 the file is one byte too long and is refused whole; its first 99 bytes do
    // not go into the buffer.
    QVERIFY_THROWS_EXCEPTION(EFileTooLarge, b.LoadFromFile(path, 99));
    QCOMPARE(b.lines(), QStringList{QStringLiteral("kept")});
    // A file of exactly the bound is read: the bound itself is still allowed. The result is true
    // because the file ends with a break.
    QVERIFY(b.LoadFromFile(path, 100));
    QCOMPARE(b.lines(), QStringList{QString(99, u'x')});
}

void TestCVFile::saveWritesCrLfAfterEveryLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.rsq"));
    LineBuffer b;
    // Has an empty line, which must still get its own line end, and characters that become one
    // byte each, 0x80 and 0xE9.
    b.append(QStringList{QStringLiteral("<01>"), QString(), QStringLiteral("\u20AC \u00E9"), QStringLiteral("<EOF>")});
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("<01>\r\n\r\n\x80 \xE9\r\n<EOF>\r\n"));
    // The folder holds the output and nothing else, so whatever the save used on the way there has
    // been removed or renamed.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("out.rsq")});
}

void TestCVFile::saveWithoutFinalBreak()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.htm"));
    LineBuffer b;
    b.append(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    // Without the final break there are line ends between the lines only. The second save replaces
    // the first file, so the result is not appended to it.
    b.SaveToFile(path, false);
    QCOMPARE(readBytes(path), QByteArray("a\r\nb"));
    b.SaveToFile(path, true);
    QCOMPARE(readBytes(path), QByteArray("a\r\nb\r\n"));
}

void TestCVFile::saveEmptyBufferWritesEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.rsq"));
    writeBytes(path, "old content");
    // A buffer without lines gives no bytes even though the final break is on by default: the
    // break follows a last line, and there is none. The old content must still go.
    LineBuffer().SaveToFile(path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readBytes(path), QByteArray());
}

void TestCVFile::saveReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    // The old file is far longer than the 5 new bytes, so any part of it left behind the new text
    // would show in the comparison.
    writeBytes(path, QByteArray(10000, 'o'));
    LineBuffer b;
    b.append(QStringLiteral("new"));
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, "old");
    // With a usual umask of 022 a new file gets 0644. Neither 0640 nor 0604 comes about that way,
    // so a match means the bits were taken from the old file.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    QCOMPARE(modeOf(path), mode_t(0640));

    // A second save over the file that the first one made, with the bits of group and others
    // exchanged, shows that each save looks at the file as it is now.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    b.SaveToFile(path);
    QCOMPARE(modeOf(path), mode_t(0604));
}

void TestCVFile::saveRefusesReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    const QByteArray old("<ALTERATION>\r\nold\r\n");
    writeBytes(path, old);
    // Replacing a file by renaming needs rights on the folder only, so the system would let such a
    // save through. The refusal has to come from looking at the write bits of the file itself.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    // Fails with EFCreateError, the error for a save that did not begin, and not with the
    // EWriteError of one that broke off midway.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(path));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(modeOf(path), mode_t(0444));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveRefusesReadOnlyFileEvenWhenOwnerCouldWrite()
{
    // 0400: only the owner may read; no one may write, root included.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0400), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    // The file's mode decides and not whether the system would let this user open it; run as root,
    // the open itself would succeed.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(path));
    QCOMPARE(readBytes(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveIntoMissingFolderThrows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/cv.rsq"));
    LineBuffer b;
    b.append(QStringLiteral("new"));
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(path));
    QVERIFY(!QFileInfo::exists(path));
    // The missing folder is not created on the way, and nothing is left in the folder above it.
    QCOMPARE(entries(dir.path()), QStringList{});
    // An empty name is reported with the same error as a folder that does not exist, so callers
    // have one case to handle.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(QString()));
}

void TestCVFile::saveInAFolderThatCannotBeWrittenWritesInPlace_data()
{
    // Longer and shorter than the old text: the file is cut to the new length.
    QTest::addColumn<QByteArray>("old");
    // Five thousand bytes against the 11 new ones: without cutting the file, most of the old text
    // would still follow the new.
    QTest::newRow("old text shorter") << QByteArray("old");
    QTest::newRow("old text longer") << QByteArray(5000, 'o');
}

void TestCVFile::saveInAFolderThatCannotBeWrittenWritesInPlace()
{
    // A folder without write bits takes no new file, but its writable file is written where it
    // is. The bits bind root too, so root's save also leaves the folder alone.
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkdir(sub));
    const QString path = sub + QStringLiteral("/cv.rsq");
    writeBytes(path, old);
    // The number stays the same when a file is written in place and changes when a new file is
    // renamed over it, so it tells the two ways of saving apart.
    const ino_t inode = statOf(path).st_ino;
    QCOMPARE(::chmod(QFile::encodeName(sub).constData(), 0555), 0);
    LineBuffer b;
    b.append(QStringList{QStringLiteral("new"), QStringLiteral("text")});
    // The outcome is kept in a variable until the folder can be written again. A check that
    // returned earlier would leave it at 0555, and the temporary folder could then not be removed
    // by an ordinary user.
    bool failed = false;
    try {
        b.SaveToFile(path);
    } catch (const EFileError &) {
        failed = true;
    }
    ::chmod(QFile::encodeName(sub).constData(), 0755);
    QVERIFY(!failed);
    QCOMPARE(readBytes(path), QByteArray("new\r\ntext\r\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(entries(sub), QStringList{QStringLiteral("cv.rsq")});
}

// The same two lengths matter here, since a file with a second name is also written in place.
void TestCVFile::saveThroughAHardLinkKeepsTheLink_data() { saveInAFolderThatCannotBeWrittenWritesInPlace_data(); }

void TestCVFile::saveThroughAHardLinkKeepsTheLink()
{
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    const QString other = dir.filePath(QStringLiteral("same cv.rsq"));
    writeBytes(path, old);
    // Both names now lead to one file. Renaming a new file over the first name would part them and
    // leave the old text under the second.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    LineBuffer b;
    b.append(QStringList{QStringLiteral("new"), QStringLiteral("text")});
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("new\r\ntext\r\n"));
    QCOMPARE(readBytes(other), QByteArray("new\r\ntext\r\n"));
    // Equal content alone would also fit two separate copies. The same inode and a link count of 2
    // show that it is still one file.
    QCOMPARE(statOf(path).st_ino, statOf(other).st_ino);
    QCOMPARE(statOf(path).st_nlink, nlink_t(2));
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("cv.rsq"), QStringLiteral("same cv.rsq")}));
}

void TestCVFile::saveKeepsOwnerAndGroup()
{
    // Root saving a user's file leaves it the user's.
    if (::geteuid() != 0)
        QSKIP("Only root can give a file to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // The file is given away after it was written, so the save meets a file whose owner and group
    // both differ from those of the process.
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    // Owner, group and mode are checked together: changing the owner of a file can clear bits of
    // its mode, so a new file needs its mode to hold after its owner is set.
    const struct stat st = statOf(path);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveAndLinks_data()
{
    QTest::addColumn<bool>("othersLink");
    QTest::addColumn<bool>("refuseLinks");
    QTest::addColumn<bool>("followed");
    // The columns are whose link it is, whether the caller allows none, and whether the target
    // gets the text. The three rows give one way through and two refusals.
    QTest::newRow("own link followed") << false << false << true;
    QTest::newRow("another user's link refused") << true << false << false;
    QTest::newRow("no link at all where none may be") << false << true << false;
}

void TestCVFile::saveAndLinks()
{
    QFETCH(bool, othersLink);
    QFETCH(bool, refuseLinks);
    QFETCH(bool, followed);
    if (othersLink && ::geteuid() != 0)
        QSKIP("Only root can make a link that belongs to another user");
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("cvs"))));
    // The target lies in a folder of its own, so its list of entries shows whether a temporary
    // file was left beside the target and not beside the link.
    const QString target = dir.filePath(QStringLiteral("cvs/precious.txt"));
    const QString link = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(target, "precious");
    // The link text is relative and counts from the folder the link is in. A save that resolved it
    // from the current directory of the process would miss the target.
    QCOMPARE(::symlink("cvs/precious.txt", QFile::encodeName(link).constData()), 0);
    // lchown() changes the owner of the link itself; chown() would follow it and give the target
    // away instead.
    if (othersLink)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    // One call for both ways of handling links, so that the success and the failure below run
    // through the same save.
    const auto save = [&] {
        b.SaveToFile(link, true, refuseLinks ? LineBuffer::Links::Refuse : LineBuffer::Links::FollowOwn);
    };
    if (followed) {
        save();
        QCOMPARE(readBytes(target), QByteArray("new\r\n"));
    } else {
        // EFLinkError is a type of its own, so a caller can tell a refused link from a folder or
        // file that cannot be written.
        QVERIFY_THROWS_EXCEPTION(EFLinkError, save());
        QCOMPARE(readBytes(target), QByteArray("precious"));
    }
    // Holds after success too: the text went to the target and the link was not replaced by a
    // plain file.
    QVERIFY(S_ISLNK(statOf(link).st_mode));
    QCOMPARE(entries(dir.filePath(QStringLiteral("cvs"))), QStringList{QStringLiteral("precious.txt")});
}

void TestCVFile::saveOverAFifoThrows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    // Opening a FIFO for writing waits until somebody reads, so the kind of file must be known
    // before any such open. Replacing it by a plain file is not wanted either, as the check after
    // the save shows.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(path));
    QVERIFY(S_ISFIFO(statOf(path).st_mode));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveOnAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("file replaced") << false;
    QTest::newRow("file written in place") << true;
}

void TestCVFile::saveOnAFullDiskKeepsTheOldFile()
{
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, so the disk is gone when the folder
    // that holds it is removed.
    const SmallDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.mounted())
        QSKIP("A small tmpfs needs root and the right to mount");
    const QString path = dir.filePath(QStringLiteral("disk/cv.rsq"));
    // 14 + 6000 + 2 = 6016 bytes of old text. It is more than a few bytes so that a partial
    // overwrite would be seen.
    const QByteArray old = QByteArray("<ALTERATION>\r\n") + QByteArray(6000, 'o') + "\r\n";
    writeBytes(path, old);
    // A second name forces the save to write in place; without it a new file is made. Both ways
    // need room the disk no longer has.
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("disk/link.rsq"))).constData()),
                 0);
    QVERIFY(disk.fill(QStringLiteral("filler")));
    LineBuffer b;
    // With its line end this is 100002 bytes, many times the old file, so the blocks the old file
    // already has cannot take it.
    b.append(QString(100000, u'n'));
    // EWriteError says that the bytes could not be written. In the in-place case the lack of room
    // has to be found before the old text is touched, or it could not be compared whole below.
    QVERIFY_THROWS_EXCEPTION(EWriteError, b.SaveToFile(path));
    QCOMPARE(readBytes(path), old);
    // entries() sorts by name, and "link.rsq" comes after "filler", so appending it keeps the
    // expected list in order.
    QStringList expected{QStringLiteral("cv.rsq"), QStringLiteral("filler")};
    if (hardLink)
        expected.append(QStringLiteral("link.rsq"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("disk"))), expected);
}

void TestCVFile::saveOverFolderThrows()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("cv.rsq"));
    QVERIFY(QDir().mkdir(sub));
    LineBuffer b;
    b.append(QStringLiteral("new"));
    // A folder under the output's name cannot be written or replaced; even an empty one, as here,
    // must stay a folder.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(sub));
    QVERIFY(QFileInfo(sub).isDir());
}

namespace {
// An access ACL as the kernel stores it in system.posix_acl_access: the owner, user 4242, the
// group, the mask and the others.
QByteArray accessAcl()
{
    QByteArray acl;
    // Writes a number with its lowest byte first, as the attribute stores it: put(4242, 4) gives
    // the bytes 92 10 00 00, since 4242 is 0x1092.
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4); // version
    // In perm, 6 is read and write and 4 is read. The id counts only for the entry of a named
    // user, the others carry -1. Owner, mask and others all have 6, which agrees with the mode
    // 0666 set before, so adding the list does not change the mode.
    const struct {
        quint16 tag, perm;
        quint32 id;
    } entries[] = {{0x01, 6, quint32(-1)}, {0x02, 4, 4242}, {0x04, 6, quint32(-1)}, {0x10, 6, quint32(-1)}, {0x20, 6, quint32(-1)}};
    // Each entry takes 2 + 2 + 4 = 8 bytes, so the whole list has 4 + 5 * 8 = 44 bytes. The fields
    // are written one by one, and no padding of the struct gets in.
    for (const auto &e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

QByteArray attribute(const QString &path, const char *name)
{
    // Large enough for the two attributes the tests set, of 4 and 44 bytes. A longer value makes
    // the call fail and reads as empty, as does a missing attribute.
    QByteArray value(256, Qt::Uninitialized);
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}
} // namespace

void TestCVFile::saveOverAnotherUsersFileKeepsWhatItHas_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("replaced by root") << "replaced";
    QTest::newRow("second hard link, written in place") << "link";
    QTest::newRow("saved by a user who cannot give it its owner") << "other user";
}

void TestCVFile::saveOverAnotherUsersFileKeepsWhatItHas()
{
    // The owner, group, permissions, ACL entries and extended attributes of a file that another
    // user owns stay as they were: a new file takes them all, or the file is written in place.
    if (::geteuid() != 0)
        QSKIP("giving a file to another user takes root");
    QFETCH(QString, how);
    const struct passwd *nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    QTemporaryDir dir;
    // A folder of nobody's that nobody else may write to: in a shared folder another user's file
    // gets no write at all (sharedFolderNeverHandsTheWriteToAnother).
    QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // The owner alone may write here. In the third case that is the saving user, who could put a
    // new file in the old one's place but could not give it back to root.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, "<ALTERATION>\r\nold\r\n");
    const QByteArray encoded = QFile::encodeName(path);
    if (how == "link")
        QCOMPARE(::link(encoded.constData(), QFile::encodeName(dir.filePath("other.rsq")).constData()), 0);
    // In the third case the file is root's and nobody saves it; in the other two it is nobody's
    // and root saves it. The owner is thus never the one who saves.
    const uid_t owner = how == "other user" ? 0 : nobody->pw_uid;
    const gid_t group = how == "other user" ? 0 : nobody->pw_gid;
    QCOMPARE(::chown(encoded.constData(), owner, group), 0);
    // Set after the change of owner, which may clear mode bits. 0666 lets the third case's user
    // write the file though it is not theirs.
    QCOMPARE(::chmod(encoded.constData(), 0666), 0);
    if (::setxattr(encoded.constData(), "user.resmora.test", "kept", 4, 0) != 0)
        QSKIP("the file system keeps no user attributes");
    const QByteArray acl = accessAcl();
    // Not every file system takes access lists. Where it does not, the test goes on and leaves out
    // this one comparison.
    const bool withAcl = ::setxattr(encoded.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) == 0;
    // Taken when owner, mode and attributes are all in place, so it describes the file exactly as
    // the save finds it.
    const struct stat before = statOf(path);

    LineBuffer b;
    b.append(QStringLiteral("new"));
    if (how == "other user") {
        // The save runs as nobody, in a process of its own.
        const pid_t child = ::fork();
        // The child leaves with _exit(), which runs no destructors: otherwise it would remove the
        // temporary folder under the parent and write the test output a second time.
        if (child == 0) {
            // The group has to change first; once the user id is no longer root's, the process may
            // not change its group any more.
            bool ok = ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
            try {
                b.SaveToFile(path);
            } catch (...) {
                // No exception may leave this block, or the child would carry on as a second copy
                // of the test program. The failure goes to the parent as exit code 1.
                ok = false;
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit code, so both are asked: that it ended by itself
        // and that its code is 0.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        b.SaveToFile(path);
    }
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    const struct stat after = statOf(path);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // The whole mode is compared, file type included. With an access list the group bits of the
    // mode show the mask, so a lost mask would show here as well.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(attribute(path, "user.resmora.test"), QByteArray("kept"));
    if (withAcl)
        QCOMPARE(attribute(path, "system.posix_acl_access"), acl);
    const QStringList names = how == "link" ? QStringList{"cv.rsq", "other.rsq"} : QStringList{"cv.rsq"};
    QCOMPARE(entries(dir.path()), names);
}

void TestCVFile::saveFailingMidwayKeepsOldFile_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("file replaced") << "replaced";
    QTest::newRow("second hard link, written in place") << "link";
    QTest::newRow("folder that cannot be written, written in place") << "folder";
}

void TestCVFile::saveFailingMidwayKeepsOldFile()
{
    // A write that fails after the temporary file was created, or after the room was reserved
    // and part of the file overwritten in place (here: the file size limit, which binds root
    // too), leaves the old file byte for byte, no longer, and no temporary file; the copy kept
    // in the data folder while the write went on is gone.
    QFETCH(QString, place);
    QTemporaryDir dir, data;
    // The copy's folder is the one XDG_DATA_HOME names, as the program finds it.
    const RealStandardPaths realPaths;
    // A variable that is not set gives a null array and one set to nothing an empty array. The end
    // of the test uses the difference to put back what was there.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString folder = dir.filePath(QStringLiteral("cvs"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/cv.rsq");
    const QByteArray old("<ALTERATION>\r\nold\r\n");
    writeBytes(path, old);
    // Starts with the one name that all three cases have; the link case adds its second name.
    QStringList names{QStringLiteral("cv.rsq")};
    if (place == "link") {
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/other.rsq").constData()), 0);
        names.append(QStringLiteral("other.rsq"));
    } else if (place == "folder") {
        // Without write bits the folder takes no temporary file, so the save goes to the existing
        // file itself.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    }
    LineBuffer b;
    // Four blocks of text against a limit of one: the first part can be written, and the failure
    // comes when the file would grow past the limit. That is what makes it a failure midway.
    b.append(QString(4 * LineBuffer::FileBlock, u'x'));

    bool failed = false;
    {
        // The inner block ends the limit before the clean-up and the checks, so they run with the
        // usual limits again.
        const FileSizeLimit limit(LineBuffer::FileBlock);
        // Without a working limit the save would simply succeed, and the test would say nothing
        // about failures.
        QVERIFY(limit.active());
        try {
            b.SaveToFile(path);
        } catch (const EWriteError &) {
            // Only the error for a failed write counts. Any other exception leaves the test and is
            // reported as a failure of its own.
            failed = true;
        }
    }
    (void)::chmod(QFile::encodeName(folder).constData(), 0755);

    QVERIFY(failed);
    QCOMPARE(readBytes(path), old);
    // The file may have been extended while room was reserved, so its length must be back to that
    // of the old text as well.
    QCOMPARE(QFileInfo(path).size(), old.size());
    QCOMPARE(entries(folder), names);
    // A folder that does not exist lists as empty too, so the check also holds where the save
    // needed no copy, as when a new file was being made.
    QCOMPARE(QDir(data.filePath(QStringLiteral("tst_cvfile/unfinished"))).entryList(QDir::Files | QDir::Hidden),
             QStringList());
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
}

void TestCVFile::everyByteSurvivesReadThenWrite()
{
    // Every byte but CR and LF, on lines of their own and all in one line.
    QByteArray bytes;
    QByteArray oneLine;
    // 254 lines of one byte and then one line of all 254 make the 255 lines counted below. CR and
    // LF are left out because they would end a line.
    for (int i = 0; i < 256; ++i) {
        if (i == '\r' || i == '\n')
            continue;
        bytes += char(i);
        bytes += "\r\n";
        oneLine += char(i);
    }
    bytes += oneLine + "\r\n";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsq"));
    const QString out = dir.filePath(QStringLiteral("out.rsq"));
    writeBytes(in, bytes);
    LineBuffer b;
    QVERIFY(b.LoadFromFile(in));
    QCOMPARE(b.count(), 255);
    b.SaveToFile(out);
    // Bytes without a printable character, such as NUL and 0x81, are part of this comparison, so
    // reading and writing may neither drop nor replace them.
    QCOMPARE(readBytes(out), bytes);
}

void TestCVFile::saveAcrossBlocks_data()
{
    // Files are written in blocks: what is written is what toBytes gives, and a character that
    // takes two code units is one whole reference even where a block ends between them.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("finalLineBreak");
    const qsizetype B = LineBuffer::FileBlock;
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // The four places put the two code units of the emoji before, across and after the end of a
    // block. At B - 1 the first half is the last unit of the block and the second half opens the
    // next.
    for (qsizetype at : {B - 3, B - 2, B - 1, B}) {
        // The cast makes the argument fit the format, whatever type qsizetype is on the platform.
        // The letter after the emoji shows that the text goes on at the right place.
        QTest::addRow("pair at %lld", qint64(at)) << QStringList{QString(at, u'x') + pair + u'y'} << true;
        QTest::addRow("CR LF at %lld", qint64(at)) << QStringList{QString(at, u'x'), QStringLiteral("y")} << false;
    }
    // One unit more than three blocks, so a fourth begins with a single character. The empty
    // second line adds nothing but its line end, which has to follow the first one.
    QTest::newRow("a line of three blocks") << QStringList{QString(3 * B + 1, u'\u20AC'), QString()} << true;
}

void TestCVFile::saveAcrossBlocks()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, finalLineBreak);
    LineBuffer b;
    b.append(lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.rsq"));
    b.SaveToFile(path, finalLineBreak);
    const QByteArray bytes = b.toBytes(finalLineBreak);
    // Compared with == inside QVERIFY, which keeps arrays of several blocks out of the message
    // when they differ.
    QVERIFY(readBytes(path) == bytes);
    // Built line by line from CharRefs::encode(), which knows nothing of blocks, so an error that
    // toBytes() and the file share is found as well.
    QByteArray expected;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        expected += CharRefs::encode(lines[k]);
        if (k + 1 < lines.size() || finalLineBreak)
            expected += "\r\n";
    }
    QVERIFY(bytes == expected);
    QCOMPARE(bytes.count("&#128512;"), lines.join(QString()).count(QString::fromUcs4(U"\U0001F600")));
    // The lines contain no ampersand of their own, so each one in the bytes must belong to a whole
    // emoji reference. Two references for the two halves would raise this count.
    QCOMPARE(bytes.count('&'), bytes.count("&#128512;"));
}

// --- StoreCV / RestoreCV -------------------------------------------------------------------

void TestCVFile::tagTable()
{
    // The 36 tags in the order of the file. The order is part of the format, because a memo ends
    // at the tag that follows its own in this table.
    const QStringList expected = QStringLiteral(
        "<01> <02> <03> <04> <05> <06> <07> <08> <09> <10> <11a> <11b> <11c> <11d> <12> <13> <14> <15> <16a> "
        "<16b> <16c> <17> <18a> <18b> <19> <20> <21a> <21b> <22> <23> <24> <25> <26> <27> <28> <29>")
                                     .split(QLatin1Char(' '));
    QStringList tags;
    QSet<FieldId> fields;
    for (int i = 0; i < CvKind::TagCount; ++i) {
        const CVFormat::TagDef &t = CvKind::Tags[i];
        tags += QLatin1String(t.tag);
        // Looking a tag up must lead back to its own row, which also shows that no tag is in the
        // table twice.
        QCOMPARE(CVFormat::tagIndex(QString::fromLatin1(t.tag)), i);
        // One-line tags are edits, memo tags memos, and a memo closes at the next tag.
        QCOMPARE(t.kind == CVFormat::TagKind::Lines, isMemo(t.field));
        // For example the memo of <01> closes at "<02>", and that of <29>, the last row, at
        // "<EOF>". Tags with a one-line value have no closing tag, since their value ends with the
        // line.
        if (t.kind == CVFormat::TagKind::Lines)
            QCOMPARE(QLatin1String(t.closing),
                     i + 1 < CvKind::TagCount ? QLatin1String(CvKind::Tags[i + 1].tag) : QLatin1String("<EOF>"));
        else
            QVERIFY(!t.closing);
        // The date tag fills three fields from one line, so the day, month and year fields are
        // added in place of the single field of the other rows.
        if (t.kind == CVFormat::TagKind::Date)
            fields.unite(QSet<FieldId>(CvKind::DateFields.begin(), CvKind::DateFields.end()));
        else
            fields.insert(t.field);
    }
    QCOMPARE(tags, expected);
    QCOMPARE(fields.size(), FieldCount); // every field once
    // Tags match to the letter: another case, a missing letter or a space on either side makes a
    // line plain text. Storing relies on this when it adds a space to a value that looks like a
    // tag.
    QCOMPARE(CVFormat::tagIndex(u"<EOF>"), -1);
    QCOMPARE(CVFormat::tagIndex(u"<11A>"), -1);
    QCOMPARE(CVFormat::tagIndex(u"<11>"), -1);
    QCOMPARE(CVFormat::tagIndex(u" <01>"), -1);
    QCOMPARE(CVFormat::tagIndex(u"<01> "), -1);
    QCOMPARE(CVFormat::tagIndex(u""), -1);
    QCOMPARE(QString::fromLatin1(CvKind::Header).size(), 53);
}

void TestCVFile::storeEmptyDocument()
{
    MemoryDocument doc(cvKind());
    LineBuffer Save_memo;
    // StoreCV() has to start from an empty buffer; with this line still in it the count and the
    // first line below would not fit.
    Save_memo.append(QStringLiteral("left over from before"));
    StoreCV(doc, Save_memo);
    // 1 header, 36 tags, 24 lines for the one-line values and the end tag make 62. An empty memo
    // adds no line, while an empty one-line value is still written as an empty line.
    QCOMPARE(Save_memo.count(), 62);
    // <01> and <02> follow each other directly because both are memos; <03> and <04> have their
    // empty values between them.
    QCOMPARE(Save_memo.lines().mid(0, 8),
             (QStringList{QLatin1String(CvKind::Header), "<01>", "<02>", "<03>", "", "<04>", "", "<05>"}));
    // The date line of three empty parts: the two dashes and the space that ends the year are
    // written even so.
    QCOMPARE(Save_memo.line(8), QStringLiteral("-- "));
    QCOMPARE(Save_memo.lines().mid(58), (QStringList{"<28>", "", "<29>", "<EOF>"}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.rsq"));
    Save_memo.SaveToFile(path);
    // Compared with a stored file, so the layout of an empty document cannot change without this
    // test failing.
    QCOMPARE(readBytes(path), readBytes(fixture("empty.rsq")));
}

void TestCVFile::storeExample_data()
{
    QTest::addColumn<bool>("finalBreaks");
    QTest::newRow("memos without final line break") << false;
    QTest::newRow("memos ending with a line break") << true;
}

void TestCVFile::storeExample()
{
    QFETCH(bool, finalBreaks);
    Values values = exampleValues();
    // The values end with a break, as a read leaves them. Cutting that one character gives the
    // memo as a user may type it, and both forms must give the same file.
    if (!finalBreaks)
        for (auto it = values.begin(); it != values.end(); ++it)
            if (isMemo(it.key()))
                it.value().chop(1);
    MemoryDocument doc(cvKind());
    fill(doc, values);
    LineBuffer Save_memo;
    StoreCV(doc, Save_memo);
    // 62 lines of an empty document and 13 memo lines: 1 + 2 + 1 + 1 + 2 + 1 + 1 + 1 + 2 + 1.
    QCOMPARE(Save_memo.count(), 75);
    // Index 11 follows from the lines before it: the header, two memos with three lines and their
    // tags, name and phone with their tags, and <05> at index 10.
    QCOMPARE(Save_memo.line(11), QStringLiteral("7-03-1985 "));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("example.rsq"));
    Save_memo.SaveToFile(path);
    const QByteArray golden = readBytes(fixture("example.rsq"));
    // The fixture is checked for its own line ends first, so a copy with converted ends is found
    // as such and not as an error of the writer.
    QCOMPARE(golden.count("\r\n"), 75);
    QCOMPARE(readBytes(path), golden);
}

void TestCVFile::storeWritesValuesAsTyped()
{
    // No trimming, no escaping: a value is written as typed; only one that reads as a tag gets a
    // space at its end (valuesThatReadAsTags).
    MemoryDocument doc(cvKind());
    doc.setText(FieldId::Name_edit, QStringLiteral("<02>"));
    doc.setText(FieldId::Phone_edit, QStringLiteral("  spaced  "));
    doc.setText(FieldId::Job1_memo, QStringLiteral("Desc\n* one\n\n* two [x]\n"));
    doc.setText(FieldId::Other_memo, QStringLiteral("\n"));
    LineBuffer b;
    StoreCV(doc, b);
    const QStringList &l = b.lines();
    // The name "<02>" is a tag and gets its space; the phone number keeps the two spaces at either
    // end.
    QCOMPARE(l.mid(l.indexOf("<03>"), 4), (QStringList{"<03>", "<02> ", "<04>", "  spaced  "}));
    QCOMPARE(l.mid(l.indexOf("<19>"), 6), (QStringList{"<19>", "Desc", "* one", "", "* two [x]", "<20>"}));
    // A memo holding only a line break is one empty line.
    QCOMPARE(l.mid(l.indexOf("<23>"), 3), (QStringList{"<23>", "", "<24>"}));
    // The 62 lines of an empty document, four for the job description with its empty line, and one
    // for the memo that holds just a break.
    QCOMPARE(b.count(), 62 + 4 + 1);
}

void TestCVFile::restoreExample()
{
    LineBuffer Save_memo;
    QVERIFY(Save_memo.LoadFromFile(fixture("example.rsq")));
    QCOMPARE(Save_memo.count(), 75);
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    // Compares all fields, so a value that went into the wrong field is reported even if the right
    // one holds it too.
    const QString diff = difference(doc, exampleValues());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // After the read a memo's line count is the number of its lines in the file.
    QCOMPARE(doc.lines(FieldId::Profile_memo).size(), 2);
    // An empty memo in the file leaves no line at all, not one empty line.
    QCOMPARE(doc.lines(FieldId::Job2_memo).size(), 0);
    QVERIFY(doc.isEmpty(FieldId::Date2_edit));

    // Written again, the document gives the same file.
    LineBuffer again;
    StoreCV(doc, again);
    // Reading adds a break after the last line of a memo, and writing must not turn it into an
    // extra line; otherwise the file would grow with each save.
    QCOMPARE(again.lines(), Save_memo.lines());
}

void TestCVFile::restoreLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray crlf = readBytes(fixture("example.rsq"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    // Every line end of the three kinds in turn.
    QByteArray mixed;
    // The text ends with a line feed, so the last part of the split is empty; the loop below stops
    // before it and adds no 76th line.
    const QList<QByteArray> lines = lf.split('\n');
    // The order matters. After the lone CR comes a line that ends with CR LF, so an empty line
    // there gives CR CR LF, still two ends. Were LF the next, an empty line between the two would
    // make them one CR LF and a line would be lost.
    const char *ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i + 1 < lines.size(); ++i)
        mixed += lines[i] + ends[i % 3];
    QTest::newRow("CR LF") << crlf;
    // Each variant also comes without its last line end, two bytes here and one in those below, so
    // the end tag must be recognised at the very end of a file.
    QTest::newRow("CR LF, none after <EOF>") << crlf.chopped(2);
    QTest::newRow("LF") << lf;
    QTest::newRow("LF, none after <EOF>") << lf.chopped(1);
    QTest::newRow("CR") << cr;
    QTest::newRow("CR, none after <EOF>") << cr.chopped(1);
    QTest::newRow("mixed") << mixed;
    // Cut 5 characters after the start of the last end tag, which is its length, so it does not
    // matter which line end the mixture put there.
    QTest::newRow("mixed, none after <EOF>") << mixed.left(mixed.lastIndexOf("<EOF>") + 5);
}

void TestCVFile::restoreLineEnds()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    writeBytes(path, bytes);
    LineBuffer Save_memo;
    Save_memo.LoadFromFile(path);
    // The count is the same for all variants, which separates an error in cutting the lines from
    // one in giving them to the fields.
    QCOMPARE(Save_memo.count(), 75);
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    const QString diff = difference(doc, exampleValues());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestCVFile::restoreWithoutHeaderOrWithTextBefore_data()
{
    QTest::addColumn<QStringList>("lines");
    const QStringList example = exampleLines();
    QTest::newRow("no header") << example.mid(1);
    // None of these four lines is a tag, "<1>" included, so they are passed over and the first
    // field starts at <01> as usual.
    QTest::newRow("text before <01>") << QStringList{"Dear reader,", "", "<1>", "<ALTERATION>"} + example.mid(1);
    QTest::newRow("text before the header") << QStringList{"x"} + example;
    // Leaves out the 75th line, the end tag. The last memo then has no closing tag and takes its
    // lines up to the end of the file, which gives the same value.
    QTest::newRow("nothing after the last value") << example.mid(0, 74);
    // The last memo closes at the first end tag it meets, and what follows belongs to no field.
    QTest::newRow("text after <EOF>") << example + QStringList{"trailing", "<EOF>", ""};
}

void TestCVFile::restoreWithoutHeaderOrWithTextBefore()
{
    QFETCH(QStringList, lines);
    const MemoryDocument doc = restored(lines);
    const QString diff = difference(doc, exampleValues());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestCVFile::restoreCases_data()
{
    using enum FieldId;
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Values>("expected");

    // Lines between the known tags are passed over singly, so after an unknown tag its supposed
    // value is skipped as well.
    QTest::newRow("unknown tags passed over")
        << QStringList{"<03>", "A", "<11>", "x", "<16>", "y", "<30>", "z", "<00>", "<11e>", "w", "<EOF>"}
        << Values{{Name_edit, "A"}};
    QTest::newRow("<EOF> is no field's tag") << QStringList{"<EOF>", "x", "<EOF>"} << Values{};
    QTest::newRow("upper-case letter") << QStringList{"<11A>", "BSc", "<11b>", "2:1"}
                                       << Values{{DegreeGrade_edit, "2:1"}};
    QTest::newRow("space before") << QStringList{" <03>", "A", "<04>", "1"} << Values{{Phone_edit, "1"}};
    QTest::newRow("space after") << QStringList{"<03> ", "A", "<04>", "1"} << Values{{Phone_edit, "1"}};
    QTest::newRow("tab after") << QStringList{"<03>\t", "A"} << Values{};
    QTest::newRow("look-alike followed by a tag") << QStringList{"<11A>", "<11b>", "2:1"}
                                                  << Values{{DegreeGrade_edit, "2:1"}};
    // A one-line value replaces what an earlier occurrence gave. Memos differ: there the lines are
    // added, as a later row shows.
    QTest::newRow("one-line tag twice: the last counts")
        << QStringList{"<03>", "first", "<04>", "1", "<03>", "second"}
        << Values{{Name_edit, "second"}, {Phone_edit, "1"}};
    // There is no line after the second tag, so the value is empty, and it still replaces the
    // first one.
    QTest::newRow("one-line tag on the last line") << QStringList{"<03>", "first", "<03>"}
                                                  << Values{{Name_edit, ""}};
    // The line after <03> is its value whatever it says, but reading does not skip it: it is then
    // met as the tag <04>, which takes "555".
    QTest::newRow("one-line value that is a tag")
        << QStringList{"<03>", "<04>", "555"} << Values{{Name_edit, "<04>"}, {Phone_edit, "555"}};
    // The first <01> gives "a" and the second adds "b" and "c". The second <03> is followed by an
    // empty line, so the name ends up empty.
    QTest::newRow("memo tag twice: every occurrence")
        << QStringList{"<01>", "a", "<02>", "<03>", "N", "<01>", "b", "c", "<02>", "<03>", ""}
        << Values{{Objective_memo, "a\nb\nc\n"}, {Name_edit, ""}};
    // The objective ends at the first <02>. That tag collects up to <03>: o2, the second <02>, p1
    // and p2. The second <02> is then met as a tag too and adds p1 and p2 once more.
    QTest::newRow("<02> inside the objective")
        << QStringList{"<01>", "o1", "<02>", "o2", "<02>", "p1", "p2", "<03>", "N"}
        << Values{{Objective_memo, "o1\n"}, {Profile_memo, "o2\n<02>\np1\np2\np1\np2\n"}, {Name_edit, "N"}};
    // The memo runs to the exact "<02>" and takes "<03>" as one of its lines. Met again as a tag,
    // "<03>" takes the line after it, so the name becomes "<02>".
    QTest::newRow("memo keeps empty lines and look-alikes")
        << QStringList{"<01>", "", "<1>", "<02 >", "", "<03>", "<02>"}
        << Values{{Objective_memo, "\n<1>\n<02 >\n\n<03>\n"}, {Name_edit, "<02>"}};
    // <22> and <23> close at once and leave their memos empty; only <24> has a line before its
    // closing tag <25>.
    QTest::newRow("empty memo") << QStringList{"<22>", "<23>", "<24>", "x", "<25>"}
                                << Values{{Interests_memo, "x\n"}};
    QTest::newRow("memo without closing tag keeps its lines")
        << QStringList{"<01>", "a", "", "b"} << Values{{Objective_memo, "a\n\nb\n"}};
    QTest::newRow("last memo without <EOF>") << QStringList{"<29>", "a", "b"} << Values{{Address2_memo, "a\nb\n"}};
    // The memo of <12> closes at <13> and at nothing else. Since <13> is missing, everything to
    // the end becomes its text, the end tag too, while <14> still fills its own field.
    QTest::newRow("memo closed only by a later row's tag")
        << QStringList{"<12>", "s", "<14>", "School", "<EOF>"}
        << Values{{Studied_memo, "s\n<14>\nSchool\n<EOF>\n"}, {School_edit, "School"}};
    // The closing tag is looked for after the memo tag. <01> finds no <02> behind it and runs to
    // the end, and <02> finds no <03> and takes the line "<01>" along.
    QTest::newRow("closing tag only before the memo tag")
        << QStringList{"<02>", "<01>", "x"} << Values{{Objective_memo, "x\n"}, {Profile_memo, "<01>\nx\n"}};
    QTest::newRow("memo tag on the last line") << QStringList{"<03>", "N", "<01>"} << Values{{Name_edit, "N"}};
    // The limits of the input fields bind what a user types and not what a file holds, so nothing
    // is cut on reading.
    QTest::newRow("values longer than MaxLength are whole")
        << QStringList{"<16a>", QString(5000, u'9'), "<08>", QString(3000, u'a'), "<09>"}
        << Values{{GCSE_edit, QString(5000, u'9')}, {Address_memo, QString(3000, u'a') + u'\n'}};
    QTest::newRow("no tag at all") << QStringList{"Some letter", "", "with lines"} << Values{};
    QTest::newRow("no lines") << QStringList{} << Values{};
}

void TestCVFile::restoreCases()
{
    QFETCH(QStringList, lines);
    QFETCH(Values, expected);
    const MemoryDocument doc = restored(lines);
    const QString diff = difference(doc, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestCVFile::restoreDate_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    // Puts the date line between its tag and a following value, which makes sure that the end of
    // the date is found in the line itself and not in what comes after.
    const auto row = [](const char *name, const QString &line, const char *d, const char *m, const char *y) {
        QTest::newRow(name) << QStringList{"<05>", line, "<06>", "S"} << QString(d) << QString(m) << QString(y);
    };
    row("as written", "7-3-1985 ", "7", "3", "1985");
    row("two digits", "07-03-1985 ", "07", "03", "1985");
    row("empty fields", "-- ", "", "", "");
    // The first dash ends the day and the second the month, which is empty here. All later dashes
    // belong to the year, which runs to the first space.
    row("dash in the day", "1--2-1990 ", "1", "", "2-1990");
    row("space in the year", "1-2-19 90 ", "1", "2", "19");
    // The writer puts a space after the year. Whatever follows that space is dropped, so the dash
    // behind it does no harm.
    row("after the space ignored", "1-2-1990 x-y z", "1", "2", "1990");
    row("begins with a dash", "-3-1985 ", "", "3", "1985");
    row("spaces in day and month", " 7 - 3 -1985 ", " 7 ", " 3 ", "1985");
    // The parts are separated first and cut to 20 characters afterwards. Cutting first would lose
    // the dash that stands after the 25th letter.
    row("parts over 20 characters", QString(25, u'd') + u'-' + QString(21, u'm') + u'-' + QString(30, u'y') + u' ',
        "dddddddddddddddddddd", "mmmmmmmmmmmmmmmmmmmm", "yyyyyyyyyyyyyyyyyyyy");
    // Counted in characters: a character outside the code page is one, and is never cut in two.
    row("20 characters with an emoji", QString(19, u'd') + QStringLiteral("\U0001F600x-") + QString(20, u'm') + u'-' + QString(18, u'y') + QStringLiteral("\U0001F600\U0001F600 "),
        "ddddddddddddddddddd\U0001F600", "mmmmmmmmmmmmmmmmmmmm", "yyyyyyyyyyyyyyyyyy\U0001F600\U0001F600");
    // The references are turned into characters before the count: 21 of them have 189 characters
    // in the line but are 21 emoji, of which 20 stay.
    row("emoji as references", QStringLiteral("&#128512;").repeated(21) + "-1-2 ",
        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
        "1", "2");
    row("exactly 20 characters", QString(20, u'd') + u'-' + QString(20, u'm') + u'-' + QString(20, u'y') + u' ',
        "dddddddddddddddddddd", "mmmmmmmmmmmmmmmmmmmm", "yyyyyyyyyyyyyyyyyyyy");
    // Lines the writer never makes: each part ends at the end of the line at the latest.
    row("no space after the year", "7-3-1985", "7", "3", "1985");
    // Without a second dash the month takes the rest of the line and nothing is left for the year.
    row("one dash", "7-3", "7", "3", "");
    row("one dash at the end", "7-", "7", "", "");
    row("two dashes at the end", "7-3-", "7", "3", "");
    row("no dash", "7031985", "7031985", "", "");
    row("no dash, long", QString(30, u'x'), "xxxxxxxxxxxxxxxxxxxx", "", "");
    row("empty line", "", "", "", "");
    // A space ends only the year. In a line without dashes everything is the day, so the space
    // itself becomes its value.
    row("only a space", " ", " ", "", "");
    QTest::newRow("<05> on the last line") << QStringList{"<05>"} << QString() << QString() << QString();
    QTest::newRow("<05> twice: the last counts")
        << QStringList{"<05>", "1-2-3 ", "<05>", "4-5-6 "} << "4" << "5" << "6";
    // The line "<06>" is taken as the day because it follows <05>, and afterwards still counts as
    // a tag of its own.
    QTest::newRow("date line that is a tag") << QStringList{"<05>", "<06>", "Single"} << "<06>" << "" << "";
}

void TestCVFile::restoreDate()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    const MemoryDocument doc = restored(lines);
    QCOMPARE(doc.text(FieldId::DOB_day_edit), day);
    QCOMPARE(doc.text(FieldId::DOB_month_edit), month);
    QCOMPARE(doc.text(FieldId::DOB_year_edit), year);
}

void TestCVFile::dateRoundTrip_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("readBack");
    // The columns are the three values typed, the line written for them, and the three values read
    // from that line. The last differ from the first where a value holds a separator.
    QTest::newRow("7-3-1985") << "7" << "3" << "1985" << "7-3-1985 " << QStringList{"7", "3", "1985"};
    QTest::newRow("empty") << "" << "" << "" << "-- " << QStringList{"", "", ""};
    // "1-" and "2" give two dashes in a row, so reading ends the month at once and moves the rest
    // into the year: 1, nothing, 2-1990. The line does not mark which dash was typed.
    QTest::newRow("day 1-") << "1-" << "2" << "1990" << "1--2-1990 " << QStringList{"1", "", "2-1990"};
    QTest::newRow("year 19 90") << "1" << "2" << "19 90" << "1-2-19 90 " << QStringList{"1", "2", "19"};
}

void TestCVFile::dateRoundTrip()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, line);
    QFETCH(QStringList, readBack);
    MemoryDocument doc(cvKind());
    doc.setText(FieldId::DOB_day_edit, day);
    doc.setText(FieldId::DOB_month_edit, month);
    doc.setText(FieldId::DOB_year_edit, year);
    LineBuffer b;
    StoreCV(doc, b);
    // The date is the line directly after its tag; it is looked up by the tag because its index
    // depends on how many memo lines stand before it.
    QCOMPARE(b.line(b.lines().indexOf("<05>") + 1), line);
    MemoryDocument back(cvKind());
    RestoreCV(b, back);
    QCOMPARE((QStringList{back.text(FieldId::DOB_day_edit), back.text(FieldId::DOB_month_edit),
                          back.text(FieldId::DOB_year_edit)}),
             readBack);
}

void TestCVFile::restoreEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.rsq"));
    writeBytes(path, QByteArray());
    LineBuffer b;
    // The load succeeds; false means only that the file does not end with a line break.
    QVERIFY(!b.LoadFromFile(path));
    QCOMPARE(b.count(), 0);
    MemoryDocument doc(cvKind());
    RestoreCV(b, doc);
    QVERIFY(difference(doc, {}).isEmpty());
}

void TestCVFile::restoreRandomBytes_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withTags");
    // Fixed seeds give the same files on each run, once as plain noise, which seldom holds a tag,
    // and once with real tags mixed in.
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("random bytes %u", seed) << seed << false;
        QTest::addRow("random bytes and tags %u", seed) << seed << true;
    }
}

void TestCVFile::restoreRandomBytes()
{
    QFETCH(quint32, seed);
    QFETCH(bool, withTags);
    QRandomGenerator rng(seed);
    QByteArray bytes;
    while (bytes.size() < 64 * 1024) {
        // A quarter of the draws add a tag with its line end. It is a line of its own only where
        // the bytes before it ended with a break or were a tag too; otherwise it becomes the tail
        // of a line of noise.
        if (withTags && rng.bounded(4) == 0) {
            bytes += QByteArray(CvKind::Tags[rng.bounded(CvKind::TagCount)].tag) + "\r\n";
            continue;
        }
        const int n = rng.bounded(80);
        for (int i = 0; i < n; ++i)
            bytes += char(rng.bounded(256));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.rsq"));
    writeBytes(path, bytes);
    LineBuffer b;
    b.LoadFromFile(path);
    MemoryDocument doc(cvKind());
    RestoreCV(b, doc); // accepts anything
    LineBuffer out;
    StoreCV(doc, out);
    // Whatever was read, a document is stored with the header first and the end tag last. The
    // values between them are not compared.
    QCOMPARE(out.line(0), QLatin1String(CvKind::Header));
    QCOMPARE(out.line(out.count() - 1), QLatin1String(CvKind::EndTag));
}

void TestCVFile::restoreManyUnterminatedTags()
{
    // Each "<01>" collects every line after it: the memo grows with the square of the count, as
    // the reading rule demands, and the read still ends.
    const int n = 500;
    QStringList lines(n, QStringLiteral("<01>"));
    lines += QStringLiteral("end");
    const MemoryDocument doc = restored(lines);
    const QStringList memo = doc.lines(FieldId::Objective_memo);
    // The first tag collects the 499 tags after it and "end", the second 498 and "end", and so on:
    // 500 * 499 / 2 + 500 = 125250 lines.
    QCOMPARE(memo.size(), n * (n - 1) / 2 + n);
    QCOMPARE(memo.last(), QStringLiteral("end"));
}

void TestCVFile::restoredSizeIsWhatTheReadGives_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("example") << exampleLines();
    QTest::newRow("empty") << QStringList{};
    QStringList repeated(300, QStringLiteral("<01>"));
    // Each of the 300 tags <01> collects the tags after it and "line" before it closes at <02>:
    // 300 * 299 / 2 + 300 = 45150 memo lines. A size taken from the length of the file would be
    // far too small.
    repeated << "line" << "<02>" << "profile" << "<03>" << "name";
    QTest::newRow("repeated memo tag") << repeated;
    // No memo finds its closing tag: <19> takes the 5 lines after it, <08> the 3 after it and <22>
    // one, 9 lines in all from a file of 6.
    QTest::newRow("unterminated") << QStringList{"<19>", "a", "<08>", "bb", "<22>", "ccc"};
    // The longer first name must not be counted, because the second one replaces it.
    QTest::newRow("edits twice, last one counts") << QStringList{"<03>", "long first name", "<03>", "short"};
    QTest::newRow("tag on the last line") << QStringList{"<27>", "x", "<04>"};
    // Combines what the size must follow for dates: the text after the space dropped, parts cut at
    // 20 characters, and an earlier date replaced by a later one.
    QTest::newRow("dates") << QStringList{"<05>", "1-2-3 rest", "<05>", QString(30, u'd') + "--" + QString(25, u'y')};
    // A reference is the one character it turns back into.
    QTest::newRow("references") << QStringList{"<01>", "&#128512;&#321; &#38; &#0321;", "<03>", "&#128512;x",
                                               "<05>", "&#128512;&#128512;-&#321;-&#9731; "};
    QStringList emoji(200, QStringLiteral("<19>"));
    // Forty emoji are 360 characters in the file, 80 code units in memory and 40 characters in the
    // count, repeated for each of the 200 tags before them.
    emoji << QStringLiteral("&#128512;").repeated(40) << "<20>";
    QTest::newRow("repeated memo tag, references") << emoji;
    QRandomGenerator rng(7);
    QStringList random;
    // About two lines of three are random text and the rest tags, so memos overlap, stay open and
    // repeat in ways the rows above do not list.
    while (random.size() < 3000)
        random << (rng.bounded(3) ? randomText(rng, 30) : QLatin1String(CvKind::Tags[rng.bounded(CvKind::TagCount)].tag));
    QTest::newRow("random with tags") << random;
}

void TestCVFile::restoredSizeIsWhatTheReadGives()
{
    QFETCH(QStringList, lines);
    LineBuffer b;
    b.append(lines);
    MemoryDocument doc(cvKind());
    RestoreCV(b, doc);
    // The expected numbers come from the finished document, field by field, while restoredSize()
    // is given only the buffer. The line breaks inside memo texts count as characters.
    qsizetype characters = 0, memoLines = 0;
    for (const FieldDef &f : Fields) {
        // Counted as the user counts: a code point is one character.
        characters += QStringView(doc.text(f.id)).toUcs4().size();
        if (f.kind == FieldKind::Memo)
            memoLines += doc.lines(f.id).size();
    }
    // The answer must agree exactly and not just be an upper bound, since both numbers are
    // compared for equality.
    const CVFormat::RestoredSize size = CVFormat::restoredSize(b);
    QCOMPARE(size.characters, characters);
    QCOMPARE(size.memoLines, memoLines);
}

void TestCVFile::valuesThatReadAsTags_data()
{
    // The user typed a tag, "<EOF>" or the header: the file gets that line with a space at its
    // end, and reads back as the document that was saved, that space added; near misses stay.
    using enum FieldId;
    QTest::addColumn<FieldId>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    const QString header = QLatin1String(CvKind::Header);
    QTest::newRow("memo line <01>") << Profile_memo << "Reliable.\n<01>\nPunctual." << "Reliable.\n<01> \nPunctual.\n";
    // "<02>" would end the objective too early. With the space it is an ordinary line, and the
    // real <02> that follows closes the memo.
    QTest::newRow("memo line of the next tag") << Objective_memo << "To lead.\n<02>" << "To lead.\n<02> \n";
    QTest::newRow("memo line <EOF>") << Address2_memo << "<EOF>\n" << "<EOF> \n";
    // The header is treated as a tag here although no field belongs to it, so the space is added
    // to it as well.
    QTest::newRow("memo line header") << Computer_memo << header << header + " \n";
    // Each matching line gets its own space, whichever field the tag belongs to. The empty line
    // between them stays empty.
    QTest::newRow("memo lines, several") << Other_memo << "<16a>\n\n<29>\n<24>" << "<16a> \n\n<29> \n<24> \n";
    QTest::newRow("edit <02>") << Name_edit << "<02>" << "<02> ";
    QTest::newRow("edit <EOF>") << References_Name2_edit << "<EOF>" << "<EOF> ";
    QTest::newRow("edit <29>") << Phone_edit << "<29>" << "<29> ";
    // The first line already ends with a space and gets no second one. This is why a value changed
    // once stays the same in all later saves.
    QTest::newRow("near misses kept") << Job1_memo << "<01> \n <02>\n<1>\n<01a>\n<eof>" << "<01> \n <02>\n<1>\n<01a>\n<eof>\n";
}

void TestCVFile::valuesThatReadAsTags()
{
    QFETCH(FieldId, field);
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    MemoryDocument doc(cvKind());
    doc.setText(field, typed);
    // A second value in another field shows whether the line typed as a tag has disturbed its
    // neighbours.
    doc.setText(FieldId::Marital_edit, QStringLiteral("Single"));
    LineBuffer Save_memo;
    StoreCV(doc, Save_memo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    Save_memo.SaveToFile(path);
    const QByteArray saved = readBytes(path);

    // Read back: the field holds what was typed, the space added, and no other field changed.
    LineBuffer loaded;
    loaded.LoadFromFile(path);
    MemoryDocument back(cvKind());
    RestoreCV(loaded, back);
    // Two values are listed, so all the other fields are expected to be empty.
    const QString diff = difference(back, {{field, readBack}, {FieldId::Marital_edit, "Single"}});
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // Opened and saved again, twice: the file stays as it is.
    for (int round = 0; round < 2; ++round) {
        // The document now holds the line with its space, which is no tag any more, so storing it
        // must give the very bytes of the first save.
        StoreCV(back, Save_memo);
        Save_memo.SaveToFile(path);
        QCOMPARE(readBytes(path), saved);
        loaded.LoadFromFile(path);
        // A new document for each round, so that a value lost in reading cannot be hidden by the
        // one left from the round before.
        back = MemoryDocument(cvKind());
        RestoreCV(loaded, back);
    }
}

void TestCVFile::roundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestCVFile::roundTrip()
{
    QFETCH(quint32, seed);
    const MemoryDocument doc = randomDocument(seed);
    LineBuffer Save_memo;
    StoreCV(doc, Save_memo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
    Save_memo.SaveToFile(path);
    LineBuffer loaded;
    loaded.LoadFromFile(path);
    // Checks the way through the file by itself: a difference here comes from writing or reading
    // lines, one further down from the fields.
    QCOMPARE(loaded.lines(), Save_memo.lines());
    MemoryDocument back(cvKind());
    RestoreCV(loaded, back);
    for (const FieldDef &f : Fields) {
        if (f.kind == FieldKind::Edit) {
            // One-line values have to come back exactly, including spaces at their ends and
            // control characters.
            QCOMPARE(back.text(f.id), doc.text(f.id));
        } else {
            // Memos are compared by lines, because a text stored without a final break comes back
            // with one.
            QCOMPARE(back.lines(f.id), doc.lines(f.id));
            // A memo that is not empty has to end with a break after a read, so that appended
            // lines start on a line of their own.
            QVERIFY(back.isEmpty(f.id) || back.text(f.id).endsWith(u'\n'));
        }
    }
}

void TestCVFile::memoLinesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("one line") << "a" << "a\n";
    // With and without the final break the file has the same lines, so this row and one without it
    // would read back alike.
    QTest::newRow("final break gives no empty line") << "a\nb\n" << "a\nb\n";
    QTest::newRow("empty line between two") << "a\n\nb" << "a\n\nb\n";
    QTest::newRow("only a line break") << "\n" << "\n";
    // Two breaks are two empty lines, and both are kept; the text comes back as it was.
    QTest::newRow("two line breaks") << "\n\n" << "\n\n";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("spaces kept") << "  a  \n " << "  a  \n \n";
}

void TestCVFile::memoLinesRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    MemoryDocument doc(cvKind());
    doc.setText(FieldId::Profile_memo, text);
    LineBuffer b;
    StoreCV(doc, b);
    // An empty document has 62 lines, and each line of the memo adds one: "a\n\nb" gives 65.
    QCOMPARE(b.count(), 62 + int(hardLines(text).size()));
    MemoryDocument back(cvKind());
    RestoreCV(b, back);
    QCOMPARE(back.text(FieldId::Profile_memo), readBack);
    QCOMPARE(back.lines(FieldId::Profile_memo), doc.lines(FieldId::Profile_memo));
}

void TestCVFile::everyByteSurvivesCvReadThenWrite()
{
    // A file written by the program whose values hold every byte but CR and LF: read, restored,
    // stored and written again, it is the same file byte for byte.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            all += char(i);
    QByteArray bytes = readBytes(fixture("example.rsq"));
    // The name line of the example becomes one line of 254 bytes. Working on the finished file
    // puts the bytes into it without going through the writer.
    bytes.replace("A. Sample", all);
    // One line becomes four: all bytes, those from the 101st on, an empty line, and the first 50.
    // The memo thus has long, empty and partly equal lines.
    bytes.replace("Mapping", all + "\r\n" + all.mid(100) + "\r\n\r\n" + all.left(50));
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rsq"));
    const QString out = dir.filePath(QStringLiteral("out.rsq"));
    writeBytes(in, bytes);
    LineBuffer Save_memo;
    Save_memo.LoadFromFile(in);
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    // Shows that the field really holds all the bytes. The comparison of the files alone would
    // also pass if the lines were handed through unread.
    QCOMPARE(Win1252::encode(doc.text(FieldId::Name_edit)), all);
    StoreCV(doc, Save_memo);
    Save_memo.SaveToFile(out);
    QCOMPARE(readBytes(out), bytes);
}

// --- character references ------------------------------------------------------------------

void TestCVFile::referencesWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("L stroke") << QStringLiteral("\u0141ukasz") << QByteArray("&#321;ukasz");
    // Both kinds in one word: the r with its caron is outside the code page and becomes a
    // reference, the a with its accent is the byte 0xE1.
    QTest::newRow("czech") << QStringLiteral("Dvo\u0159\u00E1k") << QByteArray("Dvo&#345;\xE1k");
    QTest::newRow("turkish") << QStringLiteral("\u015Eahin") << QByteArray("&#350;ahin");
    QTest::newRow("greek") << QStringLiteral("\u03B1\u03B2") << QByteArray("&#945;&#946;");
    QTest::newRow("chinese") << QStringLiteral("\u4E2D\u6587") << QByteArray("&#20013;&#25991;");
    // One reference per code point, never one per half of a surrogate pair.
    QTest::newRow("emoji") << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a&#128512;b");
    // The largest number a reference can have, seven digits long.
    QTest::newRow("highest code point") << QString::fromUcs4(U"\U0010FFFF") << QByteArray("&#1114111;");
    QTest::newRow("C1 control") << QStringLiteral("\u0085") << QByteArray("&#133;");
    // What the code page holds is its own byte, whatever it looks like.
    QTest::newRow("euro and accents") << QStringLiteral("\u20AC caf\u00E9") << QByteArray("\x80 caf\xE9");
    // The ampersand is not escaped. The writer leaves such text as it stands, and reading has to
    // tell it apart: "&#321;" typed by a user is the same bytes as the reference.
    QTest::newRow("literal reference text") << QStringLiteral("&#38; &amp; &#321;") << QByteArray("&#38; &amp; &#321;");
    // Half a pair is no character at all.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'x' << QByteArray("?x");
    QTest::newRow("lone low surrogate") << u'x' + QString(QChar(0xDE00)) << QByteArray("x?");
}

void TestCVFile::referencesWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CharRefs::encode(text), bytes);
    LineBuffer b;
    // The same text twice, so that the line end has to fall between the two and a reference at the
    // end of a line is not joined with the next.
    b.append(QStringList{text, text});
    QCOMPARE(b.toBytes(), bytes + "\r\n" + bytes + "\r\n");
}

void TestCVFile::referenceAnywhere()
{
    // The codec takes text 16 characters at a time: a character outside the code page at every
    // place of texts up to three runs long, and many of them in a row.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    for (int size = 1; size <= 48; ++size)
        for (int at = 0; at < size; ++at) {
            // The rest after the emoji is accented, not ASCII, so both halves of the codec's work
            // stand next to the reference.
            const QString text = QString(at, u'a') + pair + QString(size - at - 1, u'\u00E9');
            const QByteArray expected = QByteArray(at, 'a') + "&#128512;" + QByteArray(size - at - 1, '\xE9');
            QCOMPARE(CharRefs::encode(text), expected);
        }
    QString many;
    QByteArray manyBytes;
    for (int i = 0; i < 1000; ++i) {
        // The characters run from U+0400 to U+07E7, well below the surrogates, so each is one code
        // unit. All their numbers have four digits, which makes 7 bytes for each and 7000 in all.
        many += QChar(0x400 + i); // Cyrillic onwards: none of them in the code page
        manyBytes += "&#" + QByteArray::number(0x400 + i) + ';';
    }
    QCOMPARE(CharRefs::encode(many), manyBytes);
    LineBuffer b;
    b.append(QStringList{many});
    QCOMPARE(b.toBytes(false), manyBytes);
}

void TestCVFile::referencesRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::newRow("L stroke") << QStringLiteral("&#321;ukasz") << QStringLiteral("\u0141ukasz");
    // The second reference starts directly after the semicolon of the first, so reading must go on
    // at that very place.
    QTest::newRow("two in a row") << QStringLiteral("&#321;&#322;") << QStringLiteral("\u0141\u0142");
    QTest::newRow("emoji") << QStringLiteral("a&#128512;b") << QString::fromUcs4(U"a\U0001F600b");
    QTest::newRow("highest code point") << QStringLiteral("&#1114111;") << QString::fromUcs4(U"\U0010FFFF");
    // An ampersand or semicolon beside a reference is plain text: the first "&" does not start
    // one, because no "#" follows it.
    QTest::newRow("inside ampersands") << QStringLiteral("&&#321;;&") << QStringLiteral("&\u0141;&");
    // Everything else stays as it stands.
    QTest::newRow("ampersand") << QStringLiteral("&#38;") << QStringLiteral("&#38;");
    QTest::newRow("named") << QStringLiteral("&amp; &lt;") << QStringLiteral("&amp; &lt;");
    // The writer stores the euro as its own byte and so never makes this reference. Turned into
    // the character, it would be saved as 0x80, and the file would change without an edit.
    QTest::newRow("euro, in the code page") << QStringLiteral("&#8364;") << QStringLiteral("&#8364;");
    QTest::newRow("e acute, in the code page") << QStringLiteral("&#233;") << QStringLiteral("&#233;");
    // The writer puts no zero in front. Read as a reference, this would be saved one digit shorter
    // than it was.
    QTest::newRow("leading zero") << QStringLiteral("&#0321;") << QStringLiteral("&#0321;");
    QTest::newRow("hexadecimal") << QStringLiteral("&#x141;") << QStringLiteral("&#x141;");
    QTest::newRow("no semicolon") << QStringLiteral("&#321") << QStringLiteral("&#321");
    QTest::newRow("space before semicolon") << QStringLiteral("&#321 ;") << QStringLiteral("&#321 ;");
    QTest::newRow("no digits") << QStringLiteral("&#;") << QStringLiteral("&#;");
    // 55357 is 0xD83D, the first half of a surrogate pair, which is no character by itself.
    QTest::newRow("surrogate") << QStringLiteral("&#55357;") << QStringLiteral("&#55357;");
    // 1114112 is one more than the highest code point, 1114111.
    QTest::newRow("beyond Unicode") << QStringLiteral("&#1114112;") << QStringLiteral("&#1114112;");
    // Twenty digits are more than a 64-bit number holds, so the value must not wrap round to a
    // valid character on the way.
    QTest::newRow("huge") << QStringLiteral("&#99999999999999999999;") << QStringLiteral("&#99999999999999999999;");
    QTest::newRow("C1 control") << QStringLiteral("&#133;") << QStringLiteral("&#133;");
    QTest::newRow("line separator") << QStringLiteral("&#8232;") << QStringLiteral("&#8232;");
    QTest::newRow("paragraph separator") << QStringLiteral("&#8233;") << QStringLiteral("&#8233;");
    QTest::newRow("cut short at the end") << QStringLiteral("x&#") << QStringLiteral("x&#");
}

void TestCVFile::referencesRead()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    // The line is used as a name and twice in the memo between <22> and <23>, so one-line values
    // and memo lines go through the same rule.
    MemoryDocument doc = restored({QStringLiteral("<03>"), line, QStringLiteral("<22>"), line, line, QStringLiteral("<23>")});
    QCOMPARE(doc.text(FieldId::Name_edit), field);
    QCOMPARE(doc.text(FieldId::Job2_memo), field + u'\n' + field + u'\n');
    // What was read is written as it was read.
    LineBuffer b;
    StoreCV(doc, b);
    // Both sides are encoded, since the buffer may hold the character where the file had the
    // reference; in the file the two are the same bytes.
    QCOMPARE(CharRefs::encode(b.line(b.lines().indexOf(QStringLiteral("<03>")) + 1)), CharRefs::encode(line));
    // Three times, once for the name and twice for the memo, each followed by its line end.
    QCOMPARE(b.toBytes().count(CharRefs::encode(line) + "\r\n"), 3);
}

void TestCVFile::referencesGolden()
{
    // Letters of many scripts and an emoji go into the file as references; text that only looks
    // like a reference stays literal, in the file and back in the fields.
    using enum FieldId;
    // Starts from the example and replaces six values, so the rest of the file shows that
    // references change nothing around them.
    Values values = exampleValues();
    values[Name_edit] = QStringLiteral("\u0141ukasz Dvo\u0159\u00E1k \u015Eahin");
    values[Objective_memo] = QStringLiteral("\u0396\u03B7\u03C4\u03CE \u03B8\u03AD\u03C3\u03B7 (Greek).\n");
    values[Profile_memo] = QStringLiteral("\u6211\u4F1A\u8BF4\u4E2D\u6587\u3002\n") +
                           QString::fromUcs4(U"Always smiling \U0001F600.\n");
    values[Address_memo] = QStringLiteral("ul. D\u0142uga 5, Krak\u00F3w, \u0130zmir\n");
    values[Studied_memo] = QStringLiteral("Literal &#38; &#8364; &amp; &#0321; &#x141;\nTranslation \u2013 \u20AC5\n");
    values[Positions_memo] = QStringLiteral("\u010Cesk\u00FD klub, \u0160koda, \u011F\u0131\u015F\n");
    MemoryDocument doc(cvKind());
    fill(doc, values);
    LineBuffer Save_memo;
    StoreCV(doc, Save_memo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unicode.rsq"));
    Save_memo.SaveToFile(path);
    const QByteArray golden = readBytes(fixture("unicode.rsq"));
    // The stored file fixes the exact bytes, so a change in how characters are written is noticed
    // even if writing and reading still agree with each other.
    QCOMPARE(readBytes(path), golden);
    // These three look into the fixture itself. They make sure that it holds references, literal
    // look-alikes and an emoji, and would catch a fixture made again with a wrong writer.
    QVERIFY(golden.contains("\r\n&#321;ukasz Dvo&#345;\xE1k &#350;ahin\r\n"));
    QVERIFY(golden.contains("\r\nLiteral &#38; &#8364; &amp; &#0321; &#x141;\r\n"));
    QVERIFY(golden.contains("Always smiling &#128512;."));

    LineBuffer read;
    read.LoadFromFile(fixture("unicode.rsq"));
    MemoryDocument back(cvKind());
    RestoreCV(read, back);
    QCOMPARE(difference(back, values), QString());
    // Stored into the buffer that was just read from, while the document may still use lines of
    // it; the result must be the same file once more.
    StoreCV(back, read);
    read.SaveToFile(path);
    QCOMPARE(readBytes(path), golden);
}

void TestCVFile::referencesInEveryKindOfValue()
{
    // Edits, the date line and memo lines alike; a memo line without a reference is kept as read.
    MemoryDocument doc = restored({QStringLiteral("<05>"), QStringLiteral("&#1633;-&#1634;-&#1633;&#1641; x"),
                                   QStringLiteral("<29>"), QStringLiteral("plain"), QStringLiteral("&#945; &#946;"),
                                   QStringLiteral("&#8364;"), QStringLiteral("<EOF>")});
    // Numbers of three parts: 1633 is U+0661, 1634 is U+0662 and 1641 is U+0669. The dashes
    // between the references separate day and month, and the space ends the year before the "x".
    QCOMPARE(doc.text(FieldId::DOB_day_edit), QStringLiteral("\u0661"));
    QCOMPARE(doc.text(FieldId::DOB_month_edit), QStringLiteral("\u0662"));
    QCOMPARE(doc.text(FieldId::DOB_year_edit), QStringLiteral("\u0661\u0669"));
    QCOMPARE(doc.lines(FieldId::Address2_memo),
             (QStringList{"plain", QStringLiteral("\u03B1 \u03B2"), QStringLiteral("&#8364;")}));
}

bool TestCVFile::secondUser()
{
    static const char *const Name = "rsqtestsecond";
    // The ids are kept in members, so only the first row that needs them asks the system. Root's
    // id is 0 and can serve as "not yet known", because the second user is not root.
    if (m_secondUid != 0)
        return true;
    // An account of this name that already exists is used as it is, and then cleanupTestCase()
    // does not remove it.
    if (!::getpwnam(Name)) {
        m_madeSecondUser = std::system((QByteArray("useradd --system --no-create-home --shell /usr/sbin/nologin ") +
                                        Name + " >/dev/null 2>&1")
                                           .constData()) == 0;
    }
    const struct passwd *pw = ::getpwnam(Name);
    // Reached when useradd failed or is not installed. The test then fails with a message of its
    // own instead of running with the wrong user.
    if (!pw)
        return false;
    // The numbers are copied because the structure belongs to the C library, which may fill it
    // anew at the next lookup.
    m_secondUid = pw->pw_uid;
    m_secondGid = pw->pw_gid;
    return true;
}

void TestCVFile::cleanupTestCase()
{
    if (m_madeSecondUser)
        (void)std::system("userdel rsqtestsecond >/dev/null 2>&1");
}

void TestCVFile::sharedFolderNeverHandsTheWriteToAnother_data()
{
    // writer: "root" or "user" (the second user); owner of the file in the output's place: none,
    // the writer, or another user (nobody for the user, the user for root).
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    // refused: nothing written; fresh: a new file of the writer's own, for the writer alone, the
    // old one untouched; kept: the file keeps its owner and permissions.
    QTest::addColumn<QString>("outcome");
    // In a sticky folder a user may not remove or replace a file of somebody else, and writing
    // into it is ruled out as well, so the save has no way left and must refuse.
    QTest::newRow("another user's world-writable file in a sticky folder, as a user")
        << "user" << "another" << 01777 << 0666 << "refused";
    // Root may replace the file in spite of the sticky bit, so here a new file takes its place.
    QTest::newRow("another user's world-writable file in a sticky folder, as root")
        << "root" << "another" << 01777 << 0666 << "fresh";
    // Without the sticky bit whoever can write to the folder can also replace files in it, so the
    // save succeeds with a file of the writer's own.
    QTest::newRow("another user's file in a folder all may write, as a user")
        << "user" << "another" << 0777 << 0666 << "fresh";
    QTest::newRow("another user's file in a group's folder, as root") << "root" << "another" << 0770 << 0640 << "fresh";
    // The file belongs to the writer but others can write it, which in a shared folder is enough
    // to make a new one that is for the writer alone. With 0644 in the next row it is kept.
    QTest::newRow("the user's own file that others may write, in a sticky folder")
        << "user" << "writer" << 01777 << 0666 << "fresh";
    QTest::newRow("the user's own file in a sticky folder") << "user" << "writer" << 01777 << 0644 << "kept";
    // No file is there before, so the file mode 0 is not used. The new file is for its writer
    // alone.
    QTest::newRow("a new file in a sticky folder") << "user" << "" << 01777 << 0 << "fresh";
    // Only the owner can write to this folder, so the file was not planted by a third party and
    // keeps its owner and its wide permissions.
    QTest::newRow("another user's file in a folder of theirs, as root") << "root" << "another" << 0755 << 0666 << "kept";
}

void TestCVFile::sharedFolderNeverHandsTheWriteToAnother()
{
    // A file planted in a shared folder must not receive what the user writes: not in place, and
    // not as a new file handed back to its owner. The planter keeps the file open, as they would
    // to read it later.
    if (::geteuid() != 0)
        QSKIP("a second user, and files of theirs, take root");
    QFETCH(QString, writer);
    QFETCH(QString, owner);
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(QString, outcome);
    QVERIFY2(secondUser(), "useradd made no second user");
    const uid_t writerUid = writer == "root" ? 0 : m_secondUid;
    const gid_t writerGid = writer == "root" ? 0 : m_secondGid;
    // For the second user the other one is neither root nor that user, so three different accounts
    // take part over the whole table.
    const uid_t anotherUid = writer == "root" ? m_secondUid : 65534;
    const gid_t anotherGid = writer == "root" ? m_secondGid : 65534;
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for its owner alone. The second user has to pass through it
    // to reach the shared folder inside.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    const QByteArray encodedFolder = QFile::encodeName(folder);
    // A folder that is not shared belongs to the file's owner; a shared one to root, as /tmp does.
    const bool shared = folderMode & 022;
    // For 01777, 0777 and 0770 the folder goes to root with the group of the other user; for 0755
    // it goes to that user entirely. The group matters for 0770, where it is what makes the folder
    // shared.
    QCOMPARE(::chown(encodedFolder.constData(), shared ? 0 : anotherUid, shared ? (folderMode & 020 ? anotherGid : 0) : anotherGid), 0);
    QCOMPARE(::chmod(encodedFolder.constData(), mode_t(folderMode)), 0);
    const QString path = folder + QStringLiteral("/cv.htm");
    const QByteArray encoded = QFile::encodeName(path);
    // With no owner given this is the other user's id, which is then not used because no file is
    // made.
    const uid_t ownerUid = owner == "writer" ? writerUid : anotherUid;
    int planted = -1;
    struct stat before {};
    if (!owner.isEmpty()) {
        writeBytes(path, "planted");
        QCOMPARE(::chown(encoded.constData(), ownerUid, owner == "writer" ? writerGid : anotherGid), 0);
        QCOMPARE(::chmod(encoded.constData(), mode_t(fileMode)), 0);
        // Opened before the save. The descriptor stays with this very file, even when the name
        // later leads to a new one, so it shows what somebody who opened it early can read.
        planted = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(planted >= 0);
        before = statOf(path);
    }
    // Closes the descriptor on all ways out of the test, including the return a failed check
    // makes.
    const auto closePlanted = qScopeGuard([&] {
        if (planted >= 0)
            ::close(planted);
    });

    // 0 written, 1 refused before anything was written, 2 any other failure.
    int result = 2;
    // Turns the outcome into a number because the same function runs in the child process, where
    // an exit code is all that reaches the parent.
    const auto save = [&] {
        try {
            // Saves bytes directly, without a LineBuffer, so the text has no line end and is
            // compared as "new" below.
            saveBytesToFile(path, "new");
            return 0;
        } catch (const EFCreateError &) {
            return 1;
        } catch (...) {
            return 2;
        }
    };
    if (writer == "root") {
        result = save();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            ::umask(022);
            // The order is fixed: the extra groups and the group can be changed only while the
            // process is still root, so the user id comes last. Without dropping the extra groups
            // the child would keep root's. Exit code 3 matches no expected outcome.
            if (::setgroups(0, nullptr) != 0 || ::setgid(writerGid) != 0 || ::setuid(writerUid) != 0)
                ::_exit(3);
            ::_exit(save());
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal fails here; its exit code would have no meaning.
        QVERIFY(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }

    // In all outcomes the folder holds one file: a refused save leaves the planted one, the others
    // the saved one, and no temporary file stays in a folder others can read.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("cv.htm")});
    const struct stat after = statOf(path);
    if (planted >= 0) {
        // What the planter holds open is what they planted.
        QByteArray held(64, '\0');
        // Reads from offset 0 whatever the position of the descriptor. A failed read gives -1,
        // which becomes an empty text and fails the comparison.
        const ssize_t n = ::pread(planted, held.data(), size_t(held.size()), 0);
        QCOMPARE(held.left(qMax<ssize_t>(n, 0)), QByteArray("planted"));
    }
    if (outcome == "refused") {
        QCOMPARE(result, 1);
        QCOMPARE(readBytes(path), QByteArray("planted"));
        // The same inode shows that the planted file was not replaced by a copy with equal
        // content.
        QCOMPARE(after.st_ino, before.st_ino);
        return;
    }
    QCOMPARE(result, 0);
    QCOMPARE(readBytes(path), QByteArray("new"));
    if (outcome == "fresh") {
        QCOMPARE(after.st_uid, writerUid);
        // The child's umask of 022 would give 0644, so 0600 must come from the save itself.
        QCOMPARE(after.st_mode & 07777, mode_t(0600));
        // The old file is still held open here, so its inode cannot have been given to the new
        // file, and a different number proves that a new one was made.
        if (planted >= 0)
            QVERIFY(after.st_ino != before.st_ino);
    } else {
        // For the row saved by root this is the other user: the file was not taken over, and its
        // mode was not narrowed either.
        QCOMPARE(after.st_uid, ownerUid);
        QCOMPARE(after.st_mode & 07777, mode_t(fileMode));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The file included below is made
// by moc, which Q_OBJECT needs for a class declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCVFile)
#include "tst_cvfile.moc"
