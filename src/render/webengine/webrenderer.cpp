// The render plugin: Qt WebEngine lays the CV out as the browser prints it, for the PDF and for the
// preview, which shows that PDF's pages with Qt Pdf.
#include "render/cvrenderer.h"
#include "render/webengine/pageview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <optional>
#include <utility>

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

// The page the exported PDFs are laid out in, kept from one PDF to the next.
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

// One PDF laid out on a page: the HTML loaded, the title set, printed on the paper with the
// margins of every PDF. done() is called once, with the PDF or with what failed; the first reason
// wins (fail() from outside, the page process gone, a step that failed or took too long). The
// export waits for it; the preview does not.
class PdfJob : public QObject {
public:
    using Done = std::function<void(const QByteArray &pdf, const QString &error)>;

    PdfJob(CvPage &page, Done done) : m_page(page), m_done(std::move(done))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { fail(m_stepFailure); });
        connect(&m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    fail(processEndText(status, exitCode));
                });
    }

    void start(const QByteArray &html, const QUrl &baseUrl, Paper paper, const QString &title)
    {
        m_title = title;
        m_paper = paper;
        step(QStringLiteral("The web engine could not lay out the CV."));
        connect(&m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            disconnect(&m_page, &QWebEnginePage::loadFinished, this, nullptr);
            if (!ok)
                fail(m_stepFailure);
            else
                setTitle();
        });
        m_page.setContent(html, QStringLiteral("text/html"), baseUrl);
    }

    void fail(const QString &why)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        m_done({}, why);
    }

    bool finished() const { return m_finished; }

private:
    void step(const QString &failure)
    {
        m_stepFailure = failure;
        m_timer.start(StepTimeoutMs);
    }

    void setTitle()
    {
        step(QStringLiteral("The web engine did not answer."));
        const QPointer<PdfJob> job(this);
        m_page.runJavaScript(QStringLiteral("document.title = %1; 0;").arg(jsString(m_title)), [job](const QVariant &) {
            if (job && !job->m_finished)
                job->print();
        });
    }

    void print()
    {
        step(QStringLiteral("The web engine could not print the CV."));
        const QPageLayout layout(QPageSize(m_paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                                 QPageLayout::Portrait, QMarginsF(14, 13, 14, 13), QPageLayout::Millimeter);
        const QPointer<PdfJob> job(this);
        m_page.printToPdf(
            [job](const QByteArray &pdf) {
                if (!job || job->m_finished)
                    return;
                if (pdf.isEmpty()) {
                    job->fail(job->m_stepFailure);
                    return;
                }
                job->m_finished = true;
                job->m_timer.stop();
                job->m_done(pdf, {});
            },
            layout);
    }

    CvPage &m_page;
    Done m_done;
    QTimer m_timer;
    QString m_stepFailure;
    QString m_title;
    Paper m_paper = Paper::A4;
    bool m_finished = false;
};

// The resolution the PDF's pages are drawn at for a printer: sharp on paper, and an A4 page stays
// below 40 MB of picture.
constexpr int PrintDpi = 300;

// Prints the pages of the PDF, from the first page to the last the printer was given (all of them
// when none), in the order it asks; each page is drawn whole on the paper, as large as it fits.
bool paintPages(QPdfDocument &document, QPrinter &printer, QString *error)
{
    const int count = document.pageCount();
    int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int last = printer.toPage() > 0 ? std::min(printer.toPage(), count) - 1 : count - 1;
    if (first > last) {
        *error = QStringLiteral("The pages chosen are not in the CV, which has %1.").arg(count);
        return false;
    }
    const bool backwards = printer.pageOrder() == QPrinter::LastPageFirst;
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int step = 0; step <= last - first; ++step) {
        const int index = backwards ? last - step : first + step;
        if (step > 0 && !printer.newPage()) {
            *error = QStringLiteral("The printer took no further page.");
            return false;
        }
        const QSizeF points = document.pagePointSize(index);
        const QSize pixels = (points * PrintDpi / 72.0).toSize();
        const QImage image = document.render(index, pixels);
        if (image.isNull()) {
            *error = QStringLiteral("Page %1 of the CV could not be drawn.").arg(index + 1);
            painter.end();
            return false;
        }
        QSizeF target = points;
        target.scale(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((paper.width() - target.width()) / 2, (paper.height() - target.height()) / 2),
                                 target),
                          image);
    }
    if (!painter.end()) {
        *error = QStringLiteral("The printer did not take the pages.");
        return false;
    }
    return true;
}

// The preview: the CV laid out as its PDF prints, on a page of its own, and that PDF's pages shown.
// One layout runs at a time; changes that come meanwhile are laid out together after it.
class PdfPreview : public CvPreview {
public:
    explicit PdfPreview(QWidget *parent) : m_view(new PageView(parent))
    {
        newPage();
        m_view->setPaintedHandler([this] {
            if (m_shown)
                m_shown(m_view->pageCount());
        });
    }
    // A layout still running ends here; the engine's late answers find it gone.
    ~PdfPreview() override { delete m_job; }
    QWidget *widget() override { return m_view; }
    void show(const QByteArray &html, const QUrl &baseUrl, const QString &title, Paper paper,
              const QString &near) override
    {
        m_next = Request{html, baseUrl, title, paper, near};
        if (!m_job)
            startNext();
    }
    void setFailureHandler(std::function<void(const QString &)> handler) override { m_failed = std::move(handler); }
    void setShownHandler(std::function<void(int)> handler) override { m_shown = std::move(handler); }
    int pageCount() const override { return m_view->pageCount(); }

private:
    struct Request {
        QByteArray html;
        QUrl baseUrl;
        QString title;
        Paper paper;
        QString near;
    };

    void startNext()
    {
        if (!m_next)
            return;
        const Request request = *std::exchange(m_next, std::nullopt);
        m_job = new PdfJob(*m_page, [this, near = request.near](const QByteArray &pdf, const QString &error) {
            // The job ends in its own call: it goes once that returns.
            m_job->deleteLater();
            m_job = nullptr;
            if (pdf.isEmpty()) {
                // A layout that did not finish (its page process gone, or a step that took too
                // long) may still have the engine's answers on their way, and the engine does not
                // take a new print on a page with one unanswered: the next layout gets a new page.
                QObject::disconnect(m_page, nullptr, m_view, nullptr);
                m_page->deleteLater();
                newPage();
            }
            if (!pdf.isEmpty() && !m_view->setPdf(pdf, near))
                reportFailure(QStringLiteral("The PDF of the CV could not be read."));
            else if (pdf.isEmpty())
                reportFailure(error);
            startNext();
        });
        m_job->start(request.html, request.baseUrl, request.paper, request.title);
    }

    void newPage()
    {
        // Deleted with the view, before the engine's profile goes at exit.
        m_page = new CvPage(QWebEngineProfile::defaultProfile(), m_view);
        // The page process gone between two layouts; during one, the layout says so.
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             if (!m_job && m_failed)
                                 m_failed(processEndText(status, exitCode));
                         });
    }

    void reportFailure(const QString &what)
    {
        // A newer change is laid out next and may well succeed: only the last word counts.
        if (!m_next && m_failed)
            m_failed(what);
    }

    PageView *m_view;
    CvPage *m_page;
    PdfJob *m_job = nullptr;
    std::optional<Request> m_next;
    std::function<void(const QString &)> m_failed;
    std::function<void(int)> m_shown;
};

class WebRenderer : public QObject, public CvRenderer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CvRenderer_iid)
    Q_INTERFACES(CvRenderer)

public:
    QByteArray printPdf(const QByteArray &html, const QUrl &baseUrl, Paper paper, const QString &title,
                        QString *error) override
    {
        if (m_job) {
            *error = QStringLiteral("A PDF is already being made.");
            return {};
        }
        // A page of its own, with no view: nothing is shown on the screen while it is made. It is
        // kept for the next PDF, which then needs no new page and page process.
        if (!g_pdfPage) {
            g_pdfPage = new CvPage(QWebEngineProfile::defaultProfile());
            // Before the engine's profile goes at exit (routines run latest first).
            qAddPostRoutine(dropPdfPage);
        }
        QEventLoop loop;
        QByteArray result;
        QString failure;
        PdfJob job(*g_pdfPage, [&](const QByteArray &pdf, const QString &why) {
            result = pdf;
            failure = why;
            loop.quit();
        });
        m_job = &job;
        job.start(html, baseUrl, paper, title);
        if (!job.finished())
            loop.exec();
        m_job = nullptr;
        if (!failure.isEmpty() || result.isEmpty()) {
            // A PDF that did not finish may still have the engine's answers on their way: its page
            // goes with them.
            dropPdfPage();
            *error = failure.isEmpty() ? QStringLiteral("The web engine could not print the CV.") : failure;
            return {};
        }
        return result;
    }

    CvPreview *createPreview(QWidget *parent) override { return new PdfPreview(parent); }

    void cancel() override
    {
        if (m_job)
            m_job->fail(cancelledPdfText());
    }

    bool busy() const override { return m_job != nullptr; }

    bool printPages(const QByteArray &pdf, const QString &title, Paper paper, QWidget *parent,
                    QString *error) override
    {
        error->clear();
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
            *error = QStringLiteral("The PDF of the CV could not be read.");
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        printer.setCreator(QCoreApplication::applicationName());
        // The PDF's own margins are on its pages: the pages are drawn on the whole sheet.
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            // Printed to a file: the PDF itself, whole, as Export PDF writes it, its text kept as text.
            QSaveFile out(printer.outputFileName());
            if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
                *error = QStringLiteral("\"%1\" could not be written: %2").arg(printer.outputFileName(), out.errorString());
                return false;
            }
            return true;
        }
        return paintPages(document, printer, error);
    }

private:
    PdfJob *m_job = nullptr;
};

} // namespace

#include "webrenderer.moc"
