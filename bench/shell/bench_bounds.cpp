// A CV file just under the bounds (bounds.h) opened in the real windows, offscreen, and built with
// the shipped template: Open CV (New, read, the fields filled, the sections judged) and then every
// section page shown and painted; Build CV from the filled pages. Each should take well under a
// second, so that the bounds hold no user up.
//
// Five files, each just under the size bound (256 KB):
// - lines: every memo holds lines of 78 characters, as long paragraphs wrap;
// - short lines: the profile holds lines of 8 characters, just under the bound of memo lines
//   (each line costs the memo far more than its characters);
// - repeated tag: the objective's tag comes twice before its closing tag, so that reading gives
//   about twice the file's text, just under the bound of field text;
// - long words: the objective is one paragraph of words as long as the bound of unbroken runs
//   (the text layout breaks a word in time that grows with the square of its length);
// - marks: the objective is one paragraph of letters, each with as many combining marks as the
//   bound lets it carry, written as character references.
// Besides opening and building: a keystroke at the end of the objective, shown; the backup; Save.
#include "cvfile/bounds.h"
#include "kinds/cv/cvkind.h"
#include "benchdesktop.h"
#include "cvfile/cvformat.h"
#include "shell/mainscreen.h"
#include "sections/sectionpage.h"
#include "shell/startup.h"
#include "widgets/textfields.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

enum Shape { Lines = 0, ShortLines = 1, RepeatedTag = 2, LongWords = 3, Marks = 4 };
constexpr int ShapeCount = 5;
const char *const ShapeNames[] = {"lines", "short lines", "repeated tag", "long words", "marks"};

// The CV file of a shape: its lines, grown until one more line would pass the size bound.
QByteArray fileOfShape(Shape shape)
{
    MemoryDocument doc(cvKind());
    for (const FieldDef &f : Fields)
        if (f.kind == FieldKind::Edit)
            doc.setText(f.id, QStringLiteral("Text of %1").arg(QLatin1String(f.control)));
    LineBuffer b;
    StoreCV(doc, b);
    QStringList lines = b.lines();
    const qint64 base = b.toBytes().size();
    const QString line78 = QStringLiteral("Organised the stock room, the orders and the deliveries for a busy shop: ")
                               .leftJustified(78, u'.');
    qint64 room = Limits::MaxFileBytes - base;
    if (shape == ShortLines) {
        lines.insert(lines.indexOf(QStringLiteral("<03>")), std::min(room / 10, qint64(Limits::MaxFieldLines)) - 1,
                     QStringLiteral("A skill."));
    } else if (shape == RepeatedTag) {
        const qsizetype at = lines.indexOf(QStringLiteral("<02>"));
        room -= 6; // the second "<01>"
        lines.insert(at, room / 80, line78);
        lines.insert(at, QStringLiteral("<01>"));
    } else if (shape == LongWords || shape == Marks) {
        // One paragraph: the file's line holds the whole objective.
        QByteArray unit = shape == LongWords ? QByteArray(Limits::MaxUnbrokenRun, 'w') + ' '
                                             : 'a' + QByteArray("&#769;").repeated(Limits::MaxCombiningRun) + ' ';
        room -= 8; // the line's break, with a margin
        const QByteArray paragraph = unit.repeated(qsizetype(room / unit.size()));
        lines.insert(lines.indexOf(QStringLiteral("<02>")), QString::fromLatin1(paragraph));
    } else {
        const qint64 each = room / 80 / 12;
        for (const CVFormat::TagDef &t : CvKind::Tags)
            if (t.kind == CVFormat::TagKind::Lines)
                lines.insert(lines.indexOf(QLatin1String(t.closing)), each, line78);
    }
    b.setLines(lines);
    return b.toBytes();
}

struct Fixture {
    QTemporaryDir dir;
    BenchDesktop desktop;
    QString files[ShapeCount];
    qint64 sizes[ShapeCount] = {};
    CVFormat::RestoredSize texts[ShapeCount];

    Fixture()
    {
        desktop.cwd = dir.path();
        QFile::copy(QStringLiteral(TEMPLATE_FILE), dir.filePath(QStringLiteral("RSQTemplate.htm")));
        for (int shape = 0; shape < ShapeCount; ++shape) {
            const QByteArray bytes = fileOfShape(Shape(shape));
            files[shape] = dir.filePath(QStringLiteral("bounds%1.rsq").arg(shape));
            QFile f(files[shape]);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                qFatal("cannot write the CV file");
            sizes[shape] = bytes.size();
            LineBuffer b;
            b.loadFromBytes(bytes);
            texts[shape] = CVFormat::restoredSize(b);
        }
    }
};

Fixture *fixture = nullptr;

void label(benchmark::State &state, Shape shape)
{
    state.SetLabel(ShapeNames[shape]);
    state.counters["file_bytes"] = double(fixture->sizes[shape]);
    state.counters["field_text"] = double(fixture->texts[shape].characters);
    state.counters["memo_lines"] = double(fixture->texts[shape].memoLines);
}

// Open CV, then every section page shown and painted.
void openAndShow(Shape shape)
{
    fixture->desktop.path = fixture->files[shape];
    Main_screen->Item_OpenCVClick();
    for (Section s : {Section::Profile, Section::Personal, Section::Education, Section::Experience,
                      Section::Interests, Section::References}) {
        Main_screen->ShowPage(Main_screen->sectionPage(s));
        QApplication::processEvents();
    }
}

void BM_OpenAndShowPages(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    for (auto _ : state) {
        openAndShow(shape);
        if (!fixture->desktop.error.isEmpty()) {
            state.SkipWithError(qPrintable(fixture->desktop.error));
            break;
        }
    }
    label(state, shape);
}

void BM_Build(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    openAndShow(shape);
    for (auto _ : state) {
        Main_screen->BuildCv_buttonClick();
        if (!fixture->desktop.error.isEmpty()) {
            state.SkipWithError(qPrintable(fixture->desktop.error));
            break;
        }
    }
    label(state, shape);
    state.counters["output_bytes"] =
        double(QFileInfo(QDir(fixture->desktop.cwd).filePath(QStringLiteral("bounds%1.htm").arg(int(shape)))).size());
}

// A key typed at the end of the objective, the memo on screen, until the window has painted it.
void BM_Keystroke(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    openAndShow(shape);
    auto *page = static_cast<SectionPage *>(Main_screen->sectionPage(Section::Profile));
    Main_screen->ShowPage(page);
    TMemo *memo = page->memo(FieldId::Objective_memo);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    bool typed = true;
    for (auto _ : state) {
        // Typing and deleting in turn keeps the text as it was.
        const int key = typed ? Qt::Key_X : Qt::Key_Backspace;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed ? QStringLiteral("x") : QString());
        QApplication::sendEvent(memo, &press);
        memo->viewport()->repaint();
        QApplication::processEvents();
        typed = !typed;
    }
    label(state, shape);
}

// The backup that every page change writes, of the CV as shown.
void BM_Backup(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    openAndShow(shape);
    for (auto _ : state) {
        Main_screen->document().CVState = csModified;
        Main_screen->BackupCV();
    }
    label(state, shape);
}

// Save As beside the file that was opened (memo lines wrapped narrower than the file's make a
// longer file, which is not opened again).
void BM_Save(benchmark::State &state)
{
    const auto shape = Shape(state.range(0));
    openAndShow(shape);
    fixture->desktop.path = QDir(fixture->desktop.cwd).filePath(QStringLiteral("saved.rsq"));
    for (auto _ : state) {
        Main_screen->Item_SaveCVAsClick();
        if (!fixture->desktop.error.isEmpty()) {
            state.SkipWithError(qPrintable(fixture->desktop.error));
            break;
        }
    }
    label(state, shape);
}

} // namespace

BENCHMARK(BM_OpenAndShowPages)->DenseRange(Lines, Marks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Keystroke)->DenseRange(Lines, Marks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backup)->DenseRange(Lines, Marks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->DenseRange(Lines, Marks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build)->DenseRange(Lines, Marks)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    // The start directory, where the template is found, is the current one when the windows come.
    f.desktop.cwd = f.dir.path();
    createWindows(f.desktop);
    Main_screen->show();
    QApplication::setActiveWindow(Main_screen);
    QApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyWindows();
    return 0;
}
