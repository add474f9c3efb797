// tools/vandrel.cpp
//
// The vandrel command-line program: one subcommand per job.
#include "tools/CalendarCommand.h"
#include "tools/DesignCommand.h"
#include "tools/FormatCommand.h"
#include "tools/PreviewCommand.h"
#include "tools/PrintCommand.h"

#include "Host/core/SystemInfo.h"
#include "Source/VandrelRT.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// The component set, started for the commands that call it directly (print, design, preview and render load
// it as a package instead).
struct ComponentSetStarted
{
    ComponentSetStarted() { VandrelRTStartUnits(); }
    ~ComponentSetStarted() { VandrelRTEndUnits(); }
};

} // namespace

int main(int argc, char **argv)
{
    // What the program says about itself, as reports show it (the system pipeline's application
    // fields); the build embeds the texts.
    QCoreApplication::setApplicationName(QStringLiteral("vandrel"));
    QCoreApplication::setOrganizationName(QStringLiteral(VANDREL_ORGANISATION));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANDREL_VERSION));
    ppDeclareApplication(QStringLiteral(VANDREL_DESCRIPTION), QStringLiteral(VANDREL_COPYRIGHT));

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("format")) {
        const ComponentSetStarted componentSet;
        return runFormatCommand(arguments, out, err);
    }
    if (command == QLatin1String("print"))
        return runPrintCommand(arguments, out, err);
    if (command == QLatin1String("design"))
        return runDesignCommand(arguments, out, err);
    if (command == QLatin1String("preview"))
        return runPreviewCommand(arguments, out, err);
    if (command == QLatin1String("render"))
        return runRenderCommand(arguments, out, err);
    if (command == QLatin1String("demo-db"))
        return runDemoDatabaseCommand(arguments, out, err);
    if (command == QLatin1String("calendar")) {
        const ComponentSetStarted componentSet;
        return runCalendarCommand(arguments, out, err);
    }

    err << "usage: vandrel COMMAND [ARGUMENTS]\n"
           "commands:\n"
           "  format [--type TYPE] [--null] [--locale-file FILE] FORMAT [VALUE]\n"
           "      print VALUE formatted with a display format or format option\n"
           "  print MODULE --out FILE [--db DATABASE] [--pages A-B] [--copies N] [--package FILE]...\n"
           "      print the report of a module template to FILE.pdf, FILE.png (a file per page) or FILE.vra\n"
           "  design [MODULE] [--package FILE]...\n"
           "      design a module template (or a new one) in the report designer\n"
           "  preview MODULE [--db DATABASE] [--package FILE]...\n"
           "      show the report of a module template in the preview window\n"
           "  render ARCHIVE --out FILE [--package FILE]...\n"
           "      print the pages of an archive to FILE.pdf or FILE.png\n"
           "      (these load the component packages found in lib/vandrel/packages beside the program,\n"
           "      or only the packages --package names)\n"
           "  demo-db PATH\n"
           "      write the sample database of customers and orders\n"
           "  calendar --first YYYY-MM --last YYYY-MM [--first-day DAY] [--traversal column|row|list]\n"
           "           [--source dataset|pipeline] [--show-non-month-days]\n"
           "      print the calendar's day records as CSV\n";
    return command == QLatin1String("--help") ? 0 : 1;
}
