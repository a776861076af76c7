// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "ExportCommand.h"
#include "LinktallyLog.h"
#include "LogView.h"
#include "MonthProjection.h"
#include "ProgramCommandLine.h"
#include "StatisticsFigures.h"
#include "SummaryText.h"
#include "Translations.h"
#include "ViewerSettings.h"

#include <QCommandLineParser>

namespace {

// Exit status when the summary cannot be written to out; the other non-zero statuses come from
// showFiltered and reportBadArguments as they are.
constexpr int kFailure = 1;

// The --report value must match one of the three words exactly, case included; any other text, the
// empty one too, gives nothing and read() turns that into its message.
std::optional<LogSummary::Period> periodNamed(const QString& name) {
    if (name == u"daily")
        return LogSummary::Period::Daily;
    if (name == u"monthly")
        return LogSummary::Period::Monthly;
    if (name == u"weekday")
        return LogSummary::Period::Weekday;
    return std::nullopt;
}

std::optional<ReportCommand::Form> formNamed(const QString& name) {
    if (name == u"text")
        return ReportCommand::Form::Text;
    if (name == u"json")
        return ReportCommand::Form::Json;
    if (name == u"csv")
        return ReportCommand::Form::Csv;
    return std::nullopt;
}

// JSON and CSV come from the summary alone; only the text form of a monthly report gets the
// month's projection and the free-time line.
QByteArray summaryBytes(const ReportCommand::Request& request, const LogSummary& summary,
                        const LogView& view) {
    switch (request.form) {
    case ReportCommand::Form::Json:
        return SummaryText::json(summary);
    case ReportCommand::Form::Csv:
        return SummaryText::csv(summary);
    case ReportCommand::Form::Text:
        break;
    }
    if (request.period != LogSummary::Period::Monthly)
        return SummaryText::text(summary, view);
    // The projection is built without free hours, so only its so-far and pace figures are used
    // here; request.now decides which month they describe.
    const MonthProjection projection(MonthProjection::usagesOf(view), request.now);
    QByteArray text = SummaryText::text(summary, view, &projection);
    // The free-time line follows the same test as the projection's line in the table, and its
    // Fixed words keep it in English whatever the user's language, so scripts read the same text.
    if (projection.hasUsage())
        text += QStringLiteral("Free time runs out: %1\n")
                    .arg(StatisticsFigures::freeTimeRunsOut(view, request.now,
                                                            &ViewerSettings::freeTimePerMonth,
                                                            StatisticsFigures::Words::Fixed))
                    .toUtf8();
    return text;
}

} // namespace

// The option takes a value shown as daily|monthly|weekday; the format, filter and log options are
// left to the ExportCommand and only read here.
ReportCommand::ReportCommand(QCommandLineParser& parser, const ExportCommand& exportCommand)
    : m_export(exportCommand)
    , m_report(
          QStringLiteral("report"),
          Translations::text(
              "ReportCommand",
              QT_TRANSLATE_NOOP("ReportCommand",
                                "Add up the log entries by day, by month or by weekday and write "
                                "the summary to standard output, without opening a window. The "
                                "export's filters and --format text, json or csv apply.")),
          QStringLiteral("daily|monthly|weekday")) {
    parser.addOption(m_report);
}

bool ReportCommand::requested(const QCommandLineParser& parser) const {
    return parser.isSet(m_report);
}

// Checks run in this order: period, then the format (text when none is given), then options meant
// only for the export, then the filter; the first that fails sets error and ends the read.
std::optional<ReportCommand::Request> ReportCommand::read(const QCommandLineParser& parser,
                                                          QString& error) const {
    Request request;
    const std::optional<LogSummary::Period> period = periodNamed(parser.value(m_report));
    if (!period) {
        error = tr("--report: '%1' is not daily, monthly or weekday").arg(parser.value(m_report));
        return std::nullopt;
    }
    request.period = *period;
    const QString formName = m_export.format(parser, QStringLiteral("text"));
    const std::optional<Form> form = formNamed(formName);
    if (!form) {
        error = tr("--format: '%1' is not text, json or csv with --report").arg(formName);
        return std::nullopt;
    }
    request.form = *form;
    if (const QString option = m_export.exportOnlyOption(parser); !option.isEmpty()) {
        error = tr("--%1 goes with --export, not with --report").arg(option);
        return std::nullopt;
    }
    // readFilter writes its own message to error when it fails.
    std::optional<LogFilter> filter = m_export.readFilter(parser, error);
    if (!filter)
        return std::nullopt;
    request.filter = *filter;
    // logPath also sets logNamed through its reference, so a --log file that is missing is refused
    // later by showFiltered.
    request.logPath = m_export.logPath(parser, request.logNamed);
    return request;
}

// Amounts are shown with the first profile's currency symbol; a non-zero status from showFiltered
// (a missing named log, for one) is returned before anything is written to out.
int ReportCommand::run(const Request& request, std::FILE* out, std::FILE* err) {
    LinktallyLog log(request.logPath);
    LogView view(log, ViewerSettings::firstProfileCurrencySymbol());
    if (const int status = ExportCommand::showFiltered(view, request.logNamed, request.filter,
                                                       LogOrder::OldestFirst, err))
        return status;
    const LogSummary summary(view, request.period);
    const QByteArray bytes = summaryBytes(request, summary, view);
    // A short write and a failed flush both count as failure, so an error on out is noticed before
    // 0 is returned.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) != size_t(bytes.size()) ||
        std::fflush(out) != 0) {
        std::fprintf(err, "tallyscope: %s\n",
                     qUtf8Printable(ExportCommand::tr("cannot write to standard output")));
        return kFailure;
    }
    // Undated entries are counted on err after the summary is written; they do not change the exit
    // status.
    if (const qsizetype undated = summary.undated())
        std::fprintf(
            err, "tallyscope: %s\n",
            qUtf8Printable(
                undated == 1
                    ? tr("1 entry left out: its date could not be read")
                    : tr("%1 entries left out: their date could not be read").arg(undated)));
    return 0;
}

int ReportCommand::run(const QCommandLineParser& parser, std::FILE* out, std::FILE* err) const {
    QString error;
    std::optional<Request> request = read(parser, error);
    if (!request)
        return ProgramCommandLine::reportBadArguments(QStringLiteral("tallyscope"), error, err);
    // now is set only here, after read(), so a caller of the static run can give a fixed time and
    // get the same projection each time.
    request->now = QDateTime::currentDateTime();
    return run(*request, out, err);
}
