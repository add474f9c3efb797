// tools/WidgetsApplication.cpp
//
// The application the commands that show windows run in. Only they make a widgets application, so
// that the others run where there is no display.
#include "tools/WidgetsApplication.h"

#include "Host/core/Exception.h"
#include "Host/designer/EventGuard.h"

#include <QApplication>
#include <QLibrary>

namespace {

// Whether an X server answers at display, asked the way Qt's own platform plugin asks: through the X
// client library the plugin loads. Taken as yes when that library is not there to ask.
bool xServerAnswers(const QByteArray &display)
{
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return true;
    void *connection = connect(display.constData(), nullptr);
    const bool answers = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection); // a connection in error is freed the same way
    return answers;
}

} // namespace

std::unique_ptr<QApplication> ppStartWidgetsApplication(const QString &whatNeedsIt)
{
    if (QCoreApplication::instance())
        return nullptr;
    // Without a display Qt would end the program with a message of its own about plugins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw Exception(QStringLiteral("%1 needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set")
                            .arg(whatNeedsIt));
    // Qt ends the program (status 134) when the X display it is given does not answer.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    if ((platform.isEmpty() || platform.startsWith("xcb")) && !display.isEmpty()
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !xServerAnswers(display))
        throw Exception(QStringLiteral("%1 cannot open the display '%2': no X server answers there")
                            .arg(whatNeedsIt, QString::fromLocal8Bit(display)));
    static int argc = 1;
    static char name[] = "vandrel";
    static char *argv[] = {name, nullptr};
    // An error escaping a window's handler undoes the unfinished action instead of ending the program.
    return std::make_unique<TppGuardedApplication>(argc, argv);
}
