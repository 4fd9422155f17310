// The preview in the running program follows and never leads: F9 opens it with the keyboard left
// in the field, so typing goes on there and never picks a look; F9 and Escape close it.
#include "appfixture.h"
#include "enginetest.h"
#include "output/looks.h"
#include "render/previewwindow.h"
#include "sections/sectionpage.h"
#include "shell/mainscreen.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

PreviewWindow *shownPreview()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<PreviewWindow *>(window); found && found->isVisible())
            return found;
    return nullptr;
}

// Long enough for any activation the platform sends for the new window to have come and gone.
void settle() { QTest::qWait(PreviewWindow::GiveBackMs + 200); }

QLineEdit *nameField()
{
    auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(Section::Personal));
    Main_screen->ShowPage(page);
    auto *field = qobject_cast<QLineEdit *>(page->field(FieldId::Name_edit));
    field->setFocus();
    return field;
}

} // namespace

class TstPreviewKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        if (!EngineTest::start(&error))
            QFAIL(qPrintable(error));
    }

    void f9LeavesTheKeyboardInTheField()
    {
        AppFixture app;
        app.start();
        // The CV shown, from the start folder's template.
        QVERIFY(QFile::copy(DATA_DIR "/RSQTemplate.htm", app.startDir.filePath("RSQTemplate.htm")));
        QLineEdit *field = nameField();
        typeText(field, "A. Sample");
        QTRY_COMPARE(QApplication::focusWidget(), field);
        const QString lookBefore = Looks::remembered();

        QTest::keyClick(field, Qt::Key_F9);
        PreviewWindow *window = shownPreview();
        QVERIFY2(window, qPrintable(app.desktop.log.join('\n')));
        settle();
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Main_screen));
        QCOMPARE(QApplication::focusWidget(), field);

        // "m" would pick Modern in a focused Look box; here it goes on in the field.
        auto *look = window->findChild<QComboBox *>("Look_combo");
        const QString shownLook = look->currentData().toString();
        typeText(QApplication::focusWidget(), "m");
        QCOMPARE(field->text(), QString("A. Samplem"));
        QCOMPARE(look->currentData().toString(), shownLook);
        QCOMPARE(Looks::remembered(), lookBefore);

        // Named for a screen reader after the person, and following the name.
        QTRY_COMPARE(window->windowTitle(), QString::fromUtf8("CV preview \u2013 A. Samplem"));
        QCOMPARE(window->accessibleName(), window->windowTitle());

        // F9 again closes it, and the keyboard is still in the field.
        QTest::keyClick(field, Qt::Key_F9);
        QVERIFY(!window->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        app.stop();
    }

    void closeKeysInThePreview_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("F9") << int(Qt::Key_F9);
    }
    void closeKeysInThePreview()
    {
        QFETCH(int, key);
        AppFixture app;
        app.start();
        // The CV shown, from the start folder's template.
        QVERIFY(QFile::copy(DATA_DIR "/RSQTemplate.htm", app.startDir.filePath("RSQTemplate.htm")));
        QLineEdit *field = nameField();
        Main_screen->showPreview();
        PreviewWindow *window = shownPreview();
        QVERIFY(window);
        QCOMPARE(window->message(), QString());
        settle();
        // The user switches to the preview: the keyboard is in the CV, not in a box.
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window));
        QTRY_VERIFY(QApplication::focusWidget() && !qobject_cast<QComboBox *>(QApplication::focusWidget()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key(key));
        QTRY_VERIFY(!window->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Main_screen));
        QCOMPARE(QApplication::focusWidget(), field);
        app.stop();
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstPreviewKeys test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_previewkeys.moc"
