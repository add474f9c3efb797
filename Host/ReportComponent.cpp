// Host/ReportComponent.cpp
//
// The print-cycle defaults every printable component starts from, and the stretchable's share of
// the page cache record.
#include "Host/ReportComponent.h"

#include "Host/Band.h"
#include "Host/DrawCommand.h"
#include "Host/Engine.h"
#include "Host/Exception.h"
#include "Host/Group.h"
#include "Host/Region.h"
#include "Host/Report.h"

#include <QtEndian>

TppComponent::TppComponent(TComponent *owner) : TppCommunicator(owner)
{
    // Components reset what they accumulated when their reset group ends.
    AddEventToNotify(ciGroupEnd);
}

TppComponent::~TppComponent() = default;

void TppComponent::SetBoundsMMThou(int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou)
{
    FLeft = leftMMThou;
    FTop = topMMThou;
    FWidth = widthMMThou;
    FHeight = heightMMThou;
}

// The band is the owner itself, so a component owned by anything else has none; Report and
// ReportEngine walk on from it and answer nullptr at the first missing link.
TppBand *TppComponent::Band() const
{
    return qobject_cast<TppBand *>(Owner());
}

TppReport *TppComponent::Report() const
{
    const TppBand *band = Band();
    return band ? band->Report() : nullptr;
}

TppEngine *TppComponent::ReportEngine() const
{
    const TppReport *report = Report();
    return report ? report->Engine() : nullptr;
}

// The old group is unregistered first so it stops sending ciGroupEnd here; FreeNotification lets
// Notification clear the pointer when the new group is removed.
void TppComponent::SetResetGroup(TppGroup *group)
{
    if (FResetGroup)
        FResetGroup->RemoveEventNotify(this);
    FResetGroup = group;
    if (group) {
        FreeNotification(group);
        group->AddEventNotify(this);
    }
}

// A null region clears the link without checks. A region component is refused any region, and the
// band check applies only when both sides already have a band. A refused call keeps the old
// region.
void TppComponent::SetRegion(TppRegion *region)
{
    if (region) {
        if (region == this || qobject_cast<TppRegion *>(this))
            throw Exception(QStringLiteral("%1 cannot lie in a region: regions do not nest").arg(Name()));
        if (Band() && region->Band() && Band() != region->Band())
            throw Exception(
                QStringLiteral("%1 cannot lie in region %2 of another band").arg(Name(), region->Name()));
        FreeNotification(region);
    }
    FRegion = region;
}

QString TppComponent::GetText()
{
    return {};
}

// A property the class does not publish reads as an invalid variant, so the pipeline is null and
// the caption branch is skipped. Example: UserName "Total", a pipeline and DataField "Amount" give
// "Total: Amount".
QString TppComponent::GetDescription()
{
    const auto *pipeline = property("DataPipeline").value<QObject *>();
    const QString dataField = property("DataField").toString();
    QString shown;
    if (pipeline && !dataField.isEmpty())
        shown = dataField;
    else if (const QVariant caption = property("Caption"); caption.isValid())
        shown = caption.toString();
    else
        shown = GetText();
    return UserName() + QStringLiteral(": ") + shown;
}

// Clears what the previous run left, so the run's first Compute starts a new accumulation.
void TppComponent::Init()
{
    FSpaceUsed = 0;
    FResetOnCompute = true;
}

void TppComponent::PageStart() { }

void TppComponent::BeforePrint() { }

void TppComponent::CalcSpaceUsed()
{
    SetSpaceUsed(FHeight);
}

TppDrawCommand *TppComponent::CreateDrawCommand() const
{
    return nullptr;
}

// The height is SpaceUsed, not the available height: a print rectangle 50000 high with SpaceUsed
// 5821 gives a command 5821 high.
void TppComponent::PropertiesToDrawCommand(TppDrawCommand *command)
{
    command->SetBoundsMMThou(QRect(FPrintRect.left(), FPrintRect.top(), FPrintRect.width(), FSpaceUsed));
}

void TppComponent::AfterPrint() { }

void TppComponent::Clear()
{
    FResetOnCompute = true;
}

void TppComponent::Compute() { }

// The buffer has exactly CacheRecordSize bytes, so WriteCacheRecord's size check passes; bytes
// after the flag stay zero.
void TppComponent::SaveToCache(int pageIndex)
{
    QByteArray record(FCacheRecordSize, '\0');
    record[0] = FResetOnCompute ? 1 : 0;
    WriteCacheRecord(pageIndex, record);
}

void TppComponent::RestoreFromCache(int pageIndex)
{
    FResetOnCompute = ReadCacheRecord(pageIndex).at(0) != 0;
}

// A page never written yields an empty array, which resize pads with zeros; a longer stored record
// is cut to the current size.
QByteArray TppComponent::ReadCacheRecord(int pageIndex) const
{
    QByteArray record = FCache.value(pageIndex);
    record.resize(FCacheRecordSize, '\0');
    return record;
}

void TppComponent::WriteCacheRecord(int pageIndex, const QByteArray &record)
{
    if (record.size() != FCacheRecordSize)
        throw Exception(QStringLiteral("Cache record of %1 must be %2 bytes, not %3")
                            .arg(Name())
                            .arg(FCacheRecordSize)
                            .arg(record.size()));
    FCache.insert(pageIndex, record);
}

// Clears the link to a group or region being removed, so neither pointer is left dangling.
void TppComponent::Notification(TComponent *component, TOperation operation)
{
    TppCommunicator::Notification(component, operation);
    if (operation == opRemove && component == FResetGroup)
        FResetGroup = nullptr;
    if (operation == opRemove && component == FRegion)
        FRegion = nullptr;
}

// ---- TppStretchable -----------------------------------------------------------------------------

TppStretchable::TppStretchable(TComponent *owner) : TppComponent(owner)
{
    SetCacheRecordSize(StretchableCacheRecordSize);
}

// Walks the chain from the candidate: if A shifts relative to B and B relative to C, giving C the
// target A visits A, B, C and throws. The walk ends because each earlier assignment passed this
// check.
void TppStretchable::SetShiftRelativeTo(TppStretchable *component)
{
    for (TppStretchable *link = component; link; link = link->ShiftRelativeTo()) {
        if (link == this)
            throw Exception(QStringLiteral("%1 cannot shift relative to itself").arg(Name()));
    }
    FShiftRelativeTo = component;
    if (component)
        FreeNotification(component);
}

bool TppStretchable::ParentStretch() const
{
    const TppBand *band = Band();
    return band && band->PrintHeight() == phDynamic;
}

bool TppStretchable::ParentOverflow() const
{
    const TppBand *band = Band();
    return band && band->Overflow();
}

bool TppStretchable::AtTopOfPage() const
{
    const TppEngine *engine = ReportEngine();
    return engine && engine->BandAtPageTop();
}

void TppStretchable::Init()
{
    TppComponent::Init();
    FOverflow = false;
    FReprint = false;
    FPrintDone = false;
    FKeptTogether = false;
    FContinuePosition = 0;
}

// Bytes 0 to 3 hold Reprint, PrintDone, Overflow and KeptTogether as 0 or 1, and bytes 4 to 7 hold
// the continue position as a little-endian 32-bit integer.
void TppStretchable::SaveToCache(int pageIndex)
{
    QByteArray record(CacheRecordSize(), '\0');
    record[0] = FReprint ? 1 : 0;
    record[1] = FPrintDone ? 1 : 0;
    record[2] = FOverflow ? 1 : 0;
    record[3] = FKeptTogether ? 1 : 0;
    qToLittleEndian<qint32>(FContinuePosition, record.data() + 4);
    WriteCacheRecord(pageIndex, record);
}

// A page with no saved record reads as zeros: all four flags are false and the content starts from
// position 0.
void TppStretchable::RestoreFromCache(int pageIndex)
{
    const QByteArray record = ReadCacheRecord(pageIndex);
    FReprint = record.at(0) != 0;
    FPrintDone = record.at(1) != 0;
    FOverflow = record.at(2) != 0;
    FKeptTogether = record.at(3) != 0;
    FContinuePosition = qFromLittleEndian<qint32>(record.constData() + 4);
}

void TppStretchable::Notification(TComponent *component, TOperation operation)
{
    TppComponent::Notification(component, operation);
    if (operation == opRemove && component == FShiftRelativeTo)
        FShiftRelativeTo = nullptr;
}
