// Source/pipes/VandrelPipes.h
#pragma once
#include "Host/data/DataPipeline.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"
#include "Source/calendar/QxCalendarDataSet.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class QWidget;
class TppReport;
Q_MOC_INCLUDE("Host/report/Report.h")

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
    // Raise OnOpen and OnClose; a subclass may add to them.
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

// One field of the system pipeline. A negative FieldIdentifier (-2 to -29) names a built-in value; 0
// and above mark a field whose value the application supplies through OnGetValue, with FieldTag handed
// along for its own use. The defaults are those an entry takes when its stored text leaves them out.
struct VANDREL_RT_EXPORT tQxSystemField
{
    // The field's name as reports ask for it.
    QString FieldName;
    // The type of the field's values.
    TppDataType DataType = dtInteger;
    // Which built-in value the field reads (negative), or 0 and above for a value OnGetValue supplies.
    qint32 FieldIdentifier = 0;
    // The application's own number for the field, handed to OnGetValue.
    qint32 FieldTag = 0;
    // How many characters the field shows in designers.
    qint32 DisplayWidth = 6;
    // The size of the field's values in bytes, as field descriptions report it.
    qint32 DataSize = 4;

    friend bool operator==(const tQxSystemField &, const tQxSystemField &) = default;
};

// A pipeline of exactly one record whose fields tell about the system and the report being printed:
// the date and time, page numbers and totals, the copy being printed, user and computer names, the
// report's names and versions, and what the running program declares about itself. Each value is
// worked out at the moment it is read, so a footer reads the page being generated. Fields of the
// application's own take their values from OnGetValue.
//
// The field list is kept with the report as FieldList: "1.3", then for each field a colon and
// "Name,Identifier,DataType,DisplayWidth,DataSize,Tag" (numbers in decimal, the data type as its
// ordinal). Lists of earlier versions ("1.2", or none) are read too and gain the "Auto Search
// Description" field they lack. A name therefore holds neither a comma nor a colon.
class VANDREL_RT_EXPORT TQxSystemPipeline : public TppCustomDataPipeline
{
    Q_OBJECT
    Q_PROPERTY(QString QxVersion READ GetVersionNo WRITE SetVersionNo STORED false)
    Q_PROPERTY(TppReport *Report READ Report WRITE SetReport)
    Q_PROPERTY(QString FieldList READ GetFieldList WRITE SetFieldList)
    Q_CLASSINFO("ppStoredAlways", "FieldList")

public:
    explicit TQxSystemPipeline(TComponent *owner = nullptr);
    ~TQxSystemPipeline() override;

    // The fields in the order offered. The field editor changes entries in place; whoever changes
    // them calls FreeFields afterwards so that the field objects are built again.
    QList<tQxSystemField> FieldEntries;
    // The field editor open on this pipeline, or nullptr: whoever opens one sets it, the editor clears
    // it when it closes. Not owned.
    QWidget *FieldEditorForm = nullptr;
    // What the program declared about itself when the pipeline was made: its path, its parameters,
    // author, copyright, file version, product name, product version, description, title, and an
    // empty tenth entry.
    QStringList ApplicationInfo;

    // Raised as the pipeline opens, and as it closes.
    std::function<void(QObject *Sender)> OnOpen;
    std::function<void(QObject *Sender)> OnClose;
    // Supplies the value of each field with an identifier of 0 or above.
    tQxGetSystemValueEvent OnGetValue;

    // The report whose pages, copies and settings the built-in values read.
    TppReport *Report() const { return FReport; }
    virtual void SetReport(TppReport *value);

    // The fields as a template stores them (FieldList): a version mark, then one entry per field, each
    // after a colon; empty without entries.
    QString GetFieldList() const;
    // Replaces the fields while the pipeline is read from a template, and is ignored at any other
    // time (MakeFieldEntry changes fields at run time). Every stored list loads: a number that is no
    // whole number takes its default, an empty entry is a field without a name, and an identifier
    // that names no built-in value fails when that field is read. Each such entry is told as a
    // warning (qWarning, "WARNING: system pipeline ...").
    void SetFieldList(const QString &value);

    // The component set's version, which templates store (QxVersion); what a template says is ignored.
    QString GetVersionNo() const { return ::QxVersion(); }
    void SetVersionNo(const QString &) { } // the version is the library's, not the template's

    // Creates the entry of that name, or updates the last entry of that name (its name taking the
    // letter case given), then has the field objects built again.
    void MakeFieldEntry(const QString &Name, qint32 FieldIdentifier, qint32 FieldTag, TppDataType DataType,
                        qint32 DisplayWidth, qint32 DataSize);
    // The same, leaving the field objects as they are: for several entries made in a row.
    void intMakeFieldEntry(const QString &Name, qint32 FieldIdentifier, qint32 FieldTag, TppDataType DataType,
                           qint32 DisplayWidth, qint32 DataSize);
    // The index of the last entry whose name matches ignoring case; -1 when none does.
    int IndexOfFieldEntry(const QString &Name) const;
    // Forgets every field entry; the field objects built from them stay until they are built again.
    void ReleaseFieldList();

    // The copy of the report being printed, from 1.
    int CopyNumber() const { return FCopyNumber; }

    // Moves to a record number; raises "Cannot set while closed." while closed.
    void SetRecNo(int value);

    TppBookmark GetBookmark() override;
    void GotoBookmark(TppBookmark bookmark) override;
    void FreeBookmark(TppBookmark) override { }
    QString GetDataSetName() override { return Name(); }
    bool GetFieldNames(QStringList &fieldNames) override;
    TppFieldAlignment GetFieldAlignment(const QString &fieldName) override;
    double GetFieldAsDouble(const QString &fieldName) override;
    QImage GetFieldAsPicture(const QString &) override { return {}; }
    QString GetFieldAsString(const QString &fieldName) override;
    TppDataType GetFieldDataType(const QString &fieldName) override;
    int GetFieldDisplayWidth(const QString &fieldName) override;
    bool GetFieldIsCalculated(const QString &) override { return false; }
    int GetFieldSize(const QString &fieldName) override;
    // Opens the pipeline (firing OnOpen) and works the value out; raises VandrelException for a name
    // that is no field and for an identifier that names no built-in value.
    Variant GetFieldValue(const QString &fieldName) override;

    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;
    // Counts copies: the run's start begins at copy 1, and each time the page numbers start again on
    // the device another copy begins.
    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;

protected:
    bool CheckBOF() override;
    bool CheckEOF() override;
    void OpenDataSet() override;
    void CloseDataSet() override;
    bool GetActive() override { return FActive; }
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    void TraverseBy(int count) override;
    int GetRecordCount() override { return 1; }

    // Raise OnOpen, OnClose and OnGetValue; a subclass may add to them.
    virtual void DoOnOpen();
    virtual void DoOnClose();
    virtual void DoOnGetValue(int entryIndex, Variant &value);

private:
    void checkOpen() const;
    void listenToReport();
    void stopListeningToReport();
    Variant builtInValue(const tQxSystemField &entry) const;

    bool FActive = false;
    int FRecordPosition = -1;
    int FCopyNumber = 0;
    int FLastAbsolutePage = -1;
    TppReport *FReport = nullptr;
};

// Describes the system pipeline to the scripting language: the event "OnGetValue" (raEventId::OnGetValue)
// for each field of the application's own, with the field's name (FieldName), identifier
// (FieldIdentifier) and tag (FieldTag) and, by reference, its value (theValue).
class VANDREL_RT_EXPORT tQxSystemPipelineRTTI : public TraRTTI
{
public:
    tQxSystemPipelineRTTI();
};

// The fields a new system pipeline offers, in order and named in the current language: one for each
// value the pipeline works out itself (identifiers -2 to -29).
VANDREL_RT_EXPORT QList<tQxSystemField> QxSystemPipelineBuiltInFields();

// Library start and end of this unit: the pipelines' class registration, so templates can create them.
VANDREL_RT_EXPORT void VandrelPipesInitialization();
VANDREL_RT_EXPORT void VandrelPipesFinalization();
