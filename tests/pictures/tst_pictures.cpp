/*
 * Draws the program's pictures and icons and checks them by size, transparency, colour counts and
 * shape, not against stored images. Functions ending in _data fill a table of rows, often with the
 * picture already drawn, and the test of the same name runs once for each row. The helpers above
 * the class bring pixmaps, images and icons to one 32-bit format, so that colour tests and
 * whole-image comparisons work on like data. The tests share no state, so each can run alone and
 * in any order.
 */
#include "pictures/pictures.h"
#include "pictures/builticons.h"

#include <QtTest>

namespace {

// A pixmap's image comes in whatever format the platform stores, often premultiplied. Two images
// of different formats never compare equal in Qt, so both sides of a comparison have to go through
// this conversion first.
QImage argb(const QPixmap &pm)
{
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage argb(const QImage &img) { return img.convertToFormat(QImage::Format_ARGB32); }

// The ratio of 1.0 is given outright, so that on a dense screen the result still has size x size
// pixels and not a multiple of them.
QImage iconAt(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The test is given colours that are not premultiplied, as QImage::pixel() returns them whatever
// the format of the image.
int countPixels(const QImage &img, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += test(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// The limit of 200 out of 255 leaves out the faint pixels that smoothing puts along edges, so that
// counts speak of the filled parts of a picture.
bool opaque(QRgb c) { return qAlpha(c) >= 200; }
// The three colour tests exclude one another: red needs green and blue below 90, green needs blue
// below 120, and blue needs more than 120. No pixel is counted under two colours.
bool reddish(QRgb c) { return opaque(c) && qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
// Both a dark green such as (35, 150, 35) and a light one such as (92, 200, 78) pass.
bool greenish(QRgb c) { return opaque(c) && qGreen(c) > 110 && qRed(c) < 120 && qBlue(c) < 120; }
// Blue is judged by its lead over the other channels, so lighter blues count too: (100, 160, 220)
// passes, as 220 is above 160 and above 180. White and grey have no lead and fail.
bool bluish(QRgb c) { return opaque(c) && qBlue(c) > 120 && qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 20; }

// The pictures with their fixed sizes; every one of them has a transparent background.
void addPictureRows()
{
    // The columns have to exist before the first row is added. Two tests use this table, and a
    // picture added here is checked for its size and background and for its monochrome form.
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("cross") << argb(crossPicture()) << QSize(17, 14);
    QTest::newRow("tick") << argb(tickPicture()) << QSize(19, 19);
    QTest::newRow("back arrow") << argb(backArrowPicture()) << QSize(20, 19);
    QTest::newRow("sheet back") << argb(sheetBackPicture()) << QSize(20, 19);
    QTest::newRow("sheet next") << argb(sheetNextPicture()) << QSize(20, 19);
    QTest::newRow("finish") << argb(finishPicture()) << QSize(30, 19);
    QTest::newRow("pencil") << argb(pencilPicture()) << QSize(16, 16);
    QTest::newRow("title") << argb(titlePicture()) << QSize(641, 49);
    QTest::newRow("about title") << argb(aboutTitlePicture()) << QSize(385, 33);
    for (int size : {16, 32, 48, 64})
        QTest::newRow(qPrintable(QString("application icon %1").arg(size))) << iconAt(applicationIcon(), size)
                                                                           << QSize(size, size);
}

} // namespace

// Qt Test finds the private slots by name and pairs each test with its _data slot. A QFETCH has to
// use the name and type of a column added there, otherwise the test stops at run time.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void sizeAndBackground_data() { addPictureRows(); }
    // The check for a drawn picture is a twelfth of the area in whole numbers: the 17 x 14 cross
    // has 238 pixels, so it needs at least 20 solid ones, as 20 * 12 is 240.
    void sizeAndBackground()
    {
        QFETCH(QImage, image);
        QFETCH(QSize, size);
        // A wrong size ends the test here, so the corner positions worked out from the expected
        // size lie inside the image.
        QCOMPARE(image.size(), size);
        const int w = size.width() - 1, h = size.height() - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Drawn, not blank: a fair share of the picture is solid.
        QVERIFY2(countPixels(image, opaque) * 12 > image.width() * image.height(),
                 qPrintable(QString("only %1 solid pixels").arg(countPixels(image, opaque))));
    }

    // The numbers are the least counts of pixels of each colour; 0 asks nothing of that colour.
    void colours_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("minRed");
        QTest::addColumn<int>("minGreen");
        QTest::addColumn<int>("minBlue");
        QTest::newRow("cross is red") << argb(crossPicture()) << 25 << 0 << 0;
        QTest::newRow("tick is green") << argb(tickPicture()) << 0 << 25 << 0;
        QTest::newRow("back arrow is blue") << argb(backArrowPicture()) << 0 << 0 << 40;
        QTest::newRow("sheet back has a blue arrow") << argb(sheetBackPicture()) << 0 << 0 << 20;
        QTest::newRow("sheet next has a blue arrow") << argb(sheetNextPicture()) << 0 << 0 << 20;
        QTest::newRow("finish has a blue arrow") << argb(finishPicture()) << 0 << 0 << 20;
    }
    void colours()
    {
        QFETCH(QImage, image);
        QFETCH(int, minRed);
        QFETCH(int, minGreen);
        QFETCH(int, minBlue);
        const int red = countPixels(image, reddish), green = countPixels(image, greenish),
                  blue = countPixels(image, bluish);
        QVERIFY2(red >= minRed && green >= minGreen && blue >= minBlue,
                 qPrintable(QString("red %1, green %2, blue %3").arg(red).arg(green).arg(blue)));
        // The cross and the tick must not be mistaken for one another.
        if (minRed > 0)
            QCOMPARE(green, 0);
        // Rows that ask for blue alone skip both exclusions, so red or green in those pictures is
        // not an error here.
        if (minGreen > 0)
            QCOMPARE(red, 0);
    }

    // An arrow's head is its tallest part: it lies at the end the arrow points to.
    void arrowDirection_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("pointsRight");
        QTest::newRow("back arrow") << argb(backArrowPicture()) << false;
        QTest::newRow("sheet back") << argb(sheetBackPicture()) << false;
        QTest::newRow("sheet next") << argb(sheetNextPicture()) << true;
        QTest::newRow("finish") << argb(finishPicture()) << true;
    }
    void arrowDirection()
    {
        QFETCH(QImage, image);
        QFETCH(bool, pointsRight);
        // -1 stands for no blue column found yet.
        int first = -1, last = -1, tallest = -1, tallestHeight = 0;
        for (int x = 0; x < image.width(); ++x) {
            // The height of a column is the span from its first to its last blue pixel, gaps
            // included: blue at rows 4 and 10 gives 7.
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (bluish(image.pixel(x, y))) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
            // Columns without blue, such as those of a sheet beside the arrow, must not move the
            // arrow's ends.
            if (top < 0)
                continue;
            if (first < 0)
                first = x;
            last = x;
            // Of equally tall columns the leftmost is kept, because a later one has to be strictly
            // taller.
            if (bottom - top + 1 > tallestHeight) {
                tallestHeight = bottom - top + 1;
                tallest = x;
            }
        }
        QVERIFY(first >= 0);
        // Dividing by 2.0 keeps the half: blue from 3 to 16 has its middle at 9.5, so column 9
        // lies left and 10 right. A tallest column exactly in the middle fails for either
        // direction.
        const double middle = (first + last) / 2.0;
        QVERIFY2(pointsRight ? tallest > middle : tallest < middle,
                 qPrintable(QString("blue from %1 to %2, tallest at %3").arg(first).arg(last).arg(tallest)));
    }

    // The two grey rows fix which side the threshold itself belongs to: one step below it turns
    // black, the value itself turns white. They follow MonochromeThreshold, while the coloured
    // rows have fixed values and so limit how far it can be moved.
    void monochromePixel_data()
    {
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<QRgb>("out");
        const int t = MonochromeThreshold;
        QTest::newRow("transparent stays transparent") << qRgba(255, 0, 0, 0) << qRgba(0, 0, 0, 0);
        QTest::newRow("red turns black") << qRgba(208, 28, 18, 255) << qRgba(0, 0, 0, 255);
        QTest::newRow("green turns black") << qRgba(35, 150, 35, 255) << qRgba(0, 0, 0, 255);
        QTest::newRow("light green turns black") << qRgba(92, 200, 78, 255) << qRgba(0, 0, 0, 255);
        QTest::newRow("white stays white") << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255);
        QTest::newRow("grey just below the threshold") << qRgba(t - 1, t - 1, t - 1, 255) << qRgba(0, 0, 0, 255);
        QTest::newRow("grey at the threshold") << qRgba(t, t, t, 255) << qRgba(255, 255, 255, 255);
        QTest::newRow("half transparent red keeps its alpha") << qRgba(208, 28, 18, 100) << qRgba(0, 0, 0, 100);
        QTest::newRow("half transparent white keeps its alpha") << qRgba(255, 255, 255, 60) << qRgba(255, 255, 255, 60);
    }
    void monochromePixel()
    {
        QFETCH(QRgb, in);
        QFETCH(QRgb, out);
        // Width and height differ, so a result with the two exchanged fails the size check.
        QImage img(3, 2, QImage::Format_ARGB32);
        img.fill(in);
        const QImage mono = argb(monochrome(QPixmap::fromImage(img)));
        QCOMPARE(mono.size(), img.size());
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb got = mono.pixel(x, y);
                // Premultiplied storage may round a half-transparent colour by one step.
                QVERIFY2(qAlpha(got) == qAlpha(out) && std::abs(qRed(got) - qRed(out)) <= 1
                             && std::abs(qGreen(got) - qGreen(out)) <= 1 && std::abs(qBlue(got) - qBlue(out)) <= 1,
                         qPrintable(QString("got %1").arg(got, 8, 16, QChar('0'))));
            }
    }

    void monochromePicture_data() { addPictureRows(); }
    void monochromePicture()
    {
        QFETCH(QImage, image);
        // This is the overload for images. Unlike the pixmap test above, this one allows no
        // rounding: alpha has to match exactly and each visible pixel has to be pure black or pure
        // white.
        const QImage mono = monochrome(image);
        QCOMPARE(mono.size(), image.size());
        // A third of the solid pixels has to be black, so 12 solid ones need 4. The separate
        // demand for at least one black pixel matters when nothing is solid, since 0 * 3 >= 0
        // would pass.
        int black = 0, solid = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb before = image.pixel(x, y), after = mono.pixel(x, y);
                QCOMPARE(qAlpha(after), qAlpha(before));
                // The colour of a fully transparent pixel cannot be seen, so it is not judged.
                if (qAlpha(after) == 0)
                    continue;
                // The mask drops the alpha, so faint edge pixels are held to black or white as
                // well.
                const bool isBlack = (after & 0xffffff) == 0, isWhite = (after & 0xffffff) == 0xffffff;
                QVERIFY2(isBlack || isWhite, qPrintable(QString("(%1, %2) is %3").arg(x).arg(y).arg(after, 8, 16, QChar('0'))));
                if (qAlpha(after) >= 200) {
                    ++solid;
                    black += isBlack ? 1 : 0;
                }
            }
        // Coloured drawings come out as visible black shapes, not white on a light button.
        QVERIFY2(black * 3 >= solid && black > 0, qPrintable(QString("%1 black of %2 solid").arg(black).arg(solid)));
    }

    void monochromeOfCrossAndTickMostlyBlack_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("cross") << argb(crossPicture());
        QTest::newRow("tick") << argb(tickPicture());
    }
    // Stricter than the check on all pictures: here no solid pixel may turn white, so these two
    // stay whole shapes.
    void monochromeOfCrossAndTickMostlyBlack()
    {
        QFETCH(QImage, image);
        const QImage mono = monochrome(image);
        const int solid = countPixels(mono, opaque);
        const int black = countPixels(mono, [](QRgb c) { return opaque(c) && (c & 0xffffff) == 0; });
        // Without a least count, an empty picture would pass the next comparison with 0 equal to
        // 0.
        QVERIFY(solid >= 25);
        QCOMPARE(black, solid);
    }

    // The lettering is drawn with a font: it must be there and stay clear of the edges.
    void lettering_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("title") << argb(titlePicture());
        QTest::newRow("about title") << argb(aboutTitlePicture());
    }
    void lettering()
    {
        QFETCH(QImage, image);
        // An empty rectangle united with another gives the other, so the first inked pixel sets
        // the bounds and later ones widen them. Even the faintest pixel counts as ink.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // The allowed area leaves a border one pixel wide: in the 641 x 49 title, ink may lie in
        // columns 1 to 639 and rows 1 to 47. Lettering cut off at an edge would touch that border.
        QVERIFY2(QRect(1, 1, image.width() - 2, image.height() - 2).contains(ink),
                 qPrintable(QString("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Four fifths of each dimension, in whole numbers: a title 49 high needs ink at least 40
        // high, and one 641 wide needs 513. Lettering that comes out much too small fails here.
        QVERIFY(ink.height() * 10 >= image.height() * 8);
        QVERIFY(ink.width() * 10 >= image.width() * 8);
        // The word itself, in the middle third, is solid and coloured (purple to maroon).
        const QImage word = image.copy(image.width() / 3, 0, image.width() / 3, image.height());
        const int solid = countPixels(word, opaque);
        // More than a sixth of the cut-out has to be solid. For the title that is 213 x 49, or
        // 10437 pixels, so at least 1740.
        QVERIFY2(solid * 6 > word.width() * word.height(), qPrintable(QString::number(solid)));
        QVERIFY(countPixels(word, [](QRgb c) { return opaque(c) && qRed(c) > qGreen(c) + 40 && qBlue(c) > qGreen(c); }) > solid / 2);
    }

    void menuIcon_data()
    {
        QTest::addColumn<int>("which");
        const char *names[] = {"New CV", "Open CV", "Save CV", "Save CV As", "Exit", "Undo", "Cut",
                               "Copy", "Paste", "Delete", "Select All", "Help", "Examples", "About"};
        // A menu picture added without a name here stops the build; otherwise the loop would read
        // past the end of the names. Only the count is checked: the names label the rows, and
        // their order has to be kept in step with MenuPicture by hand.
        static_assert(std::size(names) == MenuPictureCount);
        for (int i = 0; i < MenuPictureCount; ++i)
            QTest::newRow(names[i]) << i;
    }
    void menuIcon()
    {
        QFETCH(int, which);
        // The leading :: is needed, as inside the class the plain name means this test slot.
        const QIcon icon = ::menuIcon(MenuPicture(which));
        // With a 16-pixel size on offer, the image below is the icon's own picture at that size
        // and not one scaled from another.
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        const QImage img = iconAt(icon, 16);
        QCOMPARE(img.size(), QSize(16, 16));
        QVERIFY2(countPixels(img, opaque) >= 40, qPrintable(QString::number(countPixels(img, opaque))));
        // Recognisable means, at the least, unlike every other menu picture.
        for (int other = 0; other < MenuPictureCount; ++other)
            if (other != which)
                QVERIFY2(iconAt(::menuIcon(MenuPicture(other)), 16) != img, qPrintable(QString("same as %1").arg(other)));
    }

    // Drawn again for a dense screen, not enlarged: twice the pixels, the same logical size.
    void drawnAtAScale_data()
    {
        QTest::addColumn<QPixmap>("normal");
        QTest::addColumn<QPixmap>("dense");
        QTest::newRow("cross") << crossPicture(1) << crossPicture(2);
        QTest::newRow("tick") << tickPicture(1) << tickPicture(2);
        QTest::newRow("back arrow") << backArrowPicture(1) << backArrowPicture(2);
        QTest::newRow("sheet back") << sheetBackPicture(1) << sheetBackPicture(2);
        QTest::newRow("sheet next") << sheetNextPicture(1) << sheetNextPicture(2);
        QTest::newRow("finish") << finishPicture(1) << finishPicture(2);
        QTest::newRow("pencil") << pencilPicture(1) << pencilPicture(2);
        QTest::newRow("title") << titlePicture(1) << titlePicture(2);
        QTest::newRow("about title") << aboutTitlePicture(1) << aboutTitlePicture(2);
        // A scale that is not whole makes sizes round: 17 x 14 at 1.5 is 25.5 x 21, stored as 26 x
        // 21. Divided by 1.5 again that is 17.3 x 14, which is why the test compares logical sizes
        // only after rounding.
        QTest::newRow("cross at 1.5") << crossPicture(1) << crossPicture(1.5);
    }
    void drawnAtAScale()
    {
        QFETCH(QPixmap, normal);
        QFETCH(QPixmap, dense);
        const qreal scale = dense.devicePixelRatio();
        // A picture that ignored its scale would have a ratio of 1 and would then pass both size
        // checks below, since they are worked out from that ratio.
        QVERIFY(scale > 1);
        QCOMPARE(normal.devicePixelRatio(), 1.0);
        QCOMPARE(dense.deviceIndependentSize().toSize(), normal.deviceIndependentSize().toSize());
        QCOMPARE(dense.size(), (QSizeF(normal.size()) * scale).toSize());
        // An enlargement would repeat each pixel; a drawing at the scale has edges of its own.
        const QImage big = argb(dense);
        // The fast transformation repeats pixels without smoothing, which is just what a plain
        // enlargement would show.
        const QImage enlarged = argb(normal).scaled(big.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QVERIFY(big != enlarged);
        // The same picture: its solid parts cover about the same share of it.
        const double share = double(countPixels(big, opaque)) / (big.width() * big.height());
        // Shares of the area can be compared across scales where counts cannot, as twice the scale
        // has four times the pixels. The allowed 0.1 is a tenth of the whole picture, not of its
        // solid part.
        const double normalShare = double(countPixels(argb(normal), opaque)) / (normal.width() * normal.height());
        QVERIFY2(qAbs(share - normalShare) < 0.1, qPrintable(QString("%1 against %2").arg(share).arg(normalShare)));
    }

    void greyedPixel_data()
    {
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<QRgb>("out");
        const QColor ink(190, 190, 190), paper(40, 40, 40);
        QTest::newRow("transparent stays transparent") << qRgba(255, 0, 0, 0) << qRgba(0, 0, 0, 0);
        QTest::newRow("black takes the ink") << qRgba(0, 0, 0, 255) << qRgba(190, 190, 190, 255);
        QTest::newRow("strong red takes the ink") << qRgba(255, 0, 0, 255) << qRgba(190, 190, 190, 255);
        QTest::newRow("light grey shades towards the face") << qRgba(175, 175, 175, 255) << qRgba(138, 138, 138, 255);
        // White goes seven tenths of the way from the ink to the face: 190 - 0.7 * (190 - 40) =
        // 85. It thus stays visible against a face of 40.
        QTest::newRow("white stops short of the face") << qRgba(255, 255, 255, 255) << qRgba(85, 85, 85, 255);
        QTest::newRow("alpha is kept") << qRgba(0, 0, 0, 100) << qRgba(190, 190, 190, 100);
    }
    void greyedPixel()
    {
        QFETCH(QRgb, in);
        QFETCH(QRgb, out);
        QImage img(2, 2, QImage::Format_ARGB32);
        img.fill(in);
        // The ink comes before the face colour. The expected values in the table are worked out
        // for these two colours, so changing either here means working out the rows again.
        const QImage grey = argb(greyed(QPixmap::fromImage(img), QColor(190, 190, 190), QColor(40, 40, 40)));
        const QRgb got = grey.pixel(1, 1);
        QVERIFY2(qAlpha(got) == qAlpha(out) && std::abs(qRed(got) - qRed(out)) <= 1
                     && std::abs(qGreen(got) - qGreen(out)) <= 1 && std::abs(qBlue(got) - qBlue(out)) <= 1,
                 qPrintable(QString("got %1").arg(got, 8, 16, QChar('0'))));
    }

    void applicationIconSizes()
    {
        const QList<QSize> sizes = applicationIcon().availableSizes();
        for (int size : {16, 32, 48, 64, 128, 256})
            QVERIFY(sizes.contains(QSize(size, size)));
    }

    // The windows' icon is the same picture, offered up to 128 pixels: X hands every offered size
    // to the window manager, drawn, each time a window maps (a 256-pixel one alone is 256 KB).
    void windowIconSizes()
    {
        const QIcon window = applicationWindowIcon();
        const QList<QSize> sizes = window.availableSizes();
        for (int size : {16, 32, 48, 64})
            QVERIFY(sizes.contains(QSize(size, size)));
        // A size of 128 is permitted but not demanded; anything wider fails.
        for (const QSize &size : sizes)
            QVERIFY2(size.width() <= 128, qPrintable(QString::number(size.width())));
        // 256 is not among the offered sizes, yet asking for it has to give the same pixels as the
        // full icon. The short list must not lead to an enlarged picture.
        for (int size : {16, 32, 256})
            QCOMPARE(window.pixmap(size).toImage(), applicationIcon().pixmap(size).toImage());
    }

    // Every size is drawn for itself, on a dense screen too, never an enlarged smaller one.
    void applicationIconDrawnAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("48") << 48 << 1.0;
        QTest::newRow("96") << 96 << 1.0;
        QTest::newRow("128") << 128 << 1.0;
        QTest::newRow("256") << 256 << 1.0;
        QTest::newRow("64 at 2x") << 64 << 2.0;
        QTest::newRow("48 at 1.5x") << 48 << 1.5;
    }
    void applicationIconDrawnAtEverySize()
    {
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const QPixmap pixmap = applicationIcon().pixmap(QSize(size, size), scale);
        // The size in real pixels: 48 at 1.5 is 72, and 64 at 2 is 128. Only above 64 is the
        // comparison with an enlargement made, which leaves out the plain 48 row.
        const int device = qRound(size * scale);
        QCOMPARE(pixmap.size(), QSize(device, device));
        QCOMPARE(pixmap.devicePixelRatio(), scale);
        QImage image = argb(pixmap.toImage());
        image.setDevicePixelRatio(1);
        // The icon has to match, pixel for pixel, a direct drawing at the device size, so a
        // request at a scale gives the same picture as a plain request for that many pixels.
        QCOMPARE(image, argb(applicationIconImage(device)));
        // Not the 64-pixel drawing enlarged: the two differ wherever the size is larger.
        if (device > 64)
            QVERIFY(argb(applicationIconImage(device))
                    != argb(applicationIconImage(64).scaled(device, device, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation)));
    }

    // The window icon the program carries was drawn by this code when it was built: the same
    // pixels at every window icon size, and nothing at any other.
    void builtIconsAreTheDrawnOnes()
    {
        // The list of sizes comes from the program, so a size added there is checked here too, and
        // needs a built icon to pass.
        for (int side : WindowIconSizes) {
            const QImage built = builtWindowIcon(side);
            QVERIFY2(!built.isNull(), qPrintable(QString::number(side)));
            QCOMPARE(built.size(), QSize(side, side));
            QCOMPARE(argb(built), argb(applicationIconImage(side)));
        }
        // 256 is a size of the application icon but not of the window icon, and 17 lies next to a
        // real one: a lookup that took the nearest size would fail.
        for (int side : {0, 17, 96, 256})
            QVERIFY(builtWindowIcon(side).isNull());
    }
};

// Pixmaps and fonts need a running GUI application object; this main function creates it before
// any slot runs.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
