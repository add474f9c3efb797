// Host/model/ComponentToolbars.cpp
//
// The registry behind the designer's component toolbars.
#include "Host/model/ComponentToolbars.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegularExpression>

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
    // A drawing scales to every button size; a picture is taken when the package has no drawing or
    // the program cannot render one (no SVG icon engine installed).
    const QString base = imageFolder + QLatin1Char('/') + ClassName().toUpper();
    const QString drawing = base + QStringLiteral(".svg");
    if (QFile::exists(drawing)) {
        QIcon icon(drawing);
        // Rendering needs a GUI application; a program without one shows no buttons anyway.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !icon.pixmap(24, 24).isNull())
            return icon;
    }
    const QString picture = base + QStringLiteral(".png");
    return QFile::exists(picture) ? QIcon(picture) : QIcon();
}

QString TppToolbarButton::Caption() const
{
    // A hint that is a bare identifier ("QxARichText") is a name, not something a user reads; the
    // class name's words say it better ("Rich Text").
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!hint.trimmed().isEmpty() && !identifier.match(hint.trimmed()).hasMatch())
        return hint;
    QString name = ClassName();
    for (const char *prefix : {"TQx", "tQx", "Tpp", "T"}) {
        if (name.startsWith(QLatin1String(prefix))) {
            name.remove(0, int(qstrlen(prefix)));
            break;
        }
    }
    // Words start at a capital that follows a small letter, or that begins a word after capitals
    // ("DBText": "DB Text").
    static const QRegularExpression wordStart(QStringLiteral("(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    return name.split(wordStart).join(QLatin1Char(' '));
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
