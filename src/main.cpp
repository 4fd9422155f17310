#include "startup.h"

int main(int argc, char **argv)
{
    return runResmora(argc, argv);
}
