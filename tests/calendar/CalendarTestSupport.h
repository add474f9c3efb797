// tests/calendar/CalendarTestSupport.h — reading a calendar's records the same way from either server.
#pragma once
#include "Host/core/DateTime.h"
#include "Host/core/Variant.h"
#include "Source/calendar/QxCalendarDataSet.h"
#include "Source/pipes/VandrelPipes.h"

#include <QHash>
#include <QString>

#include <vector>

namespace calendar_test {

inline TDateTime day(int year, int month, int dayOfMonth)
{
    return EncodeDate(year, month, dayOfMonth);
}

// "2000-11-01" for a date (or a day number), "" for null.
inline QString dayText(const Variant &value)
{
    if (value.isNullOrEmpty())
        return QString();
    return QDateTimeFromDateTime(value.toDateTime()).date().toString(Qt::ISODate);
}

inline QString dayText(TDateTime value)
{
    return dayText(Variant(value));
}

// A boolean field as a report reads it: the data set reports a false "In Month" as null.
inline bool isTrue(const Variant &value)
{
    return !value.isNullOrEmpty() && value.toBool();
}

using CalendarRecord = QHash<QString, Variant>;

// Every record, field values by field name, read with the server's own navigation.
inline std::vector<CalendarRecord> readRecords(TQxCalendarDataSet &calendar)
{
    std::vector<CalendarRecord> records;
    calendar.Open();
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        CalendarRecord record;
        for (int i = 0; i < calendar.FieldCount(); ++i)
            record.insert(calendar.Fields(i)->FieldName(), calendar.Fields(i)->Value());
        records.push_back(record);
    }
    return records;
}

inline std::vector<CalendarRecord> readRecords(TQxCalendarPipeline &calendar)
{
    std::vector<CalendarRecord> records;
    QStringList names;
    calendar.GetFieldNames(names);
    calendar.Open();
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        CalendarRecord record;
        for (const QString &name : std::as_const(names))
            record.insert(name, calendar.GetFieldValue(name));
        records.push_back(record);
    }
    return records;
}

// The pipeline with the host operations a report engine calls, for tests that call them directly.
class ExposedCalendarPipeline : public TQxCalendarPipeline
{
public:
    using TQxCalendarPipeline::CheckBOF;
    using TQxCalendarPipeline::CheckEOF;
    using TQxCalendarPipeline::CloseDataSet;
    using TQxCalendarPipeline::GotoFirstRecord;
    using TQxCalendarPipeline::OpenDataSet;
    using TQxCalendarPipeline::TQxCalendarPipeline;
    using TQxCalendarPipeline::TraverseBy;
};

} // namespace calendar_test
