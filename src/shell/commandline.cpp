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
    const QCommandLineOption exportPdf(
        QStringLiteral("export-pdf"),
        QStringLiteral("Writes the CV file as a PDF to OUT.pdf, or to the CV's name with .pdf when "
                       "OUT.pdf is left out, and ends; needs no window: "
                       "resmora --export-pdf CV.RSQ [OUT.pdf] [--paper a4|letter] [--look NAME]"),
        QStringLiteral("CV.RSQ"));
    const QCommandLineOption paper(QStringLiteral("paper"),
                                   QStringLiteral("The PDF's paper: a4 or letter (by default the one last "
                                                  "chosen, else Letter where the locale measures in US units "
                                                  "and A4 elsewhere)."),
                                   QStringLiteral("a4|letter"));
    const QCommandLineOption look(QStringLiteral("look"),
                                  QStringLiteral("The PDF's look: classic, modern, compact or start (the start "
                                                 "folder's template); by default the one last chosen."),
                                  QStringLiteral("NAME"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(desktopStart);
    parser.addOption(exportJson);
    parser.addOption(importJson);
    parser.addOption(exportPdf);
    parser.addOption(paper);
    parser.addOption(look);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A CV file to open at start-up."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(withoutQtOptions(args)))
        return failed(parser.errorText());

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
    if (parser.isSet(exportPdf)) {
        if (parser.isSet(exportJson) || parser.isSet(importJson))
            return failed(QStringLiteral("--export-pdf cannot be given with the JSON Resume commands."));
        if (files.size() > 1)
            return failed(QStringLiteral("Usage: resmora --export-pdf CV.RSQ [OUT.pdf] [--paper a4|letter] "
                                         "[--look NAME]."));
        const QString input = parser.value(exportPdf);
        if (input.isEmpty() || (!files.isEmpty() && files.first().isEmpty()))
            return failed(QStringLiteral("A file name is empty."));
        const QString paperValue = parser.value(paper);
        if (parser.isSet(paper) && paperValue.compare(QLatin1String("a4"), Qt::CaseInsensitive) != 0
            && paperValue.compare(QLatin1String("letter"), Qt::CaseInsensitive) != 0)
            return failed(QStringLiteral("The paper is a4 or letter."));
        result.action = CommandLine::Action::ExportPdf;
        result.input = absolute(input);
        result.output = files.isEmpty() ? QString() : absolute(files.first());
        result.paper = paperValue;
        result.look = parser.value(look);
        return result;
    }
    if (parser.isSet(paper) || parser.isSet(look))
        return failed(QStringLiteral("--paper and --look go with --export-pdf."));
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
    case CommandLine::Action::ExportPdf: // needs an application object: main() runs it
        break;
    }
    return 0;
}
