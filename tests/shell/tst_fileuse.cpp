// What a desktop user does with files besides the dialogs: drops them on the window, and opens the
// recent ones from File > Open Recent, across a restart.
#include "appfixture.h"
#include "desktop/recentfiles.h"
#include "document/cvdocument.h"
#include "sections/sectionpage.h"
#include "widgets/textfields.h"
#include "shell/mainscreen.h"
#include "shell/recentmenu.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

const char *SaveQuestion = "box warning yesnocancel Do you want to save the changes you made to your CV?";

// The drag of a file manager: the file's link, and its path as text.
QMimeData *fileDrag(const QString &path)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(path);
    return data;
}

// Drags the data over target and drops it there, as the window system delivers a drop; true when
// the drop was taken. The events do not own their data, and what takes the drop may still read it
// from the loop: the application keeps it until it ends.
bool dropOn(QWidget *target, QMimeData *data)
{
    data->setParent(QCoreApplication::instance());
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class TstFileUse : public QObject {
    Q_OBJECT
    AppFixture app;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = app.startDir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }
    QString copyCv(const QString &name)
    {
        QFile source(FIXTURES_DIR "/cvfile/example.rsq");
        return source.open(QIODevice::ReadOnly) ? writeFile(name, source.readAll()) : QString();
    }

private slots:
    void init()
    {
        RecentFiles().clear();
        app.start();
    }
    void cleanup() { app.stop(); }

    void dropOpens_data()
    {
        QTest::addColumn<QString>("file");       // cv or json
        QTest::addColumn<QString>("target");     // window or field
        QTest::addColumn<bool>("unsaved");       // typed in a field first
        QTest::addColumn<QString>("name");       // Name_edit afterwards
        QTest::addColumn<QString>("caption");
        QTest::newRow("cv on the window") << "cv" << "window" << false << "A. Sample" << "Resmora - dropped.RSQ";
        QTest::newRow("cv on a field") << "cv" << "field" << false << "A. Sample" << "Resmora - dropped.RSQ";
        QTest::newRow("cv on a field, unsaved") << "cv" << "field" << true << "A. Sample" << "Resmora - dropped.RSQ";
        QTest::newRow("json on the window") << "json" << "window" << false << "J. Imported" << "Resmora";
        QTest::newRow("json on a field") << "json" << "field" << false << "J. Imported" << "Resmora";
        QTest::newRow("json on the window, unsaved") << "json" << "window" << true << "J. Imported" << "Resmora";
    }
    void dropOpens()
    {
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(bool, unsaved);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const QString path = file == "cv"
            ? copyCv("dropped.RSQ")
            : writeFile("dropped.json", R"({"basics": {"name": "J. Imported", "email": "j@example.org"}})");
        QVERIFY(!path.isEmpty());

        SectionPage *page = Main_screen->section(Section::Profile);
        Main_screen->ShowPage(page);
        auto *field = page->findChild<TMemo *>("Objective_memo");
        QVERIFY(field);
        if (unsaved) {
            field->setFocus();
            typeText(field, "Draft");
            app.desktop.answers = {mrNo}; // give the draft up
        }
        QWidget *on = target == "field" ? static_cast<QWidget *>(field->viewport()) : Main_screen->centralWidget();
        QVERIFY(dropOn(on, fileDrag(path)));
        // The file is opened once the drop is over.
        QTRY_COMPARE(Main_screen->document().text(FieldId::Name_edit), name);
        QCOMPARE(Main_screen->windowTitle(), caption);
        QCOMPARE(app.desktop.log.contains(SaveQuestion), unsaved);
        // No field took the path as text.
        for (const FieldDef &f : Fields)
            QVERIFY2(!Main_screen->document().text(f.id).contains("dropped."), f.control);
        // Only the CV is a recent CV.
        QCOMPARE(RecentFiles().files(), file == "cv" ? QStringList{path} : QStringList{});
    }

    // Cancel on the question keeps the work and opens nothing.
    void dropCancelledByTheQuestion()
    {
        const QString path = copyCv("dropped.RSQ");
        SectionPage *page = Main_screen->section(Section::Personal);
        Main_screen->ShowPage(page);
        auto *field = page->findChild<TEdit *>("Name_edit");
        field->setFocus();
        typeText(field, "Mine");
        app.desktop.answers = {mrCancel};
        QVERIFY(dropOn(field, fileDrag(path)));
        QTRY_VERIFY(app.desktop.log.contains(SaveQuestion));
        QCOMPARE(field->text(), QString("Mine"));
        QCOMPARE(Main_screen->document().CVState, csModified);
    }

    // Text dragged from another program is still text to the field, within its limits.
    void textStillDropsIntoAField()
    {
        SectionPage *page = Main_screen->section(Section::Personal);
        Main_screen->ShowPage(page);
        auto *field = page->findChild<TEdit *>("Name_edit");
        auto *data = new QMimeData;
        data->setText(QString(200, QLatin1Char('x')));
        QVERIFY(dropOn(field, data));
        QCOMPARE(field->text(), QString(field->MaxLength(), QLatin1Char('x')));
        delete data;
    }

    // A field on its own (outside the window) never types a file's path either.
    void fieldAloneRefusesAFile()
    {
        TEdit edit(100);
        edit.show();
        QMimeData *data = fileDrag("/home/me/cv.RSQ");
        dropOn(&edit, data);
        QCOMPARE(edit.text(), QString());
    }

    void recentAcrossARestartAndMissing()
    {
        // Beside the start folder, which each start empties.
        QTemporaryDir cvs;
        const QString first = cvs.filePath("first.RSQ");
        const QString second = cvs.filePath("second & more.RSQ");
        QVERIFY(QFile::copy(FIXTURES_DIR "/cvfile/example.rsq", first));
        QVERIFY(QFile::copy(FIXTURES_DIR "/cvfile/example.rsq", second));
        Main_screen->OpenCVFile(first);
        Main_screen->OpenCVFile(second);
        QCOMPARE(RecentFiles().files(), (QStringList{second, first}));
        // The desktop's list names both.
        QFile xbel(desktopRecentPath());
        QVERIFY(xbel.open(QIODevice::ReadOnly));
        const QByteArray desktopList = xbel.readAll();
        // As XML writes them: "&" in a name is "&amp;" there.
        for (const QString &path : {first, second})
            QVERIFY2(desktopList.contains(QUrl::fromLocalFile(path).toEncoded().replace("&", "&amp;")), desktopList);

        // A restart: new windows read the list back.
        app.stop();
        app.start();
        auto *menu = Main_screen->findChild<RecentMenu *>("OpenRecent_menu");
        QVERIFY(menu);
        QVERIFY(menu->isEnabled());
        auto *item1 = menu->findChild<QAction *>("Recent_item1");
        auto *item2 = menu->findChild<QAction *>("Recent_item2");
        QVERIFY(item1 && item2);
        QCOMPARE(item1->text(), QString("&1 second && more.RSQ"));
        QCOMPARE(item2->text(), QString("&2 first.RSQ"));
        item2->trigger();
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora - first.RSQ"));
        QCOMPARE(RecentFiles().files(), (QStringList{first, second}));

        // The other is gone: choosing it says so and takes it off the list.
        QVERIFY(QFile::remove(second));
        menu->findChild<QAction *>("Recent_item2")->trigger();
        QCOMPARE(app.desktop.log.last(), "box warning ok " + RecentFiles::missingText(second));
        QCOMPARE(RecentFiles().files(), QStringList{first});
        QCOMPARE(Main_screen->windowTitle(), QString("Resmora - first.RSQ"));
        QVERIFY(!menu->findChild<QAction *>("Recent_item2"));

        // Saving under a new name puts that name first.
        const QString saved = cvs.filePath("saved.RSQ");
        app.desktop.dialogAnswers = {saved};
        Main_screen->Item_SaveCVAsClick();
        QCOMPARE(RecentFiles().files(), (QStringList{saved, first}));
    }
};

QTEST_MAIN(TstFileUse)
#include "tst_fileuse.moc"
