// The Qt desktop tells apart the failures of opening a page that Linux can tell apart, before
// it asks the desktop to open anything.
#include "desktop/qtdesktop.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the real QtDesktop. Its dialogs are widgets, so this test needs the full application that
// QTEST_MAIN creates.
class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void failuresToOpen_data()
    {
        QTest::addColumn<QString>("relative");
        // Passed as int so that the enum needs no meta-type declaration.
        QTest::addColumn<int>("result");
        QTest::newRow("file missing") << "/Help/Contents.htm" << int(OpenResult::FileNotFound);
        // The test creates "Help" but not "NoHelp": the row above lacks only the file, this one
        // already lacks the folder.
        QTest::newRow("folder missing") << "/NoHelp/Contents.htm" << int(OpenResult::PathNotFound);
    }
    void failuresToOpen()
    {
        QFETCH(QString, relative);
        QFETCH(int, result);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Help"));
        QtDesktop desktop;
        QCOMPARE(int(desktop.shellOpen(dir.path() + relative)), result);
    }

    // The dialogs open with the first file type chosen, also for a file of another type.
    void firstFileTypeChosen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("save, untitled") << int(FileDialog::Save) << "";
        // The "@" is replaced by the temporary folder, which does not exist yet when this table is
        // built.
        QTest::newRow("save, a .TXT CV") << int(FileDialog::Save) << "@/cv.TXT";
        QTest::newRow("save, a name without type") << int(FileDialog::Save) << "@/cv";
        QTest::newRow("open, a .txt CV") << int(FileDialog::Open) << "@/cv.txt";
    }
    void firstFileTypeChosen()
    {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        FileDialog dlg;
        dlg.kind = FileDialog::Kind(kind);
        dlg.Filter = "RSQ Zodidur Files (*.RSQ);;Text Files (*.TXT);;All Files (*.*)";
        dlg.DefaultExt = "*.rsq";
        dlg.FileName = fileName.replace('@', dir.path());
        QString chosen;
        QStringList shown;
        QTimer poll;
        // execute() blocks until its dialog closes, so the dialog is inspected from a timer
        // running inside that wait. A tick that finds no file dialog does nothing and the next one
        // tries again. The captured strings are declared before the timer and so outlive it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                chosen = fd->selectedNameFilter();
                shown = fd->nameFilters();
                fd->reject();
            }
        });
        poll.start(10);
        QtDesktop desktop;
        // Rejecting the dialog counts as cancelling, hence false.
        QVERIFY(!desktop.execute(dlg));
        QCOMPARE(chosen, QString("RSQ Zodidur Files (*.RSQ)"));
        QCOMPARE(shown, (QStringList{"RSQ Zodidur Files (*.RSQ)", "Text Files (*.TXT)", "All Files (*.*)"}));
    }

    void currentDirectory()
    {
        QTemporaryDir dir;
        QtDesktop desktop;
        const QString before = desktop.currentDir();
        QVERIFY(desktop.setCurrentDir(dir.path()));
        // The temporary path may lead through a symbolic link, while the system reports the
        // resolved directory, so the canonical path is compared.
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        // Go back before dir is destroyed, as that deletes the folder the process would still be
        // in.
        QVERIFY(desktop.setCurrentDir(before));
    }
};

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
