// Samples/BuildSamplesDatabase.cpp
//
// qxaBuildSamplesDatabase DATABASE TEMPLATES: writes the sample database with its rows, and the stored
// templates read from the template files in the folder TEMPLATES. The build runs it, so the database
// beside the samples program is always made from the sources.
#include "Host/core/Exception.h"
#include "Samples/SampleModules.h"
#include "Samples/SamplesDatabase.h"
#include "Source/VandrelRT.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // A tool of the build: it reads templates and shows nothing, wherever it runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        err << "usage: qxaBuildSamplesDatabase DATABASE TEMPLATES-FOLDER" << Qt::endl;
        return 2;
    }
    const QString databasePath = arguments.at(1);
    VandrelRTStartUnits();
    int exitCode = 0;
    try {
        qxaCreateSamplesDatabase(databasePath);
        qxaStoreSampleTemplates(databasePath, arguments.at(2));
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << Qt::endl;
        QFile::remove(databasePath); // a database without its templates would pass for a finished one
        exitCode = 1;
    }
    VandrelRTEndUnits();
    return exitCode;
}
