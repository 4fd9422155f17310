#pragma once
// Files dropped on the main window: a CV opens as Open CV opens it, a JSON Resume file is
// imported. Whatever part of the window the file lands on, a text field included, the drop is the
// window's: no field ever takes a dropped file's path as text.
#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

// The dropped local file, or empty when the data holds none (text, a web link).
QString droppedFile(const QMimeData *data);

// Whether a dropped file goes to Import JSON Resume rather than to Open CV.
bool isJsonResumeFile(const QString &path);

// Watches the drags over every widget of window (installed on the application, ahead of the
// widgets' own drop handling) and hands a dropped file to open once the drop has ended, so that
// the drag's source is not kept waiting while the questions are asked.
class FileDropFilter : public QObject {
public:
    FileDropFilter(QWidget *window, std::function<void(const QString &path)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(const QString &)> m_open;
};
