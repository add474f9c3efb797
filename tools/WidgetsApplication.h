// tools/WidgetsApplication.h
#pragma once
#include <QString>

#include <memory>

class QApplication;

// The widgets application a window of the program needs, unless the program has an application
// already (then nullptr). It must outlive everything the command builds. Raises Exception, naming
// what needs it ("The preview"), when there is no display to show windows on.
std::unique_ptr<QApplication> ppStartWidgetsApplication(const QString &whatNeedsIt);
