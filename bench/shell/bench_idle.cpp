// One idle pass of the Edit commands (UpdateEditCommands) with the focus in a field holding 1 KB
// or 1 MB of placed text, with nothing, part or all of it selected. The pass reads lengths only,
// so its time must not grow with the text. Beside it, the price of the text comparison that the
// pass avoids: the selected text against a copy of the whole text.
#include "shell/mainscreen.h"
#include "desktop/qtdesktop.h"
#include "sections/sectionpage.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

enum Selection { Nothing, Part, All };

// Lines of 79 characters and a line break, as a long memo holds them.
QString placedText(qsizetype size)
{
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += (text.size() % 80 == 79) ? QLatin1Char('\n') : QLatin1Char('a' + text.size() % 26);
    return text;
}

// Places the text once per size: placing a megabyte takes far longer than the passes measured.
QWidget *prepareField(FieldId id, qsizetype size, Selection selection)
{
    static QHash<int, qsizetype> placed;
    auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(fieldDef(id).section));
    QWidget *field = page->field(id);
    if (placed.value(int(id)) != size) {
        Main_screen->document().setText(id, placedText(size));
        placed[int(id)] = size;
    }
    Main_screen->ShowPage(page);
    field->setFocus();
    QApplication::processEvents();
    const int part = int(size / 4);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        if (selection == Nothing)
            edit->setCursorPosition(part);
        else
            edit->setSelection(selection == All ? 0 : part, selection == All ? int(size) : part);
    } else {
        auto *memo = static_cast<QPlainTextEdit *>(field);
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(selection == All ? 0 : part);
        if (selection != Nothing)
            cursor.setPosition(selection == All ? int(size) : 2 * part, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
    return field;
}

void IdlePass(benchmark::State &state, FieldId id)
{
    const auto selection = Selection(state.range(1));
    QWidget *field = prepareField(id, state.range(0), selection);
    if (Main_screen->activePage()->lastFocus() != field) {
        state.SkipWithError("the field did not take the focus");
        return;
    }
    for (auto _ : state)
        Main_screen->UpdateEditCommands();
    // The pass must have judged the field: Select All is off exactly when all is selected.
    if (Main_screen->CurrentEdit != field || Main_screen->Item_SelectAll->isEnabled() == (selection == All))
        state.SkipWithError("the Edit commands do not match the field");
}

// What the pass would cost if it compared the texts themselves.
void TextComparison(benchmark::State &state)
{
    const auto selection = Selection(state.range(1));
    auto *memo = static_cast<QPlainTextEdit *>(prepareField(FieldId::Profile_memo, state.range(0), selection));
    for (auto _ : state) {
        const bool differs = memo->textCursor().selectedText() != memo->toPlainText();
        benchmark::DoNotOptimize(differs);
    }
}

const std::vector<std::vector<int64_t>> Sizes{{1 << 10, 1 << 20}, {Nothing, Part, All}};

} // namespace

BENCHMARK_CAPTURE(IdlePass, memo, FieldId::Profile_memo)->ArgsProduct(Sizes)->ArgNames({"bytes", "selection"});
BENCHMARK_CAPTURE(IdlePass, edit, FieldId::Name_edit)->ArgsProduct(Sizes)->ArgNames({"bytes", "selection"});
BENCHMARK(TextComparison)->ArgsProduct(Sizes)->ArgNames({"bytes", "selection"})->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtDesktop desktop;
    createWindows(desktop);
    Main_screen->show();
    // The focus moves only within the active window.
    QApplication::setActiveWindow(Main_screen);
    QApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyWindows();
    return 0;
}
