// tests/editors/CalendarEditorsTest.cpp — the calendar components' editors opened from the designer on a
// one-month calendar: the calendar data page, the tabs that choose which of the fourteen appearances the
// controls edit, the edit mode deciding which others follow, and the saved design printing them.
#include "Source/calendar/VandrelCalendarControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelCalendarPropertiesForms.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/Screenshots.h"

#include <QTabBar>

using namespace VandrelEnums;
using namespace ppColors;

namespace {

using namespace editortest;

// September 2026 (its first day is serial 46266), days of other months shown.
const char *const calendarData = R"(  object Calendar: TQxCalendarPipeline
    FirstMonth = 46266
    LastMonth = 46266
    TraversalMethod = tmRowMajor
    ShowNonMonthDays = True
  end
)";

// There is one component of each calendar class, placed at different Left values so they lie side
// by side in the detail band. Only DayNumber is bound to a field, showing the visible date as its
// day number in bold size 20.
const char *const calendarComponents = R"(      object DayNumber: TQxCalendarDBText
        Left = 2000
        Top = 1000
        Width = 30000
        Height = 9000
        DataPipeline = Calendar
        DataField = 'Visible Date'
        DisplayFormat = 'd'
        Font.Size = 20
        Font.Style = [fsBold]
      end
      object Caption: TQxCalendarText
        Left = 40000
        Top = 1000
        Width = 30000
        Height = 5000
        Caption = 'Day'
      end
      object Weekday: TQxCalendarCodedField
        Left = 75000
        Top = 1000
        Width = 30000
        Height = 5000
      end
      object DayCount: TQxCalendarDBCalc
        Left = 110000
        Top = 1000
        Width = 20000
        Height = 5000
      end
      object CellBox: TQxCalendarShape
        Left = 135000
        Top = 1000
        Width = 20000
        Height = 9000
      end
      object Rule: TQxCalendarLine
        Left = 160000
        Top = 1000
        Width = 20000
        Height = 9000
      end
)";

// Each test opens the one-month calendar, opens one component's editor and drives its controls
// with the mouse. It then checks the component, and in one test the saved and printed design.
class CalendarEditorsTest : public EditorInDesignerTest
{
protected:
    // The calendar data, the name of the pipeline the detail band is given, and the six components
    // are handed over as text in the design file's own format.
    void openCalendar()
    {
        openDetailOver(QString::fromLatin1(calendarData), QStringLiteral("Calendar"),
                       QString::fromLatin1(calendarComponents));
    }

    // The captions are read in tab order, so comparing them with a list also checks the order of
    // the pages.
    static QStringList tabTitles(QWidget *editor)
    {
        auto *pages = control<QTabWidget>(editor, "PageControl");
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles.append(pages->tabText(i));
        return titles;
    }

    // These are the combo box's item texts in order, including items that are not currently shown.
    static QStringList entries(QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }

    // Clicks the tab with that caption.
    static void clickTab(QTabBar *tabs, const QString &caption)
    {
        // The click lands on the centre of the tab's rectangle, as a user's would, and then the
        // tab must have become current. The ASSERT and FAIL stop only this helper, so the calling
        // test goes on, with the failure recorded.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        }
        FAIL() << "no tab " << caption.toStdString();
    }

    // This is true only when the Properties list has an item whose caption matches exactly.
    static bool listsSwitch(QWidget *editor, const QString &caption)
    {
        return !control<QListWidget>(editor, "Properties")->findItems(caption, Qt::MatchExactly).isEmpty();
    }
};

// Counts the pixels of a page that are clearly red.
int redPixels(const QImage &page)
{
    // A pixel counts as red when its red is above 180 and its green and blue are both below 80.
    // Each test gives 0 or 1, so the sum is the number of such pixels.
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    }
    return red;
}

// Every calendar class is checked against its expected pages and the caption of its visibility
// box. The text and calc editors show "Visible"; the other four show "Enabled".
TEST_F(CalendarEditorsTest, EachCalendarComponentOpensItsOwnEditorWithTheCalendarPages)
{
    openCalendar();
    const QString general = QStringLiteral("General"), position = QStringLiteral("Position"),
                  data = QStringLiteral("Calendar Data"), appearance = QStringLiteral("Appearance");
    const QStringList textPages {general, position, data, appearance};
    const QStringList dataPages {general, position, QStringLiteral("Field Format"), data, appearance};
    const QStringList codedPages {general, position, QStringLiteral("Code Values"), data, appearance};
    const QStringList linePages {general, position, data, QStringLiteral("Pen")};

    // The lambda is generic so that it takes each editor class. It closes the editor and runs
    // deferred deletes before returning, so the next editor opens with no earlier one left.
    auto check = [&](auto *editor, const QStringList &pages, const char *visibility) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(tabTitles(editor), pages);
        EXPECT_EQ(control<QCheckBox>(editor, "isVisible")->text(), QLatin1String(visibility));
        // Visibility belongs to each appearance, not to the switches.
        EXPECT_FALSE(listsSwitch(editor, QStringLiteral("Visible")));
        saveScreenshot(editor,
                       QStringLiteral("calendar-") + QString::fromLatin1(editor->metaObject()->className()));
        editor->close();
        runDeferredDeletes();
    };
    check(openProperties<TVandrelCalendarTextProperties>(component<TQxCalendarText>("Caption")), textPages,
          "Visible");
    check(openProperties<TVandrelCalendarDBTextProperties>(component<TQxCalendarDBText>("DayNumber")),
          dataPages, "Enabled");
    check(openProperties<TVandrelCalendarCodedFieldProperties>(component<TQxCalendarCodedField>("Weekday")),
          codedPages, "Enabled");
    check(openProperties<TVandrelCalendarDBCalcProperties>(component<TQxCalendarDBCalc>("DayCount")),
          dataPages, "Visible");
    check(openProperties<TVandrelCalendarShapeProperties>(component<TQxCalendarShape>("CellBox")), textPages,
          "Enabled");
    check(openProperties<TVandrelCalendarLineProperties>(component<TQxCalendarLine>("Rule")), linePages,
          "Enabled");

    // A component of the twin's class that is no calendar component is refused.
    auto *plain = new TQxText(report()->FindComponent(QStringLiteral("Detail")));
    // The plain text component belongs to the report's detail band, but the calendar text editor
    // refuses it in its constructor with the same message it gives for a missing control.
    EXPECT_EQ(errorOf([&] { TVandrelCalendarTextProperties editor(nullptr, plain); }),
              QStringLiteral("ERROR: A control to edit is required"));
    // The test made this component itself, so it deletes it here.
    delete plain;
}

// The data page binds the day number to the calendar, and the appearance page makes one weekday's
// in-month days red and hides its out-of-month days. Saving and printing then shows both in the
// file and on the page.
TEST_F(CalendarEditorsTest, TheTabsChooseTheAppearanceEditedAndTheSavedCalendarPrintsIt)
{
    openCalendar();
    auto *day = component<TQxCalendarDBText>("DayNumber");
    auto *editor = openProperties<TVandrelCalendarDBTextProperties>(day);
    ASSERT_NE(editor, nullptr);

    // The calendar's source: date fields in one list, truth values and whole numbers in the other.
    showPage(editor, "tsCalendarData");
    // Choosing the pipeline by its name in the list sets the component's pipeline to the report's
    // one, which is the calendar.
    chooseWithMouse(control<QComboBox>(editor, "CalendarPipeline"), QStringLiteral("Calendar"));
    EXPECT_EQ(day->CalendarPipeline(), report()->DataPipeline());
    auto *dates = control<QComboBox>(editor, "DateField");
    auto *inMonth = control<QComboBox>(editor, "InMonthField");
    // Date fields are offered only in DateField. The flag and number fields are offered only in
    // InMonthField, as the check that "In Month" is missing from the dates shows.
    for (const char *date : {"Date", "First Of Month", "Last Of Month", "Visible Date"})
        EXPECT_TRUE(entries(dates).contains(QLatin1String(date))) << date;
    for (const char *flag : {"In Month", "Calendar Index"})
        EXPECT_TRUE(entries(inMonth).contains(QLatin1String(flag))) << flag;
    EXPECT_FALSE(entries(dates).contains(QStringLiteral("In Month")));
    chooseWithMouse(dates, QStringLiteral("Date"));
    chooseWithMouse(inMonth, QStringLiteral("In Month"));
    EXPECT_EQ(day->DateField(), QStringLiteral("Date"));
    EXPECT_EQ(day->InMonthField(), QStringLiteral("In Month"));
    // The component reports itself configured once its pipeline, date field and in-month field are
    // all set.
    EXPECT_TRUE(day->CalendarConfigured());
    saveScreenshot(editor, "calendar-dbtext-data");

    // All days different: red on Saturday in the month changes Saturday's appearance alone.
    showPage(editor, "tsAppearance");
    // With all days different, a change made on one day tab reaches only that day's appearance.
    chooseWithMouse(control<QComboBox>(editor, "EditMode"), QStringLiteral("All days different"));
    EXPECT_EQ(day->EditMode(), emAllDifferent);
    // Clicking a day tab sets the component's WorkingDay, which decides which appearance the
    // controls edit.
    clickTab(control<QTabBar>(editor, "DayTabs"), QStringLiteral("Saturday"));
    EXPECT_EQ(day->WorkingDay(), wdSaturday);
    chooseWithMouse(control<QComboBox>(editor, "FontColor"), QStringLiteral("Red"));
    // Each weekday holds two appearances, InMonth and OutOfMonth. The two checks after the red one
    // show that the change reached neither another day nor the same day's other appearance.
    tQxDateDrawingAttributes *attributes = day->Attributes();
    EXPECT_EQ(attributes->Saturday()->InMonth()->Font()->Color(), clRed);
    EXPECT_NE(attributes->Friday()->InMonth()->Font()->Color(), clRed);
    EXPECT_NE(attributes->Saturday()->OutOfMonth()->Font()->Color(), clRed);

    // Saturdays of other months are hidden: the box edits the chosen appearance only.
    clickTab(control<QTabBar>(editor, "MonthTabs"), QStringLiteral("Out Of Month"));
    // The month tab sets WorkingDayType the same way the day tab sets WorkingDay.
    EXPECT_EQ(day->WorkingDayType(), dtOutOfMonth);
    auto *visible = control<QCheckBox>(editor, "isVisible");
    EXPECT_TRUE(visible->isChecked());
    // The box was checked, so the click clears it, and only Saturday's out-of-month appearance
    // becomes hidden.
    clickButton(visible);
    EXPECT_FALSE(attributes->Saturday()->OutOfMonth()->IsVisible());
    EXPECT_TRUE(attributes->Saturday()->InMonth()->IsVisible());
    // Back on the month's Saturday the controls show its red again.
    clickTab(control<QTabBar>(editor, "MonthTabs"), QStringLiteral("In Month"));
    // Going back to the in-month tab reloads the controls from that appearance, so the colour box
    // shows the red set earlier.
    EXPECT_EQ(control<TQxColorCombo>(editor, "FontColor")->SelectedColor(), clRed);
    EXPECT_TRUE(visible->isChecked());
    saveScreenshot(editor, "calendar-dbtext-appearance");

    backToDesigner();
    const QImage page = saveAndPrintFirstPage(path("calendar.rtm"));
    ASSERT_FALSE(page.isNull());
    // Nothing else of the calendar is red: September's four Saturdays print their numbers in red.
    EXPECT_GT(redPixels(page), 100);
    const QString saved = QString::fromUtf8(fileBytes(path("calendar.rtm")));
    // Each setting made through the editor must appear in the saved file in the design format's
    // "name = value" form.
    for (const char *line : {"Attributes.Saturday.InMonth.Font.Color = clRed",
                             "Attributes.Saturday.OutOfMonth.IsVisible = False", "DateField = 'Date'",
                             "InMonthField = 'In Month'", "CalendarPipeline = Calendar"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
}

// The editor opens on the component's working appearance, here Friday's out-of-month days with
// size 17. With the mode set to all days the same, one colour choice reaches all fourteen
// appearances.
TEST_F(CalendarEditorsTest, TheEditorOpensOnTheWorkingAppearanceAndAllTheSameChangesAllFourteen)
{
    openCalendar();
    auto *day = component<TQxCalendarText>("Caption");
    ASSERT_NE(day, nullptr);
    day->Attributes()->Friday()->OutOfMonth()->Font()->SetSize(17);
    day->SetWorkingDayType(dtOutOfMonth);
    day->SetWorkingDay(wdFriday);
    auto *editor = openProperties<TVandrelCalendarTextProperties>(day);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    // The tab index is compared with the enum value, so the tabs must follow the enum's order.
    EXPECT_EQ(control<QTabBar>(editor, "MonthTabs")->currentIndex(), int(dtOutOfMonth));
    EXPECT_EQ(control<QTabBar>(editor, "DayTabs")->currentIndex(), int(wdFriday));
    EXPECT_EQ(control<QLineEdit>(editor, "FontSize")->text(), QStringLiteral("17"));

    chooseWithMouse(control<QComboBox>(editor, "EditMode"), QStringLiteral("All days the same"));
    chooseWithMouse(control<QComboBox>(editor, "FontColor"), QStringLiteral("Blue"));
    // The loop runs from wdSunday to wdSaturday inclusive, which is seven days with two
    // appearances each.
    for (int weekDay = wdSunday; weekDay <= wdSaturday; ++weekDay) {
        tQxDateDrawingDay *each = day->Attributes()->GetDay(tQxCalendarWeekDays(weekDay));
        EXPECT_EQ(each->InMonth()->Font()->Color(), clBlue) << weekDay;
        EXPECT_EQ(each->OutOfMonth()->Font()->Color(), clBlue) << weekDay;
    }
}

// The brush colour control also edits only the appearance chosen by the tabs: Sunday in month
// turns yellow, while Monday in month keeps its colour.
TEST_F(CalendarEditorsTest, TheShapesBrushInsideTheTabsEditsTheChosenAppearance)
{
    openCalendar();
    auto *box = component<TQxCalendarShape>("CellBox");
    auto *editor = openProperties<TVandrelCalendarShapeProperties>(box);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    clickTab(control<QTabBar>(editor, "DayTabs"), QStringLiteral("Sunday"));
    chooseWithMouse(control<QComboBox>(editor, "BrushColor"), QStringLiteral("Yellow"));
    EXPECT_EQ(box->Attributes()->Sunday()->InMonth()->Brush()->Color(), clYellow);
    EXPECT_NE(box->Attributes()->Monday()->InMonth()->Brush()->Color(), clYellow);
    saveScreenshot(editor, "calendar-shape-appearance");
}

} // namespace
