// The file dialogs show every column of their detail view whole, at whatever scale factor the test
// runs with (ctest runs it at 1, and at 2 on a 1280 x 1024 screen).
#include "desktop/filedialogsize.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void everyColumnShowsWhole_data()
    {
        QTest::addColumn<QStringList>("files"); // a trailing "/" makes a folder
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("CV files") << QStringList{"My CV.RSQ", "Old.RSQ", "notes.TXT"}
                                  << QStringList{"CV Files (*.RSQ)", "Text Files (*.TXT)"};
        QTest::newRow("folders and text") << QStringList{"Letters/", "Applications 2026/", "cover letter.txt"}
                                          << QStringList{"Text Files (*.TXT *.txt)"};
        QTest::newRow("JSON") << QStringList{"resume.json", "CVs/"} << QStringList{"JSON Resume (*.json)"};
    }
    void everyColumnShowsWhole()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, filters);
        QTemporaryDir dir;
        for (const QString &name : files) {
            if (name.endsWith('/')) {
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            } else {
                QFile f(dir.filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(1500, 'x'));
            }
        }
        QFileDialog dialog(nullptr, "Open CV");
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        dialog.setDirectory(dir.path());
        fitFileDialog(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto *view = dialog.findChild<QTreeView *>("treeView");
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) >= 2);
        QTest::qWait(100); // the header sizes its sections after the rows came
        QHeaderView *header = view->header();
        QCOMPARE(header->count(), 4);
        const int room = view->viewport()->width();
        for (int column = 0; column < 4; ++column) {
            const QString what = view->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(!header->isSectionHidden(column), qPrintable(what));
            const int left = header->sectionViewportPosition(column);
            const int width = header->sectionSize(column);
            QVERIFY2(left >= 0 && left + width <= room,
                     qPrintable(QString("%1 at %2, %3 wide, in %4").arg(what).arg(left).arg(width).arg(room)));
            // Its caption and every entry in it fit.
            QVERIFY2(width >= header->sectionSizeHint(column), qPrintable(what));
            QVERIFY2(width >= static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column),
                     qPrintable(QString("%1: %2 wide, contents %3")
                                    .arg(what)
                                    .arg(width)
                                    .arg(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column))));
        }
        // And the dialog lies on its screen.
        const QRect available = dialog.screen()->availableGeometry();
        QVERIFY(dialog.width() <= available.width());
        QVERIFY(dialog.height() <= available.height());
        dialog.reject();
        // Afterwards the user's columns can be resized again, as Qt keeps them for the next dialog.
        for (int column = 0; column < 4; ++column)
            QCOMPARE(header->sectionResizeMode(column), QHeaderView::Interactive);
    }
};

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
