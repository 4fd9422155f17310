#pragma once
// View > CV Preview: a window of its own showing the CV as the browser would, built from the text
// in the pages right now. It reads the document and writes nothing but its own settings.
#include "document/cvdocument.h"
#include "render/cvrenderer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QStackedLayout;

class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    PreviewWindow(const CVDocument &document, QString startDir, QStringList dataFolders, QWidget *beside);
    ~PreviewWindow() override;

    // Shows the window, loading the engine the first time; false, with *error set, when the engine
    // cannot start (the window then stays hidden).
    bool open(QString *error);
    // The document changed: the preview follows once typing pauses.
    void documentChanged();
    // Lays the CV out now; the timer calls it once typing pauses.
    void refresh();
    // The look or paper was chosen elsewhere (the PDF's dialog): the boxes show it, and the CV
    // is laid out again in it.
    void followRememberedChoices();
    // The wait after the last change before the CV is laid out again.
    static constexpr int SettleMs = 250;
    // How long after open() an activation of the window is taken for the platform's, not the
    // user's, and the keyboard given back.
    static constexpr int GiveBackMs = 500;

    // The HTML last handed to the engine, and how often; for tests.
    const QByteArray &shownHtml() const { return m_shownHtml; }
    int updates() const { return m_updates; }
    // The pages shown, 0 before the first are; and the line that tells their number.
    int pageCount() const;
    QString pagesText() const;

    // The text in place of the CV when it cannot be shown; for tests.
    QString message() const;

signals:
    // The CV was handed to the engine (or a message shown in its place).
    void updated();
    // The engine's pages of the CV are on the screen.
    void pagesShown();
    void failed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillLooks();
    void updateTitle();
    void focusDocument();
    void saveGeometryNow();
    Paper paper() const;
    void showPageCount(int pages);
    // The words before the cursor in the main window's field, where typing goes on.
    QString typedWords() const;

    const CVDocument &m_document;
    QString m_startDir;
    QStringList m_dataFolders;
    QWidget *m_beside;
    QComboBox *m_look = nullptr;
    QComboBox *m_paper = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_pages = nullptr;
    QStackedLayout *m_stack = nullptr;
    std::unique_ptr<CvPreview> m_preview;
    QTimer m_timer;
    QByteArray m_shownHtml;
    Paper m_shownPaper = Paper::A4;
    bool m_typed = false;
    int m_updates = 0;
    bool m_placed = false;
    bool m_boxChosen = false;
    QTimer m_giveBackTimer;
    QPointer<QWidget> m_giveBackWindow;
    QPointer<QWidget> m_giveBackFocus;
};
