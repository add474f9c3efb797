// tests/host/PipelineTest.cpp — pipelines: moving, bookmarks, fields, values, master-detail, listeners,
// data modules, the report's pipelines and templates of pipelines.
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/DesignFields.h"
#include "Host/data/JITPipeline.h"
#include "Host/data/MemDataSet.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/CustomReport.h"
#include "Host/template/Template.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace DataSetEnums;
using namespace TppFieldEnums;

namespace {

using Row = QList<Variant>;

// A JIT pipeline over rows written in the test; the first column's values identify the records.
TppJITPipeline *jitOver(TComponent *owner, const QString &name, const QStringList &columns,
                        const QList<TppDataType> &types, const QList<Row> &rows)
{
    // The pipeline is created under the given owner; each column becomes one field, defined in
    // column order, so a field's index matches its column's index in every row.
    auto *pipeline = new TppJITPipeline(owner);
    pipeline->SetName(name);
    // Precondition: types has an entry for every column; a shorter list would be read out of range
    // here.
    for (qsizetype i = 0; i < columns.size(); ++i)
        pipeline->DefineField(columns[i], types[i]);
    // The record count is fixed here from the number of rows; tests that want another count
    // override it through OnGetRecordCount before opening.
    pipeline->SetRecordCount(static_cast<int>(rows.size()));
    // Columns and rows are captured by value, so the callback keeps working after this function
    // returns. Example: field "Name" on record 1 of the customers reads rows[1][1], which is
    // "Bob".
    pipeline->OnGetFieldValue = [columns, rows](const QString &fieldName, int record) {
        return rows.at(record).at(columns.indexOf(fieldName));
    };
    return pipeline;
}

// Three customers, CustNo 1 to 3, named Ann, Bob and Cy.
TppJITPipeline *customers(TComponent *owner)
{
    return jitOver(owner, QStringLiteral("Customer"), {"CustNo", "Name"}, {dtInteger, dtString},
                   {{1, "Ann"}, {2, "Bob"}, {3, "Cy"}});
}

TppJITPipeline *orders(TComponent *owner)
{
    // Five orders spread so that customer 1 has orders 10, 12 and 14, customer 2 has 11 and 13,
    // and customer 3 has none; the master-detail tests rely on this spread.
    return jitOver(owner, QStringLiteral("Orders"), {"OrderNo", "CustNo"}, {dtInteger, dtInteger},
                   {{10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 1}});
}

// The first column of every record, walking forward from First or backward from Last, with RecordIndex.
QString walkForward(TppDataPipeline &pipeline, const QString &fieldName)
{
    // Each visited record adds "value@index", for example "Ann@0"; an empty pipeline leaves the
    // list empty and the result is "".
    QStringList seen;
    // The loop ends once Eof holds, so the pipeline is left past the last record, where the tests
    // expect RecordIndex to equal the record count.
    for (pipeline.First(); !pipeline.Eof(); pipeline.Next())
        seen.append(
            QStringLiteral("%1@%2").arg(pipeline.GetFieldAsString(fieldName)).arg(pipeline.RecordIndex()));
    return seen.join(QLatin1Char(' '));
}

QString walkBackward(TppDataPipeline &pipeline, const QString &fieldName)
{
    QStringList seen;
    // Starting from Last makes the result independent of where the pipeline stood; the loop leaves
    // it before the first record, where RecordIndex reads -1.
    for (pipeline.Last(); !pipeline.Bof(); pipeline.Prior())
        seen.append(
            QStringLiteral("%1@%2").arg(pipeline.GetFieldAsString(fieldName)).arg(pipeline.RecordIndex()));
    return seen.join(QLatin1Char(' '));
}

// Hears pipeline events as "Sender:event" lines.
class EventRecorder : public TppCommunicator
{
public:
    using TppCommunicator::TppCommunicator;
    // Entries are kept in the order the notifications arrive, so tests can compare whole
    // sequences.
    QStringList events;

    // The third argument is not looked at; only the sender's name and the event id are recorded.
    void EventNotify(TppCommunicator *sender, int eventId, void *) override
    {
        // The table is built once; an id not listed here is recorded by its number, so an
        // unexpected event still shows up in a failed comparison.
        static const QHash<int, QString> names = {{ciPipelineOpened, "opened"},
                                                  {ciPipelineClosed, "closed"},
                                                  {ciPipelineRecordChanged, "moved"},
                                                  {ciPipelineFieldsChanged, "fields"}};
        events.append(sender->Name() + QLatin1Char(':') + names.value(eventId, QString::number(eventId)));
    }
};

// ---- Moving -------------------------------------------------------------------------------------

TEST(JITPipeline, VisitsEveryRecordForwardAndBackward)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    // Opening places the pipeline on its first record, so the walk below could read at once,
    // though it calls First anyway.
    pipeline->Open();

    EXPECT_EQ(walkForward(*pipeline, "Name"), "Ann@0 Bob@1 Cy@2");
    EXPECT_TRUE(pipeline->Eof());
    EXPECT_FALSE(pipeline->Bof());
    // Past the end the index is one beyond the last record: three records give indexes 0 to 2 and
    // then 3.
    EXPECT_EQ(pipeline->RecordIndex(), 3);
    EXPECT_TRUE(pipeline->GetFieldValue("Name").isNull()) << "past the last record there is no value";

    // Back from past the end lands on the last record again.
    pipeline->Prior();
    EXPECT_EQ(pipeline->GetFieldAsString("Name"), "Cy");
    EXPECT_EQ(pipeline->RecordIndex(), 2);

    // walkBackward calls Last itself, so standing on Cy beforehand does not affect the result.
    EXPECT_EQ(walkBackward(*pipeline, "Name"), "Cy@2 Bob@1 Ann@0");
    EXPECT_TRUE(pipeline->Bof());
    // Before the first record the index is -1, mirroring the count-past-the-end case above.
    EXPECT_EQ(pipeline->RecordIndex(), -1);
    pipeline->Next();
    EXPECT_EQ(pipeline->GetFieldAsString("Name"), "Ann");
}

TEST(JITPipeline, EmptyOrClosedPipelineReadsNullAndIgnoresMoves)
{
    TComponent owner;
    // No rows means a record count of zero, so Open finds nothing to stand on.
    TppJITPipeline *pipeline = jitOver(&owner, "Empty", {"Name"}, {dtString}, {});

    // Closed: every position test is at an end and moving does nothing.
    EXPECT_FALSE(pipeline->Active());
    // A pipeline that was never opened reports both ends at once, just like an open empty one
    // below.
    EXPECT_TRUE(pipeline->Bof() && pipeline->Eof());
    pipeline->Next();
    EXPECT_EQ(pipeline->RecordIndex(), -1);
    EXPECT_TRUE(pipeline->GetFieldValue("Name").isNull());

    pipeline->Open();
    EXPECT_TRUE(pipeline->Active());
    EXPECT_TRUE(pipeline->Bof() && pipeline->Eof());
    EXPECT_EQ(walkForward(*pipeline, "Name"), "");
    EXPECT_EQ(walkBackward(*pipeline, "Name"), "");
    EXPECT_TRUE(pipeline->GetFieldValue("Name").isNull());

    // A pipeline with records reads Null again once closed.
    TppJITPipeline *full = customers(&owner);
    full->Open();
    EXPECT_EQ(full->GetFieldAsString("Name"), "Ann");
    full->Close();
    EXPECT_TRUE(full->GetFieldValue("Name").isNull());
    EXPECT_EQ(full->RecordIndex(), -1);
}

TEST(JITPipeline, RecordCountComesFromTheEventWhenOpening)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    // The counter is captured by reference so the test can see how often the event runs.
    int asked = 0;
    // The event's answer of 2 takes precedence over the count of 3 that jitOver set, so only Ann
    // and Bob are walked.
    pipeline->OnGetRecordCount = [&asked] {
        ++asked;
        return 2;
    };
    pipeline->Open();
    // The count is asked for once while opening, not again on each move.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(walkForward(*pipeline, "CustNo"), "1@0 2@1");
    // Last follows the event's count: index 1, not the 2 that the three rows alone would give.
    pipeline->Last();
    EXPECT_EQ(pipeline->RecordIndex(), 1);
}

TEST(JITPipeline, BookmarksBringBackRecordAndIndex)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    pipeline->Open();
    pipeline->Next();
    // Taken on Bob, record 1.
    const TppBookmark onBob = pipeline->GetBookmark();
    pipeline->Last();
    pipeline->Next();
    // A bookmark can also be taken past the end, and going back to it restores Eof with index 3.
    const TppBookmark pastEnd = pipeline->GetBookmark();

    pipeline->GotoBookmark(onBob);
    EXPECT_EQ(pipeline->GetFieldAsString("Name"), "Bob");
    EXPECT_EQ(pipeline->RecordIndex(), 1);
    // Going to a bookmark restores the position fully: the next step continues from Bob to Cy.
    pipeline->Next();
    EXPECT_EQ(pipeline->GetFieldAsString("Name"), "Cy");

    pipeline->GotoBookmark(pastEnd);
    EXPECT_TRUE(pipeline->Eof());
    EXPECT_EQ(pipeline->RecordIndex(), 3);

    // After FreeBookmark the same value is refused, just as a value that was never handed out.
    pipeline->FreeBookmark(onBob);
    EXPECT_THROW(pipeline->GotoBookmark(onBob), Exception);
    EXPECT_THROW(pipeline->GotoBookmark(12345), Exception);
}

// ---- Fields and values --------------------------------------------------------------------------

TEST(Pipeline, UnknownFieldRaisesNamingFieldAndPipeline)
{
    TComponent owner;
    TppJITPipeline *jit = customers(&owner);
    // A plain pipeline with no fields defined at all, so any name is unknown to it.
    auto *plain = new TppCustomDataPipeline(&owner);
    plain->SetName("Plain");
    // The expected messages name Plain by this user name, while Customer, which has none set, is
    // named by its component name.
    plain->SetUserName("Plain Data");
    const struct
    {
        TppDataPipeline *pipeline;
        bool open;
        const char *message;
    } cases[] = {
        {jit, false, "Field 'Nope' not found in pipeline 'Customer'"},
        {jit, true, "Field 'Nope' not found in pipeline 'Customer'"},
        {plain, true, "Field 'Nope' not found in pipeline 'Plain Data'"},
    };
    // The cases run in order, so the first jit case finds the pipeline still closed: an unknown
    // field raises even on a closed pipeline, where a known one would just read Null.
    for (const auto &c : cases) {
        if (c.open)
            c.pipeline->Open();
        // try and catch are used instead of EXPECT_THROW so the message text can be compared;
        // ADD_FAILURE reports the case if nothing was thrown.
        try {
            c.pipeline->GetFieldValue("Nope");
            ADD_FAILURE() << c.message << ": no exception";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        // FieldByName raises for an unknown name, while FieldObjectForFieldName is the look-up
        // that answers nullptr instead.
        EXPECT_THROW(c.pipeline->FieldByName("Nope"), Exception) << c.message;
        EXPECT_EQ(c.pipeline->FieldObjectForFieldName("Nope"), nullptr) << c.message;
    }
}

TEST(Pipeline, FindsFieldsIgnoringCaseAndFollowsRenamesAndRemovals)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    pipeline->Open();
    TppField *name = pipeline->FieldByName("Name");

    // Every spelling resolves to the same object, so names are matched without regard to case.
    for (const char *spelling : {"Name", "NAME", "name", "nAmE"})
        EXPECT_EQ(pipeline->FieldObjectForFieldName(spelling), name) << spelling;
    EXPECT_EQ(pipeline->GetFieldAsString("NAME"), "Ann");
    EXPECT_EQ(name->GetFieldValue().toString(), "Ann");
    EXPECT_EQ(name->DataPipeline(), pipeline);

    // Redefining a field by another spelling changes it instead of adding one.
    EXPECT_EQ(pipeline->DefineField("name", dtMemo), name);
    EXPECT_EQ(pipeline->FieldCount(), 2);
    EXPECT_EQ(pipeline->GetFieldDataType("Name"), dtMemo);

    // Renaming through the field object is seen by the pipeline's look-up at once: the old name is
    // gone and the new one is found in any case.
    name->SetFieldName("Company");
    EXPECT_EQ(pipeline->FieldObjectForFieldName("Name"), nullptr);
    EXPECT_EQ(pipeline->FieldObjectForFieldName("company"), name);

    // Deleting the field object removes it from the pipeline's list, leaving only CustNo at index
    // 0, so index 1 is now out of range and raises.
    delete name;
    EXPECT_EQ(pipeline->FieldCount(), 1);
    EXPECT_EQ(pipeline->FieldObjectForFieldName("Company"), nullptr);
    EXPECT_THROW(pipeline->Fields(1), Exception);

    // A field moved to another pipeline leaves the first one's list and joins the second's.
    TppJITPipeline *other = orders(&owner);
    TppField *custNo = pipeline->FieldByName("CustNo");
    // Inserting the field into another pipeline moves it: Customer drops to zero fields, since
    // Name was already deleted, and Orders grows from two to three.
    other->InsertComponent(custNo);
    EXPECT_EQ(pipeline->FieldCount(), 0);
    EXPECT_EQ(other->FieldCount(), 3);
    EXPECT_EQ(custNo->DataPipeline(), other);
}

TEST(Pipeline, ANameAskedForAgainFollowsFieldsThatChangeInBetween)
{
    // Components ask with the same string on every record, and a pipeline answers such a string from
    // what it found the last time: renamed, removed and new fields must still be seen.
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    // One QString object is reused for every look-up, as a component would do on every record.
    const QString asked = QStringLiteral("Name");
    const QString folded = QStringLiteral("nAmE");
    const QString unknown = QStringLiteral("City");
    TppField *name = pipeline->FieldByName(asked);
    // Two rounds, so the second round is answered after the first has already been seen once.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pipeline->FieldObjectForFieldName(asked), name);
        EXPECT_EQ(pipeline->FieldObjectForFieldName(folded), name);
        EXPECT_EQ(pipeline->FieldObjectForFieldName(unknown), nullptr);
    }

    // After the rename, both the exact and the differently cased spelling must stop finding the
    // field, even though they found it before.
    name->SetFieldName("Company");
    EXPECT_EQ(pipeline->FieldObjectForFieldName(asked), nullptr) << "renamed";
    EXPECT_EQ(pipeline->FieldObjectForFieldName(folded), nullptr) << "renamed";
    TppField *city = pipeline->DefineField(unknown, dtString);
    EXPECT_EQ(pipeline->FieldObjectForFieldName(unknown), city) << "added";
    // A new field named in another case is found by the old string, since matching ignores case.
    TppField *newName = pipeline->DefineField("NAME", dtString);
    EXPECT_EQ(pipeline->FieldObjectForFieldName(asked), newName) << "added again";
    // Deleting that field again must make both spellings fail, and reading a value by the name
    // raises.
    delete newName;
    EXPECT_EQ(pipeline->FieldObjectForFieldName(asked), nullptr) << "removed";
    EXPECT_EQ(pipeline->FieldObjectForFieldName(folded), nullptr) << "removed";
    EXPECT_THROW(pipeline->GetFieldValue(asked), Exception);

    // Strings made anew for every look-up are answered as well, however many there are.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(pipeline->FieldObjectForFieldName(QStringLiteral("company").toUpper()), name) << i;
}

TEST(Pipeline, DescribesFieldsThroughTheirObjects)
{
    TComponent owner;
    // One record: Amount is 1.5, Title "x" and When an empty Variant.
    TppJITPipeline *pipeline = jitOver(&owner, "Mixed", {"Amount", "Title", "When"},
                                       {dtCurrency, dtString, dtDateTime}, {{Variant(1.5), "x", Variant()}});
    const struct
    {
        const char *field;
        TppDataType type;
        TppFieldAlignment alignment;
    } cases[] = {
        {"Amount", dtCurrency, taRightJustify},
        {"Title", dtString, taLeftJustify},
        {"When", dtDateTime, taLeftJustify},
        {"Missing", dtNotKnown, taLeftJustify},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pipeline->GetFieldDataType(c.field), c.type) << c.field;
        EXPECT_EQ(pipeline->GetFieldAlignment(c.field), c.alignment) << c.field;
    }
    QStringList names;
    // The names come back in definition order, and the call reports true.
    EXPECT_TRUE(pipeline->GetFieldNames(names));
    EXPECT_EQ(names, QStringList({"Amount", "Title", "When"}));

    pipeline->Open();
    EXPECT_DOUBLE_EQ(pipeline->GetFieldAsDouble("Amount"), 1.5);
    // GetFieldAsDouble turns the empty When value into 0.0 instead of failing.
    EXPECT_DOUBLE_EQ(pipeline->GetFieldAsDouble("When"), 0.0) << "an empty value reads as zero";
}

TEST(PipelineField, AliasFollowsTheNameUntilGiven)
{
    // A field created on its own, with no owner and no pipeline.
    TppField field;
    field.SetFieldName("CustNo");
    EXPECT_EQ(field.FieldAlias(), "CustNo");
    // While the alias only echoes the name it is not stored, so a renamed field keeps following
    // its name.
    EXPECT_FALSE(field.IsPropertyStored("FieldAlias"));
    field.SetFieldName("CustomerNo");
    EXPECT_EQ(field.FieldAlias(), "CustomerNo");
    field.SetFieldAlias("Customer number");
    EXPECT_EQ(field.FieldAlias(), "Customer number");
    // Once an alias is given it becomes a stored property of its own.
    EXPECT_TRUE(field.IsPropertyStored("FieldAlias"));

    // Without a pipeline there is nothing to read.
    EXPECT_EQ(field.DataPipeline(), nullptr);
    EXPECT_TRUE(field.GetFieldValue().isNull());
    EXPECT_EQ(field.GetFieldAsString(), "");
}

// ---- Master-detail ------------------------------------------------------------------------------

class PipelineMasterDetail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = customers(&owner);
        detail = orders(&owner);
        // The detail is filtered by matching its CustNo against the master's CustNo; the master is
        // opened before the detail.
        detail->SetMasterDataPipeline(master);
        detail->SetMasterFieldLinks("CustNo=CustNo");
        master->Open();
        detail->Open();
    }

    TComponent owner;
    TppJITPipeline *master = nullptr;
    TppJITPipeline *detail = nullptr;
};

TEST_F(PipelineMasterDetail, DetailFollowsTheMastersCurrentRecord)
{
    // Indexes count within the filtered records: order 12 is the third row of Orders but stands at
    // index 1 among Ann's orders.
    const struct
    {
        const char *firstOrder; // where the detail stands as soon as the master moves
        const char *forward;
        const char *backward;
    } expected[] = {
        {"10", "10@0 12@1 14@2", "14@2 12@1 10@0"},
        {"11", "11@0 13@1", "13@1 11@0"},
        {"", "", ""},
    };
    int customer = 0;
    // The counter advances with the master, and the ASSERT keeps it inside the three expected
    // rows.
    for (master->First(); !master->Eof(); master->Next(), ++customer) {
        ASSERT_LT(customer, 3);
        const auto &c = expected[customer];
        const std::string context = master->GetFieldAsString("Name").toStdString();
        // Moving the master alone places the detail on its first matching record, without a call
        // to First.
        EXPECT_EQ(detail->GetFieldAsString("OrderNo"), c.firstOrder) << context;
        EXPECT_EQ(walkForward(*detail, "OrderNo"), c.forward) << context;
        EXPECT_EQ(walkBackward(*detail, "OrderNo"), c.backward) << context;
    }
    EXPECT_EQ(customer, 3);
}

TEST_F(PipelineMasterDetail, NoMatchingRecordReadsNullAndMasterGoneShowsAll)
{
    // Cy, CustNo 3, matches no order, so the detail is empty at both ends.
    master->Last(); // Cy has no orders
    EXPECT_TRUE(detail->Bof() && detail->Eof());
    EXPECT_TRUE(detail->GetFieldValue("OrderNo").isNull());

    master->Close();
    EXPECT_TRUE(detail->Eof()) << "a closed master has no current record to match";

    // The QPointer shows whether deleting the master took the detail with it.
    QPointer<TppJITPipeline> watch(detail);
    delete master;
    // Cleared so the fixture keeps no pointer to the deleted master.
    master = nullptr;
    ASSERT_FALSE(watch.isNull());
    EXPECT_EQ(detail->MasterDataPipeline(), nullptr);
    // With its master gone the detail is unfiltered and shows all five orders at their own indexes
    // 0 to 4.
    EXPECT_EQ(walkForward(*detail, "OrderNo"), "10@0 11@1 12@2 13@3 14@4");
}

TEST_F(PipelineMasterDetail, BookmarkInDetailKeepsFilteredIndex)
{
    // The detail starts on Ann's orders, so one step lands on order 12 at filtered index 1.
    detail->Next();
    const TppBookmark second = detail->GetBookmark();
    detail->Next();
    // Jumping back restores both the record and its index within the filter; the next step reaches
    // 14.
    detail->GotoBookmark(second);
    EXPECT_EQ(detail->GetFieldAsString("OrderNo"), "12");
    EXPECT_EQ(detail->RecordIndex(), 1);
    detail->Next();
    EXPECT_EQ(detail->GetFieldAsString("OrderNo"), "14");
    detail->FreeBookmark(second);
}

TEST(MasterFieldLinks, ParsesAndWritesPairs)
{
    // Spaces around names are trimmed, empty pairs and a trailing separator are dropped, and a
    // lone name is linked to itself.
    const struct
    {
        const char *text;
        const char *stored;
    } cases[] = {
        {"CustNo=CustNo", "CustNo=CustNo"},
        {" CustNo = Customer ; Region=Area ;", "CustNo=Customer;Region=Area"},
        {"CustNo", "CustNo=CustNo"},
        {";;", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        // A fresh pipeline for each case, so no links carry over from the previous one.
        TppCustomDataPipeline pipeline;
        pipeline.SetMasterFieldLinks(c.text);
        EXPECT_EQ(pipeline.MasterFieldLinks(), c.stored) << c.text;
    }
    TppCustomDataPipeline pipeline;
    pipeline.SetMasterFieldLinks("A=B;C");
    // The list form keeps the pairs in order; the lone "C" becomes the pair C and C.
    EXPECT_EQ(pipeline.MasterFieldLinkList(), (QList<TppMasterFieldLink> {{"A", "B"}, {"C", "C"}}));
}

TEST(MasterFieldLinks, LinksOnSeveralFieldsAndNullKeysMatchNothing)
{
    TComponent owner;
    // Two masters share the city Paris and differ only in country, and the third has a Null
    // country.
    TppJITPipeline *master = jitOver(&owner, "Region", {"Country", "City"}, {dtString, dtString},
                                     {{"FR", "Paris"}, {"DE", "Paris"}, {Variant::Null(), "Nowhere"}});
    TppJITPipeline *detail
        = jitOver(&owner, "Shops", {"Shop", "Country", "City"}, {dtString, dtString, dtString},
                  {{"a", "FR", "Paris"},
                   {"b", "DE", "Paris"},
                   {"c", "FR", "Lyon"},
                   {"d", "FR", "Paris"},
                   {"e", Variant::Null(), "Nowhere"}});
    detail->SetMasterDataPipeline(master);
    detail->SetMasterFieldLinks("Country=Country;City=City");
    master->Open();
    detail->Open();
    // FR/Paris matches shops a and d, but not c in Lyon; DE/Paris matches only b; the Null country
    // matches nothing, not even shop e, whose country is also Null.
    const char *expected[] = {"a@0 d@1", "b@0", ""};
    // Only the detail is walked; the master is moved after each walk.
    for (const char *shops : expected) {
        EXPECT_EQ(walkForward(*detail, "Shop"), shops) << master->GetFieldAsString("City").toStdString();
        master->Next();
    }
}

TEST(MasterFieldLinks, RefusesALinkBackToItself)
{
    TComponent owner;
    TppJITPipeline *a = customers(&owner);
    TppJITPipeline *b = orders(&owner);
    // With a as b's master, making b the master of a would close a loop, and so would making a its
    // own master; both are refused.
    b->SetMasterDataPipeline(a);
    EXPECT_THROW(a->SetMasterDataPipeline(b), Exception);
    EXPECT_THROW(a->SetMasterDataPipeline(a), Exception);
    // The refused calls leave a without a master.
    EXPECT_EQ(a->MasterDataPipeline(), nullptr);
}

// ---- Listeners ----------------------------------------------------------------------------------

TEST(PipelineEvents, ListenersHearOpeningMovingAndClosing)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    // The recorder's owner is the test's owner component.
    auto *recorder = new EventRecorder(&owner);
    pipeline->AddEventNotify(recorder);
    // Each entry in the expected list below appears once, so the second registration adds no
    // second delivery.
    pipeline->AddEventNotify(recorder); // once is enough

    pipeline->Open();
    pipeline->Next();
    pipeline->Last();
    pipeline->Next();
    pipeline->Next(); // at the end already: nothing happens, nothing is told
    pipeline->Close();
    // The redundant final Next adds no entry: the moved entries are followed directly by a single
    // closed.
    EXPECT_EQ(recorder->events,
              QStringList({"Customer:opened", "Customer:moved", "Customer:moved", "Customer:moved",
                           "Customer:moved", "Customer:closed"}));

    recorder->events.clear();
    // After removal, reopening delivers nothing to the recorder.
    pipeline->RemoveEventNotify(recorder);
    pipeline->Open();
    EXPECT_TRUE(recorder->events.isEmpty());
}

TEST(PipelineEvents, FreedListenerIsForgotten)
{
    TComponent owner;
    TppJITPipeline *pipeline = customers(&owner);
    auto *recorder = new EventRecorder; // owned elsewhere: only the free notification protects the pipeline
    pipeline->AddEventNotify(recorder);
    // Deleting the listener has to take it off the pipeline's list; otherwise the Open below would
    // notify freed memory.
    delete recorder;
    pipeline->Open(); // the sanitizer catches a call to the freed listener
    pipeline->Next();
}

// ---- Database pipelines -------------------------------------------------------------------------

// In-memory tables behind data sources, as a program's data module would hold them.
class DBPipelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are owned by the data module; the column types are chosen to cover the type
        // and alignment mapping checked in FieldsFollowTheDataSetsColumns.
        customerTable = new TMemDataSet(&module);
        customerTable->SetName("CustomerTable");
        customerTable->AddField("CustNo", ftInteger);
        customerTable->AddField("Name", ftString, 20);
        customerTable->AddField("Balance", ftCurrency);
        customerTable->AddField("Since", ftDateTime);
        customerTable->AddField("Vip", ftBoolean);
        customerTable->AddField("Grade", ftFixedChar, 1);
        customerTable->AddField("Logo", ftGraphic);
        customerTable->Open();
        // Only Ann gets a balance; every column not given is left Null, which the tests read as
        // zero or as no picture.
        customerTable->AppendRecord({1, "Ann", Variant(Currency::fromDouble(10.5))});
        customerTable->AppendRecord({2, "Bob"});
        customerTable->AppendRecord({3, "Cy"});
        // The table is left closed so tests can see whether the pipeline opens it.
        customerTable->Close();
        customerSource = new TDataSource(&module);
        customerSource->SetName("CustomerSource");
        customerSource->SetDataSet(customerTable);

        orderTable = new TMemDataSet(&module);
        orderTable->SetName("OrderTable");
        orderTable->AddField("OrderNo", ftInteger);
        orderTable->AddField("CustNo", ftInteger);
        orderTable->Open();
        for (const auto &[orderNo, custNo] : {std::pair {10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 1}})
            orderTable->AppendRecord({orderNo, custNo});
        orderTable->Close();
        orderSource = new TDataSource(&module);
        // This source is left without a name.
        orderSource->SetDataSet(orderTable);

        customer = new TppDBPipeline(&module);
        customer->SetName("Customer");
        customer->SetDataSource(customerSource);
        order = new TppDBPipeline(&module);
        order->SetName("Orders");
        order->SetDataSource(orderSource);
    }

    TDataModule module;
    TMemDataSet *customerTable = nullptr;
    TDataSource *customerSource = nullptr;
    TMemDataSet *orderTable = nullptr;
    TDataSource *orderSource = nullptr;
    TppDBPipeline *customer = nullptr;
    TppDBPipeline *order = nullptr;
};

TEST_F(DBPipelineTest, MovingThePipelineMovesTheDataSet)
{
    customer->Open();
    EXPECT_TRUE(customerTable->Active()) << "a closed data set opens with the pipeline";
    EXPECT_EQ(walkForward(*customer, "Name"), "Ann@0 Bob@1 Cy@2");
    EXPECT_TRUE(customer->Eof());
    EXPECT_TRUE(customer->GetFieldValue("Name").isNull()) << "past the last record there is no value";
    // The data set counts records from 1 and stays on its last record when the pipeline is past
    // the end: RecNo reads 3 while RecordIndex also reads 3.
    EXPECT_EQ(customerTable->RecNo(), 3);
    customer->Prior();
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Cy") << "one step back from the end is the last record";
    EXPECT_EQ(walkBackward(*customer, "Name"), "Cy@2 Bob@1 Ann@0");
    EXPECT_TRUE(customer->Bof());
    customer->Next();
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Ann");
    customer->Next();
    // The pipeline on Bob, index 1, has the data set on its second record, RecNo 2.
    EXPECT_EQ(customerTable->RecNo(), 2);
    EXPECT_EQ(customerTable->FieldByName("Name")->AsString(), "Bob");
    EXPECT_DOUBLE_EQ(customer->GetFieldAsDouble("Balance"), 0.0) << "a null balance reads as zero";
    customer->First();
    EXPECT_DOUBLE_EQ(customer->GetFieldAsDouble("Balance"), 10.5);
    // Values also read through the field object, here CustNo 1 on the first record.
    EXPECT_EQ(customer->FieldByName("CustNo")->GetFieldValue().toInt32(), 1);
}

TEST_F(DBPipelineTest, FieldsFollowTheDataSetsColumns)
{
    const struct
    {
        const char *name;
        TppDataType type;
        TppFieldAlignment alignment;
    } cases[] = {
        {"CustNo", dtInteger, taRightJustify},   {"Name", dtString, taLeftJustify},
        {"Balance", dtCurrency, taRightJustify}, {"Since", dtDateTime, taLeftJustify},
        {"Vip", dtBoolean, taLeftJustify},       {"Grade", dtChar, taLeftJustify},
        {"Logo", dtGraphic, taLeftJustify},
    };
    // Before opening: the data set already describes its columns.
    ASSERT_EQ(customer->FieldCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < customer->FieldCount(); ++i) {
        const auto &c = cases[i];
        const TppField *field = customer->Fields(i);
        EXPECT_EQ(field->FieldName(), c.name);
        EXPECT_EQ(field->DataType(), c.type) << c.name;
        EXPECT_EQ(customer->GetFieldDataType(c.name), c.type) << c.name;
        EXPECT_EQ(field->Alignment(), c.alignment) << c.name;
    }
    // The size comes from the column definition, 20 for Name, found here by a lower-case name.
    EXPECT_EQ(customer->FieldByName("name")->Size(), 20);
    // The name reported is that of the data set behind the source, not of the source.
    EXPECT_EQ(customer->GetDataSetName(), "CustomerTable");

    // Field objects survive reopening while the columns stay the same.
    TppField *name = customer->FieldByName("Name");
    customer->Open();
    customer->Close();
    customer->Open();
    EXPECT_EQ(customer->FieldByName("Name"), name);

    // Another data source brings its own columns.
    QPointer<TppField> watch(name);
    // Switching to the order source closes the pipeline and deletes the old field objects, which
    // the QPointer shows; the new fields follow the order columns in their order.
    customer->SetDataSource(orderSource);
    EXPECT_FALSE(customer->Active()) << "changing the source closes the pipeline";
    EXPECT_TRUE(watch.isNull());
    QStringList names;
    for (int i = 0; i < customer->FieldCount(); ++i)
        names.append(customer->Fields(i)->FieldName());
    EXPECT_EQ(names, QStringList({"OrderNo", "CustNo"}));
}

TEST_F(DBPipelineTest, OpensAndClosesTheDataSetOnlyWhenAsked)
{
    // openBefore is whether the table is open beforehand; the next two flags allow the pipeline to
    // open it and to close it again. The pipeline only closes a data set that it opened itself.
    const struct
    {
        bool openBefore, openDataSource, closeDataSource;
        bool pipelineActive, openAfterClose;
    } cases[] = {
        {false, true, true, true, false}, // opened for the pipeline, closed again
        {false, true, false, true, true}, // opened for the pipeline, left open
        {false, false, true, false, false}, // may not open it: the pipeline stays closed
        {true, true, true, true, true}, // found open, so left open
        {true, false, true, true, true},
    };
    for (const auto &c : cases) {
        const std::string context = QStringLiteral("open before %1, open %2, close %3")
                                        .arg(c.openBefore)
                                        .arg(c.openDataSource)
                                        .arg(c.closeDataSource)
                                        .toStdString();
        // Each case sets the table's state explicitly, since the previous case may have left it
        // open.
        customerTable->SetActive(c.openBefore);
        customer->SetOpenDataSource(c.openDataSource);
        customer->SetCloseDataSource(c.closeDataSource);
        customer->Open();
        EXPECT_EQ(customer->Active(), c.pipelineActive) << context;
        // When the pipeline could not open, reading a value gives an empty string rather than
        // raising.
        EXPECT_EQ(customer->GetFieldAsString("Name"), c.pipelineActive ? "Ann" : "") << context;
        customer->Close();
        EXPECT_FALSE(customer->Active()) << context;
        EXPECT_EQ(customerTable->Active(), c.openAfterClose) << context;
    }
}

TEST_F(DBPipelineTest, ValuesNeedAnOpenPipelineWithARecordAndAKnownField)
{
    EXPECT_TRUE(customer->GetFieldValue("Name").isNull()) << "closed";
    orderTable->Open();
    // The order table is opened and emptied first, so the pipeline opens over zero records.
    orderTable->EmptyDataSet();
    order->Open();
    EXPECT_TRUE(order->Bof() && order->Eof());
    EXPECT_TRUE(order->GetFieldValue("OrderNo").isNull()) << "empty";
    // A picture asked for on an empty pipeline is a null image.
    EXPECT_TRUE(order->GetFieldAsPicture("OrderNo").isNull());
    try {
        order->GetFieldValue("Amount");
        ADD_FAILURE() << "no exception for an unknown field";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), "Field 'Amount' not found in pipeline 'Orders'");
    }
}

// The pipeline keeps the data set's field for each name it was asked for; whichever way the columns
// change, the next read finds the field that holds the name now.
enum class ColumnChange { ReopenedWithThePipeline, ReopenedBehindThePipeline, AnotherDataSet };

// Each parameter value changes the columns behind the pipeline by another route; the same test
// then checks what the pipeline reads.
class DBPipelineColumnChange : public DBPipelineTest, public ::testing::WithParamInterface<ColumnChange>
{
protected:
    // Grade becomes a five-character string ahead of Name, over one new record.
    static void redefine(TMemDataSet *table)
    {
        // Dropping the old columns removes Balance and the other columns; Grade now comes before
        // Name and turns from a one-character fixed field into a five-character string.
        table->ClearFields();
        table->AddField("Grade", ftString, 5);
        table->AddField("Name", ftString, 20);
        table->Open();
        table->AppendRecord({"A", "Zed"});
        // Positioned on the single new record, Zed.
        table->First();
    }

    void change()
    {
        switch (GetParam()) {
        case ColumnChange::ReopenedWithThePipeline:
            // First route: the pipeline is closed, the table redefined and closed, and the
            // pipeline opened again.
            customer->Close();
            redefine(customerTable);
            customerTable->Close();
            customer->Open();
            break;
        case ColumnChange::ReopenedBehindThePipeline:
            // Second route: the table is closed and redefined behind the pipeline's back; the test
            // expects the pipeline to be active afterwards without an Open call of its own.
            customerTable->Close();
            redefine(customerTable);
            break;
        case ColumnChange::AnotherDataSet: {
            // Third route: a new table, owned by the module, replaces the old one under the same
            // source while the pipeline stays open.
            auto *other = new TMemDataSet(&module);
            redefine(other);
            customerSource->SetDataSet(other);
            break;
        }
        }
    }
};

TEST_P(DBPipelineColumnChange, ValuesAndDescriptionsFollowTheNewColumns)
{
    customer->Open();
    ASSERT_EQ(customer->GetFieldAsString("Name"), "Ann");
    // In Ann's record Grade is Null, which reads as an empty string, and its type is dtChar from
    // the fixed-char column.
    ASSERT_EQ(customer->GetFieldAsString("Grade"), "");
    ASSERT_EQ(customer->GetFieldDataType("Grade"), dtChar);
    change();
    ASSERT_TRUE(customer->Active());
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Zed");
    EXPECT_EQ(customer->GetFieldAsString("Grade"), "A");
    // After the change Grade is reported as a string of size 5, matching the redefined column.
    EXPECT_EQ(customer->GetFieldDataType("Grade"), dtString);
    EXPECT_EQ(customer->GetFieldSize("Grade"), 5);
    EXPECT_THROW(customer->GetFieldValue("Balance"), Exception) << "a column that is gone";
}

INSTANTIATE_TEST_SUITE_P(Changes, DBPipelineColumnChange,
                         ::testing::Values(ColumnChange::ReopenedWithThePipeline,
                                           ColumnChange::ReopenedBehindThePipeline,
                                           ColumnChange::AnotherDataSet));

TEST_F(DBPipelineTest, ValuesFollowTheSameColumnsDefinedAnew)
{
    // The pipeline keeps its field objects, since the columns look the same; the data set's fields
    // behind them are new ones.
    customer->Open();
    TppField *name = customer->FieldByName("Name");
    ASSERT_EQ(name->GetFieldAsString(), "Ann");
    customer->Close();
    // The column definitions are copied, cleared and added again unchanged, so the data set gets
    // new field objects with the same shape.
    QList<TFieldDef> columns = customerTable->FieldDefs();
    customerTable->ClearFields();
    for (const TFieldDef &column : columns)
        customerTable->AddField(column.Name, column.DataType, column.Size, column.Required);
    customerTable->Open();
    // The rebuilt table holds only record 7, Dora.
    customerTable->AppendRecord({7, "Dora"});
    customerTable->Close();
    customer->Open();
    // Because the columns look the same, the pipeline keeps its field object, yet reads through it
    // reach the new data set field.
    EXPECT_EQ(customer->FieldByName("Name"), name) << "the field object stays";
    EXPECT_EQ(name->GetFieldAsString(), "Dora");
    EXPECT_EQ(customer->GetFieldAsString(name->FieldName()), "Dora");
    // Fields(0) is CustNo, which reads 7 in the only record.
    EXPECT_EQ(customer->GetFieldValue(customer->Fields(0)->FieldName()).toInt32(), 7);
}

TEST_F(DBPipelineTest, BookmarksReturnToTheRecordUntilClosed)
{
    customer->Open();
    customer->Next();
    const TppBookmark onBob = customer->GetBookmark();
    customer->Last();
    customer->Next();
    const TppBookmark pastEnd = customer->GetBookmark();
    customer->GotoBookmark(onBob);
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Bob");
    EXPECT_EQ(customer->RecordIndex(), 1);
    // Bob is pipeline index 1 and data set record 2.
    EXPECT_EQ(customerTable->RecNo(), 2);
    customer->GotoBookmark(pastEnd);
    EXPECT_TRUE(customer->Eof());
    // From the past-the-end bookmark one step back reaches Cy, as from a real Eof.
    customer->Prior();
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Cy");

    customer->FreeBookmark(pastEnd);
    EXPECT_THROW(customer->GotoBookmark(pastEnd), Exception);
    customer->Close();
    customer->Open();
    // Even a bookmark that was never freed is refused after closing and reopening.
    EXPECT_THROW(customer->GotoBookmark(onBob), Exception) << "bookmarks belong to one opening";
}

TEST_F(DBPipelineTest, DetailPipelineFollowsMasterPipeline)
{
    order->SetMasterDataPipeline(customer);
    // The short form links CustNo in both pipelines, as ParsesAndWritesPairs shows for a lone
    // name.
    order->SetMasterFieldLinks("CustNo");
    customer->Open();
    order->Open();
    // One entry per customer: Ann's three orders, Bob's two and none for Cy.
    const char *expected[] = {"10@0 12@1 14@2", "11@0 13@1", ""};
    for (const char *orders : expected) {
        const std::string context = customer->GetFieldAsString("Name").toStdString();
        EXPECT_EQ(walkForward(*order, "OrderNo"), orders) << context;
        customer->Next();
    }
    EXPECT_TRUE(customer->Eof());
}

TEST_F(DBPipelineTest, DataSetsOwnMasterLinkShowsThroughThePipeline)
{
    // Here the filtering comes from the data set's own master link; the pipeline itself has no
    // master.
    orderTable->SetMasterSource(customerSource);
    orderTable->SetMasterFields("CustNo");
    orderTable->SetDetailFields("CustNo");
    customer->Open();
    order->Open();
    // The walk leaves the pipeline at Eof on Ann's last order.
    EXPECT_EQ(walkForward(*order, "OrderNo"), "10@0 12@1 14@2");
    EXPECT_TRUE(order->Eof());
    // The data set's master moves it to Bob's first order: the pipeline stands on that record again.
    customer->Next();
    EXPECT_FALSE(order->Eof());
    EXPECT_EQ(order->GetFieldAsString("OrderNo"), "11");
    // The index restarts at 0 within Bob's orders.
    EXPECT_EQ(order->RecordIndex(), 0);
    EXPECT_EQ(walkForward(*order, "OrderNo"), "11@0 13@1");
}

TEST_F(DBPipelineTest, ForgetsAFreedDataSourceAndAClosedDataSet)
{
    customer->Open();
    customerTable->Close(); // closed behind the pipeline's back
    // Closing the data set from outside makes the pipeline inactive too, and reads become Null.
    EXPECT_FALSE(customer->Active());
    EXPECT_TRUE(customer->GetFieldValue("Name").isNull());
    customer->Open();
    EXPECT_TRUE(customer->Active());
    EXPECT_EQ(customer->GetFieldAsString("Name"), "Ann");
    customer->Close();
    EXPECT_FALSE(customerTable->Active()) << "the pipeline opened it again, so it closes it again";

    // Deleting the source clears the pipeline's reference to it, after which Open has nothing to
    // open and the pipeline stays inactive.
    delete customerSource;
    EXPECT_EQ(customer->DataSource(), nullptr);
    EXPECT_FALSE(customer->Active());
    customer->Open(); // nothing to open
    EXPECT_FALSE(customer->Active());
    EXPECT_TRUE(customer->GetFieldValue("Name").isNull());

    // The data set goes first while the source stays.
    order->Open();
    // Deleting the table while its source remains clears the pipeline's data set and closes it;
    // moving afterwards does no harm and reads stay Null.
    delete orderTable;
    EXPECT_EQ(order->DataSet(), nullptr);
    EXPECT_FALSE(order->Active());
    order->Next();
    EXPECT_TRUE(order->GetFieldValue("OrderNo").isNull());
}

TEST_F(DBPipelineTest, GraphicFieldReadsAsPicture)
{
    // A 3 by 2 image is encoded as PNG into a byte array through a buffer.
    QImage logo(3, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    customerTable->Open();
    customerTable->Edit();
    // The PNG bytes are stored in the first record's graphic column as a Latin-1 string, which
    // maps each byte to one character.
    customerTable->FieldByName("Logo")->SetValue(QString::fromLatin1(png));
    customerTable->Post();

    customer->Open();
    // The picture is decoded back with its size intact; the field name is again matched regardless
    // of case.
    const QImage read = customer->GetFieldAsPicture("logo");
    EXPECT_EQ(read.size(), QSize(3, 2));
    customer->Next();
    EXPECT_TRUE(customer->GetFieldAsPicture("Logo").isNull()) << "no picture in Bob's record";
}

// ---- Data modules and the report ----------------------------------------------------------------

TEST(DataModules, ListedInCreationOrderUntilFreed)
{
    // The global list may already hold modules from elsewhere, so only the entries added after the
    // starting size are compared.
    const qsizetype before = ppDataModules().size();
    const auto added = [before] { return ppDataModules().mid(before); };
    auto first = std::make_unique<TDataModule>();
    auto second = std::make_unique<TDataModule>();
    // Created between the second and third modules; its data module does not appear in the list.
    TppCustomReport report; // its own data module is private to it
    auto third = std::make_unique<TDataModule>();
    EXPECT_EQ(added(), QList<TDataModule *>({first.get(), second.get(), third.get()}));

    // Freeing a module removes it from the list, and the others keep their order.
    second.reset();
    EXPECT_EQ(added(), QList<TDataModule *>({first.get(), third.get()}));
    first.reset();
    third.reset();
    EXPECT_TRUE(added().isEmpty());
    EXPECT_EQ(ppDataModules().size(), before);
}

TEST(CustomReport, OffersVisiblePipelinesOfItsDataModule)
{
    TComponent form;
    auto *report = new TppCustomReport(&form);
    // A report creates its data module under itself.
    ASSERT_NE(report->DataModule(), nullptr);
    EXPECT_EQ(report->DataModule()->Owner(), report);
    TppJITPipeline *shown = customers(report->DataModule());
    TppJITPipeline *hidden = orders(report->DataModule());
    hidden->SetVisible(false);
    // A plain component in the data module, which the list must skip.
    new TComponent(report->DataModule()); // not a pipeline
    // An unnamed custom pipeline, visible by default, is listed too.
    auto *alsoShown = new TppCustomDataPipeline(report->DataModule());

    // The list starts with the hidden pipeline to show that the call replaces the contents.
    QList<TppDataPipeline *> pipelines {hidden}; // replaced, not appended to
    report->GetRBDataModulePipelines(pipelines);
    EXPECT_EQ(pipelines, QList<TppDataPipeline *>({shown, alsoShown}));
}

TEST(CustomReport, ForgetsItsMainPipelineWhenFreed)
{
    TComponent form;
    auto *report = new TppCustomReport(&form);
    TDataModule module;
    TppJITPipeline *pipeline = customers(&module); // another owner: only the free notification tells
    report->SetDataPipeline(pipeline);
    EXPECT_EQ(report->DataPipeline(), pipeline);
    // Deleting the pipeline under another owner clears the report's main pipeline.
    delete pipeline;
    EXPECT_EQ(report->DataPipeline(), nullptr);
}

TEST(CustomReport, ASecondDataModuleTakesOverTheFirstsPipelines)
{
    TppCustomReport report;
    TDataModule *first = report.DataModule();
    TppJITPipeline *pipeline = customers(first);
    // A second report data module becomes the report's data module; the first one's pipelines move
    // to it, and the first module is deleted.
    auto *second = new TppReportDataModule(&report);
    EXPECT_EQ(report.DataModule(), second);
    EXPECT_EQ(pipeline->Owner(), second);
    EXPECT_EQ(report.ComponentCount(), 1) << "the first data module is gone";
}

// ---- Templates ----------------------------------------------------------------------------------

TEST(PipelineTemplates, PipelinesFieldsAndLinksSurviveWritingAndReading)
{
    // Every class the written text will name has to be registered so that reading can create it by
    // name.
    for (const char *className : {"TppField", "TppCustomDataPipeline", "TppDBPipeline", "TppJITPipeline",
                                  "TDataModule", "TppReportDataModule", "TppCustomReport"})
        EXPECT_NE(ppFindClass(className), nullptr) << className;

    // The tree covers a stored user name, a hidden detail with links, a field alias, a report with
    // a main pipeline, and a pipeline inside the report's own data module.
    TDataModule module;
    module.SetName("Data");
    TppJITPipeline *master = customers(&module);
    master->SetUserName("Our customers");
    TppJITPipeline *detail = orders(&module);
    detail->SetVisible(false);
    detail->SetMasterDataPipeline(master);
    detail->SetMasterFieldLinks("CustNo=CustNo");
    detail->FieldByName("OrderNo")->SetFieldAlias("Order number");
    auto *report = new TppCustomReport(&module);
    report->SetName("Report");
    report->SetDataPipeline(master);
    TppJITPipeline *reportOwn = jitOver(report->DataModule(), "Private", {"Memo"}, {dtMemo}, {});

    // The module is written to text and read back into a new tree owned by copy.
    const QString text = ppWriteComponent(&module);
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    auto *copiedMaster = qobject_cast<TppJITPipeline *>(copy->FindComponent("Customer"));
    auto *copiedDetail = qobject_cast<TppJITPipeline *>(copy->FindComponent("Orders"));
    auto *copiedReport = qobject_cast<TppCustomReport *>(copy->FindComponent("Report"));
    // On failure the written text is printed to show what was produced.
    ASSERT_TRUE(copiedMaster && copiedDetail && copiedReport) << text.toStdString();

    EXPECT_EQ(copiedMaster->UserName(), "Our customers");
    EXPECT_EQ(copiedMaster->RecordCount(), 3);
    EXPECT_FALSE(copiedDetail->Visible());
    // The master link and the report's pipeline resolve to the copied master, not to the original.
    EXPECT_EQ(copiedDetail->MasterDataPipeline(), copiedMaster);
    EXPECT_EQ(copiedDetail->MasterFieldLinks(), "CustNo=CustNo");
    ASSERT_EQ(copiedDetail->FieldCount(), 2);
    // The fields come back in their order, the first with its alias and the second with its name
    // and type, found here by a lower-case name.
    EXPECT_EQ(copiedDetail->Fields(0)->FieldAlias(), "Order number");
    EXPECT_EQ(copiedDetail->Fields(1)->FieldName(), "CustNo");
    EXPECT_EQ(copiedDetail->GetFieldDataType("custno"), dtInteger);
    EXPECT_EQ(copiedReport->DataPipeline(), copiedMaster);
    // Reading back leaves the report with exactly one data module, the one in the text, holding
    // the private pipeline.
    ASSERT_EQ(copiedReport->ComponentCount(), 1) << "one data module, the one read back";
    auto *copiedPrivate
        = qobject_cast<TppJITPipeline *>(copiedReport->DataModule()->FindComponent("Private"));
    ASSERT_NE(copiedPrivate, nullptr);
    EXPECT_EQ(copiedPrivate->GetFieldDataType("Memo"), dtMemo);
    // Writing the copy gives exactly the same text, so a second round trip changes nothing.
    EXPECT_EQ(ppWriteComponent(copy.get()), text);
    (void)reportOwn;
}

} // namespace

TEST(DesignFields, TheFirstDescriberThatKnowsThePipelineAnswersWhileItsOwnerLives)
{
    // Two pipelines without owners: one the describer knows and one it does not.
    TppJITPipeline known;
    TppJITPipeline other;
    auto designer = std::make_unique<QObject>();
    // The describer is tied to the designer object and reports by its return value whether it knew
    // the pipeline, appending descriptions only then.
    ppAddDesignFieldDescriber(designer.get(),
                              [&known](TppDataPipeline *pipeline, QList<TppFieldDescription> &fields) {
                                  // Declining leaves the list untouched, so a pipeline no
                                  // describer knows gets an empty result.
                                  if (pipeline != &known)
                                      return false;
                                  fields.append({QStringLiteral("Amount"), dtCurrency});
                                  return true;
                              });
    const QList<TppFieldDescription> described = ppDescribeDesignFields(&known);
    ASSERT_EQ(described.size(), 1);
    EXPECT_EQ(described.first().name, QStringLiteral("Amount"));
    EXPECT_EQ(described.first().dataType, dtCurrency);
    EXPECT_TRUE(ppDescribeDesignFields(&other).isEmpty()) << "a pipeline no designer knows";
    // A null pipeline gives an empty list rather than failing.
    EXPECT_TRUE(ppDescribeDesignFields(nullptr).isEmpty());

    // A closed designer describes nothing any more.
    designer.reset();
    // Once the designer object is destroyed its describer no longer answers, even for the pipeline
    // it knew.
    EXPECT_TRUE(ppDescribeDesignFields(&known).isEmpty());
}
