#pragma once
// The files the user opened or saved last: the program's own list (File > Open Recent), kept in
// the settings, and the desktop's list that file managers and other programs show
// (recently-used.xbel, in the freedesktop.org desktop bookmark format).
#include <QDateTime>
#include <QString>
#include <QStringList>

class RecentFiles {
public:
    // The list under this settings group; another kind of document keeps a list of its own.
    explicit RecentFiles(QString group = QStringLiteral("RecentCVs"));

    static constexpr int MaxCount = 8;

    // The files, the last one used first, as absolute paths.
    QStringList files() const;
    // The file goes to the top of the list (once); the oldest beyond MaxCount go.
    void add(const QString &path);
    void remove(const QString &path);
    void clear();

    // The box for a file of the list that is no longer there; it leaves the list.
    static QString missingText(const QString &path);

private:
    void store(const QStringList &files);
    QString m_group;
};

// The desktop's list: $XDG_DATA_HOME/recently-used.xbel (~/.local/share by default).
QString desktopRecentPath();

// Adds the file to the desktop's list at xbelPath, merged with what the list holds: the other
// programs' entries stay as they were, the file's own entry (if any) is brought up to date with
// this program named among its applications. The list is replaced whole, never half written; a
// list that cannot be read as XML is left alone. False with *error set when nothing was written.
bool addToDesktopRecent(const QString &path, const QString &mimeType, const QString &xbelPath, QString *error,
                        const QDateTime &when = QDateTime::currentDateTimeUtc());
