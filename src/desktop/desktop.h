#pragma once
// The thin layer over the desktop. Every question, error box, sound, file dialog and browser
// launch of the program goes through one Desktop, so that tests can answer from a script.
#include <QString>
#include <QStringList>

#include <functional>

enum MessageType { mtWarning, mtError, mtInformation, mtConfirmation };
// mbYesNoCancel: the question before work may be discarded; Escape and the close box press Cancel.
// mbRecovery: Recover (mrYes), Discard (mrNo) and Later (mrCancel, also Escape and the close box).
// mbOverwrite: Overwrite (mrYes), Save As (mrNo) and Cancel (mrCancel, also Escape and the close box).
enum MessageButtons { mbYesNo, mbOK, mbYesNoCancel, mbRecovery, mbOverwrite };
enum ModalResult { mrNone, mrYes, mrNo, mrOK, mrCancel };

// MessageBeep: MB_ICONQUESTION is the question sound, MB_OK the default beep.
enum MessageSound { MB_ICONQUESTION, MB_OK };

// The properties of a common file dialog. FileName is read when the dialog opens and holds the
// chosen full path after it was confirmed; a cancelled dialog leaves it as it was.
// A list to choose from below a file dialog's name and type, such as the look of a PDF.
struct FileDialogChoice {
    QString Caption;       // with its access key, e.g. "&Look:"
    QStringList Items;
    int Selected = 0;      // the item shown first; the one chosen after execute()
};

struct FileDialog {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString Title;
    QString Filter;        // name filters as QFileDialog takes them, "Description (*.ext);;...", first selected
    QString DefaultExt;    // as stored, e.g. "*.rsq"; an empty one appends nothing
    QString FileName;
    bool OverwritePrompt = false;
    QList<FileDialogChoice> Choices;
};

// How opening a document went. The failures keep the numbers of the table the help's failure
// messages were written for (which a number above 32 meant success), so the table still reads.
enum class OpenResult {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    OutOfMemory = 8,
    BadFormat = 11,
    SharingViolation = 26,
    AssociationIncomplete = 27,
    NoAssociation = 31,
    LibraryNotFound = 32,
    Opened = 42,
    // Linux: no program to open a page with (xdg-open and the desktop's own are missing), or no web
    // browser for it to start.
    NoOpener = 43,
    NoBrowser = 44,
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // MessageDlg: a modal box captioned by its type. Only Yes counts in a Yes/No box: any other way
    // of closing it answers mrNo. In a box with Cancel (or Later) every way of closing it other than
    // a button answers mrCancel. An OK box answers mrOK.
    virtual ModalResult messageDlg(const QString &text, MessageType type, MessageButtons buttons) = 0;
    // The same box with details that the user can show, select and copy (a long list). Where
    // details cannot be shown apart, they follow the text.
    virtual ModalResult messageDlgDetails(const QString &text, const QString &details, MessageType type,
                                          MessageButtons buttons)
    {
        return messageDlg(text + QStringLiteral("\n\n") + details, type, buttons);
    }
    virtual void messageBeep(MessageSound sound) = 0;
    // Runs the dialog modally; true when confirmed, with the chosen full path in dlg.FileName.
    virtual bool execute(FileDialog &dlg) = 0;
    // Opens a document in its default program (the browser for .htm).
    virtual OpenResult shellOpen(const QString &path) = 0;
    virtual QString currentDir() const = 0;
    virtual bool setCurrentDir(const QString &dir) = 0;
    // The application's standard error box: caption "Resmora", stop icon, OK. The text is shown
    // as given; errorBoxText() makes it from an error's message.
    virtual void showErrorBox(const QString &text) = 0;
};

// The message of an error as the default error handler shows it: a full stop is appended when the
// last character sorts after "." (letters and digits do, "!" and ")" do not).
QString errorBoxText(const QString &message);

// The error that a command raises to reach the default error handler.
class EResmoraError {
public:
    explicit EResmoraError(QString message) : Message(std::move(message)) {}
    QString Message;
};

// Runs a file dialog through the desktop and, once it is confirmed, moves the process's current
// directory to the chosen file's folder, as the platform's common dialogs do.
bool executeFileDialog(Desktop &desktop, FileDialog &dlg);
// What confirming the dialog does beyond storing the chosen path in dlg.FileName.
void fileDialogConfirmed(Desktop &desktop, const FileDialog &dlg);
// How a command tells that it failed: the question sound, then an error box with OK.
void showFailure(Desktop &desktop, const QString &text);

// The application's default error handler: where an error that escapes a command handler is
// shown. runHandler() runs one handler and sends whatever escapes it there, so that no error
// unwinds through Qt's event loop; the program then carries on.
void setErrorDesktop(Desktop *desktop);
// The default beep through the same desktop, for widgets that refuse a key or a paste and hold no
// desktop of their own.
void defaultBeep();
// The question sound through the same desktop: a field tells that it cut what was typed or pasted.
void questionBeep();
void runHandler(const std::function<void()> &handler);
void showException(const QString &message);
