#pragma once
#include "desktop/desktop.h"

class QWidget;

// The desktop as Qt gives it: QMessageBox, QFileDialog (Qt's own, not the native one),
// QDesktopServices for the browser and QDir for the current directory.
class QtDesktop : public Desktop {
public:
    // Boxes and dialogs are owned by the main window, so that they stay above it.
    void setOwner(QWidget *owner) { m_owner = owner; }

    TModalResult messageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    TModalResult messageDlgDetails(const QString &text, const QString &details, TMsgDlgType type,
                                   TMsgDlgButtons buttons) override;
    void messageBeep(TBeep sound) override;
    bool execute(TFileDialog &dlg) override;
    int shellOpen(const QString &path) override;
    QString currentDir() const override;
    bool setCurrentDir(const QString &dir) override;
    void showErrorBox(const QString &text) override;

private:
    void restoreOwner();
    // The window the user sees on top: the active modal window, else the active one, else the owner.
    QWidget *ownerOnTop() const;
    QWidget *m_owner = nullptr;
};
