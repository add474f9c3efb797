// Source/calendar/QxCalendarDataSet.cpp
//
// The calendar served as a read-only data set: one fixed record per cell, made at opening from the
// record stream, and named the first time the cursor (or a reader such as a filter) reaches it.
#include "Source/calendar/QxCalendarDataSet.h"

#include "Host/model/ClassRegistry.h"
#include "Source/VandrelStrings.h"

#include <utility>

using namespace DataSetEnums;

namespace {

// The record's columns, in the order the data set defines its fields.
enum CalendarColumn {
    colDate,
    colFirstOfMonth,
    colLastOfMonth,
    colVisibleDate,
    colDateName,
    colInMonth,
    colCalendarIndex,
};

int unitStartCount = 0;
// Registered while the unit is started; freed by the registry when unregistered.
TraRTTI *dateNameDescription = nullptr;

} // namespace

TQxCalendarDataSet::TQxCalendarDataSet(TComponent *owner)
    : TDataSet(owner), TQxCalendarSettings(this, TQxCalendarRecordStream::TGuardError::BaseException)
{
}

TQxCalendarDataSet::~TQxCalendarDataSet()
{
    Close();
}

void TQxCalendarDataSet::SetTraversalMethod(tQxCalendarTraversalMethod value)
{
    // The records of an opening are laid out for one order; unlike the pipeline, the data set says so.
    FStream.RequireClosed();
    TQxCalendarSettings::SetTraversalMethod(value);
}

bool TQxCalendarDataSet::IsPropertyStored(const char *propertyName) const
{
    if (IsDateRangeProperty(propertyName))
        return StoreDateRange();
    return TDataSet::IsPropertyStored(propertyName);
}

void TQxCalendarDataSet::Notification(TComponent *component, TOperation operation)
{
    if (operation == opRemove)
        FStream.ComponentRemoved(component);
    TDataSet::Notification(component, operation);
}

// ---- Opening and closing -----------------------------------------------------------------------------

void TQxCalendarDataSet::InternalOpen()
{
    FStream.Open(); // raises, leaving the data set closed, when the date-name source lacks its fields
    buildRecords();
}

void TQxCalendarDataSet::InternalClose()
{
    // The records stay until the next opening builds new ones.
    FStream.Close();
}

void TQxCalendarDataSet::InternalInitFieldDefs()
{
    // The names are read now, so a translation installed before opening renames the fields.
    SetFieldDefs({
        TFieldDef {rsCDSDateField, ftDate},
        TFieldDef {rsCDSFOMField, ftDate},
        TFieldDef {rsCDSLOMField, ftDate},
        TFieldDef {rsCDSVisibleDateField, ftDate},
        TFieldDef {rsCDSDateNameField, ftString, QxCalendarDateNameLength},
        TFieldDef {rsCDSInMonthField, ftBoolean},
        TFieldDef {rsCDSCalIndexField, ftInteger},
    });
}

void TQxCalendarDataSet::buildRecords()
{
    FRecords.clear();
    FRecords.resize(static_cast<size_t>(FStream.RecordCount()));
    const bool grid = FStream.IsGridOrder();
    for (int i = 0; i < FStream.RecordCount(); ++i) {
        CalendarRecord &record = FRecords[static_cast<size_t>(i)];
        record.date = FStream.RecordDate(i);
        if (grid) {
            // Every cell of a block shares its month: work it out once per block.
            const bool blockStart = TQxCalendarRecordStream::BlockPosition(i) == 0;
            record.firstOfMonth = blockStart ? FStream.BlockMonth(i) : FRecords[i - 1].firstOfMonth;
            record.lastOfMonth = blockStart ? TQxCalendarRecordStream::LastOfMonth(record.firstOfMonth)
                                            : FRecords[i - 1].lastOfMonth;
        } else {
            record.firstOfMonth = TQxCalendarRecordStream::FirstOfMonth(record.date);
            record.lastOfMonth = TQxCalendarRecordStream::LastOfMonth(record.date);
        }
        record.inMonth = record.firstOfMonth <= record.date && record.date <= record.lastOfMonth;
        record.showsDate = record.inMonth || FStream.ShowNonMonthDays();
        record.calendarIndex = FStream.RowMajorCell(i);
    }
}

// ---- Records -----------------------------------------------------------------------------------------

Variant TQxCalendarDataSet::InternalGetFieldValue(int recordIndex, int fieldIndex) const
{
    const CalendarRecord &record = FRecords.at(static_cast<size_t>(recordIndex));
    switch (fieldIndex) {
    case colDate:
        return Variant(record.date);
    case colFirstOfMonth:
        return Variant(record.firstOfMonth);
    case colLastOfMonth:
        return Variant(record.lastOfMonth);
    case colVisibleDate:
        return record.showsDate ? Variant(record.date) : Variant::Null();
    case colDateName:
        // A record read before the cursor ever stood on it (by a filter, a lookup) is named now.
        const_cast<TQxCalendarDataSet *>(this)->determineName(recordIndex);
        return record.dateName.isEmpty() ? Variant::Null() : Variant(record.dateName);
    case colInMonth:
        return record.inMonth ? Variant(true) : Variant::Null();
    case colCalendarIndex:
        return record.calendarIndex != 0 ? Variant(record.calendarIndex) : Variant::Null();
    default:
        return Variant::Null();
    }
}

void TQxCalendarDataSet::InternalSetToRecord(int recordIndex)
{
    determineName(recordIndex);
}

void TQxCalendarDataSet::determineName(int recordIndex)
{
    CalendarRecord &record = FRecords.at(static_cast<size_t>(recordIndex));
    if (record.nameDetermined)
        return;
    // Marked first: a GetDateName handler that reads this record's fields must not name it again.
    record.nameDetermined = true;
    try {
        record.dateName = DoNewDate(record.date, record.inMonth).left(QxCalendarDateNameLength);
    } catch (...) {
        record.nameDetermined = false;
        throw;
    }
}

QString TQxCalendarDataSet::DoNewDate(TDateTime aDate, bool inMonth)
{
    return FStream.DetermineDateName(aDate, inMonth, GetDateName);
}

void TQxCalendarDataSet::RaiseCannotModify(TRefusedChange change) const
{
    if (change == TRefusedChange::Delete)
        throw Exception(rsNotWhileOpen);
    throw Exception(rsNotSupported);
}

// ---- Library start and end ---------------------------------------------------------------------------

void QxCalendarDataSetInitialization()
{
    if (unitStartCount++ != 0)
        return;
    ppRegisterClass<TQxCalendarDataSet>();
    dateNameDescription = new tQxCalendarDateNameRTTI(&TQxCalendarDataSet::staticMetaObject);
    raRegisterRTTI(dateNameDescription);
}

void QxCalendarDataSetFinalization()
{
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    raUnRegisterRTTI(std::exchange(dateNameDescription, nullptr));
    ppUnregisterClass(&TQxCalendarDataSet::staticMetaObject);
}
