#pragma once
// The command line: resmora [options] [FILE]. It is read before any application object exists,
// so that what needs no window (help, version, a wrong option) runs with no display at all.
#include <QString>
#include <QStringList>

struct CommandLine {
    // What main() runs. Everything but Window ends without creating an application object.
    enum class Action { Window, Help, Version, Error, ExportJson, ImportJson, ExportPdf };
    Action action = Action::Window;
    // The CV file to open at start-up, made absolute against the folder the program started in;
    // empty when none was given.
    QString file;
    // Start in the per-user folder (userStartFolder()) instead of the current folder.
    bool desktopStart = false;
    // Help or version for standard output, or the one-line error for standard error.
    QString text;
    // ExportJson: the CV file, and the JSON file (empty for standard output). ImportJson: the JSON
    // file, and the CV file to write. Both made absolute like FILE.
    QString input;
    QString output;
    // Window: the single-dash options handed to Qt that it does not document; those that the
    // application object leaves in its arguments are then refused (refusedByQt()).
    QStringList leftToQt;
    // ExportPdf: the CV file in input, the PDF in output (empty for the CV's name with .pdf),
    // and the --paper and --look values as given (empty when left out).
    QString paper;
    QString look;
};

// What Resmora does in one line: the manual page's NAME line; the desktop entry's Comment and the
// AppStream summary say the same (the install check compares them).
const char *programSummary();

// A file or folder that Resmora reads or writes, as --help lists it under "Files:" and the manual
// page under FILES; README.md and the help's Contents page name each path too.
struct ProgramFile {
    const char *path;
    const char *text;
};
// All of them, in the order they are told.
const QList<ProgramFile> &programFiles();

// args: the program's arguments, its own name first. cwd: the folder a relative FILE is taken from.
// Qt's own options (-platform, -style, ...) are left to the application object.
CommandLine parseCommandLine(const QStringList &args, const QString &cwd);

// The one-line error for the options of leftToQt that Qt did not take out of its arguments
// (QCoreApplication::arguments()); empty when it took them all.
QString refusedByQt(const CommandLine &commandLine, const QStringList &argumentsAfterQt);

// The arguments as the application object will see them.
QStringList argumentsOf(int argc, char **argv);

// Runs an action that needs no window and returns the exit status: 0 for help and version, 2 for
// a wrong command line, and the JSON Resume commands' own status.
int runWithoutWindow(const CommandLine &commandLine);
