// tests/nogui/NoGuiApplicationTest.cpp — a program without a QGuiApplication (a QCoreApplication, or no
// application at all) that prints a report is told so by an Exception, instead of Qt ending the program:
// text is laid out and drawn with the platform's fonts, which only a QGuiApplication sets up. A program
// of its own, since every other suite runs on a GUI application made before any test.
#include "Host/output/ArchiveDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "tests/support/ErrorOf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testing_support;

namespace {

const QString refusal = QStringLiteral("printing needs a QGuiApplication");

// A report with a text to lay out, as a program builds one in code.
std::unique_ptr<TppReport> helloReport()
{
    auto report = std::make_unique<TppReport>();
    auto *detail = new TppDetailBand(report.get());
    detail->SetHeight(10000);
    auto *label = new TppLabel(detail);
    label->SetBoundsMMThou(0, 0, 80000, 6000);
    label->SetCaption(QStringLiteral("Hello"));
    return report;
}

// Every way into printing refuses, and writes nothing.
void expectEveryPrintRefused()
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdfPath = folder.filePath(QStringLiteral("hello.pdf"));
    const QString archivePath = folder.filePath(QStringLiteral("hello.vra"));
    const struct
    {
        const char *what;
        std::function<void()> print;
    } cases[] = {
        {"a report to a PDF file",
         [&] {
             TppPdfDevice pdf;
             pdf.SetFileName(pdfPath);
             helloReport()->Print(&pdf);
         }},
        {"a report to an archive",
         [&] {
             TppArchiveDevice archive;
             archive.SetFileName(archivePath);
             helloReport()->Print(&archive);
         }},
        {"a report laid out without a device", [] { helloReport()->Print(nullptr); }},
        {"a page laid out again",
         [] {
             TppPage page;
             helloReport()->RegeneratePage(1, page);
         }},
        {"a job started on a device",
         [&] {
             TppPdfDevice pdf;
             pdf.SetFileName(pdfPath);
             pdf.StartJob(QStringLiteral("hello"));
         }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.print), refusal) << c.what;
    EXPECT_FALSE(QFileInfo::exists(pdfPath));
    EXPECT_FALSE(QFileInfo::exists(archivePath));
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no temporary file is left behind";
}

TEST(NoGuiApplication, PrintingWithACoreApplicationRaises)
{
    int argc = 1;
    char name[] = "no_gui_application_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    expectEveryPrintRefused();
}

TEST(NoGuiApplication, PrintingWithoutAnyApplicationRaises)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    expectEveryPrintRefused();
}

} // namespace
