// Host/model/ComponentNames.cpp
//
// Names of components as the designer gives them: unique in the whole design, from the class name.
#include "Host/model/ComponentNames.h"

#include "Host/model/Component.h"

#include <QMetaObject>

namespace {

// Searches depth-first through every component scope owns, at any depth, for one other than except
// whose name matches name without regard to case. Scope itself is never compared; ppNameTaken
// compares the root before calling this.
bool ownedNameTaken(const TComponent *scope, const QString &name, const TComponent *except)
{
    for (int i = 0; i < scope->ComponentCount(); ++i) {
        const TComponent *child = scope->Components(i);
        if ((child != except && child->Name().compare(name, Qt::CaseInsensitive) == 0)
            || ownedNameTaken(child, name, except))
            return true;
    }
    return false;
}

// Strips a leading T, then a leading "pp": "TppLabel" gives "Label" and "TQxText" gives "QxText".
// A class named just "T" or "Tpp" leaves nothing and falls back to "Component".
QString baseName(const QString &className)
{
    QString base = className;
    if (base.startsWith(QLatin1Char('T')))
        base.remove(0, 1);
    if (base.startsWith(QLatin1String("pp")))
        base.remove(0, 2);
    return base.isEmpty() ? QStringLiteral("Component") : base;
}

// Names component before its children, so each new name is already in the design when the next one
// is chosen. Two unnamed Labels therefore get Label1 and Label2, not Label1 twice.
void nameUnnamed(TComponent *component, const TComponent *design)
{
    if (component->Name().isEmpty())
        component->SetName(ppUniqueComponentName(component->metaObject(), design));
    for (int i = 0; i < component->ComponentCount(); ++i)
        nameUnnamed(component->Components(i), design);
}

} // namespace

bool ppNameTaken(const TComponent *root, const QString &name, const TComponent *except)
{
    return (root != except && root->Name().compare(name, Qt::CaseInsensitive) == 0)
        || ownedNameTaken(root, name, except);
}

QString ppUniqueComponentName(const QString &className, const TComponent *root)
{
    const QString base = baseName(className);
    // Tries Label1, Label2 and so on in turn, so with Label1 and Label3 taken it returns Label2,
    // filling the first gap.
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        if (!ppNameTaken(root, name))
            return name;
    }
}

QString ppUniqueComponentName(const QMetaObject *componentClass, const TComponent *root)
{
    return ppUniqueComponentName(QString::fromLatin1(componentClass->className()), root);
}

void ppNameUnnamedComponents(TComponent *tree)
{
    // Climbs to the topmost owner so that uniqueness is checked over the whole design, not only
    // over the subtree being named.
    const TComponent *design = tree;
    while (design->Owner())
        design = design->Owner();
    nameUnnamed(tree, design);
}
