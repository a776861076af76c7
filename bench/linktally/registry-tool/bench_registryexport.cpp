// SPDX-License-Identifier: GPL-3.0-or-later
// `linktally-registry export` of a store of 20,000 and of 200,000 keys,
// each beside the import that filled the store, measured in the same run:
// an export that lists every key's subkeys from an index grows with the keys
// as the import does. The keys sit in groups of 1,000 below one key, each
// with a text and a number value.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWaitMs = 30 * 60 * 1000;

void writeRegFile(const QString& path, int keys) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("can't write %s", qPrintable(path));
    out.write("Windows Registry Editor Version 5.00\r\n\r\n");
    for (int n = 0; n < keys; ++n)
        out.write(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Bench\\Group%1\\Key%2]\r\n"
                                 "\"Value\"=\"text %3\"\r\n\"Count\"=dword:%4\r\n\r\n")
                      .arg(n / 1000, 4, 10, QLatin1Char('0'))
                      .arg(n, 6, 10, QLatin1Char('0'))
                      .arg(n)
                      .arg(n, 8, 16, QLatin1Char('0'))
                      .toLatin1());
}

// Seconds the registry tool takes for one command; -1 when it fails.
double toolSeconds(const QString& home, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), home);
    tool.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    tool.start(QStringLiteral(LINKTALLY_REGISTRY), arguments);
    if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void exportAgainstImport(benchmark::State& state) {
    const int keys = int(state.range(0));
    QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("keys.reg"));
    writeRegFile(input, keys);
    for (auto _ : state) {
        QTemporaryDir home;
        const double import = toolSeconds(home.path(), {QStringLiteral("import"), input});
        const double exported = toolSeconds(
            home.path(), {QStringLiteral("export"), work.filePath(QStringLiteral("out.reg"))});
        if (import < 0 || exported < 0) {
            state.SkipWithError("linktally-registry failed");
            return;
        }
        state.counters["keys"] = keys;
        state.counters["import_s"] = import;
        state.counters["export_s"] = exported;
        state.counters["export_vs_import"] = exported / import;
    }
}
BENCHMARK(exportAgainstImport)
    ->Arg(20'000)
    ->Arg(200'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
