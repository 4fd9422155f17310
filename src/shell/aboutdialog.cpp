/*
 * Builds a small fixed-size window from a picture, two labels and a button, and gives the main
 * window its input back when it goes away. Each showing first centres it over the main window. It
 * leaves by two routes, the button through OK_buttonClick and the close box through closeEvent and
 * FormClose, and each route enables the main window itself. The main window pointer is used
 * unchecked, so that window must exist whenever the dialog is shown or dismissed.
 */
#include "shell/aboutdialog.h"

#include "widgets/glyphbutton.h"
#include "shell/image.h"
#include "pictures/pictures.h"
#include "widgets/contrast.h"
#include "widgets/fonts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

TAbout_dialog::TAbout_dialog(QWidget *mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("About_dialog"));
    setWindowTitle(QStringLiteral("About Resmora"));
    setWindowIcon(applicationWindowIcon());
    // The children are placed by absolute coordinates that fit this size: the button ends at 312 +
    // 75 = 387 across and 108 + 25 = 133 down.
    setFixedSize(399, 146);
    setModal(false);

    Image1 = new Picture([] { return aboutTitlePicture(); }, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 16, 385, 33);
    Image1->setAccessibleName(QStringLiteral("Resmora"));

    Version_label = new QLabel(QStringLiteral("Version 2.0 (Build 2.0.0.1)"), this);
    Version_label->setObjectName(QStringLiteral("Version_label"));
    Version_label->setFont(designFont("MS Sans Serif", 8));
    setTextColour(Version_label, clPurple);
    Version_label->setGeometry(273, 48, 121, 13);

    Name_label = new QLabel(QStringLiteral("The Resmora Team"), this);
    Name_label->setObjectName(QStringLiteral("Name_label"));
    Name_label->setFont(designFont("Arial Black", 16));
    setTextColour(Name_label, clMaroon);
    Name_label->setAlignment(Qt::AlignCenter);
    Name_label->setGeometry(96, 72, 194, 23);

    OK_button = new GlyphButton(this);
    OK_button->setObjectName(QStringLiteral("OK_button"));
    OK_button->setText(QStringLiteral("OK"));
    OK_button->setToolTip(QStringLiteral("Click To Continue!"));
    OK_button->setFont(designFont("MS Sans Serif", 11));
    OK_button->setGeometry(312, 108, 75, 25);
    // The default button: Enter acts as OK.
    OK_button->setAutoDefault(true);
    OK_button->setDefault(true);
    connect(OK_button, &QPushButton::clicked, this, &TAbout_dialog::OK_buttonClick);
}

void TAbout_dialog::OK_buttonClick()
{
    // hide() sends no close event, so FormClose does not run on this route and the main window
    // must be enabled here.
    hide();
    m_mainWindow->setEnabled(true);
}

void TAbout_dialog::FormClose()
{
    m_mainWindow->setEnabled(true);
}

void TAbout_dialog::showEvent(QShowEvent *event)
{
    // With the main window's centre at (600, 400) and this dialog's own centre at (199, 72), the
    // dialog moves to (401, 328).
    const QRect main = m_mainWindow->frameGeometry();
    move(main.center() - rect().center());
    QDialog::showEvent(event);
}

void TAbout_dialog::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TAbout_dialog::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close the dialog; only OK and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
