// Source/calendar/VandrelCalendarControls.h
//
// Components whose look changes from calendar cell to calendar cell: a day number in red on Sundays and
// in grey outside the month, a shaded box behind weekend cells, a border that disappears on days of
// another month. Each is an ordinary component of the set that keeps fourteen appearances — one per
// weekday, in and out of the month — and takes the current cell's appearance from a calendar pipeline
// before it prints.
#pragma once
#include "Host/data/DataPipeline.h"
#include "Host/model/Graphics.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"
#include "Source/components/VandrelControls.h"

#include <functional>
#include <type_traits>

// ---------------------------------------------------------------------------------------------------
// Appearances
// ---------------------------------------------------------------------------------------------------

// One appearance of a calendar component: a font (text), a pen (lines and shapes), a brush (the
// background colour of text, the fill of shapes) and whether the component prints at all. Any change of
// the font, pen, brush or visibility is announced through OnChange with the appearance as sender.
class VANDREL_RT_EXPORT tQxDateDrawingDayType : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TFont *Font READ Font WRITE SetFont)
    Q_PROPERTY(TPen *Pen READ Pen WRITE SetPen)
    Q_PROPERTY(TBrush *Brush READ Brush WRITE SetBrush)
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE SetIsVisible)

public:
    // Arial 10 points black, a black solid pen 1 wide, a white solid brush, visible.
    explicit tQxDateDrawingDayType(QObject *parent = nullptr);
    ~tQxDateDrawingDayType() override;

    // Copies another appearance; anything else (or nothing) raises "Invalid Assignment" and changes
    // nothing. The copy itself announces only what the font, pen and brush announce of their own change.
    void Assign(const TPersistent *source) override;

    // The font a cell's text prints in; the appearance owns it.
    TFont *Font() const { return FFont; }
    // The pen a cell's lines and outlines are drawn with; the appearance owns it.
    TPen *Pen() const { return FPen; }
    // The brush a cell's shapes are filled with; the appearance owns it.
    TBrush *Brush() const { return FBrush; }
    // Whether the component prints in a cell of this appearance.
    bool IsVisible() const { return FIsVisible; }
    // Each copies value into the appearance's own object, then announces the change.
    virtual void SetFont(TFont *value);
    virtual void SetPen(TPen *value);
    virtual void SetBrush(TBrush *value);
    // Announces the change only when the value differs.
    virtual void SetIsVisible(bool value);

    // Called when the font, pen or brush changes: announces the change through OnChange.
    virtual void HandleChange(QObject *Sender);
    // Called after each change of the appearance, with the appearance.
    std::function<void(QObject *Sender)> OnChange;

private:
    TPen *FPen;
    TBrush *FBrush;
    TFont *FFont;
    bool FIsVisible = true;
};

// The two appearances of one weekday. A change of either is announced through OnChange with the day as
// sender and the changed appearance.
class VANDREL_RT_EXPORT tQxDateDrawingDay : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(tQxDateDrawingDayType *InMonth READ InMonth WRITE SetInMonth)
    Q_PROPERTY(tQxDateDrawingDayType *OutOfMonth READ OutOfMonth WRITE SetOutOfMonth)

public:
    explicit tQxDateDrawingDay(QObject *parent = nullptr);
    ~tQxDateDrawingDay() override;

    // Copies both appearances of another day; anything else raises "Invalid Assignment".
    void Assign(const TPersistent *source) override;

    // The appearance of the weekday's cells inside the month shown.
    tQxDateDrawingDayType *InMonth() const { return FInMonth; }
    // The appearance of the weekday's cells outside the month shown.
    tQxDateDrawingDayType *OutOfMonth() const { return FOutOfMonth; }
    // The out-of-month appearance for dtOutOfMonth, the in-month one otherwise.
    virtual tQxDateDrawingDayType *GetDayType(tQxDayType dayType) const;
    // Copies value into the appearance GetDayType selects.
    virtual void SetDayType(tQxDayType dayType, tQxDateDrawingDayType *value);
    // Copy value into the appearance, then announce the day itself as the changed part.
    virtual void SetInMonth(tQxDateDrawingDayType *value);
    // Copy value into the out-of-month appearance, then announce the day itself as the changed part.
    virtual void SetOutOfMonth(tQxDateDrawingDayType *value);

    // Called when an appearance changes: announces the day and the appearance through OnChange.
    virtual void HandleChange(QObject *DayType);
    // Called after each change of either appearance.
    tQxDateDrawingDayChange OnChange;

private:
    tQxDateDrawingDayType *FInMonth;
    tQxDateDrawingDayType *FOutOfMonth;
};

// The seven weekdays' appearances of a calendar component, Sunday to Saturday; all fourteen start
// equal. A change anywhere is announced through OnChange (attributes, day, appearance).
class VANDREL_RT_EXPORT tQxDateDrawingAttributes : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(tQxDateDrawingDay *Sunday READ Sunday WRITE SetSunday)
    Q_PROPERTY(tQxDateDrawingDay *Monday READ Monday WRITE SetMonday)
    Q_PROPERTY(tQxDateDrawingDay *Tuesday READ Tuesday WRITE SetTuesday)
    Q_PROPERTY(tQxDateDrawingDay *Wednesday READ Wednesday WRITE SetWednesday)
    Q_PROPERTY(tQxDateDrawingDay *Thursday READ Thursday WRITE SetThursday)
    Q_PROPERTY(tQxDateDrawingDay *Friday READ Friday WRITE SetFriday)
    Q_PROPERTY(tQxDateDrawingDay *Saturday READ Saturday WRITE SetSaturday)

public:
    explicit tQxDateDrawingAttributes(QObject *parent = nullptr);
    ~tQxDateDrawingAttributes() override;

    // Copies all fourteen appearances of other attributes; anything else raises "Invalid Assignment".
    void Assign(const TPersistent *source) override;

    // The day of a weekday; a value outside wdSunday to wdSaturday gives Sunday's.
    virtual tQxDateDrawingDay *GetDay(tQxCalendarWeekDays weekDay) const;
    // Copies day into the weekday's day (a value outside the week changes nothing); no day raises
    // "Invalid Assignment".
    virtual void SetDay(tQxCalendarWeekDays weekDay, tQxDateDrawingDay *day);

    // These are the appearances of each weekday, as templates store them.
    tQxDateDrawingDay *Sunday() const { return GetDay(VandrelEnums::wdSunday); }
    tQxDateDrawingDay *Monday() const { return GetDay(VandrelEnums::wdMonday); }
    tQxDateDrawingDay *Tuesday() const { return GetDay(VandrelEnums::wdTuesday); }
    tQxDateDrawingDay *Wednesday() const { return GetDay(VandrelEnums::wdWednesday); }
    tQxDateDrawingDay *Thursday() const { return GetDay(VandrelEnums::wdThursday); }
    tQxDateDrawingDay *Friday() const { return GetDay(VandrelEnums::wdFriday); }
    tQxDateDrawingDay *Saturday() const { return GetDay(VandrelEnums::wdSaturday); }
    virtual void SetSunday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdSunday]->Assign(value); }
    virtual void SetMonday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdMonday]->Assign(value); }
    virtual void SetTuesday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdTuesday]->Assign(value); }
    virtual void SetWednesday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdWednesday]->Assign(value); }
    virtual void SetThursday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdThursday]->Assign(value); }
    virtual void SetFriday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdFriday]->Assign(value); }
    virtual void SetSaturday(tQxDateDrawingDay *value) { FDays[VandrelEnums::wdSaturday]->Assign(value); }

    // Called when a day's appearance changes: announces the day and the appearance through OnChange.
    virtual void HandleChange(QObject *Day, QObject *DayType);
    // The calendar components leave it unset; an application may listen here.
    tQxDateDrawingAttributeChange OnChange;

private:
    static constexpr int DaysPerWeek = 7;
    tQxDateDrawingDay *FDays[DaysPerWeek];
};

// ---------------------------------------------------------------------------------------------------
// Calendar components
// ---------------------------------------------------------------------------------------------------

// The calendar settings every calendar component has whatever it extends, for code that edits them
// without knowing the component's class (the properties editors).
class VANDREL_RT_EXPORT tQxCalendarSettings
{
public:
    virtual ~tQxCalendarSettings() = default;

    // The pipeline of calendar cells the component reads the current cell from.
    virtual TppDataPipeline *CalendarPipeline() const = 0;
    virtual void SetCalendarPipeline(TppDataPipeline *value) = 0;
    // The field of CalendarPipeline that holds the cell's date (the weekday comes from it).
    virtual QString DateField() const = 0;
    // Sets DateField.
    virtual void SetCalendarDateField(const QString &value) = 0;
    // The field of CalendarPipeline that says whether the cell lies in the month shown.
    virtual QString InMonthField() const = 0;
    virtual void SetInMonthField(const QString &value) = 0;
    // Which appearances a designer edit changes together: only the working one, a weekday's both, every
    // weekday's in or out of the month, or all fourteen.
    virtual tQxCalendarEditMode EditMode() const = 0;
    virtual void SetEditMode(tQxCalendarEditMode value) = 0;
    // The weekday whose appearance the designer shows and edits.
    virtual tQxCalendarWeekDays WorkingDay() const = 0;
    virtual void SetWorkingDay(tQxCalendarWeekDays value) = 0;
    // Whether the designer shows and edits the in-month or the out-of-month appearance of WorkingDay.
    virtual tQxDayType WorkingDayType() const = 0;
    virtual void SetWorkingDayType(tQxDayType value) = 0;
};

// The calendar settings of component; nullptr for a component that is no calendar component.
VANDREL_RT_EXPORT tQxCalendarSettings *qxCalendarSettings(QObject *component);

// What every calendar component adds to the component class it extends (Base): the fourteen
// appearances, the calendar pipeline and the two fields it reads the current cell from, and the working
// appearance and edit mode of the designer.
//
// In the designer the component's own appearance (text: Font, Color, Visible; shapes and lines: Pen,
// Brush, Visible) mirrors the working appearance — the WorkingDayType appearance of WorkingDay — and an
// edit of it is copied into the appearances EditMode ties together. Before each print the component
// takes the appearance of the cell's weekday, in or out of the month; after it prints, it shows the
// working appearance again, so nothing a print set is ever written back.
template<typename Base> class VANDREL_RT_EXPORT tQxCalendarComponent : public Base, public tQxCalendarSettings
{
public:
    explicit tQxCalendarComponent(TComponent *owner);
    ~tQxCalendarComponent() override;

    // The fourteen appearances: each weekday's, in and out of the month.
    tQxDateDrawingAttributes *Attributes() const { return FAttributes; }
    // Copies value into the component's own attributes.
    void SetAttributes(tQxDateDrawingAttributes *value);
    // These are the calendar settings tQxCalendarSettings describes, as the component keeps them.
    TppDataPipeline *CalendarPipeline() const override { return FCalendarPipeline; }
    void SetCalendarPipeline(TppDataPipeline *value) override;
    QString DateField() const override { return FDateField; }
    void SetCalendarDateField(const QString &value) override;
    QString InMonthField() const override { return FInMonthField; }
    void SetInMonthField(const QString &value) override;
    tQxCalendarEditMode EditMode() const override { return FEditMode; }
    void SetEditMode(tQxCalendarEditMode value) override;
    tQxCalendarWeekDays WorkingDay() const override { return FWorkingDay; }
    void SetWorkingDay(tQxCalendarWeekDays value) override;
    tQxDayType WorkingDayType() const override { return FWorkingDayType; }
    void SetWorkingDayType(tQxDayType value) override;

    // Shows the working appearance as the component's own.
    virtual void LoadAttributes();
    // The appearance the designer shows and edits: WorkingDayType of WorkingDay.
    tQxDateDrawingDayType *WorkingAppearance() const;
    // Whether a print applied a day's appearance that the working one has not replaced yet.
    bool AttributesOverridden() const { return FAttributesOverridden; }
    // Whether the pipeline and both field names are set, so that prints follow the calendar.
    bool CalendarConfigured() const { return FConfigured; }

    // A change made in the designer spreads over the appearances EditMode ties to the working one.
    void PropertyChange() override;
    // Paints the component in the working appearance, as the designer shows it.
    void PaintDesignControl(QPainter &painter) override;
    // Each cell's appearance decides whether it prints, whatever the working appearance shows.
    bool MayPrint() const override { return true; }
    void BeforePrint() override;
    void AfterPrint() override;
    void CalcSpaceUsed() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    static constexpr bool isGraphic = std::is_base_of_v<TQxCustomGraphic, Base>;

    // Makes appearance the component's own; the visibility first, as the print steps need it.
    void showAppearance(const tQxDateDrawingDayType &appearance);
    // Copies the component's own appearance into appearance.
    void storeAppearance(tQxDateDrawingDayType &appearance) const;
    // Copies the component's own appearance into every appearance the edit mode ties to the working one.
    void storeEditedAppearances();
    bool editModeCovers(tQxCalendarWeekDays weekDay, tQxDayType dayType) const;
    void updateConfigured();
    // Setters of the calendar's source run the designer's notifications unless the component is being
    // loaded, read or destroyed.
    bool designerMayReact() const { return !this->IsLoadingOrReading() && !this->IsDestroying(); }

    tQxDateDrawingAttributes *FAttributes;
    tQxDayType FWorkingDayType = VandrelEnums::dtInMonth;
    tQxCalendarWeekDays FWorkingDay = VandrelEnums::wdSunday;
    tQxCalendarEditMode FEditMode = VandrelEnums::emAllDifferent;
    TppDataPipeline *FCalendarPipeline = nullptr;
    QString FDateField;
    QString FInMonthField;
    bool FAttributesOverridden = false;
    // Set while the component shows an appearance, so the change is not taken for an edit.
    bool FLoadingAttributes = false;
    bool FConfigured = false;
};

extern template class tQxCalendarComponent<TQxText>;
extern template class tQxCalendarComponent<TQxDBText>;
extern template class tQxCalendarComponent<TQxCodedField>;
extern template class tQxCalendarComponent<TQxDBCalc>;
extern template class tQxCalendarComponent<TQxShape>;
extern template class tQxCalendarComponent<TQxLine>;

// What every calendar component publishes on top of its base class.
#define VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES                                                        \
    Q_PROPERTY(tQxDateDrawingAttributes *Attributes READ Attributes)                                         \
    Q_PROPERTY(TppDataPipeline *CalendarPipeline READ CalendarPipeline WRITE SetCalendarPipeline)            \
    Q_PROPERTY(QString DateField READ DateField WRITE SetCalendarDateField)                                  \
    Q_PROPERTY(QString InMonthField READ InMonthField WRITE SetInMonthField)                                 \
    Q_PROPERTY(VandrelEnums::tQxCalendarEditMode EditMode READ EditMode WRITE SetEditMode)                   \
    Q_PROPERTY(VandrelEnums::tQxCalendarWeekDays WorkingDay READ WorkingDay WRITE SetWorkingDay)             \
    Q_PROPERTY(VandrelEnums::tQxDayType WorkingDayType READ WorkingDayType WRITE SetWorkingDayType)

// Static text whose font, background colour and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarText : public tQxCalendarComponent<TQxText>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarText(TComponent *owner = nullptr);
};

// A data field's value whose font, background colour and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarDBText : public tQxCalendarComponent<TQxDBText>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarDBText(TComponent *owner = nullptr);
};

// A coded field whose font, background colour and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarCodedField : public tQxCalendarComponent<TQxCodedField>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarCodedField(TComponent *owner = nullptr);
};

// A calculation whose font, background colour and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarDBCalc : public tQxCalendarComponent<TQxDBCalc>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarDBCalc(TComponent *owner = nullptr);
};

// A shape whose pen, brush and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarShape : public tQxCalendarComponent<TQxShape>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarShape(TComponent *owner = nullptr);
};

// A line whose pen, brush and visibility follow the calendar cell.
class VANDREL_RT_EXPORT TQxCalendarLine : public tQxCalendarComponent<TQxLine>
{
    Q_OBJECT
    VANDREL_PUBLISH_CALENDAR_COMPONENT_PROPERTIES

public:
    Q_INVOKABLE explicit TQxCalendarLine(TComponent *owner = nullptr);
};

// Library start and end of this unit: the start registers the six calendar components with the class
// registry so templates can hold them, the end removes them again; each runs once however often called.
VANDREL_RT_EXPORT void VandrelCalendarControlsInitialization();
VANDREL_RT_EXPORT void VandrelCalendarControlsFinalization();
