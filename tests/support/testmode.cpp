// Linked into every test (rsq_add_test): Qt's test mode for the standard paths is on before main()
// runs, so before any QSettings takes its folder.
#include "testmode.h"

#include <QSettings>
#include <QTemporaryDir>

namespace {
// The settings of this test process alone: ctest runs the suites side by side, and a test that
// picks a look or a paper must not change what another suite builds meanwhile.
QTemporaryDir settingsFolder(QDir::tempPath() + QStringLiteral("/resmora-test-settings-XXXXXX"));

const bool testModeOn = [] {
    QStandardPaths::setTestModeEnabled(true);
    if (settingsFolder.isValid())
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, settingsFolder.path());
    return true;
}();
} // namespace
