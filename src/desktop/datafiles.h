#pragma once
// Where the program's own files are: the template and the help pages it reads, and the folder it
// starts in when the desktop menu starts it.
#include <QString>
#include <QStringList>

// The template and the help pages are looked for in the start folder first, as they always were;
// a file that is not there is taken from the first of the data folders that has it. When none has
// it, the start folder's path is answered, so that its user reports the missing file as before.
// The start folder may be shared (a download folder, /tmp): a file there is used only when it,
// the link to it and the folders between belong to the user or to root, since a template's
// script goes into the built CV and a help page opens in the browser. Another's file is passed
// over for the installed one, and foreignNotice() says so once in the run.
class DataFiles {
public:
    explicit DataFiles(QString startDir, QStringList dataFolders = {});

    // relative begins with "/": "/RSQTemplate.htm", "/Help/Contents.htm".
    QString path(const QString &relative) const;
    // The start folder's own file, when the user asked for that one (the look "From the start
    // folder"): the data folders are not looked in, so a missing file is reported as missing, but
    // another user's file is passed over for the installed one under the same rule as path().
    QString startFolderPath(const QString &relative) const;

    const QString &startDir() const { return m_startDir; }

    // The first time in the run that path() passed over another user's file in the start folder:
    // the words that tell the user so. Empty otherwise, and every time after that.
    static QString foreignNotice();

private:
    QString find(const QString &relative, bool dataFoldersToo) const;

    QString m_startDir;
    QStringList m_dataFolders;
};

// The data folders of a program file in exeDir: the installed one, <prefix>/share/resmora beside
// <prefix>/bin, so that a moved prefix still works; then exeDir itself, where a build stages them.
QStringList dataFoldersBeside(const QString &exeDir);
// The same for the running program.
QStringList installedDataFolders();
// Whether the file, and every folder or link from the start folder down to it, belongs to the
// process's user or to root. relative begins with "/".
bool ownedDataFile(const QString &startDir, const QString &relative);

// The per-user folder that a start from the desktop menu works in: "Resmora" inside the user's
// documents folder as XDG names it. The menu starts programs in the home folder, where the backup
// file would lie loose.
QString userStartFolder();
// Creates the folder when it is missing and makes it the current directory; false, with the
// current directory left as it was, when that cannot be done.
bool enterUserStartFolder();
