// Host/model/DesignCommands.h
#pragma once
#include "Host/core/HostExport.h"
#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TComponent;
struct QMetaObject;

// A command a package offers on components of its classes in the designer, beside the designer's own:
// the system pipeline's "Fields Editor", say. The designer lists the commands of a data component on
// its row of the Data pane and in the Data menu, and runs the one chosen with the component and the
// designer's window (the parent of any window the command opens).
struct VANDREL_HOST_EXPORT TppDesignCommand
{
    QString name; // tells the command apart: the object name of its menu entry
    QString caption; // as menus show it
    // Runs the command on component, with the designer's window as the parent of any window it opens.
    std::function<void(TComponent *component, QWidget *designerWindow)> run;
};

// Offers command on componentClass and its descendants; a command of the same name on the same class is
// replaced. One registry per process, kept in vandrel_host like the component toolbars, so that every
// designer offers what a loaded package registers. A package takes its commands back when it ends:
// their code goes with it.
VANDREL_HOST_EXPORT void ppRegisterDesignCommand(const QMetaObject *componentClass,
                                                 const TppDesignCommand &command);
VANDREL_HOST_EXPORT void ppUnRegisterDesignCommands(const QMetaObject *componentClass);
// The commands offered on component: those of its own class first, then those of each ancestor class,
// each class's in the order they were registered. None for nullptr.
VANDREL_HOST_EXPORT QList<TppDesignCommand> ppDesignCommandsFor(const TComponent *component);

// A kind of data component a package offers to add from the designer's Data menu, beside connections,
// tables and queries: "New System Pipeline" makes a component of componentClass named baseName
// (baseName2 ... when taken). The class must be registered for templates (ppRegisterClass).
struct VANDREL_HOST_EXPORT TppDataComponentKind
{
    // The class of the component the entry makes.
    const QMetaObject *componentClass = nullptr;
    QString caption; // as the menu shows it, after "New "
    // The name the new component takes, with 2, 3 ... added while that is taken.
    QString baseName;
};

// Offers kind; a kind of the same class is replaced. Taken back as the commands are.
VANDREL_HOST_EXPORT void ppRegisterDataComponentKind(const TppDataComponentKind &kind);
VANDREL_HOST_EXPORT void ppUnRegisterDataComponentKind(const QMetaObject *componentClass);
// The kinds offered, in the order they were registered.
VANDREL_HOST_EXPORT QList<TppDataComponentKind> ppDataComponentKinds();
