#include "render/previewwindow.h"

#include "render/cvhtml.h"
#include "desktop/placement.h"
#include "render/renderloader.h"
#include "desktop/settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const QString GeometryKey = QStringLiteral("preview/geometry");
}

PreviewWindow::PreviewWindow(const CVDocument &document, QString startDir, QStringList dataFolders, QWidget *beside)
    : QWidget(nullptr, Qt::Window), m_document(document), m_startDir(std::move(startDir)),
      m_dataFolders(std::move(dataFolders)), m_beside(beside)
{
    setObjectName(QStringLiteral("Preview_window"));
    setWindowTitle(QStringLiteral("CV Preview"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(SettleMs);
    connect(&m_timer, &QTimer::timeout, this, &PreviewWindow::refresh);

    auto *bar = new QHBoxLayout;
    auto *lookLabel = new QLabel(QStringLiteral("&Look:"), this);
    m_look = new QComboBox(this);
    m_look->setObjectName(QStringLiteral("Look_combo"));
    lookLabel->setBuddy(m_look);
    auto *paperLabel = new QLabel(QStringLiteral("&Paper for the PDF:"), this);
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

    connect(m_look, &QComboBox::activated, this, [this] {
        Looks::remember(m_look->currentData().toString());
        refresh();
    });
    connect(m_paper, &QComboBox::activated, this, [this] {
        if (const std::optional<Paper> paper = paperFromName(m_paper->currentData().toString()))
            PaperChoice::remember(*paper);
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
            m_message->setText(what + QStringLiteral("\nThe preview is tried again at the next change."));
            m_stack->setCurrentWidget(m_message);
            emit failed();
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
    show();
    raise();
    activateWindow();
    refresh();
    return true;
}

void PreviewWindow::documentChanged()
{
    if (isVisible())
        m_timer.start();
}

void PreviewWindow::refresh()
{
    m_timer.stop();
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
        if (html != m_shownHtml) {
            m_shownHtml = html;
            ++m_updates;
            m_preview->show(html, QUrl::fromLocalFile(QFileInfo(templatePath).absolutePath() + QLatin1Char('/')));
        }
    }
    emit updated();
}

QString PreviewWindow::message() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

void PreviewWindow::saveGeometryNow() { resmoraSettings().setValue(GeometryKey, saveGeometry()); }

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    saveGeometryNow();
    QWidget::closeEvent(event);
}

void PreviewWindow::hideEvent(QHideEvent *event)
{
    saveGeometryNow();
    QWidget::hideEvent(event);
}
