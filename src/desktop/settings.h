#pragma once
// The user's remembered choices: the look, the paper, the preview's place, the spelling switch and
// language, all in ~/.config/Resmora/Resmora.conf (the platform's own place elsewhere). The
// program sets no organisation name, which would also move its data folder, so QSettings() alone
// would write under "Unknown Organization".
#include <QSettings>

inline QSettings resmoraSettings()
{
    return QSettings(QStringLiteral("Resmora"), QStringLiteral("Resmora"));
}
