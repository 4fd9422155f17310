/*
 * Takes over drags that carry a local file anywhere in one window, and on the drop queues its path
 * for the open callback.
 */
#include "shell/filedrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

bool isJsonResumeFile(const QString &path)
{
    // Only the last suffix counts, so cv.old.JSON matches and cv.json.bak does not.
    return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

FileDropFilter::FileDropFilter(QWidget *window, std::function<void(const QString &)> open)
    : QObject(window), m_window(window), m_open(std::move(open))
{
    window->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // Drag enter and move events derive from QDropEvent, so the cast holds for all three types.
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty())
        return false;
    // A file is never moved away by dropping it here: it is only read.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // With m_window as context the queued call is dropped if the window is destroyed first; the
    // captured copies outlive this event.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, m_window, [open = m_open, path] { open(path); });
    return true;
}
