// Building a CV from a 100,000-line template full of placeholders, with memos of thousands of
// lines, beside a plain copy of the same number of bytes: the build should stay within a small
// factor of the copy. Template (about 5 MB) and output (about 550,000 lines) stay within the
// build's bounds (bounds.h), so BM_BuildCV runs the whole command.
#include "benchdesktop.h"
#include "kinds/cv/cvkind.h"
#include "output/cvbuilder.h"
#include "output/placeholders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int TemplateLines = 100000;
constexpr int PlaceholderEvery = 200;
constexpr int MemoLines = 2000;

class Host : public BuildHost {
public:
    MemoryDocument doc{cvKind()};
    const CVDocument &document() const override { return doc; }
    QString currentFileName() const override { return QStringLiteral("/cvs/bench.rsq"); }
    void Item_SaveCVClick() override {}
};

struct Fixture {
    QTemporaryDir dir;
    BenchDesktop desktop;
    Host host;
    CvBuilder builder{desktop, host, dir.path()};
    QStringList templateLines;

    Fixture()
    {
        desktop.cwd = dir.path();
        for (const FieldDef &f : Fields) {
            if (f.kind == FieldKind::Edit) {
                host.doc.setText(f.id, QStringLiteral("Text of %1").arg(f.control));
                continue;
            }
            QString memo;
            for (int i = 0; i < MemoLines; ++i)
                memo += QStringLiteral("%1 line %2: some words a browser will wrap\n").arg(f.control).arg(i);
            host.doc.setText(f.id, memo);
        }
        QByteArray bytes;
        for (int i = 0; i < TemplateLines; ++i) {
            const QString line = i % PlaceholderEvery == 0
                ? QString::fromLatin1(CvKind::Placeholders[(i / PlaceholderEvery) % CvKind::PlaceholderCount].text)
                : QStringLiteral("<TR><TD CLASS=\"cell\">template line %1</TD></TR>").arg(i);
            bytes += line.toLatin1() + "\r\n";
            templateLines << line;
        }
        QFile t(dir.filePath("RSQTemplate.htm"));
        if (!t.open(QIODevice::WriteOnly) || t.write(bytes) != bytes.size())
            qFatal("cannot write the template");
        host.doc.CVState = csSaved;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_BuildCV(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.builder.BuildCv_buttonClick();
    const qint64 size = QFileInfo(f.dir.filePath("bench.htm")).size();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["output_lines"] = f.builder.workingCopy().count();
}

void BM_SubstituteOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(substitutePlaceholders(f.templateLines, f.host.doc));
}

// The working copy's share of the build: encoding it and replacing the output file safely.
void BM_SaveWorkingCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    f.builder.BuildCv_buttonClick();
    const QString to = f.dir.filePath("saved.htm");
    for (auto _ : state)
        f.builder.workingCopy().SaveToFile(to, true);
}

// Reading the built CV's bytes and writing them out again: the floor for any build.
void BM_CopyOutputBytes(benchmark::State &state)
{
    Fixture &f = fixture();
    f.builder.BuildCv_buttonClick();
    const QString from = f.dir.filePath("bench.htm"), to = f.dir.filePath("copy.htm");
    qint64 size = 0;
    for (auto _ : state) {
        QFile in(from), out(to);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot copy");
        const QByteArray bytes = in.readAll();
        size = out.write(bytes);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
} // namespace

BENCHMARK(BM_BuildCV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstituteOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorkingCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOutputBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
