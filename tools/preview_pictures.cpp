// Writes a contact sheet of every picture of the program into one PNG: each picture at its own
// size and enlarged (without smoothing, so single pixels show), on light grey (the window face)
// and on white. Run with QT_QPA_PLATFORM=offscreen; the first argument names the file
// (default /tmp/pictures.png).
#include "pictures/pictures.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

// A picture with the caption drawn above it. Its position in the list decides its place on the
// sheet.
struct Entry {
    QString name;
    QImage image;
};

QImage iconImage(const QIcon &icon, int size)
{
    // The pixel ratio is fixed at 1.0, so a scaled screen cannot change how many pixels the
    // picture has.
    return icon.pixmap(QSize(size, size), 1.0).toImage();
}

// One panel on one background: the wide pictures at 1x and 2x, the small ones at 1x and 4x.
QImage panel(const QList<Entry> &wide, const QList<Entry> &small, int perRow, const QColor &background)
{
    // A cell is 296 pixels wide: a 64-pixel icon enlarged four times takes 256, which leaves 40
    // for margins. A small picture wider than 71 pixels would run over the cell's edge.
    const int zoom = 4, cellW = 4 * 64 + 40, pad = 10, label = 14;
    // Caption, picture, gap, enlarged picture, then space before the next row. A 16-pixel picture
    // needs 14 + 16 * 5 + 30 = 124 pixels.
    auto cellHeight = [&](const QImage &img) { return label + img.height() * (zoom + 1) + 3 * pad; };

    // The size is worked out in a first pass because the image must exist before anything is
    // painted. These sums have to match the steps of y in the drawing loops below, or the last
    // rows are cut off.
    int height = pad, width = perRow * cellW;
    for (const Entry &e : wide) {
        height += label + e.image.height() * 3 + 3 * pad;
        // A wide picture at double size may need more room than the grid, so the panel grows to
        // fit it with a margin on both sides.
        width = std::max<int>(width, 2 * e.image.width() + 2 * pad);
    }
    for (int i = 0; i < small.size(); i += perRow) {
        int h = 0;
        // The last row may be short, hence the bound by size(). The tallest cell sets the height
        // of its row.
        for (int j = i; j < std::min<int>(i + perRow, small.size()); ++j)
            h = std::max(h, cellHeight(small[j].image));
        height += h;
    }
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    p.setFont(f);

    int y = pad;
    for (const Entry &e : wide) {
        p.setPen(Qt::black);
        // drawText takes the baseline, so the caption sits 3 pixels above the picture's top edge.
        p.drawText(pad, y + label - 3, e.name);
        p.drawImage(pad, y + label, e.image);
        p.drawImage(QRect(pad, y + label + e.image.height() + pad, e.image.width() * 2, e.image.height() * 2), e.image);
        p.setPen(QColor(0, 0, 0, 40));
        // The faint frame lies one pixel outside the picture and covers none of it; it shows where
        // a picture ends whose border is transparent or matches the background.
        p.drawRect(QRect(pad - 1, y + label - 1, e.image.width() + 1, e.image.height() + 1));
        y += label + e.image.height() * 3 + 3 * pad;
    }
    for (int i = 0; i < small.size(); i += perRow) {
        int h = 0;
        for (int j = i; j < std::min<int>(i + perRow, small.size()); ++j) {
            const Entry &e = small[j];
            h = std::max(h, cellHeight(e.image));
            const int x0 = (j - i) * cellW + pad;
            p.setPen(Qt::black);
            p.drawText(x0, y + label - 3, QString("%1 (%2x%3)").arg(e.name).arg(e.image.width()).arg(e.image.height()));
            p.drawImage(x0, y + label, e.image);
            p.drawImage(QRect(x0, y + label + e.image.height() + pad, e.image.width() * zoom, e.image.height() * zoom),
                        e.image);
        }
        y += h;
    }
    return img;
}

// The same panel on the window face colour and on white: side by side when narrow, else stacked.
QImage contactSheet(const QList<Entry> &wide, const QList<Entry> &small, int perRow = 4)
{
    const QImage grey = panel(wide, small, perRow, QColor(0xf0, 0xf0, 0xf0));
    const QImage white = panel(wide, small, perRow, Qt::white);
    // Two cells per row make a panel 592 pixels wide, so the two go side by side at 1184. Four per
    // row make 1184 already, so the white panel goes below.
    const bool stacked = grey.width() > 800;
    QImage sheet(stacked ? grey.width() : 2 * grey.width(), stacked ? 2 * grey.height() : grey.height(),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    p.drawImage(0, 0, grey);
    p.drawImage(stacked ? 0 : grey.width(), stacked ? grey.height() : 0, white);
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Read after the application object is built, since that takes Qt's own options out of argc
    // and argv.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/pictures.png");

    QList<Entry> small;
    const QList<Entry> glyphs = {
        {"cross", crossPicture().toImage()},       {"tick", tickPicture().toImage()},
        {"back arrow", backArrowPicture().toImage()}, {"sheet back", sheetBackPicture().toImage()},
        {"sheet next", sheetNextPicture().toImage()}, {"finish", finishPicture().toImage()},
        {"pencil", pencilPicture().toImage()},
    };
    // Each glyph is followed by its monochrome form, so the two stand next to each other in a
    // sheet with an even number of columns. The seven glyphs give 14 entries.
    for (const Entry &e : glyphs) {
        small << e;
        small << Entry{e.name + " mono", monochrome(e.image)};
    }
    const char *menuNames[] = {"New CV", "Open CV", "Save CV", "Save CV As", "Exit", "Undo", "Cut",
                               "Copy", "Paste", "Delete", "Select All", "Help", "Examples", "About"};
    // The captions are matched to the pictures by index, so menuNames must follow the order of
    // MenuPicture and hold at least MenuPictureCount names.
    for (int i = 0; i < MenuPictureCount; ++i)
        small << Entry{menuNames[i], iconImage(menuIcon(MenuPicture(i)), 16)};
    for (int i = 0; i < MenuPictureCount; ++i)
        small << Entry{QString(menuNames[i]) + " 32", iconImage(menuIcon(MenuPicture(i)), 32)};
    for (int size : {16, 32, 48, 64})
        small << Entry{QString("app %1").arg(size), iconImage(applicationIcon(), size)};
    const QList<Entry> wide = {{"title", titlePicture().toImage()}, {"about title", aboutTitlePicture().toImage()}};

    // The whole set, and the same in parts that are easier to look at closely.
    QString base = out;
    // The part names are built on the stem: /tmp/pictures.png gives /tmp/pictures-titles.png. A
    // name without this ending is used whole.
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    // The parts are cut out of small by position: glyph pairs first, then the menu pictures at
    // both sizes, then the application icons. A change to the order or number of entries added
    // above must be carried into these offsets.
    const QList<std::pair<QString, QImage>> files = {
        {out, contactSheet(wide, small)},
        {base + "-titles.png", contactSheet(wide, {})},
        {base + "-glyphs.png", contactSheet({}, small.mid(0, 2 * glyphs.size()), 2)},
        {base + "-menus.png", contactSheet({}, small.mid(2 * glyphs.size(), 2 * MenuPictureCount), 2)},
        {base + "-icons.png", contactSheet({}, small.mid(2 * glyphs.size() + 2 * MenuPictureCount), 2)},
    };
    for (const auto &[name, image] : files) {
        // No format is passed, so it follows from the file name's ending. The first failure ends
        // the run, and sheets written before it stay on disk.
        if (!image.save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        std::printf("%s\n", qPrintable(name));
    }
    return 0;
}
