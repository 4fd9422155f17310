// The smallest Qt Widgets program that shows one window, ended the same way: the yardstick.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 480);
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
                     [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    return app.exec();
}
