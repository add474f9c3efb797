// Host/designer/DesignEdits.cpp
//
// Edits of the design made by the designer's commands, kept apart from the widgets that start them so
// that each can be tried on a design without a window.
#include "Host/designer/DesignEdits.h"

#include "Host/core/Exception.h"
#include "Host/designer/PropertyRow_p.h"
#include "Host/model/Component.h"
#include "Host/report/ReportComponent.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root)
{
    const QString name = newName.trimmed();
    if (name == component->Name())
        return;
    if (name.isEmpty())
        throw Exception(QStringLiteral("A component needs a name"));
    const auto others = root->findChildren<TComponent *>();
    for (const TComponent *other : others) {
        if (other != component && other->Name().compare(name, Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    }
    if (root != component && root->Name().compare(name, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    component->SetName(name);
}

// ---- Properties of several objects ---------------------------------------------------------------

bool ppHasPropertyPath(TPersistent *object, const QStringList &path)
{
    TppPropertyRow row;
    return object && TppPropertyRow::Find(object, path, row);
}

int ppSetPropertyOnAll(const QList<TPersistent *> &objects, const QStringList &path, const QVariant &input,
                       TppUnitType unit)
{
    int found = 0;
    for (TPersistent *object : objects) {
        TppPropertyRow row;
        if (!object || !TppPropertyRow::Find(object, path, row))
            continue;
        ++found;
        // Each object's value comes from its own state: a set member changes that member alone.
        const QVariant value = row.ValueFromInput(object, input, unit);
        if (value != row.CurrentValue(object))
            row.Write(object, value);
    }
    return found;
}

QString ppObjectsText(const QList<TPersistent *> &objects)
{
    if (objects.size() == 1) {
        if (const auto *component = qobject_cast<const TComponent *>(objects.first()))
            return component->Name();
    }
    return QStringLiteral("%1 components").arg(objects.size());
}

// ---- Arrangement ---------------------------------------------------------------------------------

QString ppArrangementName(TppArrangement arrangement)
{
    switch (arrangement) {
    case TppArrangement::AlignLeft:
        return QStringLiteral("Align left");
    case TppArrangement::AlignRight:
        return QStringLiteral("Align right");
    case TppArrangement::AlignTop:
        return QStringLiteral("Align top");
    case TppArrangement::AlignBottom:
        return QStringLiteral("Align bottom");
    case TppArrangement::AlignCentresHorizontally:
        return QStringLiteral("Centre horizontally");
    case TppArrangement::AlignCentresVertically:
        return QStringLiteral("Centre vertically");
    case TppArrangement::SameWidth:
        return QStringLiteral("Same width");
    case TppArrangement::SameHeight:
        return QStringLiteral("Same height");
    case TppArrangement::SameSize:
        return QStringLiteral("Same size");
    case TppArrangement::SpaceAcross:
        return QStringLiteral("Space evenly across");
    case TppArrangement::SpaceDown:
        return QStringLiteral("Space evenly down");
    }
    return {};
}

namespace {

// One axis of a rectangle, so that spacing across and down are the same code.
struct Span
{
    int start;
    int length;
};

Span spanOf(const QRect &rect, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? Span {rect.x(), rect.width()} : Span {rect.y(), rect.height()};
}

void moveStart(QRect &rect, Qt::Orientation orientation, int start)
{
    if (orientation == Qt::Horizontal)
        rect.moveLeft(start);
    else
        rect.moveTop(start);
}

// The first and last (by position) stay; the others get the same gap between neighbours. The room
// is shared out cumulatively so that rounding never piles up on the last gap.
QList<QRect> spaceEvenly(QList<QRect> rects, Qt::Orientation orientation)
{
    if (rects.size() < 3)
        return rects;
    QList<qsizetype> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return spanOf(rects[a], orientation).start < spanOf(rects[b], orientation).start;
    });
    const Span first = spanOf(rects[order.first()], orientation);
    const Span last = spanOf(rects[order.last()], orientation);
    qint64 lengths = 0;
    for (const QRect &rect : std::as_const(rects))
        lengths += spanOf(rect, orientation).length;
    const qint64 room = qint64(last.start) + last.length - first.start - lengths; // may be negative: overlap
    const qsizetype gaps = rects.size() - 1;
    qint64 lengthsBefore = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QRect &rect = rects[order[i]];
        const qint64 share = std::llround(static_cast<double>(room) * double(i) / double(gaps));
        if (i > 0 && i + 1 < order.size())
            moveStart(rect, orientation, int(first.start + lengthsBefore + share));
        lengthsBefore += spanOf(rect, orientation).length;
    }
    return rects;
}

} // namespace

QList<QRect> ppArrangeRects(const QList<QRect> &rects, TppArrangement arrangement)
{
    if (arrangement == TppArrangement::SpaceAcross)
        return spaceEvenly(rects, Qt::Horizontal);
    if (arrangement == TppArrangement::SpaceDown)
        return spaceEvenly(rects, Qt::Vertical);
    if (rects.size() < 2)
        return rects;
    const QRect lead = rects.first();
    QList<QRect> arranged {lead};
    for (QRect rect : rects.mid(1)) {
        switch (arrangement) {
        case TppArrangement::AlignLeft:
            rect.moveLeft(lead.x());
            break;
        case TppArrangement::AlignRight:
            rect.moveLeft(lead.x() + lead.width() - rect.width());
            break;
        case TppArrangement::AlignTop:
            rect.moveTop(lead.y());
            break;
        case TppArrangement::AlignBottom:
            rect.moveTop(lead.y() + lead.height() - rect.height());
            break;
        case TppArrangement::AlignCentresHorizontally:
            rect.moveLeft(lead.x() + (lead.width() - rect.width()) / 2);
            break;
        case TppArrangement::AlignCentresVertically:
            rect.moveTop(lead.y() + (lead.height() - rect.height()) / 2);
            break;
        case TppArrangement::SameWidth:
            rect.setWidth(lead.width());
            break;
        case TppArrangement::SameHeight:
            rect.setHeight(lead.height());
            break;
        case TppArrangement::SameSize:
            rect.setSize(lead.size());
            break;
        case TppArrangement::SpaceAcross:
        case TppArrangement::SpaceDown:
            break;
        }
        arranged.append(rect);
    }
    return arranged;
}

void ppArrangeComponents(const QList<TppComponent *> &components, TppArrangement arrangement)
{
    QList<QRect> rects;
    for (const TppComponent *component : components)
        rects.append(QRect(component->Left(), component->Top(), component->Width(), component->Height()));
    const QList<QRect> arranged = ppArrangeRects(rects, arrangement);
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (arranged[i] != rects[i])
            components[i]->SetBoundsMMThou(arranged[i].x(), arranged[i].y(), arranged[i].width(),
                                           arranged[i].height());
    }
}

// ---- Z-order -------------------------------------------------------------------------------------

namespace {

QList<TppComponent *> inBandOrder(QList<TppComponent *> components)
{
    std::stable_sort(components.begin(), components.end(), [](const TppComponent *a, const TppComponent *b) {
        return a->ComponentIndex() < b->ComponentIndex();
    });
    return components;
}

} // namespace

void ppBringToFront(const QList<TppComponent *> &components)
{
    // Each goes to the end in turn, so the first of them ends up behind the others of them.
    for (TppComponent *component : inBandOrder(components)) {
        if (TComponent *owner = component->Owner())
            component->SetComponentIndex(owner->ComponentCount() - 1);
    }
}

void ppSendToBack(const QList<TppComponent *> &components)
{
    const QList<TppComponent *> ordered = inBandOrder(components);
    for (auto component = ordered.crbegin(); component != ordered.crend(); ++component)
        (*component)->SendToBack();
}
