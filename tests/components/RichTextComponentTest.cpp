// tests/components/RichTextComponentTest.cpp
//
// The rich text components printed and read back: merge fields that keep the formatting of their
// reference, text that continues across pages at the character where it stopped (in PDF, PNG and an
// archive printed again), keep-together, zero behaviours, font overrides, maximum length, protected
// references and the design painting.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelDrawRichText.h"

#include "Host/core/Cancellation.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/Page.h"
#include "Host/output/PrinterDevice.h"
#include "Host/output/ScreenDevice.h"
#include "Host/template/Template.h"
#include "Host/text/RichEdit.h"
#include "tests/support/PdfRuns.h"
#include "tests/support/PrintedReport.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

using namespace VandrelEnums;
using namespace ppBandEnums;
using namespace ppColors;
using namespace testing_support;

namespace {

// Prints rich text components over a pipeline of customer letters and reads the output back (PDF
// text, formatting runs, images, archive pages) to check merging, page breaks, zero behaviours,
// font overrides, length caps and cancellation. The fixture helpers must run in order: customers()
// builds the pipeline, reportOver() makes the report and its dynamic detail band and stores that
// band in FDetail, and richText() or dbRichText() then place a component on FDetail. Letters come
// from longBody(), whose words each carry their sentence and word number, so printed pages can be
// compared word for word against the source. The RTF head declares font 0 Arial, font 1 Times New
// Roman, colour 1 red, and \fs20, which in RTF half-points is 10 points.
const QByteArray Head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}\\fs20 ";

// Wraps a body in the shared head and the closing brace; bodies write literal braces as \{ and \},
// which is how a caption gets a {Pipeline.Field} merge reference past the RTF parser.
QString rtf(const QByteArray &body)
{
    return QString::fromLatin1(Head + body + "}");
}

// Splits on any run of whitespace and drops empty parts, so line wraps, paragraph breaks and page
// breaks compare the same as single spaces.
QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A long letter: numbered sentences, so every word is unique and its order is known.
QString longBody(int sentences, const QString &prefix)
{
    // Each sentence has 12 words shaped prefix, three-digit sentence number, "w", word number:
    // prefix "x", sentence 7, word 3 gives "x007w3".
    QStringList parts;
    for (int i = 0; i < sentences; ++i) {
        QStringList sentence;
        for (int w = 0; w < 12; ++w)
            sentence.append(QStringLiteral("%1%2w%3").arg(prefix).arg(i, 3, 10, QLatin1Char('0')).arg(w));
        // After every fourth sentence (i % 4 == 3, so sentences 3, 7, 11, ...) an RTF \par ends
        // the paragraph instead of a plain space.
        parts.append(sentence.join(QLatin1Char(' '))
                     + (i % 4 == 3 ? QStringLiteral("\\par ") : QStringLiteral(" ")));
    }
    return parts.join(QString());
}

// The lowest row of the image with ink on it; -1 when there is none.
int lastInkRow(const QImage &image)
{
    // Scans from the bottom row up and returns at the first pixel darker than grey 128, so pale
    // colour does not count as ink.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

// One customer row: the name and the letter body handed back for the Body field.
struct Letter
{
    QString name;
    Variant body; // RTF, plain text or null
};

// Fixture that builds reports on FOwner, prints them and keeps the detail band for the component
// helpers.
class RichTextComponentTest : public PrintedReportTest
{
protected:
    // A pipeline named Customer: Name, and Body (a memo holding the letter).
    TppJITPipeline *customers(const QList<Letter> &rows, const QString &name = QStringLiteral("Customer"))
    {
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->SetName(name);
        pipeline->DefineField(QStringLiteral("Name"), dtString, 30);
        pipeline->DefineField(QStringLiteral("Body"), dtMemo);
        // Loop always returns text that refers to Customer.Loop itself, for the recursion test;
        // the callback hands it back for any field name other than Name and Body.
        pipeline->DefineField(QStringLiteral("Loop"), dtString, 60);
        pipeline->SetRecordCount(static_cast<int>(rows.size()));
        pipeline->OnGetFieldValue = [rows](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Name"))
                return Variant(rows.at(index).name);
            if (field == QLatin1String("Body"))
                return rows.at(index).body;
            return Variant(QStringLiteral("again {Customer.Loop} and again"));
        };
        return pipeline;
    }

    // The detail band is dynamic so it can grow with stretching text; FDetail is set here and
    // every later component helper adds to it, so this must be called first.
    TppReport *reportOver(TppDataPipeline *pipeline, int detailHeightMMThou = 20 * mm)
    {
        auto *report = new TppReport(&FOwner);
        report->SetDataPipeline(pipeline);
        FDetail = addBand<TppDetailBand>(report, detailHeightMMThou, phDynamic);
        return report;
    }

    // A 120 mm wide box 1 mm below the band top; merging is on, so references in the caption are
    // replaced by values of the current record.
    TQxRichText *richText(const QString &caption, int heightMMThou = 15 * mm)
    {
        auto *text = new TQxRichText(FDetail);
        text->SetBoundsMMThou(0, 1 * mm, 120 * mm, heightMMThou);
        text->SetCaption(caption);
        text->SetMergeEnabled(true);
        return text;
    }

    // Reads the letter from the Body field; stretching is on so a long letter grows the band and
    // carries on over later pages.
    TQxDBRichText *dbRichText(TppDataPipeline *pipeline, int heightMMThou = 15 * mm)
    {
        auto *text = new TQxDBRichText(FDetail);
        text->SetBoundsMMThou(0, 1 * mm, 120 * mm, heightMMThou);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("Body"));
        text->SetMergeEnabled(true);
        text->SetStretch(true);
        return text;
    }

    // Null until reportOver() runs.
    TppDetailBand *FDetail = nullptr;
};

} // namespace

// The bold red reference must keep bold and red in its printed value, and the reference to a field
// the pipeline lacks must keep its italics in the error text.
TEST_F(RichTextComponentTest, AMergedValueTakesTheFormattingOfItsReference)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), {}}, {QStringLiteral("Jones"), {}}});
    TppReport *report = reportOver(pipeline);
    richText(rtf("Dear {\\b\\cf1 \\{Customer.Name\\}}, thank you. {\\i \\{Customer.Missing\\}}"));

    const QString path = FDir.filePath(QStringLiteral("letters.pdf"));
    const PrintedPdf pdf = printToPdf(report, path);
    const QString all = pdf.allText();
    EXPECT_TRUE(all.contains(QStringLiteral("Dear Smith, thank you.")));
    EXPECT_TRUE(all.contains(QStringLiteral("Dear Jones, thank you.")));
    // The PDF text is searched for any leftover reference; both records printed, so both values
    // must appear.
    EXPECT_FALSE(all.contains(QStringLiteral("{Customer"))); // every reference went, the bad one too

    const QList<PdfRun> runs = pdfRuns(path);
    for (const char *name : {"Smith", "Jones"}) {
        const PdfRun value = pdfRunHolding(runs, QLatin1String(name));
        EXPECT_TRUE(value.boldText.contains(QLatin1String(name))) << name;
        // \cf1 picks colour table entry 1, the red one.
        EXPECT_EQ(value.color, QStringLiteral("#ff0000"));
        // \fs20 in half-points gives the 10 points checked here.
        EXPECT_EQ(value.fontSize, 10);
    }
    const PdfRun greeting = pdfRunHolding(runs, QStringLiteral("Dear"));
    EXPECT_FALSE(greeting.boldText.contains(QStringLiteral("Dear")));
    EXPECT_EQ(greeting.color, QStringLiteral("#000000"));
    // The unknown field prints its error text, in italics as its reference was.
    const PdfRun error = pdfRunHolding(runs, QStringLiteral("ERROR"));
    EXPECT_TRUE(error.italicText.contains(QStringLiteral("ERROR")));
}

// Loop's value refers to Loop again; the expected text shows one round of merging, the inner
// reference replaced by the recursion error and the rest of the value kept.
TEST_F(RichTextComponentTest, AReferenceInsideItsOwnValueStopsWithTheRecursionError)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), {}}});
    TppReport *report = reportOver(pipeline);
    richText(rtf("Start {\\b \\{Customer.Loop\\}} end"));
    // simplified() folds line wraps into single spaces so the whole sentence can be matched at
    // once.
    const QString all = print(report).allText().simplified();
    EXPECT_TRUE(
        all.contains(QStringLiteral("Start again ERROR: Cannot embed merge field in itself and again end")))
        << all.toStdString();
}

// 120 sentences make 1440 unique words; reading all pages in order must give each word once, with
// none lost or repeated at page breaks.
TEST_F(RichTextComponentTest, ALongTextContinuesOnTheNextPagesWithEveryCharacterOnceAndInOrder)
{
    const QString body = longBody(120, QStringLiteral("x"));
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), Variant(rtf(body.toLatin1()))}});
    TppReport *report = reportOver(pipeline);
    dbRichText(pipeline);

    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 3);
    QStringList printed;
    for (int page = 1; page <= pdf.pageCount(); ++page)
        printed += words(pdf.text(page));
    // \par is an RTF control word that never prints, so it is taken out of the expected text;
    // words() then ignores the double spaces left behind.
    QString expected = body;
    expected.replace(QStringLiteral("\\par"), QString());
    EXPECT_EQ(printed, words(expected));

    // The archive printed again shows the same pages.
    const QString archivePath = FDir.filePath(QStringLiteral("letter.arc"));
    {
        // The block ends the archive device's life before the reader opens the file.
        TppArchiveDevice archive;
        archive.SetFileName(archivePath);
        report->Print(&archive);
    }
    TppArchiveReader reader;
    reader.Open(archivePath);
    TppPdfDevice again;
    again.SetFileName(FDir.filePath(QStringLiteral("again.pdf")));
    reader.PrintToDevice(again);
    EXPECT_EQ(PrintedPdf(again.FileName()).pages(), pdf.pages());

    // PNG pages end at the same line as the PDF pages: the ink of each ends at the same height.
    TppImageDevice png;
    png.SetFileName(FDir.filePath(QStringLiteral("letter.png")));
    // 72 pixels per inch matches the resolution the PDF pages are rendered at below, so ink rows
    // of both are on the same scale and may differ by at most 2 pixels.
    png.SetPixelsPerInch(72);
    report->Print(&png);
    ASSERT_EQ(png.FileNames().size(), pdf.pageCount());
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const int fromPng = lastInkRow(QImage(png.FileNames()[page - 1]));
        const int fromPdf = lastInkRow(pdf.image(page, 72));
        // A page with no ink would return -1 and could still sit within 2 of a blank PDF page;
        // this keeps an empty PNG from passing.
        EXPECT_GT(fromPng, 0);
        EXPECT_NEAR(fromPng, fromPdf, 2) << "page " << page;
    }
}

TEST_F(RichTextComponentTest, PrinterAndScreenDrawTheSamePortionsAsThePdf)
{
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("Smith"), Variant(rtf(longBody(100, QStringLiteral("y")).toLatin1()))}});
    TppReport *report = reportOver(pipeline);
    dbRichText(pipeline);
    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 2);

    // The printer: a PDF printer, read back like the PDF device's file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FDir.filePath(QStringLiteral("printer.pdf")));
    {
        TppPrinterDevice device(&printer);
        report->Print(&device);
    }
    const PrintedPdf printed(FDir.filePath(QStringLiteral("printer.pdf")));
    ASSERT_EQ(printed.pageCount(), pdf.pageCount());
    for (int page = 1; page <= pdf.pageCount(); ++page)
        EXPECT_EQ(words(printed.text(page)), words(pdf.text(page))) << "page " << page;

    // The screen: each page painted as the preview paints it, its text ending where the PDF's does.
    TppScreenDevice screen;
    QList<QImage> screenPages;
    // Called once per page the screen device receives; each page is painted into its own image and
    // kept for the comparison after Print returns.
    screen.OnPageReceived = [&](const TppPage &page) {
        QImage image(screen.PageSizePixels(page, 72), QImage::Format_RGB32);
        // 2835 dots per metre is 72 / 0.0254 ≈ 2834.6 rounded, the same 72 per inch the PDF pages
        // are rendered at.
        image.setDotsPerMeterX(2835); // 72 pixels per inch
        image.setDotsPerMeterY(2835);
        QPainter painter(&image);
        screen.PaintPage(painter, page);
        screenPages.append(image);
    };
    report->Print(&screen);
    ASSERT_EQ(screenPages.size(), pdf.pageCount());
    for (int page = 1; page <= pdf.pageCount(); ++page)
        EXPECT_NEAR(lastInkRow(screenPages[page - 1]), lastInkRow(pdf.image(page, 72)), 2) << "page " << page;
}

// Letter A is 40 sentences, letter B 30; with keep-together B must start on page 2 rather than
// split across the break.
TEST_F(RichTextComponentTest, KeepTogetherMovesTheWholeTextToTheNextPage)
{
    // The first letter takes most of page 1; the second would fit a page but not what is left.
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("A"), Variant(rtf(longBody(40, QStringLiteral("a")).toLatin1()))},
                     {QStringLiteral("B"), Variant(rtf(longBody(30, QStringLiteral("b")).toLatin1()))}});
    TppReport *report = reportOver(pipeline);
    dbRichText(pipeline)->SetKeepTogether(true);

    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 2);
    // a039w11 is the last word of letter A (sentence 39, word 11), so all of A is on page 1;
    // b000w0 and b029w11 are B's first and last words, each found once on page 2.
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("a039w11")));
    EXPECT_FALSE(pdf.text(1).contains(QStringLiteral("b000w0")));
    EXPECT_EQ(pdf.text(2).count(QStringLiteral("b000w0")), 1);
    EXPECT_EQ(pdf.text(2).count(QStringLiteral("b029w11")), 1);
}

// zbSuppress must give the null field no space and no paint, zbBlank keeps its box; the blue fill
// shows whether the box was painted at all.
TEST_F(RichTextComponentTest, ZeroBehavioursOfANullField)
{
    const QColor fill(0, 0, 255);
    const struct
    {
        tQxZeroBehaviors behavior;
        bool takesSpace;
    } cases[] = {{zbSuppress, false}, {zbBlank, true}};
    for (const auto &c : cases) {
        // Every case adds its pipeline to the same FOwner, so each gets its own name from the
        // behaviour's number.
        TppJITPipeline *pipeline = customers({{QStringLiteral("A"), Variant::Null()}},
                                             QStringLiteral("Customer%1").arg(int(c.behavior)));
        TppReport *report = reportOver(pipeline, 5 * mm);
        auto *text = dbRichText(pipeline, 12 * mm);
        text->SetStretch(false);
        text->SetZeroBehavior(c.behavior);
        text->SetColor(ppQColorToColor(fill));
        auto *after = addText<TQxText>(FDetail, 0, 14 * mm, 50 * mm, 5 * mm);
        after->SetCaption(QStringLiteral("Below"));
        // "Below" shifts with the text, so it must print in both cases whether or not the text
        // kept its space.
        after->SetShiftRelativeTo(text);

        const PrintedPdf pdf = print(report, QStringLiteral("zero%1.pdf").arg(int(c.behavior)));
        EXPECT_EQ(pdf.colouredArea(1, fill).isNull(), !c.takesSpace) << int(c.behavior);
        EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("Below")));
    }
}

// Both cases suppress zeros; only the memo field read as empty text counts as a zero, so only the
// caption case must still paint its blue box.
TEST_F(RichTextComponentTest, AnEmptyCaptionIsNoZeroButAnEmptyMemoFieldIs)
{
    // Suppressed: a zero takes no space and paints nothing. A rich text's own empty caption is text the
    // author left empty, not a missing value; a memo field read as empty text has nothing to print.
    const QColor fill(0, 0, 255);
    const struct
    {
        bool fromField;
        bool takesSpace;
    } cases[] = {{false, true}, {true, false}};
    for (const auto &c : cases) {
        TppJITPipeline *pipeline = customers({{QStringLiteral("A"), Variant(QString())}},
                                             QStringLiteral("Memo%1").arg(int(c.fromField)));
        TppReport *report = reportOver(pipeline, 5 * mm);
        // The cast gives both branches the shared base type the conditional operator needs.
        TQxCustomRichText *text = c.fromField
            ? static_cast<TQxCustomRichText *>(dbRichText(pipeline, 12 * mm))
            : richText(QString(), 12 * mm);
        text->SetStretch(false);
        text->SetZeroBehavior(zbSuppress);
        text->SetColor(ppQColorToColor(fill));
        const PrintedPdf pdf = print(report, QStringLiteral("empty%1.pdf").arg(int(c.fromField)));
        EXPECT_EQ(pdf.colouredArea(1, fill).isNull(), !c.takesSpace) << c.fromField;
    }
}

// Rows are Smith, Smith, Jones: the second Smith is a repeat and is dropped, while Jones, whose
// caption is the same unmerged text, must still print.
TEST_F(RichTextComponentTest, RepeatedValuesAreJudgedOnTheMergedText)
{
    // The caption is the same for every record; what it merges to repeats only for Smith.
    TppJITPipeline *pipeline = customers(
        {{QStringLiteral("Smith"), {}}, {QStringLiteral("Smith"), {}}, {QStringLiteral("Jones"), {}}});
    TppReport *report = reportOver(pipeline, 8 * mm);
    auto *text = richText(rtf("Customer {\\b \\{Customer.Name\\}}"), 6 * mm);
    text->SetSuppressRepeatedValues(true);
    const QString all = print(report).allText();
    EXPECT_EQ(all.count(QStringLiteral("Customer Smith")), 1) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("Customer Jones")), 1) << all.toStdString();
}

// The letter uses font 1 (Times New Roman) at \fs40, 20 points, with "serif" in bold; the three
// overrides must turn every word into Courier New, 12 points, red, while bold stays on "serif"
// only.
TEST_F(RichTextComponentTest, FontOverridesReplaceNameSizeAndColourButKeepTheStyles)
{
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("A"), Variant(rtf("{\\f1\\fs40 Large {\\b serif} words} plain"))}});
    TppReport *report = reportOver(pipeline);
    auto *text = dbRichText(pipeline);
    text->Font()->SetName(QStringLiteral("Courier New"));
    text->Font()->SetSize(-12); // a size given in pixels' sign still means 12 points here
    text->Font()->SetColor(clRed);
    text->SetOverrideFontName(true);
    text->SetOverrideFontSize(true);
    text->SetOverrideFontColor(true);

    const QString path = FDir.filePath(QStringLiteral("override.pdf"));
    printToPdf(report, path);
    const QList<PdfRun> runs = pdfRuns(path);
    for (const char *word : {"Large", "serif", "plain"}) {
        const PdfRun run = pdfRunHolding(runs, QLatin1String(word));
        // The family reported for Courier New in the PDF is matched by "Mono" in its name.
        EXPECT_TRUE(run.fontFamily.contains(QLatin1String("Mono")))
            << word << " " << run.fontFamily.toStdString();
        EXPECT_EQ(run.fontSize, 12) << word;
        EXPECT_EQ(run.color, QStringLiteral("#ff0000")) << word;
    }
    EXPECT_TRUE(pdfRunHolding(runs, QStringLiteral("serif")).boldText.contains(QStringLiteral("serif")));
    EXPECT_FALSE(pdfRunHolding(runs, QStringLiteral("plain")).boldText.contains(QStringLiteral("plain")));
}

// A plain value is no RTF, so it takes the component's own font: Times New Roman at 14 points; its
// newline only breaks the line.
TEST_F(RichTextComponentTest, PlainTextFieldsPrintInTheComponentsFont)
{
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("A"), Variant(QStringLiteral("Plain line one\nline two"))}});
    TppReport *report = reportOver(pipeline);
    auto *text = dbRichText(pipeline);
    text->Font()->SetName(QStringLiteral("Times New Roman"));
    text->Font()->SetSize(14);
    const QString path = FDir.filePath(QStringLiteral("plain.pdf"));
    const PrintedPdf pdf = printToPdf(report, path);
    EXPECT_EQ(words(pdf.text(1)), words(QStringLiteral("Plain line one line two")));
    const PdfRun run = pdfRunHolding(pdfRuns(path), QStringLiteral("Plain"));
    EXPECT_TRUE(run.fontFamily.contains(QLatin1String("Serif"))) << run.fontFamily.toStdString();
    EXPECT_EQ(run.fontSize, 14);
}

// Stretch off: the 10 mm box prints just the lines that fit and does not push "Below" down.
TEST_F(RichTextComponentTest, ATextThatDoesNotStretchKeepsItsHeightAndShowsOnlyWhatFits)
{
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("A"), Variant(rtf(longBody(20, QStringLiteral("c")).toLatin1()))}});
    TppReport *report = reportOver(pipeline, 5 * mm);
    auto *text = dbRichText(pipeline, 10 * mm);
    text->SetStretch(false);
    auto *after = addText<TQxText>(FDetail, 0, 12 * mm, 50 * mm, 5 * mm);
    after->SetCaption(QStringLiteral("Below"));
    after->SetShiftRelativeTo(text);

    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("c000w0")));
    EXPECT_FALSE(pdf.text(1).contains(QStringLiteral("c019w11"))); // far below the box: not printed
    const QRectF first = pdf.wordBox(1, QStringLiteral("c000w0"));
    const QRectF below = pdf.wordBox(1, QStringLiteral("Below"));
    // "Below" sits at 12 mm and the text at 1 mm, so their tops should differ by 11 mm, 11 × 72 /
    // 25.4 ≈ 31.2 points, within 3 points.
    EXPECT_NEAR(below.top() - first.top(), (12 - 1) * 72 / 25.4, 3.0); // "Below" did not move
}

// The reference is marked \protect; the component itself can swap it for its value, while an edit
// through the rich edit is refused.
TEST_F(RichTextComponentTest, ProtectedReferencesChangeOnlyThroughTheComponent)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), {}}});
    reportOver(pipeline); // the texts merge from the report's own pipeline
    auto *text = richText(rtf("Dear {\\protect\\b \\{Customer.Name\\}},"));
    // Opening the pipeline and moving to its first record gives a current value to merge outside a
    // print.
    pipeline->Open();
    pipeline->First();
    // LoadRTDraw reloads the drawn text under the current ShowMergeFields setting.
    text->SetShowMergeFields(false); // the designer shows values: merging goes through protected text
    text->LoadRTDraw();
    EXPECT_EQ(text->RichEdit()->Text(), QStringLiteral("Dear Smith,"));

    // Anyone else is refused.
    text->SetShowMergeFields(true);
    text->LoadRTDraw();
    TppRichEdit *edit = text->RichEdit();
    edit->SelectAll();
    // Replacing a selection that covers the protected reference returns false and leaves the text
    // as it was.
    EXPECT_FALSE(edit->ReplaceSelection(QStringLiteral("changed")));
    EXPECT_EQ(edit->Text(), QStringLiteral("Dear {Customer.Name},"));
}

// Sixteen characters cut to ten as soon as the text loads, and again on a copy of the report
// written and read back, which must keep MaxLength as 10.
TEST_F(RichTextComponentTest, MaxLengthBoundsTheTextAtOnceAndAfterATemplateIsLoaded)
{
    // No pipeline: the caption holds no references, so nothing needs merging.
    TppReport *report = reportOver(nullptr);
    report->SetName(QStringLiteral("Report"));
    auto *text = richText(rtf("0123456789ABCDEF"));
    text->SetName(QStringLiteral("Letter"));
    text->SetMaxLength(10);
    text->LoadRTDraw();
    EXPECT_EQ(text->RichEdit()->Text(), QStringLiteral("0123456789"));

    // The copy owns its own components, held by the unique_ptr and freed at the end of the test.
    std::unique_ptr<TComponent> copy(ppReadComponent(ppWriteComponent(report)));
    auto *copied = qobject_cast<TQxRichText *>(findOwned(copy.get(), QStringLiteral("Letter")));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->MaxLength(), 10);
    copied->LoadRTDraw();
    EXPECT_EQ(copied->RichEdit()->Text(), QStringLiteral("0123456789"));
}

// Painted with ShowMergeFields on, the design control shows the reference; turned off, it shows
// the shorter value, so the rightmost ink moves left.
TEST_F(RichTextComponentTest, TheDesignerShowsReferencesOrValuesAsShowMergeFieldsSays)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), {}}});
    reportOver(pipeline); // the texts merge from the report's own pipeline
    auto *text = richText(rtf("Dear \\{Customer.Name\\}"));
    pipeline->Open();
    pipeline->First();
    text->SetSpWidth(300);
    text->SetSpHeight(40);
    auto paint = [&] {
        QImage image(text->spWidth(), text->spHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        text->PaintDesignControl(painter);
        return image;
    };
    // Skips a 2-pixel margin on every side and returns the rightmost dark column, -1 when none.
    auto inkColumns = [](const QImage &image) {
        int right = -1;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right;
    };
    const int withReferences = inkColumns(paint());
    EXPECT_EQ(text->RichEdit()->Text(), QStringLiteral("Dear {Customer.Name}"));
    text->SetShowMergeFields(false);
    const int withValues = inkColumns(paint());
    EXPECT_EQ(text->RichEdit()->Text(), QStringLiteral("Dear Smith"));
    // Over 20 columns of ink shows the value case painted text at all.
    EXPECT_GT(withValues, 20);
    EXPECT_LT(withValues, withReferences); // "Smith" is narrower than the reference it replaced
}

// ---- Texts far longer than a page ----------------------------------------------------------------

TEST_F(RichTextComponentTest, ALongTextIsLoadedAndMergedOnceForAllItsPages)
{
    // Counts how often the component asks for its text while printing, for a letter of the given
    // length; each call gets its own pipeline name.
    const auto readsWhilePrinting = [this](int sentences, int &pages) {
        TppJITPipeline *pipeline = customers(
            {{QStringLiteral("Smith"), Variant(rtf(longBody(sentences, QStringLiteral("r")).toLatin1()))}},
            QStringLiteral("Customer%1").arg(sentences));
        TppReport *report = reportOver(pipeline);
        auto *text = dbRichText(pipeline);
        int reads = 0;
        text->OnGetText = [&reads](QObject *, QString &) { ++reads; };
        pages = print(report, QStringLiteral("reads%1.pdf").arg(sentences)).pageCount();
        return reads;
    };
    int shortPages = 0;
    int longPages = 0;
    // Two sentences fit one page, 150 need at least four; equal read counts mean the long letter
    // is not loaded again for each page.
    const int shortReads = readsWhilePrinting(2, shortPages);
    const int longReads = readsWhilePrinting(150, longPages);
    ASSERT_EQ(shortPages, 1);
    ASSERT_GE(longPages, 4);
    EXPECT_GE(shortReads, 1);
    // Each page goes on in the text read for the first: a page costs what it shows, not the whole text.
    EXPECT_EQ(longReads, shortReads) << longPages << " pages";
}

// Each page's draw command must carry little more than the characters it shows: with stretch on
// for a 150-sentence letter, and with stretch off for a 400-sentence letter that prints just one
// box.
TEST_F(RichTextComponentTest, EachPageKeepsOnlyTheLinesItShows)
{
    const struct
    {
        bool stretch;
        int sentences;
    } cases[] = {{true, 150}, {false, 400}};
    for (const auto &c : cases) {
        const QString body = longBody(c.sentences, QStringLiteral("k"));
        TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), Variant(rtf(body.toLatin1()))}},
                                             QStringLiteral("Customer%1").arg(c.stretch));
        TppReport *report = reportOver(pipeline);
        dbRichText(pipeline)->SetStretch(c.stretch);
        const QString archivePath = FDir.filePath(QStringLiteral("kept%1.arc").arg(c.stretch));
        {
            TppArchiveDevice archive;
            archive.SetFileName(archivePath);
            report->Print(&archive);
        }
        TppArchiveReader reader;
        reader.Open(archivePath);
        ASSERT_GE(reader.PageCount(), c.stretch ? 4 : 1);
        for (int index = 0; index < reader.PageCount(); ++index) {
            const std::unique_ptr<TppPage> page = reader.ReadPage(index);
            for (int i = 0; i < page->DrawCommandCount(); ++i) {
                const auto *command = qobject_cast<const TppDrawRichText *>(page->DrawCommands(i));
                if (!command)
                    continue;
                TppRichEdit kept;
                kept.LoadFromStream(command->RichTextStream());
                // StartCharPos and EndCharPos are both inclusive, hence the + 1 in the length.
                const int shown = static_cast<int>(
                    words(kept.Text().mid(command->StartCharPos(),
                                          command->EndCharPos() - command->StartCharPos() + 1))
                        .size());
                // A page of 15 mm holds a few lines; it keeps them and the line after, not the letter.
                EXPECT_GT(shown, 0) << "page " << index + 1;
                // At most 40 words beyond those shown: a command showing 30 words may hold up to
                // 70, never the whole letter.
                EXPECT_LE(words(kept.Text()).size(), shown + 40)
                    << "page " << index + 1 << (c.stretch ? " stretching" : " fixed");
            }
        }
    }
}

// RTF indents are in twips, 1440 per inch: 12000 twips is about 212 mm, far wider than the 120 mm
// box; the last case's first line, 12000 − 20000 = −8000 twips, starts left of the box.
TEST_F(RichTextComponentTest, AnIndentWiderThanItsBoxIsHeldInsideIt)
{
    const char *indents[] = {"\\li12000", "\\ri12000", "\\fi12000", "\\li12000\\fi-20000"};
    int row = 0;
    for (const char *indent : indents) {
        const QByteArray body = QByteArray("\\pard") + indent + " Indented words stay on the page.\\par";
        TppJITPipeline *pipeline
            = customers({{QStringLiteral("A"), Variant(rtf(body))}}, QStringLiteral("Customer%1").arg(row));
        TppReport *report = reportOver(pipeline);
        dbRichText(pipeline);
        const PrintedPdf pdf = print(report, QStringLiteral("indent%1.pdf").arg(row++));
        EXPECT_EQ(pdf.pageCount(), 1) << indent;
        EXPECT_EQ(words(pdf.allText()), words(QStringLiteral("Indented words stay on the page.")))
            << indent << ": " << pdf.allText().toStdString();
    }
}

// Merged text is capped at 4,000,000 characters; past it the component prints the error, under it
// the values print from the start.
TEST_F(RichTextComponentTest, AMergedTextPastItsCapPrintsWhyInsteadOfFillingMemory)
{
    const QString error = QStringLiteral("ERROR: Merged text longer than 4000000 characters");
    const struct
    {
        bool rich;
        int valueKilobytes;
        int references;
        int maxLength; // of a rich text; 0 for its default
        bool capped;
    } cases[] = {
        {false, 10, 100, 0, false}, {false, 10, 500, 0, true}, // a field referred to too often
        {false, 4200, 1, 0, true}, // one value too long
        {true, 10, 100, 0, false},  {true, 4200, 1, 8'000'000, true},
    };
    int row = 0;
    for (const auto &c : cases) {
        // "value " is six characters: 10 KB gives 10240 / 6 = 1706 repeats, 10236 characters; 4200
        // KB gives 716800 repeats, 4,300,800 characters, over the cap by itself.
        const QString value = QStringLiteral("value ").repeated(c.valueKilobytes * 1024 / 6);
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->SetName(QStringLiteral("Big%1").arg(row));
        pipeline->DefineField(QStringLiteral("Value"), dtMemo);
        pipeline->SetRecordCount(1);
        pipeline->OnGetFieldValue = [value](const QString &, int) { return Variant(value); };
        TppReport *report = reportOver(pipeline);
        // 100 references to a 10236-character value merge to about 1.02 million characters, under
        // the cap; 500 make about 5.12 million, over it.
        const QString references = QStringLiteral("{Value} ").repeated(c.references);
        if (c.rich) {
            // Braces are escaped so the RTF parser keeps them as literal text for the merge.
            QString escaped = references;
            escaped.replace(QLatin1Char('{'), QStringLiteral("\\{"))
                .replace(QLatin1Char('}'), QStringLiteral("\\}"));
            TQxRichText *text = richText(rtf(escaped.toLatin1()));
            // The capped rich case sets MaxLength to 8,000,000, above the 4.3 million characters
            // of its value.
            if (c.maxLength > 0)
                text->SetMaxLength(c.maxLength);
        } else {
            auto *text = addText<TQxText>(FDetail, 0, 1 * mm, 120 * mm, 15 * mm);
            text->SetCaption(references);
            text->SetMergeEnabled(true);
            text->SetWordWrap(true);
        }
        const QString printed = print(report, QStringLiteral("cap%1.pdf").arg(row++)).allText().simplified();
        const std::string name = (c.rich ? "rich, " : "plain, ") + std::to_string(c.references);
        EXPECT_EQ(printed.contains(error), c.capped) << name;
        EXPECT_EQ(printed.startsWith(QStringLiteral("value value")), !c.capped)
            << name << ": " << printed.left(80).toStdString();
    }
}

// A cancel requested before Print must end each kind of merging component's print with an
// "Interrupted" exception, not print it as an error text.
TEST_F(RichTextComponentTest, AStopAskedForEndsThePrintInsteadOfPrintingAsAnError)
{
    const QString body = longBody(40, QStringLiteral("s"));
    const struct
    {
        const char *component;
        std::function<void(TppJITPipeline *)> add;
    } cases[] = {
        {"merged plain text",
         [this](TppJITPipeline *) {
             auto *text = addText<TQxText>(FDetail, 0, 1 * mm, 120 * mm, 5 * mm);
             text->SetCaption(QStringLiteral("Dear {Customer.Name}"));
             text->SetMergeEnabled(true);
         }},
        {"merged rich text", [this](TppJITPipeline *) { richText(rtf("Dear \\{Customer.Name\\}")); }},
        {"rich text from a field", [this](TppJITPipeline *pipeline) { dbRichText(pipeline); }},
    };
    int row = 0;
    for (const auto &c : cases) {
        TppJITPipeline *pipeline
            = customers({{QStringLiteral("Smith"), Variant(rtf(body.toLatin1()))}},
                        QStringLiteral("Customer%1").arg(row ? QString::number(row) : QString()));
        TppReport *report = reportOver(pipeline);
        c.add(pipeline);
        ppRequestCancel();
        // The request is cleared when each iteration ends, by exception or not, so later cases and
        // tests print normally.
        const auto clear = qScopeGuard([] { ppClearCancelRequest(); });
        try {
            print(report, QStringLiteral("stopped%1.pdf").arg(row++));
            ADD_FAILURE() << c.component << ": the print went on";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Interrupted")) << c.component;
        }
    }
}
