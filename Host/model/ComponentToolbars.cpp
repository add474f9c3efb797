// Host/model/ComponentToolbars.cpp
//
// The registry behind the designer's component toolbars.
#include "Host/model/ComponentToolbars.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>

namespace {

QList<TppToolbarButton> &buttons()
{
    static QList<TppToolbarButton> registered;
    return registered;
}

} // namespace

QString TppToolbarButton::ClassName() const
{
    return componentClass ? QString::fromLatin1(componentClass->className()) : QString();
}

QIcon TppToolbarButton::Icon() const
{
    const QString file = imageFolder + QLatin1Char('/') + ClassName().toUpper() + QStringLiteral(".png");
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

void ppRegisterComponent(const QMetaObject *componentClass, const QString &toolbarName, int position,
                         const QString &imageFolder, const QString &hint, int)
{
    if (!componentClass)
        return;
    ppUnRegisterComponent(componentClass);
    buttons().append({componentClass, toolbarName, position, hint, imageFolder});
}

void ppUnRegisterComponent(const QMetaObject *componentClass)
{
    buttons().removeIf(
        [&](const TppToolbarButton &button) { return button.componentClass == componentClass; });
}

QStringList ppToolbarNames()
{
    QStringList names;
    for (const TppToolbarButton &button : std::as_const(buttons())) {
        if (!names.contains(button.toolbarName))
            names.append(button.toolbarName);
    }
    return names;
}

QList<TppToolbarButton> ppToolbarButtons(const QString &toolbarName)
{
    QList<TppToolbarButton> onToolbar;
    for (const TppToolbarButton &button : std::as_const(buttons())) {
        if (button.toolbarName == toolbarName)
            onToolbar.append(button);
    }
    std::stable_sort(
        onToolbar.begin(), onToolbar.end(),
        [](const TppToolbarButton &a, const TppToolbarButton &b) { return a.position < b.position; });
    return onToolbar;
}
