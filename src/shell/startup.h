#pragma once
// Program start: the one function that main() and the start-up benchmark both call.
int runResmora(int argc, char **argv);
