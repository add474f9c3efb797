// Host/model/MadeByOwner.h
#pragma once
#include <QObject>
#include <QVariant>

// A component its owner makes by itself whenever it is needed (a report's own data module, the fields
// a pipeline makes from its field names) is no part of the design as long as it holds nothing of its
// own: templates leave it out, or opening and saving a design would add it. The mark is a dynamic
// property, so it is never written as one.
inline constexpr char ppMadeByOwnerMark[] = "ppMadeByOwner";

inline void ppMarkMadeByOwner(QObject *component, bool madeByOwner = true)
{
    component->setProperty(ppMadeByOwnerMark, madeByOwner ? QVariant(true) : QVariant());
}

inline bool ppIsMadeByOwner(const QObject *component)
{
    return component->property(ppMadeByOwnerMark).toBool();
}
