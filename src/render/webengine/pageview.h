#pragma once
// The pages of a PDF one under the other, as wide as the view, in a scrolling view. A new PDF
// takes the place of the shown one only once its pages are drawn, at the same scroll position:
// the view never shows an empty or half-drawn frame between two PDFs. The pages are drawn on a
// thread of their own, so that typing in the program's windows goes on meanwhile.
#include <QAbstractScrollArea>
#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPdfDocument>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PageView(QWidget *parent);
    ~PageView() override;

    // Shows the PDF in place of the pages shown once its pages are drawn; when near is found in it
    // and lies out of view, the view scrolls to it. A later PDF drawn first wins. False when Qt Pdf
    // cannot read it (the pages shown stay).
    bool setPdf(const QByteArray &pdf, const QString &near);
    int pageCount() const { return int(m_pages.size()); }
    // The words of the pages shown, page after page, as a screen reader reads them.
    const QString &text() const { return m_text; }
    // Called once the pages of the last setPdf() have been painted.
    void setPaintedHandler(std::function<void()> handler) { m_painted = std::move(handler); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Page {
        QSizeF points;
        QImage image;
    };
    // What one PDF holds, kept together: the document reads from its buffer while it lives.
    struct Shown {
        QByteArray bytes;
        QBuffer buffer;
        QPdfDocument document;
    };
    // A PDF whose pages are being drawn.
    struct Drawing {
        std::shared_ptr<Shown> shown;
        QList<Page> pages;
        QString text;
        QString near;
        quint64 number = 0;
    };
    void showDrawn(const Drawing &drawing);
    int pageWidth() const;
    static int pageHeight(const Page &page, int width);
    int contentHeight(const QList<Page> &pages) const;
    // The top of the page in the content, in the view's pixels.
    int pageTop(const QList<Page> &pages, int index) const;
    static void renderPages(QPdfDocument &document, QList<Page> &pages, int width, qreal ratio);
    void updateScrollBars();
    // The place of the text in the pages, in content pixels; -1 when not found.
    int findText(QPdfDocument &document, const QList<Page> &pages, const QString &near) const;

    std::shared_ptr<Shown> m_shown;
    QList<QThread *> m_drawing;
    quint64 m_lastNumber = 0;
    quint64 m_shownNumber = 0;
    QList<Page> m_pages;
    QString m_text;
    QTimer m_rerender;
    std::function<void()> m_painted;
    bool m_announce = false;
};
