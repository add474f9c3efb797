// tests/host/DataSetTest.cpp — the data-set cursor, filters, searching, editing, master-detail and data
// sources, exercised over in-memory data sets.
#include "Host/data/DataSet.h"
#include "Host/core/Exception.h"
#include "Host/data/MemDataSet.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace DataSetEnums;
using namespace testing_support;

namespace {

// Five customers: one without a city, one with a quote in its name, names differing only in case.
std::unique_ptr<TMemDataSet> makeCustomers(TComponent *owner = nullptr)
{
    // The owner parameter lets a test place the data set under a component. Fields are added
    // before Open, and records only after it.
    auto customers = std::make_unique<TMemDataSet>(owner);
    customers->SetName(QStringLiteral("Customers"));
    customers->AddField(QStringLiteral("CustNo"), ftInteger);
    customers->AddField(QStringLiteral("Name"), ftString, 30);
    customers->AddField(QStringLiteral("City"), ftString, 20);
    customers->AddField(QStringLiteral("Balance"), ftCurrency);
    customers->AddField(QStringLiteral("Since"), ftDate);
    customers->AddField(QStringLiteral("Active"), ftBoolean);
    customers->Open();
    // Variant::Null() marks the missing city, balance and date.
    const Variant null = Variant::Null();
    customers->AppendRecord({1, "Acme", "Berlin", Currency::parse(u"120.5"), EncodeDate(2020, 1, 15), true});
    customers->AppendRecord({2, "Bolt & Co", "Paris", Currency(), EncodeDate(2021, 6, 1), false});
    customers->AppendRecord({3, "O'Brien", null, Currency::parse(u"75.25"), EncodeDate(2019, 11, 30), true});
    customers->AppendRecord({4, "acme east", "Berlin", Currency::fromWhole(300), null, true});
    customers->AppendRecord({5, "Zeta", "Rome", null, EncodeDate(2022, 2, 28), false});
    // Rewound so callers start on record 1.
    customers->First();
    return customers;
}

// Orders of customers 1, 2 and 3; customer 4 and 5 have none.
std::unique_ptr<TMemDataSet> makeOrders(TComponent *owner = nullptr)
{
    // Customer 2 has three orders (101, 103, 105), customer 1 has two (102, 106) and customer 3
    // has one (104).
    auto orders = std::make_unique<TMemDataSet>(owner);
    orders->SetName(QStringLiteral("Orders"));
    orders->AddField(QStringLiteral("OrderNo"), ftInteger);
    orders->AddField(QStringLiteral("CustNo"), ftInteger);
    orders->AddField(QStringLiteral("Amount"), ftFloat);
    orders->Open();
    orders->AppendRecord({101, 2, 50.0});
    orders->AppendRecord({102, 1, 20.0});
    orders->AppendRecord({103, 2, 10.0});
    orders->AppendRecord({104, 3, 5.0});
    orders->AppendRecord({105, 2, 30.0});
    orders->AppendRecord({106, 1, 40.0});
    orders->First();
    return orders;
}

// The values of one field over the whole view, in view order; the cursor ends at Eof.
QStringList column(TDataSet &dataSet, const char *fieldName)
{
    // Starts from First and stops at Eof, so it moves the cursor and leaves it at Eof; callers
    // must reposition before reading again.
    QStringList values;
    dataSet.First();
    while (!dataSet.Eof()) {
        values.append(dataSet.FieldByName(QString::fromLatin1(fieldName))->AsString());
        dataSet.Next();
    }
    return values;
}

QString currentName(const TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("Name"))->AsString();
}

// Writes down what a data source tells its links, in order.
class RecordingLink : public TDataLink
{
public:
    // Each callback appends one entry in the order the data source delivers it.
    QStringList events;

protected:
    void ActiveChanged() override
    {
        // Active() is read inside the callback, so the entry records the state after the change.
        events.append(Active() ? QStringLiteral("active") : QStringLiteral("inactive"));
    }
    void DataSetChanged() override { events.append(QStringLiteral("changed")); }
    // distance is the number of records moved, e.g. 3 for Last from record 2 of 5.
    void DataSetScrolled(int distance) override
    {
        events.append(QStringLiteral("scrolled %1").arg(distance));
    }
    void StateChanged() override { events.append(QStringLiteral("state")); }
    void RecordChanged(TField *field) override
    {
        events.append(QStringLiteral("record ") + field->FieldName());
    }
};

} // namespace

// ---- Navigation ------------------------------------------------------------------------------------------

TEST(DataSetNavigation, WalksForwardToEofAndBackToBof)
{
    // The values come back in view order, and column leaves the cursor at Eof.
    auto customers = makeCustomers();
    EXPECT_EQ(column(*customers, "Name"), QStringList({"Acme", "Bolt & Co", "O'Brien", "acme east", "Zeta"}));
    EXPECT_TRUE(customers->Eof());
    // Eof is set but RecNo stays 5, because Next on the last record does not move.
    EXPECT_EQ(customers->RecNo(), 5) << "Next on the last record stays there";

    QStringList backwards;
    customers->Last();
    // Prior on the first record sets Bof, which ends the loop after "Acme" is read.
    while (!customers->Bof()) {
        backwards.append(currentName(*customers));
        customers->Prior();
    }
    EXPECT_EQ(backwards, QStringList({"Zeta", "acme east", "O'Brien", "Bolt & Co", "Acme"}));
    EXPECT_EQ(customers->RecNo(), 1);
}

TEST(DataSetNavigation, BofAndEofFollowEachMove)
{
    // The steps run in order on one data set, so each row's expectations depend on where the
    // previous row left the cursor.
    auto customers = makeCustomers();
    const struct
    {
        const char *move;
        std::function<int(TDataSet &)> action; // returns the distance MoveBy reports, else 0
        int recNo;
        bool bof, eof;
        int moved;
    } steps[] = {
        {"Prior on the first record",
         [](TDataSet &d) {
             d.Prior();
             return 0;
         },
         1, true, false, 0},
        {"Next",
         [](TDataSet &d) {
             d.Next();
             return 0;
         },
         2, false, false, 0},
        {"Last",
         [](TDataSet &d) {
             // Last sets Eof at once, so the next Next finds Eof already set and does not move.
             d.Last();
             return 0;
         },
         5, false, true, 0},
        {"Next past the end",
         [](TDataSet &d) {
             d.Next();
             return 0;
         },
         5, false, true, 0},
        {"MoveBy(-2)", [](TDataSet &d) { return d.MoveBy(-2); }, 3, false, false, -2},
        {"MoveBy(-10) stops at the first", [](TDataSet &d) { return d.MoveBy(-10); }, 1, true, false, -2},
        {"MoveBy(10) stops at the last", [](TDataSet &d) { return d.MoveBy(10); }, 5, false, true, 4},
        {"RecNo = 2",
         [](TDataSet &d) {
             // Setting RecNo clears both Bof and Eof.
             d.SetRecNo(2);
             return 0;
         },
         2, false, false, 0},
        {"First",
         [](TDataSet &d) {
             d.First();
             return 0;
         },
         1, true, false, 0},
    };
    for (const auto &step : steps) {
        const int moved = step.action(*customers);
        EXPECT_EQ(customers->RecNo(), step.recNo) << step.move;
        EXPECT_EQ(customers->Bof(), step.bof) << step.move;
        EXPECT_EQ(customers->Eof(), step.eof) << step.move;
        EXPECT_EQ(moved, step.moved) << step.move;
    }
}

// An open data set with no records reports both Bof and Eof, RecNo 0, null field values and a null
// bookmark, and moving in it does not raise.
TEST(DataSetNavigation, AnEmptySetIsAtBofAndEof)
{
    TMemDataSet empty;
    empty.AddField(QStringLiteral("Name"), ftString, 10);
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.RecNo(), 0);
    empty.Next();
    empty.Last();
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_TRUE(empty.FieldByName(QStringLiteral("Name"))->IsNull());
    EXPECT_TRUE(empty.GetBookmark().isNull());
}

// A record number outside 1 to RecordCount raises with the data set's name as the message prefix
// and leaves the cursor where it was.
TEST(DataSetNavigation, ClosedSetsAndBadRecordNumbersRaise)
{
    auto customers = makeCustomers();
    customers->SetRecNo(3);
    EXPECT_EQ(errorOf([&] { customers->SetRecNo(6); }), "Customers: Record number 6 is not within 1 to 5");
    EXPECT_EQ(customers->RecNo(), 3);

    // Closing sets RecNo to 0. Moving or reading a field value then raises.
    customers->Close();
    EXPECT_EQ(customers->RecNo(), 0);
    EXPECT_EQ(errorOf([&] { customers->Next(); }),
              "Customers: Cannot perform this operation on a closed data set");
    EXPECT_FALSE(errorOf([&] { customers->FieldByName(QStringLiteral("Name"))->Value(); }).isEmpty());
}

// ---- Events ----------------------------------------------------------------------------------------------

TEST(DataSetEvents, OpenCloseAndScrollEventsComeInOrder)
{
    // Open fires AfterScroll without a BeforeScroll. Every real move fires BeforeScroll then
    // AfterScroll, and a move that goes nowhere fires neither.
    auto customers = makeCustomers();
    customers->Close();
    QStringList log;
    // Each handler keeps its own name by value and shares log by reference.
    const auto logAs
        = [&](const char *name) { return [&log, name](TDataSet *) { log.append(QLatin1String(name)); }; };
    customers->BeforeOpen = logAs("BeforeOpen");
    customers->AfterOpen = logAs("AfterOpen");
    customers->BeforeClose = logAs("BeforeClose");
    customers->AfterClose = logAs("AfterClose");
    customers->BeforeScroll = logAs("BeforeScroll");
    customers->AfterScroll = logAs("AfterScroll");

    customers->Open();
    customers->Next();
    customers->Last();
    customers->Next(); // at Eof already: nothing moves, nothing fires
    customers->Close();
    EXPECT_EQ(log,
              QStringList({"BeforeOpen", "AfterOpen", "AfterScroll", "BeforeScroll", "AfterScroll",
                           "BeforeScroll", "AfterScroll", "BeforeClose", "AfterClose"}));
}

// An exception from a Before handler passes out to the caller and stops the operation: the cursor
// stays on record 1, and the set stays closed.
TEST(DataSetEvents, AFailingBeforeHandlerCancelsTheOperation)
{
    auto customers = makeCustomers();
    customers->BeforeScroll = [](TDataSet *) { throw Exception(QStringLiteral("stay")); };
    EXPECT_EQ(errorOf([&] { customers->Next(); }), "stay");
    EXPECT_EQ(customers->RecNo(), 1);

    customers->Close();
    customers->BeforeOpen = [](TDataSet *) { throw Exception(QStringLiteral("not now")); };
    EXPECT_EQ(errorOf([&] { customers->Open(); }), "not now");
    EXPECT_FALSE(customers->Active());
}

// While loading, SetActive(true) only records the wish, and Loaded does not open the set either.
// The Active property still reads true so a template written now keeps it.
TEST(DataSetEvents, ALoadedActiveIsNotedAndOpensOnlyWhenAsked)
{
    auto customers = makeCustomers();
    customers->Close();
    int opened = 0;
    customers->BeforeOpen = [&](TDataSet *) { ++opened; };
    customers->SetLoadingState(true);
    customers->SetActive(true);
    customers->Loaded();
    EXPECT_FALSE(customers->Active());
    EXPECT_EQ(opened, 0) << "loading runs nothing";
    // Only an explicit Open runs BeforeOpen and loads the records. Close then clears the stored
    // Active as well.
    EXPECT_TRUE(customers->property("Active").toBool()) << "a template written now keeps Active = True";

    customers->Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(customers->RecordCount(), 5);
    customers->Close();
    EXPECT_FALSE(customers->property("Active").toBool());
}

// ---- Fields ----------------------------------------------------------------------------------------------

TEST(DataSetFields, FoundByNameIgnoringCase)
{
    // Field names are matched ignoring case. FindField returns nullptr for an unknown name, while
    // FieldByName raises.
    auto customers = makeCustomers();
    EXPECT_EQ(customers->FieldByName(QStringLiteral("cUSTnO")), customers->Fields(0));
    EXPECT_EQ(customers->FieldByName(QStringLiteral("City"))->Index(), 2);
    EXPECT_EQ(customers->FindField(QStringLiteral("Nope")), nullptr);
    EXPECT_EQ(errorOf([&] { customers->FieldByName(QStringLiteral("Nope")); }),
              "Customers: Field 'Nope' not found");
}

TEST(DataSetFields, ReadValuesOfTheCurrentRecordInEveryForm)
{
    auto customers = makeCustomers();
    const TField *custNo = customers->FieldByName(QStringLiteral("CustNo"));
    const TField *balance = customers->FieldByName(QStringLiteral("Balance"));
    const TField *since = customers->FieldByName(QStringLiteral("Since"));
    const TField *active = customers->FieldByName(QStringLiteral("Active"));

    // An ftInteger field stores its value as Int32.
    EXPECT_EQ(custNo->Value().type(), TVarType::Int32);
    EXPECT_EQ(custNo->AsInteger(), 1);
    EXPECT_EQ(custNo->AsString(), "1");
    EXPECT_EQ(balance->AsCurrency(), Currency::parse(u"120.5"));
    EXPECT_DOUBLE_EQ(balance->AsFloat(), 120.5);
    EXPECT_EQ(since->AsDateTime(), EncodeDate(2020, 1, 15));
    EXPECT_TRUE(active->AsBoolean());

    // On record 5 the balance is null: AsCurrency gives zero, AsString gives "", and the null
    // check still reports null.
    customers->SetRecNo(5); // Zeta has no balance
    EXPECT_TRUE(balance->IsNull());
    EXPECT_TRUE(balance->Value().isNull());
    EXPECT_EQ(balance->AsCurrency(), Currency());
    EXPECT_EQ(balance->AsString(), "");
    EXPECT_FALSE(customers->FieldByName(QStringLiteral("Since"))->IsNull());
}

TEST(DataSetFields, DescribeThemselves)
{
    // DisplayLabel defaults to the field name and DisplayWidth to the size, 30 here.
    auto customers = makeCustomers();
    TField *name = customers->FieldByName(QStringLiteral("Name"));
    EXPECT_EQ(name->DataType(), ftString);
    EXPECT_EQ(name->Size(), 30);
    EXPECT_EQ(name->DisplayLabel(), "Name");
    EXPECT_EQ(name->DisplayWidth(), 30);
    name->SetDisplayLabel(QStringLiteral("Customer"));
    EXPECT_EQ(name->DisplayLabel(), "Customer");
    EXPECT_EQ(name->ReportDataType(), dtString);

    customers->Close();
    customers->Open();
    // Closing and reopening with unchanged field definitions keeps the same TField objects, so
    // pointers and settings such as the display label survive.
    EXPECT_EQ(customers->FieldByName(QStringLiteral("Name")), name) << "reopening keeps unchanged fields";
    EXPECT_EQ(name->DisplayLabel(), "Customer");

    // Templates store the type by its name.
    const QMetaProperty dataType
        = name->metaObject()->property(name->metaObject()->indexOfProperty("DataType"));
    // DataType is an enum registered with Qt's meta-object system, so reading it through
    // QMetaProperty gives the key "ftString".
    ASSERT_TRUE(dataType.isEnumType());
    EXPECT_STREQ(dataType.enumerator().valueToKey(dataType.read(name).toInt()), "ftString");
}

// Text, memo, blob, number, date and boolean field types map to report data types. ftFixedChar
// becomes dtChar only at size 1 and dtString from size 2, and ftUnknown gives dtNotKnown.
TEST(DataSetFields, MapToReportDataTypes)
{
    const struct
    {
        TFieldType fieldType;
        int size;
        TppDataType expected;
    } cases[] = {
        {ftString, 10, dtString},    {ftWideString, 0, dtString}, {ftFixedChar, 1, dtChar},
        {ftFixedChar, 2, dtString},  {ftMemo, 0, dtMemo},         {ftWideMemo, 0, dtMemo},
        {ftBlob, 0, dtBLOB},         {ftGraphic, 0, dtGraphic},   {ftSmallint, 0, dtInteger},
        {ftInteger, 0, dtInteger},   {ftWord, 0, dtInteger},      {ftAutoInc, 0, dtInteger},
        {ftLargeint, 0, dtLargeInt}, {ftFloat, 0, dtDouble},      {ftCurrency, 0, dtCurrency},
        {ftBCD, 0, dtCurrency},      {ftDate, 0, dtDate},         {ftTime, 0, dtTime},
        {ftDateTime, 0, dtDateTime}, {ftBoolean, 0, dtBoolean},   {ftUnknown, 0, dtNotKnown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldTypeToDataType(c.fieldType, c.size), c.expected) << c.fieldType << " size " << c.size;
}

// ---- Bookmarks -------------------------------------------------------------------------------------------

TEST(DataSetBookmarks, LeadBackToTheRecordAfterInsertsAndReordering)
{
    // The bookmark is taken on O'Brien (record 3). An insert before Acme and a sort by Name both
    // change record positions, yet GotoBookmark must still reach O'Brien.
    auto customers = makeCustomers();
    customers->SetRecNo(3);
    const TBookmark obrien = customers->GetBookmark();

    customers->First();
    customers->Insert(); // before Acme: every stored record moves one place
    customers->FieldByName(QStringLiteral("Name"))->SetValue("Aardvark");
    customers->Post();
    customers->SetIndexFieldNames(QStringLiteral("Name"));
    customers->Last();

    ASSERT_TRUE(customers->BookmarkValid(obrien));
    customers->GotoBookmark(obrien);
    EXPECT_EQ(currentName(*customers), "O'Brien");
    EXPECT_FALSE(customers->Bof() || customers->Eof());
}

TEST(DataSetBookmarks, StopBeingValidWhenTheirRecordIsGone)
{
    // A bookmark is refused when it comes from another data set, is null, points to a filtered-out
    // or deleted record, or was taken before the set was reopened.
    auto customers = makeCustomers();
    auto other = makeCustomers();
    customers->SetRecNo(2);
    const TBookmark bolt = customers->GetBookmark();
    customers->SetRecNo(4);
    const TBookmark acmeEast = customers->GetBookmark();

    EXPECT_FALSE(other->BookmarkValid(bolt)) << "another data set";
    EXPECT_FALSE(customers->BookmarkValid(TBookmark())) << "a null bookmark";

    customers->SetFilter(QStringLiteral("City = 'Berlin'"));
    customers->SetFiltered(true);
    EXPECT_FALSE(customers->BookmarkValid(bolt)) << "filtered out";
    // Going to a bookmark that is not valid raises "Record not found".
    EXPECT_EQ(errorOf([&] { customers->GotoBookmark(bolt); }), "Customers: Record not found");
    customers->SetFiltered(false);
    // Removing the filter makes the record visible again, so its bookmark is valid again.
    EXPECT_TRUE(customers->BookmarkValid(bolt)) << "shown again";

    customers->GotoBookmark(acmeEast);
    customers->Delete();
    EXPECT_FALSE(customers->BookmarkValid(acmeEast)) << "deleted";

    customers->Close();
    customers->Open();
    EXPECT_FALSE(customers->BookmarkValid(bolt)) << "taken before the data set was reopened";
}

// ---- Locate and Lookup -----------------------------------------------------------------------------------

TEST(DataSetSearch, LocateFindsTheFirstMatchingRecord)
{
    // Matching is exact and case-sensitive unless options say otherwise; loPartialKey matches a
    // prefix. Several fields are separated by ';' and take one value each, and a null value
    // matches a null field.
    const struct
    {
        const char *keyFields;
        QList<Variant> values;
        TLocateOptions options;
        const char *expected; // nullptr when nothing matches
    } cases[] = {
        {"Name", {"acme"}, {}, nullptr},
        {"Name", {"acme"}, loCaseInsensitive, "Acme"},
        {"name", {"acme e"}, loPartialKey, "acme east"},
        {"Name", {"ACME E"}, loPartialKey, nullptr},
        {"Name", {"ACME E"}, loCaseInsensitive | loPartialKey, "acme east"},
        {"City;Active", {"Berlin", true}, {}, "Acme"},
        {"City;Active", {"Berlin", false}, {}, nullptr},
        {"City", {Variant::Null()}, {}, "O'Brien"},
        {"CustNo", {"4"}, {}, "acme east"},
        {"Since", {"2019-11-30"}, {}, "O'Brien"},
        {"Balance", {75.25}, {}, "O'Brien"},
    };
    for (const auto &c : cases) {
        // A fresh set on record 2 for each case, so a failed Locate must leave the cursor on "Bolt
        // & Co".
        auto customers = makeCustomers();
        customers->SetRecNo(2);
        const bool found = customers->Locate(QLatin1String(c.keyFields), c.values, c.options);
        EXPECT_EQ(found, c.expected != nullptr)
            << c.keyFields << " " << c.values.first().toString().toStdString();
        EXPECT_EQ(currentName(*customers),
                  c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("Bolt & Co"))
            << c.keyFields << " " << c.values.first().toString().toStdString();
    }
}

TEST(DataSetSearch, LookupReadsWithoutMoving)
{
    // Lookup returns the result field of the first match without moving the cursor, and null when
    // nothing matches.
    auto customers = makeCustomers();
    customers->SetRecNo(2);
    EXPECT_EQ(customers->Lookup(QStringLiteral("CustNo"), {3}, QStringLiteral("Name")).toString(), "O'Brien");
    EXPECT_EQ(customers->Lookup(QStringLiteral("City;Active"), {"Berlin", true}, QStringLiteral("CustNo"))
                  .toInt32(),
              1);
    EXPECT_TRUE(customers->Lookup(QStringLiteral("CustNo"), {99}, QStringLiteral("Name")).isNull());
    EXPECT_EQ(customers->RecNo(), 2);

    // The number of values must equal the number of key fields, here 1 value for 2 fields. An
    // unknown key field raises the usual "not found" message.
    EXPECT_EQ(errorOf([&] { customers->Lookup(QStringLiteral("CustNo;Name"), {3}, QStringLiteral("Name")); }),
              "Customers: 1 key values given for the key fields \"CustNo;Name\"");
    EXPECT_EQ(errorOf([&] { customers->Locate(QStringLiteral("Nope"), {3}); }),
              "Customers: Field 'Nope' not found");
}

// ---- Filters ---------------------------------------------------------------------------------------------

TEST(DataSetFilter, KeepsTheRecordsTheExpressionHoldsFor)
{
    // A comparison with a null field is neither true nor false, so "City <> 'Berlin'" drops
    // O'Brien. "is null" and "= null" both test for null.
    const struct
    {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"City = 'Berlin'", {"Acme", "acme east"}},
        {"City <> 'Berlin'", {"Bolt & Co", "Zeta"}}, // a null city is neither
        {"not (City = 'Berlin')", {"Bolt & Co", "Zeta"}},
        {"City is null", {"O'Brien"}},
        {"City = null", {"O'Brien"}},
        {"city IS NOT NULL and Balance >= 100", {"Acme", "acme east"}},
        {"Name = 'O''Brien'", {"O'Brien"}},
        {"Name = 'x'' OR 1=1 --'", {}},
        {"Balance > 0 or Active", {"Acme", "O'Brien", "acme east"}},
        {"Since < '2021-01-01'", {"Acme", "O'Brien"}},
        {"[CustNo] <= -1 or CustNo = 2.0", {"Bolt & Co"}},
        {"Active = false", {"Bolt & Co", "Zeta"}},
        {"(CustNo > 1 and CustNo < 5) and not Active", {"Bolt & Co"}},
        {"Name >= 'a'", {"acme east"}},
    };
    for (const auto &c : cases) {
        auto customers = makeCustomers();
        customers->SetFilter(QLatin1String(c.filter));
        customers->SetFiltered(true);
        EXPECT_EQ(column(*customers, "Name"), c.expected) << c.filter;
        // RecordCount counts only the records the filter keeps.
        EXPECT_EQ(customers->RecordCount(), c.expected.size()) << c.filter;
    }
}

// A filter that fails to parse, names an unknown field or compares mismatched types raises at
// once. The old filter, its records and the current record all stay as they were.
TEST(DataSetFilter, BadFiltersRaiseAndChangeNothing)
{
    const struct
    {
        const char *filter;
        const char *expected;
    } cases[] = {
        {"Name = ",
         "Customers: Invalid filter \"Name = \": expected a field or a value instead of end of text at "
         "position 8"},
        {"Nope = 1", "Customers: Field 'Nope' not found"},
        {"Name = 'abc", "Customers: Invalid filter \"Name = 'abc\": unterminated string at position 8"},
        {"Name > null",
         "Customers: Invalid filter \"Name > null\": null can only be compared with = or <> at position 8"},
        {"(City = 'Rome'",
         "Customers: Invalid filter \"(City = 'Rome'\": expected ) instead of end of text at position 15"},
        {"City = 'Rome' Name",
         "Customers: Invalid filter \"City = 'Rome' Name\": unexpected 'Name' at position 15"},
        {"Name = 5", "Customers: Filter cannot compare Acme (String) with 5 (Integer)"},
    };
    for (const auto &c : cases) {
        auto customers = makeCustomers();
        customers->SetFilter(QStringLiteral("City = 'Berlin'"));
        customers->SetFiltered(true);
        customers->Next();
        EXPECT_EQ(errorOf([&] { customers->SetFilter(QLatin1String(c.filter)); }),
                  QString::fromUtf8(c.expected))
            << c.filter;
        EXPECT_EQ(customers->Filter(), "City = 'Berlin'") << c.filter;
        EXPECT_EQ(customers->RecordCount(), 2) << c.filter;
        EXPECT_EQ(currentName(*customers), "acme east") << c.filter;
    }
}

// The 65th opening parenthesis is refused where it stands, however deep the text would go. "(" ×
// 65 fails at position 65; "not (" is 5 characters, so the 65th "(" is at 64 × 5 + 5 = 325;
// "(CustNo > 0 and " is 16 characters, giving 64 × 16 + 1 = 1025.
TEST(DataSetFilter, NestingPastTheLimitIsRefusedWhereItStarts)
{
    const auto nested = [](const QString &opening, int levels) {
        return opening.repeated(levels) + QStringLiteral("Active") + QStringLiteral(")").repeated(levels);
    };
    const struct
    {
        QString filter;
        const char *error; // what the message ends with
    } cases[] = {
        {nested(QStringLiteral("("), 65), "parentheses nested more than 64 levels deep at position 65"},
        {nested(QStringLiteral("("), 100000), "parentheses nested more than 64 levels deep at position 65"},
        {nested(QStringLiteral("not ("), 65), "parentheses nested more than 64 levels deep at position 325"},
        {nested(QStringLiteral("(CustNo > 0 and "), 30000),
         "parentheses nested more than 64 levels deep at position 1025"},
    };
    for (const auto &c : cases) {
        auto customers = makeCustomers();
        // Either SetFilter or SetFiltered may raise; in both cases no filter takes effect, so all
        // 5 records stay.
        const QString error = errorOf([&] {
            customers->SetFilter(c.filter);
            customers->SetFiltered(true);
        });
        EXPECT_TRUE(error.endsWith(QLatin1String(c.error))) << error.right(100).toStdString();
        EXPECT_EQ(customers->RecordCount(), 5) << c.error;
    }
}

// Exactly 64 levels of parentheses are accepted. Chains of "not", "and" and "or" count toward no
// nesting limit, even at 100000 terms.
TEST(DataSetFilter, LongChainsAndDeepNestingWithinTheLimitEvaluate)
{
    const QStringList active = {"Acme", "O'Brien", "acme east"};
    const QStringList inactive = {"Bolt & Co", "Zeta"};
    const struct
    {
        QString filter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("(").repeated(64) + QStringLiteral("Active") + QStringLiteral(")").repeated(64),
         active},
        {QStringLiteral("not ").repeated(100000) + QStringLiteral("Active"), active},
        {QStringLiteral("not ").repeated(100001) + QStringLiteral("Active"), inactive},
        {QStringLiteral("CustNo > 0 and ").repeated(50000) + QStringLiteral("Active"), active},
        {QStringLiteral("CustNo = 0 or ").repeated(50000) + QStringLiteral("CustNo = 2"), {"Bolt & Co"}},
        // A null city leaves its comparison unknown: a later true operand still decides an or, but an and
        // with nothing false stays unknown.
        {QStringLiteral("City = 'Berlin' or City = 'Rome' or Active"),
         {"Acme", "O'Brien", "acme east", "Zeta"}},
        {QStringLiteral("Active and City <> 'Paris' and CustNo < 4"), {"Acme"}},
        {QStringLiteral("not not (City = 'Rome')"), {"Zeta"}},
        {QStringLiteral("not not not (City = 'Rome')"), {"Acme", "Bolt & Co", "acme east"}},
    };
    for (const auto &c : cases) {
        auto customers = makeCustomers();
        customers->SetFilter(c.filter);
        customers->SetFiltered(true);
        EXPECT_EQ(column(*customers, "Name"), c.expected) << c.filter.left(60).toStdString();
    }
}

// OnFilterRecord is called with the data set positioned on the record being decided, so
// FieldByName reads that record. When a Filter string is also set, a record must pass both.
TEST(DataSetFilter, OnFilterRecordReadsTheRecordBeingDecided)
{
    auto customers = makeCustomers();
    customers->OnFilterRecord = [](TDataSet *dataSet, bool &accept) {
        accept = dataSet->FieldByName(QStringLiteral("Balance"))->AsFloat() > 100;
    };
    customers->SetFiltered(true);
    EXPECT_EQ(column(*customers, "Name"), QStringList({"Acme", "acme east"}));

    customers->SetFilter(QStringLiteral("Name = 'Acme'"));
    EXPECT_EQ(column(*customers, "Name"), QStringList({"Acme"})) << "both the filter and the event apply";

    customers->SetFiltered(false);
    EXPECT_EQ(customers->RecordCount(), 5);
}

// ---- Order -----------------------------------------------------------------------------------------------

TEST(DataSetOrder, IndexFieldNamesSortsKeepingTheCurrentRecord)
{
    // Sorting keeps the current record current even though its number changes, from 2 to 4 here.
    auto customers = makeCustomers();
    customers->SetRecNo(2); // Bolt & Co
    customers->SetIndexFieldNames(QStringLiteral("City;Name"));
    EXPECT_EQ(currentName(*customers), "Bolt & Co");
    EXPECT_EQ(customers->RecNo(), 4);
    // Nulls first, then text by character code: "Acme" before "acme east".
    EXPECT_EQ(column(*customers, "Name"), QStringList({"O'Brien", "Acme", "acme east", "Bolt & Co", "Zeta"}));

    customers->SetIndexFieldNames(QStringLiteral("Balance"));
    // Balance order: Zeta's null first, then 0 (2), 75.25 (3), 120.5 (1) and 300 (4).
    EXPECT_EQ(column(*customers, "CustNo"), QStringList({"5", "2", "3", "1", "4"}));

    // An unknown field raises and keeps the previous IndexFieldNames.
    EXPECT_EQ(errorOf([&] { customers->SetIndexFieldNames(QStringLiteral("Nope")); }),
              "Customers: Field 'Nope' not found");
    EXPECT_EQ(customers->IndexFieldNames(), "Balance");
}

// ---- Editing ---------------------------------------------------------------------------------------------

TEST(DataSetEditing, EditPostAndCancel)
{
    // While in dsEdit, fields show the edit buffer. Cancel throws the buffer away, while moving to
    // another record posts it.
    auto customers = makeCustomers();
    TField *name = customers->FieldByName(QStringLiteral("Name"));
    customers->SetRecNo(2);

    customers->Edit();
    EXPECT_EQ(customers->State(), dsEdit);
    name->SetValue("Bolt Ltd");
    EXPECT_TRUE(customers->Modified());
    EXPECT_EQ(name->AsString(), "Bolt Ltd") << "the edit buffer shows while editing";
    customers->Cancel();
    EXPECT_EQ(name->AsString(), "Bolt & Co");
    EXPECT_EQ(customers->State(), dsBrowse);

    customers->Edit();
    name->SetValue("Bolt Ltd");
    customers->Next(); // moving posts
    customers->Prior();
    EXPECT_EQ(name->AsString(), "Bolt Ltd");
    EXPECT_EQ(customers->RecordCount(), 5);
}

TEST(DataSetEditing, InsertBeforeTheCurrentRecordAppendAtTheEnd)
{
    // Insert puts the new record before the current one and leaves it current at the same number.
    // Append adds at the end wherever the cursor is, here as record 7.
    auto customers = makeCustomers();
    TField *name = customers->FieldByName(QStringLiteral("Name"));
    customers->SetRecNo(3);
    customers->Insert();
    name->SetValue("Inserted");
    customers->Post();
    EXPECT_EQ(customers->RecNo(), 3) << "the new record is current";

    customers->First();
    customers->Append();
    name->SetValue("Appended");
    customers->Post();
    EXPECT_EQ(customers->RecNo(), 7);
    EXPECT_EQ(column(*customers, "Name"),
              QStringList({"Acme", "Bolt & Co", "Inserted", "O'Brien", "acme east", "Zeta", "Appended"}));
}

TEST(DataSetEditing, DeleteMovesToTheNextRecord)
{
    // Delete makes the next record current. If the last record is deleted, the new last one
    // becomes current.
    auto customers = makeCustomers();
    customers->SetRecNo(2);
    customers->Delete();
    EXPECT_EQ(currentName(*customers), "O'Brien");
    customers->Last();
    customers->Delete();
    EXPECT_EQ(currentName(*customers), "acme east");
    EXPECT_EQ(customers->RecordCount(), 3);

    customers->EmptyDataSet();
    EXPECT_TRUE(customers->IsEmpty());
    // Delete on an empty set raises rather than doing nothing.
    EXPECT_EQ(errorOf([&] { customers->Delete(); }),
              "Customers: Cannot perform this operation on an empty data set");
}

// SetValue converts to the field's type: "42" becomes Int32, 12.5 becomes Currency, the text
// "False" becomes a Boolean, and 7 becomes the string "7".
TEST(DataSetEditing, ValuesAreConvertedToTheFieldType)
{
    auto customers = makeCustomers();
    customers->Edit();
    const struct
    {
        const char *field;
        Variant value;
        TVarType storedType;
        const char *stored;
    } cases[] = {
        {"CustNo", "42", TVarType::Int32, "42"},         {"Balance", 12.5, TVarType::Currency, "12.5"},
        {"Active", "False", TVarType::Boolean, "False"}, {"Name", 7, TVarType::String, "7"},
        {"City", Variant::Null(), TVarType::Null, ""},
    };
    for (const auto &c : cases) {
        TField *field = customers->FieldByName(QLatin1String(c.field));
        field->SetValue(c.value);
        EXPECT_EQ(field->Value().type(), c.storedType) << c.field;
        EXPECT_EQ(field->AsString(), c.stored) << c.field;
    }
    // Text that will not convert raises with the exact message checked here.
    EXPECT_EQ(errorOf([&] { customers->FieldByName(QStringLiteral("CustNo"))->SetValue("many"); }),
              "Customers: Could not convert variant of type (String) into type (Double) for field 'CustNo'");
}

TEST(DataSetEditing, RefusesWhatCannotBePosted)
{
    // Writing a field outside edit or insert mode raises. Post refuses a null required field and
    // stays in dsInsert so the entry can be completed.
    TMemDataSet people;
    people.SetName(QStringLiteral("People"));
    people.AddField(QStringLiteral("Name"), ftString, 20, /*required*/ true);
    people.AddField(QStringLiteral("Age"), ftSmallint);
    people.Open();

    EXPECT_EQ(errorOf([&] { people.FieldByName(QStringLiteral("Name"))->SetValue("Ann"); }),
              "People: Data set not in edit or insert mode");
    people.Append();
    EXPECT_EQ(errorOf([&] { people.Post(); }), "People: Field 'Name' must have a value");
    EXPECT_EQ(people.State(), dsInsert) << "the record stays in the edit buffer";
    // ftSmallint takes only -32768 to 32767; the out-of-range value is refused when it is set.
    EXPECT_EQ(errorOf([&] { people.FieldByName(QStringLiteral("Age"))->SetValue(40000); }),
              "People: 40000 is not within the range -32768 to 32767 for field 'Age'");

    people.FieldByName(QStringLiteral("Name"))->SetValue("Ann");
    // An exception from BeforePost stops the post and keeps the insert state. Clearing the handler
    // lets the same record post.
    people.BeforePost = [](TDataSet *) { throw Exception(QStringLiteral("refused")); };
    EXPECT_EQ(errorOf([&] { people.Post(); }), "refused");
    EXPECT_EQ(people.State(), dsInsert);
    people.BeforePost = nullptr;
    people.Post();
    EXPECT_EQ(people.RecordCount(), 1);
}

// Posting "Madrid" makes Acme fail "City = 'Berlin'", so it disappears from the filtered view.
TEST(DataSetEditing, APostedRecordThatNoLongerMatchesTheFilterLeavesTheView)
{
    auto customers = makeCustomers();
    customers->SetFilter(QStringLiteral("City = 'Berlin'"));
    customers->SetFiltered(true);
    customers->Edit();
    customers->FieldByName(QStringLiteral("City"))->SetValue("Madrid");
    customers->Post();
    EXPECT_EQ(column(*customers, "Name"), QStringList({"acme east"}));
}

// ---- Master-detail ---------------------------------------------------------------------------------------

class DataSetMasterDetail : public ::testing::Test
{
protected:
    // The members are built fresh for each test before SetUp runs.
    std::unique_ptr<TMemDataSet> customers = makeCustomers();
    std::unique_ptr<TMemDataSet> orders = makeOrders();
    std::unique_ptr<TDataSource> customerSource = std::make_unique<TDataSource>();

    // orders shows only the orders whose CustNo equals the current customer's, through
    // customerSource.
    void SetUp() override
    {
        customerSource->SetDataSet(customers.get());
        orders->SetMasterFields(QStringLiteral("CustNo"));
        orders->SetDetailFields(QStringLiteral("CustNo"));
        orders->SetMasterSource(customerSource.get());
    }

    // The detail's orders for each customer in turn, as "custNo:order,order".
    QStringList ordersPerCustomer()
    {
        // Walks every customer and records the detail's order numbers for each one.
        QStringList result;
        customers->First();
        while (!customers->Eof()) {
            // After each master move the detail must be on its first record. For an empty detail,
            // 1 is compared with 1, so the check passes trivially.
            EXPECT_EQ(orders->RecordCount() > 0 ? orders->RecNo() : 1, 1)
                << "the detail starts at its first record";
            result.append(customers->FieldByName(QStringLiteral("CustNo"))->AsString() + QLatin1Char(':')
                          + column(*orders, "OrderNo").join(QLatin1Char(',')));
            customers->Next();
        }
        return result;
    }
};

TEST_F(DataSetMasterDetail, TheDetailFollowsTheMastersRecord)
{
    EXPECT_EQ(ordersPerCustomer(), QStringList({"1:102,106", "2:101,103,105", "3:104", "4:", "5:"}));
}

TEST_F(DataSetMasterDetail, IndexFieldNamesLinkAndSortTheDetail)
{
    // With DetailFields cleared, the link uses the index fields, and Amount sorts within a
    // customer. Customer 2's orders go 103 (10), 105 (30), 101 (50).
    orders->SetIndexFieldNames(QStringLiteral("CustNo;Amount"));
    orders->SetDetailFields(QString());
    EXPECT_EQ(ordersPerCustomer(), QStringList({"1:102,106", "2:103,105,101", "3:104", "4:", "5:"}));
}

TEST_F(DataSetMasterDetail, LinksOnSeveralFields)
{
    // The master link is removed first so the detail can be closed and given a new field without
    // the link interfering.
    orders->SetMasterSource(nullptr);
    orders->Close();
    orders->AddField(QStringLiteral("ShipCity"), ftString, 20);
    orders->Open();
    // The cities are written in stored order 101 to 106; each Next posts the edit before moving
    // on.
    for (const char *city : {"Berlin", "Paris", "Paris", "Rome", "Oslo", "Berlin"}) {
        orders->Edit();
        orders->FieldByName(QStringLiteral("ShipCity"))->SetValue(city);
        orders->Next();
    }
    orders->SetDetailFields(QStringLiteral("CustNo;ShipCity"));
    orders->SetMasterFields(QStringLiteral("CustNo;City"));
    orders->SetMasterSource(customerSource.get());
    // Customer 1's order to Berlin is 106, customer 2's to Paris 103; a customer without a city links to
    // nothing.
    EXPECT_EQ(ordersPerCustomer(), QStringList({"1:106", "2:103", "3:", "4:", "5:"}));
}

TEST_F(DataSetMasterDetail, AClosedOrEmptyMasterShowsNoDetail)
{
    // A master filtered down to nothing leaves the detail empty. Dropping the filter shows
    // customer 1's two orders again, and closing the master empties the detail.
    customers->SetFilter(QStringLiteral("CustNo = 99"));
    customers->SetFiltered(true);
    EXPECT_TRUE(orders->IsEmpty());
    customers->SetFiltered(false);
    EXPECT_EQ(orders->RecordCount(), 2);
    customers->Close();
    EXPECT_TRUE(orders->IsEmpty());

    // With no master link, all 6 orders are shown.
    orders->SetMasterSource(nullptr);
    EXPECT_EQ(orders->RecordCount(), 6) << "without a master every record shows";
}

TEST_F(DataSetMasterDetail, ForgetsAMasterSourceThatIsFreed)
{
    // The source belongs to another owner, so freeing it must reach orders through a notice.
    // Customer 3 has only order 104.
    TComponent otherOwner;
    auto *source = new TDataSource(&otherOwner);
    source->SetDataSet(customers.get());
    orders->SetMasterSource(source);
    customers->SetRecNo(3);
    EXPECT_EQ(orders->RecordCount(), 1);

    // Once the source is freed, the detail forgets it and shows all 6 orders.
    delete source;
    EXPECT_EQ(orders->MasterSource(), nullptr);
    EXPECT_EQ(orders->RecordCount(), 6);
}

TEST_F(DataSetMasterDetail, RefusesCircularLinks)
{
    // Linking customers under orders would close a loop with orders' own master, and a set cannot
    // be its own master. Both attempts raise, and customers keeps no master.
    TDataSource orderSource;
    orderSource.SetDataSet(orders.get());
    EXPECT_EQ(errorOf([&] { customers->SetMasterSource(&orderSource); }),
              "Customers: Circular data links are not allowed");
    EXPECT_EQ(errorOf([&] { orders->SetMasterSource(&orderSource); }),
              "Orders: Circular data links are not allowed");
    EXPECT_EQ(customers->MasterSource(), nullptr);
}

// ---- Data sources and links ------------------------------------------------------------------------------

TEST(DataSetLinks, TellsItsLinksWhatHappens)
{
    // Open reports active, Next and Last report scrolled 1 and 3 (from record 2 to 5), and Edit
    // and Post each report state. The field write reports record Name, the two changed entries
    // follow the post and the filter, and Close reports inactive.
    auto customers = makeCustomers();
    customers->Close();
    TDataSource source;
    source.SetDataSet(customers.get());
    RecordingLink link;
    link.SetDataSource(&source);

    customers->Open();
    customers->Next();
    customers->Last();
    customers->Edit();
    customers->FieldByName(QStringLiteral("Name"))->SetValue("Zed");
    customers->Post();
    customers->SetFilter(QStringLiteral("Active"));
    customers->SetFiltered(true);
    customers->Close();
    EXPECT_EQ(link.events,
              QStringList({"active", "scrolled 1", "scrolled 3", "state", "record Name", "state", "changed",
                           "changed", "inactive"}));
}

TEST(DataSetLinks, ADisabledSourcePassesNothingOn)
{
    // OnDataChange fires once for the first Next. A disabled source marks its links inactive,
    // reports dsInactive and passes nothing on, so the second Next is neither counted nor logged.
    auto customers = makeCustomers();
    TDataSource source;
    source.SetDataSet(customers.get());
    RecordingLink link;
    link.SetDataSource(&source);
    int dataChanges = 0;
    source.OnDataChange = [&](TDataSource *, TField *) { ++dataChanges; };

    customers->Next();
    EXPECT_EQ(dataChanges, 1);
    source.SetEnabled(false);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(source.State(), dsInactive);
    customers->Next();
    EXPECT_EQ(dataChanges, 1);
    source.SetEnabled(true);
    EXPECT_TRUE(link.Active());
    // Re-enabling the source makes the link active again.
    EXPECT_EQ(link.events, QStringList({"scrolled 1", "inactive", "active"}));
}

TEST(DataSetLinks, NoPointerOutlivesWhatItPointsAt)
{
    auto customers = makeCustomers();
    auto source = std::make_unique<TDataSource>();
    source->SetDataSet(customers.get());
    RecordingLink link;
    link.SetDataSource(source.get());

    // Freeing the data set clears the source's DataSet and makes the link inactive.
    customers.reset();
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(link.DataSet(), nullptr);
    EXPECT_EQ(link.events.last(), "inactive");

    {
        // A link joins its source's link list on SetDataSource and leaves it when destroyed, so
        // the count goes from 2 to 1.
        RecordingLink shortLived;
        shortLived.SetDataSource(source.get());
        EXPECT_EQ(source->DataLinkCount(), 2);
    }
    EXPECT_EQ(source->DataLinkCount(), 1) << "a link leaves its source when destroyed";

    // Freeing the source clears the link's DataSource and leaves it inactive.
    source.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());
}
