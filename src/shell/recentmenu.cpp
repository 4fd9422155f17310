#include "shell/recentmenu.h"

#include <QDir>
#include <QFileInfo>

RecentMenu::RecentMenu(const QString &title, Desktop &desktop, RecentFiles list,
                       std::function<void(const QString &)> open, QWidget *parent)
    : QMenu(title, parent), m_desktop(desktop), m_list(std::move(list)), m_open(std::move(open))
{
    // Kept up to date while it is closed too, so that its enabled state is right in the File menu.
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::refresh);
    refresh();
}

void RecentMenu::refresh()
{
    // The list changes from an item's own triggered signal (a file opened or found missing): the
    // old items go once that signal is over, unnamed meanwhile.
    for (QAction *old : actions()) {
        removeAction(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    const QStringList files = m_list.files();
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i);
        // "&1 cv.RSQ": the number is the access key; an "&" in the name is shown as it is.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        item->setObjectName(QStringLiteral("Recent_item%1").arg(i + 1));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { runHandler([this, path] { choose(path); }); });
    }
    if (!files.isEmpty()) {
        addSeparator();
        QAction *clearItem = addAction(ClearCaption);
        clearItem->setObjectName(QStringLiteral("Recent_clear"));
        connect(clearItem, &QAction::triggered, this, [this] {
            m_list.clear();
            refresh();
        });
    }
    setEnabled(!files.isEmpty());
}

void RecentMenu::choose(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_list.remove(path);
        refresh();
        m_desktop.messageDlg(RecentFiles::missingText(path), mtWarning, mbOK);
        return;
    }
    m_open(path);
}
