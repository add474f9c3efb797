// tests/host/SystemVariableTest.cpp — a system variable prints the print's date and time in its display
// format, as a date field does, and in ISO form without one.
#include "Host/core/FormatSettings.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QLocale>
#include <memory>

#include <gtest/gtest.h>

using namespace ppSystemVariableEnums;

namespace {

// Each case switches the type and display format of the same variable and reads GetText(). The
// print date and time are fixed first, so every expected string is a constant. With an empty
// format, a date prints as 2026-12-13 and a time as 14:05, without its seconds.
TEST(SystemVariable, DatesAndTimesFollowTheDisplayFormat)
{
    ensureGuiTestApplication();
    TppReport report;
    auto *detail = new TppDetailBand(&report);
    auto *variable = new TppSystemVariable(detail);
    // The time has 5 minutes and 9 seconds, so the "hh:nn:ss" case shows zero padding. The 14
    // o'clock hour shows as 2 under "h:nn am/pm".
    report.SetPrintDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    const struct
    {
        TppVarType type;
        const char *format;
        const char *printed;
    } cases[] = {
        {vtDate, "mmmm d, yyyy", "December 13, 2026"},
        {vtDate, "", "2026-12-13"},
        {vtTime, "hh:nn:ss", "14:05:09"},
        {vtTime, "", "14:05"},
        {vtPrintDateTime, "d mmm yyyy h:nn am/pm", "13 Dec 2026 2:05 pm"},
        {vtPrintDateTime, "", "2026-12-13 14:05"},
    };
    // Both the type and the format are set on every pass, so nothing from the previous case
    // carries into the next.
    for (const auto &c : cases) {
        variable->SetVarType(c.type);
        variable->SetDisplayFormat(QLatin1String(c.format));
        EXPECT_EQ(variable->GetText(), QLatin1String(c.printed)) << int(c.type) << " " << c.format;
    }
}

// Printed from a template and read back from the PDF: each variable in its display format.
TEST(SystemVariable, APrintedPageShowsTheDisplayFormats)
{
    ensureGuiTestApplication();
    // The three variables are stacked 8000 units apart in one detail band. The page number uses
    // '000', so page 1 must print as 001.
    const std::unique_ptr<TComponent> read(ppReadComponent(QStringLiteral(R"(object Report: TppReport
  object Detail: TppDetailBand
    Height = 30000
    object Today: TppSystemVariable
      Width = 150000
      Height = 6000
      VarType = vtDate
      DisplayFormat = 'mmmm d, yyyy'
    end
    object Printed: TppSystemVariable
      Top = 8000
      Width = 150000
      Height = 6000
      VarType = vtPrintDateTime
      DisplayFormat = 'dddd, d mmm yyyy'
    end
    object Page: TppSystemVariable
      Top = 16000
      Width = 150000
      Height = 6000
      VarType = vtPageNo
      DisplayFormat = '000'
    end
  end
end
)")));
    auto *report = qobject_cast<TppReport *>(read.get());
    ASSERT_NE(report, nullptr);
    QTemporaryDir folder;
    // The test takes the date before and after printing, so a print that runs across midnight
    // still passes.
    const QDate before = QDate::currentDate();
    const testing_support::PrintedPdf pdf
        = testing_support::printToPdf(report, folder.filePath(QStringLiteral("variables.pdf")));
    const QDate printed = report->PrintDateTime().date();
    EXPECT_TRUE(printed == before || printed == QDate::currentDate());
    // The expected text is built in US English, where Qt's MMMM and dddd give the full month and
    // weekday names. These are the names that the display format's mmmm and dddd must print.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString page = pdf.text(1);
    for (const QString &expected :
         {english.toString(printed, QStringLiteral("MMMM d, yyyy")),
          english.toString(printed, QStringLiteral("dddd, d MMM yyyy")), QStringLiteral("001")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << " in\n" << page.toStdString();
    // The ISO date must not appear, which shows that no variable fell back to the form used
    // without a display format.
    EXPECT_FALSE(page.contains(printed.toString(Qt::ISODate))) << page.toStdString();
}

} // namespace
