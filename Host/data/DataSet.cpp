// Host/data/DataSet.cpp
//
// The cursor every data set shares: fields, the view of records it shows (master-limited, filtered,
// sorted), navigation, bookmarks, searching, editing, and the data sources that pass its changes on.
#include "Host/data/DataSet.h"

#include "Host/core/Exception.h"
#include "Host/data/FilterExpression_p.h"
#include "Host/data/RecordOrder_p.h"

#include <QHash>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <atomic>
#include <optional>

using namespace DataSetEnums;
using namespace DataSetFilter;

namespace {

bool isText(const Variant &value)
{
    // Only a String value counts as text, which is what allows a partial-key match.
    return value.type() == TVarType::String;
}

// Whether a field's value is what a Locate or Lookup key asks for.
bool matchesKey(const Variant &fieldValue, const Variant &key, TLocateOptions options)
{
    // Null or empty on either side matches only when both sides are, so a Null key finds records
    // whose field is Null or empty.
    if (key.isNullOrEmpty() || fieldValue.isNullOrEmpty())
        return key.isNullOrEmpty() && fieldValue.isNullOrEmpty();
    const Qt::CaseSensitivity caseSensitivity
        = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // A partial key works only between two texts: "Sm" finds "Smith", and with loCaseInsensitive
    // "smith" too. For other types loPartialKey has no effect.
    if (isText(fieldValue) && isText(key) && options.testFlag(loPartialKey))
        return fieldValue.toString().startsWith(key.toString(), caseSensitivity);
    // compareLoosely gives no order for values it cannot compare, and that counts as no match
    // rather than an error.
    const std::optional<int> order = compareLoosely(fieldValue, key, caseSensitivity);
    return order && *order == 0;
}

// A master value links only to an equal detail value; null links to nothing.
bool linksTo(const Variant &detailValue, const Variant &masterValue)
{
    // Unlike matchesKey, Null never links, so a master record with a Null key field shows no
    // detail records.
    if (detailValue.isNullOrEmpty() || masterValue.isNullOrEmpty())
        return false;
    const std::optional<int> order = compareLoosely(detailValue, masterValue, Qt::CaseSensitive);
    return order && *order == 0;
}

Variant nullForEmpty(const Variant &value)
{
    // Every stored value is read through this, so an empty Variant from the subclass reads as
    // Null.
    return value.isEmpty() ? Variant::Null() : value;
}

// The storage indexes of the records a data set shows, in order. Showing every record in storage order
// (no filter, order or master) is the common case and takes no list, so that a cursor over a million
// rows costs nothing per row here.
class RecordView
{
public:
    // A default view has FEveryRecord -1 and no list, so it is empty; buildView returns one when
    // the master matches nothing.
    RecordView() = default;
    static RecordView everyRecord(int count)
    {
        RecordView view;
        // Example: everyRecord(1000000) keeps only the count, and view[5] is storage index 5.
        view.FEveryRecord = count;
        return view;
    }
    static RecordView of(QList<int> records)
    {
        RecordView view;
        view.FRecords = std::move(records);
        return view;
    }

    // Whether position i holds storage index i, for every position.
    bool isEveryRecord() const { return FEveryRecord >= 0; }
    qsizetype size() const { return isEveryRecord() ? FEveryRecord : FRecords.size(); }
    bool isEmpty() const { return size() == 0; }
    int operator[](qsizetype position) const
    {
        return isEveryRecord() ? static_cast<int>(position) : FRecords[position];
    }

private:
    // -1 marks the list form; 0 or more is the record count of the every-record form.
    int FEveryRecord = -1;
    QList<int> FRecords;
};

bool isStringType(TFieldType type)
{
    // These types are stored as strings, blobs and graphics included; convertForField turns their
    // values to text.
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
    case ftBlob:
    case ftGraphic:
        return true;
    default:
        return false;
    }
}

qint32 checkedRange(const Variant &value, qint32 low, qint32 high)
{
    const qint32 number = value.toInt32();
    // Example: checkedRange(40000, -32768, 32767) raises "40000 is not within the range -32768 to
    // 32767", and setFieldValue adds the field's name.
    if (number < low || number > high)
        throw Exception(QStringLiteral("%1 is not within the range %2 to %3").arg(number).arg(low).arg(high));
    return number;
}

// The value as a field of this type stores it, so that every record of a column holds the same type.
Variant convertForField(const Variant &value, TFieldType type)
{
    // Null and empty both become Null before any type is considered.
    if (value.isNullOrEmpty())
        return Variant::Null();
    if (isStringType(type))
        return Variant(value.toString());
    switch (type) {
    case ftSmallint:
        return Variant(checkedRange(value, -32768, 32767));
    case ftWord:
        return Variant(checkedRange(value, 0, 65535));
    case ftInteger:
    case ftAutoInc:
        return Variant(value.toInt32());
    case ftLargeint:
        return Variant(value.toInt64());
    case ftBoolean:
        return Variant(value.toBool());
    case ftFloat:
        return Variant(value.toDouble());
    case ftCurrency:
    case ftBCD:
        return Variant(value.toCurrency());
    case ftDate:
        return Variant(DateOf(value.toDateTime()));
    case ftTime:
        return Variant(TimeOf(value.toDateTime()));
    case ftDateTime:
        return Variant(value.toDateTime());
    // A type without its own case keeps the value as given.
    default:
        return value;
    }
}

// Each opening of any data set gets its own number, so a bookmark knows the cursor it was taken from.
quint64 nextCursorNumber()
{
    static std::atomic<quint64> counter {0};
    // The counter starts at 0 and is incremented first, so the first cursor is 1 and 0 stays for a
    // closed set, which no bookmark of an open one carries.
    return ++counter;
}

} // namespace

TppDataType FieldTypeToDataType(TFieldType fieldType, int size)
{
    // Example: ftFixedChar of size 1 is dtChar and of size 10 is dtString. ftUnknown, and any type
    // not listed, falls through to dtNotKnown.
    switch (fieldType) {
    case ftString:
    case ftWideString:
        return dtString;
    case ftFixedChar:
        return size == 1 ? dtChar : dtString;
    case ftMemo:
    case ftWideMemo:
        return dtMemo;
    case ftBlob:
        return dtBLOB;
    case ftGraphic:
        return dtGraphic;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return dtInteger;
    case ftLargeint:
        return dtLargeInt;
    case ftFloat:
        return dtDouble;
    case ftCurrency:
    case ftBCD:
        return dtCurrency;
    case ftDate:
        return dtDate;
    case ftTime:
        return dtTime;
    case ftDateTime:
        return dtDateTime;
    case ftBoolean:
        return dtBoolean;
    case ftUnknown:
        break;
    }
    return dtNotKnown;
}

// ---- TField ----------------------------------------------------------------------------------------------

TField::TField(TDataSet *dataSet, const TFieldDef &definition, int index)
    : FDataSet(dataSet), FDefinition(definition), FIndex(index)
{
}

int TField::DisplayWidth() const
{
    // An explicit width wins. Otherwise, for example, an ftString of size 30 gives 30, one of size
    // 0 gives 20, and types not listed give 10.
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    switch (DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        return Size() > 0 ? Size() : 20;
    case ftSmallint:
        return 6;
    case ftWord:
        return 5;
    case ftInteger:
    case ftAutoInc:
        return 11;
    case ftLargeint:
        return 20;
    case ftBoolean:
        return 5;
    case ftDateTime:
        return 18;
    default:
        return 10;
    }
}

QString TField::AsString() const
{
    return Value().toString();
}

qint32 TField::AsInteger() const
{
    const Variant value = Value();
    // Each As... read turns Null or empty into the type's zero value (0, 0.0, an empty currency or
    // date, false) instead of converting it.
    return value.isNullOrEmpty() ? 0 : value.toInt32();
}

qint64 TField::AsLargeInt() const
{
    const Variant value = Value();
    return value.isNullOrEmpty() ? 0 : value.toInt64();
}

double TField::AsFloat() const
{
    const Variant value = Value();
    return value.isNullOrEmpty() ? 0.0 : value.toDouble();
}

Currency TField::AsCurrency() const
{
    const Variant value = Value();
    return value.isNullOrEmpty() ? Currency() : value.toCurrency();
}

TDateTime TField::AsDateTime() const
{
    const Variant value = Value();
    return value.isNullOrEmpty() ? TDateTime() : value.toDateTime();
}

bool TField::AsBoolean() const
{
    const Variant value = Value();
    return value.isNullOrEmpty() ? false : value.toBool();
}

QByteArray TField::AsBytes() const
{
    const QString text = AsString();
    const bool binary = DataType() == ftBlob || DataType() == ftGraphic;
    // Blob and graphic text goes back to bytes one character per byte through Latin-1; other types
    // use UTF-8.
    return binary ? text.toLatin1() : text.toUtf8();
}

// ---- TDataSet --------------------------------------------------------------------------------------------

struct TDataSet::Private
{
    // Follows the master data source for a detail data set.
    class MasterLink : public TDataLink
    {
    public:
        explicit MasterLink(Private *owner) : FOwner(owner) { }

    protected:
        // All three link events follow the master again, so opening, changing or scrolling the
        // master rebuilds this set's view from the first record.
        void ActiveChanged() override { FOwner->masterChanged(); }
        void DataSetChanged() override { FOwner->masterChanged(); }
        void DataSetScrolled(int) override { FOwner->masterChanged(); }

    private:
        Private *FOwner;
    };

    // First lands on position 0. SameRecord looks the record up by its id and falls back to a
    // position. SamePosition keeps the position, clamped to the new view.
    enum class Landing { First, SameRecord, SamePosition };

    explicit Private(TDataSet *q) : q(q), masterLink(this) { }

    TDataSet *q;
    TDataSetState state = dsInactive;
    QList<TFieldDef> fieldDefs;
    // The fields are owned here; each sits behind a unique_ptr, so its address stays put when the
    // vector grows or is rebuilt.
    std::vector<std::unique_ptr<TField>> fields;

    RecordView view;
    // A position in view, not a storage index; -1 when there is no record.
    int current = -1;
    bool bof = true;
    bool eof = true;
    // The number of this opening, from nextCursorNumber; 0 while closed.
    quint64 cursor = 0;
    // Built on demand by positionOf and valid only while positionsKnown; setView marks it stale.
    mutable QHash<qint64, int> positionOfRecordId;
    mutable bool positionsKnown = false;

    QList<Variant> buffer; // the record being edited or inserted
    // One flag per field; Post writes only flagged fields back in edit mode, and Modified reports
    // whether any is set.
    QList<bool> modified;
    // The storage index the new record goes before, or -1 to append.
    int insertBefore = -1;
    // 0 or more only while OnFilterRecord runs, so that field values read the record being
    // decided.
    int recordBeingFiltered = -1;

    QString filter;
    bool filtered = false;
    QString indexFieldNames;
    TDataSource *masterSource = nullptr;
    QString masterFields;
    QString detailFields;
    MasterLink masterLink;
    bool followingMaster = false;
    // Set by Open during loading; the next Open after loading consumes it and StoredActive reports
    // it.
    bool openWhenLoaded = false;
    bool activeAsStored = false; // opened because a template or the designer said so
    // Parallel lists from SetKeyRestriction: field i must hold value i.
    QStringList keyFields;
    QList<Variant> keyValues;

    // Registered and removed by TDataSource::SetDataSet and the source's destructor.
    QList<TDataSource *> dataSources;

    // See TDataSet::ValueStamp. Stamps come from one counter for every data set, so a stamp read
    // from one set never matches one read from another. Moves keep the stamp: within one stamp, a
    // record number always stands for the same record.
    quint64 valueStamp = nextValueStamp();

    static quint64 nextValueStamp()
    {
        static std::atomic<quint64> counter {0};
        return ++counter;
    }
    // A new stamp from the shared counter, so nothing read under the old stamp is taken as
    // current.
    void valuesMayDiffer() { valueStamp = nextValueStamp(); }

    bool editing() const { return state == dsEdit || state == dsInsert; }

    void requireActive() const
    {
        if (state == dsInactive)
            q->RaiseError(QStringLiteral("Cannot perform this operation on a closed data set"));
    }

    void requireModifiable(TRefusedChange change) const
    {
        requireActive();
        // Active is checked first, so a closed set raises the closed-set message rather than the
        // read-only one.
        if (!q->CanModify())
            q->RaiseCannotModify(change);
    }

    // Lets the subclass prepare the record the cursor now stands on.
    void enterCurrentRecord()
    {
        // Only a real position is handed on, as a storage index, so the subclass sees its own
        // record numbers.
        if (current >= 0)
            q->InternalSetToRecord(view[current]);
    }

    // Moving, filtering and reordering first post what is being edited, as the class library does.
    void postPendingEdit()
    {
        // Post may raise, for example for a required field left empty, and then the move that
        // called this does not happen.
        if (editing())
            q->Post();
    }

    void fire(const TDataSetNotifyEvent &event)
    {
        if (event)
            event(q);
    }

    void notify(TDataSource::Event event, int distance = 0, TField *field = nullptr)
    {
        // A move leaves each record's values as they were; every other event may change them.
        if (event != TDataSource::Event::Scrolled)
            valuesMayDiffer();
        // Works on a copy, and skips a source that an earlier handler removed; a source added
        // meanwhile is not called this round.
        const QList<TDataSource *> sources = dataSources;
        for (TDataSource *source : sources) {
            if (dataSources.contains(source))
                source->dataEvent(event, distance, field);
        }
    }

    Variant storedValue(int recordIndex, int fieldIndex) const
    {
        return nullForEmpty(q->InternalGetFieldValue(recordIndex, fieldIndex));
    }

    Variant currentValue(int fieldIndex) const
    {
        requireActive();
        // The edit buffer comes first, then the record being filtered, then the current record;
        // with none of these the value is Null.
        if (editing())
            return buffer.value(fieldIndex, Variant::Null());
        if (recordBeingFiltered >= 0)
            return storedValue(recordBeingFiltered, fieldIndex);
        if (current < 0)
            return Variant::Null();
        return storedValue(view[current], fieldIndex);
    }

    QList<TField *> fieldsNamed(const QString &fieldNames) const
    {
        QList<TField *> result;
        // FieldByName raises for an unknown name, so a list naming a missing field fails here.
        for (const QString &name : ppSplitFieldNames(fieldNames))
            result.append(q->FieldByName(name));
        return result;
    }

    FilterExpression compileFilter(const QString &text) const
    {
        // Names are turned into field indexes once, at compile time, so evaluating a record reads
        // fields by index only.
        const auto indexOf = [this](const QString &name) {
            const TField *field = q->FindField(name);
            return field ? field->Index() : -1;
        };
        try {
            return FilterExpression::compile(text, indexOf);
        } catch (const UnknownFilterField &unknown) {
            // RaiseError throws, so neither catch returns.
            q->RaiseError(QStringLiteral("Field '%1' not found").arg(unknown.name));
        } catch (const Exception &error) {
            q->RaiseError(QStringLiteral("Invalid filter \"%1\": %2").arg(text, error.Message()));
        }
    }

    // What the master's current record asks of this detail's records.
    struct MasterRestriction
    {
        bool applies = false;
        bool matchesNothing = false;
        QList<int> detailFieldIndexes;
        QList<Variant> masterValues;
    };

    // The link's detail field names and the master's current values (nulls while it has no record);
    // false when no master link applies. Needs none of this set's fields.
    bool masterKeys(QStringList &detailNames, QList<Variant> &masterValues) const
    {
        // Unlike masterRestriction, this one never raises and needs no fields of this set, so
        // RestrictingKeys can ask for the keys before the view is built.
        TDataSet *master = masterSource ? masterSource->DataSet() : nullptr;
        const QStringList masterNames = ppSplitFieldNames(masterFields);
        if (!master || masterNames.isEmpty())
            return false;
        detailNames = ppSplitFieldNames(detailFields);
        if (detailNames.isEmpty())
            detailNames = ppSplitFieldNames(indexFieldNames).mid(0, masterNames.size());
        if (detailNames.size() != masterNames.size())
            return false; // the view raises for it
        // While the master is closed or empty every value is Null, and Null links to nothing.
        const bool hasRecord = master->Active() && !master->IsEmpty();
        masterValues.clear();
        for (const QString &name : masterNames)
            masterValues.append(hasRecord ? master->FieldByName(name)->Value() : Variant::Null());
        return true;
    }

    MasterRestriction masterRestriction() const
    {
        MasterRestriction restriction;
        TDataSet *master = masterSource ? masterSource->DataSet() : nullptr;
        const QStringList masterNames = ppSplitFieldNames(masterFields);
        if (!master || masterNames.isEmpty())
            return restriction;
        restriction.applies = true;

        QStringList detailNames = ppSplitFieldNames(detailFields);
        if (detailNames.isEmpty()) {
            // The leading fields of the detail's order are the link; more of them only sort.
            detailNames = ppSplitFieldNames(indexFieldNames).mid(0, masterNames.size());
        }
        // Here a count mismatch raises instead of returning false, so a bad link fails when the
        // view is built.
        if (detailNames.size() != masterNames.size())
            q->RaiseError(QStringLiteral("MasterFields \"%1\" and the detail fields \"%2\" differ in number")
                              .arg(masterFields, detailNames.join(QLatin1Char(';'))));
        for (const QString &name : detailNames)
            restriction.detailFieldIndexes.append(q->FieldByName(name)->Index());

        // A closed or empty master gives an empty view, not every record.
        if (!master->Active() || master->IsEmpty()) {
            restriction.matchesNothing = true;
            return restriction;
        }
        for (const QString &name : masterNames)
            restriction.masterValues.append(master->FieldByName(name)->Value());
        return restriction;
    }

    bool acceptedByFilterEvent(int recordIndex)
    {
        // The rollback restores recordBeingFiltered even if the handler throws, and the stamps
        // taken before and after keep values read during the handler from passing for the current
        // record's.
        const QScopedValueRollback<int> deciding(recordBeingFiltered, recordIndex);
        // Values read of the record being filtered are not the current record's, however this ends.
        valuesMayDiffer();
        const auto afterwards = qScopeGuard([this] { valuesMayDiffer(); });
        bool accept = true;
        q->OnFilterRecord(q, accept);
        return accept;
    }

    // The storage indexes the user sees now, in order. Raises for a bad filter, order or link; the
    // current view is untouched then.
    RecordView buildView()
    {
        // A record must pass the master link, the key restriction, the filter text and
        // OnFilterRecord, in that order, so the event sees only records that passed the rest.
        const MasterRestriction master = masterRestriction();
        if (master.matchesNothing)
            return {};
        std::optional<FilterExpression> expression;
        // The filter text counts only while Filtered is on, and blank text filters nothing.
        if (filtered && !filter.trimmed().isEmpty())
            expression.emplace(compileFilter(filter));
        const bool filterEvent = filtered && q->OnFilterRecord;
        const int count = q->InternalRecordCount();
        QList<int> keyFieldIndexes;
        for (const QString &name : std::as_const(keyFields))
            keyFieldIndexes.append(q->FieldByName(name)->Index());
        const bool keyed = !keyFieldIndexes.isEmpty();
        // With nothing to filter and no sorting to do, the view is just the count, with no
        // per-record work.
        if (!master.applies && !keyed && !expression && !filterEvent && storedInViewOrder())
            return RecordView::everyRecord(count);

        QList<int> result;
        result.reserve(keyed ? 0 : count);
        for (int record = 0; record < count; ++record) {
            if (master.applies && !matchesMaster(master, record))
                continue;
            if (keyed && !matchesKeys(keyFieldIndexes, record))
                continue;
            if (expression && !acceptedByExpression(*expression, record))
                continue;
            if (filterEvent && !acceptedByFilterEvent(record))
                continue;
            result.append(record);
        }
        // Sorting follows filtering, so only the kept records are sorted.
        sortView(result);
        return RecordView::of(std::move(result));
    }

    bool matchesMaster(const MasterRestriction &master, int record) const
    {
        for (qsizetype i = 0; i < master.detailFieldIndexes.size(); ++i) {
            // Uses linksTo, so a Null on either side drops the record.
            if (!linksTo(storedValue(record, master.detailFieldIndexes[i]), master.masterValues[i]))
                return false;
        }
        return true;
    }

    bool matchesKeys(const QList<int> &fieldIndexes, int record) const
    {
        for (qsizetype i = 0; i < fieldIndexes.size(); ++i) {
            // The values are those given to SetKeyRestriction, in field order; a Null key value
            // matches no record.
            if (!ppKeyMatches(storedValue(record, fieldIndexes[i]), keyValues.value(i)))
                return false;
        }
        return true;
    }

    bool acceptedByExpression(const FilterExpression &expression, int record) const
    {
        try {
            // Only a definite True keeps the record; any other result drops it, and an evaluation
            // error is raised again under the data set's name.
            return expression.evaluate([&](int field) { return storedValue(record, field); }) == Truth::True;
        } catch (const Exception &error) {
            q->RaiseError(error.Message());
        }
    }

    QList<int> orderFieldIndexes() const
    {
        QList<int> indexes;
        for (const TField *key : fieldsNamed(indexFieldNames))
            indexes.append(key->Index());
        return indexes;
    }

    // Whether the stored records are in the view's order already: no order asked for, or a set that
    // keeps its records sorted by it. Raises for an order naming a field the set does not have.
    bool storedInViewOrder() const
    {
        const QList<int> keys = orderFieldIndexes();
        // An empty order is always in view order; otherwise the subclass says whether its storage
        // is sorted by those field indexes.
        return keys.isEmpty() || q->InternalRecordsSortedBy(keys);
    }

    void sortView(QList<int> &records) const
    {
        // Already ordered, or fewer than two records, means there is nothing to sort.
        if (storedInViewOrder() || records.size() < 2)
            return;
        const QList<TField *> keys = fieldsNamed(indexFieldNames);
        // Read every key once: a comparison then costs no virtual call.
        const qsizetype keyCount = keys.size();
        QList<Variant> keyValues;
        // A flat table: the k-th key of the record at i sits at i*keyCount+k; with two keys, the
        // second key of the fourth record is at 7.
        keyValues.reserve(records.size() * keyCount);
        for (int record : records) {
            for (TField *key : keys)
                keyValues.append(storedValue(record, key->Index()));
        }
        QList<int> order(records.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // A stable sort keeps records with equal keys in storage order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (qsizetype k = 0; k < keyCount; ++k) {
                const int c = ppCompareForOrder(keyValues[a * keyCount + k], keyValues[b * keyCount + k]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        QList<int> sorted;
        sorted.reserve(records.size());
        for (int position : order)
            sorted.append(records[position]);
        records = sorted;
    }

    int positionOf(qint64 recordId) const
    {
        // Showing every record in storage order, a set whose records are known by their storage index
        // finds one without a map; ids are unique, so a record whose id matches is the one.
        if (view.isEveryRecord() && recordId >= 0 && recordId < view.size()
            && q->InternalRecordId(static_cast<int>(recordId)) == recordId)
            return static_cast<int>(recordId);
        // Otherwise the map is built once over the whole view and reused until the view changes.
        if (!positionsKnown) {
            positionOfRecordId.clear();
            positionOfRecordId.reserve(view.size());
            for (qsizetype i = 0; i < view.size(); ++i)
                positionOfRecordId.insert(q->InternalRecordId(view[i]), static_cast<int>(i));
            positionsKnown = true;
        }
        return positionOfRecordId.value(recordId, -1);
    }

    qint64 currentRecordId() const { return current >= 0 ? q->InternalRecordId(view[current]) : -1; }

    void setView(RecordView records)
    {
        valuesMayDiffer();
        view = std::move(records);
        positionsKnown = false;
    }

    void landOn(int position, bool atBof, bool atEof)
    {
        // Example: position 5 in a three-record view lands on 2; an empty view gives -1 with both
        // flags set.
        current = view.isEmpty() ? -1 : std::clamp(position, 0, static_cast<int>(view.size()) - 1);
        bof = view.isEmpty() || atBof;
        eof = view.isEmpty() || atEof;
        enterCurrentRecord();
    }

    // Rebuilds the view after the records, the filter, the order or the master record changed.
    void refresh(Landing landing, qint64 recordId = -1, int position = 0)
    {
        setView(buildView());
        switch (landing) {
        case Landing::First:
            landOn(0, true, false);
            break;
        case Landing::SameRecord: {
            // With no id, or an id no longer in the view, the given position is used, clamped by
            // landOn.
            const int found = recordId >= 0 ? positionOf(recordId) : -1;
            landOn(found >= 0 ? found : position, false, false);
            break;
        }
        case Landing::SamePosition:
            landOn(position, false, false);
            break;
        }
        // Listeners hear DataSetChanged and then AfterScroll fires, even when the cursor lands on
        // the record it was on.
        notify(TDataSource::Event::DataSetChanged);
        fire(q->AfterScroll);
    }

    // Changes a setting the view depends on; on failure the setting and the view stay as they were.
    // A setting that decides the master link (or the order, whose leading fields may be the link)
    // may change the restricting keys, which the subclass then reads again.
    void changeViewSetting(QString &setting, const QString &value, Landing landing)
    {
        if (setting == value)
            return;
        // While closed the value is only stored; the next Open builds the view with it.
        if (state == dsInactive) {
            setting = value;
            return;
        }
        postPendingEdit();
        const QString previous = setting;
        const qint64 recordId = currentRecordId();
        setting = value;
        try {
            // Tells the settings apart by address: only the filter leaves the restricting keys
            // alone.
            if (&setting != &filter)
                q->InternalRestrictToKeys();
            refresh(landing, recordId);
        } catch (...) {
            // The old setting comes back and the subclass reads the old keys again; an error in
            // that is swallowed so the first one propagates.
            setting = previous;
            if (&setting != &filter) {
                try {
                    q->InternalRestrictToKeys(); // the records of the keys as they were, for the view
                } catch (...) {
                }
            }
            throw;
        }
    }

    void moveTo(int position, bool atBof, bool atEof)
    {
        // Staying on the same position updates only the flags and fires no events; First on
        // position 0 this way just sets bof.
        if (position == current) {
            bof = atBof;
            eof = atEof;
            return;
        }
        fire(q->BeforeScroll);
        // The signed distance is what DataSetScrolled receives.
        const int distance = position - current;
        current = position;
        bof = atBof;
        eof = atEof;
        enterCurrentRecord();
        notify(TDataSource::Event::Scrolled, distance);
        fire(q->AfterScroll);
    }

    void masterChanged()
    {
        // followingMaster stops a chain of data sets that lead back here from going round for ever.
        if (state == dsInactive || followingMaster)
            return;
        followingMaster = true;
        try {
            // A pending edit is posted before the keys change, so it is written against the record
            // it was made on.
            postPendingEdit();
            q->InternalRestrictToKeys();
            refresh(Landing::First);
        } catch (...) {
            // The flag is reset on failure too, or the set would never follow its master again.
            followingMaster = false;
            throw;
        }
        followingMaster = false;
    }

    void beginNewRecord(bool append)
    {
        requireModifiable(TRefusedChange::Insert);
        postPendingEdit();
        // Insert goes before the current record's storage index; Append, or no current record,
        // appends.
        const int beforeRecordIndex = append || current < 0 ? -1 : view[current];
        buffer = QList<Variant>(static_cast<qsizetype>(fields.size()), Variant::Null());
        modified = QList<bool>(static_cast<qsizetype>(fields.size()), false);
        insertBefore = beforeRecordIndex;
        state = dsInsert;
        notify(TDataSource::Event::StateChanged);
        try {
            // OnNewRecord may fill in defaults; if it throws, the insert is cancelled before the
            // error propagates.
            fire(q->OnNewRecord);
        } catch (...) {
            q->Cancel();
            throw;
        }
    }

    void discardEdit()
    {
        // Notifies no one: each caller sends the events its change needs.
        buffer.clear();
        modified.clear();
        insertBefore = -1;
        state = dsBrowse;
    }

    void setFieldValue(TField *field, const Variant &value)
    {
        requireModifiable(TRefusedChange::SetField);
        // Even a modifiable set must be in edit or insert mode to take a value.
        if (!editing())
            q->RaiseError(QStringLiteral("Data set not in edit or insert mode"));
        Variant converted;
        try {
            // Stored in the column's type; a conversion error is raised again with the field's
            // name.
            converted = convertForField(value, field->DataType());
        } catch (const Exception &error) {
            q->RaiseError(QStringLiteral("%1 for field '%2'").arg(error.Message(), field->FieldName()));
        }
        buffer[field->Index()] = converted;
        modified[field->Index()] = true;
        notify(TDataSource::Event::RecordChanged, 0, field);
    }

    int findRecord(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options) const
    {
        requireActive();
        const QList<TField *> keys = fieldsNamed(keyFields);
        // At least one key field, and exactly one value for each.
        if (keys.isEmpty() || keys.size() != keyValues.size())
            q->RaiseError(QStringLiteral("%1 key values given for the key fields \"%2\"")
                              .arg(keyValues.size())
                              .arg(keyFields));
        // A linear scan in view order; the first match wins.
        for (qsizetype position = 0; position < view.size(); ++position) {
            bool matches = true;
            for (qsizetype k = 0; k < keys.size() && matches; ++k)
                matches = matchesKey(storedValue(view[position], keys[k]->Index()), keyValues[k], options);
            if (matches)
                return static_cast<int>(position);
        }
        return -1;
    }
};

TDataSet::TDataSet(TComponent *owner) : TComponent(owner), d(std::make_unique<Private>(this)) { }

TDataSet::~TDataSet()
{
    // The subclass has closed the cursor already (its records are gone by now); what is left is to let
    // go of those who follow this data set.
    d->state = dsInactive;
    d->view = {};
    d->current = -1;
    const QList<TDataSource *> sources = d->dataSources;
    // The list is emptied first, so nothing a source does in dataSetGone finds it in this set's
    // list.
    d->dataSources.clear();
    for (TDataSource *source : sources)
        source->dataSetGone();
    // Leaves the master's source, so this set is no longer called when the master moves.
    d->masterLink.SetDataSource(nullptr);
}

void TDataSet::RaiseError(const QString &message) const
{
    // Example: a set named Orders raises "Orders: Record not found"; an unnamed one uses its class
    // name.
    throw Exception(QStringLiteral("%1: %2").arg(Name().isEmpty() ? ClassName() : Name(), message));
}

void TDataSet::RaiseReadOnly() const
{
    RaiseError(QStringLiteral("Cannot modify a read-only data set"));
}

TDataSetState TDataSet::State() const
{
    return d->state;
}

bool TDataSet::StoredActive() const
{
    // True while an open waits for loading to end, or while open when it was opened during loading
    // or in the designer; a set opened by code at run time is not stored as active.
    return d->openWhenLoaded || (Active() && d->activeAsStored);
}

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    // While loading only the wish is kept; the open happens after loading.
    if (IsLoading()) {
        d->openWhenLoaded = true;
        return;
    }
    const bool asStored = d->openWhenLoaded || IsDesigning();
    d->openWhenLoaded = false;
    d->fire(BeforeOpen);
    // If InternalOpen raises there is nothing to undo; only after it succeeds does a failure need
    // InternalClose.
    InternalOpen();
    try {
        InternalInitFieldDefs();
        if (!IsCursorOpen())
            RaiseError(QStringLiteral("The data set could not be opened"));
        d->state = dsBrowse;
        // A new cursor number makes bookmarks from earlier openings invalid.
        d->cursor = nextCursorNumber();
        d->setView(d->buildView());
        d->landOn(0, true, false);
    } catch (...) {
        // On any failure the set is left closed with an empty view, and the subclass closes what
        // it opened.
        d->state = dsInactive;
        d->setView({});
        d->landOn(0, true, true);
        InternalClose();
        throw;
    }
    d->activeAsStored = asStored;
    // ActiveChanged reaches the sources before AfterOpen and AfterScroll fire.
    d->notify(TDataSource::Event::ActiveChanged);
    d->fire(AfterOpen);
    d->fire(AfterScroll);
}

void TDataSet::Close()
{
    // The pending flags are cleared even when the set is already closed, so Close also cancels a
    // deferred open.
    d->openWhenLoaded = false;
    d->activeAsStored = false;
    if (!Active())
        return;
    d->fire(BeforeClose);
    // Close discards a pending edit rather than posting it.
    if (d->editing())
        d->discardEdit();
    InternalClose();
    d->state = dsInactive;
    d->cursor = 0;
    d->setView({});
    d->landOn(0, true, true);
    d->notify(TDataSource::Event::ActiveChanged);
    d->fire(AfterClose);
}

void TDataSet::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove || !component || component != d->masterSource)
        return;
    // A source being destroyed has detached its links already; one merely leaving its owner has not.
    d->masterSource = nullptr;
    d->masterLink.SetDataSource(nullptr);
    // No refresh while the set itself is being destroyed.
    if (Active() && !IsDestroying())
        d->refresh(Private::Landing::First);
}

int TDataSet::FieldCount() const
{
    return static_cast<int>(d->fields.size());
}

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        RaiseError(QStringLiteral("Field index %1 out of range").arg(index));
    return d->fields[index].get();
}

TField *TDataSet::FindField(const QString &fieldName) const
{
    // Blanks around the name are ignored and case is not compared: " amount" finds Amount. The
    // first such field wins.
    const QString name = fieldName.trimmed();
    for (const auto &field : d->fields) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &fieldName) const
{
    TField *field = FindField(fieldName);
    if (!field)
        RaiseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    return field;
}

const QList<TFieldDef> &TDataSet::FieldDefs() const
{
    return d->fieldDefs;
}

void TDataSet::SetFieldDefs(const QList<TFieldDef> &definitions)
{
    if (Active())
        RaiseError(QStringLiteral("Cannot change the fields of an open data set"));
    // Example: "Id" and "id" raise as duplicates; an empty name is reported by its 1-based number.
    for (qsizetype i = 0; i < definitions.size(); ++i) {
        if (definitions[i].Name.trimmed().isEmpty())
            RaiseError(QStringLiteral("Field %1 has no name").arg(i + 1));
        for (qsizetype j = 0; j < i; ++j) {
            if (definitions[j].Name.compare(definitions[i].Name, Qt::CaseInsensitive) == 0)
                RaiseError(QStringLiteral("Duplicate field name '%1'").arg(definitions[i].Name));
        }
    }
    // A field whose definition is unchanged stays the same object, so pointers to it stay good.
    std::vector<std::unique_ptr<TField>> fields;
    for (qsizetype i = 0; i < definitions.size(); ++i) {
        // Compared position by position: defs [A, B, C] replaced by [A, X, C] keep the A and C
        // objects and build a new X.
        const bool unchanged = i < d->fieldDefs.size() && i < static_cast<qsizetype>(d->fields.size())
            && d->fieldDefs[i] == definitions[i];
        if (unchanged)
            fields.push_back(std::move(d->fields[i]));
        else
            fields.push_back(std::unique_ptr<TField>(new TField(this, definitions[i], static_cast<int>(i))));
    }
    d->fields = std::move(fields);
    d->fieldDefs = definitions;
}

void TDataSet::First()
{
    d->requireActive();
    d->postPendingEdit();
    // On an empty view the position is -1 and both flags are set.
    d->moveTo(d->view.isEmpty() ? -1 : 0, true, d->view.isEmpty());
}

void TDataSet::Last()
{
    d->requireActive();
    d->postPendingEdit();
    // On an empty view the position is -1, and bof is set as well as eof.
    d->moveTo(static_cast<int>(d->view.size()) - 1, d->view.isEmpty(), true);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    d->requireActive();
    d->postPendingEdit();
    // MoveBy(0) still posts a pending edit but moves nothing and sends no events.
    if (distance == 0)
        return 0;
    if (d->view.isEmpty()) {
        d->bof = d->eof = true;
        return 0;
    }
    // Worked in 64 bits so that a distance near the int limit cannot overflow.
    const qint64 wanted = static_cast<qint64>(d->current) + distance;
    const int lastPosition = static_cast<int>(d->view.size()) - 1;
    const int target = static_cast<int>(std::clamp<qint64>(wanted, 0, lastPosition));
    const int moved = target - d->current;
    // Example: position 2 of a four-record view moved by 5 wants 7, lands on 3, sets eof and
    // returns 1.
    d->moveTo(target, wanted<0, wanted> lastPosition);
    return moved;
}

bool TDataSet::Bof() const
{
    return d->bof;
}

bool TDataSet::Eof() const
{
    return d->eof;
}

bool TDataSet::IsEmpty() const
{
    // A record being inserted counts, so an empty set in insert mode is not empty.
    return d->view.isEmpty() && d->state != dsInsert;
}

int TDataSet::RecNo() const
{
    // 1-based; 0 while closed or without a current record, since current is then -1.
    return Active() ? d->current + 1 : 0;
}

void TDataSet::SetRecNo(int recNo)
{
    d->requireActive();
    d->postPendingEdit();
    // Raises outside 1 to RecordCount, naming the range.
    if (recNo < 1 || recNo > d->view.size())
        RaiseError(QStringLiteral("Record number %1 is not within 1 to %2").arg(recNo).arg(d->view.size()));
    d->moveTo(recNo - 1, false, false);
}

int TDataSet::RecordCount() const
{
    return static_cast<int>(d->view.size());
}

quint64 TDataSet::ValueStamp() const
{
    return d->valueStamp;
}

TBookmark TDataSet::GetBookmark() const
{
    TBookmark bookmark;
    // A null bookmark while closed or without a current record.
    if (!Active() || d->current < 0)
        return bookmark;
    bookmark.FRecordId = d->currentRecordId();
    bookmark.FCursor = d->cursor;
    return bookmark;
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    // Valid only for this opening, and only while the record is still in the view: filtering it
    // out makes the bookmark invalid.
    return Active() && !bookmark.isNull() && bookmark.FCursor == d->cursor
        && d->positionOf(bookmark.FRecordId) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    d->requireActive();
    d->postPendingEdit();
    if (!BookmarkValid(bookmark))
        RaiseError(QStringLiteral("Record not found"));
    d->moveTo(d->positionOf(bookmark.FRecordId), false, false);
}

bool TDataSet::Locate(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options)
{
    d->requireActive();
    d->postPendingEdit();
    const int position = d->findRecord(keyFields, keyValues, options);
    if (position < 0)
        return false;
    d->moveTo(position, false, false);
    return true;
}

Variant TDataSet::Lookup(const QString &keyFields, const QList<Variant> &keyValues,
                         const QString &resultField) const
{
    // Does not move the cursor and uses exact, case-sensitive matching. The result field is
    // checked even when nothing is found, so an unknown name raises.
    const int position = d->findRecord(keyFields, keyValues, {});
    const int fieldIndex = FieldByName(resultField)->Index();
    return position < 0 ? Variant::Null() : d->storedValue(d->view[position], fieldIndex);
}

QString TDataSet::Filter() const
{
    return d->filter;
}

void TDataSet::SetFilter(const QString &filter)
{
    // The filter text is only stored unless filtering is on; turning Filtered on later applies it.
    if (d->filtered)
        d->changeViewSetting(d->filter, filter, Private::Landing::First);
    else
        d->filter = filter;
}

bool TDataSet::Filtered() const
{
    return d->filtered;
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == d->filtered)
        return;
    d->filtered = filtered;
    if (!Active())
        return;
    try {
        d->postPendingEdit();
        d->refresh(Private::Landing::First);
    } catch (...) {
        // On failure Filtered goes back to its old value, and the view was left untouched by the
        // failed rebuild.
        d->filtered = !filtered;
        throw;
    }
}

QString TDataSet::IndexFieldNames() const
{
    return d->indexFieldNames;
}

void TDataSet::SetIndexFieldNames(const QString &fieldNames)
{
    // A new order keeps the current record; the link to a master may change with it.
    d->changeViewSetting(d->indexFieldNames, fieldNames, Private::Landing::SameRecord);
}

void TDataSet::SetKeyRestriction(const QStringList &fieldNames, const QList<Variant> &values)
{
    if (fieldNames.size() != values.size())
        RaiseError(QStringLiteral("A key restriction needs one value for each field"));
    const auto sameValues = [&] {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const Variant &old = d->keyValues[i];
            // Types are compared too, so 1 and "1" count as different values and rebuild the view.
            if (old.type() != values[i].type() || Variant::compare(old, values[i]) != 0)
                return false;
        }
        return true;
    };
    if (fieldNames == d->keyFields && sameValues())
        return;
    d->keyFields = fieldNames;
    d->keyValues = values;
    // While closed the restriction is only stored for the next Open.
    if (!Active())
        return;
    d->postPendingEdit();
    // The subclass reads the new keys before the view is rebuilt, so it may narrow its records
    // first.
    InternalRestrictToKeys();
    d->refresh(Private::Landing::First);
}

void TDataSet::RestrictingKeys(QStringList &fieldNames, QList<Variant> &values) const
{
    // This set's own keys come first, then the master link's, so the subclass sees both
    // restrictions together.
    fieldNames = d->keyFields;
    values = d->keyValues;
    QStringList detailNames;
    QList<Variant> masterValues;
    if (d->masterKeys(detailNames, masterValues)) {
        fieldNames += detailNames;
        values += masterValues;
    }
}

QStringList TDataSet::KeyRestrictionFields() const
{
    return d->keyFields;
}

QList<Variant> TDataSet::KeyRestrictionValues() const
{
    return d->keyValues;
}

bool ppKeyMatches(const Variant &detailValue, const Variant &keyValue)
{
    // A Null or empty key matches nothing, and values that cannot be compared do not match rather
    // than raising.
    if (keyValue.isNullOrEmpty())
        return false;
    try {
        return Variant::compare(keyValue, detailValue) == 0;
    } catch (const Exception &) {
        return false;
    }
}

TDataSource *TDataSet::MasterSource() const
{
    return d->masterSource;
}

void TDataSet::SetMasterSource(TDataSource *source)
{
    if (source == d->masterSource)
        return;
    int depth = 0;
    // Walks the masters of the new source's data set; depth stops after 1000 steps. Example: A's
    // source feeds B; setting B's source as A's master reaches B's data set, then A, which raises.
    for (TDataSource *link = source; link && link->DataSet() && depth < 1000; ++depth) {
        if (link->DataSet() == this)
            RaiseError(QStringLiteral("Circular data links are not allowed"));
        link = link->DataSet()->MasterSource();
    }
    // The old source's free notification is dropped and the new one's added, so Notification only
    // hears of the current master.
    if (d->masterSource)
        RemoveFreeNotification(d->masterSource);
    d->masterSource = source;
    d->masterLink.SetDataSource(source);
    if (source)
        FreeNotification(source);
    // An open set follows the new master at once, from its first record.
    if (Active())
        d->masterChanged();
}

QString TDataSet::MasterFields() const
{
    return d->masterFields;
}

void TDataSet::SetMasterFields(const QString &fieldNames)
{
    d->changeViewSetting(d->masterFields, fieldNames, Private::Landing::First);
}

QString TDataSet::DetailFields() const
{
    return d->detailFields;
}

void TDataSet::SetDetailFields(const QString &fieldNames)
{
    d->changeViewSetting(d->detailFields, fieldNames, Private::Landing::First);
}

void TDataSet::Edit()
{
    // Checks active and modifiable before anything else; already editing returns without a second
    // StateChanged.
    d->requireModifiable(TRefusedChange::Edit);
    if (d->editing())
        return;
    // Editing an empty view starts an append instead.
    if (d->view.isEmpty()) {
        Append();
        return;
    }
    d->buffer.clear();
    // The buffer starts as a copy of the current record, with no field marked modified.
    for (int field = 0; field < FieldCount(); ++field)
        d->buffer.append(d->storedValue(d->view[d->current], field));
    d->modified = QList<bool>(d->buffer.size(), false);
    d->state = dsEdit;
    d->notify(TDataSource::Event::StateChanged);
}

void TDataSet::Insert()
{
    d->beginNewRecord(false);
}

void TDataSet::Append()
{
    d->beginNewRecord(true);
}

void TDataSet::Post()
{
    d->requireActive();
    if (!d->editing())
        return;
    for (const auto &field : d->fields) {
        // Required fields are checked before BeforePost fires, so the event only sees complete
        // records.
        if (field->Required() && d->buffer[field->Index()].isNullOrEmpty())
            RaiseError(QStringLiteral("Field '%1' must have a value").arg(field->FieldName()));
    }
    d->fire(BeforePost);

    int record = -1;
    if (d->state == dsEdit) {
        record = d->view[d->current];
        for (qsizetype field = 0; field < d->buffer.size(); ++field) {
            // Only fields set since Edit are written back, so values the user did not touch are
            // left alone.
            if (d->modified[field])
                InternalSetFieldValue(record, static_cast<int>(field), d->buffer[field]);
        }
    } else {
        // The subclass returns the storage index of the new record.
        record = InternalAddRecord(d->buffer, d->insertBefore);
    }
    // The id is taken before the refresh, and the old position is the fallback when the posted
    // record has left the view.
    const qint64 recordId = InternalRecordId(record);
    const int position = d->current;
    d->discardEdit();
    d->notify(TDataSource::Event::StateChanged);
    // The posted record may have left the view (filter, master), or moved (order).
    d->refresh(Private::Landing::SameRecord, recordId, position);
    d->fire(AfterPost);
}

void TDataSet::Cancel()
{
    if (!d->editing())
        return;
    d->discardEdit();
    // Both events are sent, so that controls showing buffered values read the stored record again.
    d->notify(TDataSource::Event::StateChanged);
    d->notify(TDataSource::Event::DataSetChanged);
}

void TDataSet::Delete()
{
    d->requireModifiable(TRefusedChange::Delete);
    // Deleting in insert mode cancels the new record; nothing is stored yet.
    if (d->state == dsInsert) {
        Cancel();
        return;
    }
    if (d->view.isEmpty())
        RaiseError(QStringLiteral("Cannot perform this operation on an empty data set"));
    d->fire(BeforeDelete);
    if (d->state == dsEdit) {
        d->discardEdit();
        d->notify(TDataSource::Event::StateChanged);
    }
    const int position = d->current;
    InternalDelete(d->view[position]);
    // Example: deleting position 4 of five records leaves four, and the cursor lands on 3, the new
    // last record.
    d->refresh(Private::Landing::SamePosition, -1, position);
    d->fire(AfterDelete);
}

void TDataSet::Resync()
{
    if (!Active())
        return;
    // Lands on the same position, clamped when records have gone.
    d->refresh(Private::Landing::SamePosition, -1, d->current);
}

bool TDataSet::Modified() const
{
    // True once any field was set since Edit or Insert; Post and Cancel clear it.
    return d->modified.contains(true);
}

void TDataSet::RaiseCannotModify(TRefusedChange) const
{
    // Every kind of refused change gets the read-only error unless a subclass overrides this.
    RaiseReadOnly();
}

void TDataSet::InternalSetFieldValue(int, int, const Variant &)
{
    // The write operations raise read-only by default, so a set that stores records must override
    // all three.
    RaiseReadOnly();
}

int TDataSet::InternalAddRecord(const QList<Variant> &, int)
{
    RaiseReadOnly();
}

void TDataSet::InternalDelete(int)
{
    RaiseReadOnly();
}

Variant TField::Value() const
{
    // Reads through the set's current value, so a field reads the edit buffer while editing.
    return FDataSet->d->currentValue(FIndex);
}

void TField::SetValue(const Variant &value)
{
    FDataSet->d->setFieldValue(this, value);
}

// ---- TDataLink and TDataSource ---------------------------------------------------------------------------

TDataLink::~TDataLink()
{
    // Leaves its source, so the source keeps no pointer to a destroyed link.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    // AddDataLink takes the link off its old source; a null source only detaches.
    if (source)
        source->AddDataLink(this);
    else if (FDataSource)
        FDataSource->RemoveDataLink(this);
}

TDataSet *TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    // A disabled source counts as inactive even with an open data set behind it.
    return FDataSource && FDataSource->Enabled() && DataSet() && DataSet()->Active();
}

TDataSource::TDataSource(TComponent *owner) : TComponent(owner) { }

TDataSource::~TDataSource()
{
    // Let go of the data set first, so that links told of the change see no data set behind this source.
    if (FDataSet) {
        FDataSet->d->dataSources.removeAll(this);
        FDataSet = nullptr;
    }
    // Each link loses its source before ActiveChanged, so the link sees no source behind it.
    while (!FDataLinks.isEmpty()) {
        TDataLink *link = FDataLinks.takeFirst();
        link->FDataSource = nullptr;
        link->ActiveChanged();
    }
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == FDataSet)
        return;
    int depth = 0;
    // Example: if the new data set's master source is this source, directly or further up the
    // chain, the link would loop and raises; 1000 steps at most.
    for (TDataSource *link = dataSet ? dataSet->MasterSource() : nullptr; link && depth < 1000; ++depth) {
        if (link == this)
            throw Exception(QStringLiteral("%1: Circular data links are not allowed").arg(NamePath()));
        link = link->DataSet() ? link->DataSet()->MasterSource() : nullptr;
    }
    if (FDataSet) {
        FDataSet->d->dataSources.removeAll(this);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = dataSet;
    if (dataSet) {
        dataSet->d->dataSources.append(this);
        FreeNotification(dataSet);
    }
    // Links and OnStateChange hear of every change of data set, including to none.
    notifyActiveChanged();
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    notifyActiveChanged();
}

TDataSetState TDataSource::State() const
{
    // A disabled source reports dsInactive whatever its set's state.
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::AddDataLink(TDataLink *link)
{
    // Adding a link already here does nothing; a link on another source is moved here.
    if (!link || link->FDataSource == this)
        return;
    if (link->FDataSource)
        link->FDataSource->RemoveDataLink(link);
    FDataLinks.append(link);
    link->FDataSource = this;
}

void TDataSource::RemoveDataLink(TDataLink *link)
{
    // Only a link of this source is removed.
    if (!link || link->FDataSource != this)
        return;
    FDataLinks.removeAll(link);
    link->FDataSource = nullptr;
}

void TDataSource::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove || !component || component != FDataSet)
        return;
    // A data set being destroyed has let go of this source already; one leaving its owner has not.
    FDataSet->d->dataSources.removeAll(this);
    FDataSet = nullptr;
    notifyActiveChanged();
}

void TDataSource::dataSetGone()
{
    // Called from the data set's destructor, which has already dropped this source from its list.
    FDataSet = nullptr;
    notifyActiveChanged();
}

void TDataSource::notifyActiveChanged()
{
    // Works on a copy and skips links removed by an earlier handler.
    const QList<TDataLink *> links = FDataLinks;
    for (TDataLink *link : links) {
        if (FDataLinks.contains(link))
            link->ActiveChanged();
    }
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::dataEvent(Event event, int distance, TField *field)
{
    // A disabled source passes nothing on, not even its own events.
    if (!FEnabled)
        return;
    const QList<TDataLink *> links = FDataLinks;
    for (TDataLink *link : links) {
        if (!FDataLinks.contains(link))
            continue; // a handler removed it
        switch (event) {
        case Event::ActiveChanged:
            link->ActiveChanged();
            break;
        case Event::DataSetChanged:
            link->DataSetChanged();
            break;
        case Event::Scrolled:
            link->DataSetScrolled(distance);
            break;
        case Event::StateChanged:
            link->StateChanged();
            break;
        case Event::RecordChanged:
            link->RecordChanged(field);
            break;
        }
    }
    // After the links, the source's own handlers run: Scrolled and DataSetChanged pass no field,
    // RecordChanged passes the field set.
    switch (event) {
    case Event::ActiveChanged:
    case Event::StateChanged:
        if (OnStateChange)
            OnStateChange(this);
        break;
    case Event::DataSetChanged:
    case Event::Scrolled:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case Event::RecordChanged:
        if (OnDataChange)
            OnDataChange(this, field);
        break;
    }
}
