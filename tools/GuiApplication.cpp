// tools/GuiApplication.cpp
//
// The application the commands that print run in: a GUI application without widgets, so that printing
// loads no widget library.
#include "tools/GuiApplication.h"

#include <QGuiApplication>

std::unique_ptr<QGuiApplication> ppStartGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vandrel";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}
