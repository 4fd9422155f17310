#pragma once
// The interface of the render plugin, the one library that links Qt WebEngine. The main program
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
    // The widget that shows the CV; owned by the parent given to createPreview.
    virtual QWidget *widget() = 0;
    // Shows the HTML (the bytes Build would write), keeping the scroll position where it can; the
    // document is named title, as a screen reader says it.
    virtual void show(const QByteArray &html, const QUrl &baseUrl, const QString &title) = 0;
    // Called with what failed when the engine's page process stops or does not start; the next
    // show() starts it again.
    virtual void setFailureHandler(std::function<void(const QString &)> handler) = 0;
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
};

#define CvRenderer_iid "org.resmora.CvRenderer/3"
Q_DECLARE_INTERFACE(CvRenderer, CvRenderer_iid)
