/*
 * Carries errors, sounds and confirmed file dialogs to a Desktop. Some functions take theirs as an
 * argument; the beeps, showException and runHandler depend on the one shared pointer that
 * setErrorDesktop stores, so it has to be set before they can sound or show anything.
 */
#include "desktop/desktop.h"

#include <QFileInfo>

#include <exception>
#include <new>

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

bool executeFileDialog(Desktop &desktop, FileDialog &dlg)
{
    if (!desktop.execute(dlg))
        return false;
    fileDialogConfirmed(desktop, dlg);
    return true;
}

void fileDialogConfirmed(Desktop &desktop, const FileDialog &dlg)
{
    desktop.setCurrentDir(QFileInfo(dlg.FileName).absolutePath());
}

void showFailure(Desktop &desktop, const QString &text)
{
    desktop.messageBeep(MB_ICONQUESTION);
    desktop.messageDlg(text, mtError, mbOK);
}

namespace {
// Not owned: the desktop must outlive its use here or be replaced by null, which silences the
// beeps and error boxes.
Desktop *errorDesktop = nullptr;
}

void setErrorDesktop(Desktop *desktop)
{
    errorDesktop = desktop;
}

void defaultBeep()
{
    if (errorDesktop)
        errorDesktop->messageBeep(MB_OK);
}

void questionBeep()
{
    if (errorDesktop)
        errorDesktop->messageBeep(MB_ICONQUESTION);
}

void showException(const QString &message)
{
    if (errorDesktop)
        errorDesktop->showErrorBox(errorBoxText(message));
}

void runHandler(const std::function<void()> &handler)
{
    // bad_alloc derives from std::exception, so its handler must stand before that one or its
    // fixed text would not be shown.
    try {
        handler();
    } catch (const EResmoraError &e) {
        showException(e.Message);
    } catch (const std::bad_alloc &) {
        showException(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showException(QString::fromLocal8Bit(e.what()));
    }
}
