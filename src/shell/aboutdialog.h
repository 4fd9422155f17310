#pragma once
// The About dialog: a separate window above all others, kept hidden between showings. While it is
// shown the main window takes no input; OK and the close box both give it back.
#include <QDialog>

class QLabel;
class GlyphButton;
class Picture;

class TAbout_dialog : public QDialog {
    Q_OBJECT
public:
    // mainWindow is the window that the dialog locks and centres over; it is not the dialog's
    // parent, so that disabling the main window leaves the dialog enabled.
    explicit TAbout_dialog(QWidget *mainWindow);

    void OK_buttonClick();

    Picture *Image1;
    QLabel *Version_label;
    QLabel *Name_label;
    GlyphButton *OK_button;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormClose();
    QWidget *m_mainWindow;
};
