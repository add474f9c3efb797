// tests/designer/ConnectionFormTest.cpp — the connection form driven with synthesized mouse and keyboard,
// checked by the connection it gives.
#include "Host/designer/ConnectionForm.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/template/Template.h"
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/WidgetDriving.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace testing_support;

namespace {

// Fixture: each test gets a connection form whose folder is the demo database's folder, shown on
// screen. The tests below expect relative file names to be looked up from that folder.
class ConnectionFormTest : public DemoDatabaseTest
{
protected:
    // Finds a child control of the form by object name. A missing control records a non-fatal
    // failure that names it and still returns null.
    template<typename Widget> Widget *part(const char *name)
    {
        auto *widget = form.findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        // The folder is set before anything is typed; it decides whether a file name is kept
        // relative or whole.
        form.SetFolder(FDir.path());
        form.show();
        // Synthesized clicks and keys need an exposed window. An ASSERT in SetUp stops the test
        // body from running if the form never shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QString testResult()
    {
        // Clicks Test and reads the result label straight after the click, so the text reflects
        // this click.
        QTest::mouseClick(part<QPushButton>("Test"), Qt::LeftButton);
        return part<QLabel>("TestResult")->text();
    }

    TppConnectionForm form;
};

} // namespace

// Each case types a file name, leaves the field, then applies the form to a fresh database. The
// demo file in the folder is stored as demo.db. A file in a subfolder keeps its relative path
// data/shop.db. An absolute path elsewhere is kept whole, and a name already relative is kept as
// typed.
TEST_F(ConnectionFormTest, AFileBesideTheDesignIsKeptByItsNameAndOneElsewhereWhole)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {FDatabase, QStringLiteral("demo.db")},
        {FDir.filePath(QStringLiteral("data/shop.db")), QStringLiteral("data/shop.db")},
        {QStringLiteral("/srv/reports/shop.db"), QStringLiteral("/srv/reports/shop.db")},
        {QStringLiteral("other.db"), QStringLiteral("other.db")},
    };
    for (const auto &c : cases) {
        typeAndLeave(part<QLineEdit>("FileName"), c.typed);
        TSqlDatabase database;
        form.ApplyTo(database);
        EXPECT_TRUE(database.IsSQLite());
        EXPECT_EQ(database.DatabaseName(), c.stored) << c.typed.toStdString();
    }
}

TEST_F(ConnectionFormTest, TestSaysConnectedOrTheReason)
{
    // A new form is incomplete until a file name has been entered.
    EXPECT_FALSE(form.IsComplete());
    typeAndLeave(part<QLineEdit>("FileName"), QStringLiteral("demo.db"));
    EXPECT_TRUE(form.IsComplete());
    EXPECT_TRUE(testResult().startsWith(QStringLiteral("Connected")))
        << "a relative file is found from the folder";
    // A file that does not exist must be reported rather than made.
    typeAndLeave(part<QLineEdit>("FileName"), QStringLiteral("nowhere.db"));
    EXPECT_TRUE(testResult().contains(QStringLiteral("not found")));
    EXPECT_FALSE(QFile::exists(path("nowhere.db"))) << "Test creates no file";
}

TEST_F(ConnectionFormTest, AServersSettingsRoundTripAndThePasswordIsNeverWritten)
{
    auto *kind = part<QComboBox>("Kind");
    chooseWithMouse(kind, QStringLiteral("PostgreSQL server"));
    // Choosing the server kind swaps the visible fields: host shows, file hides.
    EXPECT_TRUE(part<QLineEdit>("HostName")->isVisible());
    EXPECT_FALSE(part<QLineEdit>("FileName")->isVisible());
    typeAndLeave(part<QLineEdit>("HostName"), QStringLiteral("db.example.com"));
    auto *port = part<QSpinBox>("Port");
    // Focus plus selectAll makes the typed digits replace the spin box's value instead of adding
    // to it. Tab then leaves the box.
    port->setFocus();
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("5433"));
    QTest::keyClick(port, Qt::Key_Tab);
    typeAndLeave(part<QLineEdit>("ServerDatabase"), QStringLiteral("sales"));
    typeAndLeave(part<QLineEdit>("UserName"), QStringLiteral("reports"));
    typeAndLeave(part<QLineEdit>("Password"), QStringLiteral("s3cret-word"));
    EXPECT_EQ(form.Password(), QStringLiteral("s3cret-word"));

    TDataModule owner;
    // The database is owned by a data module, so writing the module's template text includes the
    // database. That text is then checked for the password.
    auto *database = new TSqlDatabase(&owner);
    database->SetName(QStringLiteral("Sales"));
    form.ApplyTo(*database);
    EXPECT_EQ(database->DriverName(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(database->HostName(), QStringLiteral("db.example.com"));
    EXPECT_EQ(database->Port(), 5433);
    EXPECT_EQ(database->DatabaseName(), QStringLiteral("sales"));
    EXPECT_EQ(database->UserName(), QStringLiteral("reports"));
    EXPECT_FALSE(ppWriteComponent(&owner).contains(QStringLiteral("s3cret-word")));

    // Read into a fresh form, the settings show again; the password does not.
    TppConnectionForm again;
    // ReadFrom then ApplyTo into a same-named copy: equal template text shows every written
    // setting came back. The password is not restored, so it comes back empty.
    again.ReadFrom(*database);
    TSqlDatabase copy;
    copy.SetName(QStringLiteral("Sales"));
    again.ApplyTo(copy);
    EXPECT_EQ(ppWriteComponent(&copy), ppWriteComponent(database));
    EXPECT_TRUE(again.Password().isEmpty());
}
