// The recent files: the program's list in the settings and the desktop's recently-used.xbel.
#include "desktop/recentfiles.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Covers two separate stores. RecentFiles keeps its list in the settings, so different objects see
// the same entries; addToDesktopRecent edits an XBEL file whose path it is given, which lets each
// test work in its own temporary folder.
class TestRecentFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. The settings outlast the objects, so entries left by an earlier test
    // would upset the counts and positions checked here.
    void init() { RecentFiles().clear(); }

    void lastUsedFirstOnceAndBounded()
    {
        RecentFiles recent;
        // Adds two more files than the list holds. With a bound of 10, for example, files 0 to 11
        // are added and 0 and 1 drop off the end.
        for (int i = 0; i < RecentFiles::MaxCount + 2; ++i)
            recent.add(QStringLiteral("/cvs/%1.RSQ").arg(i));
        // Adding a file again must move it to the front, not list it twice.
        recent.add(QStringLiteral("/cvs/5.RSQ"));
        const QStringList files = recent.files();
        QCOMPARE(files.size(), RecentFiles::MaxCount);
        QCOMPARE(files.first(), QStringLiteral("/cvs/5.RSQ"));
        QCOMPARE(files.count(QStringLiteral("/cvs/5.RSQ")), 1);
        // The newest file of the loop, numbered MaxCount + 1, is pushed back by exactly one place.
        QCOMPARE(files.at(1), QStringLiteral("/cvs/%1.RSQ").arg(RecentFiles::MaxCount + 1));
        // The oldest went.
        QVERIFY(!files.contains(QStringLiteral("/cvs/0.RSQ")));
        QVERIFY(!files.contains(QStringLiteral("/cvs/1.RSQ")));
    }

    void keptInTheSettingsAcrossObjects()
    {
        // Each call uses a fresh temporary object, so an entry can only reach the next one through
        // the settings.
        RecentFiles().add(QStringLiteral("/home/me/cv.RSQ"));
        RecentFiles().add(QStringLiteral("/home/me/other.RSQ"));
        // Another kind of document keeps its own list.
        RecentFiles(QStringLiteral("RecentLetters")).add(QStringLiteral("/home/me/letter.RSL"));
        QCOMPARE(RecentFiles().files(), (QStringList{"/home/me/other.RSQ", "/home/me/cv.RSQ"}));
        RecentFiles().remove(QStringLiteral("/home/me/other.RSQ"));
        // Removing one entry leaves the rest of this list, and the whole list of the other kind,
        // as they were.
        QCOMPARE(RecentFiles().files(), QStringList{"/home/me/cv.RSQ"});
        QCOMPARE(RecentFiles(QStringLiteral("RecentLetters")).files(), QStringList{"/home/me/letter.RSL"});
    }

    void missingTextNamesTheFile()
    {
        const QString text = RecentFiles::missingText(QStringLiteral("/gone/cv.RSQ"));
        // The path has to appear whole and in double quotes.
        QVERIFY(text.contains(QStringLiteral("\"/gone/cv.RSQ\"")));
        QVERIFY(text.contains(QStringLiteral("taken off the list")));
    }

    void desktopListNewWithEscapedName()
    {
        QTemporaryDir dir;
        // Neither the "share" folder nor the file exists yet, so addToDesktopRecent has to create
        // both.
        const QString xbel = dir.filePath(QStringLiteral("share/recently-used.xbel"));
        // The name combines characters that XML reserves with blanks and a non-ASCII letter, which
        // also need care in a URL.
        const QString cv = dir.filePath(QStringLiteral("Tom & \"Jerry\" <cv> ü.RSQ"));
        QString error;
        // Passing a fixed UTC time makes the stamps predictable: 7:30 must come out as
        // 07:30:00.000Z.
        const QDateTime when(QDate(2026, 12, 18), QTime(7, 30), Qt::UTC);
        QVERIFY2(addToDesktopRecent(cv, QStringLiteral("application/x-resmora-cv"), xbel, &error, when),
                 qPrintable(error));
        QFile f(xbel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Well-formed, with the namespaces declared that the prefixes need.
        QDomDocument doc;
        // The true turns on namespace processing, which the elementsByTagNameNS lookups below
        // depend on.
        QVERIFY(doc.setContent(bytes, true));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("xbel"));
        const QDomElement bookmark = root.firstChildElement(QStringLiteral("bookmark"));
        // Turning the URL back into a path checks the whole round trip through URL and XML
        // escaping, without prescribing how the href is spelled.
        QCOMPARE(QUrl(bookmark.attribute(QStringLiteral("href"))).toLocalFile(), cv);
        QCOMPARE(bookmark.attribute(QStringLiteral("added")), QStringLiteral("2026-12-18T07:30:00.000Z"));
        // Found by namespace URI, so the choice of prefix does not matter.
        const QDomElement mime = bookmark.elementsByTagNameNS(
            QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"), QStringLiteral("mime-type")).at(0).toElement();
        QCOMPARE(mime.attribute(QStringLiteral("type")), QStringLiteral("application/x-resmora-cv"));
        const QDomElement app = bookmark.elementsByTagNameNS(
            QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks"), QStringLiteral("application")).at(0).toElement();
        QCOMPARE(app.attribute(QStringLiteral("count")), QStringLiteral("1"));
        // No character of the name reaches the XML as it is.
        QVERIFY(!bytes.contains("Tom &"));
        QVERIFY(!bytes.contains("<cv>"));
    }

    void desktopListMergedWithOtherPrograms()
    {
        QTemporaryDir dir;
        const QString xbel = dir.filePath(QStringLiteral("recently-used.xbel"));
        // Three entries with different owners. The photo belongs to another program and must pass
        // through unchanged. gone.RSQ lists only tst_recentfiles, the name this test program
        // counts as its own, and shared.RSQ lists Editor besides.
        const QByteArray other =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <bookmark href=\"file:///home/me/photo.png\" added=\"2020-01-01T00:00:00Z\" "
            "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
            "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"image/png\"/>"
            "<bookmark:applications><bookmark:application name=\"Viewer\" exec=\"'viewer %u'\" "
            "modified=\"2020-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
            "  </bookmark>\n"
            // A file of ours that is gone, and one of ours and another program's.
            "  <bookmark href=\"file:///nowhere/gone.RSQ\" added=\"2020-01-01T00:00:00Z\"><info><metadata "
            "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application name=\"tst_recentfiles\" "
            "exec=\"x\" count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n"
            "  <bookmark href=\"file:///nowhere/shared.RSQ\" added=\"2020-01-01T00:00:00Z\"><info><metadata "
            "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application name=\"tst_recentfiles\" "
            "exec=\"x\" count=\"1\"/><bookmark:application name=\"Editor\" exec=\"e\" count=\"1\"/>"
            "</bookmark:applications></metadata></info></bookmark>\n"
            "</xbel>\n";
        {
            // The block closes the file, and so flushes it, before addToDesktopRecent reads it.
            QFile f(xbel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(other);
        }
        QString error;
        const QString cv = dir.filePath(QStringLiteral("cv.RSQ"));
        const QDateTime first(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        QVERIFY2(addToDesktopRecent(cv, QStringLiteral("application/x-resmora-cv"), xbel, &error, first), qPrintable(error));
        // The same file a day later, so that a stamp kept from the first call can be told from one
        // that is renewed.
        QVERIFY2(addToDesktopRecent(cv, QStringLiteral("application/x-resmora-cv"), xbel, &error, first.addDays(1)),
                 qPrintable(error));

        QFile f(xbel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&f, true));
        // Prefixed elements such as bookmark:application have a different tag name and are not
        // counted. Of the three entries one goes and the CV joins, which makes three again.
        const QDomNodeList bookmarks = doc.documentElement().elementsByTagName(QStringLiteral("bookmark"));
        // The gone file only this program used is taken off; the shared one stays.
        QCOMPARE(bookmarks.size(), 3);
        // The surviving entries keep their order and the new one goes last: photo at 0, shared at
        // 1, the CV at 2.
        QCOMPARE(bookmarks.at(1).toElement().attribute(QStringLiteral("href")), QStringLiteral("file:///nowhere/shared.RSQ"));
        const QDomElement photo = bookmarks.at(0).toElement();
        QCOMPARE(photo.attribute(QStringLiteral("href")), QStringLiteral("file:///home/me/photo.png"));
        // Another program's stamps and counts must not change when this program saves the list.
        QCOMPARE(photo.attribute(QStringLiteral("modified")), QStringLiteral("2020-01-01T00:00:00Z"));
        const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
        QCOMPARE(photo.elementsByTagNameNS(bookmarkNs, QStringLiteral("application")).at(0).toElement()
                     .attribute(QStringLiteral("count")), QStringLiteral("3"));
        // The CV's one entry: added the first time, visited the second, counted twice.
        const QDomElement mine = bookmarks.at(2).toElement();
        QCOMPARE(QUrl(mine.attribute(QStringLiteral("href"))).toLocalFile(), cv);
        QCOMPARE(mine.attribute(QStringLiteral("added")), QStringLiteral("2026-01-01T09:00:00.000Z"));
        QCOMPARE(mine.attribute(QStringLiteral("visited")), QStringLiteral("2026-01-02T09:00:00.000Z"));
        const QDomNodeList apps = mine.elementsByTagNameNS(bookmarkNs, QStringLiteral("application"));
        // The second call must raise the count of the existing application element, not add
        // another one.
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps.at(0).toElement().attribute(QStringLiteral("count")), QStringLiteral("2"));
    }

    void desktopListThatIsNotXmlIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString xbel = dir.filePath(QStringLiteral("recently-used.xbel"));
        // Breaks off in the middle of an attribute, so it cannot be parsed.
        const QByteArray broken = "<xbel version=\"1.0\"><bookmark href=";
        {
            QFile f(xbel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(broken);
        }
        QString error;
        QVERIFY(!addToDesktopRecent(dir.filePath(QStringLiteral("cv.RSQ")), QStringLiteral("application/x-resmora-cv"),
                                    xbel, &error));
        // The message has to name the file, so that the user can find it.
        QVERIFY(error.contains(xbel));
        QFile f(xbel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte: the list is shared with other programs, and writing a fresh one
        // over it would lose their entries.
        QCOMPARE(f.readAll(), broken);
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
