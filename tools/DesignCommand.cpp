// tools/DesignCommand.cpp
//
// The design command: a widgets application around the designer window. The packages load before the
// window builds its toolbars, and end only once every window showing their components has gone.
#include "tools/DesignCommand.h"

#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "tools/CommandLine.h"
#include "tools/ModuleSession.h"
#include "tools/WidgetsApplication.h"

#include <QApplication>
#include <QFileInfo>

namespace {

struct DesignCommandLine
{
    QString module;
    QStringList packages;
};

// Returns false when the arguments asked for help, which is then written to out.
bool parseDesignCommandLine(const QStringList &arguments, QTextStream &out, DesignCommandLine &result)
{
    CommandLine line(
        QStringLiteral("design"), QStringLiteral("[MODULE] [--package FILE]..."),
        QStringLiteral("Opens a module template (or a new design) in the report designer, with the\n"
                       "component packages on its toolbars. Needs a display."));
    const QCommandLineOption package = ppPackageOption();
    line.addOption(package);
    line.addPositional(QStringLiteral("MODULE"), QStringLiteral("the module template to open"));
    if (!line.parse(arguments, out, 0, 1))
        return false;
    result = {line.positionalArguments().value(0), line.values(package)};
    return true;
}

} // namespace

int runDesignCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        DesignCommandLine line;
        if (!parseDesignCommandLine(arguments, out, line))
            return int(ExitSuccess);
        const auto application = ppStartWidgetsApplication(QStringLiteral("The designer"));
        const ModuleSession session(line.packages);
        int exitCode = 0;
        {
            TppDesignerWindow window;
            // A module that cannot be opened is the command's error, before any window shows.
            if (!line.module.isEmpty())
                window.Document()->Open(QFileInfo(line.module).absoluteFilePath());
            window.show();
            exitCode = QApplication::exec();
        }
        // Previews closed last are freed on the next turn of the loop; they go before their packages.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return exitCode;
    });
}
