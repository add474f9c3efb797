// tests/package/PackageTest.cpp — the component set loaded as a package by a program that links the host
// alone: its buttons on the designer's toolbars, its classes printing a template, and all of it gone when
// the package ends, until it is loaded again.
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/model/Packages.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

const QString package = QStringLiteral(VANDREL_PACKAGE);

// A report with one text of the set, no data.
const QString greetingTemplate = QStringLiteral(R"(object Greeting: TppReport
  object Detail: TppDetailBand
    Height = 10000
    object Hello: TQxText
      Left = 10000
      Top = 1000
      Width = 120000
      Height = 6000
      Caption = 'Printed by a loaded package'
    end
  end
end
)");

QString printGreeting(const QString &pdfPath)
{
    std::unique_ptr<TComponent> root(ppReadComponent(greetingTemplate));
    auto *report = qobject_cast<TppReport *>(root.get());
    if (!report)
        return QStringLiteral("<not a report>");
    return printToPdf(report, pdfPath).allText();
}

struct Button
{
    const char *className;
    int position;
    const char *hint;
};

void expectToolbar(const QString &toolbar, const std::vector<Button> &expected)
{
    const QList<TppToolbarButton> buttons = ppToolbarButtons(toolbar);
    ASSERT_EQ(buttons.size(), qsizetype(expected.size())) << toolbar.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const TppToolbarButton &button = buttons.at(qsizetype(i));
        EXPECT_EQ(button.ClassName(), QLatin1String(expected[i].className))
            << toolbar.toStdString() << " " << i;
        EXPECT_EQ(button.position, expected[i].position) << expected[i].className;
        EXPECT_EQ(button.hint, QLatin1String(expected[i].hint)) << expected[i].className;
        const QPixmap image = button.Icon().pixmap(24, 24);
        EXPECT_FALSE(image.isNull()) << expected[i].className << ": no image";
        // Drawn, not blank: the tile's colour shows in the middle.
        EXPECT_GT(image.toImage().pixelColor(12, 20).alpha(), 0) << expected[i].className;
    }
}

} // namespace

TEST(Package, LoadsOntoTheToolbarsPrintsAndLeavesNothingBehindWhenItEnds)
{
    ensureGuiTestApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(ppLoadedPackages().isEmpty());
    EXPECT_EQ(ppFindClass(QStringLiteral("TQxText")), nullptr) << "the host alone knows no class of the set";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first load" : "loaded again");
        ppLoadPackage(package);
        EXPECT_EQ(ppLoadedPackages(), QStringList {QFileInfo(package).absoluteFilePath()});
        EXPECT_EQ(ppToolbarNames(),
                  (QStringList {QStringLiteral("Vandrel"), QStringLiteral("VandrelCalendar")}));
        expectToolbar(QStringLiteral("Vandrel"),
                      {{"TQxText", 0, "QxText"},
                       {"TQxDBText", 2, "QxDBText"},
                       {"TQxCodedField", 3, "QxCodedField"},
                       {"TQxDBCalc", 5, "QxDBCalc"},
                       {"TQxPageBreak", 6, "QxPageBreak"},
                       {"TQxShape", 7, "QxShape"},
                       {"TQxLine", 8, "QxLine"},
                       {"TQxDBFieldName", 9, "QxDBFieldName"},
                       {"tQxCustomColorHolder", 20, ""}});
        expectToolbar(QStringLiteral("VandrelCalendar"),
                      {{"TQxCalendarText", 0, "QxCalendarText"},
                       {"TQxCalendarDBText", 1, "QxCalendarDBText"},
                       {"TQxCalendarCodedField", 2, "QxCalendarCodedField"},
                       {"TQxCalendarDBCalc", 3, "QxCalendarDBCalc"},
                       {"TQxCalendarShape", 4, "QxCalendarShape"},
                       {"TQxCalendarLine", 5, "QxCalendarLine"}});
        EXPECT_TRUE(printGreeting(dir.filePath(QStringLiteral("loaded.pdf")))
                        .contains(QLatin1String("Printed by a loaded package")));

        ppUnloadPackage(package);
        EXPECT_TRUE(ppLoadedPackages().isEmpty());
        EXPECT_TRUE(ppToolbarNames().isEmpty());
        for (const char *name : {"TQxText", "TQxCalendarText", "TQxCalendarPipeline", "TQxCalendarDataSet",
                                 "tQxCustomColorHolder"})
            EXPECT_EQ(ppFindClass(QLatin1String(name)), nullptr) << name << " outlived its package";
        EXPECT_EQ(errorOf([] { delete ppReadComponent(greetingTemplate); }),
                  QStringLiteral("Template line 4: Class TQxText not found: no loaded package provides it"));
    }
}

TEST(Package, AFileThatIsNoPackageIsRefusedWithItsReason)
{
    ensureGuiTestApplication();
    const struct
    {
        QString file;
        const char *message;
    } cases[] = {
        {QStringLiteral("/no/such/package.so"), "Package '/no/such/package.so' not found"},
        {QStringLiteral(VANDREL_HOST_LIBRARY), "is not a Vandrel package: it has no package start and end"},
        {QStringLiteral(VANDREL_NOT_A_LIBRARY), "Cannot load package"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(errorOf([&] { ppLoadPackage(c.file); }).contains(QLatin1String(c.message)))
            << c.file.toStdString() << ": " << errorOf([&] { ppLoadPackage(c.file); }).toStdString();
        EXPECT_TRUE(ppLoadedPackages().isEmpty());
    }
}
