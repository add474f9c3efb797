// tools/PreviewCommand.cpp
//
// The preview command: a widgets application around the preview window of a module's report. The
// module is opened as every command opens one (ModuleSession); the window lays the pages out once the
// event loop runs, so it shows at once and the first page follows as soon as it is ready.
#include "tools/PreviewCommand.h"

#include "Host/core/FormatSettings.h"
#include "Host/preview/PreviewWindow.h"
#include "tools/CommandLine.h"
#include "tools/ModuleSession.h"
#include "tools/QueryParameters.h"
#include "tools/WidgetsApplication.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace {

struct PreviewCommandLine
{
    QString module;
    QString database;
    QStringList packages;
    QString connection;
    QList<QueryParameterValue> parameters;
    QString localeFile;
};

// Returns false when the arguments asked for help, which is then written to out.
bool parsePreviewCommandLine(const QStringList &arguments, QTextStream &out, PreviewCommandLine &result)
{
    CommandLine line(
        QStringLiteral("preview"),
        QStringLiteral(
            "MODULE [--db DATABASE] [--connection FILE] [--param NAME=VALUE]... [--package FILE]..."),
        QStringLiteral("Shows the report of a module template in the preview window, opened as print\n"
                       "opens it. Needs a display."));
    const QCommandLineOption database = ppDatabaseOption();
    const QCommandLineOption package = ppPackageOption();
    const QCommandLineOption connection = ppConnectionOption();
    const QCommandLineOption param = ppParamOption();
    const QCommandLineOption localeFile = ppLocaleFileOption();
    line.addOption(database);
    line.addOption(connection);
    line.addOption(param);
    line.addOption(localeFile);
    line.addOption(package);
    line.addPositional(QStringLiteral("MODULE"), QStringLiteral("the module template to show"));
    if (!line.parse(arguments, out, 1, 1))
        return false;
    result
        = {line.positionalArguments().constFirst(), ppDatabaseValue(line, database), line.values(package),
           ppConnectionValue(line, connection),     ppParamValues(line, param),      line.value(localeFile)};
    return true;
}

} // namespace

int runPreviewCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        PreviewCommandLine line;
        if (!parsePreviewCommandLine(arguments, out, line))
            return int(ExitSuccess);
        const auto application = ppStartWidgetsApplication(QStringLiteral("The preview"));
        ScopedFormatSettings restoreSettings;
        if (!line.localeFile.isEmpty())
            ReadFormatSettingsFile(line.localeFile, FormatSettings());
        ModuleSession session(line.packages);
        session.Open(line.module, line.database, line.connection);
        ppBindQueryParameters(session.Module(), line.parameters);
        TppPreviewWindow window(session.Report());
        window.show();
        QTimer::singleShot(0, &window, [&window] { window.GeneratePages(); });
        return QApplication::exec();
    });
}
