// Host/data/DataSet.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/model/Component.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The enumerations of data sets and their fields, registered with Qt's meta-object system so that templates
// and designers read and show them by name.
namespace DataSetEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)

// The storage type of a data-set column. Its ordinals are stored in templates, so the order never changes.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftLargeint,
    ftFixedChar,
    ftWideString,
    ftWideMemo,
};
Q_ENUM_NS(TFieldType)

// dsEdit and dsInsert hold the current record in an edit buffer until Post or Cancel.
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
Q_ENUM_NS(TDataSetState)

// How Locate and Lookup compare text values.
enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
// The options Locate and Lookup take together.
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_FLAG_NS(TLocateOptions)

} // namespace DataSetEnums
using DataSetEnums::TDataSetState;
using DataSetEnums::TFieldType;
using DataSetEnums::TLocateOption;
using DataSetEnums::TLocateOptions;
Q_DECLARE_OPERATORS_FOR_FLAGS(DataSetEnums::TLocateOptions)

// The report-side type of a data-set column: a one-character fixed string is a dtChar.
VANDREL_HOST_EXPORT TppDataType FieldTypeToDataType(TFieldType fieldType, int size = 0);

class TDataSet;
class TDataSource;

// What a data set knows of a column before any record is read.
struct VANDREL_HOST_EXPORT TFieldDef
{
    // The column's name, which its field takes.
    QString Name;
    // The column's type.
    TFieldType DataType = DataSetEnums::ftUnknown;
    int Size = 0; // characters of a string column; 0 when unbounded or not a string
    // Post refuses a null value in a required column.
    bool Required = false;

    friend bool operator==(const TFieldDef &, const TFieldDef &) = default;
};

// One column of a data set, owned by it. A field holds no value: it reads the data set's current record,
// or the edit buffer while the data set is in dsEdit or dsInsert. Null is a database null; the As...
// readers give the class library's defaults for it (0, "", false). Blob and graphic values travel as
// strings holding one byte per character; AsBytes gives the bytes back.
//
// A field lives until its data set's field definitions change: across Close and a reopen that defines
// the same columns, pointers stay valid. Listeners re-read Fields() after ActiveChanged.
class VANDREL_HOST_EXPORT TField : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName)
    Q_PROPERTY(DataSetEnums::TFieldType DataType READ DataType)
    Q_PROPERTY(int Size READ Size)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(int Index READ Index)

public:
    // The data set the field belongs to.
    TDataSet *DataSet() const { return FDataSet; }
    // The field's name, as its column definition gives it.
    const QString &FieldName() const { return FDefinition.Name; }
    // The field's type in the data set.
    TFieldType DataType() const { return FDefinition.DataType; }
    // The field's type as the report engine types it.
    TppDataType ReportDataType() const { return FieldTypeToDataType(DataType(), Size()); }
    // Characters of a string column; 0 when unbounded or not a string.
    int Size() const { return FDefinition.Size; }
    // The field's place among the data set's fields, from 0.
    int Index() const { return FIndex; }

    // The field name until a label is given.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FieldName() : FDisplayLabel; }
    void SetDisplayLabel(const QString &label) { FDisplayLabel = label; }
    // Characters a column of this field needs; derived from the type and size until one is given.
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { FDisplayWidth = width; }
    // Post refuses a record whose required fields are null.
    bool Required() const { return FDefinition.Required; }
    void SetRequired(bool required) { FDefinition.Required = required; }

    // Raise Exception when the data set is closed.
    Variant Value() const;
    bool IsNull() const { return Value().isNullOrEmpty(); }
    QString AsString() const;
    qint32 AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

    // Stores a value, converted to the field's type, in the edit buffer. The data set must be in dsEdit
    // or dsInsert; a read-only data set raises "Cannot modify a read-only data set".
    void SetValue(const Variant &value);
    // Stores Null in the edit buffer, as SetValue does.
    void Clear() { SetValue(Variant::Null()); }

private:
    friend class TDataSet;
    TField(TDataSet *dataSet, const TFieldDef &definition, int index);

    TDataSet *FDataSet;
    TFieldDef FDefinition;
    int FIndex;
    QString FDisplayLabel;
    int FDisplayWidth = 0;
};

// A position in a data set that survives scrolling, filtering, sorting and edits of other records. It
// belongs to one opening of one data set: after Close it is no longer valid.
class VANDREL_HOST_EXPORT TBookmark
{
public:
    TBookmark() = default;
    // Whether the bookmark marks no record.
    bool isNull() const { return FCursor == 0; }
    friend bool operator==(const TBookmark &, const TBookmark &) = default;

private:
    friend class TDataSet;
    qint64 FRecordId = -1;
    quint64 FCursor = 0;
};

using TDataSetNotifyEvent = std::function<void(TDataSet *dataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet *dataSet, bool &accept)>;

// A cursor over a set of records, in the classic model: open it, move through its records with
// First/Next until Eof, read the current record through its fields.
//
// What a subclass provides: records addressed by a 0-based storage index, 0 .. InternalRecordCount()-1.
// The base class keeps the view the user sees, a list of storage indexes limited by the master record
// and the filter and sorted by IndexFieldNames, and the current position in it; RecNo is the 1-based
// position in the view. A subclass never sees view positions.
//
//  * Open calls InternalOpen (make the records available, keep what describes the columns), then
//    InternalInitFieldDefs (call SetFieldDefs), then checks IsCursorOpen. Close calls InternalClose.
//  * InternalGetFieldValue(record, field) reads one value; Null for a database null.
//  * InternalRecordId gives a record an identity that survives inserts and deletes of other records,
//    for bookmarks; the storage index (the default) serves a set whose records never change while open.
//  * A set that can modify overrides CanModify and InternalSetFieldValue, InternalAddRecord and
//    InternalDelete; the base class calls them only from Post and Delete, with values already converted
//    to the field types, and rebuilds its view afterwards.
//  * A subclass that can be instantiated calls Close() in its destructor, while its records still exist.
//
// Filter is a small expression evaluated on each record: `Name = 'Smith' and (Amount >= 100 or Rate is
// null)`, with = <> < > <= >=, and, or, not, parentheses, `is [not] null`, 'text' ('' for a quote),
// numbers, true and false, field names bare or in [brackets]. A comparison with a null is unknown and a
// record is kept only when the whole expression is true, as in SQL; `Field = null` means `Field is null`.
// Dates compare with ISO text ('2024-03-31'). The filter text never reaches a database.
class VANDREL_HOST_EXPORT TDataSet : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ StoredActive WRITE SetActive)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(TDataSource *MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)

public:
    explicit TDataSet(TComponent *owner = nullptr);
    ~TDataSet() override;

    // Whether the data set is open.
    bool Active() const { return State() != DataSetEnums::dsInactive; }
    // While a template is loading, opening is only noted, and Loaded leaves it so: loading a module
    // must never run one of its queries (a DELETE ... RETURNING would empty a table) before whoever
    // prints it has made the connections read-only. The set opens when its owner opens it; a pipeline
    // does when printing starts.
    void SetActive(bool active);
    // What a template stores for Active: noted to be opened, or opened as a template or the designer
    // said. A set a program or a print opened is open for that run only: its template stays as it was.
    bool StoredActive() const;
    // Opens the data set, as SetActive(true) does.
    void Open();
    // Discards an unposted edit.
    void Close();
    // Closed, browsing, or editing or inserting a record.
    TDataSetState State() const;

    // How many fields the open data set has, one per column.
    int FieldCount() const;
    // The field at index, from 0, in column order.
    TField *Fields(int index) const;
    // Names compare without regard to case. FieldByName raises "Name: Field 'X' not found".
    TField *FieldByName(const QString &fieldName) const;
    // The field of that name, ignoring case; nullptr when there is none.
    TField *FindField(const QString &fieldName) const;
    // The column definitions the fields are made from.
    const QList<TFieldDef> &FieldDefs() const;

    // Moving posts an unposted edit first. Next on the last record sets Eof and stays there; Prior on
    // the first sets Bof. An empty set is at both Bof and Eof.
    void First();
    // Moves to the last record of the view.
    void Last();
    // Each moves to the next record, or to the prior one.
    void Next();
    void Prior();
    // The distance actually moved.
    int MoveBy(int distance);
    // Whether a move went before the first record.
    bool Bof() const;
    // Whether a move went past the last record.
    bool Eof() const;
    // Whether the view shows no record.
    bool IsEmpty() const;
    // 1-based; 0 when the set is empty or closed. Setting a number outside 1..RecordCount raises.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    // A number that changes whenever a record's fields may read differently than they did: on every
    // edit, refresh, reordering, open and close, and while a filter looks at other records; moving
    // keeps it. Whoever keeps values of a record keeps them while the stamp and the RecNo they were
    // read at stay the same; no two data sets share a stamp.
    quint64 ValueStamp() const;

    TBookmark GetBookmark() const; // a null bookmark when there is no current record
    // Raises "Record not found" when the bookmark is not valid.
    void GotoBookmark(const TBookmark &bookmark);
    // Whether the bookmark belongs to this opening and its record is in the view now.
    bool BookmarkValid(const TBookmark &bookmark) const;
    // Makes bookmark null; a bookmark holds nothing that needs freeing.
    void FreeBookmark(TBookmark &bookmark) { bookmark = TBookmark(); }

    // keyFields is "Name" or "Name;City", with one value per field. A null value finds a null field.
    // loCaseInsensitive and loPartialKey (the field starts with the value) apply to text.
    // Locate moves to the first record in the view that matches; Lookup reads resultField of that
    // record without moving, Null when none matches.
    bool Locate(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options = {});
    Variant Lookup(const QString &keyFields, const QList<Variant> &keyValues,
                   const QString &resultField) const;

    // The condition a record must meet to show while Filtered is set.
    QString Filter() const;
    void SetFilter(const QString &filter);
    // Applies both Filter and OnFilterRecord.
    bool Filtered() const;
    void SetFiltered(bool filtered);
    // The view's order, "Name" or "City;Name"; empty keeps the storage order.
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString &fieldNames);

    // Master-detail: while MasterSource has a data set and MasterFields names fields, this set shows only
    // the records whose DetailFields (the leading IndexFieldNames when DetailFields is empty) equal the
    // MasterFields of the master's current record, pair by pair, and moves to the first of them whenever
    // the master moves or changes. A null links to nothing; a closed or empty master shows no record;
    // without a master or MasterFields every record shows.
    TDataSource *MasterSource() const;
    void SetMasterSource(TDataSource *source);
    QString MasterFields() const;
    // Fields of the master's current record, "Name" or "Name;City", that the detail records must hold
    // (MasterFields).
    void SetMasterFields(const QString &fieldNames);
    // The fields of this set that must equal MasterFields; empty takes the leading IndexFieldNames.
    QString DetailFields() const;
    // The fields of this set that must equal MasterFields, pair by pair.
    void SetDetailFields(const QString &fieldNames);

    // Shows only the records whose fields (by name) hold the values, pair by pair, as ppKeyMatches
    // compares them: what a detail pipeline asks of the set it opened for its master's record. A set
    // that can ask its database for those records alone does (InternalRestrictToKeys); the view still
    // checks each record. Empty lists show every record again.
    void SetKeyRestriction(const QStringList &fieldNames, const QList<Variant> &values);
    // The fields of the key restriction; empty when there is none.
    QStringList KeyRestrictionFields() const;
    // The values of the key restriction, one per field; empty when there is none.
    QList<Variant> KeyRestrictionValues() const;

    // Whether the set can store edits; a read-only set raises on Edit, Insert, Append and Delete.
    virtual bool CanModify() const { return false; }
    // Each raises "Cannot modify a read-only data set" when the set cannot modify. Insert puts the new
    // record before the current one, Append at the end; Edit of an empty set appends.
    void Edit();
    void Insert();
    void Append();
    // Raises "Field 'X' must have a value" for a null required field and keeps the edit.
    void Post();
    // Discards the edit buffer and goes back to browsing.
    void Cancel();
    // Deletes the current record; raises "Cannot modify a read-only data set" when the set cannot modify.
    void Delete();
    // Whether a field of the edit buffer was set since Edit, Insert or Append.
    bool Modified() const;

    // These are called before and after opening, closing, moving, posting and deleting. An exception
    // thrown by a Before... handler cancels the operation.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeDelete, AfterDelete;
    // Called by Insert and Append to fill defaults into the new record.
    TDataSetNotifyEvent OnNewRecord;
    // Called for each record while the view is built; the fields read the record being decided on.
    TFilterRecordEvent OnFilterRecord;

    void Notification(TComponent *component, TOperation operation) override;

protected:
    // InternalOpen, InternalClose and InternalInitFieldDefs: what a subclass does to open, close and
    // describe its columns (see the class comment).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void InternalInitFieldDefs() = 0;
    // Whether the subclass's records are open to read.
    virtual bool IsCursorOpen() const = 0;
    // The number of stored records (InternalRecordCount) and one value of a stored record
    // (InternalGetFieldValue; Null for a database null), as the subclass holds them.
    virtual int InternalRecordCount() const = 0;
    virtual Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const = 0;
    // A number that names the stored record while the set is open, for bookmarks; its index by default.
    virtual qint64 InternalRecordId(int recordIndex) const { return recordIndex; }
    // Whether the stored records are sorted by these fields (as the view sorts, records of equal keys
    // in the order they would have unsorted): the view then takes them as they are, and reads them
    // forward.
    virtual bool InternalRecordsSortedBy(const QList<int> &fieldIndexes) const
    {
        (void)fieldIndexes;
        return false;
    }
    // The cursor now stands on this stored record, before anyone hears of the move: a set that
    // prepares a record only when it is visited (a name looked up elsewhere) does it here.
    virtual void InternalSetToRecord(int recordIndex) { (void)recordIndex; }
    // The defaults raise "Cannot modify a read-only data set".
    virtual void InternalSetFieldValue(int recordIndex, int fieldIndex, const Variant &value);
    // Stores a new record before beforeRecordIndex, or at the end when it is -1; returns its index.
    virtual int InternalAddRecord(const QList<Variant> &values, int beforeRecordIndex);
    // Removes a stored record; the default raises "Cannot modify a read-only data set".
    virtual void InternalDelete(int recordIndex);
    // The restricting keys changed while the set is open (the key restriction, or the master's record
    // for a set linked to a master): a set that holds only the records of the keys (a query asking its
    // database for them) fetches the new ones here; the view is then built again.
    virtual void InternalRestrictToKeys() { }
    // The keys that every record the view can show holds: the key restriction's, then those of the
    // link to a master (the detail fields and the master's current values; nulls, which match nothing,
    // while the master has no record). Empty when nothing restricts the set. A set may read only the
    // records that match, where its database compares the values as the view does.
    void RestrictingKeys(QStringList &fieldNames, QList<Variant> &values) const;

    // What a set that cannot modify was asked to do. RaiseCannotModify explains the refusal; the
    // default is RaiseReadOnly, a set with a reason of its own says that instead.
    enum class TRefusedChange { Edit, Insert, SetField, Delete };
    [[noreturn]] virtual void RaiseCannotModify(TRefusedChange change) const;

    // Keeps the fields when the definitions are unchanged, otherwise builds new ones. Only while closed
    // or from InternalInitFieldDefs.
    void SetFieldDefs(const QList<TFieldDef> &definitions);

    // Rebuilds the view after the subclass changed its records outside Post and Delete, keeping the
    // position (RecNo) as far as the new view reaches.
    void Resync();

    // "Name: message", naming the data set (or its class when unnamed) as every error of a data set does.
    [[noreturn]] void RaiseError(const QString &message) const;
    [[noreturn]] void RaiseReadOnly() const;

private:
    friend class TField;
    friend class TDataSource;
    struct Private;
    std::unique_ptr<Private> d;
};

// Whether a detail record's value links to a master's key value: a null or empty key links to
// nothing, values that cannot be compared (a word against a number) do not link.
VANDREL_HOST_EXPORT bool ppKeyMatches(const Variant &detailValue, const Variant &keyValue);

// A data set's current record and state changes as its data links hear of them. TDataSource calls the
// hooks; a link leaves its data source when destroyed, and is detached (DataSource() turns nullptr, then
// ActiveChanged) when the data source goes first.
class VANDREL_HOST_EXPORT TDataLink
{
public:
    TDataLink() = default;
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;
    virtual ~TDataLink();

    // The source whose data set the link follows; nullptr when it has none.
    TDataSource *DataSource() const { return FDataSource; }
    // Same as source->AddDataLink(this); nullptr leaves the current source.
    void SetDataSource(TDataSource *source);
    // The data set of that source; nullptr when there is none.
    TDataSet *DataSet() const;
    // The data source is enabled and its data set open.
    bool Active() const;

protected:
    friend class TDataSource;
    // The data set opened or closed, the source was enabled or disabled or now points at another data
    // set, or the source is gone. Check Active().
    virtual void ActiveChanged() { }
    // The records changed as a whole: a post, a delete, a cancel, a new filter, order or master record.
    // The current record may be another one.
    virtual void DataSetChanged() { }
    // The current record moved by distance positions (from RecNo() - distance).
    virtual void DataSetScrolled(int distance) { (void)distance; }
    // The state went between browse, edit and insert.
    virtual void StateChanged() { }
    // A field of the edit buffer was set.
    virtual void RecordChanged(TField *field) { (void)field; }

private:
    TDataSource *FDataSource = nullptr;
};

// Connects a data set to those that follow its records: detail data sets, report pipelines, anything
// holding a TDataLink. A disabled source passes nothing on and its links are inactive.
class VANDREL_HOST_EXPORT TDataSource : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(TDataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    explicit TDataSource(TComponent *owner = nullptr);
    ~TDataSource() override;

    // The data set whose records the source passes on.
    TDataSet *DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet *dataSet);
    // A disabled source passes nothing on and its links are inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // dsInactive when there is no data set or the source is disabled.
    TDataSetState State() const;

    // A link belongs to one source at a time: adding it here takes it from the previous one.
    void AddDataLink(TDataLink *link);
    // Takes the link off this source; it is then inactive.
    void RemoveDataLink(TDataLink *link);
    // The number of links the source passes its data set's changes to.
    int DataLinkCount() const { return static_cast<int>(FDataLinks.size()); }

    // After a scroll or a change of the records (field nullptr), and when a field of the edit buffer
    // is set (that field).
    std::function<void(TDataSource *source, TField *field)> OnDataChange;
    std::function<void(TDataSource *source)> OnStateChange;

    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TDataSet;
    enum class Event { ActiveChanged, DataSetChanged, Scrolled, StateChanged, RecordChanged };
    void dataEvent(Event event, int distance = 0, TField *field = nullptr);
    void dataSetGone();
    void notifyActiveChanged();

    TDataSet *FDataSet = nullptr;
    bool FEnabled = true;
    QList<TDataLink *> FDataLinks;
};
