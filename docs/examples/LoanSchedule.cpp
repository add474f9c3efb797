// docs/examples/LoanSchedule.cpp
//
// The C++ guide's data from the application: a loan's repayment schedule, computed by the program and
// handed to the report record by record through a just-in-time pipeline — no database at all.
//
//   loan-schedule PRINCIPAL YEARLYRATE MONTHS OUT.pdf
#include "Host/core/Currency.h"
#include "Host/core/DataType.h"
#include "Host/core/Exception.h"
#include "Host/data/DataModule.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/HostComponents.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace ppTextEnums; // taRightJustified

namespace {

// Computes an annuity loan's repayment schedule from the command-line arguments and prints it to a
// PDF through a report whose only data is that schedule. main checks the arguments, scheduleOf
// turns them into one Instalment a month, and printSchedule builds a data module, a just-in-time
// pipeline that reads field values from the vector by record index, and a report with title,
// detail and summary bands. The vector must outlive the report's Print call, since the pipeline's
// callback holds it by reference. The host units are started before any report object exists and
// ended only after printSchedule has freed its module.
constexpr int mm = 1000; // lengths are thousandths of a millimetre

// One row of the schedule: interest and repayment split that month's payment, and balance is what
// is still owed after it.
struct Instalment
{
    int month;
    double interest;
    double repayment;
    double balance;
};

// The schedule of an annuity loan: the same payment each month, interest on what is still owed.
std::vector<Instalment> scheduleOf(double principal, double yearlyRate, int months)
{
    // A yearly percentage becomes a monthly fraction: 6 gives 0.005.
    const double rate = yearlyRate / 12 / 100;
    // The zero-rate case is split off because the formula would divide 0 by 0. Example: 1000 at 12
    // % over 2 months gives a rate of 0.01 and a payment of 10 / (1 - 1.01^-2) ≈ 507.51.
    const double payment
        = rate == 0 ? principal / months : principal * rate / (1 - std::pow(1 + rate, -months));
    std::vector<Instalment> schedule;
    double balance = principal;
    for (int month = 1; month <= months; ++month) {
        const double interest = balance * rate;
        // The last month repays exactly what is left, so drift in the payment leaves no residue.
        // In the example, month 1 has interest 10 and repayment 497.51, leaving 502.49; month 2
        // repays 502.49 and ends at 0.
        const double repayment = month == months ? balance : payment - interest;
        balance -= repayment;
        // A balance under half a cent is stored as 0 so it never prints as -0.00.
        schedule.push_back({month, interest, repayment, std::abs(balance) < 0.005 ? 0 : balance});
    }
    return schedule;
}

// Builds a right-aligned cell 35 mm wide; Month has no display format, and the money fields show
// thousands separators and two decimals.
TppDBText *column(TppBand *band, TppDataPipeline *pipeline, const QString &field, int left)
{
    auto *text = new TppDBText(band);
    text->SetBoundsMMThou(left, 1 * mm, 35 * mm, 6 * mm);
    text->SetDataPipeline(pipeline);
    text->SetDataField(field);
    text->SetDisplayFormat(field == QLatin1String("Month") ? QString() : QStringLiteral("#,0.00"));
    text->SetTextAlignment(taRightJustified);
    return text;
}

void printSchedule(const std::vector<Instalment> &schedule, const QString &pdfPath)
{
    TDataModule module;
    // The pipeline's records are the schedule's rows; values are asked for as the report prints them.
    auto *rows = new TppJITPipeline(&module);
    rows->SetName(QStringLiteral("Schedule"));
    rows->DefineField(QStringLiteral("Month"), dtInteger);
    rows->DefineField(QStringLiteral("Interest"), dtCurrency);
    rows->DefineField(QStringLiteral("Repayment"), dtCurrency);
    rows->DefineField(QStringLiteral("Balance"), dtCurrency);
    rows->SetRecordCount(int(schedule.size()));
    // Any field name other than Month, Interest or Repayment returns the balance.
    rows->OnGetFieldValue = [&schedule](const QString &field, int index) -> Variant {
        const Instalment &row = schedule[size_t(index)];
        if (field == QLatin1String("Month"))
            return Variant(row.month);
        if (field == QLatin1String("Interest"))
            return Variant(Currency::fromDouble(row.interest));
        if (field == QLatin1String("Repayment"))
            return Variant(Currency::fromDouble(row.repayment));
        return Variant(Currency::fromDouble(row.balance));
    };

    auto *report = new TppReport(&module);
    report->SetDataPipeline(rows);
    auto *title = new TppTitleBand(report);
    title->SetHeight(12 * mm);
    auto *heading = new TppLabel(title);
    heading->SetBoundsMMThou(0, 1 * mm, 160 * mm, 8 * mm);
    heading->SetCaption(QStringLiteral("Repayment schedule"));
    heading->Font()->SetSize(14);

    auto *detail = new TppDetailBand(report);
    detail->SetHeight(7 * mm);
    int left = 0;
    // Columns start at 0, 40, 80 and 120 mm, leaving 5 mm between the 35 mm cells.
    for (const char *field : {"Month", "Interest", "Repayment", "Balance"}) {
        column(detail, rows, QString::fromLatin1(field), left);
        left += 40 * mm;
    }

    // The summary totals what the loan costs: a sum over every record.
    auto *summary = new TppSummaryBand(report);
    summary->SetHeight(9 * mm);
    auto *label = new TppLabel(summary);
    label->SetBoundsMMThou(0, 2 * mm, 35 * mm, 6 * mm);
    label->SetCaption(QStringLiteral("Interest paid"));
    auto *totalInterest = new TppDBCalc(summary);
    totalInterest->SetBoundsMMThou(40 * mm, 2 * mm, 35 * mm, 6 * mm);
    totalInterest->SetDataPipeline(rows);
    totalInterest->SetDataField(QStringLiteral("Interest"));
    totalInterest->SetDisplayFormat(QStringLiteral("#,0.00"));
    totalInterest->SetTextAlignment(taRightJustified);

    TppPdfDevice pdf;
    pdf.SetFileName(pdfPath);
    report->Print(&pdf);
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means wrong usage; 1 means a reported error.
    if (argc != 5) {
        std::fprintf(stderr, "usage: loan-schedule PRINCIPAL YEARLYRATE MONTHS OUT.pdf\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    ppHostStartUnits();
    int exitCode = 0;
    try {
        const double principal = QByteArray(argv[1]).toDouble();
        const double yearlyRate = QByteArray(argv[2]).toDouble();
        const int months = QByteArray(argv[3]).toInt();
        if (principal <= 0 || yearlyRate < 0 || months <= 0)
            throw Exception(
                QStringLiteral("the principal and the months must be positive, the rate not negative"));
        printSchedule(scheduleOf(principal, yearlyRate, months), QString::fromLocal8Bit(argv[4]));
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    ppHostEndUnits();
    return exitCode;
}
