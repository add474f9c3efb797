// Source/calendar/VandrelCalendarControls.cpp
//
// The fourteen appearances of a calendar component, how a change of one travels up to the component's
// attributes, and how the six calendar components take a cell's appearance for each print and give the
// designer back the working one.
#include "Source/calendar/VandrelCalendarControls.h"

#include "Host/core/DateTime.h"
#include "Host/model/ClassRegistry.h"
#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelCalendarPropertiesForms.h"

#include <QScopedValueRollback>

using namespace VandrelEnums;

namespace {

// Throws a VandrelException carrying the "Invalid Assignment" text. Being noreturn, it lets each
// Assign and SetDay go on to dereference its argument only when the check passed.
[[noreturn]] void refuseAssignment()
{
    throw VandrelException(rsInvalidAssignment.text());
}

// Guards every index into the seven-slot FDays array. The week-day enumeration counts from
// wdSunday = 0, so wdSunday to wdSaturday are exactly the indices 0 to 6.
bool isWeekDay(tQxCalendarWeekDays weekDay)
{
    return weekDay >= wdSunday && weekDay <= wdSaturday;
}

// Fix the order in which Assign and storeEditedAppearances walk the 7 × 2 = 14 appearances.
constexpr tQxCalendarWeekDays allWeekDays[]
    = {wdSunday, wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday};
constexpr tQxDayType bothDayTypes[] = {dtInMonth, dtOutOfMonth};

// Counts initialization calls, so the registration runs on the first call and the unregistration
// on the matching last finalization.
int unitStartCount = 0;

} // namespace

// ---------------------------------------------------------------------------------------------------
// tQxDateDrawingDayType
// ---------------------------------------------------------------------------------------------------

tQxDateDrawingDayType::tQxDateDrawingDayType(QObject *parent)
    : TPersistent(parent), FPen(new TPen(this)), FBrush(new TBrush(this)), FFont(new TFont(this))
{
    // A new font, pen and brush already hold the appearance's defaults: Arial 10 points black, a black
    // solid pen 1 wide in copy mode, a white solid brush.
    const auto announce = [this](TGraphicsObject *) { HandleChange(this); };
    // Each graphics object reports its change through the appearance's HandleChange, so a listener
    // always receives the appearance as sender, never the font, pen or brush.
    FFont->OnChange = announce;
    FPen->OnChange = announce;
    FBrush->OnChange = announce;
}

tQxDateDrawingDayType::~tQxDateDrawingDayType()
{
    // The children are freed after this object has stopped being an appearance: they must not call back.
    FFont->OnChange = nullptr;
    FPen->OnChange = nullptr;
    FBrush->OnChange = nullptr;
}

void tQxDateDrawingDayType::Assign(const TPersistent *source)
{
    const auto *appearance = qobject_cast<const tQxDateDrawingDayType *>(source);
    // The type check comes before any copy, so a refused source leaves every part of this
    // appearance as it was.
    if (!appearance)
        refuseAssignment();
    FFont->Assign(appearance->FFont);
    FPen->Assign(appearance->FPen);
    FBrush->Assign(appearance->FBrush);
    FIsVisible = appearance->FIsVisible;
}

// Unlike SetIsVisible, this announces on every call, even when value already equals the font held.
void tQxDateDrawingDayType::SetFont(TFont *value)
{
    FFont->Assign(value);
    HandleChange(this);
}

void tQxDateDrawingDayType::SetPen(TPen *value)
{
    FPen->Assign(value);
    HandleChange(this);
}

void tQxDateDrawingDayType::SetBrush(TBrush *value)
{
    FBrush->Assign(value);
    HandleChange(this);
}

void tQxDateDrawingDayType::SetIsVisible(bool value)
{
    // Setting the current visibility again announces nothing.
    if (value == FIsVisible)
        return;
    FIsVisible = value;
    HandleChange(this);
}

// The sender passed in is ignored; OnChange always receives this appearance.
void tQxDateDrawingDayType::HandleChange(QObject *)
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------------
// tQxDateDrawingDay
// ---------------------------------------------------------------------------------------------------

tQxDateDrawingDay::tQxDateDrawingDay(QObject *parent)
    : TPersistent(parent), FInMonth(new tQxDateDrawingDayType(this)),
      FOutOfMonth(new tQxDateDrawingDayType(this))
{
    // The lambda passes the appearance on, so the day's listener learns which of the two
    // appearances changed.
    FInMonth->OnChange = [this](QObject *dayType) { HandleChange(dayType); };
    FOutOfMonth->OnChange = [this](QObject *dayType) { HandleChange(dayType); };
}

tQxDateDrawingDay::~tQxDateDrawingDay()
{
    FInMonth->OnChange = nullptr;
    FOutOfMonth->OnChange = nullptr;
}

void tQxDateDrawingDay::Assign(const TPersistent *source)
{
    const auto *day = qobject_cast<const tQxDateDrawingDay *>(source);
    if (!day)
        refuseAssignment();
    // Each appearance's Assign may announce through the lambdas above, once per changed
    // appearance.
    FInMonth->Assign(day->FInMonth);
    FOutOfMonth->Assign(day->FOutOfMonth);
}

tQxDateDrawingDayType *tQxDateDrawingDay::GetDayType(tQxDayType dayType) const
{
    // Any value but dtOutOfMonth, including one outside the enumeration, selects the in-month
    // appearance.
    return dayType == dtOutOfMonth ? FOutOfMonth : FInMonth;
}

void tQxDateDrawingDay::SetDayType(tQxDayType dayType, tQxDateDrawingDayType *value)
{
    // No announcement of its own is made here: only what the selected appearance announces of its
    // copy reaches OnChange. A null value is refused by the appearance's Assign.
    GetDayType(dayType)->Assign(value);
}

void tQxDateDrawingDay::SetInMonth(tQxDateDrawingDayType *value)
{
    // The day itself, not the appearance, is passed as the changed part, so the listener receives
    // (day, day).
    FInMonth->Assign(value);
    HandleChange(this);
}

void tQxDateDrawingDay::SetOutOfMonth(tQxDateDrawingDayType *value)
{
    FOutOfMonth->Assign(value);
    HandleChange(this);
}

void tQxDateDrawingDay::HandleChange(QObject *DayType)
{
    if (OnChange)
        OnChange(this, DayType);
}

// ---------------------------------------------------------------------------------------------------
// tQxDateDrawingAttributes
// ---------------------------------------------------------------------------------------------------

tQxDateDrawingAttributes::tQxDateDrawingAttributes(QObject *parent) : TPersistent(parent)
{
    // The loop variable is a reference, so each new day is written into its array slot. Each day's
    // change is then forwarded up with both the day and the appearance.
    for (tQxDateDrawingDay *&day : FDays) {
        day = new tQxDateDrawingDay(this);
        day->OnChange = [this](QObject *changedDay, QObject *dayType) { HandleChange(changedDay, dayType); };
    }
}

tQxDateDrawingAttributes::~tQxDateDrawingAttributes()
{
    for (tQxDateDrawingDay *day : FDays)
        day->OnChange = nullptr;
}

void tQxDateDrawingAttributes::Assign(const TPersistent *source)
{
    const auto *attributes = qobject_cast<const tQxDateDrawingAttributes *>(source);
    if (!attributes)
        refuseAssignment();
    // The enum values index FDays directly, which is why Sunday to Saturday must be 0 to 6.
    for (const tQxCalendarWeekDays weekDay : allWeekDays)
        FDays[weekDay]->Assign(attributes->FDays[weekDay]);
}

tQxDateDrawingDay *tQxDateDrawingAttributes::GetDay(tQxCalendarWeekDays weekDay) const
{
    // An out-of-range weekday, for example the value 9, falls back to Sunday's day instead of
    // reading past the array.
    return FDays[isWeekDay(weekDay) ? weekDay : wdSunday];
}

void tQxDateDrawingAttributes::SetDay(tQxCalendarWeekDays weekDay, tQxDateDrawingDay *day)
{
    // The null check comes first, so a missing day raises even for a weekday outside the week. A
    // valid day with such a weekday is silently ignored.
    if (!day)
        refuseAssignment();
    if (isWeekDay(weekDay))
        FDays[weekDay]->Assign(day);
}

void tQxDateDrawingAttributes::HandleChange(QObject *Day, QObject *DayType)
{
    if (OnChange)
        OnChange(this, Day, DayType);
}

// ---------------------------------------------------------------------------------------------------
// tQxCalendarComponent
// ---------------------------------------------------------------------------------------------------

template<typename Base>
tQxCalendarComponent<Base>::tQxCalendarComponent(TComponent *owner)
    : Base(owner), FAttributes(new tQxDateDrawingAttributes(this))
{
}

template<typename Base> tQxCalendarComponent<Base>::~tQxCalendarComponent() = default;

template<typename Base> void tQxCalendarComponent<Base>::SetAttributes(tQxDateDrawingAttributes *value)
{
    FAttributes->Assign(value);
}

template<typename Base> tQxDateDrawingDayType *tQxCalendarComponent<Base>::WorkingAppearance() const
{
    // FWorkingDay passes through GetDay, so an out-of-range working day shows and edits Sunday's
    // appearance.
    return FAttributes->GetDay(FWorkingDay)->GetDayType(FWorkingDayType);
}

template<typename Base>
void tQxCalendarComponent<Base>::showAppearance(const tQxDateDrawingDayType &appearance)
{
    // isGraphic is decided at compile time, so text bases need no Pen or Brush setters and graphic
    // bases need no Font. Text takes only the brush's colour, not its style.
    this->SetVisible(appearance.IsVisible());
    if constexpr (isGraphic) {
        this->SetPen(appearance.Pen());
        this->SetBrush(appearance.Brush());
    } else {
        this->Font()->Assign(appearance.Font());
        this->SetColor(appearance.Brush()->Color());
    }
}

template<typename Base>
void tQxCalendarComponent<Base>::storeAppearance(tQxDateDrawingDayType &appearance) const
{
    // The reverse of showAppearance. For text only the brush colour is written back, so that part
    // announces only if the brush reports its own colour change.
    if constexpr (isGraphic) {
        appearance.SetBrush(this->Brush());
        appearance.SetPen(this->Pen());
        appearance.SetIsVisible(this->Visible());
    } else {
        appearance.SetFont(this->Font());
        appearance.SetIsVisible(this->Visible());
        appearance.Brush()->SetColor(this->Color());
    }
}

template<typename Base> void tQxCalendarComponent<Base>::LoadAttributes()
{
    // The rollback restores the previous flag value when the scope ends, even if showing the
    // appearance throws. Meanwhile every PropertyChange raised by the setters returns at once
    // instead of storing.
    const QScopedValueRollback<bool> guard(FLoadingAttributes, true);
    showAppearance(*WorkingAppearance());
    FAttributesOverridden = false;
}

template<typename Base>
bool tQxCalendarComponent<Base>::editModeCovers(tQxCalendarWeekDays weekDay, tQxDayType dayType) const
{
    // Worked counts of covered appearances: emAllDifferent covers 1. emDaysDifferent with working
    // day Monday covers Monday's 2. emMonthsDifferent with dtInMonth covers the 7 in-month ones.
    // emAllSame covers all 14. An unknown mode covers none.
    switch (FEditMode) {
    case emAllDifferent:
        return weekDay == FWorkingDay && dayType == FWorkingDayType;
    case emMonthsDifferent:
        return dayType == FWorkingDayType;
    case emDaysDifferent:
        return weekDay == FWorkingDay;
    case emAllSame:
        return true;
    }
    return false;
}

template<typename Base> void tQxCalendarComponent<Base>::storeEditedAppearances()
{
    // Every mode covers the working appearance itself, so the edit always lands there at least.
    for (const tQxCalendarWeekDays weekDay : allWeekDays)
        for (const tQxDayType dayType : bothDayTypes)
            if (editModeCovers(weekDay, dayType))
                storeAppearance(*FAttributes->GetDay(weekDay)->GetDayType(dayType));
}

template<typename Base> void tQxCalendarComponent<Base>::PropertyChange()
{
    // The component is only showing an appearance: nothing was edited.
    if (FLoadingAttributes)
        return;
    // While printing, nothing is stored, since the shown appearance belongs to a cell. While
    // loading, reading or destroying, only the base reacts, so streamed properties never overwrite
    // the stored appearances.
    if (!this->IsPrinting() && FAttributes) {
        if (this->IsLoadingOrReading() || this->IsDestroying()) {
            Base::PropertyChange();
            return;
        }
        // What a print left behind is no edit: the working appearance comes back before anything is stored.
        if (FAttributesOverridden)
            LoadAttributes();
        storeEditedAppearances();
    }
    Base::PropertyChange();
}

template<typename Base> void tQxCalendarComponent<Base>::SetWorkingDayType(tQxDayType value)
{
    // Both setters change only the field while the component is being loaded, read or destroyed.
    // That way the order in which properties are streamed cannot copy appearances.
    if (value == FWorkingDayType)
        return;
    FWorkingDayType = value;
    if (!designerMayReact())
        return;
    LoadAttributes();
    this->InvalidateDesignControl();
    // In any mode but emAllDifferent this spreads the appearance now shown over those tied to it.
    PropertyChange();
}

template<typename Base> void tQxCalendarComponent<Base>::SetWorkingDay(tQxCalendarWeekDays value)
{
    if (value == FWorkingDay)
        return;
    // Same steps as SetWorkingDayType: show the new working day's appearance, repaint, then spread
    // it as the edit mode ties.
    FWorkingDay = value;
    if (!designerMayReact())
        return;
    LoadAttributes();
    this->InvalidateDesignControl();
    PropertyChange();
}

template<typename Base> void tQxCalendarComponent<Base>::SetEditMode(tQxCalendarEditMode value)
{
    // Nothing is loaded here, so PropertyChange copies the appearance currently shown into every
    // appearance the new mode covers. Switching to emAllSame, for example, makes all fourteen
    // equal to the one shown.
    if (value == FEditMode)
        return;
    FEditMode = value;
    if (designerMayReact())
        PropertyChange();
}

template<typename Base> void tQxCalendarComponent<Base>::SetCalendarPipeline(TppDataPipeline *value)
{
    if (value != FCalendarPipeline) {
        // Drops the free notification of the old pipeline, so its later destruction no longer
        // reaches this component.
        if (FCalendarPipeline)
            this->RemoveFreeNotification(FCalendarPipeline);
        FCalendarPipeline = value;
        // The pipeline is not ours: when it goes, the reference goes with it.
        if (value)
            this->FreeNotification(value);
        if (designerMayReact()) {
            PropertyChange();
            this->InvalidateDesignControl();
        }
    }
    // Runs even when the value is unchanged, so FConfigured is always recomputed from all three
    // settings.
    updateConfigured();
}

template<typename Base> void tQxCalendarComponent<Base>::SetCalendarDateField(const QString &value)
{
    if (value != FDateField) {
        FDateField = value;
        if (designerMayReact()) {
            PropertyChange();
            this->InvalidateDesignControl();
        }
    }
    updateConfigured();
}

template<typename Base> void tQxCalendarComponent<Base>::SetInMonthField(const QString &value)
{
    if (value != FInMonthField) {
        FInMonthField = value;
        if (designerMayReact()) {
            PropertyChange();
            this->InvalidateDesignControl();
        }
    }
    updateConfigured();
}

template<typename Base> void tQxCalendarComponent<Base>::updateConfigured()
{
    // BeforePrint tests only this flag. An empty field name or a missing pipeline makes the
    // component print in its current appearance.
    FConfigured = FCalendarPipeline && !FDateField.isEmpty() && !FInMonthField.isEmpty();
}

template<typename Base>
void tQxCalendarComponent<Base>::Notification(TComponent *component, TOperation operation)
{
    Base::Notification(component, operation);
    // The base handles the notification first. Losing the pipeline also clears FConfigured, so
    // later prints stop following the calendar.
    if (operation == opRemove && component && component == FCalendarPipeline) {
        FCalendarPipeline = nullptr;
        updateConfigured();
    }
}

template<typename Base> void tQxCalendarComponent<Base>::PaintDesignControl(QPainter &painter)
{
    // After a preview the designer shows the working appearance, not the last printed cell's.
    if (FAttributesOverridden)
        LoadAttributes();
    Base::PaintDesignControl(painter);
}

template<typename Base> void tQxCalendarComponent<Base>::BeforePrint()
{
    if (FConfigured) {
        // The flag is set before the cell's appearance is shown, so AfterPrint and the designer
        // know to restore the working one.
        FAttributesOverridden = true;
        // The weekday comes from the date itself, so it is right in any traversal order and for any first
        // day of the week.
        const TDateTime date = FCalendarPipeline->GetFieldValue(FDateField).toDateTime();
        const Variant inMonthValue = FCalendarPipeline->GetFieldValue(FInMonthField);
        // A null or empty in-month value counts as out of the month.
        const bool inMonth = !inMonthValue.isNullOrEmpty() && inMonthValue.toBool();
        // DayOfWeek counts Sunday as 1, so the subtraction gives the enumeration's index. A Sunday
        // gives wdSunday (0) and a Saturday gives 6.
        const auto weekDay = static_cast<tQxCalendarWeekDays>(DayOfWeek(date) - 1);
        const tQxDateDrawingDayType *appearance
            = FAttributes->GetDay(weekDay)->GetDayType(inMonth ? dtInMonth : dtOutOfMonth);
        // Printing shows the cell's appearance; it is never an edit of the stored ones.
        const QScopedValueRollback<bool> guard(FLoadingAttributes, true);
        showAppearance(*appearance);
    }
    Base::BeforePrint();
}

template<typename Base> void tQxCalendarComponent<Base>::AfterPrint()
{
    // Read before LoadAttributes clears the flag, since the visibility fix-up below still needs
    // it.
    const bool restore = FAttributesOverridden;
    if (restore)
        LoadAttributes();
    Base::AfterPrint();
    // Static text puts back the visibility it saved before printing, which was the printed cell's: the
    // working appearance's must win.
    if (restore && this->Visible() != WorkingAppearance()->IsVisible()) {
        const QScopedValueRollback<bool> guard(FLoadingAttributes, true);
        this->SetVisible(WorkingAppearance()->IsVisible());
    }
}

template<typename Base> void tQxCalendarComponent<Base>::CalcSpaceUsed()
{
    // A shape or line whose cell hides it takes no room and draws nothing; text components already
    // leave out what was hidden just before printing.
    if (isGraphic && !this->Visible()) {
        // Zero space and no overflow make the hidden shape or line take no room in the band.
        this->SetSpaceUsed(0);
        this->SetOverflow(false);
        return;
    }
    Base::CalcSpaceUsed();
}

tQxCalendarSettings *qxCalendarSettings(QObject *component)
{
    // dynamic_cast is needed because tQxCalendarSettings is a plain second base, not a QObject, so
    // only a cross-cast reaches it. A null component or a non-calendar class gives nullptr.
    return dynamic_cast<tQxCalendarSettings *>(component);
}

// The explicit instantiations match the extern declarations in the header, so the six bases are
// compiled here and only here.
template class tQxCalendarComponent<TQxText>;
template class tQxCalendarComponent<TQxDBText>;
template class tQxCalendarComponent<TQxCodedField>;
template class tQxCalendarComponent<TQxDBCalc>;
template class tQxCalendarComponent<TQxShape>;
template class tQxCalendarComponent<TQxLine>;

// ---------------------------------------------------------------------------------------------------
// The six components
// ---------------------------------------------------------------------------------------------------

TQxCalendarText::TQxCalendarText(TComponent *owner) : tQxCalendarComponent<TQxText>(owner) { }

TQxCalendarDBText::TQxCalendarDBText(TComponent *owner) : tQxCalendarComponent<TQxDBText>(owner) { }

TQxCalendarCodedField::TQxCalendarCodedField(TComponent *owner) : tQxCalendarComponent<TQxCodedField>(owner)
{
}

TQxCalendarDBCalc::TQxCalendarDBCalc(TComponent *owner) : tQxCalendarComponent<TQxDBCalc>(owner) { }

TQxCalendarShape::TQxCalendarShape(TComponent *owner) : tQxCalendarComponent<TQxShape>(owner) { }

TQxCalendarLine::TQxCalendarLine(TComponent *owner) : tQxCalendarComponent<TQxLine>(owner) { }

// ---------------------------------------------------------------------------------------------------
// Library start and end
// ---------------------------------------------------------------------------------------------------

namespace {

using CalendarClasses = TppClassList<TQxCalendarText, TQxCalendarDBText, TQxCalendarDBCalc,
                                     TQxCalendarCodedField, TQxCalendarShape, TQxCalendarLine>;

// The toolbar "VandrelCalendar" in button order.
const tQxToolButton calendarToolButtons[] = {
    {&TQxCalendarText::staticMetaObject, 0, rsCalTextToolHint},
    {&TQxCalendarDBText::staticMetaObject, 1, rsCalDBTextToolHint},
    {&TQxCalendarCodedField::staticMetaObject, 2, rsCalCodedFieldToolHint},
    {&TQxCalendarDBCalc::staticMetaObject, 3, rsCalDBCalcToolHint},
    {&TQxCalendarShape::staticMetaObject, 4, rsCalShapeToolHint},
    {&TQxCalendarLine::staticMetaObject, 5, rsCalLineToolHint},
};

} // namespace

void VandrelCalendarControlsInitialization()
{
    // The post-increment makes only the first call register; later calls just raise the count.
    if (unitStartCount++ != 0)
        return;
    CalendarClasses::Register();
    qxRegisterToolButtons(QString(rsCalendarToolPage), calendarToolButtons);
    // Each calendar component has an editor of its own; the registry frees them at its end.
    VandrelRegisterPropertiesEditor(&TQxCalendarText::staticMetaObject,
                                    &TVandrelCalendarTextProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCalendarDBText::staticMetaObject,
                                    &TVandrelCalendarDBTextProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCalendarCodedField::staticMetaObject,
                                    &TVandrelCalendarCodedFieldProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCalendarDBCalc::staticMetaObject,
                                    &TVandrelCalendarDBCalcProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCalendarShape::staticMetaObject,
                                    &TVandrelCalendarShapeProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCalendarLine::staticMetaObject,
                                    &TVandrelCalendarLineProperties::staticMetaObject);
}

void VandrelCalendarControlsFinalization()
{
    // The zero test keeps an unmatched finalization from driving the count below zero. Only the
    // call that brings the count back to zero unregisters, removing the tool buttons before the
    // classes.
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    qxUnRegisterToolButtons(calendarToolButtons);
    CalendarClasses::UnRegister();
}
