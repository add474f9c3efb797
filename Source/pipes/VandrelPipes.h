// Source/pipes/VandrelPipes.h
#pragma once
#include "Host/data/DataPipeline.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"
#include "Source/calendar/QxCalendarDataSet.h"

#include <QHash>

#include <functional>

// The calendar served straight to the report engine, without a data set and a database pipeline in
// between: one record per calendar cell, kept as a day number; every other value is worked out when it
// is read. Fields, in the order offered: "Date" (an integer day number, days since 1899-12-30), "First
// Of Month", "Last Of Month", "Visible Date" (date-times), "Date Name", "Calendar Index" (the record's
// place in its month's block in traversal order, 0 in list order), "In Month". In list order a day is
// its own month, so "In Month" is always true.
//
// Reading a field, moving, testing an end or taking a bookmark opens a closed pipeline. A day's name is
// determined again each time the pipeline moves onto its record. Off the records every value is null.
class VANDREL_RT_EXPORT TQxCalendarPipeline : public TppCustomDataPipeline, public TQxCalendarSettings
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_PROPERTIES
    Q_PROPERTY(QString QxVersion READ GetVersionNo WRITE SetVersionNo STORED false)
    Q_CLASSINFO("ppStoredAlways", "FirstMonth,LastMonth")

public:
    explicit TQxCalendarPipeline(TComponent *owner = nullptr);
    ~TQxCalendarPipeline() override;

    bool IsPropertyStored(const char *propertyName) const override;

    // Asked for the name of each day the pipeline moves onto.
    tQxCalendarNewDateEvent GetDateName;
    // After opening and after closing, with the pipeline as sender.
    std::function<void(QObject *Sender)> OnOpen;
    std::function<void(QObject *Sender)> OnClose;

    // The 0-based record under the cursor: -1 before the first, the record count past the last.
    int CurrentIndex() const { return FCurrentIndex; }

    // Bookmarks are record indexes; there is nothing to free.
    TppBookmark GetBookmark() override;
    void GotoBookmark(TppBookmark bookmark) override;
    void FreeBookmark(TppBookmark) override { }

    // Names match without regard to case; a name that is none of the seven reads null, dtNotKnown,
    // size 0 and display width 12.
    Variant GetFieldValue(const QString &fieldName) override;
    // Raises "This operation is not supported": the calendar has no pictures.
    QImage GetFieldAsPicture(const QString &fieldName) override;
    TppDataType GetFieldDataType(const QString &fieldName) override;
    TppFieldAlignment GetFieldAlignment(const QString &fieldName) override;
    int GetFieldDisplayWidth(const QString &fieldName) override;
    int GetFieldSize(const QString &fieldName) override;
    bool GetFieldNames(QStringList &fieldNames) override;

    void Notification(TComponent *component, TOperation operation) override;

protected:
    // Opening checks the date-name source, builds the records and stands on the first one.
    void OpenDataSet() override;
    // Runs in full (OnClose included) also when the pipeline is closed already.
    void CloseDataSet() override;
    bool GetActive() override { return FStream.IsOpen(); }
    bool CheckBOF() override;
    bool CheckEOF() override;
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    void TraverseBy(int count) override;
    int GetRecordCount() override { return FStream.RecordCount(); }

    // The name of the day aDate, whose cell is in the month or not. A descendant may name days its own
    // way.
    virtual QString DoNewDate(TDateTime aDate, bool inMonth);
    virtual void DoOnOpen();
    virtual void DoOnClose();
    // Moves to the 0-based record index, naming the day when it is a record.
    void SetRecNo(int index);

private:
    enum class CalendarField {
        Date,
        FirstOfMonth,
        LastOfMonth,
        VisibleDate,
        DateName,
        CalendarIndex,
        InMonth,
        Unknown
    };

    CalendarField fieldNamed(const QString &fieldName) const;
    void readFieldNames();
    bool onRecord() const { return FCurrentIndex >= 0 && FCurrentIndex < FStream.RecordCount(); }
    struct MonthBounds
    {
        TDateTime first;
        TDateTime last;
    };
    MonthBounds monthAt(int index) const;
    bool inMonthAt(int index) const;

    int FCurrentIndex = -1;
    QString FCurrentDateName;
    // The field names of this opening, in the order offered; read afresh at each opening so that a
    // translation installed meanwhile renames them.
    QStringList FFieldNames;
    // The month of the grid block read last: every cell of a block shares it.
    mutable int FBoundsBlock = -1;
    mutable MonthBounds FBlockBounds;
    // What RecordIndex was where each bookmark was taken (it differs from the index under a master).
    QHash<TppBookmark, TppRecordState> FBookmarkStates;
};

// Library start and end of this unit: the pipelines' class registration, so templates can create them.
VANDREL_RT_EXPORT void VandrelPipesInitialization();
VANDREL_RT_EXPORT void VandrelPipesFinalization();
