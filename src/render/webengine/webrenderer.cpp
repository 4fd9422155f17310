// The render plugin: Qt WebEngine lays the CV out as the browser does, for the preview and the PDF.
#include "render/cvrenderer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

namespace {

// Longest wait for the engine to load or print one CV.
constexpr int StepTimeoutMs = 60000;

// The CV is shown from memory: nothing it holds is sent anywhere, and links open nothing inside
// the preview.
class CvPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame);
        return type == NavigationTypeTyped || type == NavigationTypeReload || url.scheme() == QLatin1String("data");
    }
};

// What the engine's page process did, for the box that says why nothing was shown.
QString processEndText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return QStringLiteral("The web engine's page process ended (exit code %1).").arg(exitCode);
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("The web engine's page process did not start or failed (exit code %1).").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("The web engine's page process crashed.");
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("The web engine's page process was killed.");
    }
    // Any other status is the engine's own: the process could not be launched.
    return QStringLiteral("The web engine's page process could not be started (code %1).").arg(exitCode);
}

// The page the PDFs are laid out in, kept from one PDF to the next.
CvPage *g_pdfPage = nullptr;

void dropPdfPage()
{
    delete g_pdfPage;
    g_pdfPage = nullptr;
}

QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

class WebPreview : public CvPreview {
public:
    explicit WebPreview(QWidget *parent) : m_view(new QWebEngineView(parent))
    {
        m_view->setPage(new CvPage(QWebEngineProfile::defaultProfile(), m_view));
        // The window's keyboard goes to the CV (scrolling), not to its boxes.
        m_view->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, m_view, [this](bool) {
            QString script = QStringLiteral("document.title = %1;").arg(jsString(m_title));
            if (m_restore)
                script += QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y());
            m_view->page()->runJavaScript(script);
            m_restore = false;
        });
        QObject::connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             m_restore = false;
                             if (m_failed)
                                 m_failed(processEndText(status, exitCode));
                         });
    }
    QWidget *widget() override { return m_view; }
    void show(const QByteArray &html, const QUrl &baseUrl, const QString &title) override
    {
        m_title = title;
        m_view->setAccessibleName(title);
        if (!m_restore) {
            m_scroll = m_view->page()->scrollPosition();
            m_restore = true;
        }
        m_view->page()->setContent(html, QStringLiteral("text/html"), baseUrl);
    }
    void setFailureHandler(std::function<void(const QString &)> handler) override { m_failed = std::move(handler); }

private:
    QWebEngineView *m_view;
    std::function<void(const QString &)> m_failed;
    QPointF m_scroll;
    QString m_title;
    bool m_restore = false;
};

class WebRenderer : public QObject, public CvRenderer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CvRenderer_iid)
    Q_INTERFACES(CvRenderer)

public:
    QByteArray printPdf(const QByteArray &html, const QUrl &baseUrl, Paper paper, const QString &title,
                        QString *error) override
    {
        if (m_loop) {
            *error = QStringLiteral("A PDF is already being made.");
            return {};
        }
        QEventLoop loop;
        m_loop = &loop;
        m_cancelled = false;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        // Each step quits the loop with 0 when done; the timer or cancel() with 1.
        const auto wait = [&]() {
            timer.start(StepTimeoutMs);
            const int status = loop.exec();
            timer.stop();
            return status == 0 && !m_cancelled;
        };
        QByteArray result;
        QString failure;
        // Outlive the page, whose last signals may come while it is destroyed.
        bool loaded = false;
        bool printed = false;
        QString processEnd;
        {
            // A page of its own, with no view: nothing is shown on the screen while it is made. It
            // is kept for the next PDF, which then needs no new page and page process.
            if (!g_pdfPage) {
                g_pdfPage = new CvPage(QWebEngineProfile::defaultProfile());
                // Before the engine's profile goes at exit (routines run latest first).
                qAddPostRoutine(dropPdfPage);
            }
            CvPage &page = *g_pdfPage;
            // This PDF's handlers go with the loop when it returns.
            QObject scope;
            connect(&page, &QWebEnginePage::loadFinished, &scope, [&](bool ok) {
                loaded = ok;
                loop.exit(0);
            });
            connect(&page, &QWebEnginePage::renderProcessTerminated, &scope,
                    [&](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                        processEnd = processEndText(status, exitCode);
                        loop.exit(1);
                    });
            page.setContent(html, QStringLiteral("text/html"), baseUrl);
            // The first reason wins: cancelled, the page process gone, else the step that failed.
            const auto failed = [&](const QString &step) {
                return m_cancelled ? cancelledPdfText() : !processEnd.isEmpty() ? processEnd : step;
            };
            if (!wait() || !loaded) {
                failure = failed(QStringLiteral("The web engine could not lay out the CV."));
            } else {
                page.runJavaScript(QStringLiteral("document.title = %1; 0;").arg(jsString(title)),
                                   [&loop](const QVariant &) { loop.exit(0); });
                if (!wait()) {
                    failure = failed(QStringLiteral("The web engine did not answer."));
                } else {
                    const QPageLayout layout(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                                             QPageLayout::Portrait, QMarginsF(14, 13, 14, 13),
                                             QPageLayout::Millimeter);
                    page.printToPdf(
                        [&](const QByteArray &pdf) {
                            result = pdf;
                            printed = true;
                            loop.exit(0);
                        },
                        layout);
                    if (!wait() || !printed || result.isEmpty())
                        failure = failed(QStringLiteral("The web engine could not print the CV."));
                }
            }
            // A PDF that did not finish may still have the engine's answers on their way to this
            // call's variables: its page goes with them.
            if (!failure.isEmpty())
                dropPdfPage();
        }
        m_loop = nullptr;
        if (!failure.isEmpty()) {
            *error = failure;
            return {};
        }
        return result;
    }

    CvPreview *createPreview(QWidget *parent) override { return new WebPreview(parent); }

    void cancel() override
    {
        if (m_loop) {
            m_cancelled = true;
            m_loop->exit(1);
        }
    }

    bool busy() const override { return m_loop != nullptr; }

private:
    QEventLoop *m_loop = nullptr;
    bool m_cancelled = false;
};

} // namespace

#include "webrenderer.moc"
