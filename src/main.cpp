#include "jsonresumecli.h"
#include "startup.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // The JSON Resume commands run before any window exists, so they need no display.
    // TODO(command line): move into the command-line parser once it exists.
    if (argc >= 2 && (!std::strcmp(argv[1], "--export-json") || !std::strcmp(argv[1], "--import-json"))) {
        QTextStream err(stderr);
        const bool exporting = !std::strcmp(argv[1], "--export-json");
        if (argc < (exporting ? 3 : 4) || argc > 4) {
            err << (exporting ? "Usage: resmora --export-json CV.RSQ [OUT.json]"
                              : "Usage: resmora --import-json IN.json OUT.RSQ")
                << Qt::endl;
            return 2;
        }
        const QString first = QString::fromLocal8Bit(argv[2]);
        const QString second = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        return exporting ? exportJsonCommand(first, second, err) : importJsonCommand(first, second, err);
    }
    return runResmora(argc, argv);
}
