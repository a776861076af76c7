// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExportText.h"
#include "LogFilter.h"
#include "LogView.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <optional>

class QCommandLineParser;

// The export for scripts: tallyscope --export FILE [options] writes the
// entries that the viewer window would show under the same filters, in the
// same layouts, without any window.
class ExportCommand {
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)

public:
    // Everything one export needs, read from the command line.
    struct Request {
        QString output; // "-" for standard output
        QString logPath;
        bool logNamed = false; // --log given: the file must exist
        ExportText::Options options;
        LogFilter filter;
        LogOrder order = LogOrder::OldestFirst;
    };

    // Adds the export options to the parser, so that --help lists them.
    explicit ExportCommand(QCommandLineParser& parser);

    bool requested(const QCommandLineParser& parser) const;
    // The name of an export option given without --export; empty when none.
    QString strayOption(const QCommandLineParser& parser) const;

    // The request, or the message of the first option that makes no sense.
    std::optional<Request> read(const QCommandLineParser& parser, QString& error) const;

    // The parts the report shares with the export.
    // The filter options; nothing, and the message, when one makes no sense.
    std::optional<LogFilter> readFilter(const QCommandLineParser& parser, QString& error) const;
    // The --format value, or the fallback when it is not given.
    QString format(const QCommandLineParser& parser, const QString& fallback) const;
    // The log --log names, or log.dat in the data folder; named: --log given.
    QString logPath(const QCommandLineParser& parser, bool& named) const;
    // The name of a given option that only the export knows; empty when none.
    QString exportOnlyOption(const QCommandLineParser& parser) const;
    // Loads the view's log and shows it under the filter: 0, or the exit
    // status once the message is on err. A missing log.dat that was not
    // named is an empty log.
    static int showFiltered(LogView& view, bool logNamed, const LogFilter& filter, LogOrder order,
                            std::FILE* err);

    // Reads the log, filters, formats and writes; on failure the message
    // goes to err and the output file is left as it was. The exit status.
    static int run(const Request& request, std::FILE* out, std::FILE* err);
    // read() and run() in one step.
    int run(const QCommandLineParser& parser, std::FILE* out, std::FILE* err) const;

private:
    QCommandLineOption m_export;
    QCommandLineOption m_format;
    QCommandLineOption m_totals;
    QCommandLineOption m_comments;
    QCommandLineOption m_profile;
    QCommandLineOption m_connection;
    QCommandLineOption m_after;
    QCommandLineOption m_before;
    QCommandLineOption m_costOver;
    QCommandLineOption m_noSuccessful;
    QCommandLineOption m_noFailed;
    QCommandLineOption m_reverse;
    QCommandLineOption m_log;
};
