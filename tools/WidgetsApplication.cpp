// tools/WidgetsApplication.cpp
//
// The application the commands that show windows run in. Only they make a widgets application, so
// that the others run where there is no display.
#include "tools/WidgetsApplication.h"

#include "Host/core/Exception.h"

#include <QApplication>

std::unique_ptr<QApplication> ppStartWidgetsApplication(const QString &whatNeedsIt)
{
    if (QCoreApplication::instance())
        return nullptr;
    // Without a display Qt would end the program with a message of its own about plugins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw Exception(QStringLiteral("%1 needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set")
                            .arg(whatNeedsIt));
    static int argc = 1;
    static char name[] = "vandrel";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}
