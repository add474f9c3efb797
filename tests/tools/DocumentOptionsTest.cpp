// tests/tools/DocumentOptionsTest.cpp — what `vandrel print` says about the document it writes and warns
// of while writing it: --title/--author/--subject/--keywords over the template's PDFSettings read back
// with pdfinfo, a group's bookmarks read back with poppler, and texts with characters no installed font
// has, a warning once per component or, under --strict, a failure that writes nothing.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/ProgramRun.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

namespace {

using namespace testing_support;

class DocumentOptionsTest : public DemoDatabaseTest
{
protected:
    // The demo listing with replacements made, written to the test's folder.
    QString listingWith(const QList<QPair<QString, QString>> &replacements, const QString &name)
    {
        QString text = demoModuleText();
        for (const auto &[from, to] : replacements) {
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(from, to);
        }
        writeFile(path(name), text.toUtf8());
        return path(name);
    }

    ProgramRun print(const QString &module, const QStringList &arguments) const
    {
        return runVandrel(QStringList {QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase}
                          + arguments);
    }
};

const QString documentNameLine = QStringLiteral("    PrinterSetup.DocumentName = 'Orders by City'\n");

TEST_F(DocumentOptionsTest, OptionsGoOverTheTemplatesPDFSettings)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    const QString module = listingWith({{documentNameLine,
                                         documentNameLine
                                             + QStringLiteral("    PDFSettings.Author = 'Sales office'\n"
                                                              "    PDFSettings.Subject = 'Orders'\n")}},
                                       QStringLiteral("described.rtm"));

    const ProgramRun plain = print(module, {QStringLiteral("--out"), path("plain.pdf")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    QHash<QString, QString> fields = pdfinfoFields(path("plain.pdf"));
    EXPECT_EQ(fields.value(QStringLiteral("Title")), QStringLiteral("Orders by City"));
    EXPECT_EQ(fields.value(QStringLiteral("Author")), QStringLiteral("Sales office"));
    EXPECT_EQ(fields.value(QStringLiteral("Subject")), QStringLiteral("Orders"));

    const ProgramRun given = print(module,
                                   {QStringLiteral("--out"), path("given.pdf"), QStringLiteral("--title"),
                                    QStringLiteral("Q3 (final)"), QStringLiteral("--author"),
                                    QStringLiteral("M\u00fcller \u00a9"), QStringLiteral("--keywords"),
                                    QStringLiteral("orders, \\cities")});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    fields = pdfinfoFields(path("given.pdf"));
    EXPECT_EQ(fields.value(QStringLiteral("Title")), QStringLiteral("Q3 (final)"));
    EXPECT_EQ(fields.value(QStringLiteral("Author")), QStringLiteral("M\u00fcller \u00a9"));
    EXPECT_EQ(fields.value(QStringLiteral("Subject")), QStringLiteral("Orders")); // not given: the template's
    EXPECT_EQ(fields.value(QStringLiteral("Keywords")), QStringLiteral("orders, \\cities"));

    // Through an archive and render, the same.
    ASSERT_EQ(print(module,
                    {QStringLiteral("--out"), path("kept.vra"), QStringLiteral("--author"),
                     QStringLiteral("Archivist")})
                  .exitCode,
              0);
    const ProgramRun rendered = runVandrel(
        {QStringLiteral("render"), path("kept.vra"), QStringLiteral("--out"), path("rendered.pdf")});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    EXPECT_EQ(pdfinfoFields(path("rendered.pdf")).value(QStringLiteral("Author")),
              QStringLiteral("Archivist"));

    // PNG pages have nowhere to keep them.
    const ProgramRun png = print(
        module, {QStringLiteral("--out"), path("page.png"), QStringLiteral("--author"), QStringLiteral("x")});
    EXPECT_EQ(png.exitCode, 2) << png.err.toStdString();
    EXPECT_TRUE(png.err.contains(QStringLiteral("--author is for PDF and archive output only")))
        << png.err.toStdString();
}

TEST_F(DocumentOptionsTest, CityGroupBookmarksEachCity)
{
    const QString module
        = listingWith({{QStringLiteral("      BreakName = 'City'\n"),
                        QStringLiteral("      BreakName = 'City'\n      OutlineEnabled = True\n")}},
                      QStringLiteral("outlined.rtm"));
    const ProgramRun run = print(module, {QStringLiteral("--out"), path("outlined.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path("outlined.pdf")));
    ASSERT_TRUE(document);
    const QList<Poppler::OutlineItem> outline = document->outline();
    ASSERT_GE(outline.size(), 2);
    // Each city's bookmark opens the page its heading is printed on.
    for (const Poppler::OutlineItem &item : outline) {
        ASSERT_TRUE(item.destination());
        const int page = item.destination()->pageNumber();
        ASSERT_GE(page, 1);
        EXPECT_TRUE(document->page(page - 1)->text(QRectF()).contains(item.name()))
            << item.name().toStdString();
        EXPECT_FALSE(item.hasChildren());
    }
}

class MissingGlyphOptionsTest : public DocumentOptionsTest
{
protected:
    void SetUp() override
    {
        DocumentOptionsTest::SetUp();
        // The warning names a character no installed font has; a machine with a Chinese font has it.
        for (const QString &family : QFontDatabase::families()) {
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            if (raw.isValid() && raw.supportsCharacter(char32_t(0x4E2D)))
                GTEST_SKIP() << family.toStdString() << " has U+4E2D";
        }
        // The order column's heading prints on every page; the date's has a snowman, which Liberation
        // Sans lacks and DejaVu Sans, Qt's fallback, draws.
        FModule
            = listingWith({{QStringLiteral("Caption = 'Order'"), QStringLiteral("Caption = 'Order \u4e2d'")},
                           {QStringLiteral("Caption = 'Date'"), QStringLiteral("Caption = 'Date \u2603'")}},
                          QStringLiteral("glyphs.rtm"));
    }

    QString FModule;
};

TEST_F(MissingGlyphOptionsTest, WarnsOncePerComponentAndStillWrites)
{
    const ProgramRun run = print(FModule, {QStringLiteral("--out"), path("glyphs.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString warning = QStringLiteral("WARNING: component OrderCaption prints U+4E2D (\u4e2d), which no "
                                           "installed font has; it prints as a box\n");
    EXPECT_EQ(run.err, warning);
    EXPECT_GE(pdfPages(path("glyphs.pdf")).size(), 2); // the heading printed on every one of them
}

TEST_F(MissingGlyphOptionsTest, StrictFailsAndWritesNothing)
{
    const ProgramRun run
        = print(FModule, {QStringLiteral("--out"), path("strict.pdf"), QStringLiteral("--strict")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("The report prints characters no installed font has, so nothing "
                                        "was written:\n  component OrderCaption prints U+4E2D (\u4e2d)")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("strict.pdf")));
}

TEST_F(MissingGlyphOptionsTest, PagesLeftOutWarnOfNothing)
{
    // The title prints on the first page only: a print of the second does not warn of it.
    const QString module = listingWith(
        {{QStringLiteral("Caption = 'Orders by City'"), QStringLiteral("Caption = 'Orders by City \u4e2d'")}},
        QStringLiteral("title.rtm"));
    const ProgramRun run = print(
        module, {QStringLiteral("--out"), path("last.pdf"), QStringLiteral("--pages"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1String("TitleLabel"))) << run.err.toStdString();
    const ProgramRun first = print(
        module, {QStringLiteral("--out"), path("first.pdf"), QStringLiteral("--pages"), QStringLiteral("1")});
    EXPECT_TRUE(first.err.contains(QLatin1String("component TitleLabel prints U+4E2D")))
        << first.err.toStdString();
}

} // namespace
