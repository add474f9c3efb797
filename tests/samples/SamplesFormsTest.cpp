// tests/samples/SamplesFormsTest.cpp — the samples program's forms, driven as a user drives them: the main
// form on a copy of the sample database, each sample form's designer on its own templates, the Orders
// pipeline under other date formats, the database found beside a moved program, and the program itself
// started from another folder.
#include "Host/core/FormatSettings.h"
#include "Host/data/DataPipeline.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/designer/TemplateListDialog.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"
#include "Samples/qxaCalSamplesForm.h"
#include "Samples/qxaMainForm.h"
#include "Samples/qxaSampleDesign.h"
#include "Samples/qxaStdSamplesForm.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WidgetDriving.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// Runs drive on the modal dialog of class Dialog as soon as one shows.
template<typename Dialog> void whenDialogShows(const std::function<void(Dialog *)> &drive)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        // The modal dialog only exists once the triggering call has entered its modal event loop,
        // which blocks the caller, so this 20 ms timer polls from inside that loop. qobject_cast
        // gives null both when nothing modal is showing and when the modal widget is another
        // class, so other dialogs are passed over and polling goes on.
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // The timer stops before drive runs, so a second dialog of the same class that drive
            // opens does not match again. deleteLater defers deletion because this lambda is
            // running inside the timer's own timeout slot.
            timer->stop();
            timer->deleteLater();
            drive(dialog);
        }
    });
    timer->start();
}

void clickOk(QDialog *dialog)
{
    // The button box is looked up by its object name "Buttons", and its Ok button gets a real
    // mouse click rather than a direct accept().
    QTest::mouseClick(control<QDialogButtonBox>(dialog, "Buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

// The names the designer's File | Open lists, the dialog closed again with Cancel.
QStringList openListOf(TppDesignerWindow *designer)
{
    // Capturing names by reference is valid here: trigger() on the File | Open action returns only
    // after the dialog's modal loop ends, and the lambda closes it, so names is filled before it
    // is returned.
    QStringList names;
    whenDialogShows<TppTemplateListDialog>([&names](TppTemplateListDialog *dialog) {
        auto *list = control<QListWidget>(dialog, "Templates");
        for (int row = 0; row < list->count(); ++row)
            names.append(list->item(row)->text());
        // Rejecting is the Cancel path, so the list is read without loading any template into the
        // designer.
        dialog->reject();
    });
    designer->Action(QStringLiteral("FileOpen"))->trigger();
    return names;
}

class SamplesFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FProgramDir.isValid() && FUserDir.isValid());
        // Each test works on its own copy of the sample database in the temporary program folder,
        // so writes such as Save As never touch the build's file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QXA_SAMPLES_DATABASE), databaseCopy()));
        // The copy is made readable and writable by its owner, whatever permissions it arrived
        // with.
        QFile::setPermissions(databaseCopy(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Link clicks land in FOpened instead of starting a browser or mail program. Returning
        // true reports the open as successful.
        TqxaMain::OpenUrl = [this](const QUrl &url) {
            FOpened.append(url);
            return true;
        };
    }
    void TearDown() override
    {
        // Both hooks are static, so they are put back here or they would carry over into the next
        // test. ShowError is replaced by the missing-database test.
        TqxaMain::OpenUrl = {};
        TqxaMain::ShowError = TqxaMain::ShowErrorInMessageBox;
    }

    QString databaseCopy() const { return FProgramDir.filePath(QStringLiteral("qxaSamples.db")); }

    // Shows the designer of form and runs drive on it; the designer is closed afterwards.
    static void withDesigner(TqxaSampleForm *form, QAbstractButton *designButton,
                             const std::function<void(TppDesignerWindow *)> &drive)
    {
        // For driven to be true when the click returns, the designer must run modally inside the
        // click's handling. singleShot(0) delays drive until that modal loop is processing events.
        // Closing the designer ends the loop and lets mouseClick return, and only then do the
        // captured references go out of scope.
        bool driven = false;
        const QMetaObject::Connection connection = QObject::connect(
            form->Design(), &TqxaSampleDesign::DesignerShown, form, [&](TppDesignerWindow *designer) {
                // With designer as the context object, the call is dropped if the designer is
                // destroyed first; driven then stays false and the EXPECT below fails.
                QTimer::singleShot(0, designer, [&, designer] {
                    drive(designer);
                    driven = true;
                    designer->close();
                });
            });
        QTest::mouseClick(designButton, Qt::LeftButton);
        // Without the disconnect, a later withDesigner call on the same form would also run this
        // lambda, whose captured references would by then be dangling.
        QObject::disconnect(connection);
        EXPECT_TRUE(driven);
    }

    QTemporaryDir FProgramDir;
    QTemporaryDir FUserDir;
    QList<QUrl> FOpened;
};

} // namespace

TEST_F(SamplesFormsTest, MainFormShowsTheSampleFormsAndOpensTheWebSiteAndAMail)
{
    // The program folder is writable, so the main form is expected to use the database copy there
    // directly.
    TqxaMain main(FProgramDir.path(), FUserDir.path());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Vandrel Examples"));
    EXPECT_EQ(main.DatabasePath(), databaseCopy());
    auto *standard = control<QPushButton>(&main, "btnStdSamples");
    auto *calendar = control<QPushButton>(&main, "btnCalSamples");
    ASSERT_TRUE(standard && calendar && main.StdSamples() && main.CalSamples());
    // The sample forms exist as soon as the main form is constructed; they are only hidden.
    EXPECT_FALSE(main.StdSamples()->isVisible()) << "hidden until its button shows it";
    QTest::mouseClick(standard, Qt::LeftButton);
    EXPECT_TRUE(main.StdSamples()->isVisible());
    EXPECT_EQ(main.StdSamples()->windowTitle(), QStringLiteral("Vandrel Standard Controls"));
    QTest::mouseClick(calendar, Qt::LeftButton);
    EXPECT_EQ(main.CalSamples()->windowTitle(), QStringLiteral("Vandrel Calendar Examples"));
    const QString notes = control<QTextEdit>(main.CalSamples(), "Notes")->toPlainText();
    EXPECT_TRUE(
        notes.contains(QStringLiteral("The data sets will print 2 pages, \nNovember & December 2000. ")));
    // Closed, a sample form is only hidden: shown again, it is the same form.
    QTest::mouseClick(control<QPushButton>(main.CalSamples(), "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(main.CalSamples()->isVisible());

    auto *web = control<QLabel>(&main, "lbWeb");
    // Enter and Leave are sent straight to the label because the mouse is never moved. Hovering
    // must underline the label and turn it blue; leaving must restore the main form's text colour.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(web, &enter);
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(web, &leave);
    EXPECT_FALSE(web->font().underline());
    EXPECT_EQ(web->palette().color(QPalette::WindowText), main.palette().color(QPalette::WindowText));

    // The web label is clicked first, which fixes the order of FOpened: index 0 is the web site,
    // index 1 the mail link.
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(&main, "lbEMail"), Qt::LeftButton);
    ASSERT_EQ(FOpened.size(), 2);
    EXPECT_EQ(FOpened[0], QUrl(QStringLiteral("https://vandrel.example.org")));
    EXPECT_EQ(FOpened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(FOpened[1].path(), QStringLiteral("support@vandrel.example.org"));
    // FullyDecoded turns percent-encoded spaces back into plain spaces, so the subject compares as
    // literal text.
    EXPECT_EQ(FOpened[1].query(QUrl::FullyDecoded), QStringLiteral("subject=Vandrel Samples, Version 1.3"));

    saveScreenshot(&main, "samples-main");
    QTest::mouseClick(control<QPushButton>(&main, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(main.isVisible());
    // btnClose hides the main form, yet the main object still exists, so a null StdSamples() shows
    // the sample forms were freed and their pointers cleared.
    EXPECT_EQ(main.StdSamples(), nullptr) << "the sample forms are freed";
}

TEST_F(SamplesFormsTest, EachDesignerListsOnlyItsOwnTemplatesAndKeepsWhatItSavesToItself)
{
    TqxaMain main(FProgramDir.path(), FUserDir.path());
    TqxaStdSamples *standard = main.StdSamples();
    TqxaCalSamples *calendar = main.CalSamples();
    ASSERT_TRUE(standard && calendar);
    standard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(standard));
    saveScreenshot(standard, "samples-standard");

    QStringList standardList;
    withDesigner(standard, control<QToolButton>(standard, "SpeedButton1"), [&](TppDesignerWindow *designer) {
        // Either modality flag counts; the design button's click only returns after the designer
        // closes, which is why withDesigner defers drive.
        EXPECT_TRUE(designer->isModal() || designer->windowModality() == Qt::ApplicationModal);
        EXPECT_EQ(designer->Document()->TemplateName(), QStringLiteral("System Pipeline Info"));
        EXPECT_TRUE(designer->windowTitle().startsWith(QStringLiteral("System Pipeline Info")));
        // A failed ASSERT here returns only from this lambda. withDesigner still marks the run as
        // driven and closes the designer.
        ASSERT_NE(designer->PlacingAction(QStringLiteral("TQxText")), nullptr) << "the Vandrel toolbar";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(designer));
        saveScreenshot(designer, "samples-designer-standard");
        // openListOf runs nested inside the designer's modal loop. Its polling timer fires there,
        // once the template list dialog's own modal loop starts.
        standardList = openListOf(designer);
        // Saved under a new name, as File | Save As does.
        whenDialogShows<TppTemplateListDialog>([](TppTemplateListDialog *dialog) {
            typeOver(control<QLineEdit>(dialog, "NameEdit"), QStringLiteral("My Standard Report"));
            clickOk(dialog);
        });
        // Save As shows the same TppTemplateListDialog class as Open, so the name is typed into
        // its NameEdit and confirmed with Ok.
        designer->Action(QStringLiteral("FileSaveAs"))->trigger();
        EXPECT_EQ(designer->Document()->TemplateName(), QStringLiteral("My Standard Report"));
    });
    // Only the standard form's five templates are expected, in this exact order, with the
    // currently open one among them.
    EXPECT_EQ(standardList,
              (QStringList {QStringLiteral("Client List"), QStringLiteral("Order Invoices"),
                            QStringLiteral("Order Letters"), QStringLiteral("System Pipeline Info"),
                            QStringLiteral("Vendor Invoices")}));
    // The name is still there after the designer has closed, so it is held by the form's design
    // object, not only by the window.
    EXPECT_EQ(standard->Design()->TemplateName(), QStringLiteral("My Standard Report"))
        << "the form's report follows the designer";

    calendar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar));
    saveScreenshot(calendar, "samples-calendar");
    QStringList calendarList;
    withDesigner(calendar, control<QToolButton>(calendar, "btnDesign"), [&](TppDesignerWindow *designer) {
        EXPECT_EQ(designer->Document()->TemplateName(), QStringLiteral("Calendar 8 1/2 x 14"));
        ASSERT_NE(designer->PlacingAction(QStringLiteral("TQxCalendarText")), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(designer));
        saveScreenshot(designer, "samples-designer-calendar");
        calendarList = openListOf(designer);
        // Saved under a name the standard form also uses: each form keeps its own.
        whenDialogShows<TppTemplateListDialog>([](TppTemplateListDialog *dialog) {
            typeOver(control<QLineEdit>(dialog, "NameEdit"), QStringLiteral("My Standard Report"));
            clickOk(dialog);
        });
        designer->Action(QStringLiteral("FileSaveAs"))->trigger();
    });
    EXPECT_EQ(calendarList,
              (QStringList {QStringLiteral("Calendar 8 1/2 x 14"), QStringLiteral("Order Calendar")}));

    // The rows are read straight from the database copy. ORDER BY Type puts "Calendars" before
    // "Standard", which fixes which row is rows[0].
    const QList<QList<QVariant>> rows = queryRows(
        databaseCopy(),
        QStringLiteral("SELECT Type, Report FROM qxaReports WHERE ReportName = 'My Standard Report' "
                       "ORDER BY Type"));
    ASSERT_EQ(rows.size(), 2) << "one row per form, neither replacing the other";
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Calendars"));
    // The Report column stores the template as text, so the saved report can be told apart by its
    // root object's name.
    EXPECT_TRUE(rows[0][1].toString().contains(QStringLiteral("object CalendarReport: TppReport")));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("Standard"));
    EXPECT_TRUE(rows[1][1].toString().contains(QStringLiteral("object SystemReport: TppReport")));

    // The standard designer lists its new template, and never the calendar's.
    withDesigner(standard, control<QToolButton>(standard, "SpeedButton1"), [&](TppDesignerWindow *designer) {
        // Reopening the standard designer must load the standard form's report, not the one the
        // calendar designer just saved under the same name.
        EXPECT_EQ(designer->Document()->Report()->Name(), QStringLiteral("SystemReport"));
        const QStringList names = openListOf(designer);
        EXPECT_TRUE(names.contains(QStringLiteral("My Standard Report")));
        EXPECT_FALSE(names.contains(QStringLiteral("Calendar 8 1/2 x 14")));
    });
}

TEST_F(SamplesFormsTest, OrdersPipelineYieldsThirdToSixthNovemberWhateverTheDateFormat)
{
    TqxaMain main(FProgramDir.path(), FUserDir.path());
    ASSERT_NE(main.StdSamples(), nullptr);
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *shortDateFormat;
        QChar separator;
    } locales[] = {
        {QLocale::German, QLocale::Germany, "dd.mm.yyyy", QLatin1Char('.')},
        {QLocale::English, QLocale::UnitedKingdom, "dd/mm/yyyy", QLatin1Char('/')},
    };
    for (const auto &locale : locales) {
        // ScopedFormatSettings puts FormatSettings back at the end of each pass. The Qt default
        // locale is saved in before and restored by hand below.
        ScopedFormatSettings restore;
        const QLocale before;
        QLocale::setDefault(QLocale(locale.language, locale.territory));
        // Both the Qt default locale and the host's FormatSettings are changed. For the German
        // entry, dates become "dd.mm.yyyy" with '.' as the separator.
        FormatSettings().ShortDateFormat = QLatin1String(locale.shortDateFormat);
        FormatSettings().DateSeparator = locale.separator;
        // A new form is built on each pass, after the formats are set, so its Orders pipeline is
        // created under them.
        TqxaStdSamples form(main.DatabasePath());
        auto *orders = form.Design()->Module()->findChild<TppDataPipeline *>(QStringLiteral("Orders"));
        ASSERT_NE(orders, nullptr);
        QList<QDate> dates;
        orders->Open();
        // First/Eof/Next walks every record the pipeline yields, and each Date field is collected
        // as a QDate.
        for (orders->First(); !orders->Eof(); orders->Next())
            dates.append(orders->GetFieldValue(QStringLiteral("Date")).toQDate());
        orders->Close();
        QLocale::setDefault(before);
        // The expected count comes from SQL comparing ISO date strings, so it does not depend on
        // the locale. Under any format, the pipeline must return exactly those rows, each dated 3
        // to 6 November 2000.
        const QList<QList<QVariant>> expected = queryRows(
            main.DatabasePath(),
            QStringLiteral(
                "SELECT COUNT(*) FROM qxaOrderHeaders WHERE Date BETWEEN '2000-11-03' AND '2000-11-06'"));
        EXPECT_EQ(dates.size(), expected[0][0].toInt()) << locale.shortDateFormat;
        for (const QDate &date : dates)
            EXPECT_TRUE(date >= QDate(2000, 11, 3) && date <= QDate(2000, 11, 6))
                << date.toString(Qt::ISODate).toStdString() << " with " << locale.shortDateFormat;
    }
}

TEST_F(SamplesFormsTest, ADatabaseThatCannotBeWrittenIsCopiedToTheUserFolderOnce)
{
    // The program folder becomes read-and-enter only, so nothing new can be written in it. The
    // scope guard restores write permission on every exit, including a skip or a failed ASSERT, so
    // QTemporaryDir can remove the folder.
    QFile::setPermissions(FProgramDir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto writable = qScopeGuard([this] {
        QFile::setPermissions(FProgramDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // When running as root, permission bits are ignored and the folder stays writable, so this
    // case cannot be reproduced.
    if (QFileInfo(FProgramDir.path()).isWritable())
        GTEST_SKIP() << "the folder stays writable (running as root)";
    // The user folder passed in is the "data" subfolder of FUserDir, so the copy is expected under
    // that subfolder.
    const QString copy = FUserDir.filePath(QStringLiteral("data/qxaSamples.db"));
    {
        // This main form is destroyed at the end of the block, before the second start below.
        TqxaMain main(FProgramDir.path(), FUserDir.filePath(QStringLiteral("data")));
        EXPECT_EQ(main.DatabasePath(), copy);
        ASSERT_NE(main.StdSamples(), nullptr);
    }
    // The next start finds the copy again rather than copying anew.
    const QList<QList<QVariant>> before = queryRows(copy, QStringLiteral("SELECT COUNT(*) FROM qxaReports"));
    TqxaMain again(FProgramDir.path(), FUserDir.filePath(QStringLiteral("data")));
    EXPECT_EQ(again.DatabasePath(), copy);
    EXPECT_EQ(queryRows(copy, QStringLiteral("SELECT COUNT(*) FROM qxaReports")), before);
}

TEST_F(SamplesFormsTest, AMissingDatabaseIsToldInAMessageBoxAndLeavesTheSamplesClosed)
{
    // With the copy removed, the program folder holds no database. ShowError is replaced so the
    // message is captured and no message box blocks the test.
    QFile::remove(databaseCopy());
    QString told;
    TqxaMain::ShowError = [&told](QWidget *, const QString &message) { told = message; };
    TqxaMain main(FProgramDir.path(), FUserDir.path());
    EXPECT_TRUE(told.contains(QStringLiteral("qxaSamples.db is missing"))) << told.toStdString();
    // With no database, the path stays empty, the standard samples button is disabled, and no
    // sample form is created.
    EXPECT_TRUE(main.DatabasePath().isEmpty());
    EXPECT_FALSE(control<QPushButton>(&main, "btnStdSamples")->isEnabled());
    EXPECT_EQ(main.StdSamples(), nullptr);
}

TEST_F(SamplesFormsTest, TheProgramCopiedWithItsDatabaseToAnotherFolderStarts)
{
    // The program is copied next to the database copy, so it has to locate that database relative
    // to its own new location.
    const QString program = FProgramDir.filePath(QStringLiteral("qxaSamples"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QXA_SAMPLES_PROGRAM), program));
    QProcess run;
    QProcessEnvironment environment = vandrelEnvironment();
    // The offscreen platform lets the copied program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The copy finds the libraries of the build; its database it finds beside itself.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(QXA_LIBRARY_PATH));
    // On Linux, QStandardPaths resolves its data locations from XDG_DATA_HOME, so the run uses the
    // temporary user folder instead of the real home.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FUserDir.path());
    run.setProcessEnvironment(environment);
    run.start(program, {QStringLiteral("--check")});
    // The run is allowed up to 120000 ms, that is two minutes, before the test fails.
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    // On a non-zero exit, the program's standard error is printed with the failure.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // The reported database must be the copy in the temporary program folder, which shows it was
    // found beside the moved program.
    EXPECT_TRUE(out.contains(QStringLiteral("database: ") + databaseCopy())) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Standard: System Pipeline Info"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Calendars: Calendar 8 1/2 x 14"))) << out.toStdString();
}
