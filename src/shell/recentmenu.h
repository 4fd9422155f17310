#pragma once
// File > Open Recent: the files of a RecentFiles list, the last one used first. A file that is no
// longer there is taken off the list with a word instead of being opened.
#include "desktop/desktop.h"
#include "desktop/recentfiles.h"

#include <QMenu>

#include <functional>

class RecentMenu : public QMenu {
    Q_OBJECT
public:
    RecentMenu(const QString &title, Desktop &desktop, RecentFiles list, std::function<void(const QString &)> open,
               QWidget *parent = nullptr);

    // Builds the items again from the list; the menu is disabled while the list is empty.
    void refresh();
    // What choosing the item of path does.
    void choose(const QString &path);

    static inline const QString ClearCaption = QStringLiteral("&Clear List");

private:
    Desktop &m_desktop;
    RecentFiles m_list;
    std::function<void(const QString &)> m_open;
};
