// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryTool.h"

#include "EnvironmentHelp.h"
#include "ProgramCommandLine.h"
#include "RegFileExporter.h"
#include "RegFileImporter.h"
#include "RegistryNames.h"
#include "RegistryStore.h"
#include "ValueArguments.h"
#include "WholeFileWriter.h"

namespace {

// Prefixes every report() line and names the program in the help and version text.
const QString kProgram = QStringLiteral("linktally-registry");

// Lets export tell a lone KEY word apart from a FILE name.
bool isKeyName(const QString& word) {
    return RegKeyPath::parse(word).has_value();
}

} // namespace

// QFile wrappers over the process streams, so all output is written as bytes through write().
RegistryTool::RegistryTool() {
    m_stdout.open(stdout, QIODevice::WriteOnly);
    m_stderr.open(stderr, QIODevice::WriteOnly);
}

// Each paragraph ends in a newline, so joining them with another newline leaves one blank line
// between paragraphs. The environment section and the manual pointer follow the last one.
QString RegistryTool::usage() {
    // Paragraph by paragraph, each lined up in columns as the program prints it.
    const QStringList paragraphs = {
        tr("Usage: linktally-registry COMMAND [ARGUMENTS]\n"
           "\n"
           "Reads and changes the Linktally settings store: registry.db in the data\n"
           "folder, $LINKTALLY_HOME, else $XDG_DATA_HOME/linktally, else\n"
           "~/.local/share/linktally.\n"),
        tr("Commands:\n"
           "  export [FILE|-] [KEY]    Write KEY and everything below it (default: both\n"
           "                           roots, everything) as a \"Windows Registry Editor\n"
           "                           Version 5.00\" file to FILE, or to standard output\n"
           "                           when FILE is - or left out. A single word that\n"
           "                           names a key is taken as KEY.\n"
           "  import FILE|-            Apply a REGEDIT4 or Version 5.00 .reg file: all of\n"
           "                           it, or nothing when a line is malformed.\n"
           "  set KEY NAME VALUE... [--type TYPE]\n"
           "                           Set a value, creating KEY when missing. TYPE is\n"
           "                           sz (default), expand_sz, multi_sz (items as several\n"
           "                           VALUEs or as lines of one), dword (decimal or 0x hex)\n"
           "                           or binary (hex bytes, e.g. 01,ff). NAME \"\" or @ is\n"
           "                           the key's default value.\n"
           "  delete KEY [NAME]        Delete the value NAME of KEY, or without NAME the key\n"
           "                           and everything below it.\n"),
        tr("KEY is a root and a path, e.g. HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally;\n"
           "HKLM and HKCU abbreviate the roots.\n"),
        tr("Options:\n"
           "  --type TYPE              The type of the value of \"set\".\n"
           "  -h, --help               Show this help.\n"
           "  -v, --version            Show the version.\n"),
        tr("Exit status: 0 done, 1 failed (nothing changed), 2 bad arguments.\n")};
    return paragraphs.join(u'\n') + EnvironmentHelp::section(EnvironmentHelp::dataFolder()) +
           EnvironmentHelp::manualPointer(kProgram);
}

int RegistryTool::run(const ToolArguments& arguments) {
    // Help and version end the run before any command is looked at.
    if (arguments.help) {
        m_stdout.write(usage().toUtf8());
        return Success;
    }
    if (arguments.version) {
        m_stdout.write(ProgramCommandLine::versionText(kProgram).toUtf8());
        return Success;
    }
    if (!arguments.error.isEmpty())
        return badArguments(arguments.error);
    // typeGiven tells an explicit --type apart from the default, so even "--type sz" is refused on
    // a command other than set.
    if (arguments.typeGiven && arguments.command != u"set")
        return badArguments(tr("--type belongs to \"set\""));
    if (arguments.command == u"export")
        return exportKeys(arguments.words);
    if (arguments.command == u"import")
        return importFile(arguments.words);
    if (arguments.command == u"set")
        return setValue(arguments);
    if (arguments.command == u"delete")
        return deleteKeyOrValue(arguments.words);
    // An empty command is reported only when the line had no parse error.
    if (arguments.command.isEmpty())
        return badArguments(tr("a command is missing"));
    return badArguments(tr("unknown command \"%1\"").arg(arguments.command));
}

int RegistryTool::exportKeys(const QStringList& words) {
    if (words.size() > 2)
        return badArguments(tr("export takes at most FILE and KEY"));
    // With one word that parses as a key, that word is the KEY and output goes to standard output;
    // otherwise the first word is the FILE. So "export HKCU\Software" writes that key to stdout,
    // while "export out.reg" writes to out.reg.
    const bool onlyKey = words.size() == 1 && isKeyName(words.first());
    const QString fileName = words.isEmpty() || onlyKey ? QStringLiteral("-") : words.first();
    QList<RegKeyPath> trees;
    // KEY is always the last word and may be a bare root, because mayBeRoot is true here. Without
    // a KEY, trees stays empty.
    if (onlyKey || words.size() == 2) {
        const auto key = keyArgument(words.last(), true);
        // keyArgument has already printed the problem, so only the exit code is returned.
        if (!key)
            return BadArguments;
        trees.append(*key);
    }
    // Export opens the store with forWriting false, so a read-only store still works.
    RegistryStore* store = openStore(false);
    if (!store)
        return Failure;
    RegFileExporter exporter(*store);
    const std::optional<QString> text = exporter.exportText(trees);
    if (!text)
        return report(exporter.errorString());
    // writeOutput reports file errors itself.
    return writeOutput(fileName, text->toUtf8()) ? Success : Failure;
}

int RegistryTool::importFile(const QStringList& words) {
    // Exactly one word is accepted: a FILE name, or - for standard input.
    if (words.size() != 1)
        return badArguments(tr("import takes one FILE"));
    // The store must be writable before any input is read.
    RegistryStore* store = openStore(true);
    if (!store)
        return Failure;
    RegFileImporter importer(*store);
    bool imported = false;
    if (words.first() == u"-") {
        QFile in;
        // stdin is wrapped in a QFile so the importer reads it like a file, and its messages name
        // it "(standard input)".
        in.open(stdin, QIODevice::ReadOnly);
        imported = importer.importFrom(in, tr("(standard input)"));
    } else {
        imported = importer.importFile(words.first());
    }
    if (imported)
        return Success;
    // The importer's own message is printed as it stands, without the program-name prefix that
    // report() adds.
    m_stderr.write(importer.errorString().toUtf8() + '\n');
    return Failure;
}

int RegistryTool::setValue(const ToolArguments& arguments) {
    const QStringList& words = arguments.words;
    // Needs KEY, NAME and at least one VALUE; multi_sz may take more than one.
    if (words.size() < 3)
        return badArguments(tr("set takes KEY, NAME and VALUE"));
    // arguments.type is sz unless --type was given.
    const std::optional<qint32> type = ValueArguments::typeCode(arguments.type);
    if (!type)
        return badArguments(
            tr("unknown type \"%1\" (%2)").arg(arguments.type, ValueArguments::typeNames()));
    // mayBeRoot is false, so values can't be set on a bare root.
    const auto key = keyArgument(words[0], false);
    if (!key)
        return BadArguments;
    // @ names the key's default value, and so does an empty NAME.
    const QString name = words[1] == u"@" ? QString() : words[1];
    if (const QString problem = RegistryNames::valueNameProblem(name); !problem.isEmpty())
        return badArguments(problem);
    // Every argument check, encoding included, finishes before the store is opened, so a bad line
    // exits with 2 without touching the store.
    ValueArguments values;
    const std::optional<QByteArray> data = values.encode(*type, words.mid(2));
    if (!data)
        return badArguments(values.error());
    RegistryStore* store = openStore(true);
    if (!store)
        return Failure;
    if (store->setValue(key->root, key->path, name, *type, *data) != RegistryStore::WriteStatus::Ok)
        return report(tr("the settings store %1 can't be written").arg(store->filePath()));
    return Success;
}

int RegistryTool::deleteKeyOrValue(const QStringList& words) {
    if (words.isEmpty() || words.size() > 2)
        return badArguments(tr("delete takes KEY and perhaps NAME"));
    // One word deletes the whole key, which must lie below a root. With a NAME the key may be a
    // root, since only a value goes.
    const bool wholeKey = words.size() == 1;
    const auto key = keyArgument(words[0], !wholeKey);
    if (!key)
        return BadArguments;
    RegistryStore* store = openStore(true);
    if (!store)
        return Failure;
    const QString name = wholeKey || words[1] == u"@" ? QString() : words[1];
    // The key, and then the value, are checked first so that a missing one gets its own message
    // rather than a write status.
    if (!store->keyExists(key->root, key->path))
        return report(tr("the key %1 does not exist").arg(key->toString()));
    if (!wholeKey && !store->value(key->root, key->path, name))
        return report(tr("the key %1 has no value \"%2\"").arg(key->toString(), name));
    const auto status = wholeKey ? store->deleteKey(key->root, key->path)
                                 : store->deleteValue(key->root, key->path, name);
    if (status != RegistryStore::WriteStatus::Ok)
        return report(tr("the settings store %1 can't be written").arg(store->filePath()));
    return Success;
}

RegistryStore* RegistryTool::openStore(bool forWriting) {
    // Every command works on the one store that RegistryStore::current() returns. A health error
    // is printed with report(), and any details follow on a second stderr line.
    RegistryStore& store = RegistryStore::current();
    if (!store.healthError().isEmpty()) {
        report(store.healthError());
        if (!store.healthDetails().isEmpty())
            m_stderr.write(store.healthDetails().toUtf8() + '\n');
        return nullptr;
    }
    // Only commands that write check whether the store is writable.
    if (forWriting && !store.isWritable()) {
        report(tr("the settings store %1 can't be written (it or its folder is read-only)")
                   .arg(store.filePath()));
        return nullptr;
    }
    return &store;
}

// Problems are checked in this order: the word is not a key at all, then a root where a root isn't
// allowed, then whatever key->problem() finds. The first problem found is the one reported.
std::optional<RegKeyPath> RegistryTool::keyArgument(const QString& word, bool mayBeRoot) {
    const std::optional<RegKeyPath> key = RegKeyPath::parse(word);
    QString problem;
    if (!key)
        problem =
            tr("\"%1\" does not start with HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKLM or HKCU")
                .arg(word);
    else if (!mayBeRoot && key->isRoot())
        problem = tr("name a key below the root, e.g. %1\\Software").arg(key->toString());
    else
        problem = key->problem();
    if (problem.isEmpty())
        return key;
    // The problem is reported here, so callers only return BadArguments.
    badArguments(problem);
    return std::nullopt;
}

bool RegistryTool::writeOutput(const QString& fileName, const QByteArray& bytes) {
    if (fileName == u"-")
        return m_stdout.write(bytes) == bytes.size() && m_stdout.flush();
    // A failed export never leaves half a file in place of a good one.
    const std::optional<QString> error = WholeFileWriter::writeWhole(fileName, bytes);
    if (error)
        report(tr("%1 can't be written: %2").arg(fileName, *error));
    return !error;
}

int RegistryTool::report(const QString& message, ExitCode code) {
    // Prints one line: the program name, a colon and the message. The exit code defaults to
    // Failure (1).
    m_stderr.write(kProgram.toUtf8() + ": " + message.toUtf8() + '\n');
    return code;
}

int RegistryTool::badArguments(const QString& message) {
    // Always returns BadArguments (2), after printing the text ProgramCommandLine builds.
    m_stderr.write(ProgramCommandLine::badArgumentsText(kProgram, message).toUtf8());
    return BadArguments;
}
