// tools/QtNotices.cpp
//
// The filter in front of Qt's message handler.
#include "tools/QtNotices.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;
bool installed = false;

void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Fatal messages and criticals always pass: they say why the program stops or fails.
    if ((type == QtWarningMsg || type == QtInfoMsg || type == QtDebugMsg) && ppIsQtNotice(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool ppIsQtNotice(const QString &message)
{
    static const char *const notices[] = {
        // QStandardPaths makes the folder itself and says so.
        "QStandardPaths: XDG_RUNTIME_DIR not set",
        "QStandardPaths: runtime directory",
        // The offscreen and minimal platforms cannot do everything a desktop does; the program needs none.
        "This plugin does not support",
    };
    for (const char *notice : notices) {
        if (message.startsWith(QLatin1String(notice)))
            return true;
    }
    return false;
}

void ppQuietQtNotices()
{
    if (installed)
        return;
    installed = true;
    previousHandler = qInstallMessageHandler(filterMessage);
}
