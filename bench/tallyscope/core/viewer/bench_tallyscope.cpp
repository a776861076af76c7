// Loading and filtering a log of a million records: the load against reading
// the same file into memory unparsed, the refresh against a bare walk over
// the entries, and the memory the loaded log takes.

#include "LinktallyLog.h"
#include "LogFormat.h"
#include "LogView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kRecords = 1'000'000;

// A log of kRecords records like linktally writes them, made once per run.
const QString& generatedLog() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("log.dat"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("can't write %s", qPrintable(file));
        std::mt19937 random(7);
        const QString profiles[] = {QStringLiteral("Home"), QStringLiteral("Work"),
                                    QStringLiteral("Default")};
        const QString lines[] = {QStringLiteral("MyISP Dial-up"), QStringLiteral("Backup line"),
                                 QStringLiteral("Office ISDN"), QStringLiteral("Mobile")};
        const QString comments[] = {
            QString(), QString(), QStringLiteral("called twice"),
            QStringLiteral("downloading the new drivers, line busy at first")};
        QByteArray batch;
        for (int n = 0; n < kRecords; ++n) {
            LogEntry e;
            e.dateStarted = 36526 + n / 300;
            e.timeStarted = (random() % 86400) / 86400.0;
            e.timeFinished = (random() % 86400) / 86400.0;
            e.duration = random() % 7200 + (random() % 10) / 10.0;
            e.cost = (random() % 300000) / 100000.0;
            e.profile = profiles[random() % 3];
            e.connectionName = lines[random() % 4];
            e.comments = comments[random() % 4];
            e.failed = random() % 20 == 0;
            batch += LogFormat::record(e);
            if (batch.size() > (1 << 20)) {
                out.write(batch);
                batch.clear();
            }
        }
        out.write(batch);
        return file;
    }();
    return path;
}

double megabytes(qint64 bytes) {
    return bytes / 1.0e6;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reading the whole file into memory is the baseline: the load parses the
// same bytes, and should run at a third of this speed or better.
void bmLoadAgainstRawRead(benchmark::State& state) {
    const QString& path = generatedLog();
    double rawSeconds = 0, loadSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.constData());
        rawSeconds += timer.nsecsElapsed() / 1e9;
        bytes = all.size();

        timer.restart();
        const LinktallyLog log(path);
        if (log.entryCount() != kRecords)
            state.SkipWithError("wrong number of entries");
        benchmark::DoNotOptimize(log.totalCost());
        loadSeconds += timer.nsecsElapsed() / 1e9;
    }
    const double runs = double(state.iterations());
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
