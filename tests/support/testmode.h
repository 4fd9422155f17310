#pragma once
// Every test runs with Qt's test folders for settings and data (testmode.cpp, linked into each test
// by rsq_add_test), so that what a developer keeps in ~/.config/Resmora or ~/.local/share never
// changes a test, and no test leaves anything there.
#include <QStandardPaths>

// A test that sets HOME or the XDG variables itself, to see where the program puts or finds a
// file, has the real rules while this lives. (The settings' folder is taken once, at the first
// QSettings, and stays the test folder.)
struct RealStandardPaths {
    RealStandardPaths() { QStandardPaths::setTestModeEnabled(false); }
    ~RealStandardPaths() { QStandardPaths::setTestModeEnabled(true); }
    RealStandardPaths(const RealStandardPaths &) = delete;
    RealStandardPaths &operator=(const RealStandardPaths &) = delete;
};
