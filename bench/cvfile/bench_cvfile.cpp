// Reading, restoring, storing and writing a 10 MB CV file, beside a plain copy of the same bytes
// (read the file, write it elsewhere) in the same run. The whole road of a file through the
// program (LoadFromFile, RestoreCV, StoreCV, SaveToFile) should stay within 5x of the copy:
// BM_WholeRoadBesideCopy times the two in turns and gives their ratio.
//
// Two files of about 10 MB: one whose Profile memo holds 200,000 lines, and one whose Name edit
// is a single 10 MB line. Open CV refuses both (bounds.h: 1 MB, 50,000 memo lines): these time
// the core functions, which take any size, below that command's bounds. bench_bounds times a file
// just under the bounds through the whole program.
#include "document/codec.h"
#include "kinds/cv/cvkind.h"
#include "cvfile/cvformat.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <type_traits>

namespace {

constexpr int MemoLines = 200000;
constexpr qsizetype Size = 10 * 1000 * 1000;

enum Shape { ManyLines = 0, OneLine = 1 };

struct Fixture {
    QTemporaryDir dir;
    QString source[2];
    QString target;     // what the program writes
    QString copyTarget; // what the copies write
    qint64 bytes[2] = {};

    Fixture()
    {
        for (int shape : {ManyLines, OneLine}) {
            MemoryDocument doc(cvKind());
            for (const FieldDef &f : Fields)
                if (f.kind == FieldKind::Edit)
                    doc.setText(f.id, QStringLiteral("Text of %1").arg(QLatin1String(f.control)));
            if (shape == ManyLines) {
                // 50 characters a line, accents and a euro sign among them.
                QString memo;
                memo.reserve(Size + MemoLines);
                for (int i = 0; i < MemoLines; ++i)
                    memo += QStringLiteral("Line %1 of the profile: caf\u00E9, \u20AC, na\u00EFve.")
                                .arg(i, 6, 10, QLatin1Char('0'))
                                .leftJustified(49, u'.') +
                            u'\n';
                doc.setText(FieldId::Profile_memo, memo);
            } else {
                doc.setText(FieldId::Name_edit, QString(Size, u'\u00E9'));
            }
            LineBuffer b;
            StoreCV(doc, b);
            source[shape] = dir.filePath(QStringLiteral("source%1.rsq").arg(shape));
            b.SaveToFile(source[shape]);
            bytes[shape] = QFile(source[shape]).size();
        }
        target = dir.filePath(QStringLiteral("target.rsq"));
        copyTarget = dir.filePath(QStringLiteral("copy.rsq"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void finish(benchmark::State &state, int shape)
{
    state.SetBytesProcessed(state.iterations() * fixture().bytes[shape]);
    state.SetLabel(shape == ManyLines ? "200,000-line memo" : "one 10 MB line");
}

// Reads the file's bytes and writes them out again: plainly, or as safely as a CV file is
// written (a temporary file, synced to the disk, then renamed over the target). Saving a CV pays
// those steps whatever its own work costs.
template <typename Out>
bool copyBytes(int shape)
{
    Fixture &f = fixture();
    QFile in(f.source[shape]);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    Out out(f.copyTarget);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    if constexpr (std::is_same_v<Out, QSaveFile>)
        written = written && out.commit();
    return written;
}

// Open then Save As, as the program does it.
void wholeRoad(int shape)
{
    LineBuffer Save_memo;
    Save_memo.LoadFromFile(fixture().source[shape]);
    MemoryDocument doc(cvKind());
    RestoreCV(Save_memo, doc);
    StoreCV(doc, Save_memo);
    Save_memo.SaveToFile(fixture().target);
}

template <typename Out>
void copyBenchmark(benchmark::State &state)
{
    const int shape = int(state.range(0));
    for (auto _ : state)
        if (!copyBytes<Out>(shape))
            state.SkipWithError("cannot copy");
    finish(state, shape);
}

void BM_PlainCopy(benchmark::State &state) { copyBenchmark<QFile>(state); }
void BM_SafeCopy(benchmark::State &state) { copyBenchmark<QSaveFile>(state); }

void BM_LoadFromFile(benchmark::State &state)
{
    const int shape = int(state.range(0));
    for (auto _ : state) {
        LineBuffer b;
        b.LoadFromFile(fixture().source[shape]);
        benchmark::DoNotOptimize(b.count());
    }
    finish(state, shape);
}

void BM_RestoreCV(benchmark::State &state)
{
    const int shape = int(state.range(0));
    LineBuffer b;
    b.LoadFromFile(fixture().source[shape]);
    for (auto _ : state) {
        MemoryDocument doc(cvKind());
        RestoreCV(b, doc);
        benchmark::DoNotOptimize(doc.isEmpty(FieldId::Profile_memo));
    }
    finish(state, shape);
}

void BM_StoreCV(benchmark::State &state)
{
    const int shape = int(state.range(0));
    LineBuffer in;
    in.LoadFromFile(fixture().source[shape]);
    MemoryDocument doc(cvKind());
    RestoreCV(in, doc);
    for (auto _ : state) {
        LineBuffer b;
        StoreCV(doc, b);
        benchmark::DoNotOptimize(b.count());
    }
    finish(state, shape);
}

void BM_SaveToFile(benchmark::State &state)
{
    const int shape = int(state.range(0));
    LineBuffer b;
    b.LoadFromFile(fixture().source[shape]);
    for (auto _ : state)
        b.SaveToFile(fixture().target);
    finish(state, shape);
}

// The codec alone, on the bytes of the file.
void BM_Decode(benchmark::State &state)
{
    const int shape = int(state.range(0));
    QFile in(fixture().source[shape]);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(Win1252::decode(bytes));
    finish(state, shape);
}

void BM_Encode(benchmark::State &state)
{
    const int shape = int(state.range(0));
    QFile in(fixture().source[shape]);
    in.open(QIODevice::ReadOnly);
    const QString text = Win1252::decode(in.readAll());
    for (auto _ : state)
        benchmark::DoNotOptimize(Win1252::encode(text));
    finish(state, shape);
}

void BM_LoadRestoreStoreSave(benchmark::State &state)
{
    const int shape = int(state.range(0));
    for (auto _ : state)
        wholeRoad(shape);
    finish(state, shape);
}

// The whole road and the plain copy taking turns, so that a slower spell of the machine falls on
// both alike: the counters give the median of each and their ratio.
void BM_WholeRoadBesideCopy(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int shape = int(state.range(0));
    std::vector<double> copy, road;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!copyBytes<QFile>(shape))
            state.SkipWithError("cannot copy");
        const auto copied = Clock::now();
        wholeRoad(shape);
        const auto done = Clock::now();
        copy.push_back(std::chrono::duration<double, std::milli>(copied - start).count());
        road.push_back(std::chrono::duration<double, std::milli>(done - copied).count());
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["copy_ms"] = median(copy);
    state.counters["road_ms"] = median(road);
    state.counters["ratio"] = median(road) / median(copy);
    finish(state, shape);
}

} // namespace

BENCHMARK(BM_PlainCopy)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SafeCopy)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFromFile)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreCV)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreCV)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToFile)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Encode)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadRestoreStoreSave)->Arg(ManyLines)->Arg(OneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeRoadBesideCopy)->Arg(ManyLines)->Arg(OneLine)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
