// Samples/qxaSamples.cpp — the samples program: the component set started, the main form with the
// sample forms behind it.
#include "Samples/qxaMainForm.h"
#include "Source/VandrelRT.h"

#include "Host/core/SystemInfo.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vandrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vandrel Examples"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QXA_VERSION));
    ppDeclareApplication(QStringLiteral("Vandrel sample reports"),
                         QStringLiteral("Copyright (C) 2026 The Vandrel developers"));
    VandrelRTStartUnits();
    int exitCode = 0;
    {
        TqxaMain main(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        main.show();
        exitCode = QApplication::exec();
    }
    // Windows closed last are freed on the next turn of the loop; they go before the component set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VandrelRTEndUnits();
    return exitCode;
}
