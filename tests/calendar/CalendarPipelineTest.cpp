// tests/calendar/CalendarPipelineTest.cpp — the calendar as a report pipeline: values worked out on
// reading, field descriptions, implicit opening, bookmarks and naming on every move.
#include "tests/calendar/CalendarTestSupport.h"

#include "Host/core/FormatSettings.h"
#include "Host/data/MemDataSet.h"

#include <gtest/gtest.h>

using namespace DataSetEnums;
using namespace TppFieldEnums;
using namespace VandrelEnums;
using namespace calendar_test;

namespace {

// Fixture: each test gets a fresh ExposedCalendarPipeline created with `owner` as its owner.
class CalendarPipeline : public ::testing::Test
{
protected:
    TComponent owner;
    ExposedCalendarPipeline *calendar = new ExposedCalendarPipeline(&owner);

    // This helper only configures the calendar. Reading a value is enough to open it, as
    // ReadingAClosedPipelineOpensIt shows.
    void setNovember2000(tQxCalendarTraversalMethod traversal)
    {
        calendar->SetFirstMonth(day(2000, 11, 1));
        calendar->SetLastMonth(day(2000, 11, 30));
        calendar->SetTraversalMethod(traversal);
    }

    // Field names are matched without regard to case, so the spelling in a call can differ from
    // the field's own.
    Variant value(const char *name) { return calendar->GetFieldValue(QString::fromLatin1(name)); }
};

// "Date" comes back as an Int32 day number, 36828 for 2000-10-29, while "First Of Month" is a
// DateTime. dayText reads both kinds.
TEST_F(CalendarPipeline, ReadsTheDateAsADayNumber)
{
    setNovember2000(tmRowMajor);
    const Variant date = value("Date");
    EXPECT_EQ(date.type(), TVarType::Int32);
    EXPECT_EQ(date.toInt32(), 36828); // 2000-10-29
    EXPECT_EQ(value("Calendar Index").toInt32(), 1);
    EXPECT_FALSE(value("In Month").toBool());

    // Three cells on from 10-29 is 2000-11-01, the first day inside the month.
    calendar->TraverseBy(3);
    EXPECT_EQ(dayText(value("Date")), "2000-11-01");
    EXPECT_TRUE(value("In Month").toBool());
    EXPECT_EQ(value("First Of Month").type(), TVarType::DateTime);
}

// Unlike the data set, the pipeline numbers cells in the order it visits them. In column order,
// positions 1 to 6 run down the Sunday column and 7 is the top of the Monday column.
TEST_F(CalendarPipeline, CalendarIndexCountsInTraversalOrder)
{
    setNovember2000(tmColumnMajor);
    const char *dates[]
        = {"2000-10-29", "2000-11-05", "2000-11-12", "2000-11-19", "2000-11-26", "2000-12-03", "2000-10-30"};
    calendar->Open();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(dayText(value("Date")), dates[i]) << i;
        EXPECT_EQ(value("Calendar Index").toInt32(), i + 1) << i;
        calendar->Next();
    }
}

// No traversal is set here. Two months of 42 cells give 84 records. The 43rd record starts
// December, so its index restarts at 1 and its bounds are December's.
TEST_F(CalendarPipeline, CalendarIndexRestartsWithEachMonth)
{
    calendar->SetFirstMonth(day(2000, 11, 1));
    calendar->SetLastMonth(day(2000, 12, 31));
    const auto records = readRecords(*calendar);
    ASSERT_EQ(records.size(), 84u);
    EXPECT_EQ(records[41].value("Calendar Index").toInt32(), 42);
    EXPECT_EQ(records[42].value("Calendar Index").toInt32(), 1);
    EXPECT_EQ(dayText(records[42].value("First Of Month")), "2000-12-01");
    EXPECT_EQ(dayText(records[42].value("Last Of Month")), "2000-12-31");
}

// In list order the pipeline treats each day as a month of its own. Both bounds equal the date,
// the day is always in its month, and the index is 0.
TEST_F(CalendarPipeline, ListOrderMakesEachDayItsOwnMonth)
{
    setNovember2000(tmList);
    const auto records = readRecords(*calendar);
    ASSERT_EQ(records.size(), 30u);
    for (const CalendarRecord &record : records) {
        const QString date = dayText(record.value("Date"));
        EXPECT_EQ(dayText(record.value("First Of Month")), date);
        EXPECT_EQ(dayText(record.value("Last Of Month")), date);
        EXPECT_TRUE(record.value("In Month").toBool()) << date.toStdString();
        EXPECT_EQ(record.value("Calendar Index").toInt32(), 0) << date.toStdString();
    }
}

// The pipeline is not reopened between the two reads. The setting takes effect at the next read of
// the value.
TEST_F(CalendarPipeline, VisibleDateFollowsShowNonMonthDaysAtEachRead)
{
    setNovember2000(tmRowMajor); // the first cell is 2000-10-29, outside the month
    EXPECT_TRUE(value("Visible Date").isNull());
    calendar->SetShowNonMonthDays(true);
    EXPECT_EQ(dayText(value("Visible Date")), "2000-10-29");
}

// Each case pins down the type, size, display width and alignment for one name. Mixed-case names
// resolve like the exact names. An unknown name, "Weekday", reports dtNotKnown with size 0 and
// width 12.
TEST_F(CalendarPipeline, DescribesItsFields)
{
    ScopedFormatSettings restore;
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    const struct
    {
        const char *name;
        TppDataType type;
        int size, displayWidth;
    } cases[] = {
        {"Date", dtDate, 8, 10},           {"visible date", dtDate, 8, 10},
        {"FIRST OF MONTH", dtDate, 8, 10}, {"Last Of Month", dtDate, 8, 10},
        {"Date Name", dtString, 0, 30},    {"Calendar Index", dtInteger, 4, 4},
        {"in month", dtBoolean, 1, 6},     {"Weekday", dtNotKnown, 0, 12},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(calendar->GetFieldDataType(name), c.type) << c.name;
        EXPECT_EQ(calendar->GetFieldSize(name), c.size) << c.name;
        EXPECT_EQ(calendar->GetFieldDisplayWidth(name), c.displayWidth) << c.name;
        EXPECT_EQ(calendar->GetFieldAlignment(name), taLeftJustify) << c.name;
    }
    QStringList names;
    // The names come back in record order with their own capitalisation.
    EXPECT_TRUE(calendar->GetFieldNames(names));
    EXPECT_EQ(names,
              (QStringList {"Date", "First Of Month", "Last Of Month", "Visible Date", "Date Name",
                            "Calendar Index", "In Month"}));
}

// The Title field has size 24, and "Date Name" reports 24 for both size and width. Naming a field
// the source lacks falls back to size 0 and width 30.
TEST_F(CalendarPipeline, DateNameTakesItsSizeFromTheNameSource)
{
    TMemDataSet names;
    names.AddField(QStringLiteral("Day"), ftDate);
    names.AddField(QStringLiteral("Title"), ftString, 24);
    names.Open();
    TDataSource source;
    source.SetDataSet(&names);
    calendar->SetDateNameSource(&source);
    calendar->SetDateNameField(QStringLiteral("Title"));
    EXPECT_EQ(calendar->GetFieldSize(QStringLiteral("Date Name")), 24);
    EXPECT_EQ(calendar->GetFieldDisplayWidth(QStringLiteral("Date Name")), 24);
    calendar->SetDateNameField(QStringLiteral("Missing"));
    EXPECT_EQ(calendar->GetFieldSize(QStringLiteral("Date Name")), 0);
    EXPECT_EQ(calendar->GetFieldDisplayWidth(QStringLiteral("Date Name")), 30);
    // The link is cleared here because `names` and `source` are locals that go out of scope before
    // the fixture's calendar is destroyed.
    calendar->SetDateNameSource(nullptr);
}

TEST_F(CalendarPipeline, NamesMatchWithoutRegardToCase)
{
    setNovember2000(tmRowMajor);
    // Five cells on from 10-29 is 2000-11-03.
    calendar->TraverseBy(5);
    EXPECT_EQ(value("in month").toBool(), value("In Month").toBool());
    EXPECT_EQ(dayText(value("DATE")), "2000-11-03");
    EXPECT_TRUE(value("Weekday").isNull());
}

// The first read of a closed pipeline opens it and fires OnOpen once, with the pipeline as sender.
// CloseDataSet fires OnClose on both calls, even though the pipeline is already closed for the
// second one.
TEST_F(CalendarPipeline, ReadingAClosedPipelineOpensIt)
{
    int opened = 0;
    int closed = 0;
    calendar->OnOpen = [&](QObject *sender) {
        EXPECT_EQ(sender, calendar);
        ++opened;
    };
    calendar->OnClose = [&](QObject *) { ++closed; };
    setNovember2000(tmRowMajor);
    EXPECT_FALSE(calendar->Active());
    EXPECT_EQ(dayText(value("Date")), "2000-10-29");
    EXPECT_TRUE(calendar->Active());
    EXPECT_EQ(opened, 1);
    calendar->CloseDataSet();
    calendar->CloseDataSet();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(calendar->Active());
}

// After nine Next calls the cursor is on index 9, the tenth cell. TraverseBy(32) then reaches
// index 41, the last of 42 cells. One more step sets EOF, and nothing can be read there.
TEST_F(CalendarPipeline, EndsAndBookmarks)
{
    int named = 0;
    calendar->GetDateName = [&](QObject *, TDateTime, bool, QString &) { ++named; };
    setNovember2000(tmRowMajor);
    calendar->Open();
    EXPECT_FALSE(calendar->CheckBOF());
    EXPECT_FALSE(calendar->CheckEOF());
    for (int i = 0; i < 9; ++i)
        calendar->Next();
    const TppBookmark tenth = calendar->GetBookmark();
    calendar->TraverseBy(32);
    EXPECT_FALSE(calendar->CheckEOF()); // on the last record
    calendar->TraverseBy(1);
    EXPECT_TRUE(calendar->CheckEOF());
    EXPECT_TRUE(value("Date").isNull()); // past the end there is no record to read

    const int namedBefore = named;
    // Returning to the bookmark lands on 2000-11-07 at index 9. It names that day exactly once.
    calendar->GotoBookmark(tenth);
    EXPECT_EQ(dayText(value("Date")), "2000-11-07");
    EXPECT_EQ(calendar->RecordIndex(), 9);
    EXPECT_EQ(named, namedBefore + 1); // every move onto a record names its day
}

// The pipeline names the day at every move, including revisits, and only for the cell it lands on.
// Trace: Open asks for 10-29 (call 1), +3 asks for 11-01 ("Day 2"), -3 asks for 10-29 again (out
// of month, so unnamed), and +3 asks for 11-01 ("Day 4").
TEST_F(CalendarPipeline, NamesTheDayAtEveryMove)
{
    QStringList asked;
    calendar->GetDateName = [&](QObject *, TDateTime aDate, bool inMonth, QString &name) {
        asked.append(dayText(aDate));
        if (inMonth)
            name = QStringLiteral("Day %1").arg(asked.size());
    };
    setNovember2000(tmRowMajor);
    calendar->Open();
    calendar->TraverseBy(3);
    EXPECT_EQ(value("Date Name").toString(), "Day 2");
    calendar->TraverseBy(-3);
    calendar->TraverseBy(3);
    EXPECT_EQ(value("Date Name").toString(), "Day 4");
    EXPECT_EQ(asked, (QStringList {"2000-10-29", "2000-11-01", "2000-10-29", "2000-11-01"}));
}

// The new traversal is accepted while open, but the current grid stays in use. After 41 steps the
// cursor is on the last row-order cell, 12-09, with index 42, outside the month. Only after Close
// does a new read produce the 30 list records.
TEST_F(CalendarPipeline, TraversalChangedWhileOpenWaitsForTheNextOpening)
{
    setNovember2000(tmRowMajor);
    calendar->Open();
    calendar->TraverseBy(41);
    calendar->SetTraversalMethod(tmList); // accepted, unlike in the data set
    EXPECT_EQ(dayText(value("Date")), "2000-12-09");
    EXPECT_EQ(value("Calendar Index").toInt32(), 42);
    EXPECT_FALSE(value("In Month").toBool());
    calendar->Close();
    EXPECT_EQ(readRecords(*calendar).size(), 30u);
}

// Asking for any field as a picture throws "This operation is not supported".
TEST_F(CalendarPipeline, HasNoPictures)
{
    try {
        calendar->GetFieldAsPicture(QStringLiteral("Date"));
        ADD_FAILURE() << "a picture was read";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("This operation is not supported"));
    }
}

} // namespace
