// Host/data/DataPipeline.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/data/Field.h"
#include "Host/events/Communicator.h"
#include "Host/model/Component.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

template<typename T> class TppResolvedNames;

// A handle to one record of a pipeline, valid until FreeBookmark. What it stands for is the pipeline's
// business; callers only hand it back.
using TppBookmark = qint64;

// What a pipeline tells its listeners. The ids lie apart from the report engine's own (1 print start,
// 21 page start, 27 group end, 35 record traversal), so a listener of both can tell them apart.
inline constexpr int ciPipelineOpened = 101;
inline constexpr int ciPipelineClosed = 102;
inline constexpr int ciPipelineRecordChanged = 103; // after First, Next, Prior, Last and GotoBookmark
inline constexpr int ciPipelineFieldsChanged = 104; // field objects were created or freed

// One pair of a master-detail link: the detail record belongs to the master record when its
// detailFieldName holds the value of the master's masterFieldName.
struct VANDREL_HOST_EXPORT TppMasterFieldLink
{
    // The field of the master pipeline's current record whose value the detail records must hold.
    QString masterFieldName;
    // The field of the detail pipeline that holds the master's value.
    QString detailFieldName;
    friend bool operator==(const TppMasterFieldLink &, const TppMasterFieldLink &) = default;
};

// The data source the report engine drives: it opens the pipeline, walks its records and reads field
// values by name, without knowing where the records come from. Subclasses implement the protected
// record operations and GetFieldValue; this class adds the parts every pipeline shares: field objects
// (found by name without regard to case), the master-detail filter, RecordIndex and listeners.
//
// Positions: Bof is true only before the first record or when there is none, Eof only past the last
// record or when there is none, so "First(); while (!Eof()) { ...; Next(); }" visits every record and
// "Last(); while (!Bof()) { ...; Prior(); }" visits them backwards. Values are read from the current
// record only: while closed, before the first or past the last record a value is Null.
class VANDREL_HOST_EXPORT TppDataPipeline : public TppCommunicator
{
    Q_OBJECT
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool AutoCreateFields READ AutoCreateFields WRITE SetAutoCreateFields)
    Q_PROPERTY(TppDataPipeline *MasterDataPipeline READ MasterDataPipeline WRITE SetMasterDataPipeline)
    Q_PROPERTY(QString MasterFieldLinks READ MasterFieldLinks WRITE SetMasterFieldLinks)

public:
    explicit TppDataPipeline(TComponent *owner = nullptr);
    ~TppDataPipeline() override;

    // The name users see; the component name until one is given.
    QString UserName() const { return FUserName.isEmpty() ? Name() : FUserName; }
    void SetUserName(const QString &userName) { FUserName = userName; }
    // Whether designers offer the pipeline in their lists.
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }

    // ---- Opening and moving. Moving a closed pipeline does nothing.
    void Open();
    void Close();
    bool Active() { return GetActive(); }
    void First();
    void Next();
    void Prior();
    void Last();
    bool Bof() { return !GetActive() || FNoRecordForMaster || CheckBOF(); }
    bool Eof() { return !GetActive() || FNoRecordForMaster || CheckEOF(); }
    // Records passed since First, counting only records of the master's current record: 0 on the first,
    // the record count past the last, -1 before the first.
    int RecordIndex() const { return FRecordIndex; }

    // A mark of the current record that GotoBookmark returns to; give it back with FreeBookmark.
    virtual TppBookmark GetBookmark() = 0;
    // Makes the record bookmark marks the current one again.
    virtual void GotoBookmark(TppBookmark bookmark) = 0;
    // Releases what GetBookmark kept for bookmark, which is no longer used.
    virtual void FreeBookmark(TppBookmark bookmark) = 0;

    // ---- Field objects. With AutoCreateFields, a pipeline without field objects builds them from
    // GetFieldNames and the field description operations the first time they are asked for.
    int FieldCount();
    TppField *Fields(int index);
    // The field with this name, ignoring case; FieldByName raises "Field 'X' not found in pipeline 'Y'".
    TppField *FieldByName(const QString &fieldName);
    // The field object of that name, ignoring case; nullptr when there is none.
    TppField *FieldObjectForFieldName(const QString &fieldName);
    // Builds a field object for every field the pipeline offers (GetFieldNames), unless it has field objects
    // already.
    void CreateDefaultFields();
    // Frees every field object and tells the listeners (ciPipelineFieldsChanged).
    void FreeFields();
    // With AutoCreateFields, makes the fields again when their names or types no longer match
    // GetFieldNames and GetFieldDataType; field objects that still describe the fields are kept, so
    // that whatever refers to them stays valid.
    void RefreshDefaultFields();
    // Whether a pipeline without field objects builds them the first time they are asked for.
    bool AutoCreateFields() const { return FAutoCreateFields; }
    void SetAutoCreateFields(bool autoCreateFields) { FAutoCreateFields = autoCreateFields; }

    // ---- Values and descriptions of the fields, by field name. The defaults describe a field by its
    // field object (dtNotKnown, 0 and left-justified for a name without one) and derive the string and
    // number forms from GetFieldValue.
    virtual Variant GetFieldValue(const QString &fieldName) = 0;
    virtual QString GetFieldAsString(const QString &fieldName);
    virtual double GetFieldAsDouble(const QString &fieldName); // Null reads as 0
    virtual QImage GetFieldAsPicture(const QString &fieldName); // a null image when there is none
    virtual TppDataType GetFieldDataType(const QString &fieldName);
    virtual TppFieldAlignment GetFieldAlignment(const QString &fieldName);
    virtual int GetFieldDisplayWidth(const QString &fieldName);
    virtual int GetFieldSize(const QString &fieldName);
    virtual bool GetFieldIsCalculated(const QString &fieldName);
    // Replaces fieldNames with the names of the fields the pipeline offers; true when there is one.
    virtual bool GetFieldNames(QStringList &fieldNames);
    // The name of the data behind the pipeline, as designers show it; the pipeline's Name by default.
    virtual QString GetDataSetName();

    // ---- Master-detail. With a master and at least one link, the pipeline traverses only the records
    // whose detail fields equal the master's fields in the master's current record (a Null master value
    // matches nothing), and returns to its first such record whenever the master moves or closes.
    // MasterFieldLinks is stored as "MasterField=DetailField;..."; a part without "=" links two fields
    // of the same name, and blanks around names are ignored.
    TppDataPipeline *MasterDataPipeline() const { return FMasterDataPipeline; }
    void SetMasterDataPipeline(TppDataPipeline *master); // raises on a link back to this pipeline
    QString MasterFieldLinks() const;
    void SetMasterFieldLinks(const QString &links);
    QList<TppMasterFieldLink> MasterFieldLinkList() const { return FMasterFieldLinks; }
    void SetMasterFieldLinkList(const QList<TppMasterFieldLink> &links) { FMasterFieldLinks = links; }

    // ---- Listeners register through TppCommunicator::AddEventNotify and hear the ci... events above.
    // Called by the pipelines this one listens to; the default follows the master.
    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;

    void Notification(TComponent *component, TOperation operation) override;
    bool IsPropertyStored(const char *propertyName) const override;

    // ---- Designer support: whoever changes what the pipeline says of its fields outside the designer's
    // own commands (a field editor) tells whatever shows them through this.
    void PropertyChange() { Q_EMIT PropertyChanged(); }

Q_SIGNALS:
    // Emitted through PropertyChange when what the pipeline says of its fields changed.
    void PropertyChanged();

protected:
    // ---- Record operations a subclass implements. The public operations call them only while open.
    virtual bool CheckBOF() = 0;
    // Whether the subclass's position is past the last record.
    virtual bool CheckEOF() = 0;
    // Opens the data behind the pipeline, from Open.
    virtual void OpenDataSet() = 0;
    // Closes the data behind the pipeline, from Close.
    virtual void CloseDataSet() = 0;
    // Whether the data behind the pipeline is open.
    virtual bool GetActive() = 0;
    // To the first record.
    virtual void GotoFirstRecord() = 0;
    // To the last record (not past it).
    virtual void GotoLastRecord() = 0;
    // count records forward (or back when negative), stopping past the last or before the first.
    virtual void TraverseBy(int count) = 0;
    // Records in the whole pipeline, ignoring the master; -1 when not known without traversing.
    virtual int GetRecordCount() { return -1; }

    // What a bookmark must bring back besides the subclass's own position.
    struct TppRecordState
    {
        // The RecordIndex to restore.
        int recordIndex = -1;
        // Whether the master's current record had no detail records.
        bool noRecordForMaster = false;
    };
    // What a GetBookmark override keeps besides its own position, for RestoreRecordState.
    TppRecordState RecordState() const { return {FRecordIndex, FNoRecordForMaster}; }
    // For GotoBookmark overrides, once they have moved: restores RecordIndex and tells the listeners.
    void RestoreRecordState(const TppRecordState &state);

    // The master moved on a linked pipeline: its records are those whose fields (this pipeline's names)
    // hold these values. A pipeline over a data set may ask the set for those records alone; the
    // records reached are checked against the master all the same.
    virtual void MasterKeysChanged(const QStringList &detailFieldNames, const QList<Variant> &masterValues)
    {
        (void)detailFieldNames;
        (void)masterValues;
    }
    // The link's detail field names and the master's current values for them; false without a link.
    bool MasterKeys(QStringList &detailFieldNames, QList<Variant> &masterValues);

    // Open, with a record under the cursor: the only time a value can be read.
    bool HasCurrentRecord() { return !Bof() && !Eof(); }
    // The field object of this name without building default fields; nullptr when none.
    TppField *FindField(const QString &fieldName) const;
    [[noreturn]] void RaiseFieldNotFound(const QString &fieldName) const;

private:
    friend class TppField;
    void fieldCreated(TppField *field);
    void fieldRemoved(TppField *field);
    void fieldRenamed();
    void ensureFields();
    void rebuildFieldIndex();

    bool isFiltered() const;
    bool matchesMaster();
    void skipToMatching(int direction);
    void stepForward();
    void stepBackward();
    void moveToFirst();

    QString FUserName;
    bool FVisible = true;
    bool FAutoCreateFields = true;
    bool FCreatingFields = false;
    QList<TppField *> FFields;
    QHash<QString, TppField *> FFieldsByName; // exact names: the common case costs no case folding
    QHash<QString, TppField *> FFieldsByFoldedName; // case-folded names
    // The field each name string asked for lately was found to be; forgotten whenever the fields change.
    std::unique_ptr<TppResolvedNames<TppField *>> FResolvedFields;
    TppDataPipeline *FMasterDataPipeline = nullptr;
    QList<TppMasterFieldLink> FMasterFieldLinks;
    int FRecordIndex = -1;
    // The master's current record has no records here: the pipeline is at both ends, as an empty one.
    bool FNoRecordForMaster = false;
};

// The pipeline the component set's pipelines and the database pipeline derive from. On its own it is
// an empty pipeline whose fields are the field objects it owns: it opens and closes, has no records,
// and reads Null for each of its fields.
class VANDREL_HOST_EXPORT TppCustomDataPipeline : public TppDataPipeline
{
    Q_OBJECT

public:
    explicit TppCustomDataPipeline(TComponent *owner = nullptr);

    TppBookmark GetBookmark() override { return 0; }
    void GotoBookmark(TppBookmark) override { }
    void FreeBookmark(TppBookmark) override { }
    Variant GetFieldValue(const QString &fieldName) override;

protected:
    bool CheckBOF() override { return true; }
    bool CheckEOF() override { return true; }
    void OpenDataSet() override { FActive = true; }
    void CloseDataSet() override { FActive = false; }
    bool GetActive() override { return FActive; }
    void GotoFirstRecord() override { }
    void GotoLastRecord() override { }
    void TraverseBy(int) override { }
    int GetRecordCount() override { return 0; }

private:
    bool FActive = false;
};

// Registers the field, pipeline and data module classes so that templates can create them by name, and
// takes them back. Part of the host's start and end (ppHostStartUnits).
VANDREL_HOST_EXPORT void ppRegisterPipelineClasses();
VANDREL_HOST_EXPORT void ppUnRegisterPipelineClasses();
