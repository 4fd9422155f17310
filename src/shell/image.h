#pragma once
// A picture on a window, drawn from its source when it is first painted: the title lettering
// costs nothing at start-up, only when the window shows it.
#include <QPixmap>
#include <QWidget>

#include <functional>

class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(std::function<QPixmap()> source, QWidget *parent = nullptr);

    // The picture, drawn now if it was not drawn yet.
    const QPixmap &picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QPixmap()> m_source;
    QPixmap m_picture;
};
