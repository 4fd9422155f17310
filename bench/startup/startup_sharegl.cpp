// The minimal window with Qt's OpenGL share context made at start, as a program that embeds
// Qt WebEngine is told to do: what that costs a start that never shows a web page.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 480);
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.show();
    return app.exec();
}
