#include "filecommands.h"

#include "cvformat.h"

#include <QFileInfo>

namespace {
const QString Filter = QStringLiteral("RSQ Zodidur Files|*.RSQ|Text Files|*.TXT|All Files|*.*");

bool hasUnsavedChanges()
{
    return CVState == csModified || CVState == csBackedUp;
}
} // namespace

FileCommands::FileCommands(Desktop &desktop, FileCommandsHost &host, QString startDir)
    : m_desktop(desktop), m_host(host), m_guard(std::move(startDir))
{
    SaveFile_Dialog.kind = TFileDialog::Save;
    SaveFile_Dialog.Title = QStringLiteral("Save The  RSQ Zodidur File");
    SaveFile_Dialog.Filter = Filter;
    SaveFile_Dialog.DefaultExt = QStringLiteral("*.rsq");
    SaveFile_Dialog.OverwritePrompt = true;

    OpenFile_Dialog.kind = TFileDialog::Open;
    OpenFile_Dialog.Title = QStringLiteral("Open RSQ Zodidur Files (*.RSQ)");
    OpenFile_Dialog.Filter = Filter;

    Save_memo.append(QString());
}

FileCommands::Answer FileCommands::askToSave(bool withSound)
{
    if (!hasUnsavedChanges())
        return Answer::NotAsked;
    if (withSound)
        m_desktop.messageBeep(MB_ICONQUESTION);
    // Only Yes counts: No and every other way of closing the box save nothing.
    if (m_desktop.messageDlg(QLatin1String(SaveQuestion), mtWarning, mbYesNo) != mrYes)
        return Answer::NotSaved;
    return saveCV() ? Answer::Saved : Answer::Cancelled;
}

void FileCommands::showFailure(const char *text)
{
    m_desktop.messageBeep(MB_ICONQUESTION);
    m_desktop.messageDlg(QLatin1String(text), mtError, mbOK);
}

void FileCommands::captionFor(const QString &path)
{
    m_host.setCaption(QStringLiteral("Resmora - ") + QFileInfo(path).fileName());
}

void FileCommands::setSaved()
{
    CVState = csSaved;
    m_guard.markDecided();
    m_recoveredName.clear();
}

void FileCommands::writeTo(const QString &path)
{
    Save_memo.SaveToFile(path);
    setSaved();
}

void FileCommands::clearFields()
{
    CVDocument &doc = m_host.document();
    for (const CVFormat::TagDef &tag : CVFormat::Tags) {
        if (tag.kind == CVFormat::TagKind::Date) {
            for (FieldId id : CVFormat::DateFields)
                doc.clear(id);
        } else {
            doc.clear(tag.field);
        }
    }
}

void FileCommands::newDocument()
{
    Save_memo.clear();
    clearFields();
    m_host.runCompleteMonitors();
    SaveFile_Dialog.FileName.clear();
    m_host.setCaption(QStringLiteral("Resmora"));
    m_host.showStartScreen();
    m_host.setStartButtonCaption(QStringLiteral("Start Writing CV"));
    setSaved();
}

void FileCommands::Item_NewCVClick()
{
    // A save that did not happen after Yes cancels New: no work is discarded without a No.
    if (askToSave(true) == Answer::Cancelled)
        return;
    newDocument();
}

void FileCommands::Item_OpenCVClick()
{
    // A failed read shows its error and starts over; cancelling the dialog ends the repetition.
    for (;;) {
        // Until a file is chosen, neither the document nor its state changes: Yes with a save that
        // did not happen, or a cancelled open dialog, leave everything as it was.
        if (askToSave(false) == Answer::Cancelled)
            return;
        if (!executeFileDialog(m_desktop, OpenFile_Dialog))
            return;
        // The question has been answered: the document is given up without asking again.
        newDocument();
        try {
            const QString path = OpenFile_Dialog.FileName;
            Save_memo.LoadFromFile(path);
            RestoreCV(Save_memo, m_host.document());
            captionFor(path);
            SaveFile_Dialog.FileName = path;
            OpenFile_Dialog.FileName.clear();
            m_host.runCompleteMonitors();
            m_host.setStartButtonCaption(QStringLiteral("Continue CV"));
            m_host.showStartScreen();
            setSaved();
            return;
        } catch (...) {
            // Whatever the cause, the user is told the same and may try again.
        }
        showFailure(OpenFailed);
    }
}

bool FileCommands::saveUntilDone(const std::function<bool()> &attempt)
{
    // A failed attempt, whatever its cause, is told the same way; the name is forgotten and the
    // command starts over, until it writes the file or its dialog is cancelled.
    for (;;) {
        try {
            return attempt();
        } catch (...) {
        }
        showFailure(SaveFailed);
        SaveFile_Dialog.FileName.clear();
    }
}

bool FileCommands::saveCV()
{
    return saveUntilDone([this] {
        StoreCV(m_host.document(), Save_memo);
        if (!SaveFile_Dialog.FileName.isEmpty()) {
            writeTo(SaveFile_Dialog.FileName);
            return true;
        }
        if (!executeFileDialog(m_desktop, SaveFile_Dialog))
            return false;
        writeTo(SaveFile_Dialog.FileName);
        captionFor(SaveFile_Dialog.FileName);
        return true;
    });
}

void FileCommands::Item_SaveCVClick()
{
    saveCV();
}

void FileCommands::Item_SaveCVAsClick()
{
    saveUntilDone([this] {
        if (!executeFileDialog(m_desktop, SaveFile_Dialog))
            return false;
        StoreCV(m_host.document(), Save_memo);
        writeTo(SaveFile_Dialog.FileName);
        captionFor(SaveFile_Dialog.FileName);
        return true;
    });
}

bool FileCommands::FormClose()
{
    if (askToSave(true) == Answer::Cancelled)
        return false;
    // Saved, given up, or nothing to save: a run that ends here leaves nothing to recover.
    m_guard.markDecided();
    return true;
}

void FileCommands::BackupCV()
{
    if (CVState != csModified)
        return;
    StoreCV(m_host.document(), Save_memo);
    m_guard.claim();
    try {
        Save_memo.SaveToFile(backupPath());
        // The mark follows the backup: a mark never promises work that the backup lacks.
        m_guard.markUnsaved(currentFileName().isEmpty() ? m_recoveredName : currentFileName());
    } catch (const EFileError &e) {
        throw EResmoraError(e.Message);
    }
    CVState = csBackedUp;
}

void FileCommands::offerRecovery()
{
    m_guard.offerEach([this](const UnsavedBackup &found) {
        m_desktop.messageBeep(MB_ICONQUESTION);
        if (m_desktop.messageDlg(recoveryQuestion(found), mtConfirmation, mbYesNo) != mrYes)
            return BackupGuard::Offer::Declined;
        try {
            Save_memo.LoadFromFile(found.path);
        } catch (...) {
            // Told as a failed Open; the work stays on offer for the next start.
            showFailure(OpenFailed);
            return BackupGuard::Offer::Kept;
        }
        clearFields();
        RestoreCV(Save_memo, m_host.document());
        m_host.runCompleteMonitors();
        m_host.setStartButtonCaption(QStringLiteral("Continue CV"));
        m_host.showStartScreen();
        // Untitled, so that no save replaces the CV file before the user chooses where it goes.
        SaveFile_Dialog.FileName.clear();
        m_recoveredName = found.cvFileName;
        CVState = csModified;
        return BackupGuard::Offer::Recovered;
    });
}
