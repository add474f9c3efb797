// bench/RichTextBench.cpp
//
// What rich text costs. A run of form letters printed to PDF, the body once as rich text with five bold
// and coloured merge fields and once as the same words in a plain merge text, so the price of the
// formatting shows beside the plain path; and the pagination of one long rich text, measured page by
// page as a stretching component does. items_per_second counts letters, or pages.
#include "Host/data/JITPipeline.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Source/components/VandrelControls.h"

#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace ppBandEnums;

namespace {

constexpr int letterCount = 200;

const QString paragraph = QStringLiteral(
    "Thank you for the orders you placed with us this year. Our office will be glad to help with anything "
    "you need, and our catalogue for the coming season is on its way to you. ");

QString richLetter()
{
    QString body = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                                  "{\\colortbl ;\\red0\\green77\\blue187;\\red192\\green0\\blue0;}\\fs24 "
                                  "Dear {\\b \\{Customer.Name\\}},\\par "
                                  "Your {\\b\\cf1 \\{Customer.Orders\\}} orders come to "
                                  "{\\b\\cf2 \\{Customer.Amount:$#,0.00\\}}, due on "
                                  "{\\i \\{Customer.Due:mmmm d, yyyy\\}}.\\par ");
    for (int i = 0; i < 4; ++i)
        body += paragraph + QStringLiteral("\\par ");
    return body + QStringLiteral("Our office in {\\b \\{Customer.City\\}} sends its regards.\\par }");
}

QString plainLetter()
{
    QString body = QStringLiteral("Dear {Customer.Name},\r\nYour {Customer.Orders} orders come to "
                                  "{Customer.Amount:$#,0.00}, due on {Customer.Due:mmmm d, yyyy}.\r\n");
    for (int i = 0; i < 4; ++i)
        body += paragraph + QStringLiteral("\r\n");
    return body + QStringLiteral("Our office in {Customer.City} sends its regards.");
}

// A report of letterCount letters, one per detail band, over an in-memory pipeline.
struct LetterReport
{
    TComponent owner;
    TppReport *report = nullptr;

    explicit LetterReport(bool rich)
    {
        auto *pipeline = new TppJITPipeline(&owner);
        pipeline->SetName(QStringLiteral("Customer"));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 30);
        pipeline->DefineField(QStringLiteral("Orders"), dtInteger);
        pipeline->DefineField(QStringLiteral("Amount"), dtCurrency);
        pipeline->DefineField(QStringLiteral("Due"), dtDate);
        pipeline->DefineField(QStringLiteral("City"), dtString, 30);
        pipeline->SetRecordCount(letterCount);
        pipeline->OnGetFieldValue = [](const QString &field, int record) -> Variant {
            if (field == QLatin1String("Orders"))
                return Variant(record % 40);
            if (field == QLatin1String("Amount"))
                return Variant(Currency::fromRaw(1234500 + record * 77));
            if (field == QLatin1String("Due"))
                return Variant(TDateTime(45000.0 + record));
            return Variant(QStringLiteral("%1 %2").arg(field).arg(record));
        };
        report = new TppReport(&owner);
        report->SetDataPipeline(pipeline);
        auto *band = new TppDetailBand(report);
        band->SetHeight(60000);
        band->SetPrintHeight(phDynamic);
        TQxCustomText *text = nullptr;
        if (rich) {
            auto *richText = new TQxRichText(band);
            richText->SetCaption(richLetter());
            text = richText;
        } else {
            auto *plainText = new TQxText(band);
            plainText->SetCaption(plainLetter());
            plainText->SetWordWrap(true);
            plainText->Font()->SetName(QStringLiteral("Times New Roman"));
            plainText->Font()->SetSize(12);
            text = plainText;
        }
        text->SetBoundsMMThou(0, 2000, 170000, 50000);
        text->SetMergeEnabled(true);
        text->SetStretch(true);
    }
};

void printLetters(benchmark::State &state, bool rich)
{
    LetterReport letters(rich);
    QTemporaryDir dir;
    for (auto _ : state) {
        TppPdfDevice device;
        device.SetFileName(dir.filePath(QStringLiteral("letters.pdf")));
        letters.report->Print(&device);
    }
    state.SetItemsProcessed(state.iterations() * letterCount);
}

void BM_RichTextLetters(benchmark::State &state)
{
    printLetters(state, true);
}

void BM_PlainTextLetters(benchmark::State &state)
{
    printLetters(state, false);
}

// One rich text of about twenty A4 pages, loaded and measured a page at a time.
void BM_RichTextPagination(benchmark::State &state)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\fs24 ");
    for (int i = 0; i < 400; ++i)
        rtf += (i % 7 == 0 ? QStringLiteral("{\\b ") + paragraph + QStringLiteral("}") : paragraph)
            + (i % 3 == 2 ? QStringLiteral("\\par ") : QString());
    rtf += QLatin1Char('}');
    const QByteArray stream = rtf.toLatin1();
    const QRect pageRect(0, 0, 170000, 250000);

    qint64 pages = 0;
    for (auto _ : state) {
        // Loaded each time, as a component loads its text for each record: the layout is made anew.
        TppRichEdit edit;
        edit.LoadFromStream(stream);
        const int lastChar = edit.TextLength() - 1;
        for (int start = 0; start <= lastChar; ++pages) {
            int lastFit = -1;
            int height = 0;
            TppRTFEngine::CheckRangeFit(*edit.Document(), start, lastChar, pageRect, lastFit, height, true);
            start = lastFit + 1;
        }
    }
    state.SetItemsProcessed(pages);
}

} // namespace

BENCHMARK(BM_RichTextLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichTextPagination)->Unit(benchmark::kMillisecond);
