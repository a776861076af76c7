// SPDX-License-Identifier: GPL-3.0-or-later
// What the meter's work of one tick costs (fastTick and slowTick together, on a
// connection being timed, with the alarm, free-time and rate checks live)
// beside one money text, the smallest piece of that work. The line is a
// fixed snapshot, so the line's own queries are not part of the figure.
#include "DisplayFormats.h"
#include "LogWriter.h"
#include "Meter.h"
#include "Settings.h"
#include "SystemClock.h"
#include "TempDataFolder.h"
#include "UserPrompts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class SteadyLine : public LineSource {
public:
    LineSnapshot snapshot() override { return m_snapshot; }
    std::optional<HangUpFailure> hangUp(const LineConnection&) override { return std::nullopt; }

private:
    LineSnapshot m_snapshot{true, {{QStringLiteral("1"), QStringLiteral("myisp")}}, true};
};

class NoPrompts : public UserPrompts {
public:
    bool askYesNo(const QString&, const QString&) override { return false; }
    bool askOkCancel(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    void message(const QString&, const QString&) override {}
    void showAlarm(const QString&) override {}
    bool showAlarmDisconnect(const QString&, int, const std::function<QString()>&) override {
        return false;
    }
};

void oneMoneyText(benchmark::State& state) {
    const QString symbol = QStringLiteral("£");
    double amount = 1.2345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayFormats::formatMoney(amount, 1, symbol));
        amount += 0.001;
    }
}
BENCHMARK(oneMoneyText);

void fastAndSlowTick(benchmark::State& state) {
    const TempDataFolder folder;
    ProfileSettings settings;
    settings.alarm = AlarmKind::Money;
    settings.total = AlarmTotal::ThisSession;
    settings.alarmMoney = 1e9;
    settings.unlimitedTime = false;
    settings.freeTimeLeft = 1e9;
    settings.costPerHour = 1.5;
    settings.askBeforeChanging = false;
    settings.ispLastResetMonth = qint16(QDate::currentDate().month());
    Settings store(QStringLiteral("Default"));
    SystemClock clock;
    SteadyLine line;
    NoPrompts prompts;
    LogWriter log;
    Meter meter(settings, store, clock, line, prompts, log);
    meter.fastTick(meter.display().rateInUse); // starts timing the connection
    const QString rateText = meter.display().rateInUse;
    for (auto _ : state) {
        meter.fastTick(rateText);
        meter.slowTick();
    }
    if (!meter.state().timing)
        state.SkipWithError("the connection was not being timed");
}
BENCHMARK(fastAndSlowTick);

// Prints the usual table, then each benchmark's time as a multiple of the
// first one's (the baseline), in CPU time (the machine may be busy).
class BaselineReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (m_baseline.empty())
                m_baseline = run.benchmark_name();
            m_ns[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double base = m_ns[m_baseline];
        for (const auto& [name, ns] : m_ns)
            if (name != m_baseline && base > 0)
                std::printf("%s: %.0f ns per tick = %.1f x %s (%.0f ns)\n", name.c_str(), ns,
                            ns / base, m_baseline.c_str(), base);
    }

private:
    std::string m_baseline;
    std::map<std::string, double> m_ns;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
