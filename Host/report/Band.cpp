// Host/report/Band.cpp
//
// Bands: the strips a report prints, found by the engine through their class and their group.
#include "Host/report/Band.h"

#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
#include "Host/report/ReportComponent.h"

TppBand::TppBand(TComponent *owner) : TppCommunicator(owner) { }

void TppBand::SetHeight(int heightMMThou)
{
    // ppRefuseSize raises before the store, so a refused height leaves the band's height
    // unchanged.
    ppRefuseSize(*this, "height", heightMMThou);
    FHeight = heightMMThou;
}

TppReport *TppBand::Report() const
{
    // Null when the band's owner is not a report.
    return qobject_cast<TppReport *>(Owner());
}

QList<TppComponent *> TppBand::Objects() const
{
    QList<TppComponent *> objects;
    // Only owned children that are TppComponent are listed, in their owned order; other owned
    // objects are skipped.
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto *component = qobject_cast<TppComponent *>(Components(i)))
            objects.append(component);
    }
    return objects;
}

TppTitleBand::TppTitleBand(TComponent *owner) : TppBand(owner) { }
TppHeaderBand::TppHeaderBand(TComponent *owner) : TppBand(owner) { }
TppDetailBand::TppDetailBand(TComponent *owner) : TppBand(owner) { }

int TppDetailBand::ColumnLeftMMThou(int column, int printableWidthMMThou) const
{
    // A missing entry, or one that is not an integer, falls back to equal steps; e.g. entries
    // {"0", "abc"} with 50000 width give 0, 50000, then 100000 for column 2.
    if (column < FColumnPositions.size()) {
        bool isNumber = false;
        const int positionMMThou = FColumnPositions.at(column).trimmed().toInt(&isNumber);
        if (isNumber)
            return positionMMThou;
    }
    return column * ColumnWidthMMThou(printableWidthMMThou);
}

int TppDetailBand::ColumnWidthMMThou(int printableWidthMMThou) const
{
    // SetColumns keeps FColumns at least 1, so the division is defined; e.g. 190000 wide over 3
    // columns gives 63333 each.
    return FColumnWidth > 0 ? FColumnWidth : printableWidthMMThou / FColumns;
}
TppFooterBand::TppFooterBand(TComponent *owner) : TppBand(owner) { }
TppSummaryBand::TppSummaryBand(TComponent *owner) : TppBand(owner) { }

TppGroupBand::TppGroupBand(TComponent *owner) : TppBand(owner) { }

void TppGroupBand::SetGroup(TppGroup *group)
{
    FGroup = group;
    // Registers for the group's removal, so Notification hears when the group is destroyed.
    if (group)
        FreeNotification(group);
}

void TppGroupBand::Notification(TComponent *component, TOperation operation)
{
    TppBand::Notification(component, operation);
    // Clears the pointer so Group never returns a destroyed group.
    if (operation == opRemove && component == FGroup)
        FGroup = nullptr;
}

TppGroupHeaderBand::TppGroupHeaderBand(TComponent *owner) : TppGroupBand(owner) { }
TppGroupFooterBand::TppGroupFooterBand(TComponent *owner) : TppGroupBand(owner) { }
