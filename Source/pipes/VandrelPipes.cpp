// Source/pipes/VandrelPipes.cpp
//
// The component set's own pipelines, and the calendar pipeline: it keeps only the day number of each
// cell and works out a cell's month, index and flags when they are read. The system pipeline has a
// file of its own (VandrelPipes_System.cpp).
#include "Source/pipes/VandrelPipes.h"

#include "Host/core/FormatSettings.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/DesignCommands.h"
#include "Source/VandrelStrings.h"

#include <utility>

using namespace DataSetEnums;
using namespace TppFieldEnums;

namespace {

// Counts calls of VandrelPipesInitialization not yet matched by VandrelPipesFinalization: only the
// first start registers and only the end that brings it back to zero unregisters.
int unitStartCount = 0;
// The scripting descriptions registered while the unit is started; the registry frees them.
TraRTTI *calendarDescription = nullptr;
TraRTTI *systemDescription = nullptr;

// The field names in the order offered, which is also the order of CalendarField.
QStringList currentFieldNames()
{
    // Position i in this list is cast to CalendarField by fieldNamed, so reordering these names
    // changes which field each name reads.
    return {rsCDSDateField,     rsCDSFOMField,      rsCDSLOMField,    rsCDSVisibleDateField,
            rsCDSDateNameField, rsCDSCalIndexField, rsCDSInMonthField};
}

// What a field of unknown name reports, and the "Date Name" width when nothing better is known.
constexpr int unknownFieldDisplayWidth = 12;
constexpr int dateNameDefaultDisplayWidth = 30;

} // namespace

TQxCalendarPipeline::TQxCalendarPipeline(TComponent *owner)
    : TppCustomDataPipeline(owner),
      TQxCalendarSettings(this, TQxCalendarRecordStream::TGuardError::VandrelException)
{
}

TQxCalendarPipeline::~TQxCalendarPipeline()
{
    // Only the date-name data set is put back; the handlers hear nothing from a pipeline being freed.
    FStream.Close();
}

// The date-range properties are stored only when StoreDateRange says so; every other property
// follows the base pipeline.
bool TQxCalendarPipeline::IsPropertyStored(const char *propertyName) const
{
    if (IsDateRangeProperty(propertyName))
        return StoreDateRange();
    return TppCustomDataPipeline::IsPropertyStored(propertyName);
}

// The stream hears of a removed component before the base pipeline does.
void TQxCalendarPipeline::Notification(TComponent *component, TOperation operation)
{
    if (operation == opRemove)
        FStream.ComponentRemoved(component);
    TppCustomDataPipeline::Notification(component, operation);
}

// ---- Opening, closing and moving ---------------------------------------------------------------------

void TQxCalendarPipeline::OpenDataSet()
{
    // Opening an open pipeline does nothing, so every move and read below calls it freely.
    if (GetActive())
        return;
    // Open marks the pipeline active before positioning, so field reads made while naming the first
    // day do not open it again.
    FStream.Open();
    readFieldNames();
    // Block numbers start at 0, so -1 drops the cached month bounds of the last opening; its
    // bookmark states go too.
    FBoundsBlock = -1;
    FBookmarkStates.clear();
    // An empty stream starts at -1, where CheckBOF and CheckEOF both report true.
    SetRecNo(FStream.RecordCount() > 0 ? 0 : -1);
    DoOnOpen();
}

void TQxCalendarPipeline::CloseDataSet()
{
    FStream.Close();
    // Going to -1 also clears the current date name.
    SetRecNo(-1);
    DoOnClose();
}

bool TQxCalendarPipeline::CheckBOF()
{
    OpenDataSet();
    return FCurrentIndex < 0 || FStream.RecordCount() == 0;
}

bool TQxCalendarPipeline::CheckEOF()
{
    OpenDataSet();
    // With 42 records, index 42 is EOF, and so is any index on an empty stream.
    return !(FCurrentIndex < FStream.RecordCount() && FStream.RecordCount() > 0);
}

void TQxCalendarPipeline::GotoFirstRecord()
{
    OpenDataSet();
    SetRecNo(FStream.RecordCount() > 0 ? 0 : -1);
}

void TQxCalendarPipeline::GotoLastRecord()
{
    OpenDataSet();
    // On an empty stream this gives -1, the same as having no record.
    SetRecNo(FStream.RecordCount() - 1);
}

void TQxCalendarPipeline::TraverseBy(int count)
{
    OpenDataSet();
    // No clamping: moving past either end leaves the index outside the records, which CheckBOF or
    // CheckEOF then report.
    SetRecNo(FCurrentIndex + count);
}

void TQxCalendarPipeline::SetRecNo(int index)
{
    // Staying on the same record keeps the date name already worked out instead of asking for it
    // again.
    if (index == FCurrentIndex)
        return;
    FCurrentIndex = index;
    FCurrentDateName.clear();
    if (onRecord())
        FCurrentDateName = DoNewDate(FStream.RecordDate(index), inMonthAt(index));
}

TppBookmark TQxCalendarPipeline::GetBookmark()
{
    OpenDataSet();
    // The bookmark is the record index itself, with the record state kept under that index.
    FBookmarkStates.insert(FCurrentIndex, RecordState());
    return FCurrentIndex;
}

void TQxCalendarPipeline::GotoBookmark(TppBookmark bookmark)
{
    OpenDataSet();
    const int index = static_cast<int>(bookmark);
    SetRecNo(index);
    // An index with no kept state, for example one bookmarked before the last opening, restores
    // the default state {index, false}.
    RestoreRecordState(FBookmarkStates.value(bookmark, TppRecordState {index, false}));
}

void TQxCalendarPipeline::DoOnOpen()
{
    if (OnOpen)
        OnOpen(this);
}

void TQxCalendarPipeline::DoOnClose()
{
    if (OnClose)
        OnClose(this);
}

QString TQxCalendarPipeline::DoNewDate(TDateTime aDate, bool inMonth)
{
    return FStream.DetermineDateName(aDate, inMonth, GetDateName);
}

// ---- Values ------------------------------------------------------------------------------------------

TQxCalendarPipeline::MonthBounds TQxCalendarPipeline::monthAt(int index) const
{
    // In list order first and last are both the record's own date.
    if (!FStream.IsGridOrder()) {
        // In list order a day is a month of its own.
        const TDateTime date = FStream.RecordDate(index);
        return {date, date};
    }
    // In grid order each block of CellsPerMonth cells holds one month; index CellsPerMonth + 3
    // lies in block 1, and the bounds of the last block asked are cached.
    const int block = index / TQxCalendarRecordStream::CellsPerMonth;
    if (block != FBoundsBlock) {
        const TDateTime first = FStream.BlockMonth(index);
        FBlockBounds = {first, TQxCalendarRecordStream::LastOfMonth(first)};
        FBoundsBlock = block;
    }
    return FBlockBounds;
}

bool TQxCalendarPipeline::inMonthAt(int index) const
{
    const TDateTime date = FStream.RecordDate(index);
    const MonthBounds month = monthAt(index);
    // A grid cell whose date falls before the block's first or after its last day is out of month;
    // in list order this is always true.
    return month.first <= date && date <= month.last;
}

void TQxCalendarPipeline::readFieldNames()
{
    FFieldNames = currentFieldNames();
}

TQxCalendarPipeline::CalendarField TQxCalendarPipeline::fieldNamed(const QString &fieldName) const
{
    // While closed there is no opening whose names apply: the current texts do.
    const QStringList names = FStream.IsOpen() ? FFieldNames : currentFieldNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Names match without regard to case; the match's position in the list gives the field.
        if (fieldName.compare(names[i], Qt::CaseInsensitive) == 0)
            return static_cast<CalendarField>(i);
    }
    return CalendarField::Unknown;
}

Variant TQxCalendarPipeline::GetFieldValue(const QString &fieldName)
{
    OpenDataSet();
    const CalendarField field = fieldNamed(fieldName);
    // An unknown name, or a position off any record, reads as Null.
    if (field == CalendarField::Unknown || !onRecord())
        return Variant::Null();
    const int index = FCurrentIndex;
    switch (field) {
    case CalendarField::Date:
        // The Date field gives the stream's day number of the cell.
        return Variant(FStream.DayNumber(index));
    case CalendarField::FirstOfMonth:
        return Variant(monthAt(index).first);
    case CalendarField::LastOfMonth:
        return Variant(monthAt(index).last);
    case CalendarField::VisibleDate:
        // An out-of-month cell shows no date unless ShowNonMonthDays is on.
        return ShowNonMonthDays() || inMonthAt(index) ? Variant(FStream.RecordDate(index)) : Variant::Null();
    case CalendarField::DateName:
        return Variant(FCurrentDateName);
    case CalendarField::CalendarIndex:
        // In grid order the cell's position within its block plus one; in list order always 0.
        return Variant(FStream.IsGridOrder() ? TQxCalendarRecordStream::BlockPosition(index) + 1 : 0);
    case CalendarField::InMonth:
        return Variant(inMonthAt(index));
    case CalendarField::Unknown:
        break;
    }
    return Variant::Null();
}

QImage TQxCalendarPipeline::GetFieldAsPicture(const QString &)
{
    // Pictures are not offered: asking for one raises Exception.
    throw Exception(rsNotSupported);
}

// ---- Field descriptions ------------------------------------------------------------------------------

TppDataType TQxCalendarPipeline::GetFieldDataType(const QString &fieldName)
{
    switch (fieldNamed(fieldName)) {
    case CalendarField::Date:
    case CalendarField::FirstOfMonth:
    case CalendarField::LastOfMonth:
    case CalendarField::VisibleDate:
        return dtDate;
    case CalendarField::DateName:
        return dtString;
    case CalendarField::CalendarIndex:
        return dtInteger;
    case CalendarField::InMonth:
        return dtBoolean;
    case CalendarField::Unknown:
        break;
    }
    return dtNotKnown;
}

TppFieldAlignment TQxCalendarPipeline::GetFieldAlignment(const QString &)
{
    return taLeftJustify;
}

int TQxCalendarPipeline::GetFieldSize(const QString &fieldName)
{
    switch (fieldNamed(fieldName)) {
    case CalendarField::Date:
    case CalendarField::FirstOfMonth:
    case CalendarField::LastOfMonth:
    case CalendarField::VisibleDate:
        return 8;
    case CalendarField::CalendarIndex:
        return 4;
    case CalendarField::InMonth:
        return 1;
    case CalendarField::DateName: {
        // As wide as the source's name field, when there is a usable one.
        const TDataSource *source = DateNameSource();
        // No source, an inactive source or no field name gives size 0, as does a field the data
        // set does not have.
        if (!source || source->State() == dsInactive || DateNameField().isEmpty())
            return 0;
        const TField *nameField = source->DataSet()->FindField(DateNameField());
        return nameField ? nameField->Size() : 0;
    }
    case CalendarField::Unknown:
        break;
    }
    return 0;
}

int TQxCalendarPipeline::GetFieldDisplayWidth(const QString &fieldName)
{
    switch (fieldNamed(fieldName)) {
    case CalendarField::Date:
    case CalendarField::FirstOfMonth:
    case CalendarField::LastOfMonth:
    case CalendarField::VisibleDate:
        // As wide as the short date format: "dd/mm/yyyy" gives 10.
        return static_cast<int>(FormatSettings().ShortDateFormat.size());
    case CalendarField::CalendarIndex:
        return 4;
    case CalendarField::InMonth:
        return 6;
    case CalendarField::DateName: {
        const TDataSource *source = DateNameSource();
        if (!source || source->State() == dsInactive || DateNameField().isEmpty())
            return dateNameDefaultDisplayWidth;
        const TField *nameField = source->DataSet()->FindField(DateNameField());
        // The name field's display width counts only when positive; otherwise the default of 30.
        return nameField && nameField->DisplayWidth() > 0 ? nameField->DisplayWidth()
                                                          : dateNameDefaultDisplayWidth;
    }
    case CalendarField::Unknown:
        break;
    }
    return unknownFieldDisplayWidth;
}

bool TQxCalendarPipeline::GetFieldNames(QStringList &fieldNames)
{
    // Names are always available, so this always returns true.
    fieldNames = FStream.IsOpen() ? FFieldNames : currentFieldNames();
    return true;
}

// ---- Library start and end ---------------------------------------------------------------------------

void VandrelPipesInitialization()
{
    // Nested starts only count up; the first one alone registers the classes, descriptions and
    // Data menu kinds.
    if (unitStartCount++ != 0)
        return;
    ppRegisterClass<TQxCalendarPipeline>();
    ppRegisterClass<TQxSystemPipeline>();
    calendarDescription = new tQxCalendarDateNameRTTI(&TQxCalendarPipeline::staticMetaObject);
    raRegisterRTTI(calendarDescription);
    systemDescription = new tQxSystemPipelineRTTI;
    raRegisterRTTI(systemDescription);
    // A designer's Data menu makes either from an empty start.
    ppRegisterDataComponentKind({&TQxCalendarPipeline::staticMetaObject, QStringLiteral("Calendar Pipeline"),
                                 QStringLiteral("Calendar")});
    ppRegisterDataComponentKind({&TQxSystemPipeline::staticMetaObject, QStringLiteral("System Pipeline"),
                                 QStringLiteral("SystemInfo")});
}

void VandrelPipesFinalization()
{
    // An end without a matching start does nothing, so the count never drops below zero; the last
    // end unregisters.
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    // Unregisters in reverse order of registration; std::exchange clears each pointer as it is
    // handed back to the registry.
    raUnRegisterRTTI(std::exchange(systemDescription, nullptr));
    raUnRegisterRTTI(std::exchange(calendarDescription, nullptr));
    ppUnRegisterDataComponentKind(&TQxSystemPipeline::staticMetaObject);
    ppUnRegisterDataComponentKind(&TQxCalendarPipeline::staticMetaObject);
    ppUnregisterClass(&TQxSystemPipeline::staticMetaObject);
    ppUnregisterClass(&TQxCalendarPipeline::staticMetaObject);
}
