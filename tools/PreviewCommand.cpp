// tools/PreviewCommand.cpp
//
// The preview command: a widgets application around the preview window of a module's report. The
// module is opened as every command opens one (ModuleSession); the window lays the pages out once the
// event loop runs, so it shows at once and the first page follows as soon as it is ready.
#include "tools/PreviewCommand.h"

#include "Host/core/Exception.h"
#include "Host/preview/PreviewWindow.h"
#include "tools/ModuleSession.h"
#include "tools/WidgetsApplication.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <memory>

namespace {

const char previewUsage[] = "usage: vandrel preview MODULE [--db DATABASE] [--package FILE]...";

struct PreviewCommandLine
{
    QString module;
    QString database;
    QStringList packages;
};

PreviewCommandLine parsePreviewCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("db"), QString(), QStringLiteral("DATABASE"));
    const QCommandLineOption package(QStringLiteral("package"), QString(), QStringLiteral("FILE"));
    parser.addOptions({database, package});
    parser.addPositionalArgument(QStringLiteral("MODULE"), QString());
    if (!parser.parse(QStringList(QStringLiteral("vandrel")) + arguments))
        throw Exception(QStringLiteral("%1\n%2").arg(parser.errorText(), QLatin1String(previewUsage)));
    if (parser.positionalArguments().size() != 1)
        throw Exception(QLatin1String(previewUsage));
    PreviewCommandLine line {parser.positionalArguments().constFirst(), parser.value(database),
                             parser.values(package)};
    // An empty name would quietly leave the module's own database in place.
    if (parser.isSet(database) && line.database.trimmed().isEmpty())
        throw Exception(
            QStringLiteral("--db needs a database file name\n%1").arg(QLatin1String(previewUsage)));
    return line;
}

} // namespace

int runPreviewCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    try {
        const PreviewCommandLine line = parsePreviewCommandLine(arguments);
        const auto application = ppStartWidgetsApplication(QStringLiteral("The preview"));
        ModuleSession session(line.packages);
        session.Open(line.module, line.database);
        TppPreviewWindow window(session.Report());
        window.show();
        QTimer::singleShot(0, &window, [&window] { window.GeneratePages(); });
        return QApplication::exec();
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << Qt::endl;
    } catch (const std::exception &error) {
        err << "ERROR: " << QString::fromLocal8Bit(error.what()) << Qt::endl;
    }
    return 1;
}
