/*
 * Keeps two separate lists of files. The program's own is a string list in the settings, read
 * afresh, changed and stored again by each operation, so the object holds nothing but its group
 * name. The desktop's is an XML file that addToDesktopRecent loads into a DOM tree, prunes,
 * updates for one file and writes back whole. The helpers in between find or create single
 * elements of that tree, and the application's name decides which entries count as this program's.
 */
#include "desktop/recentfiles.h"

#include "desktop/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

RecentFiles::RecentFiles(QString group) : m_group(std::move(group)) {}

QStringList RecentFiles::files() const
{
    QSettings settings = resmoraSettings();
    QStringList files = settings.value(m_group + QStringLiteral("/files")).toStringList();
    // Empty entries go before the cut, so they take no place among the MaxCount. The cut is made
    // on reading too, as the settings may hold a longer list than add() would store.
    files.removeAll(QString());
    return files.mid(0, MaxCount);
}

void RecentFiles::store(const QStringList &files)
{
    QSettings settings = resmoraSettings();
    settings.setValue(m_group + QStringLiteral("/files"), files);
}

// Removing before prepending keeps a path in the list once: adding the third of eight files moves
// it to the top and drops none, while a ninth file pushes out the last. Paths are compared as text
// after being made absolute, so a symbolic link and its target are two entries.
void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, MaxCount));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = files();
    // The settings are written only when the path was in the list.
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        store(list);
}

void RecentFiles::clear() { store({}); }

// Only builds the message; taking the path off the list is the work of remove().
QString RecentFiles::missingText(const QString &path)
{
    return QCoreApplication::translate("RecentFiles", "\"%1\" is no longer there: it was moved, renamed or deleted. "
                                                      "It has been taken off the list of recent files.")
        .arg(QDir::toNativeSeparators(path));
}

// --- the desktop's list ------------------------------------------------------------------------------

namespace {

const QString BookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString MimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString FreedesktopOwner = QStringLiteral("http://freedesktop.org");

QDomElement childNamed(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name);
}

// A QDomElement is a handle to a shared node, so appending to the parent changes the document
// although it is passed by value. An existing child is returned as it is, with its attributes and
// contents.
QDomElement ensureChild(QDomDocument &doc, QDomElement parent, const QString &name)
{
    QDomElement child = childNamed(parent, name);
    if (child.isNull())
        child = parent.appendChild(doc.createElement(name)).toElement();
    return child;
}

// The metadata element the freedesktop.org owner keeps, where the MIME type and applications live.
QDomElement freedesktopMetadata(QDomDocument &doc, QDomElement bookmark)
{
    QDomElement info = ensureChild(doc, bookmark, QStringLiteral("info"));
    for (QDomElement m = info.firstChildElement(QStringLiteral("metadata")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("metadata")))
        if (m.attribute(QStringLiteral("owner")) == FreedesktopOwner)
            return m;
    // No metadata of this owner yet: a new element is added beside those of other owners, which
    // are left alone.
    QDomElement m = info.appendChild(doc.createElement(QStringLiteral("metadata"))).toElement();
    m.setAttribute(QStringLiteral("owner"), FreedesktopOwner);
    return m;
}

// This name marks the program's entries, both when pruning and when counting uses. If it changed,
// entries written under the old name would count as another program's and no longer be pruned.
QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Resmora") : name;
}

// Takes off the list the files that are gone which only this program used: a list that no one
// else trims would otherwise grow with every file this program ever saw. Other programs' entries
// stay whatever they name.
void pruneGoneFiles(QDomElement root, const QString &name, const QString &keptHref)
{
    QDomElement b = root.firstChildElement(QStringLiteral("bookmark"));
    while (!b.isNull()) {
        // Fetched before the removal, since a node taken out of the tree no longer has a next
        // sibling.
        const QDomElement next = b.nextSiblingElement(QStringLiteral("bookmark"));
        const QUrl url(b.attribute(QStringLiteral("href")));
        const QDomNodeList apps = b.elementsByTagName(QStringLiteral("bookmark:application"));
        // An entry that names no application, or two, is not ours alone and stays.
        const bool onlyOurs = apps.size() == 1 && apps.at(0).toElement().attribute(QStringLiteral("name")) == name;
        // The entry about to be updated is spared even if its file is gone. An address that is not
        // a local file can't be checked for existence, so it stays as well.
        if (onlyOurs && b.attribute(QStringLiteral("href")) != keptHref && url.isLocalFile()
            && !QFileInfo::exists(url.toLocalFile()))
            root.removeChild(b);
        b = next;
    }
}

} // namespace

QString desktopRecentPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/recently-used.xbel");
}

// Runs in a fixed order: load or start the tree, prune, update the file's entry, write. Every
// failure returns before the list on disk is replaced, so the old one survives. error is written
// without a check and must not be null.
bool addToDesktopRecent(const QString &path, const QString &mimeType, const QString &xbelPath, QString *error,
                        const QDateTime &when)
{
    QDomDocument doc;
    QFile existing(xbelPath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = existing.errorString();
            return false;
        }
        // Prefixes are kept as written: other programs' entries go back as they came.
        QString message;
        int line = 0;
        if (!doc.setContent(&existing, false, &message, &line)) {
            // Another program's list that cannot be read is not ours to replace.
            *error = QStringLiteral("%1, line %2: %3").arg(xbelPath).arg(line).arg(message);
            return false;
        }
        existing.close();
    }
    QDomElement root = doc.documentElement();
    // There is no root when no list exists yet. The XML declaration is appended first because it
    // must stand before the root element.
    if (root.isNull()) {
        doc = QDomDocument();
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        root = doc.appendChild(doc.createElement(QStringLiteral("xbel"))).toElement();
        root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    } else if (root.tagName() != QLatin1String("xbel")) {
        *error = QStringLiteral("%1 is not a bookmark list.").arg(xbelPath);
        return false;
    }
    // The elements added below carry these prefixes literally, and a reader that handles
    // namespaces needs both declared. Declarations already there are kept.
    if (!root.hasAttribute(QStringLiteral("xmlns:bookmark")))
        root.setAttribute(QStringLiteral("xmlns:bookmark"), BookmarkNs);
    if (!root.hasAttribute(QStringLiteral("xmlns:mime")))
        root.setAttribute(QStringLiteral("xmlns:mime"), MimeNs);

    const QString href = QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
    pruneGoneFiles(root, applicationName(), href);
    const QString stamp = when.toUTC().toString(Qt::ISODateWithMs);
    QDomElement bookmark;
    for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("bookmark")))
        if (b.attribute(QStringLiteral("href")) == href) {
            bookmark = b;
            break;
        }
    // "added" is set only here, so it keeps the time of the first entry, while the two stamps
    // below move on with each call.
    if (bookmark.isNull()) {
        bookmark = root.appendChild(doc.createElement(QStringLiteral("bookmark"))).toElement();
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), stamp);
    }
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);

    QDomElement metadata = freedesktopMetadata(doc, bookmark);
    QDomElement mime = ensureChild(doc, metadata, QStringLiteral("mime:mime-type"));
    mime.setAttribute(QStringLiteral("type"), mimeType);
    QDomElement apps = ensureChild(doc, metadata, QStringLiteral("bookmark:applications"));
    const QString name = applicationName();
    QDomElement app;
    for (QDomElement a = apps.firstChildElement(QStringLiteral("bookmark:application")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("bookmark:application")))
        if (a.attribute(QStringLiteral("name")) == name) {
            app = a;
            break;
        }
    // The count starts at 0 because the step below adds one for new and known entries alike: a
    // first use gives 1, a stored 4 becomes 5, and a count that is no number reads as 0 and gives
    // 1. "exec" is written only for a new entry.
    if (app.isNull()) {
        app = apps.appendChild(doc.createElement(QStringLiteral("bookmark:application"))).toElement();
        app.setAttribute(QStringLiteral("name"), name);
        app.setAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(name.toLower()));
        app.setAttribute(QStringLiteral("count"), 0);
    }
    app.setAttribute(QStringLiteral("modified"), stamp);
    app.setAttribute(QStringLiteral("count"), app.attribute(QStringLiteral("count")).toInt() + 1);

    // QSaveFile does not create directories. If this fails, the open below fails and reports it.
    QDir().mkpath(QFileInfo(xbelPath).absolutePath());
    // A new list renamed over the old one: a reader never sees half of it.
    QSaveFile out(xbelPath);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    out.write(doc.toByteArray(2));
    // A write that failed earlier also makes commit() return false, so this one check covers both
    // steps.
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}
