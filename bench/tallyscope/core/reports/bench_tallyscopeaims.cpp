// SPDX-License-Identifier: GPL-3.0-or-later
// What tallyscope does after the load, on a log of a million records, each
// against its floor measured in the same run: the export against the load
// alone (time and peak memory), a click on a text column, a refresh while
// the list is sorted by it, and the save against the load plus writing and
// syncing the same bytes. The load against a raw read is bench_tallyscope.

#include "BenchLog.h"
#include "ExportText.h"
#include "LinktallyLog.h"
#include "LogView.h"
#include "SortedLog.h"
#include "TextOrder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

using BenchLog::generatedLog;
using BenchLog::kRecords;
using BenchLog::statusKilobytes;

double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// The processor time of every thread of the process, less swayed by other
// work on the machine than the wall time.
double processCpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The peak memory (VmHWM, MB) of work, counted from a heap handed back to
// the system first, so each figure starts from the same floor.
template <typename Work> double peakMegabytes(Work work) {
    malloc_trim(0);
    BenchLog::resetPeakMemory();
    work();
    return statusKilobytes("VmHWM:") / 1024.0;
}

// `tallyscope --export` of every entry in the comma layout: load, refresh,
// write; against the load alone. Aims: time <= 2x, peak <= 1.2x.
void bmExportAgainstLoad(benchmark::State& state) {
    const QString& path = generatedLog();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("export.txt"));
    double loadSeconds = 0, exportSeconds = 0, refreshSeconds = 0, writeSeconds = 0;
    double loadCpu = 0, exportCpu = 0, writeCpu = 0, loadPeak = 0, exportPeak = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        loadPeak = peakMegabytes([&] {
            const double cpu = processCpuSeconds();
            timer.start();
            const LinktallyLog log(path);
            benchmark::DoNotOptimize(log.entryCount());
            loadSeconds += seconds(timer);
            loadCpu += processCpuSeconds() - cpu;
        });
        exportPeak = peakMegabytes([&] {
            const double cpu = processCpuSeconds();
            timer.start();
            LinktallyLog log(path);
            LogView view(log, QStringLiteral("$"));
            benchmark::DoNotOptimize(log.entryCount()); // the log loads on first use
            QElapsedTimer refreshing;
            refreshing.start();
            view.displayLog(LogFilter());
            refreshSeconds += seconds(refreshing);
            ExportText::Options comma;
            comma.layout = ExportText::Layout::Machine;
            comma.comments = true;
            QElapsedTimer writing;
            writing.start();
            const double writingCpu = processCpuSeconds();
            if (ExportText::save(target, view, comma))
                state.SkipWithError("export failed");
            writeSeconds += seconds(writing);
            writeCpu += processCpuSeconds() - writingCpu;
            exportSeconds += seconds(timer);
            exportCpu += processCpuSeconds() - cpu;
        });
    }
    const double runs = double(state.iterations());
    state.counters["load_s"] = loadSeconds / runs;
    state.counters["export_s"] = exportSeconds / runs;
    state.counters["export_vs_load"] = exportSeconds / loadSeconds;
    // The refresh alone (LogView::displayLog), the writing alone
    // (ExportText::save), and the processor time of every
    // thread, which a busy machine sways less than the wall time.
    state.counters["refresh_s"] = refreshSeconds / runs;
    state.counters["write_s"] = writeSeconds / runs;
    state.counters["load_cpu_s"] = loadCpu / runs;
    state.counters["export_cpu_s"] = exportCpu / runs;
    state.counters["write_cpu_s"] = writeCpu / runs;
    state.counters["load_peak_MB"] = loadPeak;
    state.counters["export_peak_MB"] = exportPeak;
    state.counters["export_peak_vs_load_peak"] = exportPeak / loadPeak;
}
BENCHMARK(bmExportAgainstLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

// The refresh of every entry alone, on one thread (argument 0) and with
// the second half of the list on a helper thread (argument 1).
void bmRefreshOnOneAndTwoThreads(benchmark::State& state) {
    static LinktallyLog log(generatedLog());
    LogView view(log, QStringLiteral("$"));
    view.setSplitFrom(state.range(0) ? LogView::kSplitFrom : kRecords + 1);
    view.displayLog(LogFilter());
    for (auto _ : state)
        view.displayLog(LogFilter());
    state.counters["shown"] = double(view.shownIndexes().size());
}
BENCHMARK(bmRefreshOnOneAndTwoThreads)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime();

// A click on the "Profile" header with every entry shown (aim <= 0.5 s),
// then a refresh with a cost threshold while so sorted, as each keystroke in
// "Costing more than" makes one (aim <= 0.3 s); the refresh alone is its
// floor.
void bmSortAndSortedRefresh(benchmark::State& state) {
    static LinktallyLog log(generatedLog());
    LogView view(log, QStringLiteral("$"));
    view.displayLog(LogFilter(), LogOrder::NewestFirst);
    LogFilter costing;
    costing.cost = QStringLiteral("1");
    double sortSeconds = 0, refreshSeconds = 0, sortedRefreshSeconds = 0;
    for (auto _ : state) {
        view.displayLog(LogFilter(), LogOrder::NewestFirst);
        QElapsedTimer timer;
        timer.start();
        const QList<qsizetype> rows =
            TextOrder::sorted(view, view.shownIndexes(), LogColumn::Profile, Qt::AscendingOrder);
        benchmark::DoNotOptimize(rows.constData());
        sortSeconds += seconds(timer);

        SortedLog sorted;
        benchmark::DoNotOptimize(sorted.shownSorted(view, LogColumn::Profile, Qt::AscendingOrder));
        timer.restart();
        view.displayLog(costing, LogOrder::NewestFirst);
        refreshSeconds += seconds(timer);
        timer.restart();
        view.displayLog(costing, LogOrder::NewestFirst);
        benchmark::DoNotOptimize(sorted.shownSorted(view, LogColumn::Profile, Qt::AscendingOrder));
        sortedRefreshSeconds += seconds(timer);
    }
    const double runs = double(state.iterations());
    state.counters["sort_s"] = sortSeconds / runs;
    state.counters["sort_vs_aim"] = sortSeconds / runs / 0.5;
    state.counters["sorted_refresh_s"] = sortedRefreshSeconds / runs;
    state.counters["sorted_refresh_vs_aim"] = sortedRefreshSeconds / runs / 0.3;
    state.counters["sorted_refresh_vs_refresh"] = sortedRefreshSeconds / refreshSeconds;
}
BENCHMARK(bmSortAndSortedRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing the file's bytes to a new file and syncing it: what any save costs.
double writeAndSyncSeconds(const QByteArray& bytes, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush() ||
        ::fsync(out.handle()) != 0)
        qFatal("can't write %s", qPrintable(path));
    return seconds(timer);
}

// The save of every entry after a comment edit, against the load plus
// writing and syncing the same bytes. Aim: <= 2x.
void bmSaveAgainstLoadAndSync(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.dat"));
    QFile source(generatedLog());
    if (!source.open(QIODevice::ReadOnly))
        qFatal("can't read the generated log");
    const QByteArray bytes = source.readAll();
    double loadSeconds = 0, syncSeconds = 0, saveSeconds = 0;
    for (auto _ : state) {
        syncSeconds += writeAndSyncSeconds(bytes, dir.filePath(QStringLiteral("copy")));
        QFile::remove(path);
        QFile::rename(dir.filePath(QStringLiteral("copy")), path);
        QElapsedTimer timer;
        timer.start();
        LinktallyLog log(path);
        benchmark::DoNotOptimize(log.entryCount());
        loadSeconds += seconds(timer);
        log.setComments(1, QStringLiteral("edited"));
        timer.restart();
        if (log.saveEntries())
            state.SkipWithError("save failed");
        saveSeconds += seconds(timer);
    }
    const double runs = double(state.iterations());
    state.counters["load_s"] = loadSeconds / runs;
    state.counters["write_and_sync_s"] = syncSeconds / runs;
    state.counters["save_s"] = saveSeconds / runs;
    state.counters["save_vs_load_and_sync"] = saveSeconds / (loadSeconds + syncSeconds);
}
BENCHMARK(bmSaveAgainstLoadAndSync)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
