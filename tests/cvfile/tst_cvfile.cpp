// The CV file core: the Windows-1252 codec, the line buffer Save_memo with its safe writing, and
// StoreCV/RestoreCV (Part 3.1).
#include "codec.h"
#include "linebuffer.h"
#ifdef RSQ_HAVE_CVFORMAT
#include "cvformat.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

QByteArray allBytes()
{
    QByteArray b(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        b[i] = char(i);
    return b;
}

} // namespace

class TestCVFile : public QObject {
    Q_OBJECT

private slots:
    // --- codec -----------------------------------------------------------------------------
    void codecEveryByteRoundTrips();
    void codecHighRange_data();
    void codecHighRange();
    void codecCannotStore_data();
    void codecCannotStore();
    void codecStorable();

    // --- line buffer -----------------------------------------------------------------------
    void lineOutOfRangeIsEmpty();
    void loadLineEnds_data();
    void loadLineEnds();
    void splitLinesMatchesLoad_data();
    void splitLinesMatchesLoad();
    void loadKeepsLongLinesWhole();
    void loadMissingFileThrows();
    void loadFolderThrows();
    void saveWritesCrLfAfterEveryLine();
    void saveWithoutFinalBreak();
    void saveEmptyBufferWritesEmptyFile();
    void saveReplacesExistingFile();
    void saveKeepsPermissions();
    void saveRefusesReadOnlyFile();
    void saveRefusesReadOnlyFileEvenWhenOwnerCouldWrite();
    void saveIntoMissingFolderThrows();
    void saveIntoReadOnlyFolderLeavesNothing();
    void saveOverFolderThrows();
    void everyByteSurvivesReadThenWrite();
};

// --- codec ---------------------------------------------------------------------------------

void TestCVFile::codecEveryByteRoundTrips()
{
    const QByteArray bytes = allBytes();
    const QString text = Win1252::decode(bytes);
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

void TestCVFile::codecHighRange_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("euro") << 0x80 << 0x20AC;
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
    QTest::newRow("nbsp") << 0xA0 << 0x00A0;
    QTest::newRow("pound") << 0xA3 << 0x00A3;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void TestCVFile::codecHighRange()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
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
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600");
}

void TestCVFile::codecCannotStore()
{
    QFETCH(QString, text);
    QVERIFY(!Win1252::canStore(text));
    QVERIFY(!Win1252::canStore(text.at(0)));
    QCOMPARE(Win1252::storable(text), QString());
    // A character the code page cannot hold is one "?", a surrogate pair included.
    QCOMPARE(Win1252::encode(QStringLiteral("a") + text + QStringLiteral("b")), QByteArray("a?b"));
}

void TestCVFile::codecStorable()
{
    const QString mixed = QStringLiteral("Caf\u00E9 \u20AC5 \u03B1") + QString::fromUcs4(U"\U0001F600") +
                          QStringLiteral(" \u2013 end\u4E2D");
    QCOMPARE(Win1252::storable(mixed), QStringLiteral("Caf\u00E9 \u20AC5  \u2013 end"));
    QVERIFY(Win1252::canStore(Win1252::storable(mixed)));
    QVERIFY(Win1252::canStore(QString()));
    QCOMPARE(Win1252::encode(QStringLiteral("Caf\u00E9 \u20AC")), QByteArray("Caf\xE9 \x80"));
}

// --- line buffer ---------------------------------------------------------------------------

void TestCVFile::lineOutOfRangeIsEmpty()
{
    LineBuffer b;
    QCOMPARE(b.count(), 0);
    QCOMPARE(b.line(0), QString());
    b.append(QStringLiteral("one"));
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
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""} << true;
    QTest::newRow("lone CR LF") << QByteArray("\r\n") << QStringList{""} << true;
    QTest::newRow("CR CR LF") << QByteArray("x\r\r\ny") << QStringList{"x", "", "y"} << false;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << false;
    QTest::newRow("no line end") << QByteArray("only") << QStringList{"only"} << false;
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
    b.append(QStringLiteral("stale"));
    QCOMPARE(b.LoadFromFile(path), endedWithBreak);
    QCOMPARE(b.lines(), lines);
}

void TestCVFile::splitLinesMatchesLoad_data() { loadLineEnds_data(); }

void TestCVFile::splitLinesMatchesLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, endedWithBreak);
    bool ended = !endedWithBreak;
    QCOMPARE(LineBuffer::splitLines(Win1252::decode(bytes), &ended), lines);
    QCOMPARE(ended, endedWithBreak);
}

void TestCVFile::loadKeepsLongLinesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.rsq"));
    const QByteArray longLine(1 << 20, 'x');
    writeBytes(path, "<01>\r\n" + longLine + "\r\n<02>");
    LineBuffer b;
    b.LoadFromFile(path);
    QCOMPARE(b.count(), 3);
    QCOMPARE(b.line(1).size(), longLine.size());
}

void TestCVFile::loadMissingFileThrows()
{
    QTemporaryDir dir;
    LineBuffer b;
    b.append(QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, b.LoadFromFile(dir.filePath(QStringLiteral("none.rsq"))));
    // A failed read leaves the buffer as it was.
    QCOMPARE(b.lines(), QStringList{QStringLiteral("kept")});
}

void TestCVFile::loadFolderThrows()
{
    QTemporaryDir dir;
    LineBuffer b;
    QVERIFY_THROWS_EXCEPTION(EFOpenError, b.LoadFromFile(dir.path()));
}

void TestCVFile::saveWritesCrLfAfterEveryLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.rsq"));
    LineBuffer b;
    b.append(QStringList{QStringLiteral("<01>"), QString(), QStringLiteral("\u20AC \u00E9"), QStringLiteral("<EOF>")});
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("<01>\r\n\r\n\x80 \xE9\r\n<EOF>\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("out.rsq")});
}

void TestCVFile::saveWithoutFinalBreak()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.htm"));
    LineBuffer b;
    b.append(QStringList{QStringLiteral("a"), QStringLiteral("b")});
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
    LineBuffer().SaveToFile(path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readBytes(path), QByteArray());
}

void TestCVFile::saveReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cv.rsq"));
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
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    b.SaveToFile(path);
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    QCOMPARE(modeOf(path), mode_t(0640));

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
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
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
    QCOMPARE(entries(dir.path()), QStringList{});
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(QString()));
}

void TestCVFile::saveIntoReadOnlyFolderLeavesNothing()
{
    // Root may write into a 0555 folder, so this case can only fail for other users; either way
    // the old file stays whole or is replaced whole, and no temporary file is left behind.
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkdir(sub));
    const QString path = sub + QStringLiteral("/cv.rsq");
    writeBytes(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(sub).constData(), 0555), 0);
    LineBuffer b;
    b.append(QStringLiteral("new"));
    bool failed = false;
    try {
        b.SaveToFile(path);
    } catch (const EFCreateError &) {
        failed = true;
    }
    ::chmod(QFile::encodeName(sub).constData(), 0755);
    if (::geteuid() != 0)
        QVERIFY(failed);
    QCOMPARE(readBytes(path), failed ? QByteArray("old") : QByteArray("new\r\n"));
    QCOMPARE(entries(sub), QStringList{QStringLiteral("cv.rsq")});
}

void TestCVFile::saveOverFolderThrows()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("cv.rsq"));
    QVERIFY(QDir().mkdir(sub));
    LineBuffer b;
    b.append(QStringLiteral("new"));
    QVERIFY_THROWS_EXCEPTION(EFCreateError, b.SaveToFile(sub));
    QVERIFY(QFileInfo(sub).isDir());
}

void TestCVFile::everyByteSurvivesReadThenWrite()
{
    // Every byte but CR and LF, on lines of their own and all in one line.
    QByteArray bytes;
    QByteArray oneLine;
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
    QCOMPARE(readBytes(out), bytes);
}

QTEST_GUILESS_MAIN(TestCVFile)
#include "tst_cvfile.moc"
