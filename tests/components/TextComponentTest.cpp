// tests/components/TextComponentTest.cpp
//
// The text components printed and read back: merge fields, display formats, errors in the text, zero
// behaviours, repeated values, odd and even pages, keep-together and alternate row backgrounds.
#include "Source/components/VandrelControls.h"

#include "Host/data/JITPipeline.h"
#include "Host/events/Scripting.h"
#include "Host/output/ImageDevice.h"
#include "Host/report/Engine.h"
#include "tests/support/PrintedReport.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>

#include <functional>

using namespace VandrelEnums;
using namespace ppBandEnums;
using namespace ppColors;
using namespace ppReportEnums;
using namespace testing_support;

namespace {

// One row of test data; the pipeline built by customers serves these members as the fields Name,
// Amount, Note, Qty and City.
struct Customer
{
    QString name;
    Variant amount; // currency or null
    QString note;
    // Served as an integer for Qty, so display formats such as "000" and zero behaviours act on a
    // number rather than on text.
    int quantity;
    QString city;
};

// Fixture that builds reports and pipelines under FOwner. FDetail is the detail band of the report
// most recently built by reportOver, and mergeText and dbText add their texts to it, so reportOver
// must be called before either of them.
class TextComponentTest : public PrintedReportTest
{
protected:
    // A pipeline named Customer over the given rows: Name, Amount (currency), Note, Qty, City, and
    // Loop, whose value refers to itself.
    TppJITPipeline *customers(const QList<Customer> &rows)
    {
        // The pipeline is created with FOwner as its owner; tests that build several pipelines
        // under one name delete theirs explicitly.
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->SetName(QStringLiteral("Customer"));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 30);
        pipeline->DefineField(QStringLiteral("Amount"), dtCurrency);
        pipeline->DefineField(QStringLiteral("Note"), dtString, 60);
        pipeline->DefineField(QStringLiteral("Qty"), dtInteger);
        pipeline->DefineField(QStringLiteral("City"), dtString, 30);
        pipeline->DefineField(QStringLiteral("Loop"), dtString, 60);
        // The record count is the row count, and OnGetFieldValue reads rows.at(index), so every
        // index the pipeline asks for must lie below rows.size().
        pipeline->SetRecordCount(static_cast<int>(rows.size()));
        // The lambda captures rows by value, so it still holds the rows after the caller's
        // temporary list is gone.
        pipeline->OnGetFieldValue = [rows](const QString &field, int index) -> Variant {
            const Customer &row = rows.at(index);
            if (field == QLatin1String("Name"))
                return Variant(row.name);
            if (field == QLatin1String("Amount"))
                return row.amount;
            if (field == QLatin1String("Note"))
                return Variant(row.note);
            if (field == QLatin1String("Qty"))
                return Variant(row.quantity);
            if (field == QLatin1String("City"))
                return Variant(row.city);
            // Any other field name, including Loop, reaches this value; because it refers to
            // Customer.Loop itself, merging it leads back into the same field.
            return Variant(QStringLiteral("again {Customer.Loop} and again"));
        };
        return pipeline;
    }

    // Sizes are in thousandths of a millimetre, the unit the row-colour test converts at 25,400
    // per inch. Each call replaces FDetail with the new report's detail band.
    TppReport *reportOver(TppDataPipeline *pipeline, int detailHeightMMThou = 8 * mm,
                          TppPrintHeightType printHeight = phStatic)
    {
        auto *report = new TppReport(&FOwner);
        // The owner's current component count is used as a suffix, so each report built within one
        // test, as in the zero-behaviour test, gets a different name.
        report->SetName(QStringLiteral("Report%1").arg(FOwner.ComponentCount()));
        report->SetDataPipeline(pipeline);
        FDetail = addBand<TppDetailBand>(report, detailHeightMMThou, printHeight);
        return report;
    }

    // Full-width text with merging turned on, so every {Pipeline.Field} reference in the caption
    // is resolved against the current record when the text prints.
    TQxText *mergeText(const QString &caption, int topMMThou = 1 * mm)
    {
        auto *text = addText<TQxText>(FDetail, 0, topMMThou, 180 * mm, 6 * mm);
        text->SetCaption(caption);
        text->SetMergeEnabled(true);
        return text;
    }

    // Data-aware text 50 mm wide that is bound to one field of the pipeline and placed leftMMThou
    // from the band's left edge.
    TQxDBText *dbText(TppDataPipeline *pipeline, const QString &field, int leftMMThou, int topMMThou = 1 * mm)
    {
        auto *text = addText<TQxDBText>(FDetail, leftMMThou, topMMThou, 50 * mm, 6 * mm);
        text->SetDataPipeline(pipeline);
        text->SetDataField(field);
        return text;
    }

    // Turns a decimal string into a currency value; for example, "1234.5" later prints as 1,234.50
    // under the #,0.00 format.
    static Variant money(const char *amount) { return Variant(Currency::parse(QString::fromLatin1(amount))); }

    // Stays null until reportOver runs, and after that it points at the newest report's detail
    // band.
    TppDetailBand *FDetail = nullptr;
};

// Trims every line and drops the blank ones, so tests compare printed lines without caring about
// layout whitespace; for example, " A \n\n B " gives ["A", "B"].
QStringList linesOf(const QString &pageText)
{
    QStringList lines;
    for (const QString &line : pageText.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

} // namespace

// ---- Merge fields --------------------------------------------------------------------------------

TEST_F(TextComponentTest, MergeFieldsPrintFormattedNestedAndDroppedValues)
{
    // The second row holds a null amount and empty strings, which exercises the null and empty
    // paths of merging.
    TppJITPipeline *pipeline = customers({
        {QStringLiteral("Smith"), money("1234.5"), QStringLiteral("{Customer.Qty} boxes"), 7, {}},
        {QString(), Variant::Null(), QString(), 0, {}},
    });
    TppReport *report = reportOver(pipeline);
    // The first row's Note itself holds "{Customer.Qty} boxes", so the merged note is merged again
    // and becomes "7 boxes".
    mergeText(QStringLiteral("Dear {Customer.Name}, you owe {Customer.Amount:#,0.00} for {Customer.Note}."));

    const QStringList lines = linesOf(print(report).allText());
    // A field holding a reference is merged again; a null amount prints as 0 in its format; empty
    // values drop their reference.
    EXPECT_TRUE(lines.contains(QStringLiteral("Dear Smith, you owe 1,234.50 for 7 boxes.")))
        << lines.join('|').toStdString();
    // For the null row, the amount prints as 0.00 in its format, and the empty name and note print
    // as nothing.
    EXPECT_TRUE(lines.contains(QStringLiteral("Dear , you owe 0.00 for ."))) << lines.join('|').toStdString();
}

TEST_F(TextComponentTest, BadReferencesPrintTheirErrorTextAndTheRestOfTheText)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), money("1"), {}, 1, {}}});
    // The band is 40 mm high so it can hold the five texts, which are placed 8 mm apart at tops 0,
    // 8, 16, 24 and 32 mm.
    TppReport *report = reportOver(pipeline, 40 * mm);
    // Each case pairs a caption with the line it must print. An unclosed reference runs to the end
    // of the text and is reported as an unknown field.
    const struct
    {
        const char *caption;
        const char *printed;
    } cases[] = {
        {"A {Nope.Name} B", "A ERROR: Unknown data pipeline name B"},
        {"A {Customer.Nope} B", "A ERROR: Unknown field name B"},
        {"A {Customer.Loop} B", "A again ERROR: Cannot embed merge field in itself and again B"},
        {"Open {Customer.Name", "Open ERROR: Unknown field name"},
    };
    int top = 0;
    for (const auto &c : cases) {
        mergeText(QString::fromLatin1(c.caption), top);
        // Each text moves 8 mm further down so that no two texts overlap and each prints as its
        // own line.
        top += 8 * mm;
    }
    auto *literal = mergeText(QStringLiteral("Literal {Customer.Name}"), top);
    // The same reference with merging turned off must print word for word, braces included.
    literal->SetMergeEnabled(false);

    const QStringList lines = linesOf(print(report).allText());
    for (const auto &c : cases)
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.printed)))
            << c.caption << " in " << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Literal {Customer.Name}")));
}

// Field A refers to B and B refers back to A, so merging either one leads back to itself.
TEST_F(TextComponentTest, ReferencesThatReferToEachOtherStop)
{
    auto *pipeline = new TppJITPipeline(&FOwner);
    pipeline->SetName(QStringLiteral("Pair"));
    pipeline->DefineField(QStringLiteral("A"), dtString, 40);
    pipeline->DefineField(QStringLiteral("B"), dtString, 40);
    pipeline->SetRecordCount(1);
    pipeline->OnGetFieldValue = [](const QString &field, int) -> Variant {
        return Variant(field == QLatin1String("A") ? QStringLiteral("a[{Pair.B}]")
                                                   : QStringLiteral("b[{Pair.A}]"));
    };
    TppReport *report = reportOver(pipeline);
    mergeText(QStringLiteral("{Pair.A} {Pair.A}"));

    const QString text = print(report).allText();
    // Each {Pair.A} expands A, then the B inside it, then stops at the second A with the embed
    // error. A count of 2 shows that the first reference's stop does not affect the second
    // reference.
    EXPECT_EQ(text.count(QStringLiteral("a[b[ERROR: Cannot embed merge field in itself]]")), 2)
        << text.toStdString();
}

// Values that hold part of a reference, a reference to themselves split over value and text, or a
// reference running to the end of the text: the scan reads the value and the text after it as one.
TEST_F(TextComponentTest, ReferencesMayBeginInAValueAndEndInTheTextAfterIt)
{
    auto *pipeline = new TppJITPipeline(&FOwner);
    pipeline->SetName(QStringLiteral("Parts"));
    // Each value holds part of a reference, a brace, or nothing, so that a reference can begin
    // inside a value and end in the caption text that follows it.
    const QMap<QString, QString> values = {
        {"Name", "N"},           {"Open", "x {Parts"},        {"Self", "{Parts"},
        {"Tail", "{Parts.Name"}, {"Chain", "<{Parts.Name}>"}, {"Empty", ""},
        {"Brace", "}{"},
    };
    // Every key in the map becomes a string field of the pipeline.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pipeline->DefineField(it.key(), dtString, 40);
    pipeline->SetRecordCount(1);
    pipeline->OnGetFieldValue
        = [values](const QString &field, int) -> Variant { return Variant(values[field]); };
    reportOver(pipeline);
    // The caption stays empty because the cases call ProcessMergeBuffer directly with their own
    // text.
    TQxText *text = mergeText(QString());
    // Open and First put the pipeline on its single record, because the cases merge outside of a
    // print run.
    pipeline->Open();
    pipeline->First();

    // Worked example: in "[{Parts.Open}.Name}]" the value "x {Parts" runs on into ".Name}]" and
    // forms "x {Parts.Name}]", which gives "[x N]". In "{Parts.Brace}Parts.Name}" the value "}{"
    // runs on into "Parts.Name}", which gives "}N".
    const struct
    {
        const char *caption;
        const char *merged;
    } cases[] = {
        {"[{Parts.Open}.Name}]", "[x N]"},
        {"{Parts.Self}.Self}", "ERROR: Cannot embed merge field in itself"},
        {"a {Parts.Tail} b", "a ERROR: Unknown field name"},
        {"a {Parts.Tail}} b", "a N b"},
        {"{Parts.Chain}{Parts.Chain}", "<N><N>"},
        {"a{Parts.Empty}b{Parts.Name", "abERROR: Unknown field name"},
        {"{Parts.Brace}Parts.Name}", "}N"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text->ProcessMergeBuffer(QString::fromLatin1(c.caption)), QString::fromLatin1(c.merged))
            << c.caption;
}

// Each replacement costs the length of its value, not of the text behind it: twenty thousand references
// in one caption merge at once.
TEST_F(TextComponentTest, ACaptionOfManyReferencesMergesEveryOne)
{
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("Smith"), money("1"), {}, 7, QStringLiteral("Rome")}});
    reportOver(pipeline);
    TQxText *text = mergeText(QString());
    pipeline->Open();
    pipeline->First();

    // 20,000 references merge into 160,000 characters of output (8 per "Smith 7|"). The bare {Qty}
    // still merges to 7 even though it names no pipeline.
    constexpr int references = 20000;
    const QString merged
        = text->ProcessMergeBuffer(QStringLiteral("{Customer.Name} {Qty}|").repeated(references));
    EXPECT_EQ(merged, QStringLiteral("Smith 7|").repeated(references));
}

TEST_F(TextComponentTest, DataTextFormatsItsValueAndReportsFormatErrorsInTheText)
{
    // A negative amount shows where the default currency format places the sign: -12.5 prints as
    // -$12.50.
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), money("-12.5"), {}, 3, {}}});
    TppReport *report = reportOver(pipeline, 30 * mm);
    dbText(pipeline, QStringLiteral("Amount"), 0); // default currency format
    dbText(pipeline, QStringLiteral("Qty"), 60 * mm)->SetDisplayFormat(QStringLiteral("000"));
    auto *broken = dbText(pipeline, QStringLiteral("Name"), 120 * mm);
    // The user name becomes part of the error text that prints in place of the value, as the check
    // for "ERROR: NameText" shows.
    broken->SetUserName(QStringLiteral("NameText"));
    broken->SetDisplayFormat(QStringLiteral("&CWords 9")); // words of a name: cannot be done
    // A field-name text prints the name of its field; the "000" format given to it leaves "City"
    // unchanged.
    auto *fieldName = addText<TQxDBFieldName>(FDetail, 0, 10 * mm, 50 * mm, 6 * mm);
    fieldName->SetDataPipeline(pipeline);
    fieldName->SetDataField(QStringLiteral("City"));
    fieldName->SetDisplayFormat(QStringLiteral("000"));

    const QString text = print(report).allText();
    EXPECT_TRUE(text.contains(QStringLiteral("-$12.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("003")));
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR: NameText")));
    EXPECT_TRUE(text.contains(QStringLiteral("City"))); // the field's name, whatever its value
}

// ---- Zero behaviour ------------------------------------------------------------------------------

TEST_F(TextComponentTest, BlankZeroKeepsItsSpaceSuppressedZeroTakesNone)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), money("0"), {}, 0, {}}});
    // Builds a new report for each behaviour over the same pipeline and returns the top of "Below"
    // on page 1, which measures how much room the zero text took.
    const auto topOfBelow = [&](tQxZeroBehaviors behaviour) {
        // The band is dynamic and only 4 mm high, so its height follows the stretching texts
        // inside it.
        TppReport *report = reportOver(pipeline, 4 * mm, phDynamic);
        auto *zero = dbText(pipeline, QStringLiteral("Qty"), 0, 0);
        zero->SetZeroBehavior(behaviour);
        zero->SetStretch(true);
        auto *below = addText<TQxText>(FDetail, 0, 8 * mm, 50 * mm, 6 * mm);
        below->SetCaption(QStringLiteral("Below"));
        // Below moves with the zero text's printed height, so a text that takes no room pulls
        // Below up.
        below->SetShiftRelativeTo(zero);
        // Each behaviour writes its own file, named after the enum's integer value.
        const PrintedPdf pdf = print(report, QStringLiteral("zero%1.pdf").arg(int(behaviour)));
        // Only zbNone prints the digit; blank and suppress both hide it.
        EXPECT_EQ(pdf.text(1).contains(QLatin1Char('0')), behaviour == zbNone);
        return pdf.wordTop(1, QStringLiteral("Below"));
    };
    const double printed = topOfBelow(zbNone);
    const double blank = topOfBelow(zbBlank);
    const double suppressed = topOfBelow(zbSuppress);
    // A blanked zero keeps its line, so Below sits exactly where it sits when the zero prints.
    EXPECT_DOUBLE_EQ(blank, printed);
    EXPECT_LT(suppressed, blank - 10); // the line the zero took (about 4.5 mm, 13 points) is gone
}

// ---- Repeated values -----------------------------------------------------------------------------

TEST_F(TextComponentTest, RepeatedValuesPrintOnceAndAgainAtTheTopOfEachNewPage)
{
    // Ninety rows: rows 0 to 79 have the city Springfield and rows 80 to 89 have Shelbyville.
    QList<Customer> rows;
    for (int i = 0; i < 90; ++i)
        rows.append({QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')),
                     money("1"),
                     {},
                     i,
                     i < 80 ? QStringLiteral("Springfield") : QStringLiteral("Shelbyville")});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline);
    report->SetPassSetting(psTwoPass);
    dbText(pipeline, QStringLiteral("Name"), 0);
    auto *city = dbText(pipeline, QStringLiteral("City"), 60 * mm);
    // Repeated cities print once, and reprint on subsequent pages prints the value again on each
    // new page.
    city->SetSuppressRepeatedValues(true);
    city->SetReprintOnSubsequent(true);

    const PrintedPdf pdf = print(report);
    // At least three pages are needed so that the run of Springfield rows crosses page breaks.
    ASSERT_GE(pdf.pageCount(), 3);
    int pagesWithSpringfieldRows = 0;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        // The first row on the page: the name printed highest.
        double firstRowTop = -1;
        bool springfieldRows = false;
        for (const auto &[word, box] : pdf.words(page)) {
            if (!word.startsWith(QLatin1String("Name")))
                continue;
            if (firstRowTop < 0 || box.top() < firstRowTop)
                firstRowTop = box.top();
            // mid(4) strips "Name"; a row number below 80 marks a Springfield row.
            springfieldRows = springfieldRows || word.mid(4).toInt() < 80;
        }
        // The bool adds 1 for each page that holds Springfield rows.
        pagesWithSpringfieldRows += springfieldRows;
        // Once on every page with Springfield rows, beside the first row of the page.
        EXPECT_EQ(pdf.text(page).count(QStringLiteral("Springfield")), springfieldRows ? 1 : 0)
            << "page " << page;
        if (springfieldRows) {
            // Springfield must print level with the page's first row, to within one point.
            EXPECT_NEAR(pdf.wordTop(page, QStringLiteral("Springfield")), firstRowTop, 1.0)
                << "page " << page;
        }
    }
    EXPECT_GE(pagesWithSpringfieldRows, 3);
    // Shelbyville must print once in the whole run.
    EXPECT_EQ(pdf.allText().count(QStringLiteral("Shelbyville")), 1);

    // A page printed again on its own shows the same.
    for (int page = 1; page <= pdf.pageCount(); ++page)
        EXPECT_EQ(regenerate(report, page).text(1), pdf.text(page)) << "page " << page;
}

TEST_F(TextComponentTest, RepeatedValuesWithoutReprintPrintOnlyOnceInTheRun)
{
    QList<Customer> rows;
    // Sixty rows share the city Springfield, enough to need a second page.
    for (int i = 0; i < 60; ++i)
        rows.append({QStringLiteral("N%1").arg(i), money("1"), {}, i, QStringLiteral("Springfield")});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline);
    dbText(pipeline, QStringLiteral("Name"), 0);
    dbText(pipeline, QStringLiteral("City"), 60 * mm)->SetSuppressRepeatedValues(true);

    const PrintedPdf pdf = print(report);
    // With two or more pages, a value that came back on a new page would show a count of 2.
    ASSERT_GE(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.allText().count(QStringLiteral("Springfield")), 1);
}

// ---- Odd and even pages --------------------------------------------------------------------------

TEST_F(TextComponentTest, TextPrintsOnlyOnTheEvenPagesItIsMeantFor)
{
    // 150 rows give at least four pages, so both odd and even pages can be checked.
    QList<Customer> rows;
    for (int i = 0; i < 150; ++i)
        rows.append({QStringLiteral("N%1").arg(i), money("1"), {}, i, {}});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline);
    dbText(pipeline, QStringLiteral("Name"), 0);
    // The header band prints on every page; its text turns off odd pages and so should show only
    // on pages 2, 4 and so on.
    auto *header = addBand<TppHeaderBand>(report, 10 * mm);
    auto *evenOnly = addText<TQxText>(header, 0, 0, 80 * mm, 6 * mm);
    evenOnly->SetCaption(QStringLiteral("EvenPageMark"));
    evenOnly->SetPrintOnOddPages(false);

    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 4);
    for (int page = 1; page <= pdf.pageCount(); ++page)
        EXPECT_EQ(pdf.text(page).contains(QStringLiteral("EvenPageMark")), page % 2 == 0) << "page " << page;
    // Printing leaves the odd-page setting as the user set it.
    EXPECT_FALSE(evenOnly->PrintOnOddPages());
    EXPECT_TRUE(evenOnly->Visible()); // restored after each print
}

// ---- Keep-together -------------------------------------------------------------------------------

TEST_F(TextComponentTest, KeepTogetherTextRestartsWholeOnTheNextPage)
{
    // Three notes of 150 words (about 11 cm each): two fit on page 1, the third goes to page 2 whole.
    QList<Customer> rows;
    // One row for each of the prefixes a, b and c, each with a 150-word note such as "a000 ...
    // a149".
    for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        QStringList words;
        for (int i = 0; i < 150; ++i)
            words.append(prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        rows.append({prefix, money("1"), words.join(QLatin1Char(' ')), 1, {}});
    }
    TppJITPipeline *pipeline = customers(rows);
    // The band is dynamic so it grows with the stretched note.
    TppReport *report = reportOver(pipeline, 10 * mm, phDynamic);
    auto *note = dbText(pipeline, QStringLiteral("Note"), 0);
    note->SetWidth(60 * mm);
    note->SetWordWrap(true);
    note->SetStretch(true);
    // Keep-together moves a note that does not fit into the rest of the page onto the next page
    // instead of splitting it.
    note->SetKeepTogether(true);

    const PrintedPdf pdf = print(report);
    // Exactly two pages: the a and b notes on page 1 and the c note on page 2.
    ASSERT_EQ(pdf.pageCount(), 2);
    for (const char *word : {"a000", "a149", "b000", "b149"}) {
        EXPECT_TRUE(pdf.text(1).contains(QLatin1String(word))) << word;
        EXPECT_FALSE(pdf.text(2).contains(QLatin1String(word))) << word;
    }
    for (const char *word : {"c000", "c075", "c149"}) {
        EXPECT_FALSE(pdf.text(1).contains(QLatin1String(word))) << word;
        // A count of 1 on page 2, together with its absence from page 1, shows that no part of the
        // c note printed before the break.
        EXPECT_EQ(pdf.text(2).count(QLatin1String(word)), 1) << word;
    }
}

// At 2,500 words the note is longer than a page, so keeping it together cannot work and it must
// still print across pages.
TEST_F(TextComponentTest, KeepTogetherTextLongerThanAPageStillPrintsEveryWordOnce)
{
    QStringList words;
    // Padding to four digits, k0000 to k2499, keeps the checked words distinct.
    for (int i = 0; i < 2500; ++i)
        words.append(QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0')));
    TppJITPipeline *pipeline
        = customers({{QStringLiteral("Only"), money("1"), words.join(QLatin1Char(' ')), 1, {}}});
    TppReport *report = reportOver(pipeline, 10 * mm, phDynamic);
    auto *note = dbText(pipeline, QStringLiteral("Note"), 0);
    note->SetWidth(60 * mm);
    note->SetWordWrap(true);
    note->SetStretch(true);
    note->SetKeepTogether(true);

    const QString all = print(report).allText();
    for (const QString &word : {QStringLiteral("k0000"), QStringLiteral("k1250"), QStringLiteral("k2499")})
        EXPECT_EQ(all.count(word), 1) << word.toStdString();
}

TEST_F(TextComponentTest, EveryRecordsOverflowingTextPrintsWholeWhetherOrNotItRepeats)
{
    // Notes of 1,500 words (over a page each) under a record number; every word of every record's note
    // must print exactly once, also when the note is the same for every record.
    const auto note = [](const QString &prefix) {
        QStringList words;
        for (int i = 0; i < 1500; ++i)
            words.append(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        return words.join(QLatin1Char(' '));
    };
    const struct
    {
        const char *what;
        bool sameNote;
    } cases[] = {{"the same note for every record", true}, {"a note of its own for each record", false}};
    for (const auto &c : cases) {
        QList<Customer> rows;
        for (int record = 0; record < 5; ++record) {
            // With sameNote, every record uses the prefix "n"; otherwise each record uses its own
            // prefix, such as "n3x", where x separates the record number from the word number.
            const QString prefix = c.sameNote ? QStringLiteral("n") : QStringLiteral("n%1x").arg(record);
            rows.append({QStringLiteral("record%1").arg(record), money("1"), note(prefix), 1, {}});
        }
        TppJITPipeline *pipeline = customers(rows);
        // The dynamic 12 mm band holds the name at the top and lets the note stretch from 7 mm
        // down.
        TppReport *report = reportOver(pipeline, 12 * mm, phDynamic);
        dbText(pipeline, QStringLiteral("Name"), 0);
        TQxDBText *text = dbText(pipeline, QStringLiteral("Note"), 0, 7 * mm);
        text->SetWidth(180 * mm);
        text->SetWordWrap(true);
        text->SetStretch(true);

        const QString all = print(report).allText();
        for (int record = 0; record < 5; ++record) {
            EXPECT_EQ(all.count(QStringLiteral("record%1").arg(record)), 1) << c.what << " " << record;
            const QString prefix = c.sameNote ? QStringLiteral("n") : QStringLiteral("n%1x").arg(record);
            for (const char *number : {"0000", "0750", "1499"}) {
                const QString word = prefix + QLatin1String(number);
                // The \b boundaries count whole words only. With the same note, each word is
                // expected five times, once per record; otherwise it is expected once.
                EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))),
                          c.sameNote ? 5 : 1)
                    << c.what << " " << word.toStdString();
            }
        }
        delete report; // the next case names its pipeline alike
        // The pipeline is deleted after the report that uses it.
        delete pipeline;
    }
}

// ---- Alternate row backgrounds -------------------------------------------------------------------

TEST_F(TextComponentTest, AlternateRowsFillEverySecondRowWithTheColour)
{
    QList<Customer> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({QStringLiteral("R%1").arg(i), money("1"), {}, i, {}});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline, 10 * mm);
    // The text starts 20 mm from the left and is 10 mm high, so it fills its 10 mm row.
    auto *name = dbText(pipeline, QStringLiteral("Name"), 20 * mm, 0);
    name->SetHeight(10 * mm);
    name->SetColor(clYellow);
    name->SetTransparent(false);
    // The colour is opaque and the alternate rows are transparent, so only every second row is
    // filled: rows 1, 3 and 5 come out yellow.
    name->SetAlternateTransparent(true);

    // Renders the report to PNG files at 72 pixels per inch; the first file name belongs to page
    // 1.
    TppImageDevice device;
    device.SetFileName(FDir.filePath(QStringLiteral("rows.png")));
    device.SetPixelsPerInch(72);
    report->Print(&device);
    const QImage page(device.FileNames().value(0));
    ASSERT_FALSE(page.isNull());

    const TppPrinterSetup *setup = report->PrinterSetup();
    // Converts thousandths of a millimetre to pixels: 60,000 (60 mm) gives 60000 / 25400 * 72,
    // which is about 170 pixels.
    const auto pixel = [](int mmThou) { return static_cast<int>(mmThou / 25400.0 * 72); };
    int yellowRows = 0;
    for (int row = 0; row < 6; ++row) {
        // Right of the name's text, inside its rectangle.
        const QColor c = page.pixelColor(pixel(setup->MarginLeft() + 60 * mm),
                                         pixel(setup->MarginTop() + row * 10 * mm + 5 * mm));
        // Counts as yellow when red and green are high and blue is low, which allows for
        // anti-aliasing.
        const bool yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
        EXPECT_EQ(yellow, row % 2 == 1) << "row " << row;
        yellowRows += yellow;
    }
    EXPECT_EQ(yellowRows, 3);
    EXPECT_FALSE(name->Transparent()); // restored after printing
}

// ---- Events --------------------------------------------------------------------------------------

TEST_F(TextComponentTest, HandlersChangeValueAndTextBeforeTheScript)
{
    TppJITPipeline *pipeline = customers({{QStringLiteral("Smith"), money("5"), {}, 2, {}}});
    TppReport *report = reportOver(pipeline);
    auto *qty = dbText(pipeline, QStringLiteral("Qty"), 0);
    // The value 2 becomes 200, and the text handler then prepends "qty=".
    qty->OnGetValue = [](QObject *, Variant &value) { value = Variant(value.toInt32() * 100); };
    qty->OnGetText = [](QObject *, QString &text) { text = QStringLiteral("qty=") + text; };
    // The scripted OnGetText handler appends "!". The result "qty=200!" shows the order: value
    // handler, then text handler, then script.
    raBindEventHandler(qty, QStringLiteral("OnGetText"), [](TComponent *, TraParamList &params) {
        params.SetParamValue(QStringLiteral("Text"),
                             params.GetParamValue<QString>(QStringLiteral("Text")) + QStringLiteral("!"));
    });

    EXPECT_TRUE(print(report).allText().contains(QStringLiteral("qty=200!")));
}

TEST_F(TextComponentTest, ATextIsAskedOnceForEachRecordAndAgainOnlyOnANewPage)
{
    // Eighty rows give at least three pages, so the page breaks can be checked.
    QList<Customer> rows;
    for (int i = 0; i < 80; ++i)
        rows.append({QStringLiteral("Name%1").arg(i), money("1"), {}, i, {}});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline);
    auto *name = dbText(pipeline, QStringLiteral("Name"), 0);
    // The text tells the page it was asked on: a text asked on one page and printed on the next
    // would show it.
    int asked = 0;
    // Counts every request and stamps the text with the page it was asked on.
    name->OnGetText = [&](QObject *, QString &text) {
        ++asked;
        text += QStringLiteral("-p%1").arg(report->AbsolutePageNo());
    };

    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 3);
    int printed = 0;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        for (const auto &[word, box] : pdf.words(page)) {
            if (!word.startsWith(QLatin1String("Name")))
                continue;
            ++printed;
            // Each printed name must carry the number of the page it printed on.
            EXPECT_TRUE(word.endsWith(QStringLiteral("-p%1").arg(page))) << word.toStdString();
        }
    }
    EXPECT_EQ(printed, rows.size());
    // Once as its record is reached, and again only for the record whose band found no room.
    EXPECT_GE(asked, rows.size());
    // At most one extra request per page break, for the record whose band was moved to the next
    // page.
    EXPECT_LE(asked, rows.size() + pdf.pageCount() - 1);
}

TEST_F(TextComponentTest, TheApplicationMayChangeEachDrawCommandBeforeItIsPlaced)
{
    TppJITPipeline *pipeline = customers(
        {{QStringLiteral("Smith"), money("5"), {}, 2, {}}, {QStringLiteral("Jones"), money("6"), {}, 3, {}}});
    TppReport *report = reportOver(pipeline);
    auto *name = dbText(pipeline, QStringLiteral("Name"), 0);
    QStringList seen;
    // Sees each draw command before it is placed; changing the text here changes what prints.
    name->OnDrawCommandCreate = [&seen](QObject *, TppDrawCommand *command) {
        auto *text = qobject_cast<TppDrawText *>(command);
        // A failed fatal assertion returns only from this lambda, and printing goes on.
        ASSERT_NE(text, nullptr);
        seen.append(text->Text());
        text->SetText(text->Text().toUpper());
    };

    const QString printed = print(report).allText();
    // One command per record, in record order, each holding the unchanged text.
    EXPECT_EQ(seen, (QStringList {QStringLiteral("Smith"), QStringLiteral("Jones")}));
    EXPECT_TRUE(printed.contains(QStringLiteral("SMITH")) && printed.contains(QStringLiteral("JONES")))
        << printed.toStdString();
}

TEST_F(TextComponentTest, EachBandPrintNumbersTheTextsItPrintsForTextOutput)
{
    QList<Customer> rows;
    for (int i = 0; i < 70; ++i)
        rows.append({QStringLiteral("N%1").arg(i), money("1"), {}, i, {}});
    TppJITPipeline *pipeline = customers(rows);
    TppReport *report = reportOver(pipeline);
    // The detail band's texts report BandSave() as true, as the loop below checks.
    FDetail->SetSave(true);
    auto *title = addText<TQxText>(addBand<TppTitleBand>(report, 10 * mm), 0, 0, 50 * mm, 6 * mm);
    title->SetCaption(QStringLiteral("Title"));
    auto *name = dbText(pipeline, QStringLiteral("Name"), 0);
    auto *quantity = dbText(pipeline, QStringLiteral("Qty"), 60 * mm);
    QList<QPair<int, bool>> names, quantities;
    int titleBandNo = -1;
    // Makes a handler that appends each text's band print number and save flag to the given list.
    // The list is captured by reference, so it must outlive the print.
    const auto record = [](QList<QPair<int, bool>> &into) {
        return [&into](QObject *, TppDrawCommand *command) {
            const auto *text = qobject_cast<TppDrawText *>(command);
            into.append({text->BandSaveNo(), text->BandSave()});
        };
    };
    name->OnDrawCommandCreate = record(names);
    quantity->OnDrawCommandCreate = record(quantities);
    title->OnDrawCommandCreate = [&titleBandNo](QObject *, TppDrawCommand *command) {
        titleBandNo = qobject_cast<TppDrawText *>(command)->BandSaveNo();
    };

    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 2);
    ASSERT_EQ(names.size(), 70);
    EXPECT_EQ(names, quantities); // the texts of one band print share its number
    // The title band is the first band print and gets number 1.
    EXPECT_EQ(titleBandNo, 1);
    for (int i = 0; i < names.size(); ++i) {
        // Detail band prints are numbered one after another across pages: record i gets 2 + i.
        EXPECT_EQ(names[i].first, titleBandNo + 1 + i) << i; // one number per band print, across pages
        EXPECT_TRUE(names[i].second) << i;
    }
}
