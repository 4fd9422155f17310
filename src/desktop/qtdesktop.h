#pragma once
#include "desktop/desktop.h"

class QWidget;

// The desktop as Qt gives it: QMessageBox, QFileDialog (Qt's own, not the native one),
// QDesktopServices for the browser and QDir for the current directory.
class QtDesktop : public Desktop {
public:
    // Boxes and dialogs are owned by the main window, so that they stay above it.
    void setOwner(QWidget *owner) { m_owner = owner; }

    ModalResult messageDlg(const QString &text, MessageType type, MessageButtons buttons) override;
    ModalResult messageDlgDetails(const QString &text, const QString &details, MessageType type,
                                  MessageButtons buttons) override;
    void messageBeep(MessageSound sound) override;
    bool execute(FileDialog &dlg) override;
    OpenResult shellOpen(const QString &path) override;
    QString currentDir() const override;
    bool setCurrentDir(const QString &dir) override;
    void showErrorBox(const QString &text) override;

private:
    void restoreOwner();
    // The window the user sees on top: the active modal window, else the active one, else the owner.
    QWidget *ownerOnTop() const;
    QWidget *m_owner = nullptr;
};
