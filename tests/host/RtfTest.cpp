// tests/host/RtfTest.cpp — reading RTF as word processors write it, writing it back, and refusing
// damaged files with a clear error.
#include "Host/core/Exception.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/TextDocumentParts.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A document head as word processors write it: a font table with character sets, a colour table whose
// first entry is the automatic colour.
const QByteArray Head
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fswiss\\fcharset238 Arial CE;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;\\red255\\green255\\blue0;}\r\n";

// Fixture shared by every test below. It makes sure an application object exists before each test,
// and it offers helpers that turn a QTextDocument into plain values (paragraph text, runs with
// their character formats, block formats) that expectations can compare directly.
class Rtf : public ::testing::Test
{
protected:
    // SetUp runs before each TEST_F, so every test gets the GUI test application without creating
    // it itself.
    void SetUp() override { ensureGuiTestApplication(); }

    // Reads straight into the caller's document, so any Exception the reader throws reaches the
    // test unchanged.
    static void read(QTextDocument &document, const QByteArray &rtf) { TppRtfReader::Read(rtf, &document); }

    static QString text(const QTextDocument &document) { return testing_support::paragraphTexts(document); }
    // Tests pass short words taken from their own RTF bodies, so each lookup names one run of text
    // whose format is then checked.
    static QTextCharFormat formatOf(const QTextDocument &document, const QString &part)
    {
        return testing_support::charFormatOf(document, part);
    }

    // One run of identically formatted text inside a paragraph. Comparing lists of these checks
    // the text, where runs split, and every character format at once.
    struct Fragment
    {
        // The paragraph number from blockNumber. A run moved into another paragraph therefore
        // compares unequal even when its text and format match.
        int block;
        QString text;
        QTextCharFormat format;
        // QTextCharFormat's == compares the format's stored properties, so a property set
        // explicitly to some value differs from one left unset.
        bool operator==(const Fragment &o) const
        {
            return block == o.block && text == o.text && format == o.format;
        }
    };

    // Walks every block, then every fragment in it, in document order. A fragment is a run sharing
    // one char format, so the list splits exactly where formatting changes.
    static QList<Fragment> fragments(const QTextDocument &document)
    {
        QList<Fragment> all;
        // next() past the last block yields an invalid block, which ends the loop.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                all.append({block.blockNumber(), it.fragment().text(), it.fragment().charFormat()});
        return all;
    }

    // One QTextBlockFormat per paragraph, in order, so alignment, margins, line height and tab
    // stops of every paragraph can be compared in one step.
    static QList<QTextBlockFormat> blockFormats(const QTextDocument &document)
    {
        QList<QTextBlockFormat> all;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            all.append(block.blockFormat());
        return all;
    }

    // Reads rtf, writes it, reads the result, and expects the same fragments and paragraphs.
    static void expectRoundTrip(const QByteArray &rtf)
    {
        QTextDocument first;
        read(first, rtf);
        const QByteArray written = TppRtfWriter::Write(&first);
        // Every byte is checked before the second read, so a writer that emits raw 8-bit text
        // fails here rather than later as a text mismatch. Any non-ASCII character must therefore
        // reach the output escaped.
        for (const char c : written)
            ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "the writer writes 7-bit ASCII";
        QTextDocument second;
        // The writer's output is compared by reading it back, not byte for byte, so the writer may
        // choose any spelling the reader accepts.
        read(second, written);
        // The written RTF is printed on failure so the mismatching output can be inspected.
        EXPECT_EQ(text(second), text(first)) << written.constData();
        // Fragment has no gtest printer, so the lists are compared with == inside EXPECT_TRUE
        // instead of EXPECT_EQ.
        EXPECT_TRUE(fragments(second) == fragments(first)) << written.constData();
        EXPECT_TRUE(blockFormats(second) == blockFormats(first)) << written.constData();
    }
};

// The realistic document: what a word processor writes for a short letter.
const QByteArray WordProcessorLetter
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
      "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman{\\*\\falt Times};}{\\f2\\fswiss\\fcharset238 Arial "
      "CE;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;\\red255\\green255\\blue0;}\r\n"
      "{\\*\\generator Riched20 10.0.19041}{\\info{\\title Letter}{\\author Ann}}\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs28\\lang9 {\\b Invoice}\\par\r\n"
      "\\pard\\li720\\ri360\\fi-360\\sb120\\tx1440\\tqr\\tx8640\\fs22 Caf\\'e9 costs\\tab\\u8364?12\\par\r\n"
      "\\pard\\qj\\sl-300\\slmult0 Before{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Picture 1}}}"
      "\\wmetafile8\\picw265\\pich265\\picwgoal150\\pichgoal150 \r\n"
      "010009000003500000000000270000000000\r\n0400000003010800050000000b0200000000}after "
      "{\\cf1 red} {\\highlight3 marked} {\\i\\ul\\cf2 blue} {\\f2 \\'b9}\\line next\\par\r\n"
      "\\pard{\\protect Locked text}\\strike  gone\\strike0  kept\\par\r\n"
      "}\r\n";

// Reads one realistic letter mixing paragraph formats, escapes, an embedded picture, colours,
// fonts, protection and strike-through. It then checks the text, four block formats and selected
// character formats.
TEST_F(Rtf, ReadsAWordProcessorLetter)
{
    QTextDocument document;
    read(document, WordProcessorLetter);

    // \line stays inside its paragraph as U+2028, while each \par starts a new line of the
    // expected string.
    EXPECT_EQ(text(document),
              QStringLiteral("Invoice\nCaf\u00e9 costs\t\u20ac12\n"
                             // The metafile picture keeps its place, blank.
                             "Before\ufffcafter red marked blue \u0105\u2028next\n"
                             "Locked text gone kept"));

    // Four \par marks give four blocks. The closing brace after the last \par opens no fifth
    // paragraph.
    const QList<QTextBlockFormat> blocks = blockFormats(document);
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0].alignment(), Qt::AlignHCenter);
    // RTF measures spacing in twips, twenty per point, so \sa200 gives 200 / 20 = 10 points below
    // the paragraph.
    EXPECT_DOUBLE_EQ(blocks[0].bottomMargin(), 10.0);
    EXPECT_EQ(blocks[0].lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // With \slmult1, \sl is a multiple of 240 twips: 276 / 240 = 1.15, stored as a proportional
    // height of 115 percent.
    EXPECT_DOUBLE_EQ(blocks[0].lineHeight(), 115.0);
    // The second \pard resets the centring of the first paragraph, so this block is left aligned.
    EXPECT_EQ(blocks[1].alignment(), Qt::AlignLeft);
    // \li720 is 720 / 20 = 36 points. \ri360 and \fi-360 likewise give 18 and -18, and the
    // negative first-line indent makes a hanging indent.
    EXPECT_DOUBLE_EQ(blocks[1].leftMargin(), 36.0);
    EXPECT_DOUBLE_EQ(blocks[1].rightMargin(), 18.0);
    EXPECT_DOUBLE_EQ(blocks[1].textIndent(), -18.0);
    // \sb120 is 120 / 20 = 6 points above the paragraph.
    EXPECT_DOUBLE_EQ(blocks[1].topMargin(), 6.0);
    // \tqr applies only to the next \tx. So \tx1440 becomes a left stop at 72 points and \tx8640 a
    // right stop at 432 points.
    EXPECT_EQ(blocks[1].tabPositions(),
              (QList<QTextOption::Tab> {{72.0, QTextOption::LeftTab}, {432.0, QTextOption::RightTab}}));
    EXPECT_EQ(blocks[2].alignment(), Qt::AlignJustify);
    // A negative \sl with \slmult0 asks for exactly that height: |-300| / 20 = 15 points, fixed.
    EXPECT_EQ(blocks[2].lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(blocks[2].lineHeight(), 15.0);

    const QTextCharFormat invoice = formatOf(document, QStringLiteral("Invoice"));
    EXPECT_EQ(invoice.fontWeight(), QFont::Bold);
    // \f0 on the \pard line sets the family, and the group {\b Invoice} inherits it together with
    // the size.
    EXPECT_EQ(invoice.fontFamilies().toStringList(), QStringList {QStringLiteral("Calibri")});
    // \fs counts half-points, so \fs28 is 14 points and the second paragraph's \fs22 is 11.
    EXPECT_DOUBLE_EQ(invoice.fontPointSize(), 14.0);
    EXPECT_DOUBLE_EQ(formatOf(document, QStringLiteral("costs")).fontPointSize(), 11.0);
    // \cf1 picks the first real colour entry, because entry 0 is the empty automatic colour before
    // the table's first ';'.
    EXPECT_EQ(formatOf(document, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    // \highlight3 sets only the background; the next check proves that no foreground is set
    // alongside it.
    EXPECT_EQ(formatOf(document, QStringLiteral("marked")).background().color(), QColor(255, 255, 0));
    EXPECT_FALSE(formatOf(document, QStringLiteral("marked")).hasProperty(QTextFormat::ForegroundBrush));
    const QTextCharFormat blue = formatOf(document, QStringLiteral("blue"));
    EXPECT_TRUE(blue.fontItalic());
    EXPECT_EQ(blue.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(blue.foreground().color(), QColor(0, 77, 187));
    // Text in the \f2 group is decoded through that font's \fcharset238 code page and keeps that
    // font's family name.
    EXPECT_EQ(formatOf(document, QStringLiteral("\u0105")).fontFamilies().toStringList(),
              QStringList {QStringLiteral("Arial CE")});
    // ppRtfProtectedProperty marks \protect runs. It ends with the group, so "gone", which follows
    // the group, is unprotected.
    EXPECT_TRUE(formatOf(document, QStringLiteral("Locked")).boolProperty(ppRtfProtectedProperty));
    EXPECT_FALSE(formatOf(document, QStringLiteral("gone")).boolProperty(ppRtfProtectedProperty));
    // \strike0 switches strike-through off without a group, so "kept" is plain.
    EXPECT_TRUE(formatOf(document, QStringLiteral("gone")).fontStrikeOut());
    EXPECT_FALSE(formatOf(document, QStringLiteral("kept")).fontStrikeOut());
}

// Table-driven text cases: escapes, Unicode with its fallback count, skipped destinations,
// pictures, fields, hidden text and tables, each paired with the plain text the reader must
// produce.
TEST_F(Rtf, ReadsText)
{
    const struct
    {
        const char *body;
        const char16_t *expected;
    } cases[] = {
        {"a\\tab b", u"a\tb"},
        {"one\\line two", u"one\u2028two"},
        {"one\\par two\\par", u"one\ntwo"}, // the mark that ends the last paragraph opens none
        {"one\\par\\par", u"one\n"},
        {"one\\\r\ntwo", u"one\ntwo"}, // a backslash before a line end is a paragraph mark
        {"wrapped\r\nline", u"wrappedline"}, // line ends in the file are not text
        {"caf\\'e9 \\'80", u"caf\u00e9 \u20ac"},
        {"\\u8364? euro", u"\u20ac euro"},
        {"\\uc2\\u8364\\'80\\'80x", u"\u20acx"},
        {"\\uc0\\u8364 x", u"\u20acx"},
        {"{\\uc2\\u8364 ab}c", u"\u20acc"},
        {"{\\u8364{\\b x}}", u"\u20acx"}, // a group ends the fallback
        {"\\u8364\\emdash x", u"\u20acx"}, // a control word is one fallback character
        {"a\\unknownword42 b\\|\\:c", u"abc"}, // words and symbols this reader does not know are ignored
        {"\\u-10179?\\u-8704?", u"\U0001F600"},
        {"a\\{b\\}c\\\\", u"a{b}c\\"},
        {"x\\~y\\-z\\_w", u"x\u00a0y\u00adz\u2011w"},
        {"\\ldblquote q\\rdblquote \\emdash\\endash\\bullet", u"\u201cq\u201d\u2014\u2013\u2022"},
        {"{\\*\\generator Foo 1.0;}hello", u"hello"},
        {"before{\\pict\\wmetafile8\\picw10 0a0b\r\n0c0d}after", u"beforeafter"},
        {"a{\\pict\\bin4 }{\\}}b", u"ab"}, // binary data may hold braces
        {"a{\\*\\unknown {nested {deeper}} stuff}b", u"ab"},
        {"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}", u"link"},
        {"{\\header page head}{\\footer page foot}body", u"body"},
        {"{\\v hidden}shown", u"shown"},
        // A table's cells are paragraphs of their own, after the empty one that anchors the table.
        {"a\\cell b\\cell\\row c", u"\na\nb\nc"},
    };
    // Each case reads into a fresh document, so nothing carries over; the body is printed on
    // failure to name the case.
    for (const auto &c : cases) {
        QTextDocument document;
        // Head supplies the font and colour tables and \ansicpg1252, so \'xx bytes in these bodies
        // decode through that code page unless the body changes font.
        read(document, Head + c.body + "}");
        EXPECT_EQ(text(document), QString::fromUtf16(c.expected)) << c.body;
    }
}

// Checks that \'xx bytes decode through the document's code page, or through the current font's
// \fcharset when the font has one. The cases include a two-byte character, the \mac set and an
// unknown page number.
TEST_F(Rtf, DecodesCodePages)
{
    const struct
    {
        const char *rtf;
        const char16_t *expected;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"\u041f\u0440\u0438"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1 \\'b9}",
         u"\u0105"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset161 Arial Greek;}}\\f0 \\'e1}", u"\u03b1"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0}", u"\u3042"}, // two bytes
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f1 \\'c0\\f0 "
         "\\'c0}",
         u"\u0410\u00c0"},
        {"{\\rtf1\\mac \\'8e}", u"\u00e9"},
        {"{\\rtf1\\ansi\\ansicpg99999 \\'e9\\'80}", u"\u00e9\u20ac"}, // an unknown page reads as 1252
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 \\'c0rial;}}\\f0 x}", u"x"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        // These cases carry their own headers instead of Head, because the code page and font
        // table are what is under test.
        read(document, c.rtf);
        EXPECT_EQ(text(document), QString::fromUtf16(c.expected)) << c.rtf;
    }

    // A font's name is read in the font's own code page.
    QTextDocument document;
    // The table's last case again, now checking the family name: the \'c0 inside the name goes
    // through \fcharset204, so the expected name begins with the same character the \fcharset204
    // case above reads from \'c0.
    read(document, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 \\'c0rial;}}\\f0 x}");
    EXPECT_EQ(formatOf(document, QStringLiteral("x")).fontFamilies().toStringList(),
              QStringList {QStringLiteral("\u0410rial")});
}

// Table-driven character formats. Each case names the text to inspect and a getter that turns one
// property into a QVariant, so unlike properties share one loop.
TEST_F(Rtf, ReadsCharacterFormats)
{
    using Get = std::function<QVariant(const QTextCharFormat &)>;
    // Wrapping each value in QVariant lets the expected column hold ints, bools, doubles, colours
    // or lists.
    const Get weight = [](const QTextCharFormat &f) { return QVariant(f.fontWeight()); };
    const Get italic = [](const QTextCharFormat &f) { return QVariant(f.fontItalic()); };
    // The enum is converted to int to match the int(...) expectations in the table.
    const Get underline = [](const QTextCharFormat &f) { return QVariant(int(f.underlineStyle())); };
    const Get strike = [](const QTextCharFormat &f) { return QVariant(f.fontStrikeOut()); };
    const Get family = [](const QTextCharFormat &f) { return f.fontFamilies(); };
    const Get size = [](const QTextCharFormat &f) { return QVariant(f.fontPointSize()); };
    // An unset foreground gives a null QVariant. This separates the automatic colour (\cf0) and an
    // out-of-range index (\cf99) from any explicit colour.
    const Get foreground = [](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) ? QVariant(f.foreground().color()) : QVariant();
    };
    // The same for the background, so \highlight0 must remove the property rather than set some
    // colour.
    const Get background = [](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::BackgroundBrush) ? QVariant(f.background().color()) : QVariant();
    };
    const Get protect
        = [](const QTextCharFormat &f) { return QVariant(f.boolProperty(ppRtfProtectedProperty)); };
    const Get vertical = [](const QTextCharFormat &f) { return QVariant(int(f.verticalAlignment())); };

    const struct
    {
        const char *body;
        const char *part; // the text whose format is checked
        Get get;
        QVariant expected;
    } cases[] = {
        {"{\\b bold} x", "bold", weight, QFont::Bold},
        {"{\\b bold} x", "x", weight, QFont::Normal},
        {"\\b on\\b0  off", "off", weight, QFont::Normal},
        {"{\\i it}", "it", italic, true},
        {"{\\ul u}", "u", underline, int(QTextCharFormat::SingleUnderline)},
        {"{\\ulw u}", "u", underline, int(QTextCharFormat::SingleUnderline)},
        {"{\\uldash u}", "u", underline, int(QTextCharFormat::DashUnderline)},
        {"{\\ulwave u}", "u", underline, int(QTextCharFormat::WaveUnderline)},
        {"{\\ul\\ulnone u}", "u", underline, int(QTextCharFormat::NoUnderline)},
        {"{\\ul\\ul0 u}", "u", underline, int(QTextCharFormat::NoUnderline)},
        {"{\\strike s}", "s", strike, true},
        {"{\\striked1 s}", "s", strike, true},
        {"plain", "plain", family, QStringList {QStringLiteral("Arial")}}, // \deff
        {"{\\f1 times}", "times", family, QStringList {QStringLiteral("Times New Roman")}},
        {"plain", "plain", size, 12.0}, // RTF's default size
        {"{\\fs19 small}", "small", size, 9.5},
        {"{\\fs0 zero}", "zero", size, 12.0}, // a size no word processor offers is ignored
        {"{\\cf1 red}", "red", foreground, QColor(255, 0, 0)},
        {"{\\cf1\\cf0 auto}", "auto", foreground, QVariant()},
        {"{\\cf99 missing}", "missing", foreground, QVariant()},
        {"{\\highlight3 hl}", "hl", background, QColor(255, 255, 0)},
        {"{\\cb2 cb}", "cb", background, QColor(0, 77, 187)},
        {"{\\highlight3\\highlight0 none}", "none", background, QVariant()},
        {"{\\protect locked}", "locked", protect, true},
        {"{\\protect\\protect0 open}", "open", protect, false},
        {"{\\super 2}", "2", vertical, int(QTextCharFormat::AlignSuperScript)},
        {"{\\sub 2\\nosupersub x}", "x", vertical, int(QTextCharFormat::AlignNormal)},
        {"{\\b outer {\\i inner} back}", "back", italic, false}, // a group restores what it changed
        {"{\\b outer {\\i inner} back}", "back", weight, QFont::Bold},
        {"{\\b\\fs40\\cf1 x\\plain y}", "y", weight, QFont::Normal},
        {"{\\b\\fs40\\cf1 x\\plain y}", "y", size, 12.0},
        {"{\\b\\fs40\\cf1 x\\plain y}", "y", foreground, QVariant()},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        // Through Head, \deff0 makes Arial the default family, and the colour table gives \cf1
        // red, \cf2 the blue and \highlight3 yellow.
        read(document, Head + c.body + "}");
        // fromLatin1 is enough because every part in the table is ASCII.
        EXPECT_EQ(c.get(formatOf(document, QString::fromLatin1(c.part))), c.expected) << c.body;
    }
}

// Checks the first paragraph's block format. Margins, line height and tabs are flattened to
// strings, so one expected value covers several properties.
TEST_F(Rtf, ReadsParagraphFormats)
{
    using Get = std::function<QVariant(const QTextBlockFormat &)>;
    const Get alignment = [](const QTextBlockFormat &f) { return QVariant(int(f.alignment())); };
    // The order is left, right, first-line indent, top, bottom, all in points. For example,
    // \li720\ri360\fi-360\sb240\sa120 gives "36 18 -18 12 6".
    const Get margins = [](const QTextBlockFormat &f) {
        return QVariant(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(f.leftMargin())
                            .arg(f.rightMargin())
                            .arg(f.textIndent())
                            .arg(f.topMargin())
                            .arg(f.bottomMargin()));
    };
    // The first number is the LineHeightTypes value, the second the height. \sl360\slmult1 gives
    // 360 / 240 = 150 percent proportional (1). \sl-300 gives 15 points fixed (2). \sl280 gives a
    // 14-point minimum (3). \sl0 gives single spacing (0).
    const Get lineHeight = [](const QTextBlockFormat &f) {
        return QVariant(QStringLiteral("%1 %2").arg(f.lineHeightType()).arg(f.lineHeight()));
    };
    // Each stop becomes "position:type" plus its delimiter if it has one. For example,
    // \tqdec\tx7000 gives 7000 / 20 = 350 points as a DelimiterTab with '.', written "350:3.".
    const Get tabs = [](const QTextBlockFormat &f) {
        QStringList stops;
        for (const QTextOption::Tab &tab : f.tabPositions())
            stops.append(QStringLiteral("%1:%2").arg(tab.position).arg(tab.type)
                         + (tab.delimiter.isNull() ? QString() : QString(tab.delimiter)));
        return QVariant(stops);
    };

    const struct
    {
        const char *body;
        Get get;
        QVariant expected;
    } cases[] = {
        {"\\pard plain\\par", alignment, int(Qt::AlignLeft)},
        {"\\pard\\qc centred\\par", alignment, int(Qt::AlignHCenter)},
        {"\\pard\\qr right\\par", alignment, int(Qt::AlignRight)},
        {"\\pard\\qj justified\\par", alignment, int(Qt::AlignJustify)},
        {"\\pard\\qc x\\pard y\\par", alignment, int(Qt::AlignLeft)}, // the state at \par counts
        {"\\pard\\li720\\ri360\\fi-360\\sb240\\sa120 x\\par", margins, QStringLiteral("36 18 -18 12 6")},
        {"\\pard\\sl360\\slmult1 x\\par", lineHeight, QStringLiteral("1 150")},
        {"\\pard\\sl-300\\slmult0 x\\par", lineHeight, QStringLiteral("2 15")},
        {"\\pard\\sl280\\slmult0 x\\par", lineHeight, QStringLiteral("3 14")},
        {"\\pard\\sl0 x\\par", lineHeight, QStringLiteral("0 0")},
        {"\\pard\\tx1440\\tqr\\tx5760\\tqc\\tx3000\\tqdec\\tx7000\\tb800\\tx8000 x\\par", tabs,
         QStringList {"72:0", "288:1", "150:2", "350:3.", "400:0"}},
        {"\\pard\\tx1440 x\\par\\pard y", tabs, QStringList {"72:0"}},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        read(document, Head + c.body + "}");
        // Only the first block is checked. In the "\pard\qc x\pard y\par" case, that block ends at
        // the single \par, so the left alignment in force there is what counts.
        EXPECT_EQ(c.get(document.begin().blockFormat()), c.expected) << c.body;
    }
}

// Round trips the letter, one paragraph using nearly every supported format, an empty paragraph, a
// final paragraph without \par, and two minimal documents.
TEST_F(Rtf, RoundTripKeepsTextAndFormatting)
{
    expectRoundTrip(WordProcessorLetter);
    expectRoundTrip(
        Head
        + "\\pard\\qr\\li100\\ri200\\fi-50\\sb10\\sa20\\sl-260\\slmult0\\tqc\\tx500\\tqdec\\tx900 "
          "{\\b\\i\\ul\\strike\\f1\\fs21\\cf2\\highlight1\\protect all}{\\super up}{\\sub down}"
          "{\\uldash dash}{\\uld dot}{\\ulwave wave}\\par"
          "\\pard\\qj\\sl480\\slmult1 {\\f2 \\'b9 \\u1488? \\u-10179?\\u-8704?} a\\{b\\}c\\\\d "
          "x\\~y\\-z\\_w\\tab t\\line l\\par\\par"
          "\\pard\\sl300\\slmult0 last}");
    // Neither minimal document has a font or colour table, and the second has no text at all, so
    // the writer must cope with an empty document.
    expectRoundTrip("{\\rtf1 no tables at all}");
    expectRoundTrip("{\\rtf1}");
}

// Builds the document through the Qt API instead of RTF. The writer thus meets text no reader
// produced: characters that need escaping, non-Latin text, a character outside the BMP, and a bold
// coloured run.
TEST_F(Rtf, WritesADocumentBuiltInCode)
{
    QTextDocument document;
    // Braces and the backslash are RTF syntax, and the non-ASCII characters cannot appear raw in
    // 7-bit output, so the writer must escape all of them.
    const QString sample = QStringLiteral("{braces} \\ tab\there \u00e9\u20ac\u4e2d\U0001F600 end");
    // setPlainText yields one paragraph in which the tab stays a tab character.
    document.setPlainText(sample);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(1, 2, 3));
    // insertBlock comes first and the format is passed only to insertText, so only "second" is
    // bold and coloured.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"), bold);

    QTextDocument back;
    // The check is made on the read-back document, so the exact RTF bytes are not pinned down.
    TppRtfReader::Read(TppRtfWriter::Write(&document), &back);
    EXPECT_EQ(text(back), sample + QStringLiteral("\nsecond"));
    EXPECT_EQ(formatOf(back, QStringLiteral("second")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(back, QStringLiteral("second")).foreground().color(), QColor(1, 2, 3));
    // "end" lies in the first paragraph, so the bold format of the second must not leak backwards.
    EXPECT_EQ(formatOf(back, QStringLiteral("end")).fontWeight(), QFont::Normal);
}

// Each damaged input must throw an Exception whose message contains the given text, with a line
// number where one is shown, and must leave the target document untouched.
TEST_F(Rtf, RefusesDamagedFilesClearly)
{
    // 100000 opening braces pass the 128-level limit the expected message names, and that error is
    // expected instead of the missing-brace error.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{');
    QByteArray huge = "{\\rtf1 ";
    // The 7-byte header plus ppMaxRtfSize bytes of text make the input larger than the limit.
    huge.append(ppMaxRtfSize, 'x');
    // sizeof - 1 drops only the literal's terminating NUL. The embedded \x00 stays because the
    // QByteArray constructor takes an explicit length.
    const char junk[] = "{\\rtf1 abc\x00\x01\x02\xff\xfe}";
    const QByteArray binary(junk, sizeof junk - 1);
    // Arbitrary non-RTF bytes given as hex. All the case relies on is that they do not begin with
    // {\rtf.
    const QByteArray noise = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200");

    const struct
    {
        QByteArray rtf;
        const char *message;
    } cases[] = {
        {"", "RTF line 1: the file does not begin with {\\rtf, so it is not RTF"},
        {"Hello, world", "RTF line 1: the file does not begin with {\\rtf"},
        {noise, "the file does not begin with {\\rtf"},
        {"\\rtf1 abc}", "the file does not begin with {\\rtf"},
        {"{\\rtf1 abc", "RTF line 1: the file ends inside 1 open group(s); a '}' is missing"},
        {"{\\rtf1 {\\b abc}\r\n{x", "RTF line 2: the file ends inside 2 open group(s)"},
        {"{\\rtf1 abc}}", "RTF line 1: text follows the '}' that ends the document"},
        {"{\\rtf1 abc} more", "text follows the '}' that ends the document"},
        {"{\\rtf1 caf\\'e", "\\' must be followed by two hexadecimal digits"},
        {"{\\rtf1 caf\\'e}", "\\' must be followed by two hexadecimal digits"},
        {"{\\rtf1\r\n\r\nabc\\'zz}", "RTF line 3: \\' must be followed by two hexadecimal digits"},
        {"{\\rtf1 abc\\", "RTF line 1: the file ends in the middle of a control word"},
        {deep, "RTF line 1: groups are nested more than 128 levels deep"},
        {huge, "more than the 67108864 this system reads"},
        {binary, "RTF line 1: byte 0x00 is not RTF text; the file is binary or damaged"},
        {"{\\rtf1 \\bin999 ab}", "\\bin999 promises more bytes than the file holds"},
        {"{\\rtf1 \\b99999999999 x}", "the number of \\b is out of range"},
        {"{\\rtf1 \\" + QByteArray(40, 'a') + " x}", "a control word is longer than 32 letters"},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        // Known content is set first, so the check after the read can prove a failed read neither
        // clears nor partly fills the document.
        document.setPlainText(QStringLiteral("kept"));
        try {
            TppRtfReader::Read(c.rtf, &document);
            // Reaching this line means Read returned normally, which is itself a failure for a
            // damaged input.
            ADD_FAILURE() << "read without error: " << c.message;
        } catch (const Exception &e) {
            // contains() instead of equality lets several cases check only the distinctive part of
            // a message.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        // This runs after both branches, so it also holds when Read wrongly succeeds.
        EXPECT_EQ(document.toPlainText(), QStringLiteral("kept")) << "a failed read leaves the document";
    }

    // Trailing blanks and NUL bytes after the last brace, as some writers leave them, are accepted.
    QTextDocument document;
    // The explicit length 14 keeps both trailing NUL bytes, which a constructor taking only a char
    // pointer would cut off at the first NUL.
    EXPECT_NO_THROW(TppRtfReader::Read(QByteArray("{\\rtf1 ok}\r\n\0\0", 14), &document));
    EXPECT_EQ(text(document), QStringLiteral("ok"));
}

} // namespace
