// SPDX-License-Identifier: GPL-3.0-or-later
// What one look at the dial-up line costs on this machine's real /proc, beside
// what listing /proc once costs (the least any process scan can do), and a
// whole tick's five questions, which must cost about one look.
#include "DetectConnection.h"
#include "PppLineSource.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

void listProcOnce(benchmark::State& state) {
    for (auto _ : state) {
        DIR* proc = ::opendir("/proc");
        int entries = 0;
        while (::readdir(proc))
            ++entries;
        ::closedir(proc);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(listProcOnce)->Unit(benchmark::kMicrosecond);

void pppSnapshot(benchmark::State& state) {
    PppLineSource source;
    for (auto _ : state)
        benchmark::DoNotOptimize(source.snapshot());
}
BENCHMARK(pppSnapshot)->Unit(benchmark::kMicrosecond);

void tickOfFiveQueries(benchmark::State& state) {
    PppLineSource source;
    DetectConnection detect(source);
    for (auto _ : state) {
        detect.beginTick();
        benchmark::DoNotOptimize(detect.isConnected());
        benchmark::DoNotOptimize(detect.hasOneConnection());
        benchmark::DoNotOptimize(detect.isDialling());
        benchmark::DoNotOptimize(detect.shouldTime(DetectionMode::FromDialling));
        benchmark::DoNotOptimize(detect.connectionName());
    }
}
BENCHMARK(tickOfFiveQueries)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void printRatio(const char* what, const std::string& measured,
                    const std::string& baseline) const {
        const auto m = m_times.find(measured), b = m_times.find(baseline);
        if (m == m_times.end() || b == m_times.end() || b->second <= 0)
            return;
        std::printf("%s: %.2f us = %.1f x %s (%.2f us)\n", what, m->second, m->second / b->second,
                    baseline.c_str(), b->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("one line snapshot", "PppSnapshot", "ListProcOnce");
    reporter.printRatio("one tick of five questions", "TickOfFiveQueries", "PppSnapshot");
    benchmark::Shutdown();
    return 0;
}
