// Host/model/ComponentToolbars.h
#pragma once
#include "Host/core/HostExport.h"
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

struct QMetaObject;

// The designer's component toolbars, as packages fill them: each registered component class is one
// button on a named toolbar, at a position, with a hint and an icon. The icon is looked up by the
// upper-case class name in the folder the package names for its images (TQXTEXT.svg in
// ":/VandrelRT/icons"). One registry per process, kept in vandrel_host, so every program sees what a
// loaded package registers and loses it when the package ends.
struct VANDREL_HOST_EXPORT TppToolbarButton
{
    // The component class the button places.
    const QMetaObject *componentClass = nullptr;
    // The toolbar the button is on.
    QString toolbarName;
    // Where the button goes among the toolbar's buttons.
    int position = 0;
    // The button's tool tip.
    QString hint;
    // The folder the package keeps its toolbar images in.
    QString imageFolder;

    // The name of componentClass.
    QString ClassName() const;
    // The button image: <imageFolder>/<CLASS NAME>.svg, or .png where there is no drawing or it cannot be
    // rendered; a null icon when the package has neither.
    QIcon Icon() const;
    // What the button's tip says: the hint when it reads as words, otherwise the class name's words
    // ("Rich Text" for TQxRichText, "Custom Color Holder" for one registered without a hint).
    QString Caption() const;
};

// Puts componentClass on toolbarName at position (a class registered again moves to its new place).
// imageFolder stands for the package module the images come from; reserved is always 0.
VANDREL_HOST_EXPORT void ppRegisterComponent(const QMetaObject *componentClass, const QString &toolbarName,
                                             int position, const QString &imageFolder, const QString &hint,
                                             int reserved = 0);
VANDREL_HOST_EXPORT void ppUnRegisterComponent(const QMetaObject *componentClass);

// Toolbars that have buttons, in the order their first button was registered.
VANDREL_HOST_EXPORT QStringList ppToolbarNames();
// The buttons of one toolbar by position.
VANDREL_HOST_EXPORT QList<TppToolbarButton> ppToolbarButtons(const QString &toolbarName);
