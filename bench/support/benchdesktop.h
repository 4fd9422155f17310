#pragma once
// The desktop of the benchmarks: every question answered No, every file dialog answered with path
// (cancelled while it is empty), nothing opened; an error box is kept in error, so that a
// benchmark can tell that its work was refused.
#include "desktop/desktop.h"

class BenchDesktop : public Desktop {
public:
    QString path, cwd, error;
    ModalResult messageDlg(const QString &text, MessageType type, MessageButtons) override
    {
        if (type == mtError)
            error = text;
        return mrNo;
    }
    void messageBeep(MessageSound) override {}
    bool execute(FileDialog &dlg) override
    {
        if (path.isEmpty())
            return false;
        dlg.FileName = path;
        return true;
    }
    OpenResult shellOpen(const QString &) override { return OpenResult::Opened; }
    QString currentDir() const override { return cwd; }
    bool setCurrentDir(const QString &dir) override
    {
        cwd = dir;
        return true;
    }
    void showErrorBox(const QString &text) override { error = text; }
};
