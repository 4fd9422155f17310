// The program's icon exists twice: the SVG that the desktop shows (data/desktop) and the code that
// draws the window icon and the PNG icons. Drawn from the SVG by Qt SVG, the two agree at every
// size at which the drawing keeps the SVG's layout (from 48 pixels; at 16 the pencil moves aside,
// at 32 the lines are a pixel wide), within what smoothing and the drawing's snap to whole pixels
// change.
#include "pictures/pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

namespace {

const QString SvgPath = QStringLiteral(DATA_DIR "/desktop/" APP_ID ".svg");

QByteArray svgText()
{
    QFile file(SvgPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SVG drawn at size x size, on a transparent ground.
QImage fromSvg(const QByteArray &svg, int size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

struct Difference {
    double mean = 0; // mean difference of a channel (premultiplied), 0 to 255
    double far = 0;  // share of the pixels where a channel differs by more than a quarter of its range
};

Difference difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    long long sum = 0;
    int far = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int channels[] = {std::abs(qAlpha(p[col]) - qAlpha(q[col])), std::abs(qRed(p[col]) - qRed(q[col])),
                                    std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col]))};
            int most = 0;
            for (int c : channels) {
                sum += c;
                most = std::max(most, c);
            }
            far += most > 64 ? 1 : 0;
        }
    }
    const double pixels = double(x.width()) * x.height();
    d.mean = sum / (4 * pixels);
    d.far = far / pixels;
    return d;
}

// What smoothing and snapping to whole pixels may change between the two drawings: the lines of
// the drawing lie on whole pixels, the SVG's where its numbers put them. Each of the changed icons
// below lies well beyond both.
constexpr double MostMean = 8.0;
constexpr double MostFar = 0.07;

QString describe(const Difference &d)
{
    return QStringLiteral("mean channel difference %1 (at most %2), %3% of the pixels far apart (at most %4%)")
        .arg(d.mean, 0, 'f', 2)
        .arg(MostMean)
        .arg(d.far * 100, 0, 'f', 1)
        .arg(MostFar * 100);
}

bool agree(const Difference &d) { return d.mean <= MostMean && d.far <= MostFar; }

} // namespace

class TestIconSource : public QObject {
    Q_OBJECT

private slots:
    void theSvgIsTheDrawnIcon_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void theSvgIsTheDrawnIcon()
    {
        QFETCH(int, size);
        const QImage svg = fromSvg(svgText(), size);
        QVERIFY2(!svg.isNull(), qPrintable(SvgPath + " cannot be drawn"));
        const QImage drawn = applicationIconImage(size);
        QCOMPARE(drawn.size(), QSize(size, size));
        const Difference d = difference(svg, drawn);
        QVERIFY2(agree(d), qPrintable(describe(d)));
    }

    // The comparison tells icons apart that a person would: the SVG with one part changed, or
    // the drawing turned round, is not the drawn icon.
    void aChangedIconDisagrees_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("mirror");
        QTest::newRow("letters in blue") << QByteArray("stroke=\"#8b102e\"") << QByteArray("stroke=\"#1f4fbf\"")
                                         << false;
        QTest::newRow("no pencil") << QByteArray("<g transform=\"translate(30 57)")
                                   << QByteArray("<g display=\"none\" transform=\"translate(30 57)") << false;
        QTest::newRow("a grey sheet") << QByteArray("stop-color=\"#ffffff\"") << QByteArray("stop-color=\"#707070\"")
                                      << false;
        QTest::newRow("mirrored") << QByteArray() << QByteArray() << true;
    }
    void aChangedIconDisagrees()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, mirror);
        QByteArray svg = svgText();
        if (!from.isEmpty()) {
            QVERIFY2(svg.contains(from), from.constData());
            svg.replace(from, to);
        }
        QImage image = fromSvg(svg, 64);
        QVERIFY(!image.isNull());
        if (mirror)
            image = image.mirrored(true, false);
        const Difference d = difference(image, applicationIconImage(64));
        QVERIFY2(!agree(d), qPrintable(describe(d)));
    }
};

QTEST_MAIN(TestIconSource)
#include "tst_iconsource.moc"
