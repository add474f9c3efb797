// tests/script/ScriptSafetyTest.cpp
//
// A script cannot reach outside the report: every way an attacker would try to read a file or start a
// program fails, and the report prints on. Scripts that throw, do not compile or run past their budgets
// print "ERROR: " where their value goes, the report lists them, and reading a template never runs its
// script.
#include "tests/script/ScriptTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

using namespace script_testing;

class ScriptSafetyTest : public PrintedReportTest
{
protected:
    PrintedPdf printListing(const QStringList &script, const QString &budgets = {})
    {
        delete FReport; // a module holds one report of the name
        FReport = FModule.read(listingTemplate(script, budgets));
        EXPECT_NE(FReport, nullptr);
        return print(FReport);
    }

    // The customers' texts all printed the error; every other text of the listing printed as usual.
    void expectErrorInEveryCustomer(const QString &text, const QString &reason)
    {
        const QRegularExpression error(QStringLiteral("ERROR: CustomerTextOnGetText: [^\n]*")
                                       + QRegularExpression::escape(reason));
        EXPECT_EQ(text.count(error), 4) << "wanted: " << reason.toStdString() << "\nprinted:\n"
                                        << text.toStdString();
        for (const char *word : {"Avon", "Bath", "Cork", "40.00", "End of the listing"})
            EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
    }

    ListingModule FModule;
    TppReport *FReport = nullptr;
};

TEST_F(ScriptSafetyTest, NoWayToAFileOrAProgramIsOpen)
{
    QTemporaryFile secret;
    ASSERT_TRUE(secret.open());
    secret.write("TOP-SECRET-4711");
    secret.flush();
    const QString path = secret.fileName();
    const struct
    {
        QString attempt;
        const char *reason;
    } cases[] = {
        {QStringLiteral("Qt.include('%1')"), "ReferenceError: Qt is not defined"},
        {QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', 'file://%1', false); r.send(); "
                        "e.Text = r.responseText"),
         "ReferenceError: XMLHttpRequest is not defined"},
        {QStringLiteral("e.Text = require('fs').readFileSync('%1')"),
         "ReferenceError: require is not defined"},
        {QStringLiteral("var f = new QFile('%1'); f.open(1); e.Text = f.readAll()"),
         "ReferenceError: QFile is not defined"},
        {QStringLiteral("var p = new QProcess(); p.start('/bin/sh', ['-c', 'cat %1'])"),
         "ReferenceError: QProcess is not defined"},
        {QStringLiteral("Qt.openUrlExternally('file://%1')"), "ReferenceError: Qt is not defined"},
        {QStringLiteral("setTimeout(function () {}, 0)"), "ReferenceError: setTimeout is not defined"},
        // The views hide the objects behind them: no slot of theirs is in reach. (The engine reports
        // the view's ReferenceError inside a TypeError of its own.)
        {QStringLiteral("CustomerText.deleteLater()"),
         "ReferenceError: CustomerText has no property deleteLater"},
        {QStringLiteral("e.Text = Function('return this')().bridge.field('%1')"), "TypeError"},
    };
    for (const auto &c : cases) {
        const QString attempt = c.attempt.contains(QLatin1String("%1")) ? c.attempt.arg(path) : c.attempt;
        const QString text
            = printListing({QStringLiteral("function CustomerTextOnGetText(e) { %1; }").arg(attempt)})
                  .allText();
        expectErrorInEveryCustomer(text, QString::fromLatin1(c.reason));
        EXPECT_FALSE(text.contains(QLatin1String("TOP-SECRET"))) << attempt.toStdString();
    }
}

TEST_F(ScriptSafetyTest, AScriptThatDoesNotCompileFailsEachHandlerItDeclares)
{
    // import() is no part of the language here: the whole script does not compile.
    const QString text
        = printListing({
                           QStringLiteral("function CustomerTextOnGetText(e) {"),
                           QStringLiteral("    import('/etc/passwd').then(function (m) { e.Text = m; });"),
                           QStringLiteral("}"),
                       })
              .allText();
    expectErrorInEveryCustomer(text, QStringLiteral("the script did not start: SyntaxError"));
    ASSERT_FALSE(FReport->ScriptErrors().isEmpty());
    EXPECT_TRUE(FReport->ScriptErrors().constFirst().startsWith(QLatin1String("Listing script: SyntaxError")))
        << FReport->ScriptErrors().join('\n').toStdString();
    EXPECT_TRUE(FReport->ScriptErrors().constFirst().endsWith(QLatin1String("(line 2)")));
}

TEST_F(ScriptSafetyTest, AHandlerThatThrowsPrintsTheErrorAndTheLine)
{
    const QString text = printListing({
                                          QStringLiteral("function CustomerTextOnGetText(e) {"),
                                          QStringLiteral("    e.Text = 'changed';"),
                                          QStringLiteral("    e.Text = Amount;"),
                                          QStringLiteral("}"),
                                      })
                             .allText();
    expectErrorInEveryCustomer(text, QStringLiteral("ReferenceError: Amount is not defined (line 3)"));
    // Told once, though it failed on every record.
    EXPECT_EQ(FReport->ScriptErrors(),
              QStringList {
                  QStringLiteral("CustomerText.OnGetText: ReferenceError: Amount is not defined (line 3)")});
}

TEST_F(ScriptSafetyTest, AnEndlessLoopIsStoppedAtItsBudgetAndTheReportPrints)
{
    const QString text
        = printListing({QStringLiteral("function CustomerTextOnGetText(e) { while (true) {} }")},
                       QStringLiteral("  ScriptTimeBudget = 100\n"))
              .allText();
    expectErrorInEveryCustomer(text, QStringLiteral("stopped after its time budget of 100 ms"));
    EXPECT_EQ(
        FReport->ScriptErrors(),
        QStringList {QStringLiteral("CustomerText.OnGetText: stopped after its time budget of 100 ms")});
}

TEST_F(ScriptSafetyTest, AnEndlessTopLevelStopsEveryHandler)
{
    const QString text
        = printListing({QStringLiteral("for (;;) {}"),
                        QStringLiteral("function CustomerTextOnGetText(e) { e.Text = 'ran'; }")},
                       QStringLiteral("  ScriptTimeBudget = 100\n"))
              .allText();
    expectErrorInEveryCustomer(
        text, QStringLiteral("the script did not start: stopped after its time budget of 100 ms"));
}

TEST_F(ScriptSafetyTest, AScriptThatHoardsMemoryIsStoppedAtTheReportsBudget)
{
    const QString text
        = printListing(
              {QStringLiteral("var hoard = [];"), QStringLiteral("function CustomerTextOnGetText(e) {"),
               QStringLiteral("    for (;;) hoard.push(new Array(100000).join('x') + hoard.length);"),
               QStringLiteral("}")},
              QStringLiteral("  ScriptTimeBudget = 60000\n  ScriptMemoryBudget = 32\n"))
              .allText();
    // The first call is stopped at the budget; the budget spent, no later call starts.
    EXPECT_EQ(
        FReport->ScriptErrors(),
        (QStringList {QStringLiteral("CustomerText.OnGetText: stopped at the memory budget of 32 MB"),
                      QStringLiteral("CustomerText.OnGetText: the report's scripts used up their memory "
                                     "budget (32 MB)")}));
    EXPECT_EQ(text.count(QStringLiteral("ERROR: CustomerTextOnGetText: ")), 4) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("End of the listing")));
}

TEST_F(ScriptSafetyTest, ATemplateNeverRunsItsScriptWhileItLoads)
{
    // Either top level would hang or fail the reading if it ran.
    for (const QString &topLevel :
         {QStringLiteral("while (true) {}"), QStringLiteral("throw new Error('ran');")}) {
        ListingModule module;
        TppReport *report = module.read(listingTemplate({topLevel}));
        ASSERT_NE(report, nullptr) << topLevel.toStdString();
        EXPECT_EQ(report->Script(), QStringList {topLevel});
        EXPECT_TRUE(report->ScriptErrors().isEmpty());
    }
}

TEST_F(ScriptSafetyTest, EachPrintStartsTheScriptAfresh)
{
    // A variable left from an earlier print would count on.
    const QStringList script
        = {QStringLiteral("var started = typeof started === 'undefined' ? 1 : started + 1;"),
           QStringLiteral("function CustomerTextOnGetText(e) { e.Text = 'run ' + started; }")};
    FReport = FModule.read(listingTemplate(script));
    ASSERT_NE(FReport, nullptr);
    for (int run = 0; run < 2; ++run) {
        const QString text = print(FReport, QStringLiteral("run%1.pdf").arg(run)).allText();
        EXPECT_EQ(text.count(QStringLiteral("run 1")), 4) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("run 2")));
    }
}

} // namespace
