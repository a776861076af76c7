#include "Dialogs.h"
#include "ExportCommand.h"
#include "RegistryStore.h"
#include "frmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Options that QApplication itself takes; they are accepted and left to it.
// Its -reverse is declared with the export options.
void acceptToolkitOptions(QCommandLineParser& parser) {
    const char* withValue[] = {"platform",        "platformpluginpath",
                               "platformtheme",   "plugin",
                               "style",           "stylesheet",
                               "qwindowgeometry", "qwindowtitle",
                               "qwindowicon",     "display",
                               "geometry",        "title",
                               "session",         "name"};
    const char* flags[] = {"widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QStringList arguments(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The settings store is shared with linktally; a damaged file or another
// program's database is reported (details on standard error) and left alone.
QString storeProblem() {
    const RegistryStore& store = RegistryStore::current();
    if (store.healthError().isEmpty())
        return {};
    std::fprintf(stderr, "tallyscope: %s\n", qUtf8Printable(store.healthError()));
    if (!store.healthDetails().isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(store.healthDetails()));
    return store.healthError();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("tallyscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LINKTALLY_VERSION));

    // Read before any window system is needed, so --help works anywhere.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Linktally log viewer: lists, filters and edits the log of "
                       "connections kept by linktally. With --export it writes the "
                       "log entries to a file instead, without a window."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const ExportCommand exportCommand(parser);
    acceptToolkitOptions(parser);
    if (!parser.parse(arguments(argc, argv))) {
        std::fprintf(stderr, "tallyscope: %s\nTry 'tallyscope --help'.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // No application object exists yet to name the program.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("tallyscope"));
        text.remove(QRegularExpression(QStringLiteral("\n *--help-all[^\n]*")));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("tallyscope %s\n", LINKTALLY_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tallyscope: unexpected argument '%s'\nTry 'tallyscope --help'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }

    if (exportCommand.requested(parser)) {
        // No window and no display: the export runs in scripts and over ssh.
        QCoreApplication app(argc, argv);
        if (!storeProblem().isEmpty())
            return 1;
        return exportCommand.run(parser, stdout, stderr);
    }
    if (const QString stray = exportCommand.strayOption(parser); !stray.isEmpty()) {
        std::fprintf(stderr, "tallyscope: --%s needs --export\nTry 'tallyscope --help'.\n",
                     qPrintable(stray));
        return 2;
    }

    QApplication app(argc, argv);
    Dialogs::setProgramTitle(QStringLiteral("Tallyscope"));
    if (const QString problem = storeProblem(); !problem.isEmpty()) {
        Dialogs::message(nullptr, problem, QMessageBox::Critical);
        return 1;
    }
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
