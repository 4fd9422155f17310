// Where the main window is placed: centred in the screen's available area, never with its
// top-left corner off the area.
#include "desktop/placement.h"

#include <QtTest>

// Checks four functions that work out window rectangles: placeWindow, placeBeside, clearOf and
// fitOnScreen. Each test slot runs once for each row of the table in the slot of the same name
// ending in _data, and fetches the columns by name. The rectangles are plain numbers handed in and
// compared, so no real window or screen takes part. Besides the exact result, the slots for
// placement, beside and onScreen check rules that hold whatever the row, such as staying inside
// the available area, so a new row is tested against both.
class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1280, 1024);
        // Half the spare room goes on each side: (1280 - 700) / 2 = 290 and (1024 - 500) / 2 =
        // 262.
        QTest::newRow("fits: centred") << QSize(700, 500) << screen << QPoint(290, 262);
        QTest::newRow("fits exactly") << QSize(1280, 1024) << screen << QPoint(0, 0);
        // The area's own corner is added to the half: 64 + (1216 - 700) / 2 = 322 and 30 + (994 -
        // 500) / 2 = 277.
        QTest::newRow("panels at the left and top") << QSize(700, 500) << QRect(64, 30, 1216, 994) << QPoint(322, 277);
        QTest::newRow("screen left of the primary") << QSize(700, 500) << QRect(-1280, 0, 1280, 1024)
                                                    << QPoint(-990, 262);
        // The window at a scale factor of 2 on a 1280 x 1024 screen.
        QTest::newRow("too wide: at the left edge, centred in height") << QSize(1392, 940) << screen << QPoint(0, 42);
        // Each axis is settled by itself: 1100 is more than 996, so the top is the area's 28,
        // while the width is still centred at 290.
        QTest::newRow("too tall: at the top, centred in width") << QSize(700, 1100) << QRect(0, 28, 1280, 996)
                                                                << QPoint(290, 28);
        QTest::newRow("too large both ways") << QSize(1392, 1100) << QRect(10, 20, 1270, 1004) << QPoint(10, 20);
        QTest::newRow("one pixel too wide") << QSize(1281, 500) << screen << QPoint(0, 262);
    }
    void placement()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        const QPoint placed = placeWindow(frame, available);
        QCOMPARE(placed, topLeft);
        // QRect::contains counts the edge pixels as inside, so a frame exactly as large as the
        // area passes.
        const QRect window(placed, frame);
        // Wholly inside when it fits; its top-left corner inside always.
        if (frame.width() <= available.width() && frame.height() <= available.height())
            QVERIFY(available.contains(window));
        QVERIFY(available.contains(window.topLeft()));
    }

    // The preview beside the main window: never off the screen; the main window moves over only
    // where neither side has room for the preview's least width, and the preview covers part of it
    // only on a screen too narrow for both.
    void beside_data()
    {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QRect>("mainAfter");
        QTest::addColumn<bool>("covers");
        const QRect wide(0, 0, 1920, 1080);
        const QRect laptop(0, 0, 1366, 768);
        // The preview starts 8 pixels past the main window: 100 + 706 + 8 = 814. It keeps the main
        // window's top, since 100 + 860 = 960 fits into 1080.
        QTest::newRow("room on the right")
            << QRect(100, 100, 706, 556) << wide << QRect(814, 100, 720, 860) << QRect(100, 100, 706, 556) << false;
        QTest::newRow("main window at the right edge: on the left")
            << QRect(1200, 100, 706, 556) << wide << QRect(472, 100, 720, 860) << QRect(1200, 100, 706, 556) << false;
        // The right has 1600 - 1114 = 486 pixels against 392 on the left, and that becomes the
        // width. The top moves up from 50 to 900 - 860 = 40 so that the full height fits.
        QTest::newRow("less room than wanted: narrowed, still beside")
            << QRect(400, 50, 706, 556) << QRect(0, 0, 1600, 900) << QRect(1114, 40, 486, 860)
            << QRect(400, 50, 706, 556) << false;
        QTest::newRow("less room on the right: the left, narrowed")
            << QRect(700, 50, 706, 556) << QRect(0, 0, 1600, 900) << QRect(0, 40, 692, 860)
            << QRect(700, 50, 706, 556) << false;
        // Either side has 322 pixels, less than the least width of 480. With the main window at 0
        // the preview gets 1366 - 714 = 652.
        QTest::newRow("centred on a laptop screen: the main window to the left edge, short screen: its height")
            << QRect(330, 106, 706, 556) << laptop << QRect(714, 0, 652, 768) << QRect(0, 106, 706, 556) << false;
        // 342 pixels on the left against 302 on the right: the main window goes to 1366 - 706 =
        // 660 and the preview ends 8 pixels before it.
        QTest::newRow("more room on the left: the main window to the right edge")
            << QRect(350, 106, 706, 556) << laptop << QRect(0, 0, 652, 768) << QRect(660, 106, 706, 556) << false;
        QTest::newRow("just wide enough for both: the main window at the edge, the preview narrowed")
            << QRect(200, 106, 706, 556) << QRect(0, 0, 1200, 768) << QRect(714, 0, 486, 768)
            << QRect(0, 106, 706, 556) << false;
        // Even with the main window at the edge only 1024 - 714 = 310 pixels would be left, so
        // moving it gains nothing. The preview takes its 480 at 1024 - 480 = 544.
        QTest::newRow("too narrow for both: least width over the main window")
            << QRect(159, 106, 706, 556) << QRect(0, 0, 1024, 768) << QRect(544, 0, 480, 768)
            << QRect(159, 106, 706, 556) << true;
        QTest::newRow("screen left of the primary")
            << QRect(-1800, 100, 706, 556) << QRect(-1920, 0, 1920, 1080) << QRect(-1086, 100, 720, 860)
            << QRect(-1800, 100, 706, 556) << false;
        QTest::newRow("panel at the top") << QRect(100, 10, 706, 556) << QRect(0, 32, 1920, 1048)
                                          << QRect(814, 32, 720, 860) << QRect(100, 10, 706, 556) << false;
    }
    void beside()
    {
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QFETCH(QRect, mainAfter);
        QFETCH(bool, covers);
        const BesidePlacement result = placeBeside(mainFrame, QSize(720, 860), available);
        QCOMPARE(result.window, placed);
        QCOMPARE(result.mainFrame, mainAfter);
        QVERIFY(available.contains(result.window));
        QCOMPARE(result.window.intersects(result.mainFrame), covers);
        // Asked only of a main window that was moved. One left alone may already stick out, as in
        // the row "panel at the top", where it starts at 10 and the area at 32.
        if (result.mainFrame != mainFrame)
            QVERIFY(available.contains(result.mainFrame));
    }

    // A remembered preview over the main window, which starts in the middle of the screen: the main
    // window steps aside the shorter way where it fits, and stays where it does not.
    void clear_data()
    {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("mainAfter");
        const QRect laptop(0, 0, 1366, 768);
        const QRect centred(330, 106, 706, 556);
        QTest::newRow("apart: unchanged") << centred << QRect(1044, 0, 322, 768) << laptop << centred;
        QTest::newRow("window on the right: the main window to its left")
            << centred << QRect(714, 0, 652, 768) << laptop << QRect(0, 106, 706, 556);
        QTest::newRow("window on the left: the main window to its right")
            << centred << QRect(0, 0, 652, 768) << laptop << QRect(660, 106, 706, 556);
        // Clearing to the left means 1200 - 8 - 706 = 486, a move of 414; to the right 1508, a
        // move of 608. Both places are on the screen, so the distance decides.
        QTest::newRow("room on both sides: the shorter move")
            << QRect(900, 100, 706, 556) << QRect(1200, 100, 300, 500) << QRect(0, 0, 2560, 1440)
            << QRect(486, 100, 706, 556);
        // The left would need 544 - 8 - 706 = -170, and the right would end at 1032 + 706 = 1738,
        // past 1024.
        QTest::newRow("room on neither side: unchanged")
            << QRect(159, 106, 706, 556) << QRect(544, 0, 480, 768) << QRect(0, 0, 1024, 768)
            << QRect(159, 106, 706, 556);
    }
    void clear()
    {
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QRect, mainAfter);
        QCOMPARE(clearOf(mainFrame, window, available), mainAfter);
    }

    // The preview opens wholly on the screen it is on, after a move to a smaller screen or a
    // change of the screen's size.
    void onScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect laptop(0, 0, 1366, 768);
        QTest::newRow("on the screen: unchanged") << QRect(700, 0, 660, 768) << laptop << QRect(700, 0, 660, 768);
        // The height is cut to the screen's 768, and the left edge comes back to 1366 - 720 = 646.
        QTest::newRow("placed on a wide screen, now on a laptop")
            << QRect(1900, 100, 720, 900) << laptop << QRect(646, 0, 720, 768);
        QTest::newRow("off the left and top") << QRect(-200, -50, 600, 500) << laptop << QRect(0, 0, 600, 500);
        QTest::newRow("wider than the screen") << QRect(100, 0, 1600, 700) << laptop << QRect(0, 0, 1366, 700);
        QTest::newRow("second screen to the right, panel on top")
            << QRect(3000, 10, 720, 860) << QRect(1920, 32, 1366, 736) << QRect(2566, 32, 720, 736);
    }
    void onScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        const QRect result = fitOnScreen(frame, available);
        QCOMPARE(result, fitted);
        QVERIFY(available.contains(result));
    }
};

// A QCoreApplication is enough, as the functions take rectangles and not screens.
QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
