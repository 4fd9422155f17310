#include "commandline.h"

#include "jsonresumecli.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("resmora");

// Qt's own options, which the application object takes out of the arguments itself.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"display", true},   {"geometry", true},           {"qwindowgeometry", true}, {"title", true},
    {"qwindowtitle", true}, {"icon", true},            {"qwindowicon", true},   {"name", true},
    {"session", true},   {"style", true},              {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false}, {"nograb", false},         {"dograb", false},
};

// The Qt option that arg names ("-style", "--style", "-style=fusion"), if any.
const QtOption *qtOptionOf(const QString &arg, bool &valueAttached)
{
    if (!arg.startsWith(QLatin1Char('-')))
        return nullptr;
    QString name = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    valueAttached = eq >= 0;
    if (valueAttached)
        name.truncate(eq);
    for (const QtOption &option : QtOptions)
        if (name == QLatin1String(option.name) && (option.takesValue || !valueAttached))
            return &option;
    return nullptr;
}

QStringList withoutQtOptions(const QStringList &args)
{
    QStringList ours;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--")) {
            ours += args.mid(i);
            break;
        }
        bool valueAttached = false;
        const QtOption *option = i > 0 ? qtOptionOf(arg, valueAttached) : nullptr;
        if (!option)
            ours << arg;
        else if (option->takesValue && !valueAttached)
            ++i;
    }
    return ours;
}

// The first argument that starts with a single '-', is longer than one letter and is none of ours
// (the parser would take it for several one-letter options); empty when there is none.
QString unknownWord(const QStringList &args)
{
    static const QStringList plain = {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-v"),
                                      QStringLiteral("--version"), QStringLiteral("--desktop-start")};
    static const QStringList valued = {QStringLiteral("--export-json"), QStringLiteral("--import-json")};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--"))
            break;
        if (!arg.startsWith(QLatin1Char('-')) || arg == QStringLiteral("-") || plain.contains(arg))
            continue;
        if (valued.contains(arg)) {
            ++i; // its value
            continue;
        }
        if (valued.contains(arg.section(QLatin1Char('='), 0, 0)) && arg.contains(QLatin1Char('=')))
            continue;
        if (arg.startsWith(QStringLiteral("--")) || arg.size() <= 2)
            continue;
        return arg;
    }
    return {};
}

QString unknownWordText(const QString &word)
{
    return QStringLiteral("'%1' is not an option Resmora knows. Options start with '-'; to open a file whose name "
                          "starts with '-', give it as ./%1 or after --, as in: resmora -- %1.")
        .arg(word);
}

CommandLine failed(const QString &message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.text = ProgramName + QStringLiteral(": ") + message + QStringLiteral(" Try '") + ProgramName
                  + QStringLiteral(" --help'.");
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList &args, const QString &cwd)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Resmora writes a CV: six sections filled in on wizard pages, saved as a CV file (.RSQ) and\n"
        "built into an HTML CV. The template, the help pages and the backup file are looked for in\n"
        "the folder Resmora starts in; the template and the help pages that are not there come from\n"
        "the installed data folder. Qt's own options (-platform, -style, ...) are passed on to Qt."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and ends."));
    const QCommandLineOption desktopStart(
        QStringLiteral("desktop-start"),
        QStringLiteral("Starts in the folder Resmora inside your documents folder (made when it is "
                       "missing) instead of the current folder, as the desktop menu starts it."));
    const QCommandLineOption exportJson(
        QStringLiteral("export-json"),
        QStringLiteral("Writes the CV file as a JSON Resume to OUT.json, or to standard output when "
                       "OUT.json is left out, and ends: resmora --export-json CV.RSQ [OUT.json]"),
        QStringLiteral("CV.RSQ"));
    const QCommandLineOption importJson(
        QStringLiteral("import-json"),
        QStringLiteral("Writes the JSON Resume as the CV file OUT.RSQ and ends: "
                       "resmora --import-json IN.json OUT.RSQ"),
        QStringLiteral("IN.json"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(desktopStart);
    parser.addOption(exportJson);
    parser.addOption(importJson);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A CV file to open at start-up."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(withoutQtOptions(args))) {
        // The parser names the letters of "-x.RSQ" one by one; the user needs the word back and how
        // to give a file whose name starts with '-'.
        if (!parser.unknownOptionNames().isEmpty()) {
            if (const QString word = unknownWord(withoutQtOptions(args)); !word.isEmpty())
                return failed(unknownWordText(word));
        }
        return failed(parser.errorText());
    }

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        // The usage line names the program as it is installed, not as this run was called.
        const QString text = parser.helpText();
        result.text = QStringLiteral("Usage: ") + ProgramName + text.mid(text.indexOf(QStringLiteral(" [options]")));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = QStringLiteral("Resmora " RESMORA_VERSION "\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    const auto absolute = [&cwd](const QString &name) { return QDir::cleanPath(QDir(cwd).absoluteFilePath(name)); };
    // The JSON Resume commands take their second file where FILE would stand.
    if (parser.isSet(exportJson) && parser.isSet(importJson))
        return failed(QStringLiteral("--export-json and --import-json cannot be given together."));
    if (parser.isSet(exportJson) || parser.isSet(importJson)) {
        const bool exporting = parser.isSet(exportJson);
        const QString input = parser.value(exporting ? exportJson : importJson);
        if (files.size() > 1 || (!exporting && files.isEmpty()))
            return failed(exporting ? QStringLiteral("Usage: resmora --export-json CV.RSQ [OUT.json].")
                                    : QStringLiteral("Usage: resmora --import-json IN.json OUT.RSQ."));
        if (input.isEmpty() || (!files.isEmpty() && files.first().isEmpty()))
            return failed(QStringLiteral("A file name is empty."));
        result.action = exporting ? CommandLine::Action::ExportJson : CommandLine::Action::ImportJson;
        result.input = absolute(input);
        result.output = files.isEmpty() ? QString() : absolute(files.first());
        return result;
    }
    if (files.size() > 1)
        return failed(QStringLiteral("Only one FILE can be opened."));
    if (files.size() == 1) {
        if (files.first().isEmpty())
            return failed(QStringLiteral("The FILE name is empty."));
        // Taken against the folder the program was started in, before anything moves it.
        result.file = absolute(files.first());
    }
    result.desktopStart = parser.isSet(desktopStart);
    return result;
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

int runWithoutWindow(const CommandLine &commandLine)
{
    const QByteArray text = commandLine.text.toLocal8Bit();
    switch (commandLine.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n", text.constData());
        return 2;
    case CommandLine::Action::ExportJson:
    case CommandLine::Action::ImportJson: {
        QTextStream err(stderr);
        return commandLine.action == CommandLine::Action::ExportJson
                   ? exportJsonCommand(commandLine.input, commandLine.output, err)
                   : importJsonCommand(commandLine.input, commandLine.output, err);
    }
    case CommandLine::Action::Window:
        break;
    }
    return 0;
}
