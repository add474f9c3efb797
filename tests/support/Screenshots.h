// tests/support/Screenshots.h — screenshots of the windows the tests drive, for whoever looks at them:
// saved only when scripts/screenshots.sh names a folder (VANDREL_SCREENSHOT_DIR).
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace testing_support {

// Saves widget as it shows now to <folder>/<name>.png, when a folder is named.
inline void saveScreenshot(QWidget *widget, const QString &name)
{
    if (const QString folder = qEnvironmentVariable("VANDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline void saveScreenshot(QWidget *widget, const char *name)
{
    saveScreenshot(widget, QString::fromUtf8(name));
}

// Saves the whole screen to <folder>/<name>.png, when a folder is named: windows side by side and open
// pop-up menus, which a grab of one widget leaves out.
inline void saveScreenScreenshot(const QString &name)
{
    if (const QString folder = qEnvironmentVariable("VANDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name
                                                             + QStringLiteral(".png"));
}

} // namespace testing_support
