// The work a keystroke causes besides the change of its own field (the page's change handler:
// completeness, MarkModified), and the memo-line computation, for a short memo and a 1 MB one.
#include "shell/mainscreen.h"
#include "desktop/qtdesktop.h"
#include "sections/sectionpage.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Repeats a 59-character sentence until the text is long enough, then cuts it to exactly size
// characters, without any line break: for 570, ten repeats give 590, cut back to 570.
QString memoText(qsizetype size)
{
    const QString sentence = QStringLiteral("Reliable and hard-working, with good communication skills. ");
    QString text;
    while (text.size() < size)
        text += sentence;
    text.truncate(size);
    return text;
}

void placeProfile(qsizetype size)
{
    Main_screen->document().setText(FieldId::Profile_memo, memoText(size));
    // The objective shares the profile's page; one character keeps it from being empty, whatever
    // the profile's size.
    Main_screen->document().setText(FieldId::Objective_memo, QStringLiteral("x"));
}

void BM_ChangeHandler(benchmark::State &state)
{
    placeProfile(state.range(0));
    // The handler is called directly and the text stays unchanged, so the time leaves out editing
    // and painting.
    for (auto _ : state)
        Profile_unit->FieldChange();
}
BENCHMARK(BM_ChangeHandler)->Arg(570)->Arg(1 << 20);

void BM_MemoLines(benchmark::State &state)
{
    placeProfile(state.range(0));
    qsizetype lines = 0;
    for (auto _ : state) {
        lines = Main_screen->document().lines(FieldId::Profile_memo).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    // Counts one byte a character, so the rate reads as characters a second.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemoLines)->Arg(570)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtDesktop desktop;
    createWindows(desktop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go while the desktop and application still exist.
    destroyWindows();
    return 0;
}
