// The main window on its screen and its pictures, at whatever scale factor the test runs with
// (ctest runs it at 1 and at 2): placed where it can be reached, pictures drawn for the screen.
#include "shell/aboutdialog.h"
#include "appfixture.h"
#include "widgets/glyphbutton.h"
#include "shell/image.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startscreen.h"
#include "shell/startup.h"

#include <QMenuBar>
#include <QScreen>
#include <QtTest>

// Measures the running program's main window and pictures, with the fixture started before and
// stopped after every test and data row. The tests reach the windows through globals such as
// Main_screen, so they depend on init() having run. The placement test branches on whether the
// window fits, and the picture tests compare sizes in device-independent units, so the same
// expectations hold at either scale factor.
class TestScaling : public QObject {
    Q_OBJECT
    AppFixture app;

private slots:
    void init() { app.start(); }
    void cleanup() { app.stop(); }

    void windowPlacedOnItsScreen()
    {
        const QRect available = Main_screen->screen()->availableGeometry();
        const QRect frame = Main_screen->frameGeometry();
        const bool fits = frame.width() <= available.width() && frame.height() <= available.height();
        if (fits) {
            QVERIFY2(available.contains(frame), qPrintable(QString("frame at %1,%2").arg(frame.x()).arg(frame.y())));
            // Centred.
            QVERIFY(qAbs((frame.left() - available.left()) - (available.right() - frame.right())) <= 1);
            // One pixel of difference is allowed because an odd spare cannot be halved: 525 pixels
            // are shared as 262 and 263.
            QVERIFY(qAbs((frame.top() - available.top()) - (available.bottom() - frame.bottom())) <= 1);
        } else {
            // The corner with the system menu and the File menu stays on the screen.
            QVERIFY2(available.contains(frame.topLeft()),
                     qPrintable(QString("frame at %1,%2").arg(frame.x()).arg(frame.y())));
            // Only an axis that is too large has to start at the area's edge; for the other one
            // the corner check above is enough.
            if (frame.width() > available.width())
                QCOMPARE(frame.left(), available.left());
            if (frame.height() > available.height())
                QCOMPARE(frame.top(), available.top());
        }
        // actionGeometry() answers in the menu bar's own coordinates, so the centre is mapped to
        // the screen before it is compared.
        const QRect fileMenu = Main_screen->menuBar()->actionGeometry(Main_screen->File_menu->menuAction());
        QVERIFY(available.contains(Main_screen->menuBar()->mapToGlobal(fileMenu.center())));
    }

    void picturesDrawnForTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("cross") << "Cross_bitmap" << QSize(17, 14);
        QTest::newRow("tick") << "Tick_bitmap" << QSize(19, 19);
        QTest::newRow("cross button") << "Profile_cross" << QSize(17, 14);
        // The part before the dot names the widget that holds the button, as more than one of them
        // has a Prev_button.
        QTest::newRow("first Back") << "Profile_unit.Prev_button" << QSize(20, 19);
        QTest::newRow("Back") << "Personal_unit.Prev_button" << QSize(20, 19);
        QTest::newRow("Next") << "Personal_unit.Next_button" << QSize(20, 19);
        QTest::newRow("Finish") << "References_unit.BuildCv_button" << QSize(30, 19);
        QTest::newRow("pencil") << "Start_unit.Start_writing_button" << QSize(16, 16);
        QTest::newRow("title") << "Title_image" << QSize(641, 49);
        QTest::newRow("about title") << "Image1" << QSize(385, 33);
    }
    void picturesDrawnForTheScreen()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QPixmap picture;
        if (name == "Cross_bitmap")
            picture = Main_screen->Cross_bitmap;
        else if (name == "Tick_bitmap")
            picture = Main_screen->Tick_bitmap;
        else if (name == "Title_image")
            picture = Start_unit->Title_image->picture();
        else if (name == "Image1")
            picture = About_dialog->Image1->picture();
        else {
            // A name without a dot, such as Profile_cross, is looked for under the main window
            // itself. Each lookup is verified before its pointer is used.
            const QStringList path = name.split('.');
            QWidget *owner = path.size() == 1 ? static_cast<QWidget *>(Main_screen)
                                              : Main_screen->findChild<QWidget *>(path.first());
            QVERIFY(owner);
            auto *button = owner->findChild<GlyphButton *>(path.last());
            QVERIFY(button);
            picture = button->glyph();
        }
        QCOMPARE(picture.devicePixelRatio(), Main_screen->devicePixelRatio());
        // At a ratio of 2 the 17 x 14 cross has to hold 34 x 28 pixels to come out at this size.
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);
    }

    // What the screen shows is the picture pixel for pixel, not an enlargement of a smaller one.
    void titleShownSharp()
    {
        const QPixmap shown = Start_unit->Title_image->grab();
        const QImage picture = Start_unit->Title_image->picture().toImage();
        QCOMPARE(shown.devicePixelRatio(), Main_screen->devicePixelRatio());
        // Images of different formats do not compare equal, so the grabbed one is converted first
        // and only the pixels decide.
        QCOMPARE(shown.toImage().convertToFormat(picture.format()), picture);
    }
};

// Widgets need a QApplication, which the guiless main does not make.
QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
