// The web engine at work in the running program, offscreen, with the example CV
// (tests/fixtures/cvfile/example.rsq) open and the shipped template in the start folder:
// - BM_PdfFirst: the first PDF of the run, the engine started for it (the render plugin is
//   loaded beforehand, as the first use loads it in well under a millisecond);
// - BM_PdfWarm: every later PDF of the same run;
// - BM_PreviewUpdate: the preview laid out again after a change, from the moment the pause after
//   the last keystroke ends (PreviewWindow::SettleMs) until the first frame that shows the new
//   pages has been painted (the CV printed as its PDF, read and drawn by Qt Pdf, swapped in);
// - BM_PreviewMainThread: the part of that update that runs on the program's own thread when it
//   starts (the CV built and handed over); the engine prints in its own processes meanwhile;
// - BM_Keystroke/preview:0 and :1: a keystroke in the Name field, shown, with the preview closed
//   and open (two keystrokes an iteration: a letter and Backspace);
// - BM_KeystrokeDuringUpdate: the slowest keystroke typed on while the preview lays out a change,
//   from the handing over to the new pages painted (its time is that keystroke's, one per update).
//
//   build/bench/render/bench_render [--benchmark_filter=...]
//   build/bench/render/bench_render --write-html FILE   (the example CV as Build CV writes it)
#include "cvfile/cvformat.h"
#include "kinds/cv/cvkind.h"
#include "benchdesktop.h"
#include "render/cvhtml.h"
#include "cvfile/linebuffer.h"
#include "shell/mainscreen.h"
#include "render/pdfexport.h"
#include "render/previewwindow.h"
#include "render/renderloader.h"
#include "sections/sectionpage.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

struct Fixture {
    QTemporaryDir dir;
    BenchDesktop desktop;
    CvRenderer *renderer = nullptr;
    QString templatePath() const { return dir.filePath(QStringLiteral("RSQTemplate.htm")); }
};
Fixture *fixture = nullptr;

void exportOnce(benchmark::State &state)
{
    QString error;
    if (!exportPdf(*fixture->renderer, Main_screen->document(), fixture->templatePath(), Paper::A4,
                   fixture->dir.filePath(QStringLiteral("example.pdf")), &error))
        state.SkipWithError(qPrintable(error));
}

void BM_PdfFirst(benchmark::State &state)
{
    for (auto _ : state)
        exportOnce(state);
}

void BM_PdfWarm(benchmark::State &state)
{
    for (auto _ : state)
        exportOnce(state);
}

// Changes the name in turn between two texts, as typing would, without the keyboard: every
// layout that follows has a new CV to show.
void changeName()
{
    static bool other = false;
    Main_screen->document().setText(FieldId::Name_edit, other ? QStringLiteral("A. Sample")
                                                              : QStringLiteral("A. Sampler"));
    other = !other;
}

PreviewWindow *openPreview(benchmark::State &state)
{
    changeName();
    Main_screen->showPreview();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<PreviewWindow *>(window); preview && preview->isVisible())
            return preview;
    state.SkipWithError(qPrintable(QStringLiteral("the preview did not open: ") + fixture->desktop.error));
    return nullptr;
}

void closePreview()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<PreviewWindow *>(window))
            window->close();
    QApplication::processEvents();
}

void BM_PreviewUpdate(benchmark::State &state)
{
    PreviewWindow *preview = openPreview(state);
    if (!preview)
        return;
    bool shown = false;
    QObject::connect(preview, &PreviewWindow::pagesShown, preview, [&shown] { shown = true; });
    // The first layout of the opened window is not measured.
    QElapsedTimer wait;
    wait.start();
    while (!shown && wait.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!shown) {
        state.SkipWithError("the preview showed no pages");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        changeName();
        shown = false;
        state.ResumeTiming();
        preview->refresh();
        while (!shown)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QObject::disconnect(preview, &PreviewWindow::pagesShown, preview, nullptr);
    closePreview();
}

void BM_PreviewMainThread(benchmark::State &state)
{
    PreviewWindow *preview = openPreview(state);
    if (!preview)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        changeName();
        state.ResumeTiming();
        preview->refresh();
        state.PauseTiming();
        // The engine's answer is taken off the queue outside the measured part.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    closePreview();
}

// A letter and Backspace in the field, shown: the text stays as it was.
void typeAndErase(QWidget *field)
{
    for (const bool letter : {true, false}) {
        QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                        letter ? QStringLiteral("x") : QString());
        QApplication::sendEvent(field, &press);
        field->repaint();
        QApplication::processEvents();
    }
}

QWidget *nameField()
{
    auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(Section::Personal));
    Main_screen->ShowPage(page);
    QWidget *field = page->field(FieldId::Name_edit);
    QApplication::setActiveWindow(Main_screen);
    field->setFocus();
    QApplication::processEvents();
    return field;
}

void BM_KeystrokeDuringUpdate(benchmark::State &state)
{
    PreviewWindow *preview = openPreview(state);
    if (!preview)
        return;
    bool shown = false;
    QObject::connect(preview, &PreviewWindow::pagesShown, preview, [&shown] { shown = true; });
    QElapsedTimer wait;
    wait.start();
    while (!shown && wait.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QWidget *field = nameField();
    for (auto _ : state) {
        changeName();
        shown = false;
        preview->refresh();
        qint64 slowest = 0;
        while (!shown) {
            QElapsedTimer keystroke;
            keystroke.start();
            typeAndErase(field);
            slowest = std::max(slowest, keystroke.nsecsElapsed() / 2);
        }
        state.SetIterationTime(double(slowest) / 1e9);
    }
    QObject::disconnect(preview, &PreviewWindow::pagesShown, preview, nullptr);
    closePreview();
}

void BM_Keystroke(benchmark::State &state)
{
    const bool withPreview = state.range(0) != 0;
    if (withPreview && !openPreview(state))
        return;
    auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(Section::Personal));
    Main_screen->ShowPage(page);
    QWidget *field = page->field(FieldId::Name_edit);
    QApplication::setActiveWindow(Main_screen);
    field->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        // A letter and Backspace keep the text as it was.
        for (const bool letter : {true, false}) {
            QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                            letter ? QStringLiteral("x") : QString());
            QApplication::sendEvent(field, &press);
            field->repaint();
            QApplication::processEvents();
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
    if (withPreview)
        closePreview();
}

} // namespace

// In this order: the first PDF must be the run's first use of the engine.
BENCHMARK(BM_PdfFirst)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfWarm)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeystrokeDuringUpdate)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Keystroke)->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const bool writeHtml = argc == 3 && std::strcmp(argv[1], "--write-html") == 0;
    if (!writeHtml && benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Resmora bench"));
    QStandardPaths::setTestModeEnabled(true);
    Fixture f;
    fixture = &f;
    if (!QFile::copy(QStringLiteral(DATA_DIR "/RSQTemplate.htm"), f.templatePath()))
        return 1;

    LineBuffer lines;
    lines.LoadFromFile(QStringLiteral(EXAMPLE_CV));
    if (writeHtml) {
        MemoryDocument document(cvKind());
        RestoreCV(lines, document);
        QString error;
        const QByteArray html = buildCvHtml(f.templatePath(), document, &error);
        QFile out(QString::fromLocal8Bit(argv[2]));
        return !html.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(html) == html.size() ? 0 : 1;
    }

    // The start directory, where the template is found, is the current one when the windows come.
    f.desktop.cwd = f.dir.path();
    createWindows(f.desktop);
    Main_screen->show();
    QApplication::setActiveWindow(Main_screen);
    RestoreCV(lines, Main_screen->document());
    QApplication::processEvents();
    prepareEngineEnvironment(QGuiApplication::platformName());
    QString error;
    f.renderer = loadRenderer(&error, {QStringLiteral(RENDER_PLUGIN_DIR)});
    if (!f.renderer) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyWindows();
    return 0;
}
