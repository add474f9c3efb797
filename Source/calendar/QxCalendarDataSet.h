// Source/calendar/QxCalendarDataSet.h
#pragma once
#include "Host/core/DateTime.h"
#include "Host/data/DataSet.h"
#include "Host/events/Scripting.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"

#include <QList>
#include <QString>

#include <vector>

// The calendar's day records, shared by the calendar data set and the calendar pipeline: a range of
// months becomes the 42 cells of a 7-day by 6-week grid per month (column by column or row by row), or
// one record per day. The stream keeps the configuration both servers publish, builds the list of days
// when its server opens, and names a day from a lookup table and the GetDateName event. What a cell's
// other values are (its month, its index) differs between the two servers, so each derives them itself
// from the helpers here.
class VANDREL_RT_EXPORT TQxCalendarRecordStream
{
public:
    // The error class the guarded setters raise: the data set uses the base class, the pipeline ours.
    enum class TGuardError { BaseException, VandrelException };

    // The stream of server (the data set or the pipeline), raising guardError's class from its guarded
    // setters.
    TQxCalendarRecordStream(TComponent *server, TGuardError guardError);
    TQxCalendarRecordStream(const TQxCalendarRecordStream &) = delete;
    TQxCalendarRecordStream &operator=(const TQxCalendarRecordStream &) = delete;

    // ---- Configuration. FirstMonth always holds a first day, LastMonth a last day no earlier than it.
    TDateTime FirstMonth() const { return FFirstMonth; }
    void SetFirstMonth(TDateTime value);
    TDateTime LastMonth() const { return FLastMonth; }
    void SetLastMonth(TDateTime value);
    tQxCalendarWeekDays FirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(tQxCalendarWeekDays value) { FFirstDayOfWeek = value; }
    // Not guarded here: the data set refuses a change while open, the pipeline accepts it for the next
    // opening.
    tQxCalendarTraversalMethod TraversalMethod() const { return FTraversalMethod; }
    void SetTraversalMethod(tQxCalendarTraversalMethod value) { FTraversalMethod = value; }
    // Whether the cells of a grid outside the month show their dates ("Visible Date") or stay empty.
    bool ShowNonMonthDays() const { return FShowNonMonthDays; }
    void SetShowNonMonthDays(bool value) { FShowNonMonthDays = value; }
    // What opening does with a closed date-name data set: nothing, open it, or open it and close it again
    // with the stream.
    tQxOpenBehaviors DateNameOpenBehavior() const { return FDateNameOpenBehavior; }
    void SetDateNameOpenBehavior(tQxOpenBehaviors value);
    // The data source whose data set names days: the record whose DateNameLookupField holds a day gives its
    // DateNameField as the day's name.
    TDataSource *DateNameSource() const { return FDateNameSource; }
    void SetDateNameSource(TDataSource *value);
    // The field of the date-name data set that holds a day's name.
    QString DateNameField() const { return FDateNameField; }
    void SetDateNameField(const QString &value);
    // The field of the date-name data set that holds the day a name belongs to.
    QString DateNameLookupField() const { return FDateNameLookupField; }
    void SetDateNameLookupField(const QString &value);

    // Whether a template stores the range. Only a range that is exactly the current month (what a new
    // object holds) is left out, so a range that starts this month and ends later reads back whole.
    bool StoreDateRange() const;
    // Raises "Cannot set while open." while the server is open.
    void RequireClosed() const;

    // ---- Opening. Open checks the date-name source (opening its data set when told to), then builds
    // the record list; on failure the stream stays closed. Close puts back a date-name data set that
    // Open opened under obNeedAndClose. The list stays until the next Open.
    bool IsOpen() const { return FOpen; }
    void Open();
    void Close();
    // From the server's Notification: a destroyed date-name source is forgotten.
    void ComponentRemoved(TComponent *component);

    // ---- The records of the last opening.
    int RecordCount() const { return static_cast<int>(FDays.size()); }
    // The cell's date as a day number (days since 1899-12-30).
    qint32 DayNumber(int recordIndex) const { return FDays.at(recordIndex); }
    // The cell's date.
    TDateTime RecordDate(int recordIndex) const { return TDateTime(FDays.at(recordIndex)); }
    // The order the list was built in; the servers derive a record's month and index from it, never
    // from a TraversalMethod changed since.
    tQxCalendarTraversalMethod BuiltTraversalMethod() const { return FBuiltTraversalMethod; }
    // Whether the list was built as a grid of 42-cell month blocks rather than as a list of days.
    bool IsGridOrder() const { return FBuiltTraversalMethod != VandrelEnums::tmList; }
    // In a grid order: the first day of the month whose 42-cell block holds the record.
    TDateTime BlockMonth(int recordIndex) const;
    // In a grid order: the record's place in its block, 0 to 41, in traversal order.
    static int BlockPosition(int recordIndex) { return recordIndex % CellsPerMonth; }
    // The cell's place in its grid counted row by row, 1 to 42; 0 in list order.
    int RowMajorCell(int recordIndex) const;

    // The name of a day: looked up in the date-name source when the cell shows its date and the source
    // is usable, then offered to handler (which may change it). Sender is the server.
    QString DetermineDateName(TDateTime date, bool inMonth, const tQxCalendarNewDateEvent &handler) const;

    // ---- Calendar arithmetic.
    static constexpr int CellsPerMonth = 42;
    static TDateTime FirstOfMonth(TDateTime date);
    static TDateTime LastOfMonth(TDateTime date);
    // The first cell of the grid of the month starting on firstOfMonth: the latest day on or before it
    // that falls on firstDayOfWeek.
    static TDateTime GridStart(TDateTime firstOfMonth, tQxCalendarWeekDays firstDayOfWeek);

private:
    void checkDateNameSource();
    void buildRecordList();
    bool dateNameSourceActive() const;
    [[noreturn]] void raise(const QString &message) const;

    TComponent *FServer;
    TGuardError FGuardError;
    TDateTime FFirstMonth;
    TDateTime FLastMonth;
    tQxCalendarWeekDays FFirstDayOfWeek = VandrelEnums::wdSunday;
    tQxCalendarTraversalMethod FTraversalMethod = VandrelEnums::tmColumnMajor;
    bool FShowNonMonthDays = false;
    tQxOpenBehaviors FDateNameOpenBehavior = VandrelEnums::obNone;
    TDataSource *FDateNameSource = nullptr;
    QString FDateNameField;
    QString FDateNameLookupField;

    bool FOpen = false;
    // The date-name data set this stream opened under obNeedAndClose, closed again by Close.
    TDataSet *FDataSetToClose = nullptr;
    tQxCalendarTraversalMethod FBuiltTraversalMethod = VandrelEnums::tmColumnMajor;
    std::vector<qint32> FDays;
};

// Describes a calendar server (its data set or its pipeline) to the scripting language: the event
// "GetDateName" (raEventId::GetDateName) with the day (aDate), whether its cell lies in the month
// being printed (InMonth) and, by reference, its name (DateName).
class VANDREL_RT_EXPORT tQxCalendarDateNameRTTI : public TraRTTI
{
public:
    // The description of refClass (a calendar server class).
    explicit tQxCalendarDateNameRTTI(const QMetaObject *refClass);
};

// The configuration both calendar servers publish, kept by their record stream. Guarded setters raise
// "Cannot set while open." while the server is open (the data set with the class library's exception,
// the pipeline with VandrelException). A new traversal order is refused by an open data set and taken
// by the pipeline at its next opening, the records of this one keeping the order they were built in.
class VANDREL_RT_EXPORT TQxCalendarSettings
{
public:
    // The first month shown: always its first day. Guarded.
    TDateTime FirstMonth() const { return FStream.FirstMonth(); }
    void SetFirstMonth(TDateTime value) { FStream.SetFirstMonth(value); }
    // The last month shown: always its last day, no earlier than FirstMonth. Guarded.
    TDateTime LastMonth() const { return FStream.LastMonth(); }
    void SetLastMonth(TDateTime value) { FStream.SetLastMonth(value); }
    // The weekday the grid's rows start on.
    tQxCalendarWeekDays FirstDayOfWeek() const { return FStream.FirstDayOfWeek(); }
    void SetFirstDayOfWeek(tQxCalendarWeekDays value) { FStream.SetFirstDayOfWeek(value); }
    // The order the records follow: the grid row by row, column by column, or a list of the days alone.
    tQxCalendarTraversalMethod TraversalMethod() const { return FStream.TraversalMethod(); }
    virtual void SetTraversalMethod(tQxCalendarTraversalMethod value) { FStream.SetTraversalMethod(value); }
    // Whether the cells of a grid outside the month show their dates. Guarded.
    bool ShowNonMonthDays() const { return FStream.ShowNonMonthDays(); }
    void SetShowNonMonthDays(bool value) { FStream.SetShowNonMonthDays(value); }
    // What opening does with a closed date-name data set: nothing, open it, or open it and close it again.
    // Guarded.
    tQxOpenBehaviors DateNameOpenBehavior() const { return FStream.DateNameOpenBehavior(); }
    virtual void SetDateNameOpenBehavior(tQxOpenBehaviors value) { FStream.SetDateNameOpenBehavior(value); }
    // The data source whose data set names days. Guarded.
    TDataSource *DateNameSource() const { return FStream.DateNameSource(); }
    virtual void SetDateNameSource(TDataSource *value) { FStream.SetDateNameSource(value); }
    // The field of the date-name data set that holds a day's name. Guarded.
    QString DateNameField() const { return FStream.DateNameField(); }
    virtual void SetDateNameField(const QString &value) { FStream.SetDateNameField(value); }
    // The field of the date-name data set that holds the day a name belongs to. Guarded.
    QString DateNameLookupField() const { return FStream.DateNameLookupField(); }
    virtual void SetDateNameLookupField(const QString &value) { FStream.SetDateNameLookupField(value); }

    // The component set's version, which templates store (QxVersion); what a template says is ignored.
    virtual QString GetVersionNo() const { return ::QxVersion(); }
    virtual void SetVersionNo(const QString &) { } // the version is the library's, not the template's
    // Whether a template stores FirstMonth and LastMonth: not when the range is the current month alone.
    virtual bool StoreDateRange() const { return FStream.StoreDateRange(); }

protected:
    // The settings of server, kept in its record stream.
    TQxCalendarSettings(TComponent *server, TQxCalendarRecordStream::TGuardError guardError)
        : FStream(server, guardError)
    {
    }
    virtual ~TQxCalendarSettings() = default;

    // FirstMonth and LastMonth are written to templates only when StoreDateRange says so.
    static bool IsDateRangeProperty(const char *propertyName);

    // FirstMonth and LastMonth as templates hold them, a day count.
    double firstMonthDays() const { return FirstMonth().value; }
    void setFirstMonthDays(double days) { SetFirstMonth(TDateTime(days)); }
    // LastMonth as templates hold it, a day count.
    double lastMonthDays() const { return LastMonth().value; }
    void setLastMonthDays(double days) { SetLastMonth(TDateTime(days)); }

    // The records and the configuration behind them.
    TQxCalendarRecordStream FStream;
};

// The configuration both calendar servers publish, in their published order. Dates are stored in
// templates as the class library stores them, a day count. The range has no fixed default (it is the
// month current when an object is made), so each server lists FirstMonth and LastMonth as stored
// always and lets StoreDateRange decide through IsPropertyStored.
#define VANDREL_PUBLISH_CALENDAR_PROPERTIES                                                                  \
    Q_PROPERTY(double FirstMonth READ firstMonthDays WRITE setFirstMonthDays)                                \
    Q_PROPERTY(double LastMonth READ lastMonthDays WRITE setLastMonthDays)                                   \
    Q_PROPERTY(VandrelEnums::tQxCalendarWeekDays FirstDayOfWeek READ FirstDayOfWeek WRITE SetFirstDayOfWeek) \
    Q_PROPERTY(VandrelEnums::tQxCalendarTraversalMethod TraversalMethod READ TraversalMethod WRITE           \
                   SetTraversalMethod)                                                                       \
    Q_PROPERTY(bool ShowNonMonthDays READ ShowNonMonthDays WRITE SetShowNonMonthDays)                        \
    Q_PROPERTY(VandrelEnums::tQxOpenBehaviors DateNameOpenBehavior READ DateNameOpenBehavior WRITE           \
                   SetDateNameOpenBehavior)                                                                  \
    Q_PROPERTY(TDataSource *DateNameSource READ DateNameSource WRITE SetDateNameSource)                      \
    Q_PROPERTY(QString DateNameField READ DateNameField WRITE SetDateNameField)                              \
    Q_PROPERTY(QString DateNameLookupField READ DateNameLookupField WRITE SetDateNameLookupField)

// A read-only data set of calendar cells, for anything that reads data sets: a database pipeline over
// it feeds a calendar report, and its "Date" field can be the master field of other data sets (orders
// by day, so that each cell prints that day's rows). Fields: "Date", "First Of Month", "Last Of Month",
// "Visible Date", "Date Name" (at most 60 characters), "In Month", "Calendar Index" (the cell's
// row-by-row place, whatever the traversal order; 0 in list order).
//
// A value of zero reads as null, as the record buffer it stands for has no other way to say "none": an
// out-of-month "In Month", an empty name, a list-order index, a hidden "Visible Date". A day's name is
// determined once per opening, when the cursor first reaches its record (or a filter first reads it).
class VANDREL_RT_EXPORT TQxCalendarDataSet : public TDataSet, public TQxCalendarSettings
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_PROPERTIES
    Q_PROPERTY(QString QxVersion READ GetVersionNo WRITE SetVersionNo)
    Q_CLASSINFO("ppStoredAlways", "FirstMonth,LastMonth,QxVersion")

public:
    explicit TQxCalendarDataSet(TComponent *owner = nullptr);
    ~TQxCalendarDataSet() override;

    void SetTraversalMethod(tQxCalendarTraversalMethod value) override;
    bool IsPropertyStored(const char *propertyName) const override;

    // Asked for the name of each day whose name is being determined.
    tQxCalendarNewDateEvent GetDateName;

    void Notification(TComponent *component, TOperation operation) override;

protected:
    // The name of the day aDate, whose cell is in the month or not. A descendant may name days its own
    // way.
    virtual QString DoNewDate(TDateTime aDate, bool inMonth);

    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override { return FStream.IsOpen(); }
    int InternalRecordCount() const override { return static_cast<int>(FRecords.size()); }
    Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const override;
    void InternalSetToRecord(int recordIndex) override;
    [[noreturn]] void RaiseCannotModify(TRefusedChange change) const override;

private:
    // One cell. Its name is determined the first time the record is visited.
    struct CalendarRecord
    {
        TDateTime date;
        TDateTime firstOfMonth;
        TDateTime lastOfMonth;
        bool showsDate = false; // "Visible Date" holds the date, rather than null
        bool inMonth = false;
        qint32 calendarIndex = 0;
        bool nameDetermined = false;
        QString dateName;
    };

    void buildRecords();
    void determineName(int recordIndex);

    std::vector<CalendarRecord> FRecords;
};

// The longest day name the data set keeps; longer names are cut.
inline constexpr int QxCalendarDateNameLength = 60;

// Library start and end of this unit: the data set's class registration, so templates can create it.
VANDREL_RT_EXPORT void QxCalendarDataSetInitialization();
VANDREL_RT_EXPORT void QxCalendarDataSetFinalization();
