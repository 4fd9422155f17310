#pragma once
// The interface of the render plugin, the one library that links Qt WebEngine (and Qt Pdf, which
// shows the preview's pages). The main program
// loads it on first use (renderloader.h), so that a start that never previews nor prints a PDF
// pays nothing for the engine.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

// The paper a PDF is laid out on.
enum class Paper { A4, Letter };

// The error printPdf gives after cancel(): no failure to tell.
inline QString cancelledPdfText() { return QStringLiteral("The PDF was cancelled."); }

class CvPreview {
public:
    virtual ~CvPreview() = default;
    // The widget that shows the CV's pages; owned by the parent given to createPreview.
    virtual QWidget *widget() = 0;
    // Lays the HTML (the bytes Build would write) out on the paper as its PDF prints, and shows the
    // pages in place of those shown once they are ready, at the same scroll position; when the
    // words near (those before the cursor in the field being typed in) are found in the pages out
    // of view, they are brought into view. A show() that comes while one is laid out follows it.
    virtual void show(const QByteArray &html, const QUrl &baseUrl, const QString &title, Paper paper,
                      const QString &near) = 0;
    // Called with what failed when the engine's page process stops or does not start, or the
    // pages could not be made; the next show() starts it again.
    virtual void setFailureHandler(std::function<void(const QString &)> handler) = 0;
    // Called with the number of pages once new pages have been painted.
    virtual void setShownHandler(std::function<void(int pages)> handler) = 0;
    // The number of pages shown, 0 before the first.
    virtual int pageCount() const = 0;
};

class CvRenderer {
public:
    virtual ~CvRenderer() = default;
    // The PDF of the HTML, laid out as the browser prints it, its title set to title. Runs the
    // event loop until the engine is done; an empty result with *error set when it failed.
    virtual QByteArray printPdf(const QByteArray &html, const QUrl &baseUrl, Paper paper,
                                const QString &title, QString *error) = 0;
    // A preview view for a window of the main program.
    virtual CvPreview *createPreview(QWidget *parent) = 0;
    // Ends a PDF that is being made: its printPdf returns with an error soon after.
    virtual void cancel() = 0;
    // True while printPdf runs.
    virtual bool busy() const = 0;
    // Prints a PDF that printPdf made, its pages as they are, on the printer the user picks in the
    // desktop's print dialog, which offers the PDF's paper first; a print to a file writes the PDF
    // itself. True when it was printed; false with *error empty when the dialog was cancelled.
    virtual bool printPages(const QByteArray &pdf, const QString &title, Paper paper, QWidget *parent,
                            QString *error) = 0;
};

#define CvRenderer_iid "org.resmora.CvRenderer/5"
Q_DECLARE_INTERFACE(CvRenderer, CvRenderer_iid)
