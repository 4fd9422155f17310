// Linked into every test (rsq_add_test): Qt's test mode for the standard paths is on before main()
// runs, so before any QSettings takes its folder.
#include "testmode.h"

namespace {
const bool testModeOn = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();
} // namespace
