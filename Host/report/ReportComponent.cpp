// Host/report/ReportComponent.cpp
//
// The print-cycle defaults every printable component starts from, and the stretchable's share of
// the page cache record.
#include "Host/report/ReportComponent.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"

#include <QMetaProperty>
#include <QtEndian>

#include <cmath>

using namespace TppFieldEnums;
using namespace ppBandEnums;
using namespace ppTextEnums;
using namespace ppUnitEnums;

// The component holds its own font from construction, and registering ciGroupEnd here is what lets
// a group that SetResetGroup attaches deliver its end event to this component.
TppComponent::TppComponent(TComponent *owner) : TppCommunicator(owner), FFont(new TFont(this))
{
    // Components reset what they accumulated when their reset group ends.
    AddEventToNotify(ciGroupEnd);
}

TppComponent::~TppComponent() = default;

// Because ppRefuseSize raises before the assignment, a refused width leaves the stored width as it
// was.
void TppComponent::SetWidth(int widthMMThou)
{
    ppRefuseSize(*this, "width", widthMMThou);
    FWidth = widthMMThou;
}

void TppComponent::SetHeight(int heightMMThou)
{
    ppRefuseSize(*this, "height", heightMMThou);
    FHeight = heightMMThou;
}

// Both sizes are checked before any field is written, so a refused height leaves left, top and
// width untouched as well; left and top themselves are not checked.
void TppComponent::SetBoundsMMThou(int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou)
{
    ppRefuseSize(*this, "width", widthMMThou);
    ppRefuseSize(*this, "height", heightMMThou);
    FLeft = leftMMThou;
    FTop = topMMThou;
    FWidth = widthMMThou;
    FHeight = heightMMThou;
}

TppBand *TppComponent::Band() const
{
    // This is nullptr whenever the owner is not a TppBand, so Report and ReportEngine also give
    // nullptr for an unplaced component.
    return qobject_cast<TppBand *>(Owner());
}

TppReport *TppComponent::Report() const
{
    const TppBand *band = Band();
    return band ? band->Report() : nullptr;
}

void TppComponent::NoteErrorText(const QString &errorText, const QString &pipelineName,
                                 const QString &fieldName)
{
    // Outside a print, or off a report, the error text is dropped rather than kept for a later
    // run.
    if (TppEngine *engine = ReportEngine(); engine && engine->Report()->Printing())
        engine->NoteErrorText(this, errorText, pipelineName, fieldName);
}

TppEngine *TppComponent::ReportEngine() const
{
    const TppReport *report = Report();
    return report ? report->Engine() : nullptr;
}

void TppComponent::SetResetGroup(TppGroup *group)
{
    // The old group stops notifying this component before the new one starts, so reassigning the
    // same group does not register it twice.
    if (FResetGroup)
        FResetGroup->RemoveEventNotify(this);
    FResetGroup = group;
    if (group) {
        // FreeNotification makes the group's removal reach Notification, which then clears
        // FResetGroup.
        FreeNotification(group);
        group->AddEventNotify(this);
    }
}

void TppComponent::SetRegion(TppRegion *region)
{
    if (region) {
        // A region may not be placed in a region, itself included, which keeps regions one level
        // deep.
        if (region == this || qobject_cast<TppRegion *>(this))
            throw Exception(QStringLiteral("%1 cannot lie in a region: regions do not nest").arg(Name()));
        // The same-band rule applies only when both sides are on a band; while either is unplaced
        // the region is accepted, and a null region clears without any check.
        if (Band() && region->Band() && Band() != region->Band())
            throw Exception(
                QStringLiteral("%1 cannot lie in region %2 of another band").arg(Name(), region->Name()));
        FreeNotification(region);
    }
    FRegion = region;
}

void TppComponent::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    // Only these three values change TextAlignment; any other leaves it as it was.
    switch (alignment) {
    case taLeftJustify:
        FTextAlignment = taLeftJustified;
        break;
    case taRightJustify:
        FTextAlignment = taRightJustified;
        break;
    case taCenter:
        FTextAlignment = taCentered;
        break;
    }
}

void TppComponent::SetTextAlignment(TppTextAlignment alignment)
{
    FTextAlignment = alignment;
    switch (alignment) {
    // Left and full justification both map to left, so the mapping is one-way: a full-justified
    // component that gets SetAlignment(taLeftJustify) becomes plain left-justified.
    case taLeftJustified:
    case taFullJustified:
        FAlignment = taLeftJustify;
        break;
    case taRightJustified:
        FAlignment = taRightJustify;
        break;
    case taCentered:
        FAlignment = taCenter;
        break;
    }
}

void TppComponent::SetDataPipeline(TppDataPipeline *pipeline)
{
    FDataPipeline = pipeline;
    // The free notification lets Notification clear FDataPipeline when the pipeline goes away.
    if (pipeline)
        FreeNotification(pipeline);
}

bool TppComponent::CheckForPipelineData() const
{
    // A component without a pipeline, without a field name, or with a closed pipeline reads
    // nothing.
    if (!FDataPipeline || FDataField.isEmpty() || !FDataPipeline->Active())
        return false;
    // An open pipeline without records has nothing to read.
    return !(FDataPipeline->Bof() && FDataPipeline->Eof());
}

void TppComponent::AddPipelinesRead(QList<TppDataPipeline *> &pipelines) const
{
    // The containment check keeps each pipeline once in the list, however many components read it.
    if (FDataPipeline && !pipelines.contains(FDataPipeline))
        pipelines.append(FDataPipeline);
}

TppUnitType TppComponent::Units() const
{
    const TppReport *report = Report();
    // Off a report, lengths are shown in inches.
    return report ? static_cast<TppUnitType>(report->Units()) : utInches;
}

// Lengths are always kept in thousandths of a millimetre, so a change of unit leaves this
// component nothing to convert.
void TppComponent::SetUnits(TppUnitType) { }

void TppComponent::DoDrawCommandCreate(TppDrawCommand *command)
{
    if (OnDrawCommandCreate)
        OnDrawCommandCreate(this, command);
}

bool TppComponent::IsPrinting() const
{
    const TppReport *report = Report();
    return report && report->Printing();
}

bool TppComponent::IsLoadingOrReading() const
{
    // The component's own state comes first, then its report's, so a component read alone or with
    // its whole report both count.
    if (ComponentState() & (csLoading | csReading))
        return true;
    const TppReport *report = Report();
    return report && (report->ComponentState() & (csLoading | csReading));
}

void TppComponent::InvalidateDesignControl()
{
    Q_EMIT DesignControlInvalidated();
}

void TppComponent::PropertyChange()
{
    Q_EMIT PropertyChanged();
}

void TppComponent::PaintDesignControl(QPainter &) { }

namespace {
int mmThouToScreenPixels(int mmThou)
{
    // The result is rounded to the nearest pixel: the default width 25400 (one inch) gives 96, and
    // the default height 5821 gives 22.0006, so 22.
    return static_cast<int>(std::lround(ppFromMMThousandths(mmThou, utScreenPixels)));
}
} // namespace

int TppComponent::spWidth() const
{
    return mmThouToScreenPixels(FWidth);
}

int TppComponent::spHeight() const
{
    return mmThouToScreenPixels(FHeight);
}

void TppComponent::SetSpWidth(int widthPixels)
{
    // A pixel spans about 264.6 mm-thou, so a width set here is a whole number of pixels, and it
    // need not equal a Width set earlier in mm-thou.
    FWidth = ppToMMThousandths(widthPixels, utScreenPixels);
}

void TppComponent::SetSpHeight(int heightPixels)
{
    FHeight = ppToMMThousandths(heightPixels, utScreenPixels);
}

void TppComponent::CreatePopupMenu(TComponent *owner, TppPopupMenu *&menu)
{
    if (!menu)
        menu = new TppPopupMenu(owner);
    // The designer's own switches: one checkable item per boolean property the component publishes;
    // the menu shows and toggles them by name.
    static const char *const switches[]
        = {"Visible", "AutoSize",          "WordWrap",        "ParentHeight", "ParentWidth",
           "Stretch", "StretchWithParent", "ShiftWithParent", "KeepTogether", "ReprintOnOverflow"};
    // Classes spell some of them their own way ("Autosize"): the item takes the published spelling.
    const QMetaObject *meta = metaObject();
    for (const char *name : switches) {
        // A switch is added only when the class publishes a boolean property of that name,
        // compared without case, so each class offers just the switches it has; the first match
        // wins.
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (qstricmp(property.name(), name) != 0 || property.typeId() != QMetaType::Bool)
                continue;
            const QString published = QString::fromLatin1(property.name());
            // Visible is passed 0 as the first argument, every other switch 10.
            menu->AddItem(qstrcmp(name, "Visible") == 0 ? 0 : 10, published, published, 0);
            break;
        }
    }
    menu->BindComponent(this);
}

void TppComponent::PopupMenuClick(TppPopupMenu *) { }

void TppComponent::Notify(TppCommunicator *, int) { }

void TppComponent::GetBackgroundColor(TColor &color, bool &clear) const
{
    color = FColor;
    clear = FTransparent;
}

void TppComponent::GetForegroundColor(TColor &color, bool &clear) const
{
    // The foreground is never reported as clear.
    color = FFont->Color();
    clear = false;
}

void TppComponent::SetBackgroundColor(TColor color)
{
    SetColor(color);
}

void TppComponent::SetForegroundColor(TColor color)
{
    FFont->SetColor(color);
}

void TppComponent::SetPenWidth(int) { }

void TppComponent::GetDefaultPropEnumNames(QStringList &names) const
{
    names.clear();
}

int TppComponent::GetShifterCount() const
{
    const TppBand *band = Band();
    if (!band)
        return 0;
    int count = 0;
    // Only stretchables of the same band can count, since ShiftRelativeTo exists only on
    // TppStretchable; off a band the count is 0.
    for (const TppComponent *component : band->Objects()) {
        const auto *stretchable = qobject_cast<const TppStretchable *>(component);
        if (stretchable && stretchable->ShiftRelativeTo() == this)
            ++count;
    }
    return count;
}

void TppComponent::Reset()
{
    InvalidateDesignControl();
}

void TppComponent::SendToBack()
{
    // Index 0 puts the component first among its owner's components.
    SetComponentIndex(0);
}

QString TppComponent::GetText()
{
    return FCaption;
}

QString TppComponent::GetDescription()
{
    // property() gives an invalid QVariant for a property the class does not publish, which is how
    // unpublished pipeline, field or caption are told apart.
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

void TppComponent::Init()
{
    // Each run starts with no space claimed and a fresh accumulation pending.
    FSpaceUsed = 0;
    FResetOnCompute = true;
}

void TppComponent::PageStart() { }

void TppComponent::BeforePrint() { }

void TppComponent::CalcSpaceUsed()
{
    // By default a component needs just its designed height.
    SetSpaceUsed(FHeight);
}

std::unique_ptr<TppDrawCommand> TppComponent::CreateDrawCommand() const
{
    return nullptr;
}

void TppComponent::PropertiesToDrawCommand(TppDrawCommand *command)
{
    // The command takes the print rectangle's left, top and width but SpaceUsed as its height:
    // with 50000 available and 5821 used, the command is 5821 tall.
    command->SetBoundsMMThou(QRect(FPrintRect.left(), FPrintRect.top(), FPrintRect.width(), FSpaceUsed));
}

void TppComponent::AfterPrint() { }

void TppComponent::Clear()
{
    FResetOnCompute = true;
}

void TppComponent::Compute() { }

void TppComponent::SaveToCache(int pageIndex)
{
    // Bytes after the first stay zero, so a subclass with a larger record still passes
    // WriteCacheRecord's size check.
    QByteArray record(FCacheRecordSize, '\0');
    record[0] = FResetOnCompute ? 1 : 0;
    WriteCacheRecord(pageIndex, record);
}

void TppComponent::RestoreFromCache(int pageIndex)
{
    // ReadCacheRecord pads with zeros, so a page never saved reads back as false.
    FResetOnCompute = ReadCacheRecord(pageIndex).at(0) != 0;
}

QByteArray TppComponent::ReadCacheRecord(int pageIndex) const
{
    // A page with no stored record yields an empty array, padded here to zeros; a longer stored
    // record is cut to the current size.
    QByteArray record = FCache.value(pageIndex);
    record.resize(FCacheRecordSize, '\0');
    return record;
}

void TppComponent::WriteCacheRecord(int pageIndex, const QByteArray &record)
{
    // Only a record of exactly CacheRecordSize bytes is stored; a second write for the same page
    // replaces the first.
    if (record.size() != FCacheRecordSize)
        throw Exception(QStringLiteral("Cache record of %1 must be %2 bytes, not %3")
                            .arg(Name())
                            .arg(FCacheRecordSize)
                            .arg(record.size()));
    FCache.insert(pageIndex, record);
}

bool TppComponent::IsPropertyStored(const char *propertyName) const
{
    // A user name equal to the name (or none) reads back as the name anyway.
    if (qstrcmp(propertyName, "UserName") == 0)
        return !FUserName.isEmpty() && FUserName != Name();
    return TppCommunicator::IsPropertyStored(propertyName);
}

void TppComponent::Notification(TComponent *component, TOperation operation)
{
    // Each link whose target is being removed is cleared, so no pointer outlives the object it
    // names.
    TppCommunicator::Notification(component, operation);
    if (operation == opRemove && component == FResetGroup)
        FResetGroup = nullptr;
    if (operation == opRemove && component == FRegion)
        FRegion = nullptr;
    if (operation == opRemove && component == FDataPipeline)
        FDataPipeline = nullptr;
}

// ---- TppStretchable -----------------------------------------------------------------------------

TppStretchable::TppStretchable(TComponent *owner) : TppComponent(owner)
{
    // Eight bytes per page: four flag bytes and a 32-bit continue position.
    SetCacheRecordSize(StretchableCacheRecordSize);
}

void TppStretchable::SetShiftRelativeTo(TppStretchable *component)
{
    // The walk follows the chain from the proposed target. With A shifting relative to B, setting
    // B relative to A reaches A, then B itself, and raises; a null target skips the loop. Since
    // every link passes this check, the chain has no cycle and the walk ends.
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
    // Only a band whose print height is phDynamic lets its components grow.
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
    // The answer comes from the engine's current band placement, false when the component is off a
    // report.
    return engine && engine->BandAtPageTop();
}

void TppStretchable::Init()
{
    // Only print state is reset here; the design settings Stretch, KeepTogether and the offsets
    // keep their values across runs.
    TppComponent::Init();
    FOverflow = false;
    FReprint = false;
    FPrintDone = false;
    FKeptTogether = false;
    FContinuePosition = 0;
}

void TppStretchable::SaveToCache(int pageIndex)
{
    QByteArray record(CacheRecordSize(), '\0');
    record[0] = FReprint ? 1 : 0;
    record[1] = FPrintDone ? 1 : 0;
    record[2] = FOverflow ? 1 : 0;
    record[3] = FKeptTogether ? 1 : 0;
    // The position goes into bytes 4 to 7 in little-endian order, so the record layout does not
    // depend on the machine.
    qToLittleEndian<qint32>(FContinuePosition, record.data() + 4);
    WriteCacheRecord(pageIndex, record);
}

void TppStretchable::RestoreFromCache(int pageIndex)
{
    const QByteArray record = ReadCacheRecord(pageIndex);
    FReprint = record.at(0) != 0;
    FPrintDone = record.at(1) != 0;
    FOverflow = record.at(2) != 0;
    FKeptTogether = record.at(3) != 0;
    // ReadCacheRecord pads to CacheRecordSize (8 here), so bytes 4 to 7 exist even for a page
    // never saved, which then restores a position of 0.
    FContinuePosition = qFromLittleEndian<qint32>(record.constData() + 4);
}

void TppStretchable::Notification(TComponent *component, TOperation operation)
{
    TppComponent::Notification(component, operation);
    // Clears the shift link when its target is removed, after the base class has cleared its own
    // links.
    if (operation == opRemove && component == FShiftRelativeTo)
        FShiftRelativeTo = nullptr;
}
