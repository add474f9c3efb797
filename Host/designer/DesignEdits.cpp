// Host/designer/DesignEdits.cpp
//
// Edits of the design made by the designer's commands, kept apart from the widgets that start them so
// that each can be tried on a design without a window.
#include "Host/designer/DesignEdits.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/designer/DesignLayout.h"
#include "Host/designer/PropertyRow_p.h"
#include "Host/model/Component.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
#include "Host/report/ReportComponent.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace ppReportEnums;

void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root)
{
    // Surrounding spaces are dropped first, so " Label1 " for a component already named Label1
    // renames nothing. The unchanged-name test comes before the empty and taken tests, so keeping
    // a name never raises.
    const QString name = newName.trimmed();
    if (name == component->Name())
        return;
    if (name.isEmpty())
        throw Exception(QStringLiteral("A component needs a name"));
    // The equality test above is case-sensitive, so a rename that changes only case ("label1" to
    // "Label1") reaches this test. component is handed to ppNameTaken along with the name.
    if (ppNameTaken(root, name, component))
        throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    // Nothing is written until every test has passed, so a rejected name leaves the component as
    // it was.
    component->SetName(name);
}

// ---- Bands ---------------------------------------------------------------------------------------

namespace {

// One row for each band kind the designer adds by itself. Group bands have no row, so bandKind
// gives nullptr for them, and that alone keeps them out of ppCanAddBand and ppCanRemoveBand.
struct BandKind
{
    const QMetaObject *bandClass;
    const char *name;
    int heightMMThou; // a new band's height: room for a line of text, more for a title
    // A plain function pointer filled with makeBand<Band>, so that the table can stay a constant
    // array.
    TppBand *(*make)(TppReport *report);
};

template<typename Band> TppBand *makeBand(TppReport *report)
{
    return new Band(report);
}

// The order of the rows is the order ppAddableBandClasses returns. Heights are in thousandths of a
// millimetre, so 15000 is a 15 mm title band.
const BandKind BandKinds[] = {
    {&TppTitleBand::staticMetaObject, "Title", 15000, makeBand<TppTitleBand>},
    {&TppHeaderBand::staticMetaObject, "Header", 10000, makeBand<TppHeaderBand>},
    {&TppDetailBand::staticMetaObject, "Detail", 8000, makeBand<TppDetailBand>},
    {&TppFooterBand::staticMetaObject, "Footer", 10000, makeBand<TppFooterBand>},
    {&TppSummaryBand::staticMetaObject, "Summary", 12000, makeBand<TppSummaryBand>},
};

// The match is on the exact meta-object, so a class derived from a listed band class does not
// match.
const BandKind *bandKind(const QMetaObject *bandClass)
{
    for (const BandKind &kind : BandKinds) {
        if (kind.bandClass == bandClass)
            return &kind;
    }
    return nullptr;
}

} // namespace

QList<const QMetaObject *> ppAddableBandClasses()
{
    QList<const QMetaObject *> classes;
    for (const BandKind &kind : BandKinds)
        classes.append(kind.bandClass);
    return classes;
}

QString ppBandKindName(const QMetaObject *bandClass)
{
    const BandKind *kind = bandKind(bandClass);
    // A class with no row, such as a group band's class, is named by its C++ class name.
    return kind ? QLatin1String(kind->name) : QString::fromLatin1(bandClass->className());
}

bool ppCanAddBand(const TppReport *report, const QMetaObject *bandClass)
{
    if (!report || !bandKind(bandClass))
        return false;
    const QList<TppBand *> bands = report->Bands();
    // The test is on the exact class, so a report with a detail band refuses a second one. A
    // report without bands accepts every listed kind.
    return std::none_of(bands.cbegin(), bands.cend(),
                        [bandClass](const TppBand *band) { return band->metaObject() == bandClass; });
}

TppBand *ppAddBand(TppReport *report, const QMetaObject *bandClass, TComponent *root)
{
    const BandKind *kind = bandKind(bandClass);
    if (!kind)
        throw Exception(QStringLiteral("%1 is not a band the designer adds").arg(bandClass->className()));
    if (!ppCanAddBand(report, bandClass))
        throw Exception(QStringLiteral("The report has a %1 band already").arg(QLatin1String(kind->name)));
    // The plain kind name is tried first, then "Summary1", "Summary2" and so on, until ppNameTaken
    // finds the name free anywhere under root, not only in this report.
    QString name = QLatin1String(kind->name);
    for (int number = 1; ppNameTaken(root, name); ++number)
        name = QLatin1String(kind->name) + QString::number(number);
    // The band is made with report as its owner through the row's factory, then named and given
    // the kind's height.
    TppBand *band = kind->make(report);
    band->SetName(name);
    band->SetHeight(kind->heightMMThou);
    band->SetDesigning(true);
    return band;
}

bool ppCanRemoveBand(const TppBand *band)
{
    // nullptr gives false, and so does any band whose exact class has no row in BandKinds.
    return band && bandKind(band->metaObject());
}

void ppRemoveBand(TppBand *band)
{
    if (!ppCanRemoveBand(band))
        throw Exception(QStringLiteral("A group's bands go with the group: remove it in Report > Groups"));
    // The test above comes first, so a group band is never deleted out from under its group.
    delete band;
}

// ---- Components in their band --------------------------------------------------------------------

void ppFitInBand(TppComponent *component)
{
    TppBand *band = component->Band();
    TppReport *report = band ? band->Report() : nullptr;
    // A component outside a band, or in a band with no report, is left where it is.
    if (!band || !report)
        return;
    const TppPrinterSetup *setup = report->PrinterSetup();
    // The limits are in the same units as Left and Width. With a 210000 page and 10000 margins,
    // printableWidth is 190000. A component at 180000 that is 20000 wide moves to 170000. One that
    // is 200000 wide goes to 0 and still reaches past the limit.
    const int printableWidth = setup->PageWidth() - setup->MarginLeft() - setup->MarginRight();
    int left = std::max(0, component->Left());
    if (left + component->Width() > printableWidth)
        left = std::max(0, printableWidth - component->Width());
    const int top = std::max(0, component->Top());
    // Bounds are written only when the position changed, so a component already in place is not
    // touched.
    if (left != component->Left() || top != component->Top())
        component->SetBoundsMMThou(left, top, component->Width(), component->Height());
    const int bottom = top + component->Height();
    // The test uses the top after clamping, and the band only grows: a band taller than needed
    // keeps its height.
    if (bottom > band->Height())
        band->SetHeight(bottom);
}

// ---- Properties of several objects ---------------------------------------------------------------

bool ppHasPropertyPath(TPersistent *object, const QStringList &path)
{
    TppPropertyRow row;
    // Find fills row, and the row is then thrown away; only whether the path resolves matters.
    return object && TppPropertyRow::Find(object, path, row);
}

int ppSetPropertyOnAll(const QList<TPersistent *> &objects, const QStringList &path, const QVariant &input,
                       TppUnitType unit)
{
    int found = 0;
    for (TPersistent *object : objects) {
        // A fresh row for each object, filled by Find from that object alone.
        TppPropertyRow row;
        if (!object || !TppPropertyRow::Find(object, path, row))
            continue;
        // found counts objects that have the path, whether or not their value changes. A caller
        // can therefore tell an empty selection from a selection that already holds the value.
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
    // A single TComponent gives its name. A single object that is not a component, or any other
    // count (zero included), gives for example "0 components".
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
    // Reached only for a value outside the enumerators; the step of undo is then named by an empty
    // string.
    return {};
}

namespace {

// One axis of a rectangle, so that spacing across and down are the same code.
struct Span
{
    // start is the x or y of the rectangle and length its width or height, as chosen by spanOf's
    // orientation.
    int start;
    int length;
};

Span spanOf(const QRect &rect, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? Span {rect.x(), rect.width()} : Span {rect.y(), rect.height()};
}

void moveStart(QRect &rect, Qt::Orientation orientation, int start)
{
    // Moving keeps width and height; only the position on that axis changes.
    if (orientation == Qt::Horizontal)
        rect.moveLeft(start);
    else
        rect.moveTop(start);
}

// The first and last (by position) stay; the others get the same gap between neighbours. The room
// is shared out cumulatively so that rounding never piles up on the last gap.
QList<QRect> spaceEvenly(QList<QRect> rects, Qt::Orientation orientation)
{
    // With two rectangles or fewer, none lies between the outermost two, so there is nothing to
    // space.
    if (rects.size() < 3)
        return rects;
    // The positions are sorted as indices, so the result keeps rects in their input order.
    // stable_sort keeps rectangles that start at the same place in input order.
    QList<qsizetype> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return spanOf(rects[a], orientation).start < spanOf(rects[b], orientation).start;
    });
    const Span first = spanOf(rects[order.first()], orientation);
    const Span last = spanOf(rects[order.last()], orientation);
    // Summed in 64 bits so that many long spans cannot overflow.
    qint64 lengths = 0;
    for (const QRect &rect : std::as_const(rects))
        lengths += spanOf(rect, orientation).length;
    // Example along x: A at 0 (10 wide), B at 12 (10 wide), C at 40 (10 wide). lengths is 30, and
    // room is 40 + 10 - 0 - 30 = 20.
    const qint64 room = qint64(last.start) + last.length - first.start - lengths; // may be negative: overlap
    const qsizetype gaps = rects.size() - 1;
    qint64 lengthsBefore = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QRect &rect = rects[order[i]];
        // The shares are cumulative, round(room * i / gaps), so each gap is off by at most one
        // unit and the total is exact. In the example, B's share is 10 and B moves to 0 + 10 + 10
        // = 20. With room 10 over 3 gaps, the shares are 0, 3, 7 and 10, giving gaps of 3, 4 and
        // 3.
        const qint64 share = std::llround(static_cast<double>(room) * double(i) / double(gaps));
        // The first and last keep their place. Their shares of 0 and room would put them exactly
        // where they already are.
        if (i > 0 && i + 1 < order.size())
            moveStart(rect, orientation, int(first.start + lengthsBefore + share));
        // The sum runs in position order. Moving never changes a length, so the length read after
        // moving is correct.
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
    // The lead is copied into the result unchanged. Every other rectangle is measured against the
    // lead, not against its neighbour.
    const QRect lead = rects.first();
    QList<QRect> arranged {lead};
    for (QRect rect : rects.mid(1)) {
        switch (arrangement) {
        case TppArrangement::AlignLeft:
            rect.moveLeft(lead.x());
            break;
        case TppArrangement::AlignRight:
            // Uses x + width rather than QRect::right(), which is one less, so the right edges
            // line up exactly.
            rect.moveLeft(lead.x() + lead.width() - rect.width());
            break;
        case TppArrangement::AlignTop:
            rect.moveTop(lead.y());
            break;
        case TppArrangement::AlignBottom:
            rect.moveTop(lead.y() + lead.height() - rect.height());
            break;
        case TppArrangement::AlignCentresHorizontally:
            // Integer division truncates toward zero. A lead at 100 that is 50 wide centres a
            // 20-wide rectangle at 115. A 25-wide rectangle against a 20-wide lead gets -5 / 2 =
            // -2, so it goes to 98.
            rect.moveLeft(lead.x() + (lead.width() - rect.width()) / 2);
            break;
        case TppArrangement::AlignCentresVertically:
            rect.moveTop(lead.y() + (lead.height() - rect.height()) / 2);
            break;
        case TppArrangement::SameWidth:
            // setWidth keeps the left edge, so the rectangle grows or shrinks on its right.
            rect.setWidth(lead.width());
            break;
        case TppArrangement::SameHeight:
            rect.setHeight(lead.height());
            break;
        case TppArrangement::SameSize:
            rect.setSize(lead.size());
            break;
        // Handled before the loop; listed so that the switch names every enumerator.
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
    // ppArrangeRects returns one rectangle per input, in input order, so arranged[i] belongs to
    // components[i]. Only bounds that changed are written.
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
        // Sorted by ComponentIndex, with stable_sort keeping equal indices in the order given, so
        // that the moves below keep the components' order among themselves.
        return a->ComponentIndex() < b->ComponentIndex();
    });
    return components;
}

} // namespace

void ppBringToFront(const QList<TppComponent *> &components)
{
    // Each goes to the end in turn, so the first of them ends up behind the others of them.
    for (TppComponent *component : inBandOrder(components)) {
        // A component without an owner is skipped. ComponentCount() - 1 is the last index among
        // the owner's components.
        if (TComponent *owner = component->Owner())
            component->SetComponentIndex(owner->ComponentCount() - 1);
    }
}

void ppSendToBack(const QList<TppComponent *> &components)
{
    const QList<TppComponent *> ordered = inBandOrder(components);
    // Sent back in reverse: the last of them goes back first, then each earlier one goes behind
    // it, so the first ends up furthest back.
    for (auto component = ordered.crbegin(); component != ordered.crend(); ++component)
        (*component)->SendToBack();
}

// ---- Fields dropped from the data tree ---------------------------------------------------------

namespace {

// The band printed just above band, as the designer shows them; nullptr for the first.
TppBand *bandAbove(TppBand *band)
{
    TppBand *above = nullptr;
    // Walks the same order the surface shows, so group headers count. Above the detail of a report
    // with a group comes the group header, not the report header.
    for (const TppDesignLayout::BandArea &area : ppBandsInPrintOrder(band->Report())) {
        if (area.band == band)
            return above;
        above = area.band;
    }
    // Also reached when band is not among its report's bands.
    return nullptr;
}

} // namespace

TppDBText *ppPlaceField(TppBand *band, TppDataPipeline *pipeline, const QString &fieldName,
                        const QRect &boundsMMThou, bool withCaption, TComponent *root)
{
    auto *text = new TppDBText(band);
    // The name is unique for the class under root, the whole design.
    text->SetName(ppUniqueComponentName(&TppDBText::staticMetaObject, root));
    text->SetBoundsMMThou(boundsMMThou.left(), boundsMMThou.top(), boundsMMThou.width(),
                          boundsMMThou.height());
    text->SetDataPipeline(pipeline);
    text->SetDataField(fieldName);
    text->SetDesigning(true);
    // Fitted before the caption is placed, so the caption takes the field's Left after any shift.
    ppFitInBand(text);
    TppBand *above = withCaption ? bandAbove(band) : nullptr;
    // No caption was asked for, or band is the first printed band: the data text alone is
    // returned.
    if (!above)
        return text;

    auto *caption = new TppLabel(above);
    caption->SetName(ppUniqueComponentName(&TppLabel::staticMetaObject, root));
    caption->SetCaption(fieldName);
    // Same font as the field. The caption also takes the field's height below.
    caption->Font()->Assign(text->Font());
    // Bottom-aligned in the band above, so that the heading sits right over its column.
    const int top = std::max(0, above->Height() - text->Height());
    caption->SetBoundsMMThou(text->Left(), top, text->Width(), text->Height());
    caption->SetDesigning(true);
    ppFitInBand(caption);
    return text;
}

bool ppPrintsPageCountInOnePass(const TppReport &report)
{
    // Only one-pass reports are checked. Then any component for which ppNeedsPageCount holds
    // answers true; a report without components gives false.
    if (report.PassSetting() != psOnePass)
        return false;
    const QList<TppComponent *> components = report.AllComponents();
    return std::any_of(components.cbegin(), components.cend(),
                       [](const TppComponent *component) { return ppNeedsPageCount(component); });
}
