// The minimal program with one line of text: the cost any program pays once it draws text
// (the font database is read at the first font used).
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Resmora"));
    window.resize(688, 480);
    window.show();
    return app.exec();
}
