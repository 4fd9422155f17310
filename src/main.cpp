#include "commandline.h"
#include "startup.h"

#include <QDir>

int main(int argc, char **argv)
{
    // Read before any application object exists: help, version, a wrong option and the JSON Resume
    // commands need no display.
    const CommandLine commandLine = parseCommandLine(argumentsOf(argc, argv), QDir::currentPath());
    if (commandLine.action != CommandLine::Action::Window)
        return runWithoutWindow(commandLine);
    return runResmora(argc, argv, commandLine);
}
