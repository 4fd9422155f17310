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
    QList<ModalResult> answers;
    // Paths confirmed in file dialogs, or std::nullopt to cancel; when none is left, cancel.
    QList<std::optional<QString>> dialogAnswers;
    // The items chosen in a confirmed dialog's lists (FileDialog::Choices), by caption; a list not
    // named keeps the item it showed first.
    QMap<QString, QString> choiceAnswers;
    // Results of opening a document; when none is left, success.
    QList<OpenResult> shellResults;
    QString cwd;
    QList<FileDialog> dialogsShown;

    ModalResult messageDlg(const QString &text, MessageType type, MessageButtons buttons) override;
    void messageBeep(MessageSound sound) override;
    bool execute(FileDialog &dlg) override;
    OpenResult shellOpen(const QString &path) override;
    QString currentDir() const override { return cwd; }
    bool setCurrentDir(const QString &dir) override;
    void showErrorBox(const QString &text) override;
};
