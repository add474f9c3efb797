// tests/host/TemplateTableTest.cpp — templates kept as rows of an SQLite table, saved and read back.
#include "Host/template/TemplateTable.h"
#include "Host/core/Exception.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Bounds and band heights are given in thousandths of a millimetre, so 8 * mm is 8000.
constexpr int mm = 1000;

// The label of that name anywhere in the tree under root: labels belong to their bands.
TppLabel *findLabel(TComponent *root, const QString &name)
{
    // The search is depth-first and pre-order. It tests each owned component, then searches that
    // component's own tree before moving to the next sibling, and returns the first match. It
    // returns nullptr when nothing under root matches, including when root owns nothing.
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent *component = root->Components(i);
        if (auto *label = qobject_cast<TppLabel *>(component); label && label->Name() == name)
            return label;
        if (TppLabel *label = findLabel(component, name))
            return label;
    }
    return nullptr;
}

// Each test gets a new temporary folder holding templates.db. That database has an empty Templates
// table, and FSettings points at the row named Invoice.
class TemplateTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDirectory.isValid());
        FDatabase.SetDatabaseName(FDirectory.filePath(QStringLiteral("templates.db")));
        // CreateIfMissing lets Open() create the database file in the new folder.
        FDatabase.SetCreateIfMissing(true);
        FDatabase.Open();
        // Note is a column the templates do not use: an update must leave it alone.
        exec("CREATE TABLE Templates (Name TEXT, Template TEXT, Note TEXT)");
        FSettings.SetDatabase(&FDatabase);
        FSettings.SetTableName(QStringLiteral("Templates"));
        FSettings.SetNameField(QStringLiteral("Name"));
        FSettings.SetTemplateField(QStringLiteral("Template"));
        FSettings.SetName(QStringLiteral("Invoice"));
    }

    // The raw SQL runs on the fixture's own connection, which is looked up by its name without
    // being opened again. A failing statement is reported together with its text.
    void exec(const char *sql)
    {
        QSqlQuery query(QSqlDatabase::database(FDatabase.ConnectionName(), false));
        ASSERT_TRUE(query.exec(QString::fromUtf8(sql))) << sql;
    }

    // One value of the first row of a query, as text; "(no row)" when there is none.
    QString value(const char *sql)
    {
        // The database is opened first because some tests close it before checking. A query that
        // fails comes back as "(failed)", so it shows up as a mismatched value instead of stopping
        // the test.
        FDatabase.Open();
        QSqlQuery query(QSqlDatabase::database(FDatabase.ConnectionName(), false));
        if (!query.exec(QString::fromUtf8(sql)))
            return QStringLiteral("(failed)");
        // Only column 0 of the first row is read.
        return query.next() ? query.value(0).toString() : QStringLiteral("(no row)");
    }

    // A report with a detail band and one label showing caption.
    static std::unique_ptr<TppReport> newReport(const QString &caption)
    {
        // The report, band and label have fixed names, so two written templates compare equal and
        // findLabel can find "CaptionLabel".
        auto report = std::make_unique<TppReport>();
        report->SetName(QStringLiteral("Report"));
        auto *band = new TppDetailBand(report.get());
        band->SetName(QStringLiteral("DetailBand"));
        band->SetHeight(8 * mm);
        auto *label = new TppLabel(band);
        label->SetName(QStringLiteral("CaptionLabel"));
        label->SetBoundsMMThou(0, 1 * mm, 60 * mm, 6 * mm);
        label->SetCaption(caption);
        return report;
    }

    // The settings of the fixture for another template name.
    std::unique_ptr<TppTemplateDatabaseSettings> settingsNamed(const QString &name)
    {
        // Assign copies the database, table and field settings from FSettings, and only the row
        // name is changed. Returning a unique_ptr keeps the temporary alive until the end of the
        // full expression it is used in.
        auto settings = std::make_unique<TppTemplateDatabaseSettings>();
        settings->Assign(&FSettings);
        settings->SetName(name);
        return settings;
    }

    // The caption of the label in the template stored under name.
    QString loadedCaption(const QString &name)
    {
        // The template is loaded with no owner, and the unique_ptr frees it. "(no label)" tells a
        // missing label apart from an empty caption.
        std::unique_ptr<TComponent> loaded(ppLoadComponentFromTable(*settingsNamed(name), nullptr));
        TppLabel *label = findLabel(loaded.get(), QStringLiteral("CaptionLabel"));
        return label ? label->Caption() : QStringLiteral("(no label)");
    }

    // Members are destroyed in reverse order, so the folder holding the database file outlives the
    // connection.
    QTemporaryDir FDirectory;
    TSqlDatabase FDatabase;
    TppTemplateDatabaseSettings FSettings;
};

} // namespace

// The caption holds quotes and a hash sign, so the quoting of the template text is exercised. The
// stored column must equal ppWriteComponent's text exactly.
TEST_F(TemplateTableTest, SavedTemplateReadsBackAsTheSameTreeAndOpensAClosedDatabase)
{
    const std::unique_ptr<TppReport> original = newReport(QStringLiteral("Total 'due' #1"));
    ppSaveComponentToTable(original.get(), FSettings);
    EXPECT_EQ(value("SELECT Template FROM Templates WHERE Name = 'Invoice'"),
              ppWriteComponent(original.get()));

    // The database is closed before loading. Connected() afterwards shows that loading reopened
    // the database itself.
    FDatabase.Close();
    std::unique_ptr<TComponent> loaded(ppLoadComponentFromTable(FSettings, nullptr));
    EXPECT_TRUE(FDatabase.Connected());
    auto *report = qobject_cast<TppReport *>(loaded.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(ppWriteComponent(report), ppWriteComponent(original.get()));
    TppLabel *label = findLabel(report, QStringLiteral("CaptionLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), QStringLiteral("Total 'due' #1"));
}

TEST_F(TemplateTableTest, SavingAgainUpdatesTheOneRowOfThatNameAndLeavesOthersAlone)
{
    // Names are bound values, so one that looks like SQL is just a name.
    const QString hostileName = QStringLiteral("O'Brien'); DROP TABLE Templates; --");
    ppSaveComponentToTable(newReport(QStringLiteral("first")).get(), FSettings);
    ppSaveComponentToTable(newReport(QStringLiteral("letter")).get(),
                           *settingsNamed(QStringLiteral("Letter")));
    ppSaveComponentToTable(newReport(QStringLiteral("odd")).get(), *settingsNamed(hostileName));
    // The Note column is set on the Invoice row. If the save deleted and reinserted the row
    // instead of updating it, Note would come back null.
    exec("UPDATE Templates SET Note = 'kept' WHERE Name = 'Invoice'");

    ppSaveComponentToTable(newReport(QStringLiteral("second")).get(), FSettings);

    // There are three rows: Invoice, Letter and the odd name. The second Invoice save must not
    // have added a fourth row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Templates"), QStringLiteral("3"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Templates WHERE Name = 'Invoice'"), QStringLiteral("1"));
    EXPECT_EQ(value("SELECT Note FROM Templates WHERE Name = 'Invoice'"), QStringLiteral("kept"));
    EXPECT_EQ(loadedCaption(QStringLiteral("Invoice")), QStringLiteral("second"));
    EXPECT_EQ(loadedCaption(QStringLiteral("Letter")), QStringLiteral("letter"));
    EXPECT_EQ(loadedCaption(hostileName), QStringLiteral("odd"));
}

TEST_F(TemplateTableTest, AFailedSaveLeavesTheOldRowAndTheConnectionUsable)
{
    ppSaveComponentToTable(newReport(QStringLiteral("approved")).get(), FSettings);
    // The trigger aborts only updates of the Invoice row, so the later insert of Memo is
    // unaffected. Because it fires, it also shows that saving an existing name runs an UPDATE.
    exec("CREATE TRIGGER Locked BEFORE UPDATE ON Templates WHEN old.Name = 'Invoice' "
         "BEGIN SELECT RAISE(ABORT, 'Invoice is locked'); END");

    try {
        ppSaveComponentToTable(newReport(QStringLiteral("draft")).get(), FSettings);
        ADD_FAILURE() << "a save the database refuses must raise";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Invoice is locked"))) << e.what();
    }
    EXPECT_EQ(loadedCaption(QStringLiteral("Invoice")), QStringLiteral("approved"));

    // A transaction left open would make this save fail, or be lost with the connection.
    ppSaveComponentToTable(newReport(QStringLiteral("memo")).get(), *settingsNamed(QStringLiteral("Memo")));
    // Closing the database and loading again reopens it. Memo must have been committed to be read
    // back.
    FDatabase.Close();
    EXPECT_EQ(loadedCaption(QStringLiteral("Memo")), QStringLiteral("memo"));
}

// Each case has one unknown table, field or row name. Both the load and the save must raise an
// error carrying the expected message, and the table must stay as the first save left it.
TEST_F(TemplateTableTest, UnknownNamesAreRejectedBeforeAnyStatementRuns)
{
    ppSaveComponentToTable(newReport(QStringLiteral("approved")).get(), FSettings);

    const struct
    {
        const char *table;
        const char *nameField;
        const char *templateField;
        const char *name;
        const char *expected; // in the message of the load, and of the save unless only the row is missing
    } cases[] = {
        {"Templates", "Name", "Template", "Absent", "Template 'Absent' not found in table Templates"},
        {"Layouts", "Name", "Template", "Invoice", "Table 'Layouts' not found"},
        {"Templates", "Title", "Template", "Invoice", "Field 'Title' not found in table Templates"},
        {"Templates", "Name", "Body", "Invoice", "Field 'Body' not found in table Templates"},
        {"Templates; DROP TABLE Templates", "Name", "Template", "Invoice",
         "Table 'Templates; DROP TABLE Templates' not found"},
        {"Templates", "Name = Name; DROP TABLE Templates; --", "Template", "Invoice",
         "Field 'Name = Name; DROP TABLE Templates; --' not found"},
        {"Templates", "Name", "Template\" = 'x', \"Note", "Invoice",
         "Field 'Template\" = 'x', \"Note' not found"},
        {"sqlite_master", "name", "sql", "Invoice", "Table 'sqlite_master' not found"},
    };
    // The settings are built afresh for each case, so each case starts from its own values and
    // none are taken from FSettings.
    for (const auto &c : cases) {
        TppTemplateDatabaseSettings settings;
        settings.SetDatabase(&FDatabase);
        settings.SetTableName(QString::fromUtf8(c.table));
        settings.SetNameField(QString::fromUtf8(c.nameField));
        settings.SetTemplateField(QString::fromUtf8(c.templateField));
        settings.SetName(QString::fromUtf8(c.name));
        try {
            std::unique_ptr<TComponent> loaded(ppLoadComponentFromTable(settings, nullptr));
            ADD_FAILURE() << "loading did not raise: " << c.expected;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.expected))) << e.what();
        }
        // Saving under an unknown row name inserts a new row instead of raising, which would break
        // the count check below.
        if (QByteArray(c.name) != "Absent") { // saving an absent name adds it
            try {
                ppSaveComponentToTable(newReport(QStringLiteral("changed")).get(), settings);
                ADD_FAILURE() << "saving did not raise: " << c.expected;
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.expected))) << e.what();
            }
        }
        // The table must still hold exactly one row with Note null. Neither a drop, an insert, nor
        // an update of any column may have reached it.
        EXPECT_EQ(value("SELECT COUNT(*) FROM Templates"), QStringLiteral("1")) << c.expected;
        EXPECT_EQ(value("SELECT COALESCE(Note, 'null') FROM Templates"), QStringLiteral("null"))
            << c.expected;
        // The stored template is still the first one, "approved", after both the failed load and
        // the failed save.
        EXPECT_EQ(loadedCaption(QStringLiteral("Invoice")), QStringLiteral("approved")) << c.expected;
    }
}
