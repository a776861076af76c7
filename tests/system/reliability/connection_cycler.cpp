// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the meter through short connections on a scripted line and a fast
// fake clock, appending one record per connection to log.dat in the data
// folder (LINKTALLY_HOME) with the real log writer, as linktally does.
// Connection n is on the entry "line n" and lasts n % 90 + 2 seconds.
// Once a record is written, "logged n" goes to standard output, so a test
// that kills the program knows which records were complete.
//
//   connection-cycler FIRST [COUNT [PAUSE_US]]
// COUNT 0 or absent: until killed; PAUSE_US: a pause after each connection.
#include "ConnectionScript.h"
#include "FakeClock.h"
#include "LogWriter.h"
#include "Meter.h"
#include "ScriptedLine.h"
#include "ScriptedPrompts.h"
#include "Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kExitLogFailed = 3;

void say(int n) {
    const QByteArray line = "logged " + QByteArray::number(n) + '\n';
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
        std::_Exit(4);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: connection-cycler FIRST [COUNT [PAUSE_US]]\n", stderr);
        return 2;
    }
    const int first = std::atoi(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    const int pauseUs = argc > 3 ? std::atoi(argv[3]) : 0;

    ProfileSettings settings = ConnectionScript::settings();
    Settings store(QStringLiteral("Default"));
    FakeClock clock;
    ScriptedLine line;
    ScriptedPrompts prompts; // nothing is asked; a message means the record was not written
    LogWriter log;
    Meter meter(settings, store, clock, line, prompts, log);
    const QString rate = meter.display().rateInUse;
    const auto tick = [&](double seconds) {
        clock.advance(seconds);
        meter.fastTick(rate);
    };

    for (int n = first; count <= 0 || n < first + count; ++n) {
        const QString entry = ConnectionScript::entryName(n);
        line.dialling(entry);
        tick(0.5); // timing starts while dialling
        line.connected(entry);
        tick(1);
        line.idle();
        tick(ConnectionScript::duration(n) - 1); // ends, and the record is written
        if (!prompts.shown.isEmpty()) {
            std::fprintf(stderr, "connection-cycler: %s\n",
                         qUtf8Printable(prompts.shown.join(u'\n')));
            return kExitLogFailed;
        }
        say(n);
        if (pauseUs > 0)
            ::usleep(useconds_t(pauseUs));
    }
    return 0;
}
