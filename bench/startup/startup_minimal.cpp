// The yardstick: the plainest Qt Widgets program that shows one window, with no application
// attribute set, as a desktop starts it. compare.sh times it to the mapped window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 480);
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.show();
    return app.exec();
}
