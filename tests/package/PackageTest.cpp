// tests/package/PackageTest.cpp — the component set loaded as a package by a program that links the host
// alone: its buttons on the designer's toolbars and its components placed there, its classes printing a
// template, and all of it gone when the package ends, until it is loaded again.
#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/model/Packages.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Path of the built package library, taken from a compile-time definition.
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

// Reads the template into a component tree and prints it to a PDF; if the root is no report it
// returns a marker text, so the caller's contains check fails and shows why.
QString printGreeting(const QString &pdfPath)
{
    // The tree is deleted when this returns, so no object of the package's classes outlives the
    // print and blocks the unload that follows.
    std::unique_ptr<TComponent> root(ppReadComponent(greetingTemplate));
    auto *report = qobject_cast<TppReport *>(root.get());
    if (!report)
        return QStringLiteral("<not a report>");
    return printToPdf(report, pdfPath).allText();
}

// One expected toolbar button: its class, its registered position and its hint.
struct Button
{
    const char *className;
    int position;
    const char *hint;
};

// Checks a registered toolbar against the expected buttons, in order, and checks that each
// button's image is actually drawn.
void expectToolbar(const QString &toolbar, const std::vector<Button> &expected)
{
    const QList<TppToolbarButton> buttons = ppToolbarButtons(toolbar);
    // The count is asserted first, so the loop below never indexes past the registered buttons; in
    // this void helper ASSERT only returns from the helper.
    ASSERT_EQ(buttons.size(), qsizetype(expected.size())) << toolbar.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const TppToolbarButton &button = buttons.at(qsizetype(i));
        EXPECT_EQ(button.ClassName(), QLatin1String(expected[i].className))
            << toolbar.toStdString() << " " << i;
        EXPECT_EQ(button.position, expected[i].position) << expected[i].className;
        EXPECT_EQ(button.hint, QLatin1String(expected[i].hint)) << expected[i].className;
        const QPixmap image = button.Icon().pixmap(24, 24);
        EXPECT_FALSE(image.isNull()) << expected[i].className << ": no image";
        // Drawn, not blank: a good part of the button is painted.
        const QImage drawn = image.toImage();
        int painted = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                painted += drawn.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        }
        // More than a tenth of the pixels must be non-transparent: for a 24 by 24 image that is
        // more than 576 / 10 = 57, so at least 58 painted pixels.
        EXPECT_GT(painted, drawn.width() * drawn.height() / 10) << expected[i].className;
    }
}

} // namespace

TEST(Package, LoadsOntoTheToolbarsPrintsAndLeavesNothingBehindWhenItEnds)
{
    ensureGuiTestApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The tests share one process, so each test must unload what it loaded; this start relies on
    // that.
    ASSERT_TRUE(ppLoadedPackages().isEmpty());
    EXPECT_EQ(ppFindClass(QStringLiteral("TQxText")), nullptr) << "the host alone knows no class of the set";

    // The second round checks that unloading fully undoes the registration, so loading again
    // registers everything afresh.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first load" : "loaded again");
        ppLoadPackage(package);
        // The loaded list names the package by its absolute path.
        EXPECT_EQ(ppLoadedPackages(), QStringList {QFileInfo(package).absoluteFilePath()});
        EXPECT_EQ(ppToolbarNames(),
                  (QStringList {QStringLiteral("Standard"), QStringLiteral("Vandrel"),
                                QStringLiteral("VandrelCalendar")}));
        // Positions are kept as registered: 0 to 9 in sequence, then 20 for the color holder,
        // which has an empty hint.
        expectToolbar(QStringLiteral("Vandrel"),
                      {{"TQxText", 0, "QxText"},
                       {"TQxRichText", 1, "QxARichText"},
                       {"TQxDBText", 2, "QxDBText"},
                       {"TQxCodedField", 3, "QxCodedField"},
                       {"TQxDBRichText", 4, "QxDBRichText"},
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
        EXPECT_EQ(ppToolbarNames(), QStringList {QStringLiteral("Standard")}) << "the host's own stay";
        // The list also names classes of the set that have no toolbar button, such as the pipeline
        // and the data set.
        for (const char *name : {"TQxText", "TQxRichText", "tQxDrawRichText", "TQxCalendarText",
                                 "TQxCalendarPipeline", "TQxCalendarDataSet", "tQxCustomColorHolder"})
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
        // errorOf runs the load a second time only to put the message into the failure output;
        // each failed load must leave nothing loaded.
        EXPECT_TRUE(errorOf([&] { ppLoadPackage(c.file); }).contains(QLatin1String(c.message)))
            << c.file.toStdString() << ": " << errorOf([&] { ppLoadPackage(c.file); }).toStdString();
        EXPECT_TRUE(ppLoadedPackages().isEmpty());
    }
}

TEST(Package, AFolderLoadsItsLibrariesAndPassesOverEverythingElse)
{
    ensureGuiTestApplication();
    ASSERT_TRUE(ppLoadedPackages().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The package under its own name, and again under a name that is no library's: only the first is
    // loaded. Files that are not libraries, whatever their names, are passed over.
    ASSERT_TRUE(QFile::link(package, dir.filePath(QStringLiteral("libVandrelRT.so"))));
    ASSERT_TRUE(QFile::link(package, dir.filePath(QStringLiteral("package.txt"))));
    // broken.so looks like a library by name but is none, and UPPER.SO differs only in case;
    // together with the folder named folder.so, all are passed over without an error.
    for (const char *name : {"broken.so", "notes.txt", "UPPER.SO"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    }
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("folder.so"))));

    const QStringList loaded = ppLoadPackagesFrom({dir.path()});
    // Only the libraries actually loaded are returned.
    EXPECT_EQ(loaded, QStringList {dir.filePath(QStringLiteral("libVandrelRT.so"))});
    EXPECT_EQ(ppLoadedPackages(), loaded);
    EXPECT_NE(ppFindClass(QStringLiteral("TQxText")), nullptr);
    // Unloads so the next test starts with nothing loaded.
    ppUnloadPackages();
}

namespace {

// The warnings Qt's message handler receives while it lives.
class CapturedWarnings
{
public:
    // Installs the capturing handler and keeps the previous one, which the destructor puts back.
    CapturedWarnings() { FPrevious = qInstallMessageHandler(&CapturedWarnings::note); }
    ~CapturedWarnings() { qInstallMessageHandler(FPrevious); }
    static QStringList &lines()
    {
        // A single static list, since the handler is a plain function with no object; callers
        // clear it after constructing a capture.
        static QStringList captured;
        return captured;
    }

private:
    static void note(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines().append(message);
    }
    QtMessageHandler FPrevious = nullptr;
};

// Copies and then sets the mode; false if either step fails, and QFile::copy fails when the target
// already exists.
bool copyWithMode(const QString &from, const QString &to, mode_t mode)
{
    return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), mode) == 0;
}

} // namespace

TEST(Package, NothingOthersCanWriteIsOpened)
{
    ensureGuiTestApplication();
    ASSERT_TRUE(ppLoadedPackages().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *what;
        mode_t folderMode;
        mode_t fileMode;
        // Giving a file to another user needs root rights, so for other users that case is
        // skipped.
        uid_t fileOwner; // 0 for the program's own
        const char *named; // what the warning names: "folder" or "file"
    } cases[] = {
        {"a folder everyone can write", 0777, 0755, 0, "folder"},
        {"a folder its group can write", 0775, 0755, 0, "folder"},
        {"a package everyone can write", 0755, 0777, 0, "file"},
        {"a package its group can write", 0755, 0775, 0, "file"},
        {"a package of another user", 0755, 0755, 65534, "file"},
    };
    int caseNumber = 0;
    for (const auto &c : cases) {
        // Each case gets its own folder, so the mode set on one folder cannot affect the next
        // case.
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++caseNumber));
        const QString file = QDir(folder).filePath(QStringLiteral("libVandrelRT.so"));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(copyWithMode(package, file, c.fileMode)) << c.what;
        // The folder's mode is set only after the file has been copied into it.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0) << c.what;
        // chown fails for a process without the rights to give a file away; the case is then
        // reported as skipped instead of failed.
        if (c.fileOwner != 0 && ::chown(QFile::encodeName(file).constData(), c.fileOwner, c.fileOwner) != 0) {
            std::cout << "skipped " << c.what << ": only root can give a file away\n";
            continue;
        }

        CapturedWarnings warnings;
        CapturedWarnings::lines().clear();
        EXPECT_EQ(ppLoadPackagesFrom({folder}), QStringList()) << c.what;
        EXPECT_TRUE(ppLoadedPackages().isEmpty()) << c.what;
        // Exactly one warning, which names the folder or the file in single quotes, as the case
        // says.
        ASSERT_EQ(CapturedWarnings::lines().size(), 1) << c.what;
        EXPECT_TRUE(CapturedWarnings::lines().first().startsWith(QLatin1String("WARNING: ")));
        EXPECT_TRUE(CapturedWarnings::lines().first().contains(
            QStringLiteral("'%1'").arg(QLatin1String(c.named) == QLatin1String("folder") ? folder : file)))
            << c.what << ": " << CapturedWarnings::lines().first().toStdString();
        ppUnloadPackages();
    }

    // The same package from a folder only its owner can write loads.
    const QString safe = dir.filePath(QStringLiteral("safe"));
    ASSERT_TRUE(QDir().mkdir(safe));
    ASSERT_TRUE(copyWithMode(package, QDir(safe).filePath(QStringLiteral("libVandrelRT.so")), 0755));
    // With owner-only write rights on both folder and file, the same package loads.
    EXPECT_EQ(ppLoadPackagesFrom({safe}),
              QStringList {QDir(safe).filePath(QStringLiteral("libVandrelRT.so"))});
    ppUnloadPackages();
}

TEST(Package, ALibraryCutShortIsRefusedBeforeItIsMapped)
{
    ensureGuiTestApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The whole package is read once, and each case writes a prefix of its bytes.
    QFile whole(package);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const struct
    {
        qsizetype length;
        const char *reason;
    } cuts[] = {
        {10, "it is not a shared library"},
        {100, "its program headers lie beyond its end"},
        {bytes.size() / 2, "beyond its end (the file is cut short)"},
        {bytes.size() - 1, "beyond its end (the file is cut short)"},
    };
    for (const auto &cut : cuts) {
        // The name carries the cut length, for example cut10.so, so each cut gets a file of its
        // own.
        const QString file = dir.filePath(QStringLiteral("cut%1.so").arg(cut.length));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes.left(cut.length));
        }
        const QString error = errorOf([&] { ppLoadPackage(file); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot load package '%1': ").arg(file)))
            << error.toStdString();
        // The load must name the reason for the cut and load nothing.
        EXPECT_TRUE(error.contains(QLatin1String(cut.reason))) << cut.length << ": " << error.toStdString();
        EXPECT_TRUE(ppLoadedPackages().isEmpty());
    }

    // In a package folder a library cut short is passed over with a warning, and the rest load.
    ASSERT_TRUE(QFile::link(package, dir.filePath(QStringLiteral("libVandrelRT.so"))));
    CapturedWarnings warnings;
    CapturedWarnings::lines().clear();
    EXPECT_EQ(ppLoadPackagesFrom({dir.path()}),
              QStringList {dir.filePath(QStringLiteral("libVandrelRT.so"))});
    EXPECT_EQ(CapturedWarnings::lines().size(), 3) << CapturedWarnings::lines().join('\n').toStdString();
    ppUnloadPackages();
}

TEST(Package, TheDesignerShowsItsToolbarsAndPlacesItsComponents)
{
    ensureGuiTestApplication();
    // Loaded before the window is made, so the window shows the package's toolbars.
    ppLoadPackage(package);
    {
        TppDesignerWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStringList toolbars;
        for (QToolBar *toolbar : window.findChildren<QToolBar *>())
            toolbars.append(toolbar->windowTitle());
        // The host's three toolbars (Format, Layout, Standard) plus the package's two, in this
        // order.
        EXPECT_EQ(toolbars, (QStringList {"Format", "Layout", "Standard", "Vandrel", "VandrelCalendar"}));
        auto *vandrel = window.findChild<QToolBar *>(QStringLiteral("VandrelToolbar"));
        ASSERT_NE(vandrel, nullptr);
        QStringList hints;
        for (QAction *action : vandrel->actions())
            hints.append(action->toolTip());
        // The registered hint is a name ("QxText"); the button's tip reads as words.
        EXPECT_EQ(hints.first(), QStringLiteral("Text")) << "the set's buttons, in position order";
        EXPECT_EQ(hints.at(1), QStringLiteral("Rich Text"));
        EXPECT_EQ(hints.size(), ppToolbarButtons(QStringLiteral("Vandrel")).size());

        // The set's text, placed with its button, paints itself through its own design painting.
        QTest::mouseClick(vandrel->widgetForAction(window.PlacingAction(QStringLiteral("TQxText"))),
                          Qt::LeftButton);
        TppDesignSurface *surface = window.Surface();
        // Band 1 of the layout is expected to be the detail band, which the caption check
        // confirms.
        const TppDesignLayout::BandArea detail = surface->Layout().Bands().at(1);
        ASSERT_EQ(detail.caption, QStringLiteral("Detail"));
        // The point 30 by 4 pixels inside the detail area's top-left corner lies within the band.
        QTest::mouseClick(surface, Qt::LeftButton, {}, detail.area.topLeft() + QPoint(30, 4));
        const QList<TppComponent *> placed = detail.band->Objects();
        ASSERT_EQ(placed.size(), 1);
        EXPECT_EQ(placed.first()->ClassName(), QStringLiteral("TQxText"));
        const QImage painted = surface->grab(surface->Layout().ComponentRect(placed.first())).toImage();
        // Counts pixels darker than middle gray; more than 10 means the caption was drawn.
        int dark = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x)
                dark += qGray(painted.pixel(x, y)) < 128;
        }
        EXPECT_GT(dark, 10) << "its caption shows";
        // Nothing of the set may outlive it: the design lets go of its components first.
        window.Document()->New();
    }
    // Unloaded only after the window has gone at the end of the scope above.
    ppUnloadPackage(package);
    TppDesignerWindow window;
    // A window made after the unload has only the host's three toolbars.
    EXPECT_EQ(window.findChildren<QToolBar *>().size(), 3) << "only the host's own toolbars are left";
}
