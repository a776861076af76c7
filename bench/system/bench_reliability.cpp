// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs cost as whole processes, each figure beside the same
// figure of a minimal Qt Widgets program measured in the same run (the
// floor: a small window and linktally's two timers doing nothing):
// - idle cost: CPU time linktally uses while it waits with no connection on
//   the machine's real /proc, in clock ticks and as the scheduler counts it
//   (the ratio), per 60 s (over LT_BENCH_IDLE_S seconds, 60 unless set), and
//   its peak memory;
// - start-up: launch to the main window first painted (offscreen, no
//   splash wait), for linktally and tallyscope;
// - tallyscope's peak memory with a log of a million entries loaded (its
//   load alone, in-process: bench_tallyscope).
// Every program runs offscreen with the probe of ShownProbe.cpp preloaded.
#include "LogFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;
// Starts of each program, taken in turn: the median of fifteen holds still
// against the odd start that waits for a core another process holds.
constexpr int kStartUps = 15;
constexpr int kLogEntries = 1'000'000;

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

double idleSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("LT_BENCH_IDLE_S", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One program under measurement, ended when the object goes.
class Measured {
public:
    Measured(const QString& program, const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SHOWN_PROBE));
        env.insert(QStringLiteral("LINKTALLY_HOME"), home);
        env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
        env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_startNs = monotonicNs();
        m_process.start(program, {});
    }
    ~Measured() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(kWaitMs))
            m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

    // Milliseconds from the launch to the main window painted; -1 when it
    // never was.
    double waitShownMs() {
        QByteArray said;
        while (!said.contains('\n') && m_process.waitForReadyRead(kWaitMs))
            said += m_process.readAllStandardOutput();
        if (!said.startsWith("shown "))
            return -1;
        return (said.mid(6).trimmed().toLongLong() - m_startNs) / 1e6;
    }

    // User and system CPU time so far (/proc/PID/stat), seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(m_process.processId()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2)); // from field 3 on
        std::string field;
        for (int i = 3; i < 14; ++i)
            fields >> field;
        long long user = 0, system = 0;
        fields >> user >> system;
        return double(user + system) / double(::sysconf(_SC_CLK_TCK));
    }

    // Time on a CPU so far, every thread's, from the scheduler
    // (/proc/PID/task/TID/schedstat, nanoseconds): far finer than the 10 ms
    // clock ticks of /proc/PID/stat, which a program near idle spends few of.
    double runSeconds() const {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_process.processId());
        double seconds = 0;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            std::ifstream schedstat(
                (tasks + u'/' + task + QStringLiteral("/schedstat")).toStdString());
            long long ns = 0;
            schedstat >> ns;
            seconds += double(ns) / 1e9;
        }
        return seconds;
    }

    double peakRssMb() const { return statusKb("VmHWM:") / 1024.0; }
    double rssMb() const { return statusKb("VmRSS:") / 1024.0; }

    // Waits until the resident memory stops growing (a load that goes on
    // after the window is up has finished).
    void waitUntilSettled() const {
        double last = -1;
        for (int i = 0; i < 600; ++i) {
            QThread::msleep(250);
            const double now = rssMb();
            if (now == last)
                return;
            last = now;
        }
    }

private:
    long statusKb(const char* field) const {
        std::ifstream status("/proc/" + std::to_string(m_process.processId()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stol(line.substr(std::strlen(field)));
        return 0;
    }

    QProcess m_process;
    qint64 m_startNs = 0;
};

// A data folder where linktally has run once: start-up then reads settings
// instead of writing them all for the first time.
bool runOnce(const QString& home) {
    Measured linktally(QStringLiteral(LINKTALLY), home);
    return linktally.waitShownMs() > 0;
}

void writeLogOfAMillion(const QString& path) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    const QString profiles[] = {QStringLiteral("Home"), QStringLiteral("Work")};
    const QString lines[] = {QStringLiteral("MyISP Dial-up"), QStringLiteral("Office ISDN"),
                             QStringLiteral("Mobile")};
    QByteArray batch;
    for (int n = 0; n < kLogEntries; ++n) {
        LogEntry e;
        e.dateStarted = 40000 + n / 200;
        e.timeStarted = (n % 86400) / 86400.0;
        e.timeFinished = ((n + 600) % 86400) / 86400.0;
        e.duration = n % 7200;
        e.cost = (n % 3000) / 1000.0;
        e.profile = profiles[n % 2];
        e.connectionName = lines[n % 3];
        e.comments = n % 5 == 0 ? QStringLiteral("called twice") : QString();
        e.failed = n % 20 == 0;
        batch += LogFormat::record(e);
        if (batch.size() > (1 << 20)) {
            out.write(batch);
            batch.clear();
        }
    }
    out.write(batch);
}

void idleCostAgainstBaseline(benchmark::State& state) {
    const double seconds = idleSeconds();
    for (auto _ : state) {
        QTemporaryDir home;
        Measured linktally(QStringLiteral(LINKTALLY), home.path());
        Measured baseline(QStringLiteral(BASELINE), home.path());
        if (linktally.waitShownMs() < 0 || baseline.waitShownMs() < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        QThread::sleep(2); // past the start-up
        const double linktallyBefore = linktally.cpuSeconds();
        const double baselineBefore = baseline.cpuSeconds();
        const double linktallyRunBefore = linktally.runSeconds();
        const double baselineRunBefore = baseline.runSeconds();
        QThread::msleep(ulong(seconds * 1000));
        const double linktallyCpu = linktally.cpuSeconds() - linktallyBefore;
        const double baselineCpu = baseline.cpuSeconds() - baselineBefore;
        const double linktallyRun = linktally.runSeconds() - linktallyRunBefore;
        const double baselineRun = baseline.runSeconds() - baselineRunBefore;
        state.counters["seconds_idle"] = seconds;
        const double ticksPer60s = double(::sysconf(_SC_CLK_TCK)) * 60 / seconds;
        state.counters["linktally_cpu_ticks_per_60s"] = linktallyCpu * ticksPer60s;
        state.counters["baseline_cpu_ticks_per_60s"] = baselineCpu * ticksPer60s;
        state.counters["linktally_cpu_percent_of_a_core"] = linktallyCpu / seconds * 100;
        state.counters["baseline_cpu_percent_of_a_core"] = baselineCpu / seconds * 100;
        // The clock tick of /proc/PID/stat (10 ms) bounds the floor from below.
        state.counters["linktally_cpu_ticks_vs_baseline"] =
            linktallyCpu / std::max(baselineCpu, 1.0 / double(::sysconf(_SC_CLK_TCK)));
        state.counters["linktally_run_ms_per_60s"] = linktallyRun * 1000 * 60 / seconds;
        state.counters["baseline_run_ms_per_60s"] = baselineRun * 1000 * 60 / seconds;
        state.counters["linktally_cpu_vs_baseline"] = linktallyRun / std::max(baselineRun, 1e-6);
        state.counters["linktally_idle_peak_rss_MB"] = linktally.peakRssMb();
        state.counters["baseline_peak_rss_MB"] = baseline.peakRssMb();
        state.counters["linktally_rss_vs_baseline"] = linktally.peakRssMb() / baseline.peakRssMb();
    }
}
BENCHMARK(idleCostAgainstBaseline)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void startUpAgainstBaseline(benchmark::State& state) {
    QTemporaryDir home;
    if (!runOnce(home.path())) {
        state.SkipWithError("linktally did not show its window");
        return;
    }
    std::vector<double> linktallyMs, tallyscopeMs, baselineMs;
    const auto launch = [&](const char* program, std::vector<double>& times) {
        Measured measured(QString::fromLocal8Bit(program), home.path());
        times.push_back(measured.waitShownMs());
    };
    for (auto _ : state) {
        launch(LINKTALLY, linktallyMs);
        launch(TALLYSCOPE, tallyscopeMs);
        launch(BASELINE, baselineMs);
    }
    const double baseline = median(baselineMs);
    state.counters["linktally_ms"] = median(linktallyMs);
    state.counters["tallyscope_ms"] = median(tallyscopeMs);
    state.counters["baseline_ms"] = baseline;
    state.counters["linktally_vs_baseline"] = median(linktallyMs) / baseline;
    state.counters["tallyscope_vs_baseline"] = median(tallyscopeMs) / baseline;
}
BENCHMARK(startUpAgainstBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStartUps)
    ->UseRealTime();

void tallyscopeMillionEntriesPeakMemory(benchmark::State& state) {
    QTemporaryDir home;
    writeLogOfAMillion(home.filePath(QString::fromLatin1(LogFormat::kFileName)));
    for (auto _ : state) {
        Measured tallyscope(QStringLiteral(TALLYSCOPE), home.path());
        Measured baseline(QStringLiteral(BASELINE), home.path());
        if (tallyscope.waitShownMs() < 0 || baseline.waitShownMs() < 0) {
            state.SkipWithError("a program did not show its window");
            return;
        }
        tallyscope.waitUntilSettled();
        state.counters["tallyscope_1M_peak_rss_MB"] = tallyscope.peakRssMb();
        state.counters["baseline_peak_rss_MB"] = baseline.peakRssMb();
        state.counters["tallyscope_vs_baseline"] = tallyscope.peakRssMb() / baseline.peakRssMb();
    }
}
BENCHMARK(tallyscopeMillionEntriesPeakMemory)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
