#pragma once
// A desktop that answers from a script and writes down what it was asked, in order.
#include "desktop/desktop.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

class ScriptedDesktop : public Desktop {
public:
    // Log lines: "beep question", "beep default", "box warning yesno <text>", "box error ok <text>",
    // "box warning yesnocancel <text>", "box confirmation recovery <text>",
    // "dialog open <FileName shown>", "dialog save <FileName shown>", "open <path>", "error <text>".
    QStringList log;
    // Answers of questions, first first; when none is left the box is closed, which counts as No in
    // a Yes/No box and as Cancel (Later) in a box that has one.
    QList<TModalResult> answers;
    // Paths confirmed in file dialogs, or std::nullopt to cancel; when none is left, cancel.
    QList<std::optional<QString>> dialogAnswers;
    // The items chosen in a confirmed dialog's lists (TFileDialog::Choices), by caption; a list not
    // named keeps the item it showed first.
    QMap<QString, QString> choiceAnswers;
    // Results of opening a document; when none is left, success.
    QList<int> shellResults;
    QString cwd;
    QList<TFileDialog> dialogsShown;

    TModalResult messageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void messageBeep(TBeep sound) override;
    bool execute(TFileDialog &dlg) override;
    int shellOpen(const QString &path) override;
    QString currentDir() const override { return cwd; }
    bool setCurrentDir(const QString &dir) override;
    void showErrorBox(const QString &text) override;
};
