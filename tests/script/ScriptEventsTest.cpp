// tests/script/ScriptEventsTest.cpp
//
// Scripts stored in templates change what reports print: each kind of event a component raises, handled
// by the examples of docs/scripting.md, read back from the printed PDF; the script kept in templates;
// what the designer is offered (events with their handler names, compiling without running).
#include "tests/script/ScriptTestSupport.h"

#include "Host/events/Scripting.h"
#include "Host/script/ScriptLanguage.h"
#include "Host/script/ScriptRun.h"
#include "Source/components/VandrelControls.h"
#include "Source/pipes/VandrelPipes.h"

#include <QRegularExpression>

namespace {

using namespace script_testing;

// print and regenerate come from PrintedReportTest; FReport starts null in every test, and
// printListing replaces it.
class ScriptEventsTest : public PrintedReportTest
{
protected:
    PrintedPdf printListing(const QStringList &script)
    {
        // The old report has to go before the next read, since the module keeps one report per
        // name and the listing template always uses the same one.
        delete FReport; // a module holds one report of the name
        FReport = FModule.read(listingTemplate(script));
        // This is EXPECT, not ASSERT, because the helper returns a value.
        EXPECT_NE(FReport, nullptr);
        return print(FReport);
    }

    ListingModule FModule;
    TppReport *FReport = nullptr;
};

int occurrences(const QString &text, const QString &word)
{
    // QString::count returns qsizetype; the cast lets the result compare with plain int literals.
    return static_cast<int>(text.count(word));
}

TEST_F(ScriptEventsTest, WithoutAScriptTheListingPrintsAsDesigned)
{
    const PrintedPdf pdf = printListing({});
    const QString text = pdf.allText();
    EXPECT_EQ(pdf.pageCount(), 1);
    for (const char *word :
         {"Avon", "Bath", "Cork", "Ada", "Bob", "Cy", "Di", "30.00", "40.00", "End of the listing"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
    // This is the baseline for the gettext test: without a script, no row carries the marker.
    EXPECT_FALSE(text.contains(QLatin1String("large order")));
}

TEST_F(ScriptEventsTest, OnGetTextChangesATextsOutput)
{
    const QString text = printListing(example("gettext")).allText();
    // Only Cy's 30 and Di's 40 count as large, so Ada's row must stay untouched.
    EXPECT_TRUE(text.contains(QLatin1String("Cy (large order)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Di (large order)")));
    EXPECT_FALSE(text.contains(QLatin1String("Ada (large order)")));
    EXPECT_TRUE(FReport->ScriptErrors().isEmpty()) << FReport->ScriptErrors().join('\n').toStdString();
}

TEST_F(ScriptEventsTest, OnCalcChangesACalculationsResult)
{
    const QString text = printListing(example("calc")).allText();
    // Each city's total (30, 30, 40 without the script) is capped.
    EXPECT_EQ(occurrences(text, QStringLiteral("25.00")), 3) << text.toStdString();
    EXPECT_EQ(occurrences(text, QStringLiteral("30.00")), 0);
    EXPECT_EQ(occurrences(text, QStringLiteral("40.00")), 0);
}

TEST_F(ScriptEventsTest, OnGroupBreakIsHeardAtEachGroupsEnd)
{
    const QString text = printListing(example("groupbreak")).allText();
    // This pattern is static, so it is compiled once and not on every run.
    static const QRegularExpression ended(QStringLiteral("Cities ended: (\\d+)"));
    const QRegularExpressionMatch found = ended.match(text);
    ASSERT_TRUE(found.hasMatch()) << text.toStdString();
    // Three cities end before the summary prints.
    EXPECT_EQ(found.captured(1).toInt(), 3);
}

TEST_F(ScriptEventsTest, DecidePageBreakBreaksThePage)
{
    // text() counts pages from 1: page 1 holds Ada to Cy, page 2 holds only Di, and the summary is
    // pushed onto page 3.
    const PrintedPdf pdf = printListing(example("pagebreak"));
    // Cy (30) and Di (40) are large: each ends its page.
    ASSERT_EQ(pdf.pageCount(), 3) << pdf.allText().toStdString();
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Ada")));
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Cy")));
    EXPECT_TRUE(pdf.text(2).contains(QLatin1String("Di")));
    EXPECT_FALSE(pdf.text(2).contains(QLatin1String("Cy")));
    EXPECT_TRUE(pdf.text(3).contains(QLatin1String("End of the listing")));
}

TEST_F(ScriptEventsTest, SystemPipelinesOnGetValueGivesAFieldOfTheApplicationsOwn)
{
    const QString text = printListing(example("systemvalue")).allText();
    // Each city's line needs the system pipeline's value for that city, so the handler sees the
    // record being printed.
    for (const char *city : {"Avon", "Bath", "Cork"})
        EXPECT_TRUE(text.contains(QStringLiteral("Printed for ") + QLatin1String(city)))
            << text.toStdString();
}

TEST_F(ScriptEventsTest, OnFormatSeesTheDataTypeByNameAndCannotChangeIt)
{
    QStringList script = example("format");
    // An attempt on a parameter passed by value changes nothing.
    script.prepend(QStringLiteral("function AmountTextOnFormat(e) { e.DataType = 'dtBoolean'; "
                                  "e.theText = e.theText + '/' + e.DataType; }"));
    const QString text = printListing(script).allText();
    EXPECT_TRUE(text.contains(QLatin1String("AVON (dtString)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("40/dtInteger")));
}

TEST_F(ScriptEventsTest, PagesLaidOutAgainHearTheScriptToo)
{
    // Assigned directly, since the fixture's FReport is still null at this point. The report is
    // printed first so that a page exists to lay out again.
    FReport = FModule.read(listingTemplate(example("gettext")));
    print(FReport);
    // Laying out page 1 again runs OnGetText once more, so the marker appears in the new layout as
    // well.
    EXPECT_TRUE(regenerate(FReport, 1).text(1).contains(QLatin1String("Di (large order)")));
}

TEST_F(ScriptEventsTest, ScriptsSeeFieldsAndPropertiesReadOnly)
{
    const QString text
        = printListing(
              {
                  QStringLiteral("function CustomerTextOnGetText(e) {"),
                  QStringLiteral("  var seen = [Orders.City, pipeline('orders').field('Amount'),"),
                  QStringLiteral("              CustomerText.DataField, CustomerText.DataPipeline,"),
                  QStringLiteral("              CustomerText.Font.Name, component('CityTotal').CalcType];"),
                  QStringLiteral(
                      "  try { CustomerText.DataField = 'City'; } catch (error) { seen.push(error.name); }"),
                  QStringLiteral("  try { Orders.City = 'Rome'; } catch (error) { seen.push(error.name); }"),
                  QStringLiteral("  e.Text = seen.join('|');"),
                  QStringLiteral("}"),
              })
              .allText();
    // The values read are the first record's city and amount (Avon, 10), the text's data field and
    // pipeline, its font and the total's calculation type; then each of the two writes throws a
    // TypeError, which is caught and pushed onto the list.
    EXPECT_TRUE(text.contains(QLatin1String("Avon|10|Customer|Orders|Arial|ctSum|TypeError|TypeError")))
        << text.toStdString();
}

TEST_F(ScriptEventsTest, FieldsAHandlerNamesAreThoseOfTheRecordItRunsFor)
{
    // Orders.Customer and Orders.Amount are read for the handler as it is called; the field read by a
    // name made at run time is read as the handler asks. Both must be the record's own.
    const QString text
        = printListing({
                           QStringLiteral("function CustomerTextOnGetText(e) {"),
                           QStringLiteral("  var amount = 'Amo' + 'unt';"),
                           QStringLiteral("  e.Text = Orders.Customer + '=' + Orders.Amount + '='"),
                           QStringLiteral("         + pipeline('Orders').field(amount);"),
                           QStringLiteral("}"),
                       })
              .allText();
    // Each row's amount, read by plain name and by the built name, must match that row, so neither
    // read can lag a record behind.
    for (const char *row : {"Ada=10=10", "Bob=20=20", "Cy=30=30", "Di=40=40"})
        EXPECT_TRUE(text.contains(QLatin1String(row))) << row << "\n" << text.toStdString();
    EXPECT_TRUE(FReport->ScriptErrors().isEmpty()) << FReport->ScriptErrors().join('\n').toStdString();
}

TEST_F(ScriptEventsTest, CalendarsGetDateNameNamesADay)
{
    // The template is written inline so the report's only data is the calendar pipeline;
    // scriptText turns the example's lines into the template's Script value.
    const QString calendar = QStringLiteral(R"(object CalendarReport: TppReport
  DataPipeline = Calendar
  Script = %1
  object Detail: TppDetailBand
    Height = 6000
    object DayName: TQxDBText
      Left = 0
      Top = 500
      Width = 100000
      Height = 5000
      DataPipeline = Calendar
      DataField = 'Date Name'
      Font.Name = 'Arial'
    end
  end
end
)")
                                 .arg(scriptText(example("datename")));
    // The pipeline is created first, under the fixture's owner, so that the report's DataPipeline
    // = Calendar has something to resolve to when it is read.
    auto *pipeline = qobject_cast<TQxCalendarPipeline *>(ppReadComponent(
        QStringLiteral("object Calendar: TQxCalendarPipeline\n  FirstMonth = 36861\n  LastMonth = 36861\n"
                       "  TraversalMethod = tmList\nend\n"),
        &FOwner));
    ASSERT_NE(pipeline, nullptr);
    // The resolver lets names in the report text find components under FOwner. It is cleared
    // straight after reading so later reads cannot reach this owner.
    ppSetGlobalComponentResolver([this](const QString &name) { return FOwner.FindComponent(name); });
    auto *report = qobject_cast<TppReport *>(ppReadComponent(calendar, &FOwner));
    ppSetGlobalComponentResolver({});
    ASSERT_NE(report, nullptr);

    const QString text = print(report).allText(); // December 2000, one record a day
    // With one record per day, the date-name handler must name the holiday exactly once.
    EXPECT_EQ(occurrences(text, QStringLiteral("Christmas")), 1) << text.toStdString();
    EXPECT_TRUE(report->ScriptErrors().isEmpty()) << report->ScriptErrors().join('\n').toStdString();
}

TEST_F(ScriptEventsTest, OnGetPropertiesEditorClassRefusesAnEditorWhileARunIsAttached)
{
    FReport = FModule.read(listingTemplate(example("editorclass")));
    ASSERT_NE(FReport, nullptr);
    auto *customer = qobject_cast<TQxDBText *>(findNamed(&FModule.module(), QStringLiteral("CustomerText")));
    ASSERT_NE(customer, nullptr);
    tVandrelPropertiesEditorClass editor = nullptr;
    // With no script run attached, the registry supplies the editor.
    customer->DoGetPropertiesEditorClass(editor);
    ASSERT_NE(editor, nullptr); // the registry's editor for a data text

    TraScriptRun run(*FReport);
    {
        // The attachment lasts only for this scope. While it lasts, the example's handler clears
        // the editor that is passed in, even though it was not null.
        const TppScriptAttachment attached(&run);
        customer->DoGetPropertiesEditorClass(editor);
        EXPECT_EQ(editor, nullptr);
    }
    // Detached, the script no longer decides.
    customer->DoGetPropertiesEditorClass(editor);
    EXPECT_NE(editor, nullptr);
}

TEST_F(ScriptEventsTest, AClassNamedByAScriptMustBeAnEditor)
{
    // One handler names a class that does not exist, the other a class that is not an editor, so
    // both kinds of refusal are covered.
    FReport = FModule.read(listingTemplate({
        QStringLiteral("function CustomerTextOnGetPropertiesEditorClass(e) { e.theClass = 'NoSuchEditor'; }"),
        QStringLiteral("function AmountTextOnGetPropertiesEditorClass(e) { e.theClass = 'TQxText'; }"),
    }));
    ASSERT_NE(FReport, nullptr);
    TraScriptRun run(*FReport);
    const TppScriptAttachment attached(&run);
    for (const char *name : {"CustomerText", "AmountText"}) {
        auto *text = qobject_cast<TQxDBText *>(findNamed(&FModule.module(), QString::fromLatin1(name)));
        ASSERT_NE(text, nullptr);
        tVandrelPropertiesEditorClass editor = nullptr;
        text->DoGetPropertiesEditorClass(editor);
        // The registry's answer stands.
        ASSERT_NE(editor, nullptr) << name;
        EXPECT_STREQ(editor->className(), "TVandrelDBTextProperties");
    }
    // The report hears why, once each.
    EXPECT_EQ(FReport->ScriptErrors(),
              (QStringList {QStringLiteral("CustomerText.OnGetPropertiesEditorClass: NoSuchEditor is no "
                                           "tVandrelPropertiesEditorForm class"),
                            QStringLiteral("AmountText.OnGetPropertiesEditorClass: TQxText is no "
                                           "tVandrelPropertiesEditorForm class")}));
}

TEST(ScriptDocumentation, EveryExampleIsRunByATest)
{
    // The names the tests above run; an example added to the guide needs a test here.
    const QStringList tested
        = {QStringLiteral("gettext"),   QStringLiteral("calc"),        QStringLiteral("groupbreak"),
           QStringLiteral("pagebreak"), QStringLiteral("systemvalue"), QStringLiteral("datename"),
           QStringLiteral("format"),    QStringLiteral("editorclass")};
    QStringList documented = documentedExamples().keys();
    documented.sort();
    QStringList sortedTested = tested;
    sortedTested.sort();
    EXPECT_EQ(documented, sortedTested);
}

// ---- The script in templates ---------------------------------------------------------------------

TEST(ScriptTemplate, ScriptAndBudgetsSurviveSavingAndReading)
{
    ensureGuiTestApplication();
    TComponent owner;
    auto *report = new TppReport(&owner);
    report->SetName(QStringLiteral("Listing"));
    // The quotes, apostrophe, non-ASCII letters, empty line and backslash escape test how the
    // writer quotes a script. The empty line must survive so the script keeps its line count.
    const QStringList script = {QStringLiteral("// it's \"quoted\", and ünïcode"), QString(),
                                QStringLiteral("function X() { return '\\t'; }")};
    report->SetScript(script);
    report->SetScriptTimeBudget(250);
    report->SetScriptMemoryBudget(64);

    const QString text = ppWriteComponent(report);
    EXPECT_TRUE(text.contains(QLatin1String("ScriptTimeBudget = 250"))) << text.toStdString();
    TComponent readOwner;
    auto *read = qobject_cast<TppReport *>(ppReadComponent(text, &readOwner));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Script(), script);
    EXPECT_EQ(read->ScriptTimeBudget(), 250);
    EXPECT_EQ(read->ScriptMemoryBudget(), 64);
    // A report without a script writes none.
    EXPECT_FALSE(ppWriteComponent(new TppReport(&owner)).contains(QLatin1String("Script")));
}

TEST(ScriptTemplate, BudgetsStayWithinBounds)
{
    ensureGuiTestApplication();
    TppReport report;
    // Each case sets both budgets on the one report, so nothing carries over between cases. Time
    // budgets below 1 are raised to 1, memory budgets below the minimum are raised to it, values
    // above the maxima are cut to them, and values in range are kept.
    const struct
    {
        int time, memory, keptTime, keptMemory;
    } cases[] = {
        {0, 0, 1, TppReport::MinScriptMemoryBudgetMB},
        {-5, 8, 1, TppReport::MinScriptMemoryBudgetMB},
        {10'000'000, 1'000'000, TppReport::MaxScriptTimeBudgetMS, TppReport::MaxScriptMemoryBudgetMB},
        {500, 100, 500, 100},
    };
    for (const auto &c : cases) {
        report.SetScriptTimeBudget(c.time);
        report.SetScriptMemoryBudget(c.memory);
        EXPECT_EQ(report.ScriptTimeBudget(), c.keptTime) << c.time;
        EXPECT_EQ(report.ScriptMemoryBudget(), c.keptMemory) << c.memory;
    }
}

// ---- What the designer is offered -----------------------------------------------------------------

TEST(ScriptDesignerSupport, ListsAComponentsEventsWithTheirHandlerNames)
{
    TQxDBCalc calc;
    calc.SetName(QStringLiteral("CityTotal"));
    QHash<QString, TraScriptEvent> events;
    // Events are keyed by name; each handler name is the component's name followed by the event's
    // name.
    for (const TraScriptEvent &event : raScriptEvents(&calc))
        events.insert(event.EventName, event);
    ASSERT_TRUE(events.contains(QStringLiteral("OnCalc")));
    EXPECT_EQ(events.value(QStringLiteral("OnCalc")).HandlerName, QStringLiteral("CityTotalOnCalc"));
    // A "var" prefix marks a parameter the handler may change; unprefixed ones, such as DataType
    // in OnFormat, are passed by value.
    EXPECT_EQ(events.value(QStringLiteral("OnCalc")).Parameters,
              QStringList {QStringLiteral("var theValue")});
    EXPECT_TRUE(events.value(QStringLiteral("OnGroupBreak")).Parameters.isEmpty());
    EXPECT_EQ(events.value(QStringLiteral("OnFormat")).Parameters,
              (QStringList {QStringLiteral("DisplayFormat"), QStringLiteral("DataType"),
                            QStringLiteral("Value"), QStringLiteral("var theText")}));
    EXPECT_TRUE(events.contains(QStringLiteral("OnGetText")));

    TQxSystemPipeline system;
    system.SetName(QStringLiteral("ppSystemInfo"));
    const QList<TraScriptEvent> systemEvents = raScriptEvents(&system);
    // A system pipeline offers exactly one event.
    ASSERT_EQ(systemEvents.size(), 1);
    EXPECT_EQ(systemEvents.constFirst().HandlerName, QStringLiteral("ppSystemInfoOnGetValue"));

    TQxCalendarPipeline calendar;
    calendar.SetName(QStringLiteral("Calendar"));
    const QList<TraScriptEvent> calendarEvents = raScriptEvents(&calendar);
    ASSERT_EQ(calendarEvents.size(), 1);
    // The calendar's handler name has no "On" in it, because the component name is joined to
    // GetDateName.
    EXPECT_EQ(calendarEvents.constFirst().HandlerName, QStringLiteral("CalendarGetDateName"));
    EXPECT_EQ(
        calendarEvents.constFirst().Parameters,
        (QStringList {QStringLiteral("aDate"), QStringLiteral("InMonth"), QStringLiteral("var DateName")}));
}

TEST(ScriptDesignerSupport, CompilingGivesTheLineOfTheFirstErrorAndRunsNothing)
{
    const struct
    {
        QStringList script;
        // Lines count from 1, so 0 is free to mean "no problem expected".
        int line; // 0: compiles
    } cases[] = {
        {{QStringLiteral("function A(e) {"), QStringLiteral("  e.Text = 1;"), QStringLiteral("}")}, 0},
        {{QStringLiteral("var a = 1;"), QStringLiteral(""), QStringLiteral("var b = ;")}, 3},
        {{QStringLiteral("function A(e) {"), QStringLiteral("  e.Text = (;"), QStringLiteral("}")}, 2},
        // What would escape a function wrapped around it is a plain error at top level.
        {{QStringLiteral("function A() {}"), QStringLiteral("}); while (true) {} (function () {")}, 2},
        // Compiles; its top level would never end, and does not run.
        {{QStringLiteral("while (true) {}"), QStringLiteral("throw new Error('ran');")}, 0},
        {{QStringLiteral("import('/etc/passwd');")}, 1},
    };
    for (const auto &c : cases) {
        // Only the first error is reported, which is why each failing case expects exactly one
        // problem.
        const QList<TraScriptProblem> problems = raCheckScript(c.script);
        const QString shown = c.script.join(QLatin1Char('\n'));
        if (c.line == 0) {
            EXPECT_TRUE(problems.isEmpty()) << shown.toStdString();
            continue;
        }
        // ASSERT inside the loop ends the test at the first case that breaks this.
        ASSERT_EQ(problems.size(), 1) << shown.toStdString();
        EXPECT_EQ(problems.constFirst().Line, c.line) << shown.toStdString();
        EXPECT_TRUE(problems.constFirst().Message.startsWith(QLatin1String("SyntaxError")))
            << problems.constFirst().Message.toStdString();
    }
}

} // namespace
