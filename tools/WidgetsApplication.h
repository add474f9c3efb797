// tools/WidgetsApplication.h
#pragma once
#include <QString>

#include <memory>

class QApplication;
class QGuiApplication;

// The widgets application a window of the program needs, unless the program has an application
// already (then nullptr). It must outlive everything the command builds. Raises Exception, naming
// what needs it ("The preview"), when there is no display to show windows on.
std::unique_ptr<QApplication> ppStartWidgetsApplication(const QString &whatNeedsIt);

// The GUI application the commands that print need: devices draw text with the platform's fonts and
// printers are known only to a GUI application. It shows no window; without a display it runs on the
// offscreen platform. nullptr when the program has an application already.
std::unique_ptr<QGuiApplication> ppStartGuiApplication();
