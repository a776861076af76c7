// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and filtering a log of a million records: the load against reading
// the same file into memory unparsed, the refresh against a bare walk over
// the entries, and the memory the loaded log takes.

#include "BenchLog.h"
#include "LinktallyLog.h"
#include "LogView.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

using BenchLog::generatedLog;
using BenchLog::kRecords;
using BenchLog::megabytes;
using BenchLog::resetPeakMemory;
using BenchLog::statusKilobytes;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Reading the whole file into memory is the baseline: the load parses the
// same bytes, and should run at a third of this speed or better.
void bmLoadAgainstRawRead(benchmark::State& state) {
    const QString& path = generatedLog();
    double rawSeconds = 0, loadSeconds = 0, rawCpu = 0, loadCpu = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = processCpuSeconds();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.constData());
        rawSeconds += timer.nsecsElapsed() / 1e9;
        rawCpu += processCpuSeconds() - cpu;
        bytes = all.size();

        timer.restart();
        cpu = processCpuSeconds();
        const LinktallyLog log(path);
        if (log.entryCount() != kRecords)
            state.SkipWithError("wrong number of entries");
        benchmark::DoNotOptimize(log.totalCost());
        loadSeconds += timer.nsecsElapsed() / 1e9;
        loadCpu += processCpuSeconds() - cpu;
    }
    const double runs = double(state.iterations());
    // CPU time of every thread, less swayed by other work on the machine.
    state.counters["raw_read_cpu_s"] = rawCpu / runs;
    state.counters["load_cpu_s"] = loadCpu / runs;
    state.counters["file_MB"] = megabytes(bytes);
    state.counters["raw_read_MB_per_s"] = megabytes(bytes) / (rawSeconds / runs);
    state.counters["load_MB_per_s"] = megabytes(bytes) / (loadSeconds / runs);
    state.counters["load_speed_vs_raw_read"] = rawSeconds / loadSeconds;
}
BENCHMARK(bmLoadAgainstRawRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void bmPeakMemoryOfLoadedLog(benchmark::State& state) {
    const QString& path = generatedLog();
    for (auto _ : state) {
        resetPeakMemory();
        const long before = statusKilobytes("VmRSS:");
        const auto log = std::make_unique<LinktallyLog>(path);
        benchmark::DoNotOptimize(log->entryCount());
        state.counters["rss_before_MB"] = before / 1024.0;
        state.counters["peak_rss_MB"] = statusKilobytes("VmHWM:") / 1024.0;
        state.counters["held_by_log_MB"] = (statusKilobytes("VmRSS:") - before) / 1024.0;
    }
}
BENCHMARK(bmPeakMemoryOfLoadedLog)->Unit(benchmark::kMillisecond)->Iterations(1);

// A refresh with a profile filter and a cost threshold, against the least
// any refresh does: one walk over every entry.
void bmDisplayLogAgainstBareWalk(benchmark::State& state) {
    static LinktallyLog log(generatedLog());
    log.entryCount(); // loaded before timing
    LogView view(log, QStringLiteral("$"));
    LogFilter filter;
    filter.profile = QStringLiteral("home");
    filter.cost = QStringLiteral("$1.50");
    double walkSeconds = 0, refreshSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double sum = 0;
        for (qsizetype i = 1, n = log.entryCount(); i <= n; ++i)
            sum += log.entry(i).cost;
        benchmark::DoNotOptimize(sum);
        walkSeconds += timer.nsecsElapsed() / 1e9;

        timer.restart();
        view.displayLog(filter, LogOrder::NewestFirst);
        benchmark::DoNotOptimize(view.shownCount());
        refreshSeconds += timer.nsecsElapsed() / 1e9;
    }
    const double runs = double(state.iterations());
    state.counters["shown"] = double(view.shownCount());
    state.counters["refresh_ms"] = refreshSeconds / runs * 1e3;
    state.counters["refresh_ns_per_entry"] = refreshSeconds / runs / kRecords * 1e9;
    state.counters["refresh_vs_bare_walk"] = refreshSeconds / walkSeconds;
}
BENCHMARK(bmDisplayLogAgainstBareWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
