// Writes the program's icon as the PNG files of the hicolor theme, drawn by the same code as the
// window icon: write_icons APP_ID OUT_DIR SIZE... makes OUT_DIR/<SIZE>x<SIZE>/apps/APP_ID.png.
// Run by the build; it needs no display.
#include "pictures/pictures.h"

#include <QDir>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: write_icons APP_ID OUT_DIR SIZE...\n");
        return 2;
    }
    const QString app = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "write_icons: '%s' is no icon size\n", argv[i]);
            return 2;
        }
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
