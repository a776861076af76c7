// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogFilter.h"
#include "LogSummary.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <optional>

class ExportCommand;
class QCommandLineParser;

// The summaries for scripts and bars: tallyscope --report daily|monthly|
// weekday adds up the entries the export would write under the same
// filters, as a table, JSON or comma-separated values, without any window.
class ReportCommand {
    Q_DECLARE_TR_FUNCTIONS(ReportCommand)

public:
    enum class Form { Text, Json, Csv };

    struct Request {
        LogSummary::Period period = LogSummary::Period::Daily;
        Form form = Form::Text;
        LogFilter filter;
        QString logPath;
        bool logNamed = false; // --log given: the file must exist
        QDateTime now;         // the monthly table's projection is for now's month
    };

    // Adds --report to the parser; the export's options are shared.
    ReportCommand(QCommandLineParser& parser, const ExportCommand& exportCommand);

    bool requested(const QCommandLineParser& parser) const;
    // The request, or the message of the first option that makes no sense.
    std::optional<Request> read(const QCommandLineParser& parser, QString& error) const;

    // Reads the log, adds it up and writes it to out; entries left out for
    // want of a date are counted on err. The exit status.
    static int run(const Request& request, std::FILE* out, std::FILE* err);
    // read() and run() in one step, now being the system's time.
    int run(const QCommandLineParser& parser, std::FILE* out, std::FILE* err) const;

private:
    const ExportCommand& m_export;
    QCommandLineOption m_report;
};
