#include "render/previewwindow.h"

#include "render/cvhtml.h"
#include "desktop/placement.h"
#include "render/renderloader.h"
#include "desktop/settings.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const QString GeometryKey = QStringLiteral("preview/geometry");

// A top-level QWidget is a client area to assistive technology (a "filler" over AT-SPI); the
// preview is a window of its own, so it is a frame, as the main window is.
QAccessibleInterface *previewAccessible(const QString &key, QObject *object)
{
    if (key == QLatin1String("PreviewWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

PreviewWindow::PreviewWindow(const CVDocument &document, QString startDir, QStringList dataFolders, QWidget *beside)
    : QWidget(nullptr, Qt::Window), m_document(document), m_startDir(std::move(startDir)),
      m_dataFolders(std::move(dataFolders)), m_beside(beside)
{
    setObjectName(QStringLiteral("Preview_window"));
    static const bool framed = (QAccessible::installFactory(previewAccessible), true);
    Q_UNUSED(framed);
    // The preview follows the typing and never leads it: shown, it leaves the keyboard where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    updateTitle();
    m_giveBackTimer.setSingleShot(true);
    m_giveBackTimer.setInterval(GiveBackMs);
    // F9 closes it as it opened it, from either window; Escape closes it when it has the keyboard.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_F9), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    m_timer.setSingleShot(true);
    m_timer.setInterval(SettleMs);
    connect(&m_timer, &QTimer::timeout, this, &PreviewWindow::refresh);

    auto *bar = new QHBoxLayout;
    auto *lookLabel = new QLabel(QStringLiteral("&Look:"), this);
    m_look = new QComboBox(this);
    m_look->setObjectName(QStringLiteral("Look_combo"));
    lookLabel->setBuddy(m_look);
    auto *paperLabel = new QLabel(QStringLiteral("&Paper:"), this);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("Paper_combo"));
    m_paper->addItem(QStringLiteral("A4"), paperName(Paper::A4));
    m_paper->addItem(QStringLiteral("Letter"), paperName(Paper::Letter));
    m_paper->setCurrentIndex(m_paper->findData(paperName(PaperChoice::remembered())));
    paperLabel->setBuddy(m_paper);
    bar->addWidget(lookLabel);
    bar->addWidget(m_look);
    bar->addSpacing(16);
    bar->addWidget(paperLabel);
    bar->addWidget(m_paper);
    bar->addStretch();
    // How many pages the PDF has, and for the Compact look whether the CV fits on one.
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("Pages_label"));
    bar->addWidget(m_pages);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("Preview_message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_stack = new QStackedLayout;
    m_stack->addWidget(m_message);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(m_stack, 1);
    fillLooks();
    m_look->installEventFilter(this);
    m_paper->installEventFilter(this);

    connect(m_look, &QComboBox::activated, this, [this] {
        Looks::remember(m_look->currentData().toString());
        refresh();
    });
    connect(m_paper, &QComboBox::activated, this, [this] {
        PaperChoice::remember(paper());
        refresh();
    });
    resize(720, 860);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::fillLooks()
{
    // "From the start folder" is offered when the start folder has a template; a user who never
    // picked sees that one, else the installed default, as Build CV always used.
    const QString remembered = Looks::remembered();
    const QStringList names = Looks::available(m_startDir, m_dataFolders);
    m_look->clear();
    for (const QString &name : names)
        m_look->addItem(Looks::title(name), name);
    QString current = remembered;
    if (current.isEmpty())
        current = names.contains(Looks::StartFolder) ? Looks::StartFolder : Looks::Classic;
    const int index = m_look->findData(current);
    m_look->setCurrentIndex(index >= 0 ? index : 0);
}

bool PreviewWindow::open(QString *error)
{
    if (!m_preview) {
        prepareEngineEnvironment(QGuiApplication::platformName());
        CvRenderer *renderer = loadRenderer(error);
        if (!renderer)
            return false;
        m_preview.reset(renderer->createPreview(this));
        m_stack->addWidget(m_preview->widget());
        // The page process gone: say why in place of the CV, and lay it out again at the next change
        // or look.
        m_preview->setFailureHandler([this](const QString &what) {
            m_shownHtml.clear();
            m_pages->clear();
            m_message->setText(what + QStringLiteral("\nThe preview is tried again at the next change."));
            m_stack->setCurrentWidget(m_message);
            emit failed();
        });
        m_preview->setShownHandler([this](int pages) {
            showPageCount(pages);
            emit pagesShown();
        });
    }
    if (!m_placed) {
        m_placed = true;
        const QByteArray geometry = resmoraSettings().value(GeometryKey).toByteArray();
        const bool restored = !geometry.isEmpty() && restoreGeometry(geometry);
        // Beside the main window, which keeps its fixed size; it moves over only where the preview
        // would otherwise cover part of it, as it would at its remembered place when the main window
        // starts in the middle of a small screen.
        if (m_beside) {
            if (QScreen *screen = m_beside->screen()) {
                // Frames as the main window's: the window manager draws both alike.
                const QSize frame = m_beside->frameGeometry().size() - m_beside->size();
                const QRect available = screen->availableGeometry();
                const QRect mainFrame = m_beside->frameGeometry();
                if (restored) {
                    const QRect clear = clearOf(mainFrame, QRect(pos(), size() + frame), available);
                    if (clear != mainFrame)
                        m_beside->move(clear.topLeft());
                } else {
                    const BesidePlacement place = placeBeside(mainFrame, size() + frame, available);
                    if (place.mainFrame != mainFrame)
                        m_beside->move(place.mainFrame.topLeft());
                    resize(place.window.size() - frame);
                    move(place.window.topLeft());
                }
            }
        }
    }
    // Wholly on the screen it opens on, whatever screen it was placed on before or however that
    // screen changed since.
    const QSize frame = m_beside ? m_beside->frameGeometry().size() - m_beside->size() : QSize();
    const QRect wanted(pos(), size() + frame);
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = m_beside ? m_beside->screen() : this->screen();
    if (screen) {
        const QRect fitted = fitOnScreen(wanted, screen->availableGeometry());
        if (fitted != wanted) {
            resize(fitted.size() - frame);
            move(fitted.topLeft());
        }
    }
    // Where the window manager or the platform activates it all the same, the keyboard goes back at
    // once to the window and field that had it.
    m_giveBackWindow = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    m_giveBackFocus = m_giveBackWindow ? m_giveBackWindow->focusWidget() : nullptr;
    m_giveBackTimer.start();
    show();
    raise();
    refresh();
    // A user who switches to the window finds the keyboard in the CV, not in the Look box, where a
    // typed letter would pick another look.
    if (!focusWidget())
        focusDocument();
    return true;
}

void PreviewWindow::updateTitle()
{
    // Said by a screen reader when the window comes up or is switched to.
    const QString title = QStringLiteral("CV preview \u2013 %1").arg(pdfTitle(m_document));
    if (windowTitle() != title) {
        setWindowTitle(title);
        setAccessibleName(title);
    }
    // The document in the window is the CV so named.
    if (m_preview)
        m_preview->widget()->setAccessibleName(title);
}

void PreviewWindow::focusDocument()
{
    // The window itself holds it while a message stands in place of the CV.
    QWidget *view = m_preview ? m_preview->widget() : nullptr;
    if (view && view->isVisible())
        view->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A box holds the keyboard by the user's choice only: Tab, a click or its access key. The
    // window, activated, gives it to the first box, and a message that stood in place of the
    // pages hands it on to the next: the pages then take it back.
    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::PopupFocusReason:
            m_boxChosen = isActiveWindow();
            if (m_boxChosen)
                break;
            [[fallthrough]];
        default:
            if (!m_boxChosen)
                QTimer::singleShot(0, this, [this] {
                    if (!m_boxChosen && qobject_cast<QComboBox *>(focusWidget()))
                        focusDocument();
                });
        }
    } else if (event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        m_boxChosen = false;
    }
    return QWidget::eventFilter(watched, event);
}

bool PreviewWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_giveBackTimer.isActive()) {
        m_giveBackTimer.stop();
        if (QWidget *window = m_giveBackWindow.data(); window && window->isVisible()) {
            window->activateWindow();
            if (QWidget *focus = m_giveBackFocus.data())
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return QWidget::event(event);
}

void PreviewWindow::documentChanged()
{
    if (isVisible()) {
        m_typed = true;
        m_timer.start();
    }
}

Paper PreviewWindow::paper() const
{
    return paperFromName(m_paper->currentData().toString()).value_or(Paper::A4);
}

QString PreviewWindow::typedWords() const
{
    QWidget *field = m_beside ? m_beside->focusWidget() : nullptr;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text().left(line->cursorPosition());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        const QTextCursor cursor = memo->textCursor();
        return cursor.block().text().left(cursor.positionInBlock());
    }
    return {};
}

void PreviewWindow::showPageCount(int pages)
{
    const QString paperText = m_paper->currentText();
    const QString count = pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
    QString text;
    // The Compact look is meant for one page: whether the CV fits is what its user wants to know.
    if (m_look->currentData().toString() == QLatin1String("compact"))
        text = pages == 1 ? QStringLiteral("Fits on one page (%1)").arg(paperText)
                          : QStringLiteral("Does not fit on one page: %1 (%2)").arg(count, paperText);
    else
        text = QStringLiteral("%1 (%2)").arg(count, paperText);
    m_pages->setText(text);
    m_preview->widget()->setAccessibleDescription(text);
}

int PreviewWindow::pageCount() const { return m_preview && !m_shownHtml.isEmpty() ? m_preview->pageCount() : 0; }

QString PreviewWindow::pagesText() const { return m_pages->text(); }

void PreviewWindow::refresh()
{
    m_timer.stop();
    updateTitle();
    const bool typed = std::exchange(m_typed, false);
    if (!m_preview)
        return;
    const QString templatePath = Looks::templatePath(m_look->currentData().toString(), m_startDir, m_dataFolders);
    QString error;
    const QByteArray html = buildCvHtml(templatePath, m_document, &error);
    if (html.isEmpty()) {
        m_message->setText(error);
        m_stack->setCurrentWidget(m_message);
    } else {
        m_stack->setCurrentWidget(m_preview->widget());
        if (html != m_shownHtml || paper() != m_shownPaper) {
            m_shownHtml = html;
            m_shownPaper = paper();
            ++m_updates;
            m_preview->show(html, QUrl::fromLocalFile(QFileInfo(templatePath).absolutePath() + QLatin1Char('/')),
                            pdfTitle(m_document), m_shownPaper, typed ? typedWords() : QString());
        }
    }
    emit updated();
}

void PreviewWindow::followRememberedChoices()
{
    fillLooks();
    m_paper->setCurrentIndex(m_paper->findData(paperName(PaperChoice::remembered())));
    if (isVisible())
        refresh();
}

QString PreviewWindow::message() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

void PreviewWindow::saveGeometryNow() { resmoraSettings().setValue(GeometryKey, saveGeometry()); }

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    saveGeometryNow();
    // Closed from the keyboard: the main window takes it back, not whatever window is below.
    const bool active = isActiveWindow();
    QWidget::closeEvent(event);
    if (active && m_beside && m_beside->isVisible())
        m_beside->activateWindow();
}

void PreviewWindow::hideEvent(QHideEvent *event)
{
    saveGeometryNow();
    QWidget::hideEvent(event);
}
