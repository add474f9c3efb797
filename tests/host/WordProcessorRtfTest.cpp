// tests/host/WordProcessorRtfTest.cpp — RTF written by a real word processor: a document with every kind
// of formatting the reader understands is made in LibreOffice Writer (from a flat OpenDocument file
// written here), saved as RTF, read, checked on the parsed document, and printed.
#include "Host/output/DrawCommand.h"
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfReader.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/TextDocumentParts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A flat OpenDocument file, styles and body in one XML text, which soffice converts to RTF. Each
// automatic style is used by one paragraph or span, and the test checks each of them on the
// document read back: alignment, margins, indent, 150% line height, a left tab stop at 4 cm and a
// right one at 9 cm, then bold, italic, underline, strike-through, colour, highlight and an 18 pt
// sans font.
const char *const Document = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="PCenter" style:family="paragraph"><style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.5cm"/></style:style>
  <style:style style:name="PRight" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
  <style:style style:name="PJustify" style:family="paragraph"><style:paragraph-properties fo:text-align="justify" fo:margin-left="1cm" fo:margin-right="2cm" fo:text-indent="0.5cm" fo:margin-top="0.3cm" fo:line-height="150%"/></style:style>
  <style:style style:name="PTabs" style:family="paragraph"><style:paragraph-properties><style:tab-stops><style:tab-stop style:position="4cm"/><style:tab-stop style:position="9cm" style:type="right"/></style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="TBold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="TItalic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="TUnder" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="TStrike" style:family="text"><style:text-properties style:text-line-through-style="solid"/></style:style>
  <style:style style:name="TRed" style:family="text"><style:text-properties fo:color="#c00000"/></style:style>
  <style:style style:name="THigh" style:family="text"><style:text-properties fo:background-color="#ffff00"/></style:style>
  <style:style style:name="TSans" style:family="text"><style:text-properties style:font-name="Liberation Sans" fo:font-size="18pt"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="PCenter"><text:span text:style-name="TSans">Centred heading</text:span></text:p>
   <text:p>Plain, <text:span text:style-name="TBold">bold</text:span>, <text:span text:style-name="TItalic">italic</text:span>, <text:span text:style-name="TUnder">underlined</text:span>, <text:span text:style-name="TStrike">struck</text:span>, <text:span text:style-name="TRed">crimson</text:span> and <text:span text:style-name="THigh">highlighted</text:span> words.</text:p>
   <text:p text:style-name="PJustify">A justified paragraph with indents and one and a half line spacing, long enough to wrap over several lines: Café, naïve, 10 € and Łódź, Ελληνικά too.</text:p>
   <text:p text:style-name="PTabs">Item<text:tab/>Quantity<text:tab/>Price</text:p>
   <text:p text:style-name="PRight">Right aligned<text:line-break/>after a line break</text:p>
  </office:text>
 </office:body>
</office:document>
)";

// 72 points to the inch and 2.54 cm to the inch, about 28.35 points per cm; margins and tab
// positions from the source, given in cm, are compared in points with this factor.
constexpr double pointsPerCm = 72 / 2.54;

// Each test gets a fresh temporary directory that holds the source, the LibreOffice profile, the
// RTF and the PDF.
class WordProcessorRtf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        // Without a temporary directory nothing can be written, so the test stops here.
        ASSERT_TRUE(FDir.isValid());
    }

    // The document saved as RTF by LibreOffice Writer; empty (and the test failed) when that did not work.
    QByteArray writtenByLibreOffice()
    {
        // LibreOffice names the output after the source, so letter.fodt becomes letter.rtf in
        // --outdir, the file read back below.
        const QString source = FDir.filePath(QStringLiteral("letter.fodt"));
        writeFile(source, QByteArray(Document));
        QProcess office;
        // A profile of its own, so the test neither needs nor touches the user's.
        const QString profile = QUrl::fromLocalFile(FDir.filePath(QStringLiteral("profile"))).toString();
        // soffice is started by name, so it must be found on the search path; --headless runs it
        // without a window.
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                      QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"),
                      FDir.path(), source});
        // Waits up to 120000 ms; a timeout, a failed start or a non-zero exit each record a
        // failure with LibreOffice's error output and return an empty array.
        if (!office.waitForFinished(120000) || office.exitCode() != 0) {
            ADD_FAILURE()
                << "LibreOffice (soffice, from the libreoffice-writer-nogui package) did not convert: "
                << office.errorString().toStdString() << office.readAllStandardError().toStdString();
            return {};
        }
        return fileBytes(FDir.filePath(QStringLiteral("letter.rtf")));
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(WordProcessorRtf, LoadsWithItsTextAndFormattingAndPrints)
{
    const QByteArray rtf = writtenByLibreOffice();
    // An empty result or one not opening with {\rtf1 stops the test, printing the first 200 bytes
    // of what came back.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(200).constData();
    QTextDocument document;
    TppRtfReader::Read(rtf, &document);

    // The last paragraph keeps its line break as U+2028 inside the same paragraph, and the tabs
    // stay as \t; the accented, euro, Polish and Greek characters must come through the RTF
    // encoding intact.
    EXPECT_EQ(
        paragraphTexts(document),
        QStringLiteral("Centred heading\n"
                       "Plain, bold, italic, underlined, struck, crimson and highlighted words.\n"
                       "A justified paragraph with indents and one and a half line spacing, long enough to "
                       "wrap over several lines: Café, naïve, 10 € and Łódź, Ελληνικά too.\n"
                       "Item\tQuantity\tPrice\n"
                       "Right aligned\u2028after a line break"));

    // The heading has Liberation Sans at 18 pt from TSans; the body is expected in Liberation
    // Serif at 12 pt, a size the source never sets.
    const QTextCharFormat heading = charFormatOf(document, QStringLiteral("Centred"));
    EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(heading.fontPointSize(), 18.0);
    EXPECT_EQ(charFormatOf(document, QStringLiteral("Plain")).fontFamilies().toStringList().value(0),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(charFormatOf(document, QStringLiteral("Plain")).fontPointSize(), 12.0);
    EXPECT_EQ(charFormatOf(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(charFormatOf(document, QStringLiteral("Plain")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(charFormatOf(document, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(charFormatOf(document, QStringLiteral("underlined")).fontUnderline());
    EXPECT_TRUE(charFormatOf(document, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_EQ(charFormatOf(document, QStringLiteral("crimson")).foreground().color(), QColor(0xc0, 0, 0));
    EXPECT_EQ(charFormatOf(document, QStringLiteral("highlighted")).background().color(),
              QColor(0xff, 0xff, 0));
    // Plain text must carry no background brush, so the highlight must not spread to the words
    // around it.
    EXPECT_FALSE(charFormatOf(document, QStringLiteral("Plain")).background().style() != Qt::NoBrush);

    // Masking with AlignHorizontal_Mask keeps any vertical alignment flags out of the comparison.
    EXPECT_EQ(blockFormatOf(document, QStringLiteral("Centred")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // 0.5 cm is about 14.17 pt; the 0.1 pt tolerance allows for the rounding of lengths written in
    // RTF's whole twips.
    EXPECT_NEAR(blockFormatOf(document, QStringLiteral("Centred")).bottomMargin(), 0.5 * pointsPerCm, 0.1);
    EXPECT_EQ(blockFormatOf(document, QStringLiteral("Right aligned")).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const QTextBlockFormat justified = blockFormatOf(document, QStringLiteral("justified"));
    EXPECT_EQ(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_NEAR(justified.leftMargin(), 1 * pointsPerCm, 0.1);
    EXPECT_NEAR(justified.rightMargin(), 2 * pointsPerCm, 0.1);
    EXPECT_NEAR(justified.textIndent(), 0.5 * pointsPerCm, 0.1);
    EXPECT_NEAR(justified.topMargin(), 0.3 * pointsPerCm, 0.1);
    // 150% line height must arrive as a proportional height of 150, not a fixed distance.
    EXPECT_EQ(justified.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_NEAR(justified.lineHeight(), 150, 0.5);
    // PTabs gives the first stop no type, so it reads as a left tab, and the second a right type.
    const QList<QTextOption::Tab> tabs = blockFormatOf(document, QStringLiteral("Item")).tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_NEAR(tabs[0].position, 4 * pointsPerCm, 0.1);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_NEAR(tabs[1].position, 9 * pointsPerCm, 0.1);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);

    // And it prints: every word, the accented and Greek ones too.
    TppPage page;
    page.SetPaperSize(210000, 297000);
    auto *command = page.AddDrawCommand<TppDrawRichText>();
    command->SetBoundsMMThou(QRect(20000, 20000, 170000, 100000));
    // The draw command gets the RTF bytes themselves, not the parsed document, so printing reads
    // the RTF on its own.
    command->SetRichTextStream(rtf);
    // characterCount() includes the closing paragraph separator a QTextDocument always holds; the
    // end position is set from that count minus 2.
    command->SetEndCharPos(document.characterCount() - 2);
    TppPdfDevice pdf;
    pdf.SetFileName(FDir.filePath(QStringLiteral("letter.pdf")));
    pdf.StartJob(QStringLiteral("Word processor"));
    pdf.ReceivePage(page);
    // The PDF file is read back only after EndJob.
    pdf.EndJob();
    // simplified() turns the line breaks and spacing of the extracted page text into single
    // spaces, so a phrase wrapped across lines still matches as one string.
    const QString printed = pdfPages(pdf.FileName()).value(0).simplified();
    // QString::fromUtf8 is needed because the literals hold UTF-8 accented letters, the euro sign
    // and Greek; only a piece of the long justified sentence is looked for.
    for (const char *words :
         {"Centred heading", "Plain, bold, italic, underlined, struck, crimson and highlighted words.",
          "Café, naïve, 10 € and Łódź, Ελληνικά too.", "after a line break"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(words))) << words << "\n" << printed.toStdString();
}
