// tests/foundation/MergeFieldTest.cpp — merge-field references built and split, and the pipeline and
// field lists designers pick from.
#include "Host/data/DataModule.h"
#include "Host/data/JITPipeline.h"
#include "Host/report/CustomReport.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each pipeline is created with owner as its owner. That is how moduleA.FindComponent("Stock")
// below finds it, and how the list builders reach the form's pipelines.
TppJITPipeline *pipelineNamed(TComponent *owner, const QString &name, bool visible = true)
{
    auto *pipeline = new TppJITPipeline(owner);
    pipeline->SetName(name);
    pipeline->SetVisible(visible);
    return pipeline;
}

// "Name" per entry, with a check that each entry's object is the pipeline or field of that name.
QStringList entries(const TStrings &list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i) {
        QString text = list[i];
        // Pipelines and fields are told apart by qobject_cast. An entry whose object matches
        // neither, or that has no object at all, is shown as "(no object)".
        if (auto *pipeline = qobject_cast<TppDataPipeline *>(list.Objects(i)))
            text += pipeline->Name() == list[i] ? "" : " (wrong object)";
        else if (auto *field = qobject_cast<TppField *>(list.Objects(i)))
            text += field->FieldName() == list[i] ? "" : " (wrong object)";
        else
            text += " (no object)";
        texts.append(text);
    }
    return texts;
}

// Restores the global switch whatever a test sets it to.
class SearchDataModules
{
public:
    // Saves the current QxSearchDataModules and then sets it. The destructor puts the saved value
    // back when the test's scope ends, even after a fatal assertion returns early.
    explicit SearchDataModules(bool search) : FSaved(QxSearchDataModules) { QxSearchDataModules = search; }
    ~SearchDataModules() { QxSearchDataModules = FSaved; }

private:
    // Value of QxSearchDataModules before this guard set it.
    bool FSaved;
};

// ---- References ---------------------------------------------------------------------------------

TEST(MergeField, MakesReferencesWithoutTheMainPipelinesName)
{
    TComponent owner;
    TppJITPipeline *main = pipelineNamed(&owner, "Customer");
    TppJITPipeline *other = pipelineNamed(&owner, "Orders");
    TppField *field = main->DefineField("Field", dtInteger);
    TppField *amount = other->DefineField("Amount", dtCurrency);
    // A reference is braces around "Pipeline.Field:format". The pipeline name is left out when it
    // is the main pipeline or when no pipeline is given. The format is trimmed: " #,0 " becomes
    // "#,0", and an all-blank format drops the ":" part entirely.
    const struct
    {
        TppJITPipeline *mainPipeline;
        TppJITPipeline *pipeline;
        TppField *field;
        const char *format;
        const char *expected;
    } cases[] = {
        {main, main, field, " #,0 ", "{Field:#,0}"},
        {main, other, amount, "#,0.00", "{Orders.Amount:#,0.00}"},
        {main, other, amount, "   ", "{Orders.Amount}"},
        {nullptr, other, amount, "", "{Orders.Amount}"},
        {main, nullptr, field, "hh:nn", "{Field:hh:nn}"},
        {nullptr, nullptr, field, "", "{Field}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QxMakeMergeField(c.mainPipeline, c.pipeline, c.field, c.format), c.expected) << c.expected;
}

// The text is trimmed. It must then start with '{', otherwise all three parts come back empty. The
// first and last characters are dropped, so "{Name" loses its "e". The pipeline is taken before
// the first '.' and the format after the first ':', so "{Time:hh.nn}" keeps the dot inside the
// format. With no pipeline part, the main pipeline's name is used, or "" when there is none. The
// format is not trimmed.
TEST(MergeField, SplitsReferencesIntoPipelineFieldAndFormat)
{
    TComponent owner;
    TppJITPipeline *main = pipelineNamed(&owner, "Customer");
    const struct
    {
        const char *text;
        bool withMain;
        const char *pipeline;
        const char *field;
        const char *format;
    } cases[] = {
        {"{Customer.Name}", true, "Customer", "Name", ""},
        {"{Orders.Amount:#,0.00}", true, "Orders", "Amount", "#,0.00"},
        {"{Orders.Time:hh:nn}", true, "Orders", "Time", "hh:nn"},
        {"{Time:hh.nn}", true, "Customer", "Time", "hh.nn"},
        {"{Date:dd.mm.yyyy}", true, "Customer", "Date", "dd.mm.yyyy"},
        {"{Company}", true, "Customer", "Company", ""},
        {"{Company}", false, "", "Company", ""},
        {"{Field.Part}", true, "Field", "Part", ""},
        {"{Pipe.}", true, "Pipe", "", ""},
        {"  {Orders.Amount: #,0 }  ", true, "Orders", "Amount", " #,0 "},
        {"{Orders.Amount:0.00)", true, "Orders", "Amount",
         "0.00"}, // the last character closes, whatever it is
        {"{Name", true, "Customer", "Nam", ""},
        {"{:fmt}", true, "Customer", "", "fmt"},
        {"{", true, "Customer", "", ""},
        {"Customer.Name}", true, "", "", ""},
        {"", true, "", "", ""},
        {"   ", true, "", "", ""},
    };
    for (const auto &c : cases) {
        // Outputs start as "stale", so each case proves all three are overwritten, even with empty
        // strings.
        QString pipeline = "stale", field = "stale", format = "stale";
        QxMergeFieldBreakIntoConstituents(c.text, c.withMain ? main : nullptr, pipeline, field, format);
        EXPECT_EQ(pipeline, c.pipeline) << c.text;
        EXPECT_EQ(field, c.field) << c.text;
        EXPECT_EQ(format, c.format) << c.text;
    }
}

// Splitting with the same main pipeline recovers its name even though the reference left it out. A
// format such as "&Case U," comes back with its trailing comma.
TEST(MergeField, SplittingWhatWasMadeGivesThePartsBack)
{
    TComponent owner;
    TppJITPipeline *main = pipelineNamed(&owner, "Customer");
    TppJITPipeline *other = pipelineNamed(&owner, "Orders");
    TppField *company = main->DefineField("Company", dtString);
    TppField *placed = other->DefineField("Placed", dtDateTime);
    const struct
    {
        TppJITPipeline *pipeline;
        TppField *field;
        const char *format;
    } cases[] = {
        {main, company, ""},
        {main, company, "&Case U,"},
        {other, placed, "dd.mm.yyyy hh:nn"},
        {other, placed, ""},
    };
    for (const auto &c : cases) {
        const QString reference = QxMakeMergeField(main, c.pipeline, c.field, c.format);
        QString pipeline, field, format;
        QxMergeFieldBreakIntoConstituents(reference, main, pipeline, field, format);
        EXPECT_EQ(pipeline, c.pipeline->Name()) << reference.toStdString();
        EXPECT_EQ(field, c.field->FieldName()) << reference.toStdString();
        EXPECT_EQ(format, c.format) << reference.toStdString();
    }
}

// ---- Pipeline lists -----------------------------------------------------------------------------

class PipelineList : public ::testing::Test
{
protected:
    // The form holds Customer, an invisible Hidden, a report, and Items, in that order. The
    // report's DataModule holds Orders, an invisible ReportHidden, and CUSTOMER. The two
    // standalone data modules hold the remaining names.
    void SetUp() override
    {
        pipelineNamed(&form, "Customer");
        pipelineNamed(&form, "Hidden", false);
        auto *report = new TppCustomReport(&form);
        pipelineNamed(report->DataModule(), "Orders");
        pipelineNamed(report->DataModule(), "ReportHidden", false);
        pipelineNamed(report->DataModule(), "CUSTOMER"); // a report's pipeline is listed even so
        pipelineNamed(&form, "Items");

        pipelineNamed(&moduleA, "customer"); // already listed, by another spelling
        pipelineNamed(&moduleA, "Stock");
        pipelineNamed(&moduleA, "ModuleHidden", false);
        pipelineNamed(&moduleB, "stock"); // listed from the module before
        pipelineNamed(&moduleB, "Suppliers");
        new TComponent(&moduleB); // not a pipeline
    }

    // Owner passed to QxBuildPipelineList.
    TComponent form;
    // moduleA and moduleB are never passed to the builder; their pipelines appear only while
    // QxSearchDataModules is on.
    TDataModule moduleA;
    TDataModule moduleB;
    TStringList list;
};

// The entry already in the list is kept first. Invisible pipelines are skipped. The report's
// pipelines appear at the report's place among the form's components. A data-module pipeline is
// added only when no entry of the same name, ignoring case, is already listed. OnChange fires once
// for the whole build.
TEST_F(PipelineList, ListsOwnerAndReportPipelinesThenNewNamesFromDataModules)
{
    SearchDataModules search(true);
    int changes = 0;
    list.Add("Kept");
    list.OnChange = [&changes](TStrings &) { ++changes; };
    QxBuildPipelineList(&form, &list);
    EXPECT_EQ(
        entries(list),
        QStringList({"Kept (no object)", "Customer", "Orders", "CUSTOMER", "Items", "Stock", "Suppliers"}));
    EXPECT_EQ(changes, 1) << "the list announces its change once";
    // Stock's object is the pipeline from moduleA, the first module that holds that name.
    EXPECT_EQ(list.Objects(5), moduleA.FindComponent("Stock"));
}

// With the switch off, only the form and its report contribute.
TEST_F(PipelineList, LeavesDataModulesAloneWhenNotSearchingThem)
{
    SearchDataModules search(false);
    QxBuildPipelineList(&form, &list);
    EXPECT_EQ(entries(list), QStringList({"Customer", "Orders", "CUSTOMER", "Items"}));
}

// Without an owner, "customer" from moduleA is listed, because no earlier entry shares its name.
TEST_F(PipelineList, WithoutOwnerOnlyDataModulesAndWithoutListNothing)
{
    SearchDataModules search(true);
    QxBuildPipelineList(nullptr, &list);
    EXPECT_EQ(entries(list), QStringList({"customer", "Stock", "Suppliers"}));
    QxBuildPipelineList(&form, nullptr); // nothing to fill, nothing to fail
}

// ---- Field lists --------------------------------------------------------------------------------

TEST(FieldList, OffersPrintableFieldsOnly)
{
    TComponent owner;
    TppJITPipeline *pipeline = pipelineNamed(&owner, "Mixed");
    // Graphic, unknown and large-integer fields are left out; memo and BLOB fields are offered.
    const struct
    {
        const char *name;
        TppDataType type;
        bool listed;
    } fields[] = {
        {"Name", dtString, true},     {"Photo", dtGraphic, false}, {"Count", dtInteger, true},
        {"Odd", dtNotKnown, false},   {"Big", dtLargeInt, false},  {"Notes", dtMemo, true},
        {"Placed", dtDateTime, true}, {"Paid", dtBoolean, true},   {"Blob", dtBLOB, true},
    };
    // The expected names follow definition order, which is the order the list keeps.
    QStringList expected;
    for (const auto &f : fields) {
        pipeline->DefineField(f.name, f.type);
        if (f.listed)
            expected.append(f.name);
    }
    TStringList list;
    QxBuildFieldList(pipeline, &list);
    EXPECT_EQ(entries(list), expected);

    // A null pipeline leaves the list empty.
    TStringList untouched;
    QxBuildFieldList(nullptr, &untouched);
    EXPECT_EQ(untouched.Count(), 0);
}

// Per the table, a candidate needs a dtDate or dtDateTime field plus a dtBoolean, dtInteger or
// dtLongint field. dtTime does not count as the date, and dtLargeInt or dtDouble do not count as
// the flag.
TEST(FieldList, CalendarCandidateNeedsADateAndADayFlag)
{
    const struct
    {
        QList<TppDataType> types;
        bool candidate;
    } cases[] = {
        {{dtDate, dtBoolean}, true},
        {{dtInteger, dtString, dtDateTime}, true},
        {{dtLongint, dtDate}, true},
        {{dtDate, dtDateTime}, false},
        {{dtBoolean, dtInteger}, false},
        {{dtTime, dtBoolean}, false},
        {{dtDate, dtLargeInt, dtDouble}, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        // A fresh owner and pipeline for each case, so fields from earlier rows don't accumulate.
        TComponent owner;
        TppJITPipeline *pipeline = pipelineNamed(&owner, "Days");
        QStringList described;
        for (qsizetype i = 0; i < c.types.size(); ++i) {
            pipeline->DefineField(QStringLiteral("F%1").arg(i), c.types[i]);
            described.append(ppDataTypeName(c.types[i]));
        }
        EXPECT_EQ(CandidateCalendarPipeline(pipeline), c.candidate) << described.join(", ").toStdString();
    }
    // A null pipeline is never a candidate.
    EXPECT_FALSE(CandidateCalendarPipeline(nullptr));
}

} // namespace
