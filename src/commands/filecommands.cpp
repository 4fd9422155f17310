#include "commands/filecommands.h"

#include "cvfile/bounds.h"
#include "cvfile/cvformat.h"
#include "cvfile/cvreader.h"
#include "cvfile/outputname.h"
#include "jsonresume/jsonresume.h"
#include "safewrite/unfinishedwrites.h"
#include "safewrite/lefttemps.h"
#include "safewrite/filewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <new>

namespace {
const QString Filter = QStringLiteral("RSQ Zodidur Files (*.RSQ);;Text Files (*.TXT);;All Files (*.*)");

bool hasUnsavedChanges(const CVDocument &document)
{
    return document.CVState == csModified || document.CVState == csBackedUp;
}

} // namespace

FileCommands::FileCommands(Desktop &desktop, FileCommandsHost &host, QString startDir)
    : m_desktop(desktop), m_host(host), m_guard(std::move(startDir))
{
    SaveFile_Dialog.kind = FileDialog::Save;
    SaveFile_Dialog.Title = QStringLiteral("Save The  RSQ Zodidur File");
    SaveFile_Dialog.Filter = Filter;
    SaveFile_Dialog.DefaultExt = QStringLiteral("*.rsq");
    SaveFile_Dialog.OverwritePrompt = true;

    OpenFile_Dialog.kind = FileDialog::Open;
    OpenFile_Dialog.Title = QStringLiteral("Open RSQ Zodidur Files (*.RSQ)");
    OpenFile_Dialog.Filter = Filter;

    Save_memo.append(QString());
}

QString FileCommands::openTooLargeText()
{
    return Limits::openTooLargeText();
}

QString FileCommands::notCVText(const QString &path, bool json)
{
    return CVFormat::notCVText(path, json);
}

QString FileCommands::openGrowsTooLargeText()
{
    return Limits::openGrowsTooLargeText();
}

QString FileCommands::noRecoveryText(const QString &folder)
{
    return QStringLiteral("Resmora cannot keep a backup of your changes in \"%1\" that it could offer back "
                          "if the program ended unexpectedly. Save your CV often to keep your work.")
        .arg(QDir::toNativeSeparators(folder));
}

QString FileCommands::openFailedText(const QString &reason)
{
    QString text = QLatin1String(OpenFailed);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString FileCommands::saveFailedText(const QString &reason)
{
    QString text = QLatin1String(SaveFailed);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString FileCommands::changedOnDiskText(const QString &path)
{
    return QStringLiteral("\"%1\" was changed by another program since Resmora opened or saved it. Saving would "
                          "overwrite those changes.\n\nOverwrite replaces the file with your CV. Save As saves your "
                          "CV under another name. Cancel saves nothing.")
        .arg(QDir::toNativeSeparators(path));
}

QString FileCommands::notReadBackText(const QString &refusal)
{
    return QStringLiteral("Saved as it is, this CV could not be opened again: Open CV would refuse the file with "
                          "\"%1\"\n\nDo you want to save it anyway?")
        .arg(refusal);
}

QString FileCommands::openRunTooLongText()
{
    return Limits::openRunTooLongText();
}

FileCommands::Answer FileCommands::askToSave(bool withSound)
{
    if (!hasUnsavedChanges(m_host.document()))
        return Answer::NotAsked;
    if (withSound)
        m_desktop.messageBeep(MB_ICONQUESTION);
    // Only No gives the work up; Cancel, Escape and the close box leave everything as it was.
    switch (m_desktop.messageDlg(QLatin1String(SaveQuestion), mtWarning, mbYesNoCancel)) {
    case mrYes: return saveCV() ? Answer::Saved : Answer::Cancelled;
    case mrNo: return Answer::NotSaved;
    default: return Answer::Cancelled;
    }
}

void FileCommands::captionFor(const QString &path)
{
    m_host.setCaption(QStringLiteral("Resmora - ") + QFileInfo(path).fileName());
}

void FileCommands::setSaved()
{
    m_host.document().CVState = csSaved;
    m_guard.markDecided();
    m_recoveredName.clear();
}

bool FileCommands::writeTo(const QString &path)
{
    // What is checked is what is written: the file image, measured as Open measures a file.
    const QByteArray bytes = Save_memo.toBytes();
    if (const QString refusal = CVFormat::readBackRefusal(bytes); !refusal.isEmpty()) {
        m_desktop.messageBeep(MB_ICONQUESTION);
        if (m_desktop.messageDlg(notReadBackText(refusal), mtWarning, mbYesNo) != mrYes)
            return false;
    }
    saveBytesToFile(path, bytes);
    m_stampedPath = path;
    m_stamp = FileStamp::of(path);
    setSaved();
    m_host.cvFileUsed(path);
    return true;
}

FileCommands::OnDisk FileCommands::askIfChangedOnDisk(const QString &path)
{
    const FileStamp now = FileStamp::of(path);
    // A file that is gone holds nothing to lose; one this run never saw was chosen in a dialog.
    if (path != m_stampedPath || !now.exists || now == m_stamp)
        return OnDisk::Overwrite;
    m_desktop.messageBeep(MB_ICONQUESTION);
    switch (m_desktop.messageDlg(changedOnDiskText(path), mtWarning, mbOverwrite)) {
    case mrYes: return OnDisk::Overwrite;
    case mrNo: return OnDisk::SaveAs;
    default: return OnDisk::Cancel;
    }
}

void FileCommands::clearFields()
{
    CVDocument &doc = m_host.document();
    const DocumentKind &kind = doc.kind();
    for (const TagDef &tag : kind.file.tags) {
        if (tag.kind == TagKind::Date) {
            for (FieldId id : *kind.dateParts)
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
    m_stampedPath.clear();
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
        if (!askBeforeOpen())
            return;
        if (!executeFileDialog(m_desktop, OpenFile_Dialog))
            return;
        if (openChosenFile())
            return;
    }
}

bool FileCommands::askBeforeOpen()
{
    // Without sound. Until a file is chosen, neither the document nor its state changes: Yes with
    // a save that did not happen cancels the command, and after No a cancelled dialog leaves
    // everything as it was.
    return askToSave(false) != Answer::Cancelled;
}

bool FileCommands::OpenCVFile(const QString &path)
{
    if (!askBeforeOpen())
        return false;
    OpenFile_Dialog.FileName = path;
    fileDialogConfirmed(m_desktop, OpenFile_Dialog);
    return openChosenFile();
}

bool FileCommands::OpenStartFile(const QString &path)
{
    if (m_recoveredAtStart && hasUnsavedChanges(m_host.document())) {
        // Opening would ask to give up the work just recovered: the file waits for the user.
        m_desktop.messageDlg(startFileNotOpenedText(path), mtInformation, mbOK);
        return false;
    }
    return OpenCVFile(path);
}

QString FileCommands::startFileNotOpenedText(const QString &path)
{
    return QStringLiteral("\"%1\" was not opened, because the recovered changes are in the window and are not "
                          "saved yet. Save them first, then open the file with File > Open CV.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool FileCommands::openChosenFile()
{
    const QString path = OpenFile_Dialog.FileName;
    // The file is read before anything changes, so that one that is refused or cannot be read at
    // all (missing, a folder, a FIFO, no permission) leaves the document, its title and fields as
    // they were; the box gives Open's words and, for a failed read, the system's reason.
    // The stamp is taken before the file is read, so that a change while it is read counts as a change.
    const FileStamp stamp = FileStamp::of(path);
    CVReader::Result read = CVReader::readCVFile(path);
    switch (read.outcome) {
    case CVReader::Result::Outcome::Read: break;
    case CVReader::Result::Outcome::Failed: showFailure(m_desktop, openFailedText(read.reason)); return false;
    case CVReader::Result::Outcome::Refused:
    case CVReader::Result::Outcome::OutOfMemory: showFailure(m_desktop, read.message); return false;
    }
    // The question has been answered: the document is given up without asking again.
    newDocument();
    QString failure;
    try {
        Save_memo = std::move(read.lines);
        RestoreCV(Save_memo, m_host.document());
        captionFor(path);
        SaveFile_Dialog.FileName = path;
        m_stampedPath = path;
        m_stamp = stamp;
        OpenFile_Dialog.FileName.clear();
        m_host.runCompleteMonitors();
        m_host.setStartButtonCaption(QStringLiteral("Continue CV"));
        m_host.showStartScreen();
        setSaved();
        m_host.cvFileUsed(path);
        return true;
    } catch (const std::bad_alloc &) {
        failure = QLatin1String(OpenOutOfMemory);
    } catch (...) {
        // Whatever the cause, the user is told the same and may try again.
        failure = QLatin1String(OpenFailed);
    }
    showFailure(m_desktop, failure);
    return false;
}

bool FileCommands::saveUntilDone(const std::function<bool()> &attempt)
{
    // A failed attempt, whatever its cause, is told the same way; the name is forgotten and the
    // command starts over, until it writes the file or its dialog is cancelled.
    for (;;) {
        QString failure = QLatin1String(SaveFailed);
        try {
            return attempt();
        } catch (const EFLinkError &) {
            failure = QLatin1String(SaveThroughLink);
        } catch (const EFileError &e) {
            failure = saveFailedText(e.Reason);
        } catch (const std::bad_alloc &) {
            // Another name would not help, and the file was not touched: the command ends here.
            showFailure(m_desktop, QLatin1String(SaveOutOfMemory));
            return false;
        } catch (...) {
        }
        showFailure(m_desktop, failure);
        SaveFile_Dialog.FileName.clear();
    }
}

bool FileCommands::saveCV()
{
    return saveUntilDone([this] {
        StoreCV(m_host.document(), Save_memo);
        if (!SaveFile_Dialog.FileName.isEmpty()) {
            switch (askIfChangedOnDisk(SaveFile_Dialog.FileName)) {
            case OnDisk::Overwrite: return writeTo(SaveFile_Dialog.FileName);
            case OnDisk::Cancel: return false;
            case OnDisk::SaveAs: break;
            }
        }
        if (!executeSaveDialog() || !writeTo(SaveFile_Dialog.FileName))
            return false;
        captionFor(SaveFile_Dialog.FileName);
        return true;
    });
}

bool FileCommands::executeSaveDialog()
{
    // Recovered work offers the CV file it belonged to; it stays untitled until the dialog is
    // confirmed.
    const bool offerRecovered = SaveFile_Dialog.FileName.isEmpty() && !m_recoveredName.isEmpty();
    if (offerRecovered)
        SaveFile_Dialog.FileName = m_recoveredName;
    if (executeFileDialog(m_desktop, SaveFile_Dialog))
        return true;
    if (offerRecovered)
        SaveFile_Dialog.FileName.clear();
    return false;
}

void FileCommands::Item_SaveCVClick()
{
    saveCV();
}

void FileCommands::Item_SaveCVAsClick()
{
    saveUntilDone([this] {
        if (!executeSaveDialog())
            return false;
        StoreCV(m_host.document(), Save_memo);
        if (!writeTo(SaveFile_Dialog.FileName))
            return false;
        captionFor(SaveFile_Dialog.FileName);
        return true;
    });
}

bool FileCommands::FormClose()
{
    if (askToSave(true) == Answer::Cancelled)
        return false;
    // Saved, given up, or nothing to save: a run that ends here leaves nothing to recover.
    m_guard.endCleanly();
    return true;
}

void FileCommands::BackupCV()
{
    if (m_host.document().CVState != csModified)
        return;
    StoreCV(m_host.document(), Save_memo);
    m_guard.claim();
    // Without a name of its own the backup holds nothing that a next start offers: the user is
    // told once, and where every name is another's, nothing is written.
    const auto tellNoRecovery = [this] {
        if (!m_toldNoRecovery)
            m_desktop.messageDlg(noRecoveryText(QFileInfo(backupPath()).absolutePath()), mtWarning, mbOK);
        m_toldNoRecovery = true;
    };
    if (m_guard.noName()) {
        tellNoRecovery();
        return;
    }
    try {
        // The backup replaces only its own regular file: a link in its place, which another user
        // may have planted in a shared folder, is an error.
        Save_memo.SaveToFile(backupPath(), true, LineBuffer::Links::Refuse);
        // The mark follows the backup: a mark never promises work that the backup lacks.
        m_guard.markUnsaved(currentFileName().isEmpty() ? m_recoveredName : currentFileName());
        if (!m_guard.owns())
            tellNoRecovery();
    } catch (const EFileError &e) {
        throw EResmoraError(e.Message);
    }
    m_host.document().CVState = csBackedUp;
}

// --- JSON Resume ------------------------------------------------------------------------------------

FileDialog FileCommands::jsonResumeDialog(FileDialog::Kind kind)
{
    FileDialog dlg;
    dlg.kind = kind;
    dlg.Title = kind == FileDialog::Save ? QStringLiteral("Export as JSON Resume") : QStringLiteral("Import JSON Resume");
    dlg.Filter = QStringLiteral("JSON Resume Files (*.json);;All Files (*.*)");
    if (kind == FileDialog::Save) {
        dlg.DefaultExt = QStringLiteral("*.json");
        dlg.OverwritePrompt = true;
    }
    return dlg;
}

void FileCommands::exportJsonResume()
{
    // The dialog offers the CV file's own name with ".json", as Build and the PDF name theirs; an
    // untitled CV offers none.
    ExportJson_Dialog.FileName = OutputName::besideCV(currentFileName(), QStringLiteral(".json"));
    // A file that cannot be written is told and the dialog comes again, until a write or a cancel.
    for (;;) {
        // The current folder stays where Open and Save put it: Build CV writes there.
        if (!m_desktop.execute(ExportJson_Dialog))
            return;
        try {
            JsonResume::exportJsonFile(m_host.document(), ExportJson_Dialog.FileName);
            return;
        } catch (const EFileError &e) {
            showFailure(m_desktop, errorBoxText(e.Message));
        }
    }
}

void FileCommands::importJsonResume()
{
    // Open's question: Yes with a save that did not happen cancels the import.
    if (!askBeforeOpen())
        return;
    // A file that cannot be imported is told and the dialog comes again, showing its name.
    for (;;) {
        // The current folder stays where Open and Save put it: Build CV writes there.
        if (!m_desktop.execute(ImportJson_Dialog))
            return;
        if (importChosenFile(ImportJson_Dialog.FileName))
            return;
    }
}

bool FileCommands::ImportJsonFile(const QString &path)
{
    if (!askBeforeOpen())
        return false;
    return importChosenFile(path);
}

bool FileCommands::importChosenFile(const QString &path)
{
    // The file is read whole before the document is touched, so a failure changes nothing.
    MemoryDocument imported(m_host.document().kind());
    const JsonResume::ImportResult result = JsonResume::importJsonFile(path, imported);
    if (!result.ok) {
        showFailure(m_desktop, JsonResume::importFailureText(QFileInfo(path).fileName(), result));
        return false;
    }
    newDocument();
    CVDocument &doc = m_host.document();
    for (const FieldDef &f : Fields) {
        if (f.kind == FieldKind::Memo)
            doc.appendLines(f.id, imported.lineList(f.id));
        else
            doc.setText(f.id, imported.text(f.id));
    }
    ImportJson_Dialog.FileName.clear();
    m_host.runCompleteMonitors();
    m_host.setStartButtonCaption(QStringLiteral("Continue CV"));
    m_host.showStartScreen();
    m_host.document().CVState = csModified;
    if (const QString notice = JsonResume::importNoticeText(result); !notice.isEmpty()) {
        // A box of a million lines would not open: the command line lists them all.
        const QString details = JsonResume::importDetailsText(result, 5000);
        if (details.isEmpty())
            m_desktop.messageDlg(notice, mtInformation, mbOK);
        else
            m_desktop.messageDlgDetails(notice + QStringLiteral("\n\nShow Details lists each value with its place in the "
                                                         "file, to copy."),
                                        details, mtInformation, mbOK);
    }
    return true;
}

void FileCommands::offerRecovery()
{
    // The temporary files that a killed run's writes left, wherever they were, go first: only
    // those the journal names, never a file for its name.
    LeftTemps::removeRecorded();
    m_guard.offerEach([this](const UnsavedBackup &found) {
        m_desktop.messageBeep(MB_ICONQUESTION);
        switch (m_desktop.messageDlg(recoveryQuestion(found), mtConfirmation, mbRecovery)) {
        case mrYes: break;
        // Discard is the only answer that gives the work up.
        case mrNo: return BackupGuard::Offer::Declined;
        // Later, Escape, the close box: the backup and its mark stay for the next start.
        default: return BackupGuard::Offer::Kept;
        }
        // Read as Open reads a file, within the bounds of a backup: any backup that the program
        // wrote is read, however near Open's bounds its CV was.
        CVReader::Result read = CVReader::readCVFile(found.path, CVReader::Source::Backup);
        if (!read.ok()) {
            // The work stays on offer for the next start.
            showFailure(m_desktop, read.outcome == CVReader::Result::Outcome::Failed ? openFailedText(read.reason)
                                                                                    : read.message);
            return BackupGuard::Offer::Kept;
        }
        Save_memo = std::move(read.lines);
        clearFields();
        RestoreCV(Save_memo, m_host.document());
        m_host.runCompleteMonitors();
        m_host.setStartButtonCaption(QStringLiteral("Continue CV"));
        m_host.showStartScreen();
        // Untitled, so that no save replaces the CV file before the user chooses where it goes.
        SaveFile_Dialog.FileName.clear();
        m_stampedPath.clear();
        m_recoveredName = found.cvFileName;
        m_recoveredAtStart = true;
        m_host.document().CVState = csModified;
        return BackupGuard::Offer::Recovered;
    });
}

void FileCommands::offerUnfinishedWrites()
{
    for (const UnfinishedWrites::Pending &p : UnfinishedWrites::pending()) {
        if (UnfinishedWrites::targetIsWhole(p)) {
            UnfinishedWrites::discard(p);
            continue;
        }
        m_desktop.messageBeep(MB_ICONQUESTION);
        // Asked as the recovery is: only Discard gives the old bytes up; Later, Escape and the close
        // box offer them again at the next start.
        const ModalResult answer = m_desktop.messageDlg(UnfinishedWrites::question(p), mtConfirmation, mbRecovery);
        if (answer == mrNo)
            UnfinishedWrites::discard(p);
        if (answer != mrYes)
            continue;
        try {
            UnfinishedWrites::putBack(p);
        } catch (const EFileError &e) {
            // The copy stays, and is offered again at the next start.
            showFailure(m_desktop, e.Message);
        }
    }
}
