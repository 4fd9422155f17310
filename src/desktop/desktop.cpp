#include "desktop.h"

#include <QFileInfo>

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

bool executeFileDialog(Desktop &desktop, TFileDialog &dlg)
{
    if (!desktop.execute(dlg))
        return false;
    desktop.setCurrentDir(QFileInfo(dlg.FileName).absolutePath());
    return true;
}
