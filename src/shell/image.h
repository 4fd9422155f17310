#pragma once
// A picture on a window, drawn from its source when it is first painted: the title lettering
// costs nothing at start-up, only when the window shows it.
#include <QPixmap>
#include <QWidget>

#include <functional>

class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(std::function<QPixmap()> source, QWidget *parent = nullptr);

    // The picture, drawn now if it was not drawn yet.
    const QPixmap &picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QPixmap()> m_source;
    QPixmap m_picture;
    // The picture as shown on the face colour it was last made readable on.
    QPixmap m_shown;
    QRgb m_shownOn = 0;
};

// On a dark background, the picture with its solid parts (not its soft shadow) lightened, each to
// the nearest lighter shade of its colour that keeps `minimum` contrast against the background;
// parts that keep it already, and the alpha, stay as they are. On a light background the
// picture as it is: it was drawn for one.
QImage lightenedOn(const QImage &picture, const QColor &background, qreal minimum);
