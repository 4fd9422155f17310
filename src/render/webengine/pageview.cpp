/*
 * Draws the pages of a PDF on worker threads and shows them one under the other in a scrolling
 * view, with their words offered to screen readers. A PDF is opened on the caller's thread, its
 * pages and text are filled in on a thread of its own, and the finished result is swapped in back
 * on the view's thread, where painting reads it. Numbers given out in order keep a late, older
 * drawing from replacing a newer one. Page places are computed from the view's width each time, so
 * painting, scrolling and the text search agree even while the pictures still have an older size.
 */
#include "render/webengine/pageview.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The pages as a screen reader has them: a document of read-only text, the words the PDF holds.
class PageViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageViewAccessible(PageView *view) : QAccessibleWidget(view, QAccessible::Document) {}

    // The text interface is a second base class, so the cast has to shift the pointer to that part
    // of the object before it becomes a void pointer.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    // A negative end means the end of the text, and offsets outside it are clamped: of 10
    // characters, (4, -1) gives the last six, (8, 20) the last two and (5, 3) nothing.
    QString text(int startOffset, int endOffset) const override
    {
        const QString &all = view()->text();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(view()->text().size()); }
    int cursorPosition() const override { return m_cursor; }
    void setCursorPosition(int position) override { m_cursor = std::clamp(position, 0, characterCount()); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // Places on the screen are not kept per letter: a reader that asks gets none.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    PageView *view() const { return static_cast<PageView *>(widget()); }
    int m_cursor = 0;
};

// Returning nullptr for other classes leaves them to Qt's other factories. The name compared is
// the one from the meta-object, and the cast to PageView relies on it.
QAccessibleInterface *pageViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PageView") && object && object->isWidgetType())
        return new PageViewAccessible(static_cast<PageView *>(object));
    return nullptr;
}

// Grey around and between the pages, as a PDF reader shows them.
constexpr int Margin = 12;
constexpr int Spacing = 12;
} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A static local runs this once per process, however many views are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pageViewAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("Preview_pages"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept on so that the viewport's width does not depend on how long the content is; a bar
    // coming and going would change the page width and have the pages drawn again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // The window's keyboard scrolls the pages (arrows, Page Up and Down, Home, End).
    setFocusPolicy(Qt::StrongFocus);
    m_rerender.setSingleShot(true);
    // Each start() begins the wait anew, so dragging a window edge draws the pages once, 100 ms
    // after the last change of width.
    m_rerender.setInterval(100);
    QObject::connect(&m_rerender, &QTimer::timeout, this, [this] {
        if (m_shown) {
            renderPages(m_shown->document, m_pages, pageWidth(), devicePixelRatioF());
            viewport()->update();
        }
    });
}

PageView::~PageView()
{
    // A QThread must not be destroyed while running. The finished handler cannot run during this
    // wait, as it needs the view's event loop, so the threads still listed are deleted here.
    for (QThread *thread : std::as_const(m_drawing)) {
        thread->wait();
        delete thread;
    }
}

// A viewport 824 wide gives pages of 800; the floor of 100 keeps the picture size positive in a
// very narrow view.
int PageView::pageWidth() const { return std::max(100, viewport()->width() - 2 * Margin); }

// Keeps the page's proportions: 595 x 842 points at width 800 gives 1132. A page without a width
// is taken as square, which avoids dividing by zero.
int PageView::pageHeight(const Page &page, int width)
{
    return page.points.width() > 0 ? qRound(width * page.points.height() / page.points.width()) : width;
}

// With pages 1132 high the tops are 12, 1156 and 2300. An index equal to the page count is allowed
// and gives the place after the last gap, which contentHeight() builds on.
int PageView::pageTop(const QList<Page> &pages, int index) const
{
    int top = Margin;
    for (int i = 0; i < index && i < pages.size(); ++i)
        top += pageHeight(pages.at(i), pageWidth()) + Spacing;
    return top;
}

int PageView::contentHeight(const QList<Page> &pages) const
{
    return pages.isEmpty() ? 0 : pageTop(pages, int(pages.size())) - Spacing + Margin;
}

void PageView::renderPages(QPdfDocument &document, QList<Page> &pages, int width, qreal ratio)
{
    for (Page &page : pages) {
        const int index = int(&page - pages.data());
        const QSize size = QSize(width, pageHeight(page, width)) * ratio;
        // Sizes are compared in device pixels, so a page already drawn at this width and ratio is
        // kept and only the others cost a render.
        if (page.image.size() == size)
            continue;
        QImage image = document.render(index, size);
        image.setDevicePixelRatio(ratio);
        page.image = image;
    }
}

void PageView::updateScrollBars()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, contentHeight(m_pages) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, viewport()->height() / 20));
}

// For "at the old mill" it tries all four words, then "the old mill", "old mill" and "mill",
// stopping at the first tail found in exactly one place.
int PageView::findText(QPdfDocument &document, const QList<Page> &pages, const QString &near) const
{
    // The last words before the cursor, as many as are found together: the PDF breaks lines where
    // the field does not, so the words may stand on two lines.
    const QStringList words = near.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype count = std::min<qsizetype>(4, words.size()); count > 0; --count) {
        QStringList parts;
        for (qsizetype i = words.size() - count; i < words.size(); ++i)
            parts << QRegularExpression::escape(words.at(i));
        // Tails only get shorter from here, so fewer than three letters ends the search.
        if (parts.join(QString()).size() < 3)
            break;
        const QRegularExpression pattern(parts.join(QStringLiteral("\\s+")));
        int found = -1;
        // The scan goes on after a hit to learn whether there is another. A second one gives up
        // altogether, since a shorter tail would match in both places too.
        for (int page = 0; page < pages.size(); ++page) {
            const QRegularExpressionMatch match = pattern.match(document.getAllText(page).text());
            if (!match.hasMatch())
                continue;
            // Only one place is a place to go to.
            if (found >= 0 || pattern.match(document.getAllText(page).text(), match.capturedEnd()).hasMatch())
                return -1;
            const QRectF box = document.getSelectionAtIndex(page, int(match.capturedStart()),
                                                            int(match.capturedLength()))
                                   .boundingRectangle();
            // Turns PDF points into view pixels: at 800 pixels for 595 points, a centre 400 points
            // down lies 538 pixels below the page's top.
            const qreal scale = pageWidth() / std::max<qreal>(1, pages.at(page).points.width());
            found = pageTop(pages, page) + qRound(box.center().y() * scale);
        }
        if (found >= 0)
            return found;
    }
    return -1;
}

// True means only that drawing has begun; pageCount() and text() tell of the old pages until
// showDrawn() runs.
bool PageView::setPdf(const QByteArray &pdf, const QString &near)
{
    auto shown = std::make_shared<Shown>();
    shown->bytes = pdf;
    shown->buffer.setData(shown->bytes);
    if (!shown->buffer.open(QIODevice::ReadOnly))
        return false;
    // Read at once from memory.
    shown->document.load(&shown->buffer);
    if (shown->document.status() != QPdfDocument::Status::Ready || shown->document.pageCount() < 1)
        return false;
    auto drawing = std::make_shared<Drawing>();
    drawing->shown = shown;
    drawing->near = near;
    drawing->number = ++m_lastNumber;
    for (int i = 0; i < shown->document.pageCount(); ++i)
        drawing->pages.append({shown->document.pagePointSize(i), {}});
    // Qt Pdf serialises its work on all documents: this one is the thread's alone until it ends.
    QThread *thread = QThread::create([drawing, width = pageWidth(), ratio = devicePixelRatioF()] {
        // Width and ratio were copied when the thread was created, because a widget may not be
        // asked from another thread.
        renderPages(drawing->shown->document, drawing->pages, width, ratio);
        QStringList texts;
        for (int i = 0; i < drawing->pages.size(); ++i)
            texts << drawing->shown->document.getAllText(i).text();
        drawing->text = texts.join(QStringLiteral("\n\n"));
    });
    m_drawing.append(thread);
    // Connected before the start so that the end cannot be missed. With the view as context the
    // handler runs on the view's thread, where it may touch the members, and it is dropped if the
    // view is gone.
    connect(thread, &QThread::finished, this, [this, thread, drawing] {
        m_drawing.removeOne(thread);
        thread->deleteLater();
        showDrawn(*drawing);
    });
    thread->start();
    return true;
}

void PageView::showDrawn(const Drawing &drawing)
{
    // If PDF 3 is drawn before PDF 2, the shown number is 3 already and PDF 2 is discarded when it
    // arrives.
    if (drawing.number < m_shownNumber)
        return;
    m_shownNumber = drawing.number;
    QPdfDocument &document = drawing.shown->document;
    // The same place stays in view; the text being typed is brought into view when it is not.
    int scroll = verticalScrollBar()->value();
    if (const int at = drawing.near.isEmpty() ? -1 : findText(document, drawing.pages, drawing.near); at >= 0) {
        const int height = viewport()->height();
        // In a view 800 high scrolled to 1000, text between 1100 and 1700 leaves the scroll alone;
        // text at 1900 scrolls to 1634, a third of the way down.
        if (at < scroll + height / 8 || at > scroll + height * 7 / 8)
            scroll = at - height / 3;
    }
    m_pages = drawing.pages;
    m_shown = drawing.shown;
    m_text = drawing.text;
    // A screen reader reading the CV reads the new words.
    QAccessibleTextUpdateEvent changed(this, 0, QString(), m_text);
    QAccessible::updateAccessibility(&changed);
    // The range has to fit the new pages before the value is set, as the bar clamps the value to
    // its range.
    updateScrollBars();
    verticalScrollBar()->setValue(scroll);
    m_announce = true;
    viewport()->update();
    // Resized while drawn: drawn again at the width now.
    if (!m_pages.isEmpty() && m_pages.first().image.width() != qRound(pageWidth() * devicePixelRatioF()))
        m_rerender.start();
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int width = pageWidth();
    const int scroll = verticalScrollBar()->value();
    const QRect visible = event->rect();
    for (int i = 0; i < m_pages.size(); ++i) {
        const Page &page = m_pages.at(i);
        const QRect place(Margin, pageTop(m_pages, i) - scroll, width, pageHeight(page, width));
        if (!place.intersects(visible))
            continue;
        // Paper is white where the PDF draws nothing (Qt Pdf leaves that clear); a page drawn at
        // another width (the view was resized) is shown scaled until drawn anew.
        painter.fillRect(place, Qt::white);
        painter.drawImage(place, page.image);
    }
    // Cleared at the first paint after a swap, so scrolling does not call the handler again. The
    // call is queued to run once this painting is over.
    if (m_announce) {
        m_announce = false;
        if (m_painted)
            QMetaObject::invokeMethod(this, m_painted, Qt::QueuedConnection);
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // Page heights follow the width, so the scroll range above is updated at once, while the
    // pictures wait for the timer. A change of height alone needs no new pictures.
    if (event->oldSize().width() != event->size().width() && m_shown)
        m_rerender.start();
}
