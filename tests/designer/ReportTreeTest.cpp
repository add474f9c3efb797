// tests/designer/ReportTreeTest.cpp — the report tree dock: what it lists, its selection kept in step
// with the surface's, renaming from it, and following undo and redo.
#include "Host/designer/ReportTreeDock.h"
#include "Host/designer/ReportTreeModel.h"
#include "tests/designer/DesignerWindowFixture.h"

#include <QTreeView>

using namespace designertest;
using namespace testing_support;

namespace {

// Tests address rows by a path of component names from the root rather than by row numbers, so
// they keep working when rows are added or reordered. SetUp finds the dock, its view and its model
// once per test.
class ReportTreeTest : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it creates the window in which the dock is
        // searched for.
        DesignerWindowTest::SetUp();
        dock = window->findChild<TppReportTreeDock *>();
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null view or model.
        ASSERT_NE(dock, nullptr);
        view = dock->View();
        model = dock->Model();
    }

    // Label1 and Label2 placed in the detail band and FooterNote in the footer, as one step.
    void placeTwoLabels()
    {
        // Tests that count undo steps take their baseline after this call, so the placing never
        // counts among the steps they check.
        window->Document()->Change(QStringLiteral("Place"), [this] {
            auto *note = new TppLabel(report()->FooterBand());
            note->SetName(QStringLiteral("FooterNote"));
            for (const char *name : {"Label1", "Label2"}) {
                auto *label = new TppLabel(report()->DetailBand());
                label->SetName(QLatin1String(name));
                // name[5] is the character after "Label", so Label1 gets 0 as its first coordinate
                // and Label2 gets 40000, which places the two labels apart on the band.
                label->SetBoundsMMThou(name[5] == '1' ? 0 : 40000, 1000, 30000, 5000);
            }
        });
    }

    QModelIndex row(const QStringList &namePath) const
    {
        // A path that names nothing gives an invalid index. The failure is nonfatal and shows the
        // joined path, for example Shop/Listing/Detail/Label9, and the test goes on with the
        // invalid index.
        const QModelIndex index = model->IndexOfNamePath(namePath);
        EXPECT_TRUE(index.isValid()) << namePath.join('/').toStdString();
        return index;
    }

    QStringList childNames(const QStringList &namePath) const
    {
        // An empty path stands for the model's invisible root, whose children are the top rows.
        const QModelIndex parent = namePath.isEmpty() ? QModelIndex() : row(namePath);
        QStringList names;
        for (int i = 0; i < model->rowCount(parent); ++i)
            names.append(model->index(i, 0, parent).data().toString());
        return names;
    }

    QString kindOf(const QStringList &namePath) const
    {
        // The kind sits in another column of the same row. The tests show it holds the class name,
        // sometimes followed by a note such as hidden or off the page.
        return row(namePath).siblingAtColumn(TppReportTreeModel::KindColumn).data().toString();
    }

    void clickRow(const QStringList &namePath, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex index = row(namePath);
        // The row is scrolled into view first, because visualRect of a row outside the visible
        // area does not lie inside the viewport, and the click would miss it.
        view->scrollTo(index);
        // The click goes to the viewport, since the item view takes its mouse events there and not
        // on itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
    }

    QStringList selectedNames() const
    {
        QStringList names;
        // selectedRows() gives one index per fully selected row, all in column 0, so each row's
        // name is read once.
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            names.append(index.data().toString());
        // The names are sorted so that a comparison ignores the order in which rows were selected,
        // for example when a Ctrl+click adds a row.
        names.sort();
        return names;
    }

    QStringList surfaceNames() const
    {
        QStringList names;
        for (const TppComponent *component : surface()->Selection())
            names.append(component->Name());
        // The names are sorted as in selectedNames, so the two lists can be compared directly.
        names.sort();
        return names;
    }

    // Every row names a component of the design as it is now, by the same name: none points into a
    // tree that undo replaced.
    void expectEveryRowLive(const QModelIndex &parent = {}) const
    {
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            // A null here means the row has lost its component, for example because it was deleted
            // with the tree that undo replaced.
            TComponent *component = model->ComponentAt(index);
            ASSERT_NE(component, nullptr) << index.data().toString().toStdString();
            EXPECT_EQ(component->Name(), index.data().toString());
            QObject *top = component;
            // Walking up the QObject parents reaches the top object of the row's component. A
            // component left over from a replaced tree would end at a root other than the
            // document's current Root.
            while (top->parent())
                top = top->parent();
            EXPECT_EQ(top, window->Document()->Root()) << component->Name().toStdString();
            // The recursion walks the model and not the view, so the rows under collapsed bands
            // are checked as well.
            expectEveryRowLive(index);
        }
    }

    void renameWithF2(const QStringList &namePath, const QString &newName)
    {
        // The click makes the row current, so F2 opens the editor on that row and not on whichever
        // row was current before.
        clickRow(namePath);
        QTest::keyClick(view, Qt::Key_F2);
        // The editor the view opens takes the keyboard focus, so focusWidget finds it. A null here
        // means F2 opened no editor.
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << "F2 opens the name for editing";
        // Ctrl+A selects the old name, so the keys typed next replace it instead of adding to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, newName);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return commits the edit. processEvents lets the work it queues run, such as a refusal
        // message box, before the caller looks at the result.
        QApplication::processEvents();
    }

    TppReportTreeDock *dock = nullptr;
    QTreeView *view = nullptr;
    TppReportTreeModel *model = nullptr;
};

} // namespace

TEST_F(ReportTreeTest, ListsTheDemoListingsBandsInPrintOrderWithTheirComponents)
{
    const auto unload = loadComponentSet();
    writeFile(path("listing.rtm"), demoModuleText().toUtf8());
    ASSERT_TRUE(window->OpenFile(path("listing.rtm")));

    // The only top row is the module. Under it the data components come before the report, in the
    // order this test lists.
    EXPECT_EQ(childNames({}), QStringList {"ListingModule"});
    EXPECT_EQ(
        childNames({"ListingModule"}),
        (QStringList {"Database", "Orders", "OrderSource", "OrderPipeline", "ppSystemInfo", "Listing"}));
    // The order the surface stacks them in, not the order the template lists them.
    EXPECT_EQ(childNames({"ListingModule", "Listing"}),
              (QStringList {"Title", "Header", "CityHeader", "Detail", "CityFooter", "Footer", "Summary"}));
    EXPECT_EQ(childNames({"ListingModule", "Listing", "Detail"}),
              (QStringList {"OrderNoText", "OrderDateText", "CustomerText", "CityText", "AmountText"}));
    EXPECT_EQ(childNames({"ListingModule", "Listing", "Footer"}), QStringList {"PageOfPages"});
    // A group header's kind names its group field and the band's own name as well as its sort of
    // band.
    EXPECT_EQ(kindOf({"ListingModule", "Listing", "CityHeader"}), "Group Header [City] (CityHeader)");
    EXPECT_EQ(kindOf({"ListingModule", "Listing", "Detail", "CityText"}), "TppDBText");
    // Opening a file leaves the detail band expanded, so its components show without the user
    // having to expand it.
    EXPECT_TRUE(view->isExpanded(row({"ListingModule", "Listing", "Detail"})));
}

TEST_F(ReportTreeTest, MarksComponentsThatAreHiddenOrLieOffThePage)
{
    placeTwoLabels();
    window->Document()->Change(QStringLiteral("Hide"), [this] {
        component<TppLabel>("Label1")->SetVisible(false);
        component<TppLabel>("Label2")->SetLeft(900000); // far right of any page
    });
    // The kind column marks hidden components and components off the page with different notes, so
    // a user can tell the two cases apart.
    EXPECT_EQ(kindOf({"Shop", "Listing", "Detail", "Label1"}), "TppLabel, hidden");
    EXPECT_EQ(kindOf({"Shop", "Listing", "Detail", "Label2"}), "TppLabel, off the page");
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), (QStringList {"Label1", "Label2"}))
        << "listed all the same";
}

TEST_F(ReportTreeTest, SelectingInTheTreeSelectsOnTheSurfaceAndTheOtherWayRound)
{
    placeTwoLabels();
    // A plain click selects just that row, and the surface follows with only Label2 selected.
    clickRow({"Shop", "Listing", "Detail", "Label2"});
    EXPECT_EQ(surfaceNames(), QStringList {"Label2"});
    // Ctrl+click adds to the selection, so the surface then holds both labels.
    clickRow({"Shop", "Listing", "Detail", "Label1"}, Qt::ControlModifier);
    EXPECT_EQ(surfaceNames(), (QStringList {"Label1", "Label2"}));

    // Clicks on the surface show in the tree: on the band's empty part, then on a label.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, bandArea("Detail").bottomRight() - QPoint(20, 10));
    // The point 20 by 10 pixels in from the band area's bottom right is taken to be empty band.
    // The click clears the surface's selection, and the tree follows.
    EXPECT_TRUE(surfaceNames().isEmpty());
    EXPECT_TRUE(selectedNames().isEmpty());
    // The centre of the label's rectangle on the surface lies on the label, so this click selects
    // it alone.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(component<TppLabel>("Label1")).center());
    EXPECT_EQ(surfaceNames(), QStringList {"Label1"});
    EXPECT_EQ(selectedNames(), QStringList {"Label1"});

    // A band chosen in the tree selects nothing on the surface, stays chosen and shows in the inspector.
    clickRow({"Shop", "Listing", "Header"});
    EXPECT_TRUE(surfaceNames().isEmpty());
    EXPECT_EQ(selectedNames(), QStringList {"Header"});
    // The tree's selection reaches the inspector even when the surface has nothing selected.
    EXPECT_EQ(window->Inspector()->Component(), report()->HeaderBand()) << "the inspector shows the band";
}

TEST_F(ReportTreeTest, RenamingWithF2IsOneStepAndANameHeldElsewhereIsRefusedWithTheReason)
{
    placeTwoLabels();
    QUndoStack *undo = window->Document()->UndoStack();
    // The baseline is taken after the labels are placed, so only the rename and the refused
    // attempts are measured against it.
    const int steps = undo->count();

    renameWithF2({"Shop", "Listing", "Detail", "Label2"}, QStringLiteral("Total"));
    ASSERT_NE(component<TppLabel>("Total"), nullptr);
    // The rename adds exactly one step to the undo stack.
    EXPECT_EQ(undo->count(), steps + 1);
    EXPECT_EQ(undo->undoText(), "Rename Label2 to Total");
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), (QStringList {"Label1", "Total"}));

    // A name another component holds, in another band or among the data components, is refused.
    for (const char *taken : {"label1", "Footer", "OrderPipeline"}) {
        // "label1" differs from Label1 only in case, so names are taken to clash whatever their
        // case. Footer is a band, and OrderPipeline is one of the data components.
        renameWithF2({"Shop", "Listing", "Detail", "Total"}, QLatin1String(taken));
        // The refusal is found by its object name, treeError, among the window's children.
        auto *box = window->findChild<QMessageBox *>(QStringLiteral("treeError"));
        ASSERT_NE(box, nullptr) << taken;
        EXPECT_TRUE(box->text().contains(QStringLiteral("already exists"))) << box->text().toStdString();
        box->close();
        // processEvents lets the box finish closing before the window is activated again.
        QApplication::processEvents();
        window->activateWindow(); // the box had taken the keyboard
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A refused rename leaves the label under its current name.
        EXPECT_NE(component<TppLabel>("Total"), nullptr) << taken;
        EXPECT_EQ(undo->count(), steps + 1) << taken << ": nothing recorded";
    }

    // Because the refused attempts recorded nothing, a single undo takes back the rename to Total.
    undo->undo();
    EXPECT_NE(component<TppLabel>("Label2"), nullptr);
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), (QStringList {"Label1", "Label2"}));
}

TEST_F(ReportTreeTest, FollowsUndoAndRedoWithoutHoldingTheTreeUndoReplaced)
{
    placeTwoLabels();
    QUndoStack *undo = window->Document()->UndoStack();
    // The footer is collapsed before any change, so the test can check that the expanded state
    // survives the tree being rebuilt.
    view->collapse(row({"Shop", "Listing", "Footer"}));
    clickRow({"Shop", "Listing", "Detail", "Label1"});

    // This deletes Label1, which is the selected component after the click above.
    surface()->DeleteSelection();
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), QStringList {"Label2"});
    EXPECT_FALSE(view->isExpanded(row({"Shop", "Listing", "Footer"}))) << "a collapsed band stays collapsed";
    // Even a plain delete must leave no row pointing at a component that no longer exists.
    expectEveryRowLive();

    undo->undo(); // the whole tree is built again from text
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), (QStringList {"Label1", "Label2"}));
    expectEveryRowLive();
    EXPECT_FALSE(view->isExpanded(row({"Shop", "Listing", "Footer"}))) << "a collapsed band stays collapsed";
    // The detail band stays expanded as well, so each band keeps its expanded state through the
    // rebuild.
    EXPECT_TRUE(view->isExpanded(row({"Shop", "Listing", "Detail"})));

    // Redo rebuilds the tree once more, and the rows must again name the live components.
    undo->redo();
    EXPECT_EQ(childNames({"Shop", "Listing", "Detail"}), QStringList {"Label2"});
    expectEveryRowLive();

    // A move replaces the tree but not its shape: the rows stay, their components are the new ones.
    clickRow({"Shop", "Listing", "Detail", "Label2"});
    // The surface is given the focus so that the Right key moves the selected Label2 and is not
    // taken by the tree.
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    // Undoing the move replaces the tree, while the rows and their names stay the same.
    undo->undo();
    expectEveryRowLive();
    // After the tree is replaced, the selection is found again by name and not by the old
    // component objects.
    EXPECT_EQ(selectedNames(), QStringList {"Label2"}) << "the selection is found again by name";
    clickRow({"Shop", "Listing", "Detail", "Label2"});
    // Clicking the row again after the rebuild selects the new Label2 on the surface.
    EXPECT_EQ(surfaceNames(), QStringList {"Label2"});
}
