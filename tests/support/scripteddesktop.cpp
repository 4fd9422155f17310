/*
 * Stands in for the user and the system: each request is logged first, then answered from the
 * front of a queue the test filled beforehand. Taking an answer uses it up, so the queues must
 * follow the order in which the program asks. An empty queue gives a fixed default instead of
 * blocking the test.
 */
#include "scripteddesktop.h"

namespace {
const char *typeName(MessageType t)
{
    switch (t) {
    case mtWarning: return "warning";
    case mtError: return "error";
    case mtInformation: return "information";
    case mtConfirmation: return "confirmation";
    }
    return "?";
}
const char *buttonsName(MessageButtons b)
{
    switch (b) {
    case mbYesNo: return "yesno";
    case mbOK: return "ok";
    case mbYesNoCancel: return "yesnocancel";
    case mbRecovery: return "recovery";
    case mbOverwrite: return "overwrite";
    }
    return "?";
}
} // namespace

ModalResult ScriptedDesktop::messageDlg(const QString &text, MessageType type, MessageButtons buttons)
{
    log << QStringLiteral("box %1 %2 %3").arg(QLatin1String(typeName(type)), QLatin1String(buttonsName(buttons)), text);
    // An OK box has one outcome and takes nothing from the queue, so a test must not script an
    // answer for it.
    if (buttons == mbOK)
        return mrOK;
    if (answers.isEmpty())
        return buttons == mbYesNo ? mrNo : mrCancel;
    return answers.takeFirst();
}

void ScriptedDesktop::messageBeep(MessageSound sound)
{
    log << (sound == MB_ICONQUESTION ? QStringLiteral("beep question") : QStringLiteral("beep default"));
}

bool ScriptedDesktop::execute(FileDialog &dlg)
{
    log << QStringLiteral("dialog %1 %2").arg(dlg.kind == FileDialog::Save ? "save" : "open", dlg.FileName);
    // The copy is stored before the answer is written into dlg, so it keeps the file name and
    // selections the program proposed.
    dialogsShown << dlg;
    if (dialogAnswers.isEmpty())
        return false;
    const std::optional<QString> answer = dialogAnswers.takeFirst();
    if (!answer)
        return false;
    dlg.FileName = *answer;
    for (FileDialogChoice &choice : dlg.Choices)
        if (choiceAnswers.contains(choice.Caption)) {
            // indexOf gives -1 for an item that is not in the list, and a misspelt choice then
            // ends the test at once.
            choice.Selected = int(choice.Items.indexOf(choiceAnswers.value(choice.Caption)));
            if (choice.Selected < 0)
                qFatal("no item \"%s\" in the list %s", qPrintable(choiceAnswers.value(choice.Caption)),
                       qPrintable(choice.Caption));
        }
    return true;
}

OpenResult ScriptedDesktop::shellOpen(const QString &path)
{
    log << QStringLiteral("open ") + path;
    return shellResults.isEmpty() ? OpenResult::Opened : shellResults.takeFirst();
}

bool ScriptedDesktop::setCurrentDir(const QString &dir)
{
    // Any path is accepted, and the process's own directory stays as it was.
    cwd = dir;
    return true;
}

void ScriptedDesktop::showErrorBox(const QString &text)
{
    log << QStringLiteral("error ") + text;
}
