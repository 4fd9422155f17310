// The least main window a desktop program shows: a menu bar with a few menus and a line of text
// laid out in the window. Unlike the label window, it must measure its text before it is mapped,
// so it reads the fonts and asks the desktop about its menu bar first.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Main window"));
    for (const char *title : {"&File", "&Edit", "&Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("&Open..."));
        menu->addAction(QStringLiteral("E&xit"));
    }
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(new QLabel(QStringLiteral("Resmora")));
    window.setCentralWidget(client);
    window.resize(688, 480);
    window.show();
    return app.exec();
}
