/*
 * Works out which piece needed to show a web page is missing. The decision sees the system only
 * through the probe's two functions and one string, so made-up answers can drive it.
 * systemBrowsingProbe reads $BROWSER at once, while PATH and xdg-mime are asked only when the
 * decision calls the functions.
 */
#include "desktop/browsers.h"

#include <QProcess>
#include <QStandardPaths>

const QStringList KnownBrowsers = {
    QStringLiteral("x-www-browser"), QStringLiteral("www-browser"),     QStringLiteral("firefox"),
    QStringLiteral("firefox-esr"),   QStringLiteral("chromium"),        QStringLiteral("chromium-browser"),
    QStringLiteral("google-chrome"), QStringLiteral("epiphany"),        QStringLiteral("konqueror"),
    QStringLiteral("falkon"),        QStringLiteral("seamonkey"),       QStringLiteral("links2"),
    QStringLiteral("elinks"),        QStringLiteral("links"),           QStringLiteral("lynx"),
    QStringLiteral("w3m"),
};

// The opener is checked first: with neither an opener nor a browser the answer is Opener. Both
// functions must be set, since calling an empty std::function throws.
BrowsingLack browsingLack(const BrowsingProbe &probe)
{
    // KDE and GNOME open pages with their own tools when xdg-open is missing.
    const bool opener = !probe.findExecutable(QStringLiteral("xdg-open")).isEmpty()
                        || !probe.findExecutable(QStringLiteral("kde-open")).isEmpty()
                        || !probe.findExecutable(QStringLiteral("kde-open5")).isEmpty()
                        || !probe.findExecutable(QStringLiteral("gio")).isEmpty();
    if (!opener)
        return BrowsingLack::Opener;
    if (!probe.browserVariable.isEmpty())
        return BrowsingLack::Nothing;
    for (const QString &browser : KnownBrowsers)
        if (!probe.findExecutable(browser).isEmpty())
            return BrowsingLack::Nothing;
    // A browser installed elsewhere (Flatpak, a snap, a folder off PATH) is named as the default.
    return probe.defaultHtmlHandler().isEmpty() ? BrowsingLack::Browser : BrowsingLack::Nothing;
}

BrowsingProbe systemBrowsingProbe()
{
    BrowsingProbe probe;
    probe.findExecutable = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    probe.browserVariable = qEnvironmentVariable("BROWSER");
    // Starts a process and may block the caller for 5 seconds or more; browsingLack gets here only
    // after the cheaper lookups found nothing.
    probe.defaultHtmlHandler = [] {
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty())
            return QString();
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
        if (!query.waitForFinished(5000)) {
            // Ends the child and waits for it, so that query is not destroyed over a running
            // process.
            query.kill();
            query.waitForFinished();
            return QString();
        }
        // Trimming drops the line end, so a blank answer counts as no default program.
        return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    };
    return probe;
}
