// tests/host/RichTextTest.cpp — the hidden rich edit (selection, search, replace in place, protected
// runs, maximum length) and rich text measured and drawn by character range, read back from PDF text
// and PNG pixels.
#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/text/PlainText.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfReader.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace ppTextEnums;

namespace {

// RTF header shared by every test: font 0 is Arial, font 1 Times New Roman, and the colour table's
// first entry is empty, so \cf1 names red (255, 0, 0). It opens the outer group, and rtf() closes
// it.
const QByteArray Head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}";

// Wraps a body into a whole document; the body must balance its own braces, or the result is
// damaged RTF.
QByteArray rtf(const QByteArray &body)
{
    return Head + body + "}";
}

// A letter long enough for several pages of a small rectangle: numbered paragraphs of varying length,
// some bold, one with a line break inside.
QByteArray longLetter(int paragraphs)
{
    // Paragraph i gets (i % 5) * 7 + 4 words: 11 for i = 1, 32 for i = 4 and only 4 for i = 5, so
    // paragraph heights vary from page to page.
    QByteArray body;
    for (int i = 1; i <= paragraphs; ++i) {
        body += "\\pard\\sa120 ";
        // Every third paragraph opens with a bold run, so ranges cross format changes.
        if (i % 3 == 0)
            body += "{\\b Paragraph " + QByteArray::number(i) + "} ";
        else
            body += "Paragraph " + QByteArray::number(i) + " ";
        for (int w = 0; w < (i % 5) * 7 + 4; ++w)
            body += "word" + QByteArray::number(w) + " ";
        // Only paragraph 4 holds a \line break inside itself.
        if (i == 4)
            body += "\\line after a break ";
        body += "end" + QByteArray::number(i) + ".\\par\n";
    }
    return rtf(body);
}

// Each test first makes sure the GUI test application exists, which Qt needs before fonts can be
// measured or painted.
class RichText : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiTestApplication(); }

    static QTextCharFormat formatAt(const TppRichEdit &edit, int position)
    {
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor is set one past position to read the character at position itself; formatAt(edit,
        // 5) reads character 5.
        QTextCursor cursor(edit.Document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // Words of a text, so layout (line ends, paragraph gaps) does not count when text is compared.
    static QStringList words(const QString &text)
    {
        // Splits on any run of whitespace and drops empty pieces, so a leading newline or a
        // doubled space yields no empty word.
        return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    // Each test gets a fresh temporary directory for its PDF and PNG files, removed with the
    // fixture.
    QTemporaryDir dir;
};

TEST_F(RichText, ReplacingASelectionKeepsTheFormatOfWhatItReplaces)
{
    TppRichEdit edit;
    edit.LoadFromStream(rtf("Dear {\\b\\cf1 \\{Customer.Name\\}}, welcome."));
    // "Dear " is five characters, so the opening brace is at 5; "{Customer.Name}" is 15 characters
    // long, which puts the closing brace at 5 + 14 = 19.
    const int open = edit.FindText(QStringLiteral("{"), 0, edit.TextLength());
    const int close = edit.FindText(QStringLiteral("}"), open + 1, edit.TextLength() - open);
    ASSERT_EQ(open, 5);
    ASSERT_EQ(close, 19);
    edit.SetSelStart(open);
    // The length close - open + 1 = 15 takes both braces in, inclusive at each end.
    edit.SetSelLength(close - open + 1);
    EXPECT_EQ(edit.SelText(), QStringLiteral("{Customer.Name}"));

    ASSERT_TRUE(edit.ReplaceSelection(QStringLiteral("Smith")));
    EXPECT_EQ(edit.Text(), QStringLiteral("Dear Smith, welcome."));
    // After the replacement the caret sits just past "Smith": 5 + 5 = 10.
    EXPECT_EQ(edit.SelStart(), 10);
    // "Smith" fills 5..9 and takes the bold red of the text it replaced, while the comma at 10
    // keeps its plain format.
    EXPECT_EQ(formatAt(edit, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(edit, 5).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(edit, 10).fontWeight(), QFont::Normal);

    // What is saved and loaded again keeps the replacement's format.
    TppRichEdit again;
    again.LoadFromStream(edit.SaveToStream());
    EXPECT_EQ(again.Text(), edit.Text());
    // Index 9 is the last letter of "Smith", so the format holds to the end of the replacement
    // after a round trip.
    EXPECT_EQ(formatAt(again, 9).fontWeight(), QFont::Bold);
}

TEST_F(RichText, ProtectedTextChangesOnlyWhenTheOwnerAllowsIt)
{
    TppRichEdit edit;
    edit.LoadFromStream(rtf("Total: {\\protect \\{Order.Total\\}} due"));
    const QString before = edit.Text();
    // "Total: " is 7 characters and "{Order.Total}" 13, so the selection 7..19 is exactly the
    // protected run.
    edit.SetSelStart(7);
    edit.SetSelLength(13);

    // Without a handler protected text never changes: not by replacing, reformatting, emptying or loading.
    EXPECT_FALSE(edit.ReplaceSelection(QStringLiteral("12.00")));
    EXPECT_FALSE(edit.SetSelectionFontName(QStringLiteral("Courier New")));
    EXPECT_FALSE(edit.Clear());
    // Loading would discard protected text, so with no handler it throws rather than returning
    // false.
    EXPECT_THROW(edit.LoadFromStream("plain"), Exception);
    EXPECT_EQ(edit.Text(), before);

    // Unprotected text around it changes freely.
    edit.SetSelStart(0);
    // Replacing "Total" (0..4) with "Sum" leaves "Sum: {Order.Total} due", which moves the
    // protected run to 5..17.
    edit.SetSelLength(5);
    EXPECT_TRUE(edit.ReplaceSelection(QStringLiteral("Sum")));

    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    // The handler records each range it is asked about and answers with the current value of
    // allow, so the same selection can be refused and then allowed.
    edit.OnProtectChange = [&](TppRichEdit *sender, int start, int end, bool &allowChange) {
        EXPECT_EQ(sender, &edit);
        asked.emplace_back(start, end);
        allowChange = allow;
    };
    edit.SetSelStart(3);
    // The selection runs from 3 to the end and mixes unprotected text with the protected run.
    edit.SetSelLength(edit.TextLength() - 3);
    // Refused by the handler, the whole replacement fails, the unprotected part included.
    EXPECT_FALSE(edit.ReplaceSelection(QStringLiteral("!")));
    allow = true;
    EXPECT_TRUE(edit.ReplaceSelection(QStringLiteral("!")));
    EXPECT_EQ(edit.Text(), QStringLiteral("Sum!"));
    ASSERT_EQ(asked.size(), 2u);
    // The range is inclusive: 5 + 13 - 1 = 17. One question is asked for each of the two attempts.
    EXPECT_EQ(asked[0], std::make_pair(5, 17)); // only the protected characters are named
}

TEST_F(RichText, SearchLooksOnlyWithinTheSpanItIsGiven)
{
    TppRichEdit edit;
    // The text is "ab{c}", a paragraph separator at 5, then "{d}": the braces sit at 2, 4, 6 and
    // 8.
    edit.LoadFromStream(rtf("ab\\{c\\}\\par \\{d\\}"));
    struct Case
    {
        const char *text;
        int start;
        int length;
        int expected;
    } cases[] = {
        {"{", 0, 10, 2},   {"{", 3, 10, 6},  {"}", 3, 10, 4},   {"{d}", 0, 9, 6},
        {"{d}", 0, 8, -1}, {"x", 0, 10, -1}, {"{", -1, 10, -1}, {"", 0, 10, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(edit.FindText(QString::fromLatin1(c.text), c.start, c.length), c.expected)
            << c.text << " from " << c.start << " over " << c.length;
}

TEST_F(RichText, PlainTextLoadsInTheDefaultFontAndMaxLengthBoundsWhatIsTakenIn)
{
    TppRichEdit edit;
    edit.DefaultFont()->SetName(QStringLiteral("Times New Roman"));
    edit.DefaultFont()->SetSize(14);
    // The two lines are 8 characters each and the CRLF counts as a single separator, so the length
    // is 8 + 1 + 8 = 17.
    edit.LoadFromStream("Line one\r\nLine two");
    EXPECT_EQ(edit.Lines(), QStringList({QStringLiteral("Line one"), QStringLiteral("Line two")}));
    EXPECT_EQ(edit.TextLength(), 17);
    EXPECT_EQ(formatAt(edit, 0).fontFamilies().toStringList(),
              QStringList(QStringLiteral("Times New Roman")));
    // Position 12 lies in the second line, so the default font reaches past the line break.
    EXPECT_EQ(formatAt(edit, 12).fontPointSize(), 14.0);

    // The maximum length cuts loaded text at ten characters.
    edit.SetMaxLength(10);
    edit.LoadFromStream(rtf("0123456789ABCDEF"));
    EXPECT_EQ(edit.Text(), QStringLiteral("0123456789"));
    edit.SetSelStart(2);
    edit.SetSelLength(2);
    // Swapping two characters for four would make eleven, so only "wx" is taken in. The call still
    // reports success, and the text stays at ten characters.
    EXPECT_TRUE(edit.ReplaceSelection(QStringLiteral("wxyz")));
    EXPECT_EQ(edit.Text(), QStringLiteral("01wx456789"));
}

TEST_F(RichText, DamagedRtfRaisesAndLeavesTheTextAsItWas)
{
    TppRichEdit edit;
    edit.LoadFromStream(rtf("kept"));
    // One text lacks its closing brace and the other has one too many; each must throw and leave
    // "kept" untouched.
    for (const QByteArray &damaged : {QByteArray("{\\rtf1 unbalanced"), QByteArray("{\\rtf1 {\\b x}}}")}) {
        EXPECT_THROW(edit.LoadFromStream(damaged), Exception) << damaged.constData();
        EXPECT_EQ(edit.Text(), QStringLiteral("kept"));
    }
}

// Pages of rectMMThou, one range each, as a report's text continues from page to page.
struct Portion
{
    // start and end are inclusive character positions; heightMMThou is the height the range takes,
    // in thousandths of a millimetre.
    int start;
    int end;
    int heightMMThou;
};

std::vector<Portion> paginate(const QTextDocument &document, int lastChar, const QRect &rectMMThou,
                              size_t maxPortions = 100)
{
    std::vector<Portion> portions;
    int start = 0;
    // maxPortions bounds the loop, so a measurement that never reaches lastChar ends after that
    // many pages instead of looping forever.
    while (start <= lastChar && portions.size() < maxPortions) {
        int lastFit = -1;
        int height = 0;
        // The final true takes at least one line even when none fits, so lastFit is never below
        // start and each pass moves forward.
        TppRTFEngine::CheckRangeFit(document, start, lastChar, rectMMThou, lastFit, height, true);
        portions.push_back({start, lastFit, height});
        // The next page starts on the character after the last one that fitted, so the portions
        // cover 0..lastChar without a gap or an overlap.
        start = lastFit + 1;
    }
    return portions;
}

TEST_F(RichText, ARangeTooLongForItsRectangleContinuesWithTheNextLine)
{
    TppRichEdit edit;
    edit.LoadFromStream(longLetter(30));
    const int lastChar = edit.TextLength() - 1;
    // A rectangle 120 mm wide and 60 mm high, placed 20 mm from the top and left; thirty
    // paragraphs need at least three of them.
    const QRect rect(20000, 20000, 120000, 60000);

    const std::vector<Portion> portions = paginate(*edit.Document(), lastChar, rect);
    ASSERT_GE(portions.size(), 3u);
    QString joined;
    for (size_t i = 0; i < portions.size(); ++i) {
        const Portion &p = portions[i];
        EXPECT_GE(p.end, p.start) << "page " << i;
        EXPECT_LE(p.heightMMThou, rect.height()) << "page " << i;
        EXPECT_GT(p.heightMMThou, rect.height() / 2) << "page " << i << " is a full page but for the last";
        if (i + 1 < portions.size()) {
            EXPECT_EQ(portions[i + 1].start, p.end + 1);
        }
        joined += edit.Text().mid(p.start, p.end - p.start + 1);
    }
    EXPECT_EQ(joined, edit.Text()); // every character once, in order
    EXPECT_EQ(portions.back().end, lastChar);

    // What fits whole reports so; what is asked to fit only partly reports the last line that does.
    int lastFit = -1;
    int height = 0;
    // The second portion, measured alone, fits whole and reports its own end.
    EXPECT_TRUE(TppRTFEngine::CheckRangeFit(*edit.Document(), portions[1].start, portions[1].end, rect,
                                            lastFit, height));
    EXPECT_EQ(lastFit, portions[1].end);
    // Asked from the same start to the end of the text, the call fails yet reports the same last
    // line as pagination found.
    EXPECT_FALSE(
        TppRTFEngine::CheckRangeFit(*edit.Document(), portions[1].start, lastChar, rect, lastFit, height));
    EXPECT_EQ(lastFit, portions[1].end);
    // Nothing fits a rectangle lower than one line, unless a line is taken regardless.
    const QRect sliver(0, 0, 120000, 500);
    EXPECT_FALSE(TppRTFEngine::CheckRangeFit(*edit.Document(), 0, lastChar, sliver, lastFit, height));
    EXPECT_EQ(lastFit, -1);
    EXPECT_EQ(height, 0);
}

TEST_F(RichText, DamagedLengthsAndTextsTallerThanTheLayoutCanHoldStillPaginate)
{
    // Lengths beyond any page are held to 22 inches (31680 twips, 1584 points).
    TppRichEdit edit;
    // Each value overshoots on purpose. Left, right and after spacing, line spacing and the tab
    // stop are held to ±1584 points, and a negative space before becomes 0.
    edit.LoadFromStream(rtf("\\li99999999\\ri-99999999\\sb-5\\sa99999999\\sl-18030240\\tx99999999 x\\par"));
    const QTextBlockFormat format = edit.Document()->begin().blockFormat();
    EXPECT_EQ(format.leftMargin(), 1584.0);
    EXPECT_EQ(format.rightMargin(), -1584.0);
    EXPECT_EQ(format.topMargin(), 0.0);
    EXPECT_EQ(format.bottomMargin(), 1584.0);
    EXPECT_EQ(format.lineHeight(), 1584.0);
    EXPECT_EQ(format.tabPositions().value(0).position, 1584.0);

    // Six hundred paragraphs 44 inches apart are more than the layout's coordinates hold: the text is
    // printed as far as it can be laid out, a paragraph a page, and pagination ends there.
    QByteArray tall = "\\sb31680\\sa31680 ";
    for (int i = 0; i < 600; ++i)
        tall += "p" + QByteArray::number(i) + "\\par ";
    edit.LoadFromStream(rtf(tall));
    const int lastChar = edit.TextLength() - 1;
    const QRect page(0, 0, 100000, 250000);
    // A cap of 10000 leaves the loop to end only where the layout stops.
    const std::vector<Portion> portions = paginate(*edit.Document(), lastChar, page, 10000);
    ASSERT_GT(portions.size(), 100u);
    ASSERT_LT(portions.size(), 600u) << "pagination ends where the layout stops";
    for (size_t i = 0; i < portions.size(); ++i) {
        EXPECT_GE(portions[i].end, portions[i].start) << i;
        EXPECT_GE(portions[i].heightMMThou, 0) << i;
        EXPECT_LE(portions[i].heightMMThou, page.height()) << i;
    }
    // The text the layout cannot place still ends in the last portion, so pagination reaches
    // lastChar.
    EXPECT_EQ(portions.back().end, lastChar);
}

TEST_F(RichText, RunsThatBecomeAlikeWhenMeasuredAreMeasuredAndDrawn)
{
    // Sizes beyond 1000 points measure as 1000: the runs' formats become one while they are converted.
    TppRichEdit edit;
    // \fs counts half-points, so 2002..2008 ask for 1001 to 1004 points, all above the 1000-point
    // limit.
    edit.LoadFromStream(rtf("{\\fs2002 a}{\\fs2004 b}{\\fs2006 c}{\\fs2008 d}\\par e"));
    int lastFit = -1;
    int height = 0;
    TppRTFEngine::CheckRangeFit(*edit.Document(), 0, edit.TextLength() - 1, QRect(0, 0, 2000000, 2000000),
                                lastFit, height);
    EXPECT_EQ(lastFit, edit.TextLength() - 1);
    // At 72 points an inch, 1000 points is about 352,800 thousandths of a millimetre; the bound 4
    // * 352000 / 10 = 140,800.
    EXPECT_GT(height, 4 * 352000 / 10); // two lines of letters 1000 points high
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // The scale maps the 2,000,000-unit rectangle onto the 100-pixel image. The test asks only
    // that the drawing finishes.
    painter.scale(0.00005, 0.00005);
    TppRTFEngine::DrawRichText(painter, *edit.Document(), 0, lastFit, QRect(0, 0, 2000000, 2000000));
}

TEST_F(RichText, PortionsPrintEveryWordOnceAndStayInsideTheirRectangles)
{
    TppRichEdit edit;
    edit.LoadFromStream(longLetter(24));
    // A rectangle 100 mm by 50 mm at (30 mm, 40 mm) on paper 160 mm by 110 mm.
    const QRect rect(30000, 40000, 100000, 50000);
    const std::vector<Portion> portions = paginate(*edit.Document(), edit.TextLength() - 1, rect);
    ASSERT_GE(portions.size(), 3u);

    std::vector<std::unique_ptr<TppPage>> pages;
    for (size_t i = 0; i < portions.size(); ++i) {
        auto page = std::make_unique<TppPage>();
        page->SetPageNo(int(i) + 1);
        page->SetPaperSize(160000, 110000);
        auto *command = page->AddDrawCommand<TppDrawRichText>();
        // Each command draws the whole saved document but only its portion's range, in a box as
        // high as that portion measured.
        command->SetBoundsMMThou(QRect(rect.topLeft(), QSize(rect.width(), portions[i].heightMMThou)));
        command->SetRichTextStream(edit.SaveToStream());
        command->SetStartCharPos(portions[i].start);
        command->SetEndCharPos(portions[i].end);
        pages.push_back(std::move(page));
    }

    const QString pdfPath = dir.filePath(QStringLiteral("letter.pdf"));
    TppPdfDevice pdf;
    pdf.SetFileName(pdfPath);
    TppImageDevice png;
    png.SetFileName(dir.filePath(QStringLiteral("letter.png")));
    png.SetPixelsPerInch(100);
    // The same pages go to both devices, each job started and ended in turn.
    for (TppDevice *device : std::initializer_list<TppDevice *> {&pdf, &png}) {
        device->StartJob(QStringLiteral("Letter"));
        for (const auto &page : pages)
            device->ReceivePage(*page);
        device->EndJob();
    }

    const QStringList pdfText = testing_support::pdfPages(pdfPath);
    ASSERT_EQ(pdfText.size(), int(portions.size()));
    QStringList printed;
    for (int i = 0; i < pdfText.size(); ++i) {
        const Portion &p = portions[size_t(i)];
        // Words are compared rather than raw text, so line breaks and paragraph gaps in the PDF
        // text do not matter.
        EXPECT_EQ(words(pdfText[i]), words(edit.Text().mid(p.start, p.end - p.start + 1)))
            << "page " << i + 1;
        printed += words(pdfText[i]);
    }
    EXPECT_EQ(printed, words(edit.Text()));

    // Ink lies inside each portion's rectangle (100 pixels an inch: 1 mm is about 3.9 pixels).
    ASSERT_EQ(png.FileNames().size(), int(portions.size()));
    for (int i = 0; i < png.FileNames().size(); ++i) {
        const QImage image(png.FileNames()[i]);
        // At 100 pixels an inch, 30 mm is 118 pixels, 40 mm is 157 and the 100 mm width is 394,
        // with two pixels of slack on the width and the height.
        const QRect inside(118, 157, 394 + 2, portions[size_t(i)].heightMMThou * 100 / 25400 + 2);
        int inkInside = 0;
        int inkOutside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++(inside.contains(x, y) ? inkInside : inkOutside);
        EXPECT_GT(inkInside, 500) << "page " << i + 1;
        // Not one dark pixel may fall outside the rectangle, margins and page edges included.
        EXPECT_EQ(inkOutside, 0) << "page " << i + 1;
    }
}

TEST_F(RichText, AParagraphTallerThanTheLayoutHoldsIsCutWhereTheLayoutEnds)
{
    // Letters 500 points high, one a line: a few thousand lines are far more than the layout's
    // coordinates hold, in one paragraph or in many.
    const struct
    {
        const char *shape;
        QByteArray separator;
    } cases[]
        = {{"one paragraph", " "}, {"one paragraph of line breaks", "\\line "}, {"paragraphs", "\\par "}};
    for (const auto &c : cases) {
        QByteArray body = "{\\fs1000 ";
        for (int i = 0; i < 3000; ++i)
            body += "x" + c.separator;
        TppRichEdit edit;
        edit.LoadFromStream(rtf(body + "}"));
        const int lastChar = edit.TextLength() - 1;
        const QRect page(0, 0, 170000, 250000);
        const std::vector<Portion> portions = paginate(*edit.Document(), lastChar, page, 5000);
        ASSERT_FALSE(portions.empty()) << c.shape;
        // Fewer pages than letters shows the layout stopped early. More than twenty shows what it
        // holds was still paginated.
        EXPECT_LT(portions.size(), 3000u) << c.shape << ": pagination ends where the layout stops";
        EXPECT_GT(portions.size(), 20u) << c.shape << ": what the layout holds is printed";
        EXPECT_EQ(portions.back().end, lastChar) << c.shape;
        // Every page but the last begins on an x, so no page opens on a separator.
        for (size_t i = 0; i + 1 < portions.size(); ++i)
            EXPECT_EQ(edit.Text().mid(portions[i].start, 1), QStringLiteral("x")) << c.shape << " page " << i;
    }
}

TEST_F(RichText, AStopAskedForEndsEveryLongLoop)
{
    // The letter is read before any stop is requested, so loaded is complete for the loops that
    // use it.
    const QByteArray letter = longLetter(40);
    TppRichEdit loaded;
    loaded.LoadFromStream(letter);
    TFont font;
    const QRect rect(0, 0, 100000, 100000);
    const struct
    {
        const char *loop;
        std::function<void()> run;
    } loops[] = {
        {"reading RTF", [&] { TppRichEdit().LoadFromStream(letter); }},
        {"laying out rich text",
         [&] {
             TppRichEdit edit;
             edit.LoadFromStream(loaded.SaveToStream());
             int lastFit = -1;
             int height = 0;
             TppRTFEngine::CheckRangeFit(*edit.Document(), 0, edit.TextLength() - 1, rect, lastFit, height);
         }},
        {"keeping a page's part of rich text",
         [&] { TppRTFEngine::PartForDrawing(*loaded.Document(), 0, loaded.TextLength() - 1, rect); }},
        {"wrapping plain text",
         [&] { TppPlainText::WordWrap(loaded.Text(), 0, rect, font, taLeftJustified, 0, {}); }},
    };
    for (const auto &l : loops) {
        // The stop is requested before each loop. The guard clears it if an assertion or an
        // unexpected exception leaves the scope.
        ppRequestCancel();
        auto clear = qScopeGuard([] { ppClearCancelRequest(); });
        try {
            l.run();
            ADD_FAILURE() << l.loop << " went on after a stop was asked for";
        } catch (const Exception &error) {
            // A stop shows as an Exception whose message is "Interrupted".
            EXPECT_EQ(error.Message(), QStringLiteral("Interrupted")) << l.loop;
        }
        // The guard is dismissed and the request cleared by hand, so the same loop then runs to
        // the end with no stop pending.
        clear.dismiss();
        ppClearCancelRequest();
        EXPECT_NO_THROW(l.run()) << l.loop;
    }
}

TEST_F(RichText, ReadingKeepsNoMoreTextThanAsked)
{
    QByteArray body;
    for (int i = 0; i < 20000; ++i)
        body += "p" + QByteArray::number(i) + "\\par ";
    constexpr qsizetype any = std::numeric_limits<qsizetype>::max();
    const struct
    {
        qsizetype maxCharacters;
        qsizetype maxParagraphs;
        int blocks;
    } cases[] = {{10, any, 4}, {1000, any, 222}, {1'000'000, any, 20001}, {1'000'000, 50, 51}, {10, 50, 4}};
    for (const auto &c : cases) {
        QTextDocument document;
        TppRtfReader::Read(rtf(body), &document, c.maxCharacters, c.maxParagraphs);
        // characterCount includes the document's closing separator, hence the - 1. One character
        // of slack is allowed past the limit.
        EXPECT_LE(document.characterCount() - 1, c.maxCharacters + 1) << c.maxCharacters;
        EXPECT_NEAR(document.blockCount(), c.blocks, 2) << c.maxCharacters << " " << c.maxParagraphs;
        EXPECT_TRUE(document.begin().text().startsWith(QStringLiteral("p0"))) << c.maxCharacters;
    }
    // Text past the limit is still checked: a damaged file is refused however little is kept.
    QTextDocument document;
    // The unmatched brace lies far past the first ten characters, yet reading still throws.
    EXPECT_THROW(TppRtfReader::Read(rtf(body + "{"), &document, 10), Exception);
}

} // namespace
