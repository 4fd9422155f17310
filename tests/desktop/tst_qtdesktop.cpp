// The Qt desktop tells apart the failures of opening a page that Linux can tell apart, before
// it asks the desktop to open anything.
#include "qtdesktop.h"

#include <QTemporaryDir>
#include <QtTest>

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void failuresToOpen_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("result");
        QTest::newRow("file missing") << "/Help/Contents.htm" << ShellResult::FileNotFound;
        QTest::newRow("folder missing") << "/NoHelp/Contents.htm" << ShellResult::PathNotFound;
    }
    void failuresToOpen()
    {
        QFETCH(QString, relative);
        QFETCH(int, result);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Help"));
        QtDesktop desktop;
        QCOMPARE(desktop.shellOpen(dir.path() + relative), result);
    }

    void currentDirectory()
    {
        QTemporaryDir dir;
        QtDesktop desktop;
        const QString before = desktop.currentDir();
        QVERIFY(desktop.setCurrentDir(dir.path()));
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        QVERIFY(desktop.setCurrentDir(before));
    }
};

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
