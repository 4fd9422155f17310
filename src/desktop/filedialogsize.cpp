/*
 * Widens a file dialog so that its detail columns and a fair length of name fit. fitFileDialog
 * sets how the columns share the space and installs a ColumnFitter, which waits for the dialog's
 * Show event, measures sample texts in the view's font and resizes the dialog. When the dialog
 * finishes, the columns become resizable by hand again.
 */
#include "desktop/filedialogsize.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

// The widest texts the three columns after the name usually show, in the system's locale, as the
// dialog's file model writes them.
QStringList columnSamples(const QFileDialog &dialog, int column)
{
    const QLocale locale = QLocale::system();
    switch (column) {
    case SizeColumn:
        // 1,048,575,999 bytes lie below 1 GiB, so they are written in MiB and round up to 1000.00,
        // a long number; 1023 is the largest size still written in plain bytes.
        return {locale.formattedDataSize(qint64(1000) * 1024 * 1024 - 1), locale.formattedDataSize(1023)};
    case TypeColumn: {
        QStringList types{QStringLiteral("Folder")};
        const QMimeDatabase mime;
        for (const QString &filter : dialog.nameFilters()) {
            // "CV Files (*.RSQ *.rsq)"
            const qsizetype open = filter.lastIndexOf(QLatin1Char('(')), close = filter.lastIndexOf(QLatin1Char(')'));
            // The example gives "*.RSQ *.rsq"; a filter without parentheses is taken whole as
            // patterns.
            const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
            for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                types << mime.mimeTypeForFile(QStringLiteral("name") + QString(pattern).remove(QLatin1Char('*')),
                                              QMimeDatabase::MatchExtension)
                             .comment();
        }
        types << mime.mimeTypeForName(QStringLiteral("text/plain")).comment();
        return types;
    }
    case DateColumn:
        // Day, month, hour, minute and second all have two digits here, so formats without leading
        // zeros are measured at full width.
        return {locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat)};
    }
    return {};
}

class ColumnFitter : public QObject {
public:
    // The dialog owns the fitter as its child and deletes it.
    ColumnFitter(QFileDialog &dialog, QTreeView *view) : QObject(&dialog), m_dialog(dialog), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show)
            fit();
        // The event goes on to the dialog, which still has to handle its own showing.
        return false;
    }

private:
    void fit()
    {
        QHeaderView *header = m_view->header();
        const QFontMetrics fm(m_view->font());
        // A cell's margins, and room to spare.
        const int padding = 2 * fm.horizontalAdvance(QLatin1Char('M'));
        // The name as wide as Qt's own dialog makes it.
        int need = fm.horizontalAdvance(QString(26, QLatin1Char('w')));
        for (int column = SizeColumn; column < std::min<int>(ColumnCount, header->count()); ++column) {
            int width = header->sectionSizeHint(column);
            for (const QString &sample : columnSamples(m_dialog, column))
                width = std::max(width, fm.horizontalAdvance(sample) + padding);
            need += width;
        }
        need += m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view->verticalScrollBar())
                + 2 * m_view->frameWidth();
        // Only the view's shortfall is added: a dialog 700 wide with a view of 500 and a need of
        // 620 becomes 820, and a view that is wide enough adds 0.
        int width = m_dialog.width() + std::max(0, need - m_view->width());
        if (const QScreen *screen = m_dialog.screen()) {
            // Room for the window's frame.
            const int frame = fm.height();
            width = std::min(width, screen->availableGeometry().width() - frame);
        }
        // The dialog's minimum width wins over the screen's limit.
        m_dialog.resize(std::max(width, m_dialog.minimumWidth()), m_dialog.height());
    }

    QFileDialog &m_dialog;
    QTreeView *m_view;
};

} // namespace

void fitFileDialog(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    // A dialog without this view is left as it is.
    if (!view)
        return;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    // The name takes whatever width the other columns leave, so extra width goes to it.
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column = SizeColumn; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Qt keeps the header's state for the next file dialog of any Qt program: it gets back
    // columns the user may resize.
    QObject::connect(&dialog, &QDialog::finished, header, [header] {
        for (int column = 0; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
    });
    dialog.installEventFilter(new ColumnFitter(dialog, view));
}
