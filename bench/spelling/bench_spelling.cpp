// The spelling check with the installed British English dictionary: a whole 1,000-word memo, the
// re-check a keystroke causes in a memo and in a line edit (beside the same keystroke without
// spelling), and reading the dictionary.
#include "spelling/spelling.h"
#include "spelling/spellingfields.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <benchmark/benchmark.h>

namespace {

// Points at a local of main, set before the benchmarks run; useDictionary dereferences it without
// a check.
QTemporaryDir *wordDir;

// 1,000 words in ten paragraphs, a few of them misspelt.
QString memoText()
{
    const QStringList words = QStringLiteral(
        "Reliable and hard-working manager with experiance of leading a sales team, recieving customers and "
        "improving the stores' processes in 2019, using Excel and SAP with NASA partners")
                                  .split(QLatin1Char(' '));
    QString text;
    for (int i = 0; i < 1000; ++i) {
        text += words[i % words.size()];
        // The sentence has 27 words, so paragraphs of 100 start at different points in it. Word
        // 999 also gets a line break, which leaves an empty eleventh block in an editor.
        text += (i % 100 == 99) ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

void useDictionary()
{
    Spelling::setInstance(std::make_unique<Spelling>(QStringList{QStringLiteral("/usr/share/hunspell")},
                                                     wordDir->filePath(QStringLiteral("words.txt")), false));
}

// SkipWithError does not leave the benchmark function, so the caller must return on false. Loading
// here also keeps the dictionary read out of the timed loop.
bool ready(benchmark::State &state)
{
    if (Spelling::instance().load())
        return true;
    state.SkipWithError("no Hunspell dictionary installed");
    return false;
}

void BM_LoadDictionary(benchmark::State &state)
{
    for (auto _ : state) {
        // A new instance per iteration, so that load() never meets one that has already loaded.
        useDictionary();
        benchmark::DoNotOptimize(Spelling::instance().load());
    }
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckMemo1000Words(benchmark::State &state)
{
    useDictionary();
    if (!ready(state))
        return;
    const QString text = memoText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Spelling::instance().misspelled(text));
}
BENCHMARK(BM_CheckMemo1000Words)->Unit(benchmark::kMillisecond);

// One character typed at the end of a paragraph and taken back: two edits per iteration.
void BM_MemoKeystroke(benchmark::State &state)
{
    useDictionary();
    if (!ready(state))
        return;
    QPlainTextEdit memo;
    memo.resize(500, 300);
    if (state.range(0))
        attachSpelling(&memo, {[] { return qsizetype(100); }, [&memo](const QString &t) { memo.insertPlainText(t); }});
    memo.setPlainText(memoText());
    // Handles events queued by the set-up before timing starts; the loop itself runs no event
    // loop.
    QCoreApplication::processEvents();
    // Blocks count from 0, so this is the fifth paragraph, words 400 to 499. It ends in "and" (499
    // % 27 = 13), which the typed character turns into "andx" and the deletion restores.
    QTextCursor c(memo.document()->findBlockByNumber(4));
    c.movePosition(QTextCursor::EndOfBlock);
    for (auto _ : state) {
        c.insertText(QStringLiteral("x"));
        c.deletePreviousChar();
    }
}
BENCHMARK(BM_MemoKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LineKeystroke(benchmark::State &state)
{
    useDictionary();
    if (!ready(state))
        return;
    QLineEdit edit;
    if (state.range(0))
        attachSpelling(&edit, {[] { return qsizetype(40); }, [&edit](const QString &t) { edit.insert(t); }});
    // setText leaves the cursor at the end, so each pass makes "salesx" and then "sales" again.
    edit.setText(QStringLiteral("Senior stores asistant, sales"));
    for (auto _ : state) {
        edit.insert(QStringLiteral("x"));
        edit.backspace();
    }
}
BENCHMARK(BM_LineKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    wordDir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Lets go of the last instance while the application and the word directory still exist; both
    // end with main.
    Spelling::setInstance(nullptr);
    return 0;
}
