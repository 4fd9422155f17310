#pragma once
// What a Linux desktop lacks to show a page in the browser: xdg-open, the desktop's own opener,
// or any web browser. QDesktopServices starts xdg-open without waiting for it, so a missing
// browser is only seen by looking before the page is handed over.
#include <QString>
#include <QStringList>

#include <functional>

enum class BrowsingLack { Nothing, Opener, Browser };

struct BrowsingProbe {
    // The path of a program on PATH, or empty (QStandardPaths::findExecutable).
    std::function<QString(const QString &)> findExecutable;
    // The value of $BROWSER.
    QString browserVariable;
    // The desktop file of the default program for text/html (xdg-mime query default), or empty.
    std::function<QString()> defaultHtmlHandler;
};

// The programs xdg-open tries when the desktop names no default browser, as Debian installs them.
extern const QStringList KnownBrowsers;

BrowsingLack browsingLack(const BrowsingProbe &probe);

// The probe of this system.
BrowsingProbe systemBrowsingProbe();
