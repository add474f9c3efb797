// tests/host/DocumentInfoTest.cpp — a report's PDFSettings in the PDF's document information, read back
// with pdfinfo and poppler from both writers, in archival metadata, through archives and templates.
#include "Host/output/ArchiveDevice.h"
#include "Host/output/PDFSettings.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

using namespace ppPdfEnums;

namespace {

using namespace testing_support;

// The values force each encoding path. Non-ASCII letters, a symbol and CJK text must go out as
// UTF-16. Parentheses and a backslash must be escaped in a literal string, and the unbalanced "))"
// would end a literal string early if left unescaped.
const QString author = QStringLiteral("M\u00fcller \u00a9");
const QString subject = QStringLiteral("Sales (North) \\ South");
const QString keywords = QStringLiteral("orders, \u65e5\u672c, ))");
const QString title = QStringLiteral("Quarterly (draft)");

class DocumentInfoTest : public PrintedReportTest
{
protected:
    // Every test reads fields back through pdfinfoFields, so without pdfinfo the whole fixture is
    // skipped.
    void SetUp() override
    {
        PrintedReportTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdfinfo is not installed";
    }

    // The report is owned by FOwner and freed with the fixture. Its name has the owner's component
    // count appended, so each new report gets a different name. The printer's document name is set
    // for the empty-title fallback, and the single labelled detail band gives the print content.
    TppReport *newReport(const QString &reportTitle = title)
    {
        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("Described%1").arg(FOwner.ComponentCount()));
        report->PrinterSetup()->SetDocumentName(QStringLiteral("Orders of the year"));
        auto *label = addText<TppLabel>(addBand<TppDetailBand>(report, 10 * mm), 0, 0, 50 * mm, 6 * mm);
        label->SetCaption(QStringLiteral("Body"));
        TppPDFSettings *settings = report->PDFSettings();
        settings->SetAuthor(author);
        settings->SetSubject(subject);
        settings->SetKeywords(keywords);
        settings->SetTitle(reportTitle);
        return report;
    }

    // Prints the report to a file in the fixture's directory with the chosen writer and archival
    // flag, then returns the path so the caller can read the file back.
    QString printWith(TppReport *report, TppPdfWriterKind writer, bool pdfA = false,
                      const QString &name = QStringLiteral("described.pdf"))
    {
        const QString path = FDir.filePath(name);
        TppPdfDevice device;
        device.SetFileName(path);
        device.SetPdfWriter(writer);
        device.SetPdfA(pdfA);
        report->Print(&device);
        return path;
    }

    TComponent FOwner;
};

TEST_F(DocumentInfoTest, OwnWriterWritesEveryFieldEscapedAndEncoded)
{
    const QString path = printWith(newReport(), pwOwn);
    const QHash<QString, QString> fields = pdfinfoFields(path);
    EXPECT_EQ(fields.value(QStringLiteral("Title")), title);
    EXPECT_EQ(fields.value(QStringLiteral("Author")), author);
    EXPECT_EQ(fields.value(QStringLiteral("Subject")), subject);
    EXPECT_EQ(fields.value(QStringLiteral("Keywords")), keywords);
    // Creator is not one of the PDF settings, so the expected program name is written regardless
    // of what the report sets.
    EXPECT_EQ(fields.value(QStringLiteral("Creator")), QStringLiteral("Vandrel"));

    // The structural check with qpdf runs only when qpdf is installed. The 60-second wait is
    // asserted so a hung process fails the test instead of blocking it.
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    // Plain ASCII is written as a literal string, the rest as UTF-16 with its byte-order mark.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Inside a PDF literal string, "(" and ")" are written as "\(" and "\)", and a backslash is
    // doubled. The test source doubles each backslash again for C++.
    EXPECT_TRUE(bytes.contains("/Title(Quarterly \\(draft\\))"));
    EXPECT_TRUE(bytes.contains("/Subject(Sales \\(North\\) \\\\ South)"));
    EXPECT_TRUE(bytes.contains("/Author<FEFF004D00FC006C006C00650072002000A9>"));
}

TEST_F(DocumentInfoTest, EmptyTitleIsTheDocumentName)
{
    // An empty PDF title falls back to the printer setup's document name, while the other fields
    // still come from the settings.
    const QHash<QString, QString> fields = pdfinfoFields(printWith(newReport(QString()), pwOwn));
    EXPECT_EQ(fields.value(QStringLiteral("Title")), QStringLiteral("Orders of the year"));
    EXPECT_EQ(fields.value(QStringLiteral("Author")), author);
}

// An author set on the device overrides the report's author, but fields the device leaves unset,
// such as Subject, still come from the report.
TEST_F(DocumentInfoTest, DeviceSettingsGoBeforeTheReports)
{
    TppReport *report = newReport();
    const QString path = FDir.filePath(QStringLiteral("over.pdf"));
    TppPdfDevice device;
    device.SetFileName(path);
    device.SetAuthor(QStringLiteral("Someone else"));
    report->Print(&device);
    const QHash<QString, QString> fields = pdfinfoFields(path);
    EXPECT_EQ(fields.value(QStringLiteral("Author")), QStringLiteral("Someone else"));
    EXPECT_EQ(fields.value(QStringLiteral("Subject")), subject);
}

TEST_F(DocumentInfoTest, QtWriterWritesTheTitle)
{
    // Qt's writer has no author, subject or keywords to set; the title it has.
    const QHash<QString, QString> fields = pdfinfoFields(printWith(newReport(), pwQt));
    EXPECT_EQ(fields.value(QStringLiteral("Title")), title);
    EXPECT_EQ(fields.value(QStringLiteral("Creator")), QStringLiteral("Vandrel"));
}

TEST_F(DocumentInfoTest, ArchivalFilesRepeatItInTheirMetadata)
{
    // The third argument turns on archival output, which adds the XMP metadata packet checked
    // below.
    const QString path = printWith(newReport(), pwOwn, true);
    // The metadata stream is left uncompressed, UTF-8, for programs that do not read PDF; poppler's
    // metadata() does not give bytes 0x80-0x9F back as they are, so the packet is read from the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The packet runs from its begin instruction to its end instruction. begin must be above 0
    // because the file opens with the PDF header, and end is searched only after begin.
    const qsizetype begin = bytes.indexOf("<?xpacket begin");
    const qsizetype end = bytes.indexOf("<?xpacket end", begin);
    ASSERT_TRUE(begin > 0 && end > begin);
    const QString xmp = QString::fromUtf8(bytes.mid(begin, end - begin));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li>").arg(author)))
        << xmp.toStdString();
    EXPECT_TRUE(xmp.contains(QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>").arg(keywords)));
    EXPECT_TRUE(xmp.contains(title));
    // The archival file must still carry the author in its ordinary document information as well.
    EXPECT_EQ(pdfinfoFields(path).value(QStringLiteral("Author")), author);
}

TEST_F(DocumentInfoTest, ArchivesKeepItForLaterPrints)
{
    TppReport *report = newReport();
    const QString archivePath = FDir.filePath(QStringLiteral("described.vra"));
    {
        TppArchiveDevice archive;
        archive.SetFileName(archivePath);
        report->Print(&archive);
    }
    TppArchiveReader reader;
    reader.Open(archivePath);
    // The reader exposes the stored document information, and printing from the archive alone,
    // with no report, must carry it into the new PDF.
    EXPECT_EQ(reader.DocumentInfo().Author, author);
    const QString path = FDir.filePath(QStringLiteral("rendered.pdf"));
    TppPdfDevice device;
    device.SetFileName(path);
    reader.PrintToDevice(device);
    const QHash<QString, QString> fields = pdfinfoFields(path);
    EXPECT_EQ(fields.value(QStringLiteral("Title")), title);
    EXPECT_EQ(fields.value(QStringLiteral("Author")), author);
    EXPECT_EQ(fields.value(QStringLiteral("Keywords")), keywords);
}

TEST_F(DocumentInfoTest, TemplatesKeepPDFSettings)
{
    TppReport report;
    report.SetName(QStringLiteral("Stored"));
    report.PDFSettings()->SetAuthor(author);
    report.PDFSettings()->SetKeywords(keywords);
    // Only non-default settings are written: Author appears in the template text, and the empty
    // Title is left out.
    const QString text = ppWriteComponent(&report);
    EXPECT_TRUE(text.contains(QLatin1String("PDFSettings.Author"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("PDFSettings.Title"))); // empty is the default
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    // qobject_cast gives null if the template held some other component; the ASSERT stops the test
    // before the copy is dereferenced.
    auto *copied = qobject_cast<TppReport *>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->PDFSettings()->Author(), author);
    EXPECT_EQ(copied->PDFSettings()->Keywords(), keywords);
    EXPECT_TRUE(copied->PDFSettings()->Subject().isEmpty());
}

} // namespace
