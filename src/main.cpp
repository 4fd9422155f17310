#include "shell/commandline.h"
#include "render/pdfexport.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // Before anything asks for a path: the user's data folder, where an in-place write keeps its
    // safety copy and the next start looks for it, is named after the program in every command,
    // with or without an application object.
    QCoreApplication::setApplicationName(QStringLiteral("Resmora"));
    // Read before any application object exists: help, version, a wrong option and the JSON Resume
    // commands need no display.
    // Nothing of the web engine is set up here: its OpenGL share context is made on first use of the
    // preview or the PDF (render/renderloader.cpp).
    const CommandLine commandLine = parseCommandLine(argumentsOf(argc, argv), QDir::currentPath());
    if (commandLine.action == CommandLine::Action::ExportPdf)
        return exportPdfCommand(argc, argv, commandLine.input, commandLine.output, commandLine.paper,
                                commandLine.look);
    if (commandLine.action != CommandLine::Action::Window)
        return runWithoutWindow(commandLine);
    return runResmora(argc, argv, commandLine);
}
