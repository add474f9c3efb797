// tests/calendar/CalendarComponentTest.cpp
//
// The calendar components' fourteen appearances (defaults, copying, refusals, change notifications and
// what templates keep of them) and the components themselves: how an edit in the designer spreads
// over the appearances, and what a printed calendar shows, read back from the PDF's words and pixels.
#include "Source/calendar/VandrelCalendarControls.h"

#include "Host/data/DBPipeline.h"
#include "Host/data/DataSet.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Source/calendar/QxCalendarDataSet.h"
#include "Source/pipes/VandrelPipes.h"

#include "tests/calendar/CalendarTestSupport.h"
#include "tests/support/PrintedReport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace VandrelEnums;
using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace calendar_test;
using namespace testing_support;

namespace {

// The order Sunday to Saturday sets the order of allAppearances and of the names in failure
// messages, so expected lists are written in this order.
constexpr tQxCalendarWeekDays weekDays[]
    = {wdSunday, wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday};
// In-month comes before out-of-month, which is why expected lists read "Tuesday/in" before
// "Tuesday/out".
constexpr tQxDayType dayTypes[] = {dtInMonth, dtOutOfMonth};

// Every appearance of the attributes, Sunday to Saturday, in month before out of month.
std::vector<tQxDateDrawingDayType *> allAppearances(const tQxDateDrawingAttributes &attributes)
{
    // The pointers belong to the attributes passed in and are only usable while those attributes
    // live.
    std::vector<tQxDateDrawingDayType *> appearances;
    // The weekday is the outer loop, so index 0 is Sunday/in, 1 is Sunday/out, 2 is Monday/in and
    // index 13 is Saturday/out.
    for (const tQxCalendarWeekDays weekDay : weekDays)
        for (const tQxDayType dayType : dayTypes)
            appearances.push_back(attributes.GetDay(weekDay)->GetDayType(dayType));
    // Seven weekdays times two day types gives fourteen entries.
    return appearances;
}

// Which appearances have a font of this colour, as "Sunday/in" ... for readable failures.
QStringList appearancesWithFontColor(const tQxDateDrawingAttributes &attributes, TColor color)
{
    // Indexed by the weekday's enum value, so this array must stay in the same order as weekDays.
    static const char *const names[]
        = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // An empty list means no appearance has the colour, which several tests check with isEmpty.
    QStringList found;
    // Walks the same order as allAppearances, so the result can be compared to an ordered
    // QStringList with EXPECT_EQ.
    for (const tQxCalendarWeekDays weekDay : weekDays)
        for (const tQxDayType dayType : dayTypes)
            if (attributes.GetDay(weekDay)->GetDayType(dayType)->Font()->Color() == color)
                found.append(QStringLiteral("%1/%2").arg(QLatin1String(names[weekDay]),
                                                         dayType == dtInMonth ? "in" : "out"));
    return found;
}

// ---------------------------------------------------------------------------------------------------
// Appearances
// ---------------------------------------------------------------------------------------------------

TEST(DateDrawingAttributes, StartWithFourteenEqualDefaultAppearances)
{
    // A default-constructed set, so every value checked below is a default.
    const tQxDateDrawingAttributes attributes;
    const std::vector<tQxDateDrawingDayType *> appearances = allAppearances(attributes);
    // ASSERT rather than EXPECT, so the loop never runs over a shorter list as if it were
    // complete.
    ASSERT_EQ(appearances.size(), 14u);
    for (const tQxDateDrawingDayType *appearance : appearances) {
        // Every appearance must match these defaults; a difference in any one of them fails for
        // that appearance.
        EXPECT_EQ(appearance->Font()->Name(), "Arial");
        EXPECT_EQ(appearance->Font()->Size(), 10);
        EXPECT_EQ(appearance->Font()->Color(), clBlack);
        EXPECT_EQ(appearance->Font()->Style(), TFontStyles());
        EXPECT_EQ(appearance->Pen()->Width(), 1);
        EXPECT_EQ(appearance->Pen()->Color(), clBlack);
        EXPECT_EQ(appearance->Pen()->Style(), psSolid);
        EXPECT_EQ(appearance->Pen()->Mode(), pmCopy);
        EXPECT_EQ(appearance->Brush()->Color(), clWhite);
        EXPECT_EQ(appearance->Brush()->Style(), bsSolid);
        EXPECT_TRUE(appearance->IsVisible());
    }
    // Fourteen distinct objects, not one shared fourteen times.
    EXPECT_EQ(std::set<tQxDateDrawingDayType *>(appearances.begin(), appearances.end()).size(), 14u);
}

// Out-of-range weekdays on either side, 7 and -1, both come back as Sunday from GetDay.
TEST(DateDrawingAttributes, ADayOutsideTheWeekIsSunday)
{
    // A non-const object, because SetDay is called on it further down.
    tQxDateDrawingAttributes attributes;
    EXPECT_EQ(attributes.GetDay(static_cast<tQxCalendarWeekDays>(7)), attributes.Sunday());
    EXPECT_EQ(attributes.GetDay(static_cast<tQxCalendarWeekDays>(-1)), attributes.Sunday());
    EXPECT_EQ(attributes.GetDay(wdSaturday), attributes.Saturday());

    // Setting a day outside the week changes nothing, Sunday included.
    tQxDateDrawingDay red;
    // Only the in-month font is red, so a copied day shows up as "Wednesday/in" alone and its
    // out-of-month half stays black.
    red.InMonth()->Font()->SetColor(clRed);
    // Unlike GetDay, SetDay with 9 does not fall back to Sunday: the empty check below covers
    // Sunday too.
    attributes.SetDay(static_cast<tQxCalendarWeekDays>(9), &red);
    EXPECT_TRUE(appearancesWithFontColor(attributes, clRed).isEmpty());
    // A valid weekday is written, which proves the red day itself would have shown up had the call
    // with 9 written anything.
    attributes.SetDay(wdWednesday, &red);
    // Only Wednesday's in-month appearance turns red; the other thirteen keep the default black.
    EXPECT_EQ(appearancesWithFontColor(attributes, clRed), QStringList {"Wednesday/in"});
}

// Gives each of the fourteen appearances its own values, so a copy that mixed up two appearances
// would fail for that index.
TEST(DateDrawingAttributes, CopyingCopiesAllFourteenAppearancesWithTheirVisibility)
{
    // The source whose fourteen appearances are each given their own values by the loop below.
    tQxDateDrawingAttributes source;
    // Runs 0 to 13 in allAppearances order: sizes 6 to 19, pen widths 1 to 14, brush colours
    // 0x000000 to 0x0D0D0D.
    int index = 0;
    for (tQxDateDrawingDayType *appearance : allAppearances(source)) {
        appearance->Font()->SetSize(6 + index);
        appearance->Pen()->SetWidth(1 + index);
        appearance->Brush()->SetColor(0x010101 * index);
        // Hidden at indexes 0, 3, 6, 9 and 12, that is Sunday/in, Monday/out, Wednesday/in,
        // Thursday/out and Saturday/in, so both day types get hidden somewhere.
        appearance->SetIsVisible(index % 3 != 0);
        ++index;
    }
    // Starts from defaults, so every value that differs from the defaults must have come from the
    // source.
    tQxDateDrawingAttributes copy;
    // Assign takes a pointer to the source.
    copy.Assign(&source);

    // Both lists are built in the same order, so index i names the same weekday and day type on
    // each side.
    const auto copied = allAppearances(copy);
    const auto original = allAppearances(source);
    for (size_t i = 0; i < copied.size(); ++i) {
        // The copy holds its own appearance objects rather than pointing at the source's.
        EXPECT_NE(copied[i], original[i]);
        // Streaming i names the failing index, which maps to a weekday and day type as in
        // allAppearances.
        EXPECT_EQ(*copied[i]->Font(), *original[i]->Font()) << i;
        EXPECT_EQ(*copied[i]->Pen(), *original[i]->Pen()) << i;
        EXPECT_EQ(*copied[i]->Brush(), *original[i]->Brush()) << i;
        EXPECT_EQ(copied[i]->IsVisible(), original[i]->IsVisible()) << i;
    }
}

// Each refusal must throw and leave the attributes exactly as they were.
TEST(DateDrawingAttributes, RefusedAssignmentsSayInvalidAssignmentAndChangeNothing)
{
    // The attributes that every refusal below tries to change.
    tQxDateDrawingAttributes attributes;
    tQxDateDrawingDayType *appearance = attributes.Monday()->OutOfMonth();
    // Green on Monday/out is a marker: after each refusal it must still be the only green
    // appearance.
    appearance->Font()->SetColor(clGreen);
    TFont font;
    tQxDateDrawingDay otherDay;
    // The other day is red in both halves, so any part of it leaking into the attributes shows up
    // as red.
    otherDay.InMonth()->Font()->SetColor(clRed);
    otherDay.OutOfMonth()->Font()->SetColor(clRed);
    // A second attributes object, used as the wrong kind of source for a day.
    tQxDateDrawingAttributes otherAttributes;

    // Each entry pairs a label for failure messages with the call that must be refused.
    const struct
    {
        // The label streamed into every failure message of this entry.
        const char *what;
        // Captures the locals by reference, so each call acts on the same attributes.
        std::function<void()> assign;
    } refusals[] = {
        {"nothing into an appearance", [&] { appearance->Assign(nullptr); }},
        {"a font into an appearance", [&] { appearance->Assign(&font); }},
        {"a day into an appearance", [&] { appearance->Assign(&otherDay); }},
        {"nothing into a day", [&] { attributes.Monday()->Assign(nullptr); }},
        {"an appearance into a day", [&] { attributes.Monday()->Assign(otherDay.InMonth()); }},
        {"attributes into a day", [&] { attributes.Monday()->Assign(&otherAttributes); }},
        {"nothing into attributes", [&] { attributes.Assign(nullptr); }},
        {"a day into attributes", [&] { attributes.Assign(&otherDay); }},
        {"no day into a weekday", [&] { attributes.SetDay(wdMonday, nullptr); }},
        {"no day through a property setter", [&] { attributes.SetMonday(nullptr); }},
    };
    // The same checks run after every refusal, so one refusal that changed something cannot hide
    // behind a later one.
    for (const auto &refusal : refusals) {
        // Any exception other than VandrelException leaves the loop and fails the whole test.
        try {
            // The call that is expected to throw.
            refusal.assign();
            // Reached only when the call returned normally.
            ADD_FAILURE() << "accepted " << refusal.what;
        } catch (const VandrelException &error) {
            // The message must be exactly this text, for every kind of refused source.
            EXPECT_EQ(error.Message(), "Invalid Assignment") << refusal.what;
        }
        // The green marker must still be on Monday/out alone.
        EXPECT_EQ(appearancesWithFontColor(attributes, clGreen), QStringList {"Monday/out"}) << refusal.what;
        // No red from otherDay may have reached any appearance.
        EXPECT_TRUE(appearancesWithFontColor(attributes, clRed).isEmpty()) << refusal.what;
    }
}

// Every change announced by the attributes: the day and the appearance it names.
struct ChangeRecorder
{
    // One recorded announcement.
    struct Change
    {
        // The object that raised the change; the tests expect the attributes themselves.
        QObject *sender;
        // The day the change is reported under.
        QObject *day;
        // The changed part: an appearance, or the day itself when a day's setter was used.
        QObject *dayType;
    };
    // Kept in arrival order; tests index it and clear it between steps.
    std::vector<Change> changes;

    // Replaces whatever OnChange held before, so only one recorder per attributes can listen.
    explicit ChangeRecorder(tQxDateDrawingAttributes &attributes)
    {
        // Captures this, so the recorder must not be copied or moved while the attributes can
        // still announce.
        attributes.OnChange = [this](QObject *sender, QObject *day, QObject *dayType) {
            // Stores the three pointers of one announcement.
            changes.push_back({sender, day, dayType});
        };
    }
};

// A change deep in a font, pen or brush must reach OnChange with its day and appearance.
TEST(DateDrawingAttributes, AChangeTravelsUpWithItsDayAndAppearance)
{
    // Fresh attributes, so every announcement below comes from this test's edits.
    tQxDateDrawingAttributes attributes;
    // Hooks OnChange before any edit, so nothing is missed.
    ChangeRecorder recorder(attributes);
    // A pointer into the attributes, valid while they live.
    tQxDateDrawingDayType *fridayInMonth = attributes.Friday()->InMonth();

    // One colour change gives exactly one announcement, reported with the attributes as sender,
    // not the font.
    fridayInMonth->Font()->SetColor(clBlue);
    // Exactly one: a second would mean the same change was reported twice.
    ASSERT_EQ(recorder.changes.size(), 1u);
    // The attributes themselves are the sender.
    EXPECT_EQ(recorder.changes[0].sender, &attributes);
    // The day of the change is Friday.
    EXPECT_EQ(recorder.changes[0].day, attributes.Friday());
    // The changed part is Friday's in-month appearance.
    EXPECT_EQ(recorder.changes[0].dayType, fridayInMonth);
    // Only Friday's in-month appearance changed.
    EXPECT_EQ(appearancesWithFontColor(attributes, clBlue), QStringList {"Friday/in"});

    // A pen change on one day and a brush change on another add one announcement each, in call
    // order.
    attributes.Tuesday()->OutOfMonth()->Pen()->SetWidth(3);
    // The brush is reached the same way as the pen, so it must announce too.
    attributes.Sunday()->InMonth()->Brush()->SetStyle(bsClear);
    // Three in all: the font change plus these two.
    ASSERT_EQ(recorder.changes.size(), 3u);
    // The pen change is reported under Tuesday's out-of-month appearance.
    EXPECT_EQ(recorder.changes[1].dayType, attributes.Tuesday()->OutOfMonth());
    // The brush change is reported under Sunday.
    EXPECT_EQ(recorder.changes[2].day, attributes.Sunday());
}

// A setter given the value already held stays silent.
TEST(DateDrawingAttributes, OnlyRealChangesAreAnnounced)
{
    // Fresh attributes, all fourteen appearances at their defaults.
    tQxDateDrawingAttributes attributes;
    // Records what each step below announces.
    ChangeRecorder recorder(attributes);
    // The appearance under test, visible by default.
    tQxDateDrawingDayType *appearance = attributes.Thursday()->OutOfMonth();

    // Setting the value it already has.
    appearance->SetIsVisible(true); // already visible
    // Nothing is announced for a value that did not change.
    EXPECT_TRUE(recorder.changes.empty());
    // From visible to hidden is a real change.
    appearance->SetIsVisible(false);
    // Exactly one announcement for it.
    EXPECT_EQ(recorder.changes.size(), 1u);

    // Copying announces what the font, pen and brush announce; the visibility is copied silently.
    recorder.changes.clear();
    // A default appearance: its font, pen and brush equal the target's, and only its visibility
    // differs from the now hidden target.
    tQxDateDrawingDayType visibleOnly;
    // The visibility changes here, but nothing is announced.
    appearance->Assign(&visibleOnly);
    // The visibility did arrive from the source.
    EXPECT_TRUE(appearance->IsVisible());
    // Nothing was announced, because the font, pen and brush were already equal.
    EXPECT_TRUE(recorder.changes.empty());
    // Differs from the now visible target in font colour only.
    tQxDateDrawingDayType redFont;
    // The only difference from a default appearance.
    redFont.Font()->SetColor(clRed);
    // Only the font differs, so exactly one announcement results.
    appearance->Assign(&redFont);
    // The font colour alone makes one announcement.
    EXPECT_EQ(recorder.changes.size(), 1u);

    // A setter of a day announces the day itself as the changed part.
    recorder.changes.clear();
    // Replaces Thursday's whole in-month appearance through the day's setter.
    attributes.Thursday()->SetInMonth(&redFont);
    // ASSERT, because back() on an empty list is not allowed.
    ASSERT_FALSE(recorder.changes.empty());
    // The change is reported under Thursday.
    EXPECT_EQ(recorder.changes.back().day, attributes.Thursday());
    // The day itself stands as the changed part.
    EXPECT_EQ(recorder.changes.back().dayType, attributes.Thursday());
    // The red font did arrive.
    EXPECT_EQ(attributes.Thursday()->InMonth()->Font()->Color(), clRed);
}

// ---------------------------------------------------------------------------------------------------
// Components in the designer
// ---------------------------------------------------------------------------------------------------

TEST(CalendarComponentDesign, EachEditModeWritesItsAppearances)
{
    // Each case sets the working appearance to Tuesday/out and lists which appearances a red font
    // reaches under that mode, in allAppearances order.
    const struct
    {
        // The edit mode under test.
        tQxCalendarEditMode mode;
        // The appearances expected to turn red, in allAppearances order.
        QStringList written;
    } cases[] = {
        {emAllDifferent, {"Tuesday/out"}},
        {emMonthsDifferent,
         {"Sunday/out", "Monday/out", "Tuesday/out", "Wednesday/out", "Thursday/out", "Friday/out",
          "Saturday/out"}},
        {emDaysDifferent, {"Tuesday/in", "Tuesday/out"}},
        {emAllSame,
         {"Sunday/in", "Sunday/out", "Monday/in", "Monday/out", "Tuesday/in", "Tuesday/out", "Wednesday/in",
          "Wednesday/out", "Thursday/in", "Thursday/out", "Friday/in", "Friday/out", "Saturday/in",
          "Saturday/out"}},
    };
    // A new component per case, so writes from an earlier mode cannot show up in a later one.
    for (const auto &c : cases) {
        // A fresh component with default appearances.
        TQxCalendarText text;
        // The working appearance is Tuesday/out for every case.
        text.SetWorkingDay(wdTuesday);
        // Together with the day above, this names the appearance the edit starts from.
        text.SetWorkingDayType(dtOutOfMonth);
        // The mode decides which appearances share the working one's edits.
        text.SetEditMode(c.mode);
        // The edit goes to the component's own font; the mode decides where it spreads.
        text.Font()->SetColor(clRed);
        text.PropertyChange(); // as the designer does after every edit
        // Streaming c.mode prints the enum value, naming the failing case.
        EXPECT_EQ(appearancesWithFontColor(*text.Attributes(), clRed), c.written) << c.mode;
    }
}

// A text component's font, colour and visibility map onto an appearance's font, brush colour and
// visibility.
TEST(CalendarComponentDesign, TextStoresFontColourAndVisibilityShapesPenBrushAndVisibility)
{
    // Its working appearance starts at the defaults.
    TQxCalendarDBText text;
    // Goes to the working appearance's font.
    text.Font()->SetSize(16);
    // The component's colour goes into the brush, not the font.
    text.SetColor(clYellow);
    text.SetVisible(false); // the component's own setter tells the designer
    // No day was chosen, so this is whichever appearance the component starts working on.
    const tQxDateDrawingDayType *textAppearance = text.WorkingAppearance();
    // The font size reached the working appearance.
    EXPECT_EQ(textAppearance->Font()->Size(), 16);
    // The component's colour reached the brush.
    EXPECT_EQ(textAppearance->Brush()->Color(), clYellow);
    // The hidden component hid the appearance.
    EXPECT_FALSE(textAppearance->IsVisible());
    EXPECT_EQ(textAppearance->Pen()->Color(), clBlack); // text has no pen

    // A graphic component, unlike text, has a pen and a brush of its own.
    TQxCalendarLine line;
    // The working day type is left at its start value, which the checks below show is in-month.
    line.SetWorkingDay(wdFriday);
    line.Pen()->SetColor(clBlue); // a graphic's pen tells the designer of its change itself
    line.Brush()->SetColor(clAqua);
    // The pen colour reached Friday/in without a PropertyChange call.
    EXPECT_EQ(line.Attributes()->Friday()->InMonth()->Pen()->Color(), clBlue);
    // So did the brush colour.
    EXPECT_EQ(line.Attributes()->Friday()->InMonth()->Brush()->Color(), clAqua);
    // Sunday keeps the default black, so only the working appearance was written.
    EXPECT_EQ(line.Attributes()->Sunday()->InMonth()->Pen()->Color(), clBlack);
}

// Choosing the working day loads that appearance into the component's properties and writes
// nothing back.
TEST(CalendarComponentDesign, SwitchingWorkingDayShowsThatDayWithoutChangingAny)
{
    // Starts from default appearances.
    TQxCalendarCodedField field;
    // Set straight on the appearance, so the component itself knows nothing of it yet.
    field.Attributes()->Monday()->InMonth()->Font()->SetColor(clBlue);
    // Same for the brush, which comes back as the component's Color.
    field.Attributes()->Monday()->InMonth()->Brush()->SetColor(clSilver);

    // Loads Monday/in into the component's properties.
    field.SetWorkingDay(wdMonday);
    // The blue font now shows on the component.
    EXPECT_EQ(field.Font()->Color(), clBlue);
    // The brush colour comes back as the component's Color.
    EXPECT_EQ(field.Color(), clSilver);
    // Still only Monday/in is blue, so loading it spread nothing.
    EXPECT_EQ(appearancesWithFontColor(*field.Attributes(), clBlue), QStringList {"Monday/in"});

    // Monday/out still holds the defaults, so the font shown goes back to black.
    field.SetWorkingDayType(dtOutOfMonth);
    // The component now shows Monday/out's default font.
    EXPECT_EQ(field.Font()->Color(), clBlack);
    // Monday/in keeps its blue: switching away did not write the blue font over it.
    EXPECT_EQ(appearancesWithFontColor(*field.Attributes(), clBlue), QStringList {"Monday/in"});
}

// Changing the mode spreads the working appearance without waiting for an edit.
TEST(CalendarComponentDesign, SwitchingEditModeSpreadsTheWorkingAppearanceAtOnce)
{
    // Starts from default appearances.
    TQxCalendarDBCalc calc;
    // The working appearance becomes Wednesday/in; the day type is left at in-month.
    calc.SetWorkingDay(wdWednesday);
    // Changes only the component's own font until PropertyChange writes it.
    calc.Font()->SetColor(clRed);
    calc.PropertyChange();
    // Before the mode changes, only the working appearance holds the red font.
    EXPECT_EQ(appearancesWithFontColor(*calc.Attributes(), clRed), QStringList {"Wednesday/in"});

    // No PropertyChange here: setting the mode alone spreads Wednesday/in over Wednesday/out.
    calc.SetEditMode(emDaysDifferent);
    // Red is now on both halves of Wednesday.
    EXPECT_EQ(appearancesWithFontColor(*calc.Attributes(), clRed),
              (QStringList {"Wednesday/in", "Wednesday/out"}));

    // In a mode that ties days together, the working appearance shown next is spread over its mates.
    calc.Attributes()->Thursday()->InMonth()->Font()->SetColor(clGreen);
    // Loads Thursday/in, set green directly above, and spreads it over its mate Thursday/out, as
    // the mode is now emDaysDifferent.
    calc.SetWorkingDay(wdThursday);
    // Green is now on both halves of Thursday.
    EXPECT_EQ(appearancesWithFontColor(*calc.Attributes(), clGreen),
              (QStringList {"Thursday/in", "Thursday/out"}));
}

// ---------------------------------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------------------------------

TEST(CalendarComponentTemplate, KeepsChangedAppearancesAndTheCalendarSource)
{
    // Called before any component is built.
    ensureGuiTestApplication();
    // Stands at the top of the tree; the report is created under it.
    TComponent owner;
    // Names are set on each component so the written template can refer to them and FindComponent
    // can get them back.
    auto *report = new TppReport(&owner);
    report->SetName(QStringLiteral("Report"));
    // The calendar pipeline is created under the report.
    auto *calendar = new TQxCalendarPipeline(report);
    calendar->SetName(QStringLiteral("Calendar"));
    // The detail band that holds the shape.
    auto *detail = new TppDetailBand(report);
    detail->SetName(QStringLiteral("Detail"));
    // The shape lives on the detail band.
    auto *shape = new TQxCalendarShape(detail);
    shape->SetName(QStringLiteral("Cell"));
    // The shape's calendar source, which the template must keep and the read copy must point to
    // again.
    shape->SetCalendarPipeline(calendar);
    // The date field the shape reads.
    shape->SetCalendarDateField(QStringLiteral("Date"));
    // The in-month field; with the pipeline and the date field it leaves the shape configured.
    shape->SetInMonthField(QStringLiteral("In Month"));
    // The mode and working appearance are set while all appearances are still defaults, so any
    // spreading they cause changes nothing.
    shape->SetEditMode(emMonthsDifferent);
    // Kept by the template with the mode and day, as the reads below check.
    shape->SetWorkingDayType(dtOutOfMonth);
    // The working appearance is now Friday/out.
    shape->SetWorkingDay(wdFriday);
    // Set on the appearances directly, as a properties editor does, after the designer's own edits.
    shape->Attributes()->Monday()->OutOfMonth()->Font()->SetColor(clRed);
    // Saturday/out is hidden; Saturday/in stays visible.
    shape->Attributes()->Saturday()->OutOfMonth()->SetIsVisible(false);
    // Sunday/in's brush turns yellow.
    shape->Attributes()->Sunday()->InMonth()->Brush()->SetColor(clYellow);
    // Sunday/in's pen gets width 3; Sunday/out keeps width 1.
    shape->Attributes()->Sunday()->InMonth()->Pen()->SetWidth(3);

    // The template is text of "path = value" lines.
    const QString text = ppWriteComponent(report);
    // On failure the whole template is printed for reading.
    EXPECT_TRUE(text.contains(QStringLiteral("Attributes.Monday.OutOfMonth.Font.Color = clRed")))
        << text.toStdString();
    // A hidden appearance is stored as False.
    EXPECT_TRUE(text.contains(QStringLiteral("Attributes.Saturday.OutOfMonth.IsVisible = False")));
    // What a new component holds is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("Attributes.Tuesday"))) << text.toStdString();

    // The read tree is owned here and freed at the end of the test.
    std::unique_ptr<TComponent> read(ppReadComponent(text));
    // Found by the names set above, band first and shape second.
    auto *readShape = qobject_cast<TQxCalendarShape *>(
        read->FindComponent(QStringLiteral("Detail"))->FindComponent(QStringLiteral("Cell")));
    // ASSERT, because the checks below would otherwise go through a null pointer.
    ASSERT_NE(readShape, nullptr);
    // The read shape's appearances, checked against what was set before writing.
    const tQxDateDrawingAttributes &attributes = *readShape->Attributes();
    // Monday/out is the only red font.
    EXPECT_EQ(appearancesWithFontColor(attributes, clRed), QStringList {"Monday/out"});
    // Saturday/out came back hidden.
    EXPECT_FALSE(attributes.Saturday()->OutOfMonth()->IsVisible());
    // Saturday/in stayed visible.
    EXPECT_TRUE(attributes.Saturday()->InMonth()->IsVisible());
    // Sunday/in's brush came back yellow.
    EXPECT_EQ(attributes.Sunday()->InMonth()->Brush()->Color(), clYellow);
    // Sunday/in's pen width came back as 3.
    EXPECT_EQ(attributes.Sunday()->InMonth()->Pen()->Width(), 3);
    // Sunday/out kept width 1, so the Sunday/in values did not spread to it.
    EXPECT_EQ(attributes.Sunday()->OutOfMonth()->Pen()->Width(), 1);
    // The link points at the read copy's own pipeline, found by its name.
    EXPECT_EQ(readShape->CalendarPipeline(), read->FindComponent(QStringLiteral("Calendar")));
    // The date field came back.
    EXPECT_EQ(readShape->DateField(), "Date");
    // The in-month field came back.
    EXPECT_EQ(readShape->InMonthField(), "In Month");
    // The read shape is configured again.
    EXPECT_TRUE(readShape->CalendarConfigured());
    // The edit mode came back.
    EXPECT_EQ(readShape->EditMode(), emMonthsDifferent);
    // The working day came back.
    EXPECT_EQ(readShape->WorkingDay(), wdFriday);
    // The working day type came back.
    EXPECT_EQ(readShape->WorkingDayType(), dtOutOfMonth);
    // Reading is no edit: the mode did not spread anything over the other appearances.
    EXPECT_EQ(attributes.Monday()->InMonth()->Font()->Color(), clBlack);
    // Writing the read tree gives the same text, so a second save does not change the template.
    EXPECT_EQ(ppWriteComponent(read.get()), text);
}

// Deleting the pipeline clears the component's link to it.
TEST(CalendarComponentTemplate, AFreedPipelineLeavesTheComponentUnconfigured)
{
    // The calendar's owner; the text component is kept outside it.
    TComponent owner;
    // Made under an owner the text component does not share.
    auto *calendar = new TQxCalendarPipeline(&owner);
    TQxCalendarText text; // another owner: it learns of the removal by free notification
    // Links the text to the calendar.
    text.SetCalendarPipeline(calendar);
    text.SetCalendarDateField(QStringLiteral("Date"));
    text.SetInMonthField(QStringLiteral("In Month"));
    // The pipeline, the date field and the in-month field are all set here.
    EXPECT_TRUE(text.CalendarConfigured());
    // Frees the pipeline while the component still points to it.
    delete calendar;
    // The link was cleared rather than left pointing at freed memory.
    EXPECT_EQ(text.CalendarPipeline(), nullptr);
    // Without a pipeline the component is no longer configured.
    EXPECT_FALSE(text.CalendarConfigured());
}

// ---------------------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------------------

// How the pixels inside a printed word look.
struct InkCount
{
    // Pixels classed as red.
    int red = 0;
    // Pixels classed as mid grey.
    int grey = 0;
    // Pixels classed as near black.
    int black = 0;
    // Pixels classed as green.
    int green = 0;
};

// Counts pixels by colour class inside a box given in PDF points, on a page image rendered at
// pixelsPerInch.
InkCount inkIn(const QImage &page, const QRectF &boxPoints, double pixelsPerInch)
{
    // All counts start at zero.
    InkCount ink;
    // Points are 1/72 inch; at 288 pixels per inch the scale is 4, so a box from 10 to 20 points
    // covers pixels 40 to 80.
    const double scale = pixelsPerInch / 72.0;
    // Built from two corners, so the right and bottom edges belong to the box and are read by the
    // loops below.
    const QRect box(QPoint(int(boxPoints.left() * scale), int(boxPoints.top() * scale)),
                    QPoint(int(boxPoints.right() * scale), int(boxPoints.bottom() * scale)));
    // Rows from top to bottom, both ends included.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Columns from left to right, both ends included.
        for (int x = box.left(); x <= box.right(); ++x) {
            // The pixel's colour at this position.
            const QColor c = page.pixelColor(x, y);
            // The tests are tried in this order and a pixel counts once at most; white and mixed
            // edge pixels count nowhere. A pixel such as (128,128,128) counts as grey.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++ink.red;
            else if (c.green() > 100 && c.red() < 90 && c.blue() < 90)
                ++ink.green;
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++ink.black;
            else if (qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 && c.red() > 100
                     && c.red() < 170)
                ++ink.grey;
        }
    }
    // The counts for the whole box.
    return ink;
}

// November 2000 in a 7-column band filled across, one cell per record of the calendar, each cell
// printing its date as yyyy-mm-dd so every cell's text is its own.
class CalendarPrint : public PrintedReportTest
{
protected:
    // Widths are in thousandths of a millimetre, as the division by 1000 in the position checks
    // shows: 27 mm per column.
    static constexpr int columnWidthMMThou = 27 * mm;

    // Builds the shared report: the calendar pipeline, a 12 mm detail band and seven columns of 27
    // mm.
    void SetUp() override
    {
        // The base class set up first, so the report can be built under its owner.
        PrintedReportTest::SetUp();
        // Owned by the fixture's owner.
        report = new TppReport(&FOwner);
        // The calendar the report reads its records from.
        calendar = new TQxCalendarPipeline(&FOwner);
        calendar->SetName(QStringLiteral("Calendar"));
        // Only November 2000; the tests find the grid running from Sunday 2000-10-29 to Saturday
        // 2000-12-09, six rows of seven.
        calendar->SetFirstMonth(day(2000, 11, 1));
        calendar->SetLastMonth(day(2000, 11, 30));
        // Row-major order with seven columns makes each printed row one week, Sunday to Saturday.
        calendar->SetTraversalMethod(tmRowMajor);
        // Each record of the calendar prints one detail band.
        report->SetDataPipeline(calendar);
        // The band is 12 mm high.
        detail = addBand<TppDetailBand>(report, 12 * mm);
        // Filled across: seven cells to a row.
        detail->SetColumns(7);
        // Seven columns of 27 mm, the width the position checks use.
        detail->SetColumnWidth(columnWidthMMThou);
    }

    // Places the component inside its cell and links it to the calendar's date and in-month
    // fields, which leaves it configured.
    template<typename Component> Component *addCalendarComponent(TppDataPipeline *pipeline)
    {
        // Created under the detail band, so it prints in every cell.
        auto *component = new Component(detail);
        // Inset 1 mm from the cell's left and top, 2 mm narrower than the column so it stays
        // inside its cell, and 6 mm high.
        component->SetBoundsMMThou(1 * mm, 1 * mm, columnWidthMMThou - 2 * mm, 6 * mm);
        // The calendar source is passed in, so a test can use another pipeline.
        component->SetCalendarPipeline(pipeline);
        // The field the calendar date is read from.
        component->SetCalendarDateField(QStringLiteral("Date"));
        // The field that says whether a date lies in the month.
        component->SetInMonthField(QStringLiteral("In Month"));
        // Returned so the test can set its appearances.
        return component;
    }

    // A date text whose every appearance has an 8 point font; LoadAttributes then loads the
    // working appearance, changed directly above, into the component.
    TQxCalendarDBText *addDateText(TppDataPipeline *pipeline)
    {
        // Placed and linked like every calendar component.
        auto *text = addCalendarComponent<TQxCalendarDBText>(pipeline);
        // The text shows a field of the same pipeline.
        text->SetDataPipeline(pipeline);
        // The date of each cell is what is printed.
        text->SetDataField(QStringLiteral("Date"));
        // Every cell's text is its own date, which lets a test find one cell by its word.
        text->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        // Set directly on the appearances, so the component itself is not told of it.
        for (tQxDateDrawingDayType *appearance : allAppearances(*text->Attributes()))
            appearance->Font()->SetSize(8);
        // Loads the working appearance into the component's own properties.
        text->LoadAttributes();
        // Returned so the test can change its appearances.
        return text;
    }

    // EXPECT rather than ASSERT: a missing word leaves an empty box, counts of zero, and failing
    // count checks in the caller.
    InkCount inkOf(const PrintedPdf &pdf, const QString &word)
    {
        // The box of the word on page 1, in points.
        const QRectF box = pdf.wordBox(1, word);
        EXPECT_FALSE(box.isNull()) << word.toStdString() << " is not on the page";
        // Renders page 1 and counts the ink inside that box.
        return inkIn(pdf.image(1, pixelsPerInch), box, pixelsPerInch);
    }

    // 288 pixels per inch, 4 pixels per point, enough pixels inside an 8 point word for thresholds
    // of 20.
    static constexpr double pixelsPerInch = 288;
    // Created in SetUp.
    TppReport *report = nullptr;
    // The calendar pipeline set up by SetUp.
    TQxCalendarPipeline *calendar = nullptr;
    // The band the calendar components are placed on.
    TppDetailBand *detail = nullptr;
};

// Colour follows each cell's own day: the working appearance is Monday/in, so the component itself
// is black, yet in-month Sundays print red.
TEST_F(CalendarPrint, SundaysOfTheMonthPrintRedAndEveryOtherCellBlack)
{
    // Linked to the calendar pipeline.
    TQxCalendarDBText *text = addDateText(calendar);
    // Only Sunday/in is red.
    text->Attributes()->Sunday()->InMonth()->Font()->SetColor(clRed);
    // The working appearance is Monday/in, so the component's own font stays black.
    text->SetWorkingDay(wdMonday);

    // Prints the report to a PDF to read back.
    const PrintedPdf pdf = print(report);
    // The four Sundays of November 2000.
    for (const char *sunday : {"2000-11-05", "2000-11-12", "2000-11-19", "2000-11-26"}) {
        // The ink inside this Sunday's word.
        const InkCount ink = inkOf(pdf, QString::fromLatin1(sunday));
        // More than 20 red pixels and none black: the whole word is red, not just some of its
        // edges.
        EXPECT_GT(ink.red, 20) << sunday;
        EXPECT_EQ(ink.black, 0) << sunday;
    }
    // Sundays outside the month, and days of the week of the month.
    for (const char *other : {"2000-10-29", "2000-12-03", "2000-11-06", "2000-11-25"}) {
        // The ink inside this cell's word.
        const InkCount ink = inkOf(pdf, QString::fromLatin1(other));
        // These words print black.
        EXPECT_GT(ink.black, 20) << other;
        // Not one red pixel in them.
        EXPECT_EQ(ink.red, 0) << other;
    }
    // The first of the month, a Wednesday, sits in the fourth column of the first row.
    const QRectF first = pdf.wordBox(1, QStringLiteral("2000-11-01"));
    // The box of the row's first cell.
    const QRectF rowStart = pdf.wordBox(1, QStringLiteral("2000-10-29"));
    // Three columns of 27 mm are 81 mm, about 229.6 points, allowed to be off by one point.
    EXPECT_NEAR(first.left() - rowStart.left(), 3 * columnWidthMMThou / 1000.0 * 72 / 25.4, 1.0);
    // The same row, so both words start at the same height, within half a point.
    EXPECT_NEAR(first.top(), rowStart.top(), 0.5);
}

// The same colouring must come out when the cells come through a data set and a database pipeline.
TEST_F(CalendarPrint, OutOfMonthDaysFollowTheDataSetsNullInMonthToo)
{
    // Through the calendar data set and a database pipeline, where a false "In Month" reads as null.
    auto *dataSet = new TQxCalendarDataSet(&FOwner);
    // The same month as the calendar pipeline.
    dataSet->SetFirstMonth(day(2000, 11, 1));
    dataSet->SetLastMonth(day(2000, 11, 30));
    // Row-major again, so rows are weeks.
    dataSet->SetTraversalMethod(tmRowMajor);
    // Links the data set to the database pipeline.
    auto *source = new TDataSource(&FOwner);
    source->SetDataSet(dataSet);
    // The database pipeline the report reads through.
    auto *pipeline = new TppDBPipeline(&FOwner);
    // Named so it can be told apart from the calendar pipeline.
    pipeline->SetName(QStringLiteral("Cells"));
    pipeline->SetDataSource(source);
    // Replaces the calendar pipeline that SetUp set.
    report->SetDataPipeline(pipeline);

    // The text's date and in-month fields are read from the database pipeline.
    TQxCalendarDBText *text = addDateText(pipeline);
    // Every out-of-month appearance is grey; in-month ones stay black.
    for (const tQxCalendarWeekDays weekDay : weekDays)
        text->Attributes()->GetDay(weekDay)->OutOfMonth()->Font()->SetColor(clGray);

    // Prints the report to a PDF to read back.
    const PrintedPdf pdf = print(report);
    // Cells from the leading row, 2000-10-29 and 2000-10-31, and the trailing rows, 2000-12-01 and
    // 2000-12-09, all outside the month.
    for (const char *outside : {"2000-10-29", "2000-10-31", "2000-12-01", "2000-12-09"}) {
        // The ink inside this outside day's word.
        const InkCount ink = inkOf(pdf, QString::fromLatin1(outside));
        // These words print grey.
        EXPECT_GT(ink.grey, 20) << outside;
        // Not one black pixel in them.
        EXPECT_EQ(ink.black, 0) << outside;
    }
    // The first and last days of the month still print black.
    for (const char *inside : {"2000-11-01", "2000-11-30"})
        EXPECT_GT(inkOf(pdf, QString::fromLatin1(inside)).black, 20) << inside;
}

// A hidden appearance removes the component from that cell, for the text and for a filled shape
// below it.
TEST_F(CalendarPrint, HiddenCellsPrintNeitherTextNorShape)
{
    // The date text is linked to the calendar pipeline.
    TQxCalendarDBText *text = addDateText(calendar);
    // Hides the text on out-of-month Saturdays, 2000-12-02 and 2000-12-09.
    text->Attributes()->Saturday()->OutOfMonth()->SetIsVisible(false);
    // A second component in the same cell.
    auto *shape = addCalendarComponent<TQxCalendarShape>(calendar);
    // Placed 7 mm from the cell's top, below the 6 mm text area, and 4 mm high.
    shape->SetBoundsMMThou(1 * mm, 7 * mm, columnWidthMMThou - 2 * mm, 4 * mm);
    // Every shape appearance is filled green.
    for (tQxDateDrawingDayType *appearance : allAppearances(*shape->Attributes()))
        appearance->Brush()->SetColor(clGreen);
    // Hides the shape on the same Saturdays as the text.
    shape->Attributes()->Saturday()->OutOfMonth()->SetIsVisible(false);
    // Loads the working appearance into the shape after the direct edits.
    shape->LoadAttributes();

    // Prints the report to a PDF to read back.
    const PrintedPdf pdf = print(report);
    // All words on page 1.
    const QString printed = pdf.text(1);
    // An out-of-month Saturday, which is hidden.
    EXPECT_FALSE(printed.contains(QStringLiteral("2000-12-02")));
    // The other out-of-month Saturday.
    EXPECT_FALSE(printed.contains(QStringLiteral("2000-12-09")));
    EXPECT_TRUE(printed.contains(QStringLiteral("2000-11-04"))); // a Saturday of the month
    EXPECT_TRUE(printed.contains(QStringLiteral("2000-12-08"))); // the Friday before the hidden cell

    // Below each cell's date lies its shape: green, except in the hidden Saturday cells.
    const QImage page = pdf.image(1, pixelsPerInch);
    // Moves a date's box down 5 mm, about 14.2 points, into the shape's area of the same cell, and
    // counts green pixels there.
    const auto shapeBelow = [&](const QRectF &dateBox) {
        // Counts only the green pixels.
        return inkIn(page, dateBox.translated(0, 5 * 72 / 25.4), pixelsPerInch).green;
    };
    // The box of the Friday next to the last hidden Saturday.
    const QRectF friday = pdf.wordBox(1, QStringLiteral("2000-12-08"));
    // The Friday cell has its green shape.
    EXPECT_GT(shapeBelow(friday), 100);
    // The Saturday of the month has its green shape.
    EXPECT_GT(shapeBelow(pdf.wordBox(1, QStringLiteral("2000-11-04"))), 100);
    // One column, 27 mm or about 76.5 points, right of Friday 2000-12-08 lies Saturday 2000-12-09;
    // there the hidden Saturday's word is gone, so its place is found from Friday's, and its shape
    // must show no green at all.
    EXPECT_EQ(shapeBelow(friday.translated(columnWidthMMThou / 1000.0 * 72 / 25.4, 0)), 0);
}

// A component that is hidden in its working appearance still prints in the cells whose own
// appearance is visible.
TEST_F(CalendarPrint, AHiddenWorkingAppearanceStillPrintsTheDaysThatShow)
{
    // Only Sundays of the month show; the designer works on a Monday, which is hidden.
    TQxCalendarDBText *text = addDateText(calendar);
    // All fourteen appearances hidden.
    for (tQxDateDrawingDayType *appearance : allAppearances(*text->Attributes()))
        appearance->SetIsVisible(false);
    // Only the month's Sundays show again.
    text->Attributes()->Sunday()->InMonth()->SetIsVisible(true);
    // The working appearance, Monday/in, stays hidden.
    text->SetWorkingDay(wdMonday);
    // Loads the hidden working appearance, which hides the component itself.
    text->LoadAttributes();
    // ASSERT, because the test means nothing unless the component itself starts hidden.
    ASSERT_FALSE(text->Visible());

    // All words on page 1.
    const QString printed = print(report).text(1);
    // Each Sunday of the month printed.
    for (const char *sunday : {"2000-11-05", "2000-11-12", "2000-11-19", "2000-11-26"})
        EXPECT_TRUE(printed.contains(QLatin1String(sunday))) << sunday;
    // Outside Sundays and weekdays of the month did not.
    for (const char *other : {"2000-10-29", "2000-11-06", "2000-11-25", "2000-12-03"})
        EXPECT_FALSE(printed.contains(QLatin1String(other))) << other;
    EXPECT_FALSE(text->Visible()); // the working appearance again
}

// Printing applies each cell's appearance for a while, then puts the working one back and writes
// nothing into the stored appearances.
TEST_F(CalendarPrint, PrintingLeavesTheWorkingAppearanceAndTheStoredOnesAsTheyWere)
{
    // A plain text component, linked to the calendar pipeline.
    auto *text = addCalendarComponent<TQxCalendarText>(calendar);
    // The same word in every cell, so its count on the page equals the number of cells printed.
    text->SetCaption(QStringLiteral("Cell"));
    // The working appearance is Monday/in.
    text->SetWorkingDay(wdMonday);
    text->SetEditMode(emAllSame); // any write-back during the print would reach all fourteen
    // Sunday/in is red.
    text->Attributes()->Sunday()->InMonth()->Font()->SetColor(clRed);
    // Saturday/out is blue.
    text->Attributes()->Saturday()->OutOfMonth()->Font()->SetColor(clBlue);
    // The last cell printed, 2000-12-09, is an out-of-month Saturday: it hides the text.
    text->Attributes()->Saturday()->OutOfMonth()->SetIsVisible(false);
    // The working appearance, Monday/in, is visible, so the component starts visible.
    ASSERT_TRUE(text->Visible());

    // Prints the report to a PDF to read back.
    const PrintedPdf pdf = print(report);
    // Six weeks of seven cells; the hidden ones are 2000-12-02 and 2000-12-09.
    EXPECT_EQ(pdf.text(1).count(QStringLiteral("Cell")), 42 - 2); // two out-of-month Saturdays hidden

    // No cell's appearance is still applied.
    EXPECT_FALSE(text->AttributesOverridden());
    // The component is visible again, as in Monday/in.
    EXPECT_TRUE(text->Visible());
    // Black is Monday/in's font, not the blue of the last cell or the red of a Sunday.
    EXPECT_EQ(text->Font()->Color(), clBlack);
    // The red font stayed on Sunday/in alone.
    EXPECT_EQ(appearancesWithFontColor(*text->Attributes(), clRed), QStringList {"Sunday/in"});
    // The blue font stayed on Saturday/out alone.
    EXPECT_EQ(appearancesWithFontColor(*text->Attributes(), clBlue), QStringList {"Saturday/out"});
    // Saturday/out stays hidden.
    EXPECT_FALSE(text->Attributes()->Saturday()->OutOfMonth()->IsVisible());
    // Friday/out stays visible.
    EXPECT_TRUE(text->Attributes()->Friday()->OutOfMonth()->IsVisible());
}

// Without an in-month field there is no per-cell appearance, so every cell prints with the
// component's own look.
TEST_F(CalendarPrint, WithoutAnInMonthFieldEveryCellPrintsWithTheComponentsOwnAppearance)
{
    // Linked to the calendar pipeline.
    TQxCalendarDBText *text = addDateText(calendar);
    // Sunday/in is red, as in the Sunday test.
    text->Attributes()->Sunday()->InMonth()->Font()->SetColor(clRed);
    // The working appearance, Monday/in, is black.
    text->SetWorkingDay(wdMonday);
    // Clearing the in-month field leaves the component unconfigured.
    text->SetInMonthField(QString());
    // No in-month field, so not configured.
    EXPECT_FALSE(text->CalendarConfigured());

    // Prints the report to a PDF to read back.
    const PrintedPdf pdf = print(report);
    // A Sunday of the month, red in the Sunday test.
    const InkCount sunday = inkOf(pdf, QStringLiteral("2000-11-05"));
    // No red: the Sunday appearance was not used.
    EXPECT_EQ(sunday.red, 0);
    // Black, the working appearance's font.
    EXPECT_GT(sunday.black, 20);
}

// After a print step has applied a cell's look, painting in the designer brings back the working
// appearance without writing the cell's look into it.
TEST_F(CalendarPrint, TheDesignerPaintsTheWorkingAppearanceAfterAPrintStep)
{
    // A shape, which has a pen of its own.
    auto *shape = addCalendarComponent<TQxCalendarShape>(calendar);
    // Only Sunday/out's pen is red.
    shape->Attributes()->Sunday()->OutOfMonth()->Pen()->SetColor(clRed);
    // The working appearance is Tuesday/in.
    shape->SetWorkingDay(wdTuesday);

    // Opening places the calendar on its first record.
    calendar->Open(); // on 2000-10-29, a Sunday outside the month
    // Applies the Sunday/out appearance of that record.
    shape->BeforePrint();
    // The red pen is Sunday/out's.
    EXPECT_EQ(shape->Pen()->Color(), clRed);
    // A cell's appearance is now applied.
    EXPECT_TRUE(shape->AttributesOverridden());

    // Not filled first; the test reads only the shape's properties, never the canvas pixels.
    QImage canvas(200, 100, QImage::Format_ARGB32);
    // The painter draws on the canvas.
    QPainter painter(&canvas);
    // Painting in the designer restores the working appearance.
    shape->PaintDesignControl(painter);
    // Back to Tuesday/in's black pen.
    EXPECT_EQ(shape->Pen()->Color(), clBlack);
    // No cell's appearance is applied any more.
    EXPECT_FALSE(shape->AttributesOverridden());
    // The red pen was not written into Tuesday/in.
    EXPECT_EQ(shape->Attributes()->Tuesday()->InMonth()->Pen()->Color(), clBlack);
}

// A null date gives the print step no weekday, so it throws instead of choosing an appearance.
TEST_F(CalendarPrint, ADateThatIsNotADateStopsThePrintStep)
{
    // "Visible Date" is null outside the month unless non-month days show: no weekday to take.
    TQxCalendarDBText *text = addDateText(calendar);
    // Reads "Visible Date" in place of "Date".
    text->SetCalendarDateField(QStringLiteral("Visible Date"));
    // The first record lies outside the month, where "Visible Date" is null.
    calendar->Open(); // on 2000-10-29, outside the month
    // The print step throws on this record.
    EXPECT_THROW(text->BeforePrint(), Exception);
}

} // namespace
