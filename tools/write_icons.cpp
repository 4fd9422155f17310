// Writes the program's icon as drawn by the same code as the window icon. Run by the build; it
// needs no display.
//   write_icons APP_ID OUT_DIR SIZE...      OUT_DIR/<SIZE>x<SIZE>/apps/APP_ID.png, the hicolor
//                                           theme's PNG files
//   write_icons --source OUT.cpp            a C++ source whose builtWindowIcon(side) gives the
//                                           icon at the window icon's sizes, carried in the program
#include "pictures/pictures.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

bool iconSize(const char *text, int &size)
{
    size = std::atoi(text);
    if (size > 0 && size <= 1024)
        return true;
    std::fprintf(stderr, "write_icons: '%s' is no icon size\n", text);
    return false;
}

// The pixels as 32-bit words (0xAARRGGBB, premultiplied), so that the source reads the same on
// a machine of either byte order.
int writeSource(const QString &path)
{
    QByteArray text = "// Written by write_icons when the program was built; not to be edited.\n"
                      "#include \"pictures/builticons.h\"\n\n#include <QtGlobal>\n\nnamespace {\n";
    QByteArray cases;
    for (const int size : WindowIconSizes) {
        const QImage image = applicationIconImage(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        text += "const quint32 Icon" + QByteArray::number(size) + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                text += ((x + y * image.width()) % 8 ? " 0x" : "\n    0x") + QByteArray::number(line[x], 16) + ',';
        }
        text += "\n};\n";
        cases += "    case " + QByteArray::number(size) + ":\n        return QImage(reinterpret_cast<const uchar *>(Icon" +
                 QByteArray::number(size) + "), " + QByteArray::number(size) + ", " + QByteArray::number(size) + ", " +
                 QByteArray::number(size * 4) + ", QImage::Format_ARGB32_Premultiplied);\n";
    }
    text += "} // namespace\n\nQImage builtWindowIcon(int side)\n{\n    switch (side) {\n" + cases +
            "    }\n    return QImage();\n}\n";
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "write_icons: cannot write %s: %s\n", qPrintable(path), qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--source") == 0)
        return writeSource(QString::fromLocal8Bit(argv[2]));
    if (argc < 4) {
        std::fprintf(stderr, "usage: write_icons APP_ID OUT_DIR SIZE...\n"
                             "       write_icons --source OUT.cpp\n");
        return 2;
    }
    const QString app = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        int size = 0;
        if (!iconSize(argv[i], size))
            return 2;
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QLatin1Char('/') + app + QStringLiteral(".png"));
        QImageWriter writer(file, "png");
        if (!out.mkpath(folder) || !writer.write(applicationIconImage(size))) {
            std::fprintf(stderr, "write_icons: cannot write %s: %s\n", qPrintable(file),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
