// Source/calendar/QxCalendarDataSet_RecordStream.cpp
//
// The calendar's day records as both calendar servers build them: the month range and its setters,
// the grid of each month in the three traversal orders, the date-name source check at opening and the
// naming of a day.
#include "Source/calendar/QxCalendarDataSet.h"

#include "Source/VandrelStrings.h"

#include <QDate>

#include <cmath>
#include <cstring>

using namespace DataSetEnums;
using namespace VandrelEnums;

namespace {

qint32 dayNumberOf(TDateTime date)
{
    return static_cast<qint32>(std::floor(date.value));
}

QString yearAndMonth(TDateTime date)
{
    const TDateTimeParts parts = DecodeDateTime(date);
    return QStringLiteral("%1-%2")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'));
}

TDateTime today()
{
    return DateTimeFromQDate(QDate::currentDate());
}

} // namespace

TQxCalendarRecordStream::TQxCalendarRecordStream(TComponent *server, TGuardError guardError)
    : FServer(server), FGuardError(guardError), FFirstMonth(FirstOfMonth(today())),
      FLastMonth(LastOfMonth(today()))
{
}

// ---- Calendar arithmetic -------------------------------------------------------------------------

TDateTime TQxCalendarRecordStream::FirstOfMonth(TDateTime date)
{
    const TDateTimeParts parts = DecodeDateTime(date);
    return EncodeDate(parts.year, parts.month, 1);
}

TDateTime TQxCalendarRecordStream::LastOfMonth(TDateTime date)
{
    const TDateTimeParts parts = DecodeDateTime(date);
    if (parts.month == 12) // also for December 9999, whose next month cannot be written
        return EncodeDate(parts.year, 12, 31);
    return TDateTime(EncodeDate(parts.year, parts.month + 1, 1).value - 1);
}

TDateTime TQxCalendarRecordStream::GridStart(TDateTime firstOfMonth, tQxCalendarWeekDays firstDayOfWeek)
{
    const int weekday = DayOfWeek(firstOfMonth) - 1; // Sunday = 0, as the week-day enumeration counts
    const int daysBack = (weekday - static_cast<int>(firstDayOfWeek) + 7) % 7;
    return TDateTime(std::floor(firstOfMonth.value) - daysBack);
}

// ---- Configuration ---------------------------------------------------------------------------------

void TQxCalendarRecordStream::raise(const QString &message) const
{
    if (FGuardError == TGuardError::VandrelException)
        throw VandrelException(message);
    throw Exception(message);
}

void TQxCalendarRecordStream::RequireClosed() const
{
    if (FOpen)
        raise(rsNotWhileOpen);
}

void TQxCalendarRecordStream::SetFirstMonth(TDateTime value)
{
    RequireClosed();
    if (value == FFirstMonth)
        return;
    FFirstMonth = FirstOfMonth(value);
    if (value > FLastMonth)
        SetLastMonth(value);
}

void TQxCalendarRecordStream::SetLastMonth(TDateTime value)
{
    RequireClosed();
    if (value == FLastMonth)
        return;
    FLastMonth = LastOfMonth(value);
    if (value < FFirstMonth)
        FFirstMonth = FirstOfMonth(value);
}

void TQxCalendarRecordStream::SetDateNameOpenBehavior(tQxOpenBehaviors value)
{
    RequireClosed();
    FDateNameOpenBehavior = value;
}

void TQxCalendarRecordStream::SetDateNameSource(TDataSource *value)
{
    RequireClosed();
    if (value == FDateNameSource)
        return;
    FDateNameSource = value;
    // Components of one owner hear of each other's removal anyway; any other source, or one without an
    // owner to tell us, must be asked.
    if (value && (!FServer->Owner() || value->Owner() != FServer->Owner()))
        FServer->FreeNotification(value);
}

void TQxCalendarRecordStream::SetDateNameField(const QString &value)
{
    RequireClosed();
    FDateNameField = value;
}

void TQxCalendarRecordStream::SetDateNameLookupField(const QString &value)
{
    RequireClosed();
    FDateNameLookupField = value;
}

bool TQxCalendarRecordStream::StoreDateRange() const
{
    const TDateTime now = today();
    return FFirstMonth != FirstOfMonth(now) || FLastMonth != LastOfMonth(now);
}

void TQxCalendarRecordStream::ComponentRemoved(TComponent *component)
{
    if (component && component == FDateNameSource)
        FDateNameSource = nullptr;
    if (component && component == FDataSetToClose)
        FDataSetToClose = nullptr;
}

// ---- Opening ---------------------------------------------------------------------------------------

void TQxCalendarRecordStream::Open()
{
    if (FOpen)
        return;
    checkDateNameSource();
    buildRecordList();
    FOpen = true;
}

void TQxCalendarRecordStream::Close()
{
    FOpen = false;
    // Leave the date-name data set as this stream found it.
    if (TDataSet *dataSet = FDataSetToClose) {
        FDataSetToClose = nullptr;
        dataSet->Close();
    }
}

bool TQxCalendarRecordStream::dateNameSourceActive() const
{
    return FDateNameSource && FDateNameSource->State() != dsInactive;
}

void TQxCalendarRecordStream::checkDateNameSource()
{
    FDataSetToClose = nullptr;
    if (!FDateNameSource || FDateNameField.isEmpty() || FDateNameLookupField.isEmpty())
        return;
    TDataSet *dataSet = FDateNameSource->DataSet();
    const bool mayOpen = FDateNameOpenBehavior == obNeed || FDateNameOpenBehavior == obNeedAndClose;
    if (!dateNameSourceActive() && dataSet && mayOpen) {
        const bool wasClosed = !dataSet->Active();
        dataSet->Open();
        if (wasClosed && FDateNameOpenBehavior == obNeedAndClose) {
            FDataSetToClose = dataSet;
            FServer->FreeNotification(dataSet); // so a data set freed meanwhile is not closed later
        }
    }
    if (dateNameSourceActive()
        && (!dataSet->FindField(FDateNameField) || !dataSet->FindField(FDateNameLookupField))) {
        FDataSetToClose = nullptr; // the stream never opened, so it never closes; the data set stays open
        throw Exception(rsCDSInvalidSpecs);
    }
    // A source that is still inactive leaves the names to GetDateName.
}

void TQxCalendarRecordStream::buildRecordList()
{
    FDays.clear();
    FBuiltTraversalMethod = FTraversalMethod;
    const qint32 lastDay = dayNumberOf(FLastMonth);
    if (FTraversalMethod == tmList) {
        FDays.reserve(static_cast<size_t>(lastDay - dayNumberOf(FFirstMonth) + 1));
        for (qint32 day = dayNumberOf(FFirstMonth); day <= lastDay; ++day)
            FDays.push_back(day);
        return;
    }
    // The weeks of the first and last month reach into the neighbouring months; every day of them
    // must be a date, or the records would fail halfway through.
    const qint32 firstGridDay = dayNumberOf(GridStart(FirstOfMonth(FFirstMonth), FFirstDayOfWeek));
    const qint32 lastGridDay
        = dayNumberOf(GridStart(FirstOfMonth(FLastMonth), FFirstDayOfWeek)) + CellsPerMonth - 1;
    if (firstGridDay < dayNumberOf(EncodeDate(1, 1, 1))
        || lastGridDay > dayNumberOf(EncodeDate(9999, 12, 31)))
        raise(QStringLiteral("The weeks of the months from %1 to %2 reach outside the years 1 to 9999")
                  .arg(yearAndMonth(FFirstMonth), yearAndMonth(FLastMonth)));
    const TDateTimeParts first = DecodeDateTime(FFirstMonth);
    const TDateTimeParts last = DecodeDateTime(FLastMonth);
    const int monthCount = (last.year - first.year) * 12 + last.month - first.month + 1;
    FDays.reserve(static_cast<size_t>(monthCount) * CellsPerMonth);
    for (TDateTime month = FFirstMonth; month < FLastMonth; month = TDateTime(LastOfMonth(month).value + 1)) {
        const qint32 start = dayNumberOf(GridStart(month, FFirstDayOfWeek));
        if (FTraversalMethod == tmColumnMajor) {
            for (int column = 0; column < 7; ++column)
                for (int row = 0; row < 6; ++row)
                    FDays.push_back(start + 7 * row + column);
        } else {
            for (int cell = 0; cell < CellsPerMonth; ++cell)
                FDays.push_back(start + cell);
        }
    }
}

// ---- The records -----------------------------------------------------------------------------------

TDateTime TQxCalendarRecordStream::BlockMonth(int recordIndex) const
{
    // The 21st cell of a block lies in the block's month whatever the first day of the week.
    const int middleOfBlock = recordIndex / CellsPerMonth * CellsPerMonth + 20;
    return FirstOfMonth(RecordDate(middleOfBlock));
}

int TQxCalendarRecordStream::RowMajorCell(int recordIndex) const
{
    if (!IsGridOrder())
        return 0;
    const int position = BlockPosition(recordIndex);
    if (FBuiltTraversalMethod == tmRowMajor)
        return position + 1;
    const int column = position / 6;
    const int row = position % 6;
    return 7 * row + column + 1;
}

QString TQxCalendarRecordStream::DetermineDateName(TDateTime date, bool inMonth,
                                                   const tQxCalendarNewDateEvent &handler) const
{
    QString name;
    const bool showsDate = inMonth || FShowNonMonthDays;
    if (showsDate && dateNameSourceActive() && !FDateNameField.isEmpty() && !FDateNameLookupField.isEmpty()) {
        const Variant found
            = FDateNameSource->DataSet()->Lookup(FDateNameLookupField, {Variant(date)}, FDateNameField);
        if (!found.isNullOrEmpty())
            name = found.toString();
    }
    // The handler, then the script, hear of every day being named, shown or not, looked up or not.
    if (handler)
        handler(FServer, date, inMonth, name);
    TDateTime day = date;
    bool dayInMonth = inMonth;
    raSendEvent(FServer, raEventId::GetDateName, QStringLiteral("GetDateName"), &day, &dayInMonth, &name);
    return name;
}

// ---- tQxCalendarDateNameRTTI

tQxCalendarDateNameRTTI::tQxCalendarDateNameRTTI(const QMetaObject *refClass) : TraRTTI(refClass)
{
    AddEvent(QStringLiteral("GetDateName"), raEventId::GetDateName)
        .AddParam(QStringLiteral("aDate"), daDate)
        .AddParam(QStringLiteral("InMonth"), daBoolean)
        .AddParam(QStringLiteral("DateName"), daString, nullptr, {}, true);
}

// ---- TQxCalendarSettings

bool TQxCalendarSettings::IsDateRangeProperty(const char *propertyName)
{
    return std::strcmp(propertyName, "FirstMonth") == 0 || std::strcmp(propertyName, "LastMonth") == 0;
}
