// tests/host/FieldReadsTest.cpp — a database pipeline reads each field of a record from its data set
// once, however many components show it, and reads again whenever what the field holds may differ.
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/MemDataSet.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

#include "tests/support/PrintedReport.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>

using namespace DataSetEnums;
using namespace ppReportEnums;

namespace {

using namespace testing_support;

// A memory table that counts how often each of its stored values is read.
class CountingDataSet : public TMemDataSet
{
public:
    using TMemDataSet::TMemDataSet;

    // Looks up the count by record index and field index; a field never read on that record gives
    // 0, the QHash default.
    int readsOf(int recordIndex, const QString &fieldName) const
    {
        return FReads.value({recordIndex, FieldByName(fieldName)->Index()});
    }

protected:
    // Every stored value read by the data set passes here, so the count per record and field is
    // taken before the base class returns the value. FReads is mutable because this read is const.
    Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const override
    {
        ++FReads[{recordIndex, fieldIndex}];
        return TMemDataSet::InternalGetFieldValue(recordIndex, fieldIndex);
    }

private:
    mutable QHash<QPair<int, int>, int> FReads;
};

// Orders of three cities, in city order, behind a pipeline.
class FieldReadsTest : public PrintedReportTest
{
protected:
    // Twelve rows in city order: ids 1 to 4 are Aachen, 5 to 9 Bonn and 10 to 12 Celle, with
    // Amount equal to id times 10. First() leaves the table on id 1 before the pipeline is
    // attached.
    void SetUp() override
    {
        PrintedReportTest::SetUp();
        table = new CountingDataSet(&module);
        table->SetName("OrderTable");
        table->AddField("Id", ftInteger);
        table->AddField("City", ftString, 20);
        table->AddField("Amount", ftInteger);
        table->Open();
        for (int id = 1; id <= rows; ++id)
            table->AppendRecord({id, id <= 4 ? "Aachen" : id <= 9 ? "Bonn" : "Celle", id * 10});
        table->First();
        source = new TDataSource(&module);
        source->SetDataSet(table);
        pipeline = new TppDBPipeline(&module);
        pipeline->SetName("Orders");
        pipeline->SetDataSource(source);
    }

    static constexpr int rows = 12;
    TDataModule module;
    CountingDataSet *table = nullptr;
    TDataSource *source = nullptr;
    TppDBPipeline *pipeline = nullptr;
};

TEST_F(FieldReadsTest, AFieldShownThreeTimesIsReadAsOftenAsOneShownOnce)
{
    // City breaks the group and prints in the group header and in each detail; Amount prints in each
    // detail and is summed in the footer; Id prints once.
    auto *report = new TppReport(&module);
    // Two passes print every record twice, so each field is read at least twice per record.
    report->SetPassSetting(psTwoPass);
    report->SetDataPipeline(pipeline);
    auto *group = new TppGroup(report);
    group->SetBreakName("City");
    auto *header = addBand<TppGroupHeaderBand>(report, 8 * mm);
    header->SetGroup(group);
    addDBText(header, pipeline, "City");
    auto *detail = addBand<TppDetailBand>(report, 8 * mm);
    addDBText(detail, pipeline, "Id", 0);
    addDBText(detail, pipeline, "City", 30 * mm);
    addDBText(detail, pipeline, "Amount", 90 * mm);
    auto *footer = addBand<TppGroupFooterBand>(report, 8 * mm);
    footer->SetGroup(group);
    auto *total = addText<TppDBCalc>(footer, 90 * mm, 1 * mm, 40 * mm, 6 * mm);
    total->SetDataPipeline(pipeline);
    total->SetDataField("Amount");
    total->SetResetGroup(group);

    const PrintedPdf pdf = print(report);
    const QString text = pdf.allText();
    ASSERT_TRUE(text.contains("Celle")) << text.toStdString();
    EXPECT_TRUE(text.contains("100")) << "Aachen's total"; // 10 + 20 + 30 + 40
    EXPECT_TRUE(text.contains("330")) << "Celle's total"; // 100 + 110 + 120
    for (int record = 0; record < rows; ++record) {
        const int idReads = table->readsOf(record, "Id");
        EXPECT_GE(idReads, 2) << "record " << record << ": each pass prints it";
        // City is shown up to three times per record and Amount is shown and summed, yet both must
        // be read exactly as often as Id, which is shown once. That means a field's value is read
        // from the table once per visit to a record.
        EXPECT_EQ(table->readsOf(record, "City"), idReads) << "record " << record;
        EXPECT_EQ(table->readsOf(record, "Amount"), idReads) << "record " << record;
    }
}

// Whatever changes what a field holds, the next read through the pipeline shows it.
struct RecordChange
{
    // The name becomes the test's suffix; change receives the table, pipeline and source and
    // alters what City holds.
    const char *name;
    std::function<void(TMemDataSet &, TppDBPipeline &, TDataSource &)> change;
    const char *expectedCity;
};

class FieldReadsAfterChange : public FieldReadsTest, public ::testing::WithParamInterface<RecordChange>
{
};

TEST_P(FieldReadsAfterChange, TheNextReadShowsTheChange)
{
    pipeline->Open();
    // The second read is answered as the first was, so the change that follows must invalidate
    // that value for the next read to differ.
    ASSERT_EQ(pipeline->GetFieldAsString("City"), "Aachen");
    ASSERT_EQ(pipeline->GetFieldAsString("City"), "Aachen");
    GetParam().change(*table, *pipeline, *source);
    EXPECT_EQ(pipeline->GetFieldAsString("City"), GetParam().expectedCity);
}

const RecordChange recordChanges[] = {
    {"PipelineMoves",
     [](TMemDataSet &, TppDBPipeline &p, TDataSource &) {
         // Five Next calls from id 1 reach id 6, the first Bonn record.
         for (int i = 0; i < 5; ++i)
             p.Next();
     },
     "Bonn"},
    {"DataSetMovesBehindThePipeline", [](TMemDataSet &t, TppDBPipeline &, TDataSource &) { t.MoveBy(9); },
     "Celle"},
    {"AnotherDataSetTakesTheSource",
     [](TMemDataSet &t, TppDBPipeline &, TDataSource &s) {
         // The new data set is owned by the table's owner, so it is freed with the module.
         // Switching the source must drop values read from the old data set.
         auto *other = new TMemDataSet(t.Owner());
         other->AddField("City", ftString, 20);
         other->Open();
         other->AppendRecord({"Zwickau"});
         other->First();
         s.SetDataSet(other);
     },
     "Zwickau"},
    {"ValueEditedAndPosted",
     [](TMemDataSet &t, TppDBPipeline &, TDataSource &) {
         // Posting changes the current record's stored value without moving the cursor.
         t.Edit();
         t.FieldByName("City")->SetValue("Aalen");
         t.Post();
     },
     "Aalen"},
    {"ValueBeingEdited",
     [](TMemDataSet &t, TppDBPipeline &, TDataSource &) {
         // An unposted edit must already be visible through the pipeline.
         t.Edit();
         t.FieldByName("City")->SetValue("Aalen");
     },
     "Aalen"},
    {"EditCancelled",
     [](TMemDataSet &t, TppDBPipeline &p, TDataSource &) {
         // Reading during the edit caches "Aalen", so Cancel must drop that value and show the
         // stored "Aachen" again.
         t.Edit();
         t.FieldByName("City")->SetValue("Aalen");
         (void)p.GetFieldValue("City");
         t.Cancel();
     },
     "Aachen"},
    {"FilterReadsOtherRecordsThroughThePipeline",
     [](TMemDataSet &t, TppDBPipeline &p, TDataSource &) {
         // The filter sees each record in turn; afterwards the current record is Aachen's again.
         t.OnFilterRecord = [&p](TDataSet *, bool &accept) { accept = p.GetFieldAsString("City") != "Bonn"; };
         // Turning the filter on calls the handler for each record, which reads City through the
         // pipeline on other records. The value for the current record must not be left over from
         // those reads.
         t.SetFiltered(true);
     },
     "Aachen"},
    {"DataSetClosedAndRefilled",
     [](TMemDataSet &t, TppDBPipeline &, TDataSource &) {
         // After closing and refilling, the cursor is again on the first record but its content is
         // different, so a value kept for that position would be stale.
         t.Close();
         t.Open();
         t.EmptyDataSet();
         t.AppendRecord({1, "Zwickau", 1});
         t.First();
     },
     "Zwickau"},
};

// Each instantiation is named after its case's name field, giving test names such as
// Changes/FieldReadsAfterChange.TheNextReadShowsTheChange/EditCancelled.
INSTANTIATE_TEST_SUITE_P(Changes, FieldReadsAfterChange, ::testing::ValuesIn(recordChanges),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
