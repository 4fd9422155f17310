#pragma once
// The File menu's commands New CV, Open CV..., Save CV and Save CV As..., the question about
// unsaved changes and the automatic backup. They keep the document state, the current file name,
// the main window's caption and the start button's caption up to date.
#include "document/cvdocument.h"
#include "desktop/desktop.h"
#include "cvfile/cvreader.h"
#include "cvfile/linebuffer.h"
#include "commands/recovery.h"
#include "safewrite/filestamp.h"

#include <functional>

// What the commands need of the main window.
class FileCommandsHost {
public:
    virtual ~FileCommandsHost() = default;
    virtual CVDocument &document() = 0;
    // Complete_monitor of the six section pages, in section order.
    virtual void runCompleteMonitors() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void showStartScreen() = 0;
    virtual void setStartButtonCaption(const QString &caption) = 0;
    // A CV file was opened or saved under path: the recent files follow.
    virtual void cvFileUsed(const QString &path) { Q_UNUSED(path); }
};

class FileCommands {
public:
    FileCommands(Desktop &desktop, FileCommandsHost &host, QString startDir);

    void Item_NewCVClick();
    void Item_OpenCVClick();
    void Item_SaveCVClick();
    void Item_SaveCVAsClick();
    // Open CV with its dialog confirmed with this path: the same question, reading, captions,
    // state and current directory, and the same error box when the file cannot be read; then the
    // document stays as it was, as no dialog follows. True when the file was read.
    bool OpenCVFile(const QString &path);
    // The file named on the command line, after the recovery question: not opened over work
    // recovered at this start (a box says so and why); otherwise as OpenCVFile.
    bool OpenStartFile(const QString &path);
    static QString startFileNotOpenedText(const QString &path);
    // The main window's close step: asks the question. Returns whether the window may close: not
    // when the user answered Yes and the save did not happen.
    bool FormClose();
    // Writes the backup file when there are changes that neither a save nor a backup holds. A
    // backup that cannot be written is raised as EResmoraError and the state stays csModified.
    void BackupCV();
    // At start-up: offers the unsaved work that runs which ended without the user's decision left
    // in the start folder. Recovered work fills the pages as an untitled, modified CV.
    void offerRecovery();
    // At start-up: offers back the old bytes of each file that a run which ended in the middle
    // of an in-place write left torn. Yes writes them back; only No gives them up.
    void offerUnfinishedWrites();

    // The full path of the CV file the document belongs to, held as the save dialog's file name.
    QString currentFileName() const { return SaveFile_Dialog.FileName; }
    // This copy's backup file in the start folder.
    QString backupPath() const { return m_guard.backupPath(); }

    FileDialog SaveFile_Dialog;
    FileDialog OpenFile_Dialog;
    LineBuffer Save_memo;

    // JSON Resume. Export writes the document to a file that the user names and changes nothing
    // else. Import asks about unsaved changes as Open does, then fills the document from the file:
    // the CV is then untitled and modified. A file that cannot be imported is named in an error box
    // and changes nothing; what the file holds that no field takes is told once.
    void exportJsonResume();
    void importJsonResume();
    // Import JSON Resume with its dialog confirmed with this path (a file dropped on the window).
    // True when the file was imported.
    bool ImportJsonFile(const QString &path);
    FileDialog ExportJson_Dialog = jsonResumeDialog(FileDialog::Save);
    FileDialog ImportJson_Dialog = jsonResumeDialog(FileDialog::Open);
    static FileDialog jsonResumeDialog(FileDialog::Kind kind);

    static constexpr const char *SaveQuestion = "Do you want to save the changes you made to your CV?";
    static constexpr const char *OpenFailed = CVReader::FailedText;
    static constexpr const char *SaveFailed = "The Filename Is ReadOnly. Please Try Again.";
    // A file that cannot be read (Open, the file given at start, a backup recovered): the words
    // above, and the system's reason on a second line.
    static QString openFailedText(const QString &reason);
    // A file past the bounds of bounds.h is refused before the document changes.
    static QString openTooLargeText();
    static QString openGrowsTooLargeText();
    // A word longer than Limits::MaxUnbrokenRun, or more combining marks in a row than
    // Limits::MaxCombiningRun.
    static QString openRunTooLongText();
    // Told once in a run when the backup can keep no work to offer back (a shared folder whose
    // every backup name another user holds, a folder where no lock can be made).
    static QString noRecoveryText(const QString &folder);
    // A file in which the reader finds no tag at all is refused, naming it; json adds where a JSON
    // Resume file is read.
    static QString notCVText(const QString &path, bool json);
    static constexpr const char *OpenOutOfMemory = CVReader::OutOfMemoryText;
    static constexpr const char *SaveOutOfMemory = "There Is Not Enough Memory To Save The CV. Please Try Again.";
    static constexpr const char *SaveThroughLink =
        "The Filename Is A Link That Belongs To Another User. Please Try Again.";
    // A failed save's box: the words above, and the system's reason on a second line.
    static QString saveFailedText(const QString &reason);
    // Asked before Save writes over its file when another program changed it since it was opened
    // or saved: Overwrite, Save As or Cancel.
    static QString changedOnDiskText(const QString &path);
    // Asked before a save writes what Open would refuse to read back (refusal: Open's words).
    static QString notReadBackText(const QString &refusal);

private:
    // Cancelled: the user answered Yes and the save did not happen, so the asking command stops
    // and leaves everything as it was.
    enum class Answer { NotAsked, Saved, NotSaved, Cancelled };
    // Asks whether to save when there are unsaved changes; Yes runs Save CV.
    Answer askToSave(bool withSound);
    // Save CV; true when the file was written.
    bool saveCV();
    bool saveUntilDone(const std::function<bool()> &attempt);
    // The save dialog; false when cancelled.
    bool executeSaveDialog();
    // Writes Save_memo's file image; false, with nothing written, when what Open could not read
    // back was not to be saved after all.
    bool writeTo(const QString &path);
    // Save CV's question when its file changed on disk since it was opened or saved.
    enum class OnDisk { Overwrite, SaveAs, Cancel };
    OnDisk askIfChangedOnDisk(const QString &path);
    void captionFor(const QString &path);
    // New CV after its question: the empty, saved document.
    void newDocument();
    void clearFields();
    // The work is saved or given up: nothing is left to recover.
    void setSaved();
    // Open CV's question; false when the command is cancelled.
    bool askBeforeOpen();
    // Open CV from its step 3, with the confirmed path in the open dialog's file name.
    bool openChosenFile();
    // Import JSON Resume from its step 3, with the confirmed path; false when it could not be read,
    // which was told.
    bool importChosenFile(const QString &path);

    Desktop &m_desktop;
    FileCommandsHost &m_host;
    BackupGuard m_guard;
    // The CV file that recovered work belonged to, while it has no file name of its own.
    QString m_recoveredName;
    bool m_toldNoRecovery = false;
    // Work was recovered when the program started.
    bool m_recoveredAtStart = false;
    // What the CV file was when it was last opened or saved, and its name.
    QString m_stampedPath;
    FileStamp m_stamp;
};
