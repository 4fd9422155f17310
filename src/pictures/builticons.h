#pragma once
// The window icon's sizes as drawn when the program was built (write_icons --source), for
// useBuiltIcons(): null at any other size.
#include <QImage>

QImage builtWindowIcon(int side);
