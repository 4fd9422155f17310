/*
 * Turns the program's arguments into a CommandLine that names one action, and runs the actions
 * that need no application object. parseCommandLine first takes Qt's own options out, gives the
 * rest to QCommandLineParser, then tests the options in a fixed order, from help down to opening a
 * file. Words that only Qt's platform may know are set aside in leftToQt; once the application
 * object has taken its share, refusedByQt reports those that remain. Parsing errors are returned
 * as a result made by failed(), and runWithoutWindow prints them. The window and the PDF export
 * are left to the caller.
 */
#include "shell/commandline.h"

#include "document/codec.h"
#include "jsonresume/jsonresumecli.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("resmora");

// The options Qt documents for its platforms. The application object takes most of them out of
// the arguments itself; those it leaves (an X11 option on another platform) are still its own.
struct QtOption {
    // Written without dashes, because optionName strips them before the comparison.
    const char *name;
    bool takesValue; // as the next argument or after "="
};
// The flag decides whether withoutQtOptions also drops the next argument. Set wrongly to true it
// would swallow a file name, and set wrongly to false it would leave the option's value to be read
// as FILE.
constexpr QtOption QtOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"display", true},   {"geometry", true},           {"qwindowgeometry", true}, {"title", true},
    {"qwindowtitle", true}, {"icon", true},            {"qwindowicon", true},   {"name", true},
    {"session", true},   {"style", true},              {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false}, {"nograb", false},         {"dograb", false},
    {"visual", true},    {"im", true},                 {"inputstyle", true},    {"ncols", true},
    {"cmap", false},     {"sync", false},              {"testability", false},
};

// The name of a dash option ("-style=fusion" and "--style" name "style"); empty for anything else.
QString optionName(const QString &arg, bool &valueAttached)
{
    // Set before the early return, so that a word that is no option reports no attached value.
    valueAttached = false;
    if (!arg.startsWith(QLatin1Char('-')) || arg == QStringLiteral("-") || arg == QStringLiteral("--"))
        return QString();
    // "-style=fusion" becomes "style=fusion" here; the first "=" is then at 5 and the name is cut
    // to "style". Later "=" signs belong to the value.
    QString name = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    valueAttached = eq >= 0;
    if (valueAttached)
        name.truncate(eq);
    return name;
}

// The Qt option that arg names ("-style", "--style", "-style=fusion"), if any.
const QtOption *qtOptionOf(const QString &arg, bool &valueAttached)
{
    const QString name = optionName(arg, valueAttached);
    // The QML debugger's option only comes with its value attached.
    static const QtOption QmlDebugger{"qmljsdebugger", true};
    if (name == QLatin1String(QmlDebugger.name) && valueAttached && !arg.startsWith(QStringLiteral("--")))
        return &QmlDebugger;
    // An option without a value does not match when one is attached: "-reverse=1" is not found
    // here, and leftToQt then decides where it goes.
    for (const QtOption &option : QtOptions)
        if (name == QLatin1String(option.name) && (option.takesValue || !valueAttached))
            return &option;
    return nullptr;
}

// A single-dash word that is none of ours goes to Qt, whose platform may know it (each one
// documents its own). One that reads as a file name ("-cv.RSQ", "-./x") stays for our parser,
// which says that it was not understood.
bool leftToQt(const QString &arg, const QStringList &ours)
{
    bool valueAttached = false;
    const QString name = optionName(arg, valueAttached);
    // Only the name is tested for a dot or slash, so "-foo=a/b" still goes to Qt, while
    // "-look=modern" stays because "look" is one of ours.
    return !name.isEmpty() && !arg.startsWith(QStringLiteral("--")) && !ours.contains(name)
           && !name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char('/'));
}

// Returns the arguments our parser should see and adds to forQt the words that only Qt may
// understand. With "resmora -style fusion -foo cv.RSQ", the style and its value are dropped,
// "-foo" goes to forQt, and "resmora cv.RSQ" is returned.
QStringList withoutQtOptions(const QStringList &args, const QStringList &ours, QStringList &forQt)
{
    QStringList kept;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // The marker and all that follows stay as they are, so the parser takes the rest as file
        // names even when one looks like a Qt option, as in "resmora -- -style".
        if (arg == QStringLiteral("--")) {
            kept += args.mid(i);
            break;
        }
        bool valueAttached = false;
        // Index 0 is the program's name, which the parser expects first, so it is kept whatever it
        // looks like.
        const QtOption *option = i > 0 ? qtOptionOf(arg, valueAttached) : nullptr;
        // The extra step skips the option's value in the next argument. When the option is the
        // last argument, the index just runs past the end and the loop stops.
        if (option && option->takesValue && !valueAttached)
            ++i;
        else if (option)
            continue;
        else if (i > 0 && leftToQt(arg, ours))
            forQt << arg;
        else
            kept << arg;
    }
    return kept;
}

// The single arg() call fills all three places marked %1 with the same word.
QString unknownWordText(const QString &word)
{
    return QStringLiteral("'%1' is not an option Resmora knows. Options start with '-'; to open a file whose name "
                          "starts with '-', give it as ./%1 or after --, as in: resmora -- %1.")
        .arg(word);
}

// The message must end with its own full stop, since the hint follows it directly: "resmora: Only
// one FILE can be opened. Try 'resmora --help'." The text has no final line break; whoever prints
// it adds one.
CommandLine failed(const QString &message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.text = ProgramName + QStringLiteral(": ") + message + QStringLiteral(" Try '") + ProgramName
                  + QStringLiteral(" --help'.");
    return result;
}

// The "Files:" section of the help text: each path at the options' indent, its text in their
// column (on a line of its own below a path too long for that), wrapped as Qt wraps theirs (80 columns).
QString filesSection(qsizetype column)
{
    constexpr qsizetype Width = 80;
    QString out = QStringLiteral("\nFiles:\n");
    const QString indent(column, QLatin1Char(' '));
    for (const ProgramFile &file : programFiles()) {
        QString line = QStringLiteral("  ") + QString::fromUtf8(file.path);
        // At least one blank must remain between the path and its text. With a column of 30, the
        // two-blank indent leaves room for a path of 27 characters; one of 28 gets a line of its
        // own.
        if (line.size() + 1 > column) {
            out += line + QLatin1Char('\n');
            line = indent;
        } else {
            line = line.leftJustified(column);
        }
        bool first = true;
        for (const QString &word : QString::fromUtf8(file.text).split(QLatin1Char(' '))) {
            // The added 1 is the blank before the word. On a line of 74 characters a word of 5
            // still fits, making exactly 80, and a word of 6 starts a new line. The first word on
            // a line is never moved, so an over-long word cannot cause an endless run of blank
            // lines.
            if (!first && line.size() + 1 + word.size() > Width) {
                out += line + QLatin1Char('\n');
                line = indent;
                first = true;
            }
            line += (first ? QString() : QStringLiteral(" ")) + word;
            first = false;
        }
        // The loop writes a line only when the next word overflows it, so the last one is still
        // pending here.
        out += line + QLatin1Char('\n');
    }
    return out;
}

} // namespace

const char *programSummary()
{
    return "Write a CV with spell checking, a preview, three looks, PDF and JSON Resume";
}

const QList<ProgramFile> &programFiles()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The help shows the entries in this order. Their texts hold no line breaks, because
    // filesSection does the wrapping and counts the columns itself.
    static const QList<ProgramFile> files = {
        {"~RSQBackup.RSQ",
         "The backup of unsaved work, in the folder Resmora starts in; a second copy of Resmora running "
         "there writes ~RSQBackup2.RSQ, and so on."},
        {"RSQTemplate.htm, Help/",
         "The template and the help pages: first in the folder Resmora starts in, then in the installed "
         "data folder <prefix>/share/resmora, where <prefix>/bin holds the program (/usr for the package)."},
        {"<prefix>/share/resmora/looks",
         "The looks Classic, Modern and Compact: classic.htm, modern.htm and compact.htm. Until a look is "
         "chosen, Build CV uses RSQTemplate.htm, and the preview and the PDF the start folder's "
         "RSQTemplate.htm, else Classic."},
        {"<prefix>/lib/resmora/plugins/libresmora_render.so",
         "The render plugin, which lays out the preview and the PDF with Qt WebEngine (the package "
         "resmora-render)."},
        {"~/Documents/Resmora",
         "The folder Resmora starts in from the desktop menu (--desktop-start): Resmora inside the "
         "documents folder that xdg-user-dir DOCUMENTS names, made when it is missing."},
        {"~/.config/Resmora/Resmora.conf",
         "The settings: spelling on or off and its language, the look, the paper, the recent CVs, and "
         "the preview's size and place."},
        {"~/.local/share/recently-used.xbel",
         "The desktop's list of recent files, shared with other programs; each CV opened or saved is "
         "added."},
        {"~/.local/share/Resmora/words.txt", "The words added to the spelling dictionary, one a line."},
        {"~/.local/share/Resmora/unfinished",
         "Copies of files being written in place, kept until the new file is whole; offered back at the "
         "next start after a run that was killed."},
        {"/usr/share/hunspell",
         "The spelling dictionaries (the packages hunspell-en-gb, hunspell-en-us, ...), and hunspell/ in "
         "each XDG data folder."},
    };
    return files;
}

// args starts with the program's name, and cwd is the folder that relative file names are taken
// against. The order of the tests sets what wins: an option the parser rejects fails even beside
// --help, then help beats version, and both beat the export, import and file rules, whose
// conflicts are not looked at in that case.
CommandLine parseCommandLine(const QStringList &args, const QString &cwd)
{
    QCommandLineParser parser;
    // Wrapped by hand within 80 columns, as Qt wraps the options.
    parser.setApplicationDescription(QStringLiteral(
        "Resmora writes a CV: six sections filled in on wizard pages, their spelling\n"
        "checked as you type, saved as a CV file (.RSQ). The CV is built into an HTML\n"
        "page, shown as it will print in a preview beside the window (F9) and exported\n"
        "as a PDF, in the look chosen (Classic, Modern or Compact); it moves to and from\n"
        "JSON Resume. The preview and the PDF need the render plugin (the package\n"
        "resmora-render). The template, the help pages and the backup file are looked\n"
        "for in the folder Resmora starts in; the template and the help pages that are\n"
        "not there come from the installed data folder. Qt's own options (-platform,\n"
        "-style, ...) are passed on to Qt."));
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
    // Holds the names of each option registered below, short ones included, so that leftToQt keeps
    // "-help" or "-paper" for our parser. A new option has to join the list in this loop, or it
    // would be neither parsed nor recognised as ours.
    QStringList ownNames;
    for (const QCommandLineOption *option :
         {&help, &version, &desktopStart, &exportJson, &importJson, &exportPdf, &paper, &look}) {
        parser.addOption(*option);
        ownNames += option->names();
    }
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A CV file to open at start-up."),
                                 QStringLiteral("[FILE]"));
    // "-help" and "-version" are the long options, not four and seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    QStringList forQt;
    // This must come before parse(), which reports an error for any option that was not added to
    // the parser.
    const QStringList kept = withoutQtOptions(args, ownNames, forQt);
    if (!parser.parse(kept)) {
        // A word after one dash that reads as a file name ("-x.RSQ"): the user needs the word back
        // and how to give a file whose name starts with '-'.
        const QStringList unknown = parser.unknownOptionNames();
        // The parser gives unknown names without dashes, so the lookup in kept tells the two forms
        // apart: "-x.RSQ" is found again and gets the longer advice, while "--foo" yields "foo",
        // no "-foo" is there, and the parser's own message is used.
        if (!unknown.isEmpty() && unknown.front().size() > 1 && kept.contains(u'-' + unknown.front()))
            return failed(unknownWordText(u'-' + unknown.front()));
        return failed(parser.errorText());
    }

    CommandLine result;
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        // The usage line names the program as it is installed, not as this run was called.
        const QString text = parser.helpText();
        // The replaced part is whatever stands before " [options]" in Qt's usage line; everything
        // from there on is kept.
        result.text = QStringLiteral("Usage: ") + ProgramName + text.mid(text.indexOf(QStringLiteral(" [options]")));
        // The files go in the column of the options' texts.
        const QString helpLine = QStringLiteral("  -h, --help");
        const qsizetype at = result.text.indexOf(helpLine);
        // Counted from the start of the help option's line: if that line begins at 200 and its
        // text at 230, the column is 30. Both search strings repeat what the help option prints,
        // so a change to its names or description has to be made here too.
        const qsizetype column = result.text.indexOf(QStringLiteral("Displays this help"), at) - at;
        result.text += filesSection(column);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        // The line break is part of the text, because runWithoutWindow writes this text as it
        // stands.
        result.text = QStringLiteral("Resmora " RESMORA_VERSION "\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    // Relative names are joined to cwd and tidied: "../cv.RSQ" in "/srv/docs" becomes
    // "/srv/cv.RSQ". An absolute name is only tidied.
    const auto absolute = [&cwd](const QString &name) { return QDir::cleanPath(QDir(cwd).absoluteFilePath(name)); };
    // The JSON Resume commands take their second file where FILE would stand.
    if (parser.isSet(exportJson) && parser.isSet(importJson))
        return failed(QStringLiteral("--export-json and --import-json cannot be given together."));
    if (parser.isSet(exportPdf)) {
        if (parser.isSet(exportJson) || parser.isSet(importJson))
            return failed(QStringLiteral("--export-pdf cannot be given with the JSON Resume commands."));
        // The CV itself is the option's value, so the one file name allowed here is the output.
        if (files.size() > 1)
            return failed(QStringLiteral("Usage: resmora --export-pdf CV.RSQ [OUT.pdf] [--paper a4|letter] "
                                         "[--look NAME]."));
        const QString input = parser.value(exportPdf);
        // An empty name has to be refused before absolute() sees it, since it would turn into the
        // folder cwd itself.
        if (input.isEmpty() || (!files.isEmpty() && files.first().isEmpty()))
            return failed(QStringLiteral("A file name is empty."));
        // Empty when --paper is not given, which passes; an empty value written as "--paper=" is
        // refused. Case does not matter in the test, and the value is passed on as typed, so "A4"
        // reaches the caller in capitals.
        const QString paperValue = parser.value(paper);
        if (parser.isSet(paper) && paperValue.compare(QLatin1String("a4"), Qt::CaseInsensitive) != 0
            && paperValue.compare(QLatin1String("letter"), Qt::CaseInsensitive) != 0)
            return failed(QStringLiteral("The paper is a4 or letter."));
        result.action = CommandLine::Action::ExportPdf;
        result.input = absolute(input);
        // An empty output tells the caller that no name was given.
        result.output = files.isEmpty() ? QString() : absolute(files.first());
        result.paper = paperValue;
        // Not checked against the known looks here; the name goes on as typed, or empty when the
        // option is absent.
        result.look = parser.value(look);
        return result;
    }
    // The PDF branch has already returned, so either option here stands without the command it
    // belongs to.
    if (parser.isSet(paper) || parser.isSet(look))
        return failed(QStringLiteral("--paper and --look go with --export-pdf."));
    if (parser.isSet(exportJson) || parser.isSet(importJson)) {
        const bool exporting = parser.isSet(exportJson);
        const QString input = parser.value(exporting ? exportJson : importJson);
        // An export takes no output name or one; an import needs exactly one.
        if (files.size() > 1 || (!exporting && files.isEmpty()))
            return failed(exporting ? QStringLiteral("Usage: resmora --export-json CV.RSQ [OUT.json].")
                                    : QStringLiteral("Usage: resmora --import-json IN.json OUT.RSQ."));
        if (input.isEmpty() || (!files.isEmpty() && files.first().isEmpty()))
            return failed(QStringLiteral("A file name is empty."));
        result.action = exporting ? CommandLine::Action::ExportJson : CommandLine::Action::ImportJson;
        result.input = absolute(input);
        // Only an export can get here without an output name, and it then passes on an empty one.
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
    // Opening the window is the case left over, and the action keeps its default value.
    result.desktopStart = parser.isSet(desktopStart);
    result.leftToQt = forQt;
    return result;
}

// Call this once the application object exists, with the arguments it left over. If "-foo" and
// "-bar" were set aside and only "-foo" is still there, the text names "-foo" alone. An empty
// result means that nothing was refused.
QString refusedByQt(const CommandLine &commandLine, const QStringList &argumentsAfterQt)
{
    QStringList refused;
    for (const QString &arg : commandLine.leftToQt)
        if (argumentsAfterQt.contains(arg) && !refused.contains(arg))
            refused << arg;
    if (refused.isEmpty())
        return QString();
    // The joining text closes one quote and opens the next, so two words read '-foo', '-bar'
    // inside the outer pair.
    return failed((refused.size() == 1 ? QStringLiteral("Unknown option '%1'.") : QStringLiteral("Unknown options '%1'."))
                      .arg(refused.join(QStringLiteral("', '"))))
        .text;
}

// Qt's application object removes the options it takes from argc and argv, so a call before it is
// made gives the full list and a call afterwards gives what Qt left.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Returns the exit status: 0 for success, 1 when the output or the text conversion fails, 2 for a
// command line that was not understood. The JSON commands supply their own status.
int runWithoutWindow(const CommandLine &commandLine)
{
    const QByteArray text = commandLine.text.toLocal8Bit();
    switch (commandLine.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        // Text that did not reach standard output (a full disk) is a failure.
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size()) ||
            std::fflush(stdout) != 0) {
            // fwrite may only have filled a buffer, so the flush is what brings a write error to
            // light before the status is chosen.
            std::fprintf(stderr, "resmora: cannot write to standard output\n");
            return 1;
        }
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n", text.constData());
        return 2;
    case CommandLine::Action::ExportJson:
    case CommandLine::Action::ImportJson: {
        QTextStream err(stderr);
        // Tested before either command starts, so that without the conversion no file is read or
        // written.
        if (!Win1252::available()) {
            err << ProgramName << ": this Qt cannot convert text to and from Windows-1252; install a Qt built with ICU.\n";
            return 1;
        }
        return commandLine.action == CommandLine::Action::ExportJson
                   ? exportJsonCommand(commandLine.input, commandLine.output, err)
                   : importJsonCommand(commandLine.input, commandLine.output, err);
    }
    case CommandLine::Action::Window:
    case CommandLine::Action::ExportPdf: // needs an application object: main() runs it
        break;
    }
    // Reached for the window and the PDF export, where nothing has been done; the caller has to
    // handle those two itself and not take this 0 as their result.
    return 0;
}
