// tools/vandrel.cpp
//
// The vandrel command-line program: one subcommand per job, each reading its own options (see
// CommandLine). `vandrel help COMMAND` is `vandrel COMMAND --help`.
#include "tools/CalendarCommand.h"
#include "tools/ClassesCommand.h"
#include "tools/CommandLine.h"
#include "tools/FormatCommand.h"
#include "tools/PrintCommand.h"
#include "tools/QtNotices.h"
#include "tools/WindowsModule.h"

#include "Host/core/SystemInfo.h"
#include "Host/core/Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

using CommandFunction = int (*)(const QStringList &, QTextStream &, QTextStream &);

// name is matched exactly against the first argument, summary is shown in the help listing, and
// run receives the arguments after the name.
struct Command
{
    const char *name;
    const char *summary;
    CommandFunction run;
};

// The window commands run in the windows module, loaded for them alone.
int runDesignInModule(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // ppWindowsModule is called inside the lambda, so the module is loaded only when this command
    // runs, and a failure to find or load it raises within what ppRunCommand runs.
    return ppRunCommand(err, [&] { return ppWindowsModule().runDesignCommand(arguments, out, err); });
}

int runPreviewInModule(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] { return ppWindowsModule().runPreviewCommand(arguments, out, err); });
}

// The help listing follows this order.
const Command commands[] = {
    {"print", "print a module's report to PDF, PNG pages, an archive or a printer", runPrintCommand},
    {"render", "print the pages of an archive to PDF, PNG pages or a printer", runRenderCommand},
    {"preview", "show a module's report in the preview window", runPreviewInModule},
    {"design", "design a module (or a new one) in the report designer", runDesignInModule},
    {"classes", "list the classes a template can name, with their base classes", runClassesCommand},
    {"describe", "print a class's properties (type, default, values, storage) and events",
     runDescribeCommand},
    {"format", "format a value with a display format or format options", runFormatCommand},
    {"calendar", "print the calendar's day records as CSV", runCalendarCommand},
    {"demo-db", "write the sample database the demo modules print from", runDemoDatabaseCommand},
};

// Matches names exactly, case included; an unknown name gives nullptr.
const Command *findCommand(const QString &name)
{
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

const char programUsage[] = "usage: vandrel COMMAND [ARGUMENTS]";

void writeProgramHelp(QTextStream &out)
{
    out << programUsage << "\n\nPrints, previews and designs Vandrel report modules.\n\nCommands:\n";
    for (const Command &command : commands)
        out << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << '\n';
    out << "\n'vandrel help COMMAND' or 'vandrel COMMAND --help' describes a command; 'vandrel --version'\n"
           "prints the version.\n"
           "Exit status: 0 done, 1 a report or data error, 2 a usage error.\n";
    out.flush();
}

// Writes the message and the usage line to err and returns ExitUsage, for every usage error of the
// program itself.
int usageError(QTextStream &err, const QString &message)
{
    err << "ERROR: " << message << '\n'
        << programUsage << "\nRun 'vandrel help' for the commands." << Qt::endl;
    return ExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before any other Qt call, so the notices of setting up the application are already
    // filtered.
    ppQuietQtNotices();
    // What the program says about itself, as reports show it (the system pipeline's application
    // fields); the build embeds the texts.
    QCoreApplication::setApplicationName(QStringLiteral("vandrel"));
    QCoreApplication::setOrganizationName(QStringLiteral(VANDREL_ORGANISATION));
    // The same version text that --version prints.
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ppHostVersion));
    ppDeclareApplication(QStringLiteral(VANDREL_DESCRIPTION), QStringLiteral(VANDREL_COPYRIGHT));

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("COMMAND is missing"));
    // After this, arguments holds only what belongs to the command.
    const QString name = arguments.takeFirst();
    // Only as the first argument: "vandrel print --version" goes to print.
    if (name == QLatin1String("--version")) {
        out << "vandrel " << ppHostVersion << Qt::endl;
        return ExitSuccess;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || (name == QLatin1String("help") && arguments.isEmpty())) {
        writeProgramHelp(out);
        return ExitSuccess;
    }
    if (name == QLatin1String("help")) {
        // arguments holds at least one item here, since "help" alone was handled above.
        const Command *command = findCommand(arguments.constFirst());
        // Extra words are refused as well: "vandrel help print extra" reports that there is no
        // command 'print extra'.
        if (!command || arguments.size() > 1)
            return usageError(
                err, QStringLiteral("There is no command '%1'").arg(arguments.join(QLatin1Char(' '))));
        // The command gets --help alone, so it prints its own help.
        return command->run({QStringLiteral("--help")}, out, err);
    }
    if (const Command *command = findCommand(name))
        return command->run(arguments, out, err);
    return usageError(err, QStringLiteral("There is no command '%1'").arg(name));
}
