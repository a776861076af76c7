// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCommand.h"

#include "LinktallyLog.h"
#include "LogView.h"
#include "ProgramCommandLine.h"
#include "RegularFile.h"
#include "Translations.h"
#include "ViewerSettings.h"
#include "ViewerText.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

namespace {

// Returned when the view refuses a date filter. kFailure is returned when the log can't be read or
// the output can't be written.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

// An option that takes a value; valueName is the placeholder that --help shows after the option.
QCommandLineOption valueOption(const QString& name, const QString& description,
                               const QString& valueName) {
    return QCommandLineOption(name, description, valueName);
}

// Built before the application object exists, for --help.
QString helpText(const char* text) {
    // Looked up in the ExportCommand context, the same context that the QT_TRANSLATE_NOOP markers
    // in the constructor give.
    return Translations::text("ExportCommand", text);
}

// Each message is one line after the program name. qPrintable converts it to the local 8-bit
// encoding for stdio.
void report(std::FILE* err, const QString& message) {
    std::fprintf(err, "tallyscope: %s\n", qPrintable(message));
}

// An amount of money: digits with a point, the currency symbol allowed.
bool isAmount(const QString& text, const QString& currencySymbol) {
    // Every occurrence of the symbol is removed, before or after the digits, so "$2.50" and
    // "2.50$" both pass when the symbol is "$". An empty symbol leaves the text as it is.
    QString number = text;
    if (!currencySymbol.isEmpty())
        number.remove(currencySymbol);
    // Accepts an optional plus sign, then digits with an optional point and fraction ("12", "12.",
    // "12.5") or a point with digits (".5"). Blanks around the number are allowed; a minus sign or
    // a decimal comma is not.
    static const QRegularExpression amount(
        QStringLiteral("^\\s*\\+?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return amount.match(number).hasMatch();
}

// Why the log can't be read; nothing when it can (a missing log.dat in the
// data folder is an empty log, as in the window). A FIFO is refused at
// once rather than waited on.
std::optional<QString> unreadableLog(const QString& path, bool named) {
    QFile file;
    QString why;
    // For NotRegular and Failed, the message uses the reason that openForReading left in why.
    switch (RegularFile::openForReading(file, path, &why)) {
    case RegularFile::Opened::Yes:
        return std::nullopt;
    case RegularFile::Opened::Missing:
        // A default log.dat that is missing reads as an empty log. A path given with --log must
        // exist.
        if (!named)
            return std::nullopt;
        why = QCoreApplication::translate("ExportCommand", "no such file");
        break;
    case RegularFile::Opened::NotRegular:
    case RegularFile::Opened::Failed:
        break;
    }
    // For example "cannot read the log /tmp/x.dat: no such file".
    return QCoreApplication::translate("ExportCommand", "cannot read the log %1: %2")
        .arg(path, why);
}

// The QFile wraps out without taking it over, so out stays open for the caller. Because the QFile
// is unbuffered it holds no data of its own, and the fflush then pushes out whatever stdio still
// holds. A failed open, write or flush gives false.
bool writeToStream(std::FILE* out, const LogView& view, const ExportText::Options& options) {
    QFile stream;
    return stream.open(out, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::DontCloseHandle) &&
           ExportText::write(view, options, stream) && std::fflush(out) == 0;
}

} // namespace

// Each option is built here with its description translated at once, which works before the
// application object exists. The flag options (totals, comments, no-successful, no-failed,
// reverse) take no value.
ExportCommand::ExportCommand(QCommandLineParser& parser)
    : m_export(valueOption(
          QStringLiteral("export"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Export the log entries to <file> (- for standard output) and end, "
                               "without opening a window. The options below choose what is "
                               "exported.")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "file"))))
    , m_format(valueOption(
          QStringLiteral("format"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Layout of the export: human (default), comma or tab (delimited "
                               "lines) or csv (RFC 4180, for spreadsheets). Of the "
                               "report: text (default), json or csv.")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "form"))))
    , m_totals(QStringLiteral("totals"),
               helpText(QT_TRANSLATE_NOOP("ExportCommand",
                                          "Start with the total time and cost (human layout only: "
                                          "refused with comma, tab or csv).")))
    , m_comments(QStringLiteral("comments"),
                 helpText(QT_TRANSLATE_NOOP("ExportCommand", "Include the comments.")))
    , m_profile(valueOption(
          QStringLiteral("profile"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Only entries of this profile (any letter case; Any or All: every "
                               "profile).")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "name"))))
    , m_connection(valueOption(
          QStringLiteral("connection"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Only entries of this connection (any letter case; Any or All: "
                               "every connection).")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "name"))))
    , m_after(valueOption(
          QStringLiteral("after"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Only entries started on or after this date (yyyy-mm-dd or the "
                               "system's short date).")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "date"))))
    , m_before(valueOption(QStringLiteral("before"),
                           helpText(QT_TRANSLATE_NOOP(
                               "ExportCommand", "Only entries started on or before this date.")),
                           helpText(QT_TRANSLATE_NOOP("ExportCommand", "date"))))
    , m_costOver(valueOption(
          QStringLiteral("cost-over"),
          helpText(QT_TRANSLATE_NOOP(
              "ExportCommand", "Only entries costing more than this amount (a point as decimal "
                               "separator).")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "amount"))))
    , m_noSuccessful(QStringLiteral("no-successful"),
                     helpText(QT_TRANSLATE_NOOP("ExportCommand", "Leave out successful dials.")))
    , m_noFailed(QStringLiteral("no-failed"),
                 helpText(QT_TRANSLATE_NOOP("ExportCommand", "Leave out failed dials.")))
    , m_reverse(QStringLiteral("reverse"),
                helpText(QT_TRANSLATE_NOOP(
                    "ExportCommand",
                    "Newest entry first (default: oldest first, the order of the log).")))
    , m_log(valueOption(
          QStringLiteral("log"),
          helpText(QT_TRANSLATE_NOOP("ExportCommand",
                                     "Read this log file instead of log.dat in the data folder.")),
          helpText(QT_TRANSLATE_NOOP("ExportCommand", "path")))) {
    // --help lists the options in the order they are added here.
    for (const QCommandLineOption* option :
         {&m_export, &m_format, &m_totals, &m_comments, &m_profile, &m_connection, &m_after,
          &m_before, &m_costOver, &m_noSuccessful, &m_noFailed, &m_reverse, &m_log})
        parser.addOption(*option);
}

// Only --export decides whether an export runs. The other options are checked by strayOption() or
// read().
bool ExportCommand::requested(const QCommandLineParser& parser) const {
    return parser.isSet(m_export);
}

// Checks the options in member order and returns the first name of the first one set, for example
// "format".
QString ExportCommand::strayOption(const QCommandLineParser& parser) const {
    // --reverse alone is the toolkit's right-to-left option and stays its own.
    for (const QCommandLineOption* option :
         {&m_format, &m_totals, &m_comments, &m_profile, &m_connection, &m_after, &m_before,
          &m_costOver, &m_noSuccessful, &m_noFailed, &m_log})
        if (parser.isSet(*option))
            return option->names().first();
    // Empty when none of them is set.
    return {};
}

// Checks the output, then the format and totals, then the filters, and stops at the first problem,
// with its message left in error. On success error is not touched.
std::optional<ExportCommand::Request> ExportCommand::read(const QCommandLineParser& parser,
                                                          QString& error) const {
    Request request;
    request.output = parser.value(m_export);
    // An empty value, as in --export=, is refused here.
    if (request.output.isEmpty()) {
        error = tr("--export needs a file name (- for standard output)");
        return std::nullopt;
    }

    // Without --format the layout is human. The value is compared exactly, so "CSV" is refused.
    const QString format = this->format(parser, QStringLiteral("human"));
    if (format == u"human")
        request.options.layout = ExportText::Layout::Human;
    else if (format == u"comma" || format == u"tab") {
        request.options.layout = ExportText::Layout::Machine;
        request.options.delimiter =
            format == u"comma" ? ExportText::Delimiter::Comma : ExportText::Delimiter::Tab;
    } else if (format == u"csv") {
        request.options.layout = ExportText::Layout::Csv;
    } else {
        error = tr("--format: '%1' is not human, comma, tab or csv").arg(format);
        return std::nullopt;
    }
    // Delimited lines are for other programs: a totals line would be read as an entry.
    if (parser.isSet(m_totals) && request.options.layout != ExportText::Layout::Human) {
        error = tr("--totals goes with --format human only, not with --format %1").arg(format);
        return std::nullopt;
    }
    request.options.totals = parser.isSet(m_totals);
    request.options.comments = parser.isSet(m_comments);

    // The filter is read after the format, so a bad --format is reported before a bad date or
    // amount.
    std::optional<LogFilter> filter = readFilter(parser, error);
    if (!filter)
        return std::nullopt;
    request.filter = *filter;
    // --reverse is read here even though strayOption() leaves it out.
    request.order = parser.isSet(m_reverse) ? LogOrder::NewestFirst : LogOrder::OldestFirst;
    // Sets logNamed as well; showFiltered() needs it to tell a missing default log from a missing
    // named one.
    request.logPath = logPath(parser, request.logNamed);
    return request;
}

// Options not given keep LogFilter's defaults. The dates and the amount are stored as the text
// given and are only checked here.
std::optional<LogFilter> ExportCommand::readFilter(const QCommandLineParser& parser,
                                                   QString& error) const {
    LogFilter filter;
    if (parser.isSet(m_profile))
        filter.profile = parser.value(m_profile);
    if (parser.isSet(m_connection))
        filter.connection = parser.value(m_connection);
    // One loop serves both date options: each tuple pairs the option with the flag and the text
    // that it sets in the filter.
    for (auto [option, ticked, text] :
         {std::tuple{&m_after, &filter.afterTicked, &filter.after},
          std::tuple{&m_before, &filter.beforeTicked, &filter.before}}) {
        if (!parser.isSet(*option))
            continue;
        *ticked = true;
        *text = parser.value(*option);
        // A text that does not parse, such as "--after tomorrow", ends the read. The text is
        // stored before the check, but on failure the filter is discarded.
        if (!ViewerText::parseDate(*text)) {
            // The accepted local form is shown as the system's short date format in lower case.
            error = tr("--%1: '%2' is not a date (yyyy-mm-dd or %3)")
                        .arg(option->names().first(), *text, ViewerText::dateFormat().toLower());
            return std::nullopt;
        }
    }
    if (parser.isSet(m_costOver)) {
        filter.cost = parser.value(m_costOver);
        // Uses the first profile's currency symbol, the same symbol that run() gives the view.
        if (!isAmount(filter.cost, ViewerSettings::firstProfileCurrencySymbol())) {
            error = tr("--cost-over: '%1' is not an amount").arg(filter.cost);
            return std::nullopt;
        }
    }
    filter.showSuccessful = !parser.isSet(m_noSuccessful);
    filter.showFailed = !parser.isSet(m_noFailed);
    // Both flags together would filter out every entry, so the pair is refused as a bad argument.
    if (!filter.showSuccessful && !filter.showFailed) {
        error = tr("--no-successful and --no-failed together leave nothing to export");
        return std::nullopt;
    }
    return filter;
}

// The default is left to the caller because the report shares this method and falls back to a
// different format.
QString ExportCommand::format(const QCommandLineParser& parser, const QString& fallback) const {
    return parser.isSet(m_format) ? parser.value(m_format) : fallback;
}

QString ExportCommand::logPath(const QCommandLineParser& parser, bool& named) const {
    named = parser.isSet(m_log);
    return named ? parser.value(m_log) : LinktallyLog::defaultLogPath();
}

QString ExportCommand::exportOnlyOption(const QCommandLineParser& parser) const {
    for (const QCommandLineOption* option : {&m_totals, &m_comments, &m_reverse})
        if (parser.isSet(*option))
            return option->names().first();
    return {};
}

// The log is checked before displayLog(), so an unreadable file gives its path and reason rather
// than an empty export.
int ExportCommand::showFiltered(LogView& view, bool logNamed, const LogFilter& filter,
                                LogOrder order, std::FILE* err) {
    // Uses the path the view's log was built with.
    if (const std::optional<QString> problem = unreadableLog(view.log().logPath(), logNamed)) {
        report(err, *problem);
        return kFailure;
    }
    // Any result other than Done is taken as a date filter that yields no date. This is a usage
    // error, status 2, rather than a failure.
    if (view.displayLog(filter, order) != LogView::Refresh::Done) {
        report(err, tr("a date filter holds no date"));
        return kUsageError;
    }
    return 0;
}

// The status is 0 on success. Any failure in loading, filtering or writing is reported on err and
// ends the run with a nonzero status.
int ExportCommand::run(const Request& request, std::FILE* out, std::FILE* err) {
    LinktallyLog log(request.logPath);
    LogView view(log, ViewerSettings::firstProfileCurrencySymbol());
    if (const int status = showFiltered(view, request.logNamed, request.filter, request.order, err))
        return status;
    // "-" writes to out; any other name goes through ExportText::save().
    if (request.output == u"-") {
        if (writeToStream(out, view, request.options))
            return 0;
        report(err, tr("cannot write to standard output"));
        return kFailure;
    }
    // save() gives nothing on success and the reason on failure.
    if (const std::optional<QString> failure =
            ExportText::save(request.output, view, request.options)) {
        report(err, tr("cannot write %1: %2").arg(request.output, *failure));
        return kFailure;
    }
    return 0;
}

// An argument that makes no sense goes to reportBadArguments(), whose result becomes the exit
// status. No log is read in that case.
int ExportCommand::run(const QCommandLineParser& parser, std::FILE* out, std::FILE* err) const {
    QString error;
    const std::optional<Request> request = read(parser, error);
    if (!request) {
        return ProgramCommandLine::reportBadArguments(QStringLiteral("tallyscope"), error, err);
    }
    return run(*request, out, err);
}
