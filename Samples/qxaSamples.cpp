// Samples/qxaSamples.cpp — the samples program: the component set started, the main form with the
// sample forms behind it.
#include "Samples/qxaCalSamplesForm.h"
#include "Samples/qxaMainForm.h"
#include "Samples/qxaSampleDesign.h"
#include "Samples/qxaStdSamplesForm.h"
#include "Source/VandrelRT.h"

#include "Host/core/SystemInfo.h"
#include "Host/core/Version.h"
#include "Host/script/ScriptLanguage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// --check: opens the database and the sample forms as a start does, says what it opened, and ends
// without showing a window: whether an installed or moved copy works, for scripts and tests.
int checkStart(TqxaMain &main)
{
    QTextStream out(stdout);
    if (main.DatabasePath().isEmpty())
        return 1;
    out << "database: " << main.DatabasePath() << Qt::endl;
    for (const TqxaSampleForm *form : {static_cast<TqxaSampleForm *>(main.StdSamples()),
                                       static_cast<TqxaSampleForm *>(main.CalSamples())}) {
        const TqxaSampleDesign *design = form->Design();
        out << qxaSampleTypeName(design->Kind()) << ": " << design->TemplateName() << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vandrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vandrel Examples"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ppHostVersion));
    ppDeclareApplication(QStringLiteral("Vandrel sample reports"),
                         QStringLiteral("Copyright (C) 2026 The Vandrel developers"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Vandrel sample reports"));
    parser.addHelpOption();
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("open the database and the samples, say what was opened, and end"));
    parser.addOption(check);
    parser.process(application);

    VandrelRTStartUnits();
    raStartScripting(); // the samples' reports run their scripts
    int exitCode = 0;
    {
        if (parser.isSet(check)) {
            TqxaMain::ShowError = [](QWidget *, const QString &message) {
                QTextStream(stderr) << "ERROR: " << message << Qt::endl;
            };
        }
        TqxaMain main(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        if (parser.isSet(check)) {
            exitCode = checkStart(main);
        } else {
            main.show();
            exitCode = QApplication::exec();
        }
    }
    // Windows closed last are freed on the next turn of the loop; they go before the component set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    raEndScripting();
    VandrelRTEndUnits();
    return exitCode;
}
