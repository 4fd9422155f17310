#include "startup.h"

#include <QApplication>
#include <QMainWindow>

int runResmora(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Resmora v1.0"));
    w.show();
    return app.exec();
}
