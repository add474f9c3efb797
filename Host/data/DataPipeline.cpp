// Host/data/DataPipeline.cpp
//
// What every pipeline shares: opening and moving through the subclass's record operations, the
// master-detail filter laid over them, field objects found by name, bookmarks' record index and the
// listeners told of each change.
#include "Host/data/DataPipeline.h"

#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/DataSet.h"
#include "Host/data/ItemModelPipeline.h"
#include "Host/data/JITPipeline.h"
#include "Host/data/ResolvedNames_p.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/MadeByOwner.h"

#include <cstring>

using namespace TppFieldEnums;

// Every pipeline gets its resolved-name cache here, because FindField and rebuildFieldIndex use
// FResolvedFields without checking it for null.
TppDataPipeline::TppDataPipeline(TComponent *owner)
    : TppCommunicator(owner), FResolvedFields(std::make_unique<TppResolvedNames<TppField *>>())
{
}

TppDataPipeline::~TppDataPipeline()
{
    // Listeners are not told what happens to the fields meanwhile: they hear of the removal itself
    // through their free notification. The fields are freed here rather than with the other owned
    // components so that each still finds this pipeline whole when it leaves it.
    ClearEventNotifies();
    FreeFields();
}

// ---- Opening and moving ------------------------------------------------------------------------

void TppDataPipeline::Open()
{
    // Opening an open pipeline neither moves nor notifies, so a second Open keeps the current
    // record.
    if (GetActive())
        return;
    OpenDataSet();
    // OpenDataSet may leave the data closed. Then no event is sent and RecordIndex stays as Close
    // left it.
    if (!GetActive())
        return; // nothing to open, e.g. a database pipeline without a data source
    // Listeners hear ciPipelineOpened first, then the ciPipelineRecordChanged that First sends
    // once the cursor stands on the first record of the master's current record.
    SendEventNotify(ciPipelineOpened);
    First();
}

void TppDataPipeline::Close()
{
    if (!GetActive())
        return;
    CloseDataSet();
    // Back to the state before any First, RecordIndex -1 and no empty-master flag, so a later Open
    // starts from scratch.
    FRecordIndex = -1;
    FNoRecordForMaster = false;
    SendEventNotify(ciPipelineClosed);
}

// On an open pipeline this also applies the master's current keys again through moveToFirst, which
// is how a detail follows its master.
void TppDataPipeline::First()
{
    if (!GetActive())
        return;
    moveToFirst();
    SendEventNotify(ciPipelineRecordChanged);
}

void TppDataPipeline::Next()
{
    // Eof is also true while closed, or while the master's record has nothing here, so Next then
    // neither moves nor notifies. Prior does the same with Bof.
    if (Eof())
        return;
    stepForward();
    SendEventNotify(ciPipelineRecordChanged);
}

void TppDataPipeline::Prior()
{
    if (Bof())
        return;
    stepBackward();
    SendEventNotify(ciPipelineRecordChanged);
}

void TppDataPipeline::Last()
{
    if (!GetActive())
        return;
    // A filtered pipeline never uses GetRecordCount, which counts the records of every master
    // record. The jump path is taken only when no master filters and the subclass knows its count.
    const int recordCount = isFiltered() ? -1 : GetRecordCount();
    if (recordCount >= 0) {
        GotoLastRecord();
        // Example: seven records give RecordIndex 6 on the last one. With none the index is -1, as
        // before the first record.
        FRecordIndex = recordCount - 1;
        FNoRecordForMaster = false;
    } else {
        // Only a walk from the first record tells how many records belong to the master's record.
        moveToFirst();
        // The master's record has nothing here, and moveToFirst left the pipeline at both ends, so
        // Last only reports the move.
        if (FNoRecordForMaster) {
            SendEventNotify(ciPipelineRecordChanged);
            return;
        }
        // Example: three matching records among others. moveToFirst leaves RecordIndex 0, each
        // stepForward adds one only for the next match, so the walk ends past the last at 3 and
        // stepBackward returns to 2 on the last match.
        while (!CheckEOF())
            stepForward();
        stepBackward();
    }
    SendEventNotify(ciPipelineRecordChanged);
}

void TppDataPipeline::moveToFirst()
{
    QStringList detailFieldNames;
    QList<Variant> masterValues;
    // The master's current values reach the subclass before GotoFirstRecord, so a subclass that
    // narrows its records to those keys is narrowed before it positions.
    if (MasterKeys(detailFieldNames, masterValues))
        MasterKeysChanged(detailFieldNames, masterValues);
    GotoFirstRecord();
    // The flag is cleared before the skip reads field values, because Bof and Eof, and with them
    // HasCurrentRecord, report no record while it is set.
    FRecordIndex = 0;
    FNoRecordForMaster = false;
    skipToMatching(+1);
    // With a filter and no matching record the skip ends past the last, and the flag then makes
    // Bof and Eof both true, as for an empty pipeline.
    FNoRecordForMaster = isFiltered() && CheckEOF();
}

void TppDataPipeline::stepForward()
{
    // RecordIndex grows once per step, however many records skipToMatching passes over, so it
    // counts only records that belong to the master's record.
    TraverseBy(1);
    ++FRecordIndex;
    skipToMatching(+1);
}

void TppDataPipeline::stepBackward()
{
    TraverseBy(-1);
    // qMax keeps the floor at -1, the value for before the first record, so repeated steps back at
    // the start go no lower.
    FRecordIndex = qMax(FRecordIndex - 1, -1);
    skipToMatching(-1);
}

void TppDataPipeline::RestoreRecordState(const TppRecordState &state)
{
    // For GotoBookmark overrides after they moved: the index and the empty-master flag come back
    // as they were when the bookmark was taken, not as a walk would count them.
    FRecordIndex = state.recordIndex;
    FNoRecordForMaster = state.noRecordForMaster;
    SendEventNotify(ciPipelineRecordChanged);
}

// ---- Master-detail ------------------------------------------------------------------------------

bool TppDataPipeline::isFiltered() const
{
    // A master without links, or links without a master, filters nothing.
    return FMasterDataPipeline && !FMasterFieldLinks.isEmpty();
}

bool TppDataPipeline::matchesMaster()
{
    for (const TppMasterFieldLink &link : std::as_const(FMasterFieldLinks)) {
        // Each link must hold. ppKeyMatches never matches a Null or empty master value and treats
        // a failed comparison as no match, so one such field rejects the record.
        if (!ppKeyMatches(GetFieldValue(link.detailFieldName),
                          FMasterDataPipeline->GetFieldValue(link.masterFieldName)))
            return false;
    }
    return true;
}

bool TppDataPipeline::MasterKeys(QStringList &detailFieldNames, QList<Variant> &masterValues)
{
    // The lists are appended to rather than replaced; moveToFirst passes empty ones.
    if (!isFiltered())
        return false;
    for (const TppMasterFieldLink &link : std::as_const(FMasterFieldLinks)) {
        detailFieldNames.append(link.detailFieldName);
        masterValues.append(FMasterDataPipeline->GetFieldValue(link.masterFieldName));
    }
    return true;
}

void TppDataPipeline::skipToMatching(int direction)
{
    if (!isFiltered())
        return;
    // Forward, the skip stops on the first matching record or past the last. Backward, it stops on
    // a match or before the first. It leaves RecordIndex alone, which is what keeps the index
    // counting matches only.
    while (direction > 0 ? !CheckEOF() : !CheckBOF()) {
        if (matchesMaster())
            return;
        TraverseBy(direction);
    }
}

void TppDataPipeline::SetMasterDataPipeline(TppDataPipeline *master)
{
    if (master == FMasterDataPipeline)
        return;
    // Walks the chain of masters from the new one. Example: A is master of B;
    // A->SetMasterDataPipeline(B) visits B, then B's master A, which is this, and raises. Nothing
    // has changed yet, so the old master stays.
    for (TppDataPipeline *link = master; link; link = link->MasterDataPipeline()) {
        if (link == this)
            throw Exception(QStringLiteral("Pipeline '%1' cannot be its own master").arg(Name()));
    }
    if (FMasterDataPipeline)
        FMasterDataPipeline->RemoveEventNotify(this);
    FMasterDataPipeline = master;
    if (master) {
        // FreeNotification lets Notification clear FMasterDataPipeline when the master goes;
        // AddEventNotify routes the master's moves to EventNotify.
        FreeNotification(master);
        master->AddEventNotify(this);
    }
}

QString TppDataPipeline::MasterFieldLinks() const
{
    QStringList parts;
    for (const TppMasterFieldLink &link : FMasterFieldLinks)
        parts.append(link.masterFieldName + QLatin1Char('=') + link.detailFieldName);
    return parts.join(QLatin1Char(';'));
}

void TppDataPipeline::SetMasterFieldLinks(const QString &links)
{
    QList<TppMasterFieldLink> parsed;
    // Example: " Id = OrderId ;Name;;" gives {Id, OrderId} and {Name, Name}. Empty parts are
    // skipped, a lone "=" adds nothing, and "=X" keeps an empty master name.
    for (const QString &part : links.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString master = (equals < 0 ? part : part.left(equals)).trimmed();
        const QString detail = equals < 0 ? master : part.mid(equals + 1).trimmed();
        if (!master.isEmpty() || !detail.isEmpty())
            parsed.append({master, detail});
    }
    // The new links replace the old ones whole. The current record is not filtered again until the
    // next First or master move.
    FMasterFieldLinks = parsed;
}

void TppDataPipeline::EventNotify(TppCommunicator *sender, int eventId, void *)
{
    // Only a move or the closing of the master counts. Its Opened is followed by its own First,
    // whose ciPipelineRecordChanged brings the detail back.
    const bool masterMoved = eventId == ciPipelineRecordChanged || eventId == ciPipelineClosed;
    // Events from other pipelines this one listens to are ignored, and a closed detail is not
    // opened by its master.
    if (sender && sender == FMasterDataPipeline && masterMoved && GetActive())
        First();
}

void TppDataPipeline::Notification(TComponent *component, TOperation operation)
{
    TppCommunicator::Notification(component, operation);
    // On insertion the component is whole, so it can be cast and its owner read.
    if (operation == opInsert) {
        // A field moved here from another owner; a newly built field announces itself instead.
        if (auto *field = qobject_cast<TppField *>(component); field && field->Owner() == this)
            fieldCreated(field);
        return;
    }
    // The component may be half destroyed: only its address is compared.
    if (component == FMasterDataPipeline)
        FMasterDataPipeline = nullptr;
    // At most one entry can match, because fieldCreated refuses a second one; fieldRemoved then
    // rebuilds the index.
    for (TppField *field : std::as_const(FFields)) {
        if (field == component) {
            fieldRemoved(field);
            break;
        }
    }
}

// UserName is left out of the stored properties when it is empty or equal to Name, since
// UserName() returns Name in both cases.
bool TppDataPipeline::IsPropertyStored(const char *propertyName) const
{
    if (std::strcmp(propertyName, "UserName") == 0)
        return !FUserName.isEmpty() && FUserName != Name(); // else it reads back as the name anyway
    return TComponent::IsPropertyStored(propertyName);
}

// ---- Field objects ------------------------------------------------------------------------------

void TppDataPipeline::fieldCreated(TppField *field)
{
    // Reached both from an insert notification and from the field itself; the check keeps each
    // field listed once.
    if (FFields.contains(field))
        return;
    FFields.append(field);
    rebuildFieldIndex();
}

void TppDataPipeline::fieldRemoved(TppField *field)
{
    // Only a field that was listed costs an index rebuild.
    if (FFields.removeAll(field) > 0)
        rebuildFieldIndex();
}

void TppDataPipeline::fieldRenamed()
{
    rebuildFieldIndex();
}

void TppDataPipeline::rebuildFieldIndex()
{
    // All three lookups are dropped together, so FindField never answers from an earlier list, not
    // even with a remembered miss for a name that now exists.
    FFieldsByName.clear();
    FFieldsByFoldedName.clear();
    FResolvedFields->clear();
    // Filled from the back so that the first of two fields with one name wins, as a walk through the
    // list would find it.
    for (auto it = FFields.crbegin(); it != FFields.crend(); ++it) {
        FFieldsByName.insert((*it)->FieldName(), *it);
        // Example: "Amount" and "AMOUNT" both fold to "amount". FindField tries this map only when
        // the exact name misses.
        FFieldsByFoldedName.insert((*it)->FieldName().toCaseFolded(), *it);
    }
}

void TppDataPipeline::ensureFields()
{
    // FCreatingFields stops a re-entry: operations called while fields are built may ask for
    // FieldCount or a field again.
    if (FAutoCreateFields && FFields.isEmpty() && !FCreatingFields)
        CreateDefaultFields();
}

void TppDataPipeline::CreateDefaultFields()
{
    if (FCreatingFields || !FFields.isEmpty())
        return;
    FCreatingFields = true;
    try {
        QStringList names;
        if (GetFieldNames(names)) {
            for (const QString &name : std::as_const(names)) {
                // Each field joins FFields as it is built, through its own announcement, not by an
                // append here; the isEmpty check below sees them.
                auto *field = new TppField(this);
                ppMarkMadeByOwner(field); // made again from the names whenever needed
                field->SetFieldName(name);
                field->SetDataType(GetFieldDataType(name));
                field->SetSize(GetFieldSize(name));
                field->SetDisplayWidth(GetFieldDisplayWidth(name));
                field->SetAlignment(GetFieldAlignment(name));
            }
        }
    } catch (...) {
        // The flag is reset before the rethrow so that a later call may try again. Fields built
        // before the failure stay.
        FCreatingFields = false;
        throw;
    }
    FCreatingFields = false;
    // Listeners hear ciPipelineFieldsChanged only when something was built.
    if (!FFields.isEmpty())
        SendEventNotify(ciPipelineFieldsChanged);
}

void TppDataPipeline::FreeFields()
{
    // Nothing to free means no event, so listeners are not told of a change that did not happen.
    if (FFields.isEmpty())
        return;
    while (!FFields.isEmpty())
        delete FFields.last(); // its destructor takes it off the list
    SendEventNotify(ciPipelineFieldsChanged);
}

void TppDataPipeline::RefreshDefaultFields()
{
    if (!FAutoCreateFields)
        return;
    QStringList names;
    // Example: names "Id" and "Name" against fields Id and Name of the same types keeps them. A
    // third name, a rename or a changed type frees all and builds again. FieldCount itself may
    // build fields first when there are none.
    GetFieldNames(names);
    bool same = FieldCount() == names.size();
    for (int i = 0; same && i < names.size(); ++i) {
        const TppField *field = Fields(i);
        same = field->FieldName() == names[i] && field->DataType() == GetFieldDataType(names[i]);
    }
    if (!same) {
        FreeFields();
        CreateDefaultFields();
    }
}

int TppDataPipeline::FieldCount()
{
    ensureFields();
    return static_cast<int>(FFields.size());
}

TppField *TppDataPipeline::Fields(int index)
{
    ensureFields();
    // The check comes after the automatic build, so index 0 of a pipeline without field objects
    // yet can still succeed.
    if (index < 0 || index >= FFields.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FFields.at(index);
}

TppField *TppDataPipeline::FindField(const QString &fieldName) const
{
    // Components ask with the same strings record after record: those are answered without hashing
    // the name again.
    if (TppField *const *known = FResolvedFields->find(fieldName))
        return *known;
    // A miss on the exact name falls back to the case-folded map.
    TppField *field = FFieldsByName.value(fieldName);
    if (!field)
        field = FFieldsByFoldedName.value(fieldName.toCaseFolded());
    // The answer is remembered even when it is nullptr, so a name without a field is not looked up
    // again until the fields change.
    FResolvedFields->remember(fieldName, field);
    return field;
}

TppField *TppDataPipeline::FieldObjectForFieldName(const QString &fieldName)
{
    // Unlike FindField, this builds the default fields first.
    ensureFields();
    return FindField(fieldName);
}

TppField *TppDataPipeline::FieldByName(const QString &fieldName)
{
    TppField *field = FieldObjectForFieldName(fieldName);
    // RaiseFieldNotFound names the pipeline by UserName, so the message shows the name users see.
    if (!field)
        RaiseFieldNotFound(fieldName);
    return field;
}

void TppDataPipeline::RaiseFieldNotFound(const QString &fieldName) const
{
    throw Exception(QStringLiteral("Field '%1' not found in pipeline '%2'").arg(fieldName, UserName()));
}

// ---- Field descriptions -------------------------------------------------------------------------

QString TppDataPipeline::GetFieldAsString(const QString &fieldName)
{
    return GetFieldValue(fieldName).toString();
}

double TppDataPipeline::GetFieldAsDouble(const QString &fieldName)
{
    const Variant value = GetFieldValue(fieldName);
    // Null or empty reads as 0.0 rather than through the Variant's own conversion.
    return value.isNullOrEmpty() ? 0.0 : value.toDouble();
}

QImage TppDataPipeline::GetFieldAsPicture(const QString &)
{
    return {};
}

TppDataType TppDataPipeline::GetFieldDataType(const QString &fieldName)
{
    // Found without building default fields; a name with no field object reads dtNotKnown, as the
    // other description defaults read their own empty values.
    const TppField *field = FindField(fieldName);
    return field ? field->DataType() : dtNotKnown;
}

TppFieldAlignment TppDataPipeline::GetFieldAlignment(const QString &fieldName)
{
    const TppField *field = FindField(fieldName);
    return field ? field->Alignment() : taLeftJustify;
}

int TppDataPipeline::GetFieldDisplayWidth(const QString &fieldName)
{
    const TppField *field = FindField(fieldName);
    return field ? field->DisplayWidth() : 0;
}

int TppDataPipeline::GetFieldSize(const QString &fieldName)
{
    const TppField *field = FindField(fieldName);
    return field ? field->Size() : 0;
}

bool TppDataPipeline::GetFieldIsCalculated(const QString &)
{
    return false;
}

// The default reports the field objects' names. With none it returns false, and
// CreateDefaultFields then builds nothing, so a subclass supplies names by overriding this.
bool TppDataPipeline::GetFieldNames(QStringList &fieldNames)
{
    fieldNames.clear();
    for (const TppField *field : std::as_const(FFields))
        fieldNames.append(field->FieldName());
    return !fieldNames.isEmpty();
}

QString TppDataPipeline::GetDataSetName()
{
    return Name();
}

// ---- TppCustomDataPipeline ----------------------------------------------------------------------------

TppCustomDataPipeline::TppCustomDataPipeline(TComponent *owner) : TppDataPipeline(owner) { }

Variant TppCustomDataPipeline::GetFieldValue(const QString &fieldName)
{
    // The name is checked even though there is never a record, so a misspelt name raises here as
    // on any other pipeline.
    if (!FieldObjectForFieldName(fieldName))
        RaiseFieldNotFound(fieldName);
    return Variant::Null(); // no records, so never a current one
}

// ---- Registration -------------------------------------------------------------------------------

namespace {
using PipelineClasses = TppClassList<TppField, TppCustomDataPipeline, TppDBPipeline, TppJITPipeline,
                                     TppItemModelPipeline, TDataModule>;
} // namespace

void ppRegisterPipelineClasses()
{
    // One class list serves both registration and unregistration, so both cover the same six
    // classes.
    PipelineClasses::Register();
}

void ppUnRegisterPipelineClasses()
{
    PipelineClasses::UnRegister();
}
