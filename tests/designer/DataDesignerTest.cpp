// tests/designer/DataDesignerTest.cpp — connections, tables and queries made from the designer's Data
// menu and the data tree's context menu with synthesized mouse and keyboard, checked by the design that
// results and by what it prints.
#include "Host/data/DBPipeline.h"
#include "Host/designer/ConnectionDialog.h"
#include "Host/designer/ConnectionForm.h"
#include "Host/designer/DataSetDialog.h"
#include "tests/designer/DesignerWindowFixture.h"

#include <QTableWidget>

using namespace designertest;

namespace {

// Fixture driving the designer window only through its menus, tree and dialogs, the way a user
// would.
class DataDesignerTest : public DesignerWindowTest
{
protected:
    // Opens the Data menu with Alt+D and chooses the item with that mnemonic, as from the keyboard.
    void chooseInDataMenu(Qt::Key mnemonic)
    {
        QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier);
        QMenu *menu = nullptr;
        // qWaitFor polls until some popup is active; the lambda captures the menu pointer by
        // reference for the checks below.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        // Guards against Alt+D having opened some other popup. Without this check, the mnemonic
        // key would pick from the wrong menu.
        ASSERT_EQ(menu->objectName(), QStringLiteral("DataMenu"));
        QTest::keyClick(menu, mnemonic);
    }

    // Right-clicks the data tree's row with that text and clicks the context menu's item.
    void chooseInTreeMenu(const QStringList &row, const char *actionName)
    {
        // The row is given as a path of texts from the top level down, e.g. {"Database", "Orders"}
        // for a table under its connection.
        QTreeWidget *tree = window->DataTree();
        QTreeWidgetItem *item = findRow(tree, row);
        ASSERT_NE(item, nullptr) << row.join('/').toStdString();
        const QPoint at = tree->visualItemRect(item).center();
        // The left click first makes the row current, so the context menu's actions apply to that
        // row.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // A context menu event carries both a viewport position and a global position; both come
        // from the row's centre.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        // The popup is read right after sendEvent, so the menu is expected to be open by then.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *action = window->Action(QLatin1String(actionName));
        ASSERT_NE(action, nullptr);
        // A disabled action would ignore the click; failing here names the action instead of
        // failing later on a missing result.
        ASSERT_TRUE(action->isEnabled()) << actionName;
        // actionGeometry is in the menu's own coordinates, so the click goes to the action's
        // centre within the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    TComponent *designComponent(const char *name) const
    {
        // findChild searches recursively by default, so components nested anywhere under the
        // design's root are found.
        return window->Document()->Root()->findChild<TComponent *>(QLatin1String(name));
    }

    // The offscreen platform gives no window back its activation when a dialog closes (a window manager
    // does); shortcuts reach only the active window.
    void activateAgain()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The text of the top undo command names the last edit, e.g. "Add table Customers".
    QString undoText() const { return window->Document()->UndoStack()->undoText(); }
};

// A null item yields an empty list, because the loop condition checks the item first.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

} // namespace

TEST_F(DataDesignerTest, ANewDesignGetsAConnectionAndATableThatPrintsItsRows)
{
    // A new, empty design, so the connection made below is its first and gets the name Database.
    window->Document()->New();

    // Data > New Connection…: the SQLite file typed in, tested, accepted.
    QString tested;
    // The handler is registered before the menu choice that opens the dialog. What it records is
    // checked only after the choice returns.
    whenDialogShows<TppConnectionDialog>([&](TppConnectionDialog *dialog) {
        typeAndLeave(control<QLineEdit>(dialog, "FileName"), FDatabase);
        QTest::mouseClick(control<QPushButton>(dialog, "Test"), Qt::LeftButton);
        tested = control<QLabel>(dialog, "TestResult")->text();
        clickOk(dialog);
    });
    chooseInDataMenu(Qt::Key_C);
    EXPECT_TRUE(tested.startsWith(QStringLiteral("Connected"))) << tested.toStdString();
    auto *database = qobject_cast<TSqlDatabase *>(designComponent("Database"));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->DatabaseName(), FDatabase);
    // Testing in the dialog must not leave the design's own database connected.
    EXPECT_FALSE(database->StoredConnected()) << "Test connects on a connection of its own";
    EXPECT_EQ(undoText(), QStringLiteral("Add connection Database"));

    // Data > New Table…: Customers chosen from the list, its first rows shown before OK.
    activateAgain();
    // Starts at -1 so a dialog that never showed cannot pass as a table with no rows.
    int sampleRows = -1;
    whenDialogShows<TppDataSetDialog>([&](TppDataSetDialog *dialog) {
        auto *tables = control<QListWidget>(dialog, "Tables");
        const QList<QListWidgetItem *> customers
            = tables->findItems(QStringLiteral("Customers"), Qt::MatchExactly);
        ASSERT_EQ(customers.size(), 1);
        clickRow(tables, tables->row(customers.first()));
        sampleRows = control<QTableWidget>(dialog, "Sample")->rowCount();
        clickOk(dialog);
    });
    chooseInDataMenu(Qt::Key_T);
    const int customerCount
        = queryRows(FDatabase, QStringLiteral("SELECT count(*) FROM Customers")).first().first().toInt();
    // The sample holds at most SampleRows rows, so a table with fewer customers than that shows
    // them all.
    EXPECT_EQ(sampleRows, std::min(customerCount, int(TppDataSetDialog::SampleRows)));
    EXPECT_EQ(undoText(), QStringLiteral("Add table Customers"));
    auto *table = qobject_cast<TSqlTable *>(designComponent("Customers"));
    auto *pipeline = qobject_cast<TppDBPipeline *>(designComponent("CustomersPipeline"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(pipeline, nullptr);
    ASSERT_NE(pipeline->DataSource(), nullptr);
    EXPECT_EQ(pipeline->DataSource()->Name(), QStringLiteral("CustomersSource"));
    // In a design with no data yet, the first pipeline becomes the report's.
    EXPECT_EQ(report()->DataPipeline(), pipeline) << "the first data is what the report prints";
    // The tree lists the new pipeline's fields at once, and the connection with its table.
    EXPECT_TRUE(
        childTexts(findRow(window->DataTree(), {"CustomersPipeline"})).contains(QStringLiteral("Customer")));
    EXPECT_EQ(childTexts(findRow(window->DataTree(), {"Database"})), QStringList {"Customers"});

    // A customer's name dropped on the detail band prints every customer.
    dropField(QStringLiteral("CustomersPipeline"), QStringLiteral("Customer"),
              bandArea("Detail").topLeft() + QPoint(10, 4));
    {
        // The copy and the PDF device live only in this scope, so both are destroyed before the
        // file is read back.
        std::unique_ptr<TComponent> printable = window->Document()->PrintableCopy();
        auto *printed = printable->findChild<TppReport *>();
        ASSERT_NE(printed, nullptr);
        TppPdfDevice pdf;
        pdf.SetFileName(path("customers.pdf"));
        printed->Print(&pdf);
    }
    const QString text = pdfPages(path("customers.pdf")).join(QLatin1Char('\n'));
    const QList<QList<QVariant>> names
        = queryRows(FDatabase, QStringLiteral("SELECT Customer FROM Customers"));
    ASSERT_FALSE(names.isEmpty());
    // Every customer name from the database must appear somewhere in the printed text.
    for (const QList<QVariant> &name : names)
        EXPECT_TRUE(text.contains(name.first().toString())) << name.first().toString().toStdString();

    // One undo takes back the field, the next the table with its source and pipeline together.
    window->Document()->UndoStack()->undo();
    ASSERT_EQ(undoText(), QStringLiteral("Add table Customers"));
    window->Document()->UndoStack()->undo();
    EXPECT_EQ(designComponent("Customers"), nullptr);
    EXPECT_EQ(designComponent("CustomersSource"), nullptr);
    EXPECT_EQ(designComponent("CustomersPipeline"), nullptr);
    EXPECT_EQ(report()->DataPipeline(), nullptr);
    EXPECT_NE(designComponent("Database"), nullptr);
    EXPECT_EQ(findRow(window->DataTree(), {"CustomersPipeline"}), nullptr);
}

TEST_F(DataDesignerTest, TestingABadQueryShowsTheDatabasesMessage)
{
    // With the connection's row current, the new query reads that connection and is still named freely.
    QTreeWidget *tree = window->DataTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(findRow(tree, {"Database"})).center());
    QString failure;
    QStringList columns;
    whenDialogShows<TppDataSetDialog>([&](TppDataSetDialog *dialog) {
        // A new data set can still be named, and can still be switched between table and query.
        EXPECT_TRUE(control<QLineEdit>(dialog, "QueryName")->isEnabled());
        EXPECT_TRUE(control<QRadioButton>(dialog, "TableKind")->isEnabled());
        auto *sql = control<QPlainTextEdit>(dialog, "Sql");
        auto *test = control<QPushButton>(dialog, "Test");
        sql->setFocus();
        // The first statement names a column that does not exist. Test shows the database's
        // message in place of the sample table.
        QTest::keyClicks(sql, QStringLiteral("SELECT Nonsense FROM Customers"));
        QTest::mouseClick(test, Qt::LeftButton);
        failure = control<QLabel>(dialog, "SampleMessage")->text();
        EXPECT_FALSE(control<QTableWidget>(dialog, "Sample")->isVisible());

        sql->setFocus();
        // Ctrl+A selects the bad statement so the typed text replaces it.
        QTest::keyClick(sql, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sql,
                         QStringLiteral("SELECT City, count(*) AS Customers FROM Customers GROUP BY City"));
        // The name is typed before OK; the check below finds the component as Cities.
        typeAndLeave(control<QLineEdit>(dialog, "QueryName"), QStringLiteral("Cities"));
        QTest::mouseClick(test, Qt::LeftButton);
        auto *sample = control<QTableWidget>(dialog, "Sample");
        // Headers are read inside the handler, while the dialog and its sample still exist.
        for (int i = 0; i < sample->columnCount(); ++i)
            columns.append(sample->horizontalHeaderItem(i)->text());
        clickOk(dialog);
    });
    chooseInDataMenu(Qt::Key_Q);
    EXPECT_TRUE(failure.contains(QStringLiteral("no such column: Nonsense"))) << failure.toStdString();
    EXPECT_EQ(columns, (QStringList {"City", "Customers"}));
    auto *query = qobject_cast<TSqlQuery *>(designComponent("Cities"));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Database(), designComponent("Database"));
    EXPECT_NE(designComponent("CitiesPipeline"), nullptr);
    EXPECT_EQ(childTexts(findRow(tree, {"CitiesPipeline"})), (QStringList {"City", "Customers"}))
        << "a query's fields are listed at once";
    // The fixture's design already prints OrderPipeline, so a new query leaves the report's
    // pipeline as it was.
    EXPECT_EQ(report()->DataPipeline(), designComponent("OrderPipeline")) << "the report keeps its data";
    EXPECT_EQ(undoText(), QStringLiteral("Add query Cities"));
}

TEST_F(DataDesignerTest, DeletingAConnectionFromTheTreeTakesWhatReadsItAndUndoBringsItAllBack)
{
    // The confirmation lists what would go with the connection in this order. Yes is clicked to
    // confirm.
    whenDialogShows<QMessageBox>([](QMessageBox *box) {
        EXPECT_TRUE(box->text().contains(QStringLiteral("Orders, OrderSource, OrderPipeline")))
            << box->text().toStdString();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    chooseInTreeMenu({"Database"}, "DataDelete");
    for (const char *gone : {"Database", "Orders", "OrderSource", "OrderPipeline"})
        EXPECT_EQ(designComponent(gone), nullptr) << gone;
    EXPECT_EQ(report()->DataPipeline(), nullptr) << "no reference is left pointing at nothing";
    // No trace of the pipeline may be left in the document's text, not only in the object tree.
    EXPECT_FALSE(window->Document()->Text().contains(QStringLiteral("OrderPipeline")));
    // The tree being empty shows that this connection's chain was all the data the design had.
    EXPECT_EQ(window->DataTree()->topLevelItemCount(), 0);

    // One undo restores the whole deletion, including the report's link to its pipeline.
    window->Document()->UndoStack()->undo();
    EXPECT_NE(designComponent("Database"), nullptr);
    ASSERT_NE(report()->DataPipeline(), nullptr);
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));
}

TEST_F(DataDesignerTest, RenamingAPipelineKeepsTheReportOnIt)
{
    whenDialogShows<QInputDialog>([](QInputDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // selectAll makes the typed name replace the current one; Return accepts the dialog.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Lines"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    chooseInTreeMenu({"OrderPipeline"}, "DataRename");
    ASSERT_NE(report()->DataPipeline(), nullptr);
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("Lines"));
    EXPECT_EQ(undoText(), QStringLiteral("Rename OrderPipeline to Lines"));
    EXPECT_NE(findRow(window->DataTree(), {"Lines"}), nullptr);

    // A name another component holds is refused, and the design stays as it was.
    whenDialogShows<QInputDialog>([](QInputDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Orders"));
        // The nested handler is registered before Return, so the refusal message is answered as
        // soon as it appears.
        whenDialogShows<QMessageBox>([](QMessageBox *box) {
            EXPECT_TRUE(box->text().contains(QStringLiteral("already exists"))) << box->text().toStdString();
            box->accept();
        });
        QTest::keyClick(edit, Qt::Key_Return);
    });
    chooseInTreeMenu({"Lines"}, "DataRename");
    // After the refusal the name is unchanged. The single undo below then goes back to the first
    // rename, so the refusal added no step.
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("Lines"));

    window->Document()->UndoStack()->undo();
    EXPECT_EQ(report()->DataPipeline()->Name(), QStringLiteral("OrderPipeline"));
}

TEST_F(DataDesignerTest, EditingATablePointsItAtAnotherTableInOneStep)
{
    whenDialogShows<TppDataSetDialog>([](TppDataSetDialog *dialog) {
        // Editing keeps the kind: the query choice is disabled, and the list starts on the table's
        // current name.
        EXPECT_FALSE(control<QRadioButton>(dialog, "QueryKind")->isEnabled()) << "a table stays a table";
        auto *tables = control<QListWidget>(dialog, "Tables");
        ASSERT_NE(tables->currentItem(), nullptr);
        EXPECT_EQ(tables->currentItem()->text(), QStringLiteral("OrderListing"));
        clickRow(tables,
                 tables->row(tables->findItems(QStringLiteral("LatestOrders"), Qt::MatchExactly).first()));
        clickOk(dialog);
    });
    chooseInTreeMenu({"Database", "Orders"}, "DataEdit");
    EXPECT_EQ(qobject_cast<TSqlTable *>(designComponent("Orders"))->TableName(),
              QStringLiteral("LatestOrders"));
    // Changing the table is recorded as a single undo command.
    EXPECT_EQ(undoText(), QStringLiteral("Change data set Orders"));
}

// The saved case runs first on the fixture's design. The unsaved case then starts a new design.
TEST_F(DataDesignerTest, AFileBesideASavedDesignIsKeptRelativeAndAnUnsavedDesignKeepsItWhole)
{
    // The current folder holds the database, as when the designer is started beside it.
    const QString previous = QDir::currentPath();
    // The guard restores the working folder even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    const struct
    {
        bool saved;
        QString stored;
    } cases[] = {{true, QStringLiteral("demo.db")}, {false, FDatabase}};
    for (const auto &c : cases) {
        if (!c.saved)
            window->Document()->New();
        // Each dialog close leaves the window inactive, so it is activated again before Alt+D.
        activateAgain();
        whenDialogShows<TppConnectionDialog>([&](TppConnectionDialog *dialog) {
            typeAndLeave(control<QLineEdit>(dialog, "FileName"), FDatabase);
            clickOk(dialog);
        });
        chooseInDataMenu(Qt::Key_C);
        // The saved design already has a Database, so the new one is Database2; a new design
        // starts over with Database.
        const QString name = c.saved ? QStringLiteral("Database2") : QStringLiteral("Database");
        auto *database = window->Document()->Root()->findChild<TSqlDatabase *>(name);
        ASSERT_NE(database, nullptr) << name.toStdString();
        EXPECT_EQ(database->DatabaseName(), c.stored) << (c.saved ? "saved" : "unsaved");
    }
}
