// tests/designer/ReportWizardTest.cpp — File > New Report Wizard driven as a newcomer drives it, from
// a designer with no file to a saved module that the program prints: each customer under its city,
// the count of each city, "Page 1 of 1".
#include "Host/designer/ReportWizard.h"
#include "tests/designer/DesignerWindowFixture.h"
#include "tests/support/GroupedText.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QFileDialog>
#include <QMenuBar>
#include <QWizard>

namespace designertest {
namespace {

class ReportWizardTest : public DesignerWindowTest
{
protected:
    void SetUp() override { startDesigner(); }

    // Opens the menu titled menuTitle on the menu bar with the mouse, then, with drive scheduled for
    // the modal dialog the entry opens, clicks the entry.
    void clickMenuEntry(const QString &menuTitle, const QString &entryObjectName,
                        const std::function<void()> &drive)
    {
        QMenuBar *bar = window->menuBar();
        QAction *menuAction = nullptr;
        for (QAction *action : bar->actions()) {
            if (action->text() == menuTitle)
                menuAction = action;
        }
        ASSERT_NE(menuAction, nullptr) << menuTitle.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
        QMenu *menu = menuAction->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction *entry = window->Action(entryObjectName);
        ASSERT_NE(entry, nullptr) << entryObjectName.toStdString();
        QTimer::singleShot(0, drive);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    // Runs drive on the modal dialog of class Dialog once it shows; a dialog drive leaves open is
    // rejected, so that a failed step fails the test instead of leaving it waiting.
    template<typename Dialog>
    static std::function<void()> onDialog(const std::function<void(Dialog *)> &drive)
    {
        return [drive] {
            Dialog *dialog = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())); }, 10000);
            if (!dialog) {
                ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " showing";
                return;
            }
            QPointer<Dialog> guard(dialog);
            drive(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        };
    }

    static void clickWizardButton(QWizard *wizard, QWizard::WizardButton which)
    {
        QAbstractButton *button = wizard->button(which);
        ASSERT_TRUE(button->isVisible() && button->isEnabled())
            << "button " << which << " on page " << wizard->currentId();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QListWidget *list(QWizard *wizard, const char *name) { return control<QListWidget>(wizard, name); }

    static int rowOf(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.isEmpty() ? -1 : list->row(found.first());
    }

    // Every page of the wizard, filled in as a user does with mouse and keyboard.
    void fillWizard(QWizard *wizard, const QStringList &fields)
    {
        // 1. The demo database file (an SQLite file is what the form offers first).
        ASSERT_EQ(wizard->currentId(), TppReportWizard::PageConnection);
        typeAndLeave(control<QLineEdit>(wizard, "FileName"), FDatabase);
        clickWizardButton(wizard, QWizard::NextButton);

        // 2. The Customers table.
        ASSERT_EQ(wizard->currentId(), TppReportWizard::PageSource);
        QListWidget *tables = list(wizard, "Tables");
        clickRow(tables, rowOf(tables, QStringLiteral("Customers")));
        clickWizardButton(wizard, QWizard::NextButton);

        // 3. The fields, in the order chosen.
        ASSERT_EQ(wizard->currentId(), TppReportWizard::PageFields);
        QListWidget *available = list(wizard, "AvailableFields");
        for (const QString &field : fields) {
            clickRow(available, rowOf(available, field));
            QTest::mouseClick(control<QPushButton>(wizard, "AddField"), Qt::LeftButton);
        }
        EXPECT_EQ(itemsOf(list(wizard, "ChosenFields")), fields);
        clickWizardButton(wizard, QWizard::NextButton);

        // 4. Grouped by City, counted.
        ASSERT_EQ(wizard->currentId(), TppReportWizard::PageGroup);
        chooseWithMouse(control<QComboBox>(wizard, "GroupField"), QStringLiteral("City"));
        clickButton(control<QRadioButton>(wizard, "CountTotals"));
        clickWizardButton(wizard, QWizard::NextButton);

        // 5. A title of the user's own.
        ASSERT_EQ(wizard->currentId(), TppReportWizard::PageLayout);
        typeAndLeave(control<QLineEdit>(wizard, "Title"), QStringLiteral("Customers by City"));
        clickWizardButton(wizard, QWizard::FinishButton);
    }

    static QStringList itemsOf(QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
};

TEST_F(ReportWizardTest, WizardsReportSavedFromANewDesignerPrintsEachCustomerUnderItsCityWithTheCount)
{
    const QStringList fields {"Customer", "City", "Street"};
    bool driven = false;
    clickMenuEntry(QStringLiteral("&File"), QStringLiteral("FileNewWizard"),
                   onDialog<QWizard>([&](QWizard *wizard) {
                       fillWizard(wizard, fields);
                       driven = true;
                   }));
    ASSERT_TRUE(driven);

    // The new design: untitled, modified (its work must not be lost silently), one step to undo.
    TppDesignDocument *document = window->Document();
    EXPECT_TRUE(document->FileName().isEmpty());
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->UndoStack()->undoText(), QStringLiteral("Create report with the wizard"));
    ASSERT_NE(document->Report()->DetailBand(), nullptr);
    EXPECT_EQ(document->Report()->DetailBand()->Objects().size(), fields.size());

    // Closing asks first; cancelling keeps the designer open.
    QString question;
    QTimer::singleShot(0, [&question] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            question = box->text();
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        }
    });
    window->close();
    EXPECT_FALSE(question.isEmpty()) << "closed without asking";
    ASSERT_TRUE(window->isVisible());

    // Saved through File > Save, then printed by the program on its own, strictly.
    const QStringList pages = saveAndPrintStrictly(path("customers.rtm"));
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Customers by City")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();

    QMultiMap<QString, QString> customersOfCity;
    for (const auto &row : queryRows(FDatabase, QStringLiteral("SELECT City, Customer FROM Customers")))
        customersOfCity.insert(row.at(0).toString(), row.at(1).toString());
    expectEachMemberUnderItsGroupWithCount(text, customersOfCity, QStringLiteral("Count"));
}

} // namespace
} // namespace designertest
