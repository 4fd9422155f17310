// An engine that cannot start: what is missing is found before the engine is loaded (the engine
// itself would end the whole program), and the preview and the PDF say so in a box while the rest
// of the program goes on. Nothing of the engine is ever loaded here.
#include "appfixture.h"
#include "shell/mainscreen.h"
#include "render/pdfcommand.h"
#include "render/previewwindow.h"
#include "render/renderloader.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sets an environment variable for one scope, or unsets it for an empty value.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_old(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (m_was)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_was;
};

} // namespace

class TstRenderLoader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile helper(m_dir.filePath("QtWebEngineProcess"));
        QVERIFY(helper.open(QIODevice::WriteOnly));
        QFile pak(m_dir.filePath("qtwebengine_resources.pak"));
        QVERIFY(pak.open(QIODevice::WriteOnly));
    }

    // Where the helper program and the resources are looked for: the variable the user set, and
    // only that, else the engine's own folders (installed here by the build's packages).
    void startProblem_data()
    {
        QTest::addColumn<QString>("process"); // QTWEBENGINEPROCESS_PATH, empty: unset
        QTest::addColumn<QString>("resources"); // QTWEBENGINE_RESOURCES_PATH, empty: unset
        QTest::addColumn<QString>("problem"); // empty: none
        const QString dir = m_dir.path();
        QTest::newRow("installed engine") << "" << "" << "";
        QTest::newRow("helper set, missing") << "/nonexistent/QtWebEngineProcess" << ""
                                             << "The web engine's helper program /nonexistent/QtWebEngineProcess "
                                                "was not found (QTWEBENGINEPROCESS_PATH).";
        QTest::newRow("helper set, a folder") << dir << "" << "was not found (QTWEBENGINEPROCESS_PATH)";
        QTest::newRow("helper set, there") << dir + "/QtWebEngineProcess" << "" << "";
        QTest::newRow("resources set, missing")
            << "" << "/nonexistent"
            << "The web engine's resources qtwebengine_resources.pak were not found in /nonexistent.";
        QTest::newRow("resources set, there") << "" << dir << "";
        QTest::newRow("both missing, helper told") << "/nonexistent/QtWebEngineProcess" << "/nonexistent"
                                                   << "helper program";
    }
    void startProblem()
    {
        QFETCH(QString, process);
        QFETCH(QString, resources);
        QFETCH(QString, problem);
        ScopedEnv processEnv("QTWEBENGINEPROCESS_PATH", process);
        ScopedEnv resourcesEnv("QTWEBENGINE_RESOURCES_PATH", resources);
        const QString found = engineStartProblem();
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    // The engine's helper is missing: Export PDF and the preview each give a box naming it, no
    // file is written, and the window goes on working. The loader keeps its answer.
    void boxesWhenTheEngineCannotStart()
    {
        ScopedEnv processEnv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        QApplication::setQuitOnLastWindowClosed(false);
        AppFixture app;
        app.start();
        const QString pdf = app.startDir.filePath("out.pdf");
        app.desktop.answers = {mrYes}; // export though incomplete
        app.desktop.dialogAnswers = {pdf};
        Main_screen->exportPdf();
        Main_screen->showPreview();
        QCOMPARE(loadedRenderer(), nullptr);

        const QStringList boxes = app.desktop.log.filter(QStringLiteral("/nonexistent/QtWebEngineProcess"));
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.at(0).contains("The PDF Could Not Be Made: The Web Engine Did Not Start. The web engine's "
                                      "helper program"),
                 qPrintable(boxes.at(0)));
        QVERIFY2(boxes.at(1).contains("The CV Preview Could Not Be Shown: The Web Engine Did Not Start."),
                 qPrintable(boxes.at(1)));
        QVERIFY(!QFile::exists(pdf));
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<PreviewWindow *>(window) || !window->isVisible());
        QVERIFY(Main_screen->isVisible() && Main_screen->isEnabled());
        app.stop();
    }
};

QTEST_MAIN(TstRenderLoader)
#include "tst_renderloader.moc"
