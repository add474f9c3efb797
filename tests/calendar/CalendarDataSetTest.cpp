// tests/calendar/CalendarDataSetTest.cpp — the calendar as a read-only data set: its fields, what it
// refuses, when it names days, bookmarks, templates and master-detail links on "Date".
#include "tests/calendar/CalendarTestSupport.h"

#include "Host/data/DBPipeline.h"
#include "Host/data/MemDataSet.h"
#include "Host/template/Template.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DataSetEnums;
using namespace VandrelEnums;
using namespace calendar_test;

namespace {

// Fixture: each test builds a fresh calendar data set created with `owner` as its owner, and the
// test body never deletes it. A new calendar holds the current month, so tests that need fixed
// dates set the range first.
class CalendarDataSet : public ::testing::Test
{
protected:
    TComponent owner;
    TQxCalendarDataSet *calendar = new TQxCalendarDataSet(&owner);

    // The range and traversal are set before Open because this data set refuses a traversal change
    // while it is open. The month setters are guarded the same way.
    void openNovember2000(tQxCalendarTraversalMethod traversal)
    {
        calendar->SetFirstMonth(day(2000, 11, 1));
        calendar->SetLastMonth(day(2000, 11, 30));
        calendar->SetTraversalMethod(traversal);
        calendar->Open();
    }

    // Field names must match the names the calendar gave its fields when it opened. With a
    // translation installed, the Date field can carry another name.
    TField *field(const char *name) const { return calendar->FieldByName(QString::fromLatin1(name)); }
};

// The fields are defined even on an open calendar with the default range. Only "Date Name" has a
// size, and that size (60) is the limit that KeepsSixtyCharactersOfAName checks.
TEST_F(CalendarDataSet, OffersSevenFieldsInRecordOrder)
{
    calendar->Open();
    const struct
    {
        const char *name;
        TFieldType type;
        int size;
    } expected[] = {
        {"Date", ftDate, 0},
        {"First Of Month", ftDate, 0},
        {"Last Of Month", ftDate, 0},
        {"Visible Date", ftDate, 0},
        {"Date Name", ftString, 60},
        {"In Month", ftBoolean, 0},
        {"Calendar Index", ftInteger, 0},
    };
    // ASSERT stops the test here, so the loop below never indexes past the field count.
    ASSERT_EQ(calendar->FieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(calendar->Fields(i)->FieldName(), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(calendar->Fields(i)->DataType(), expected[i].type) << i;
        EXPECT_EQ(calendar->Fields(i)->Size(), expected[i].size) << i;
    }
}

// 1 November 2000 is a Wednesday, and by default the grid starts on a Sunday. The first of the 42
// cells (six weeks of seven) is therefore 2000-10-29, three cells before the month begins.
TEST_F(CalendarDataSet, OpensOnTheFirstCellOfNovember2000)
{
    openNovember2000(tmRowMajor);
    EXPECT_EQ(calendar->RecordCount(), 42);
    calendar->First();
    EXPECT_EQ(calendar->RecNo(), 1);
    EXPECT_EQ(dayText(field("Date")->Value()), "2000-10-29");
    // From record 1, MoveBy(3) lands on record 4, which is 2000-11-01, the first cell inside the
    // month. In row order its index is 4.
    calendar->MoveBy(3);
    EXPECT_TRUE(field("In Month")->AsBoolean());
    EXPECT_EQ(field("Calendar Index")->AsInteger(), 4);
}

// Column order walks down the Sunday column first, six cells seven days apart. The index therefore
// reads 1, 8, 15, 22, 29, 36, then 2 at the top of the Monday column, because the data set keeps
// the row-order position.
TEST_F(CalendarDataSet, CalendarIndexIsTheRowOrderCellWhateverTheTraversal)
{
    openNovember2000(tmColumnMajor);
    const int expected[] = {1, 8, 15, 22, 29, 36, 2};
    for (int index : expected) {
        EXPECT_EQ(field("Calendar Index")->AsInteger(), index);
        calendar->Next();
    }
}

// Zero-like values read as null. An out-of-month cell has no visible date unless non-month days
// are shown. "In Month" false is null but still reads false through AsBoolean. An empty name is
// null.
TEST_F(CalendarDataSet, ZeroValuesReadAsNull)
{
    openNovember2000(tmRowMajor); // on 2000-10-29, outside the month
    EXPECT_TRUE(field("Visible Date")->IsNull());
    EXPECT_TRUE(field("In Month")->IsNull());
    EXPECT_FALSE(field("In Month")->AsBoolean());
    EXPECT_TRUE(field("Date Name")->IsNull());
    // The calendar is closed and reopened between settings. SetTraversalMethod further down would
    // throw if the calendar were still open.
    calendar->Close();

    calendar->SetShowNonMonthDays(true);
    calendar->Open();
    EXPECT_EQ(dayText(field("Visible Date")->Value()), "2000-10-29");
    calendar->Close();

    calendar->SetTraversalMethod(tmList);
    calendar->Open();
    // A list has no grid, so the index is 0, which reads as null.
    EXPECT_EQ(field("Calendar Index")->AsInteger(), 0);
    EXPECT_TRUE(field("Calendar Index")->IsNull());
}

// November plus December in list order gives 30 + 31 = 61 records, one per day. Record 30
// (0-based) is therefore 2000-12-01. Here each record's month bounds are those of its own month,
// and no padding cells exist, so every record is in its month.
TEST_F(CalendarDataSet, ListOrderRecordsBelongToTheirOwnMonth)
{
    calendar->SetFirstMonth(day(2000, 11, 1));
    calendar->SetLastMonth(day(2000, 12, 31));
    calendar->SetTraversalMethod(tmList);
    // The calendar is still closed when readRecords is called, so no Open precedes the read.
    const auto records = readRecords(*calendar);
    ASSERT_EQ(records.size(), 61u);
    const CalendarRecord &december = records[30];
    EXPECT_EQ(dayText(december.value("Date")), "2000-12-01");
    EXPECT_EQ(dayText(december.value("First Of Month")), "2000-12-01");
    EXPECT_EQ(dayText(december.value("Last Of Month")), "2000-12-31");
    for (const CalendarRecord &record : records)
        EXPECT_TRUE(isTrue(record.value("In Month"))) << dayText(record.value("Date")).toStdString();
}

// Every write is refused with an Exception. Delete fails with the message "Cannot set while open."
// instead of the one the others give. Afterwards the record count and the browse state are
// unchanged.
TEST_F(CalendarDataSet, RefusesEveryChange)
{
    openNovember2000(tmRowMajor);
    const struct
    {
        const char *change;
        // std::function lets lambdas that capture the fixture share one table.
        std::function<void()> attempt;
        const char *message;
    } cases[] = {
        {"Edit", [&] { calendar->Edit(); }, "This operation is not supported"},
        {"Append", [&] { calendar->Append(); }, "This operation is not supported"},
        {"Insert", [&] { calendar->Insert(); }, "This operation is not supported"},
        {"SetValue", [&] { field("Date Name")->SetValue(Variant("x")); }, "This operation is not supported"},
        {"Delete", [&] { calendar->Delete(); }, "Cannot set while open."},
    };
    EXPECT_FALSE(calendar->CanModify());
    for (const auto &c : cases) {
        try {
            c.attempt();
            // This line is reached only when the attempt returned without throwing.
            ADD_FAILURE() << c.change << " was accepted";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.change;
        }
    }
    EXPECT_EQ(calendar->RecordCount(), 42);
    EXPECT_EQ(calendar->State(), dsBrowse);
}

// The data set throws and keeps its old traversal. The pipeline accepts the same change and
// applies it at its next opening.
TEST_F(CalendarDataSet, TraversalCannotChangeWhileOpen)
{
    openNovember2000(tmRowMajor);
    EXPECT_THROW(calendar->SetTraversalMethod(tmList), Exception);
    EXPECT_EQ(calendar->TraversalMethod(), tmRowMajor);
}

TEST_F(CalendarDataSet, KeepsSixtyCharactersOfAName)
{
    // The name has 45 'a's and 30 'b's, 75 characters in all. The first 60 characters (all the
    // 'a's and 15 'b's) survive.
    const QString longName = QString(45, QLatin1Char('a')) + QString(30, QLatin1Char('b'));
    calendar->GetDateName = [&](QObject *, TDateTime, bool, QString &name) { name = longName; };
    openNovember2000(tmRowMajor);
    EXPECT_EQ(field("Date Name")->AsString(), longName.left(60));
}

// Each day is named at most once per opening. Trace: Open asks for 10-29 ("visit 1"), and the two
// Next calls ask for 10-30 and 10-31. Prior and First ask nothing, so the first record still shows
// "visit 1". Reopening asks again, which is the fourth call.
TEST_F(CalendarDataSet, NamesEachDayOncePerOpening)
{
    QList<QString> asked;
    calendar->GetDateName = [&](QObject *, TDateTime aDate, bool, QString &name) {
        asked.append(dayText(aDate));
        name = QStringLiteral("visit %1").arg(asked.size());
    };
    openNovember2000(tmRowMajor);
    EXPECT_EQ(asked, QList<QString> {"2000-10-29"}); // the cursor stands on the first record
    calendar->Next();
    calendar->Next();
    calendar->Prior();
    calendar->First();
    EXPECT_EQ(asked, (QList<QString> {"2000-10-29", "2000-10-30", "2000-10-31"}));
    EXPECT_EQ(field("Date Name")->AsString(), "visit 1");

    calendar->Close();
    calendar->Open();
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(field("Date Name")->AsString(), "visit 4");
}

// The filter is set before the calendar opens. It still matches a name the handler gives to a day
// the cursor has never stood on, so exactly one record, 2000-11-11, remains.
TEST_F(CalendarDataSet, FilterSeesNamesOfDaysNotYetVisited)
{
    calendar->GetDateName = [](QObject *, TDateTime aDate, bool, QString &name) {
        if (aDate == day(2000, 11, 11))
            name = QStringLiteral("Veterans Day");
    };
    calendar->SetFilter(QStringLiteral("[Date Name] = 'Veterans Day'"));
    calendar->SetFiltered(true);
    openNovember2000(tmRowMajor);
    ASSERT_EQ(calendar->RecordCount(), 1);
    EXPECT_EQ(dayText(field("Date")->Value()), "2000-11-11");
}

// Record 10 in row order is 2000-10-29 plus 9 days, which is 2000-11-07. Last followed by
// MoveBy(-5) leaves the cursor on record 37, away from the bookmark.
TEST_F(CalendarDataSet, BookmarkReturnsToItsRecord)
{
    openNovember2000(tmRowMajor);
    calendar->SetRecNo(10);
    const TBookmark tenth = calendar->GetBookmark();
    calendar->Last();
    calendar->MoveBy(-5);
    calendar->GotoBookmark(tenth);
    EXPECT_EQ(calendar->RecNo(), 10);
    EXPECT_EQ(dayText(field("Date")->Value()), "2000-11-07");
}

// The writer always emits version 1.3. A template that says 1.2 still loads with version 1.3.
TEST_F(CalendarDataSet, TemplatesAlwaysCarryTheVersion)
{
    calendar->SetName(QStringLiteral("Cal"));
    const QString text = ppWriteComponent(calendar);
    EXPECT_TRUE(text.contains(QStringLiteral("QxVersion = '1.3'"))) << text.toStdString();

    QString older = text;
    older.replace(QStringLiteral("QxVersion = '1.3'"), QStringLiteral("QxVersion = '1.2'"));
    // The unique_ptr takes the component read from the text, so that component is deleted when the
    // test ends.
    std::unique_ptr<TComponent> read(ppReadComponent(older));
    auto *loaded = qobject_cast<TQxCalendarDataSet *>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetVersionNo(), "1.3");
}

// Orders by day, linked to the calendar's "Date": each cell sees that day's orders.
TEST_F(CalendarDataSet, DrivesADetailDataSetByDate)
{
    // This data source makes the calendar the master of the orders table.
    auto *calendarSource = new TDataSource(&owner);
    calendarSource->SetDataSet(calendar);
    auto *orders = new TMemDataSet(&owner);
    orders->AddField(QStringLiteral("Placed"), ftDate);
    orders->AddField(QStringLiteral("Customer"), ftString, 20);
    orders->Open();
    const struct
    {
        TDateTime placed;
        const char *customer;
    } rows[] = {
        {day(2000, 11, 2), "Ames"},
        {day(2000, 11, 2), "Brook"},
        {day(2000, 11, 3), "Cole"},
        {day(2000, 12, 2), "Dunn"},
    };
    // AppendRecord takes its values in field order: Placed, then Customer.
    for (const auto &row : rows)
        orders->AppendRecord({Variant(row.placed), Variant(row.customer)});
    // The detail field "Placed" is matched against the master field "Date". The master source is
    // attached after both field names are in place.
    orders->SetDetailFields(QStringLiteral("Placed"));
    orders->SetMasterFields(QStringLiteral("Date"));
    orders->SetMasterSource(calendarSource);

    openNovember2000(tmRowMajor);
    // The lambda walks the detail from First to Eof and joins the customer names with commas. An
    // empty string means the day has no orders.
    const auto customersOfTheDay = [&] {
        QStringList customers;
        for (orders->First(); !orders->Eof(); orders->Next())
            customers.append(orders->FieldByName(QStringLiteral("Customer"))->AsString());
        return customers.join(QLatin1Char(','));
    };
    // Traced from record 1 = 2000-10-29: record 5 is 11-02 (two orders), record 6 is 11-03, and
    // record 7 is 11-04 (none). Record 35 is 12-02, a trailing cell outside November that still
    // drives the detail.
    const struct
    {
        int recNo;
        const char *customers;
    } cells[] = {{1, ""}, {5, "Ames,Brook"}, {6, "Cole"}, {7, ""}, {35, "Dunn"}};
    for (const auto &cell : cells) {
        calendar->SetRecNo(cell.recNo);
        EXPECT_EQ(customersOfTheDay(), QString::fromLatin1(cell.customers)) << cell.recNo;
    }
}

// The calendar is never opened directly here. Opening the pipeline through the data source brings
// it up with the range set just before.
TEST_F(CalendarDataSet, FeedsADatabasePipeline)
{
    auto *source = new TDataSource(&owner);
    source->SetDataSet(calendar);
    auto *pipeline = new TppDBPipeline(&owner);
    pipeline->SetDataSource(source);
    calendar->SetFirstMonth(day(2000, 11, 1));
    calendar->SetLastMonth(day(2000, 11, 30));
    calendar->SetTraversalMethod(tmRowMajor);
    pipeline->Open();
    int inMonth = 0;
    for (pipeline->First(); !pipeline->Eof(); pipeline->Next())
        inMonth += pipeline->GetFieldValue(QStringLiteral("In Month")).isNullOrEmpty() ? 0 : 1;
    EXPECT_EQ(inMonth, 30);
    EXPECT_EQ(pipeline->GetFieldDataType(QStringLiteral("Date")), dtDate);
}

} // namespace
