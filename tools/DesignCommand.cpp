// tools/DesignCommand.cpp
//
// The design command: a widgets application around the designer window. The packages load before the
// window builds its toolbars, and end only once every window showing their components has gone.
#include "tools/DesignCommand.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "tools/ModuleSession.h"
#include "tools/WidgetsApplication.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const char designUsage[] = "usage: vandrel design [MODULE] [--package FILE]...";

struct DesignCommandLine
{
    QString module;
    QStringList packages;
};

DesignCommandLine parseDesignCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption package(QStringLiteral("package"), QString(), QStringLiteral("FILE"));
    parser.addOption(package);
    parser.addPositionalArgument(QStringLiteral("MODULE"), QString());
    if (!parser.parse(QStringList(QStringLiteral("vandrel")) + arguments))
        throw Exception(QStringLiteral("%1\n%2").arg(parser.errorText(), QLatin1String(designUsage)));
    if (parser.positionalArguments().size() > 1)
        throw Exception(QLatin1String(designUsage));
    return {parser.positionalArguments().value(0), parser.values(package)};
}

} // namespace

int runDesignCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    try {
        const DesignCommandLine line = parseDesignCommandLine(arguments);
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
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << Qt::endl;
    } catch (const std::exception &error) {
        err << "ERROR: " << QString::fromLocal8Bit(error.what()) << Qt::endl;
    }
    return 1;
}
