// tests/calendar/CalendarRecordStreamTest.cpp — what the calendar data set and the calendar pipeline
// share: the month range, the grids, the guarded setters, day names and the date-name source.
#include "tests/calendar/CalendarTestSupport.h"

#include "Host/data/MemDataSet.h"
#include "Host/template/Template.h"
#include "Source/VandrelStrings.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DataSetEnums;
using namespace VandrelEnums;
using namespace calendar_test;

namespace {

// Typed fixture: each test runs once against the data set and once against the pipeline. Each run
// gets a fresh calendar created with `owner` as its owner.
template<typename Calendar> class CalendarStream : public ::testing::Test
{
protected:
    TComponent owner;
    Calendar *calendar = new Calendar(&owner);

    void setRange(TDateTime first, TDateTime last)
    {
        calendar->SetFirstMonth(first);
        calendar->SetLastMonth(last);
    }

    std::vector<CalendarRecord> records() { return readRecords(*calendar); }
};

using CalendarServers = ::testing::Types<TQxCalendarDataSet, TQxCalendarPipeline>;
// Every TYPED_TEST of CalendarStream is instantiated for both types listed in CalendarServers.
TYPED_TEST_SUITE(CalendarStream, CalendarServers);

// A new calendar spans the whole current month, from the 1st to its last day.
TYPED_TEST(CalendarStream, NewCalendarHoldsTheCurrentMonth)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(dayText(this->calendar->FirstMonth()),
              QDate(today.year(), today.month(), 1).toString(Qt::ISODate));
    EXPECT_EQ(dayText(this->calendar->LastMonth()),
              QDate(today.year(), today.month(), today.daysInMonth()).toString(Qt::ISODate));
}

// The setters snap their value to whole months and keep first ≤ last. Setting the first month past
// the last pulls the last month to the same month, as in case 1 (Nov 15 gives Nov 1–30). Setting
// the last month before the first does the reverse (case 2). A value inside the range moves only
// its own bound (case 3). The end of February follows leap years: 2001 gives 02-28 and 2000 gives
// 02-29.
TYPED_TEST(CalendarStream, RangeSettersKeepWholeMonthsInOrder)
{
    enum Bound { First, Last };
    const struct
    {
        TDateTime first, last;
        Bound setting;
        TDateTime value;
        const char *expectedFirst, *expectedLast;
    } cases[] = {
        {day(2000, 10, 1), day(2000, 10, 31), First, day(2000, 11, 15), "2000-11-01", "2000-11-30"},
        {day(2000, 11, 1), day(2000, 12, 31), Last, day(2000, 9, 10), "2000-09-01", "2000-09-30"},
        {day(2000, 1, 1), day(2000, 12, 31), First, day(2000, 3, 31), "2000-03-01", "2000-12-31"},
        {day(2000, 1, 1), day(2000, 1, 31), Last, day(2001, 2, 3), "2000-01-01", "2001-02-28"},
        {day(2000, 1, 1), day(2000, 1, 31), Last, day(2000, 12, 1), "2000-01-01",
         "2000-12-31"}, // into January
        {day(2000, 1, 1), day(2000, 1, 31), Last, day(2000, 2, 29), "2000-01-01", "2000-02-29"}, // leap year
    };
    for (const auto &c : cases) {
        this->setRange(c.first, c.last);
        if (c.setting == First)
            this->calendar->SetFirstMonth(c.value);
        else
            this->calendar->SetLastMonth(c.value);
        EXPECT_EQ(dayText(this->calendar->FirstMonth()), c.expectedFirst) << dayText(c.value).toStdString();
        EXPECT_EQ(dayText(this->calendar->LastMonth()), c.expectedLast) << dayText(c.value).toStdString();
    }
}

// Each month fills 42 grid cells, so November plus December gives 84, while a list gives 30 + 31 =
// 61. The calendar is closed after each case because the data set refuses a traversal change while
// open.
TYPED_TEST(CalendarStream, GridsHoldFortyTwoCellsPerMonthAndListsOnePerDay)
{
    const struct
    {
        tQxCalendarTraversalMethod traversal;
        size_t count;
    } cases[] = {{tmColumnMajor, 84}, {tmRowMajor, 84}, {tmList, 61}};
    this->setRange(day(2000, 11, 1), day(2000, 12, 31));
    for (const auto &c : cases) {
        this->calendar->SetTraversalMethod(c.traversal);
        const auto records = this->records();
        EXPECT_EQ(records.size(), c.count) << c.traversal;
        ASSERT_FALSE(records.empty());
        this->calendar->Close();
    }
}

// Cells 3 to 32 (0-based) are the 30 November days. The last cell is 10-29 plus 41 days, 12-09.
// Every cell, padding included, carries November's bounds.
TYPED_TEST(CalendarStream, RowMajorGridOfNovember2000)
{
    this->setRange(day(2000, 11, 1), day(2000, 11, 30));
    this->calendar->SetTraversalMethod(tmRowMajor);
    const auto records = this->records();
    ASSERT_EQ(records.size(), 42u);
    EXPECT_EQ(dayText(records.front().value("Date")), "2000-10-29");
    EXPECT_EQ(dayText(records[3].value("Date")), "2000-11-01");
    EXPECT_EQ(dayText(records.back().value("Date")), "2000-12-09");
    for (int i = 0; i < 42; ++i) {
        const bool inMonth = i >= 3 && i <= 32;
        EXPECT_EQ(isTrue(records[i].value("In Month")), inMonth) << i;
        EXPECT_EQ(dayText(records[i].value("First Of Month")), "2000-11-01") << i;
        EXPECT_EQ(dayText(records[i].value("Last Of Month")), "2000-11-30") << i;
        // Both servers agree only in row order, where the visiting order and the row position
        // coincide.
        EXPECT_EQ(records[i].value("Calendar Index").toInt32(), i + 1) << i; // row order: both servers agree
    }
}

// No traversal is set here, and the records still come out in column order, down each weekday
// column.
TYPED_TEST(CalendarStream, ColumnMajorGridGoesDownEachWeekdayColumn)
{
    this->setRange(day(2000, 11, 1), day(2000, 11, 30));
    const auto records = this->records();
    const char *expected[]
        = {"2000-10-29", "2000-11-05", "2000-11-12", "2000-11-19", "2000-11-26", "2000-12-03", "2000-10-30"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dayText(records[i].value("Date")), expected[i]) << i;
}

// The first cell is the nearest day on or before the 1st that falls on the chosen weekday. October
// 2000 starts on a Sunday: with a Monday start the grid begins 09-25 and the 1st is cell 7, while
// with a Saturday start it begins 09-30 and the 1st is cell 2. For November with a Thursday start,
// the grid goes back six days to 10-26.
TYPED_TEST(CalendarStream, GridStartsOnTheFirstDayOfTheWeek)
{
    const struct
    {
        TDateTime month;
        tQxCalendarWeekDays firstDay;
        const char *firstCell;
        int cellOfFirstDay; // 1-based, row order
    } cases[] = {
        {day(2000, 10, 1), wdMonday, "2000-09-25", 7}, // October 2000 begins on a Sunday
        {day(2000, 10, 1), wdSunday, "2000-10-01", 1},    {day(2000, 10, 1), wdSaturday, "2000-09-30", 2},
        {day(2000, 11, 1), wdWednesday, "2000-11-01", 1}, {day(2000, 11, 1), wdThursday, "2000-10-26", 7},
    };
    this->calendar->SetTraversalMethod(tmRowMajor);
    for (const auto &c : cases) {
        this->setRange(c.month, c.month);
        this->calendar->SetFirstDayOfWeek(c.firstDay);
        const auto records = this->records();
        EXPECT_EQ(dayText(records.front().value("Date")), c.firstCell);
        EXPECT_EQ(dayText(records[c.cellOfFirstDay - 1].value("Date")), dayText(c.month));
        this->calendar->Close();
    }
}

// The 28 days from a Sunday fill exactly four rows. The remaining 14 cells, two full rows, are
// March 1 to 14, so the grid still holds 42 cells.
TYPED_TEST(CalendarStream, FebruaryStartingTheWeekFillsFourRows)
{
    // February 2015 has 28 days and begins on a Sunday.
    this->setRange(day(2015, 2, 1), day(2015, 2, 1));
    this->calendar->SetTraversalMethod(tmRowMajor);
    const auto records = this->records();
    ASSERT_EQ(records.size(), 42u);
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(isTrue(records[i].value("In Month")), i < 28) << i;
    EXPECT_EQ(dayText(records[28].value("Date")), "2015-03-01");
    EXPECT_EQ(dayText(records[41].value("Date")), "2015-03-14");
}

// Each setter in the table must throw "Cannot set while open.", even when its value would change
// nothing. No refused value may stick: the first month is unchanged afterwards and no name source
// is linked.
TYPED_TEST(CalendarStream, GuardedSettersRefuseWhileOpen)
{
    TDataSource source;
    const std::function<void(TypeParam &)> guardedSetters[] = {
        [](TypeParam &c) { c.SetFirstMonth(c.FirstMonth()); }, // even the same value: the check comes first
        [](TypeParam &c) { c.SetFirstMonth(day(2001, 1, 1)); },
        [](TypeParam &c) { c.SetLastMonth(day(2001, 1, 1)); },
        [](TypeParam &c) { c.SetDateNameOpenBehavior(obNeed); },
        [&](TypeParam &c) { c.SetDateNameSource(&source); },
        [](TypeParam &c) { c.SetDateNameField(QStringLiteral("Name")); },
        [](TypeParam &c) { c.SetDateNameLookupField(QStringLiteral("Day")); },
    };
    this->calendar->Open();
    const TDateTime first = this->calendar->FirstMonth();
    for (const auto &set : guardedSetters) {
        try {
            set(*this->calendar);
            ADD_FAILURE() << "a guarded setter worked while open";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Cannot set while open."));
            // The pipeline raises the set's own exception class, the data set the base class.
            const bool vandrelError = dynamic_cast<const VandrelException *>(&error) != nullptr;
            EXPECT_EQ(vandrelError, (std::is_same_v<TypeParam, TQxCalendarPipeline>));
        }
    }
    EXPECT_EQ(this->calendar->FirstMonth(), first);
    EXPECT_EQ(this->calendar->DateNameSource(), nullptr);

    // Never guarded.
    this->calendar->SetFirstDayOfWeek(wdFriday);
    this->calendar->SetShowNonMonthDays(true);
    EXPECT_EQ(this->calendar->FirstDayOfWeek(), wdFriday);
    EXPECT_TRUE(this->calendar->ShowNonMonthDays());
}

// Field names are taken at opening from the installed translation. With the Date field's entry set
// to "Datum", the records carry "Datum" and no "Date".
TYPED_TEST(CalendarStream, FieldNamesFollowATranslationInstalledBeforeOpening)
{
    VandrelSetTranslation({{QStringLiteral("rsCDSDateField"), QStringLiteral("Datum")}});
    this->setRange(day(2000, 11, 1), day(2000, 11, 30));
    const auto records = this->records();
    // The translation is cleared before any ASSERT can end the test early, so it is always
    // removed.
    VandrelClearTranslation();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(dayText(records.front().value(QStringLiteral("Datum"))), "2000-10-29");
    EXPECT_FALSE(records.front().contains(QStringLiteral("Date")));
}

// ---- Day names ---------------------------------------------------------------------------------------

template<typename Calendar> class CalendarDayNames : public CalendarStream<Calendar>
{
protected:
    // The holiday table and its source are created with the fixture's owner as their owner, next
    // to the calendar.
    TMemDataSet *holidays = new TMemDataSet(&this->owner);
    TDataSource *holidaySource = new TDataSource(&this->owner);

    // Of the three holidays, 11-23 falls inside November, 10-31 is a leading padding cell, and
    // 12-25 lies beyond the grid's last cell, 12-09. The name field is given in lower case on
    // purpose.
    void SetUp() override
    {
        holidays->AddField(QStringLiteral("Day"), ftDate);
        holidays->AddField(QStringLiteral("Name"), ftString, 40);
        holidays->Open();
        holidays->AppendRecord({Variant(day(2000, 11, 23)), Variant("Thanksgiving")});
        holidays->AppendRecord({Variant(day(2000, 10, 31)), Variant("Halloween")});
        holidays->AppendRecord({Variant(day(2000, 12, 25)), Variant("Christmas")});
        holidaySource->SetDataSet(holidays);
        this->setRange(day(2000, 11, 1), day(2000, 11, 30));
        this->calendar->SetTraversalMethod(tmRowMajor);
        this->calendar->SetDateNameSource(holidaySource);
        this->calendar->SetDateNameField(QStringLiteral("name")); // names match without regard to case
        this->calendar->SetDateNameLookupField(QStringLiteral("Day"));
    }

    // The map holds date → name for the records whose "Date Name" is not empty. Unnamed days are
    // left out.
    QHash<QString, QString> namedDays()
    {
        QHash<QString, QString> named;
        for (const CalendarRecord &record : this->records()) {
            const QString name = record.value("Date Name").toString();
            if (!name.isEmpty())
                named.insert(dayText(record.value("Date")), name);
        }
        return named;
    }
};

TYPED_TEST_SUITE(CalendarDayNames, CalendarServers);

// Hidden non-month days get no lookup name. Showing them adds Halloween on the 10-31 padding cell.
// Christmas never appears, because the grid ends on 12-09.
TYPED_TEST(CalendarDayNames, LookupNamesOnlyTheDaysACellShows)
{
    EXPECT_EQ(this->namedDays(), (QHash<QString, QString> {{"2000-11-23", "Thanksgiving"}}));
    this->calendar->Close();
    this->calendar->SetShowNonMonthDays(true);
    EXPECT_EQ(this->namedDays(),
              (QHash<QString, QString> {{"2000-11-23", "Thanksgiving"}, {"2000-10-31", "Halloween"}}));
}

// The handler is called for all 42 cells and receives the looked-up name to edit. Twelve cells lie
// outside the month (10-29 to 10-31 and 12-01 to 12-09). The handler may name 12-09 even though
// non-month days are hidden.
TYPED_TEST(CalendarDayNames, GetDateNameHearsOfEveryDayAndMayRenameIt)
{
    QList<bool> inMonthFlags;
    this->calendar->GetDateName = [&](QObject *sender, TDateTime aDate, bool inMonth, QString &name) {
        EXPECT_EQ(sender, this->calendar);
        inMonthFlags.append(inMonth);
        if (aDate == day(2000, 11, 23))
            name += QStringLiteral(" Day");
        if (aDate == day(2000, 12, 9))
            name = QStringLiteral("Outside, named by the handler");
    };
    EXPECT_EQ(this->namedDays(),
              (QHash<QString, QString> {{"2000-11-23", "Thanksgiving Day"},
                                        {"2000-12-09", "Outside, named by the handler"}}));
    EXPECT_EQ(inMonthFlags.size(), 42);
    EXPECT_EQ(inMonthFlags.count(false), 12);
}

// With the source closed and obNone, the lookup adds nothing, so the only name is the handler's.
// The source is never opened.
TYPED_TEST(CalendarDayNames, NamesComeFromTheHandlerAloneWithoutAnActiveSource)
{
    this->holidays->Close();
    this->calendar->SetDateNameOpenBehavior(obNone);
    this->calendar->GetDateName = [](QObject *, TDateTime aDate, bool, QString &name) {
        if (aDate == day(2000, 11, 5))
            name = QStringLiteral("Fifth");
    };
    EXPECT_EQ(this->namedDays(), (QHash<QString, QString> {{"2000-11-05", "Fifth"}}));
    EXPECT_FALSE(this->holidays->Active());
}

// obNone leaves a closed source closed. obNeed opens it and leaves it open. obNeedAndClose closes
// it again only when the calendar was the one that opened it. SetActive resets the source at the
// start of each case.
TYPED_TEST(CalendarDayNames, OpenBehaviourDecidesWhoOpensAndClosesTheNames)
{
    const struct
    {
        tQxOpenBehaviors behaviour;
        bool openBefore;
        bool openWhileCalendarOpen;
        bool openAfterCalendarCloses;
    } cases[] = {
        {obNone, false, false, false},
        {obNeed, false, true, true},
        {obNeedAndClose, false, true, false},
        {obNeedAndClose, true, true, true}, // what someone else opened stays open
    };
    for (const auto &c : cases) {
        this->holidays->SetActive(c.openBefore);
        this->calendar->SetDateNameOpenBehavior(c.behaviour);
        this->calendar->Open();
        EXPECT_EQ(this->holidays->Active(), c.openWhileCalendarOpen) << c.behaviour;
        this->calendar->Close();
        EXPECT_EQ(this->holidays->Active(), c.openAfterCalendarCloses) << c.behaviour;
    }
}

// An unknown name field or lookup field makes Open throw, and the calendar stays closed. The
// setter at the end of the loop shows it still accepts changes.
TYPED_TEST(CalendarDayNames, MissingNameFieldsFailTheOpening)
{
    const struct
    {
        const char *nameField, *lookupField;
    } cases[] = {{"Title", "Day"}, {"Name", "When"}};
    for (const auto &c : cases) {
        this->calendar->SetDateNameField(QString::fromLatin1(c.nameField));
        this->calendar->SetDateNameLookupField(QString::fromLatin1(c.lookupField));
        try {
            this->calendar->Open();
            ADD_FAILURE() << "opened with the name field " << c.nameField << " and lookup field "
                          << c.lookupField;
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Day Name field and/or lookup field invalid."));
        }
        EXPECT_FALSE(this->calendar->Active());
        this->calendar->SetDateNameField(QStringLiteral("Other")); // still settable: the calendar is closed
    }
}

// The closed source is opened for the field check. When the check fails, it is left open.
TYPED_TEST(CalendarDayNames, ClosedSourceOpenedForTheCheckStaysOpenWhenItFails)
{
    this->holidays->Close();
    this->calendar->SetDateNameOpenBehavior(obNeedAndClose);
    this->calendar->SetDateNameLookupField(QStringLiteral("When"));
    EXPECT_THROW(this->calendar->Open(), Exception);
    EXPECT_FALSE(this->calendar->Active());
    EXPECT_TRUE(this->holidays->Active());
}

// This source has no owner and is deleted while still linked. The calendar then reports no name
// source and reads records without throwing.
TYPED_TEST(CalendarDayNames, SourceFreedElsewhereIsForgotten)
{
    auto *elsewhere = new TDataSource; // another owner: the calendar must have asked to be told
    elsewhere->SetDataSet(this->holidays);
    this->calendar->SetDateNameSource(elsewhere);
    delete elsewhere;
    EXPECT_EQ(this->calendar->DateNameSource(), nullptr);
    EXPECT_NO_THROW(this->records());
}

// ---- Stored range ------------------------------------------------------------------------------------

TYPED_TEST(CalendarStream, TemplatesKeepTheWholeRange)
{
    // The range is written only when it differs from the current month, which is what a new object
    // holds. Both bounds are written together even when only one differs. Reading the template
    // back restores both bounds in every case.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const struct
    {
        QDate first, last;
        bool rangeWritten;
    } cases[] = {
        {thisMonth, thisMonth.addMonths(1).addDays(-1), false}, // what a new object holds anyway
        {thisMonth, thisMonth.addMonths(3).addDays(-1), true}, // starts now, ends later
        {QDate(2000, 11, 1), QDate(2000, 11, 30), true},
        {QDate(1999, 1, 1), thisMonth.addMonths(1).addDays(-1), true}, // ends now, started earlier
    };
    for (const auto &c : cases) {
        // `stored` is a local object with no owner, destroyed at the end of each loop pass.
        TypeParam stored;
        stored.SetName(QStringLiteral("Cal"));
        stored.SetFirstMonth(DateTimeFromQDate(c.first));
        stored.SetLastMonth(DateTimeFromQDate(c.last));
        const QString text = ppWriteComponent(&stored);
        EXPECT_EQ(text.contains(QStringLiteral("FirstMonth")), c.rangeWritten) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("LastMonth")), c.rangeWritten) << text.toStdString();

        std::unique_ptr<TComponent> read(ppReadComponent(text));
        auto *loaded = qobject_cast<TypeParam *>(read.get());
        ASSERT_NE(loaded, nullptr) << text.toStdString();
        EXPECT_EQ(dayText(loaded->FirstMonth()), c.first.toString(Qt::ISODate));
        EXPECT_EQ(dayText(loaded->LastMonth()), c.last.toString(Qt::ISODate));
    }
}

// SetVersionNo has no visible effect: both the getter and the "QxVersion" property still read 1.3.
TYPED_TEST(CalendarStream, VersionReadsOneThreeWhateverIsWritten)
{
    this->calendar->SetVersionNo(QStringLiteral("1.2"));
    EXPECT_EQ(this->calendar->GetVersionNo(), QStringLiteral("1.3"));
    EXPECT_EQ(this->calendar->property("QxVersion").toString(), QStringLiteral("1.3"));
}

} // namespace
