// Resmora's own start-up, ended at the first idle moment after the main window was shown.
#include "shell/startup.h"

int main(int argc, char **argv)
{
    return runResmora(argc, argv, {}, true);
}
