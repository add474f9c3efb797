// tests/host/PopupMenuTest.cpp — a component's pop-up menu: item order, separators, items that show
// and toggle a boolean property by their name alone, and the real menu the designer shows.
#include "Host/report/PopupMenu.h"
#include "Host/designer/PopupMenuWidget.h"
#include "Host/model/Component.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A component with the kinds of properties an item name can meet.
class TMenuTestComponent : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool ShowMergeFields READ ShowMergeFields WRITE SetShowMergeFields)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Printing READ Printing)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    using TComponent::TComponent;

    // Each getter reads its own field, so a change made through the setter is exactly what the
    // menu sees the next time it reads the property.
    bool ShowMergeFields() const { return FShowMergeFields; }
    void SetShowMergeFields(bool value) { FShowMergeFields = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    // Printing has a getter and no setter, so the property is read-only: its item can show a check
    // mark, but clicking it must leave everything unchanged.
    bool Printing() const { return true; }
    int Columns() const { return FColumns; }
    void SetColumns(int value) { FColumns = value; }

private:
    // The field starts false, so the first toggle sets the property to true and the second sets it
    // back to false.
    bool FShowMergeFields = false;
    bool FVisible = true;
    // Columns is an int, not a bool. A menu item named after it must not toggle it, so the value
    // has to stay 1.
    int FColumns = 1;
};

namespace {

// Gathers the item names in the order the menu keeps them, so a test can check the whole order
// with one list comparison.
QStringList itemNames(const TppPopupMenu &menu)
{
    QStringList names;
    for (const TppMenuItem *item : menu.Items())
        names.append(item->Name());
    return names;
}

// The menu a text component's designer shows: the host's items first, then the component's own.
class PopupMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The items are not added in their final order. Whatever order the tests below expect must
        // therefore come from AddItem sorting by group number and then by name.
        menu.AddItem(91, "z02VandrelProperties", "Properties", 0);
        menu.AddItem(91, "ShowMergeFields", "Show Merge Fields", 0);
        // An item whose caption is "-" counts as a separator, which IsSeparator confirms later.
        menu.AddItem(90, "a01VandrelSeparator", "-", 0);
        menu.AddItem(10, "Visible", "Visible", 0);
        menu.AddItem(10, "BringToFront", "Bring to Front", 0);
    }

    // Members are destroyed in reverse order of declaration, so the bound component is gone before
    // the menu is destroyed.
    TppPopupMenu menu;
    TMenuTestComponent component;
};

} // namespace

// Group 10 sorts first, and within it "BringToFront" comes before "Visible". Next comes the group
// 90 separator, then group 91, where "ShowMergeFields" sorts before "z02VandrelProperties" only
// because case is ignored.
TEST_F(PopupMenu, ItemsStayOrderedByGroupThenNameIgnoringCase)
{
    EXPECT_EQ(itemNames(menu),
              QStringList({"BringToFront", "Visible", "a01VandrelSeparator", "ShowMergeFields",
                           "z02VandrelProperties"}));

    // A case-sensitive order would put "Banana" before "apple".
    menu.AddItem(50, "Banana", "Banana", 0);
    menu.AddItem(50, "apple", "Apple", 0);
    // Group 0 is lower than every other group, so "Zebra" comes first even though its name sorts
    // last.
    menu.AddItem(0, "Zebra", "First group", 0);
    EXPECT_EQ(itemNames(menu),
              QStringList({"Zebra", "BringToFront", "Visible", "apple", "Banana", "a01VandrelSeparator",
                           "ShowMergeFields", "z02VandrelProperties"}));
}

TEST_F(PopupMenu, ANameNamesOneItem)
{
    // The lookup ignores case, so an all-capitals name still finds the item added in mixed case.
    TppMenuItem *properties = menu.ItemByName("Z02VANDRELPROPERTIES");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->Caption(), "Properties");
    EXPECT_EQ(menu.ItemByName("Delete"), nullptr);
    EXPECT_EQ(menu.ItemByName(""), nullptr);

    // Added again: the same item, updated and moved to its new place.
    EXPECT_EQ(menu.AddItem(5, "z02vandrelproperties", "Edit...", 0), properties);
    EXPECT_EQ(properties->Caption(), "Edit...");
    EXPECT_EQ(menu.Items().size(), 5);
    EXPECT_EQ(menu.Items().first(), properties);

    // Unnamed separators are never merged.
    menu.AddItem(10, "", "-", 0);
    menu.AddItem(10, "", "-", 0);
    EXPECT_EQ(menu.Items().size(), 7);
}

TEST_F(PopupMenu, BoolPropertyItemShowsAndTogglesThePropertyByItself)
{
    TppMenuItem *showMergeFields = menu.ItemByName("ShowMergeFields");
    EXPECT_FALSE(menu.Click("ShowMergeFields")) << "no component bound yet";

    menu.BindComponent(&component);
    EXPECT_FALSE(showMergeFields->Checked());
    // Click finds the item by name and, since no handler is set, flips the bound component's
    // boolean property of that name.
    EXPECT_TRUE(menu.Click("ShowMergeFields"));
    EXPECT_TRUE(component.ShowMergeFields());
    EXPECT_TRUE(showMergeFields->Checked());
    EXPECT_TRUE(menu.Click("showmergefields"));
    EXPECT_FALSE(component.ShowMergeFields());

    // The check mark follows the property however it changes.
    component.SetShowMergeFields(true);
    EXPECT_TRUE(showMergeFields->Checked());
    // Setting the check mark writes through to the property, so the item and the component cannot
    // disagree.
    showMergeFields->SetChecked(false);
    EXPECT_FALSE(component.ShowMergeFields());
}

TEST_F(PopupMenu, ClickRunsTheHandlerInsteadOfTheToggle)
{
    menu.BindComponent(&component);
    QObject *sender = nullptr;
    // The handler receives the item itself as its sender. Because a handler is set, Click runs it
    // instead of toggling Visible.
    menu.ItemByName("Visible")->OnClick = [&sender](QObject *s) { sender = s; };

    EXPECT_TRUE(menu.Click("Visible"));
    EXPECT_EQ(sender, menu.ItemByName("Visible"));
    EXPECT_TRUE(component.Visible()) << "the handler decides, the menu does not toggle";
}

TEST_F(PopupMenu, ItemsThatCannotBeClickedDoNothing)
{
    menu.BindComponent(&component);
    int clicks = 0;
    menu.ItemByName("a01VandrelSeparator")->OnClick = [&clicks](QObject *) { ++clicks; };
    menu.ItemByName("BringToFront")->OnClick = [&clicks](QObject *) { ++clicks; };
    // A disabled item runs no handler, even though one is set.
    menu.ItemByName("BringToFront")->SetEnabled(false);
    menu.AddItem(20, "Printing", "Printing", 0); // a read-only property
    menu.AddItem(20, "Columns", "Columns", 0); // not a boolean

    EXPECT_TRUE(menu.ItemByName("a01VandrelSeparator")->IsSeparator());
    // All five calls return false: a separator, a disabled item, a read-only property, a
    // non-boolean property, and a name no item has.
    for (const char *name : {"a01VandrelSeparator", "BringToFront", "Printing", "Columns", "NoSuchItem"})
        EXPECT_FALSE(menu.Click(name)) << name;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(component.Columns(), 1);
    EXPECT_TRUE(menu.ItemByName("Printing")->Checked()) << "a read-only property still shows";
}

TEST_F(PopupMenu, FreedComponentIsForgotten)
{
    // The component is created with new, so it can be deleted while the menu is still bound to it.
    auto *shortLived = new TMenuTestComponent;
    menu.BindComponent(shortLived);
    shortLived->SetShowMergeFields(true);
    EXPECT_TRUE(menu.ItemByName("ShowMergeFields")->Checked());
    delete shortLived;

    // Once the component is deleted, the menu reports no component, shows no check mark and
    // refuses clicks.
    EXPECT_EQ(menu.Component(), nullptr);
    EXPECT_FALSE(menu.ItemByName("ShowMergeFields")->Checked());
    EXPECT_FALSE(menu.Click("ShowMergeFields"));
}

TEST_F(PopupMenu, BuildsTheMenuTheDesignerShows)
{
    ensureGuiTestApplication();
    menu.BindComponent(&component);
    component.SetShowMergeFields(true);
    int propertiesClicks = 0;
    menu.ItemByName("z02VandrelProperties")->OnClick = [&propertiesClicks](QObject *) { ++propertiesClicks; };
    menu.ItemByName("BringToFront")->SetEnabled(false);
    // The shortcut is passed as the combined int of the modifier and the key; the built action
    // turns it back into a QKeySequence.
    menu.AddItem(20, "Delete", "Delete", (Qt::CTRL | Qt::Key_Delete).toCombined());

    QWidget parent;
    // The QMenu is given the widget as its Qt parent, so the parent owns it and deletes it when
    // the parent goes out of scope.
    QMenu *shown = ppBuildPopupMenu(menu, &parent);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), &parent);

    const QList<QAction *> actions = shown->actions();
    // Six actions: the five items from SetUp plus Delete, in sorted order, with the separator as
    // its own action.
    ASSERT_EQ(actions.size(), 6);
    const struct
    {
        const char *text;
        bool separator;
        bool enabled;
        bool checkable;
        bool checked;
    } expected[] = {
        {"Bring to Front", false, false, false, false}, {"Visible", false, true, true, true},
        {"Delete", false, true, false, false},          {"", true, true, false, false},
        {"Show Merge Fields", false, true, true, true}, {"Properties", false, true, false, false},
    };
    for (int i = 0; i < actions.size(); ++i) {
        const auto &e = expected[i];
        EXPECT_EQ(actions[i]->text(), e.text) << i;
        EXPECT_EQ(actions[i]->isSeparator(), e.separator) << i;
        EXPECT_EQ(actions[i]->isEnabled(), e.enabled) << i;
        EXPECT_EQ(actions[i]->isCheckable(), e.checkable) << i;
        EXPECT_EQ(actions[i]->isChecked(), e.checked) << i;
    }
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // Choosing an action is a click on its item.
    actions[4]->trigger();
    EXPECT_FALSE(component.ShowMergeFields());
    actions[5]->trigger();
    EXPECT_EQ(propertiesClicks, 1);
}

TEST_F(PopupMenu, TheShownMenuAnswersTheMouseAndTheKeyboard)
{
    ensureGuiTestApplication();
    menu.BindComponent(&component);
    int propertiesClicks = 0;
    menu.ItemByName("z02VandrelProperties")->OnClick = [&propertiesClicks](QObject *) { ++propertiesClicks; };

    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    QMenu *shown = ppBuildPopupMenu(menu, &parent);
    shown->popup(parent.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    testing_support::saveScreenshot(shown, "popup-menu");

    // A click on "Show Merge Fields" ticks the property and closes the menu.
    const QList<QAction *> actions = shown->actions();
    // Without the Delete item the order is Bring to Front, Visible, the separator, Show Merge
    // Fields and Properties, so index 3 is Show Merge Fields.
    QAction *showMergeFields = actions.at(3);
    ASSERT_EQ(showMergeFields->text(), QStringLiteral("Show Merge Fields"));
    // actionGeometry gives the action's rectangle in the menu's own coordinates, which is what
    // mouseClick on the menu expects.
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(showMergeFields).center());
    EXPECT_TRUE(component.ShowMergeFields());
    EXPECT_FALSE(shown->isVisible());

    // From the keyboard: the last item is one Up from the top, and Return chooses it.
    QMenu *again = ppBuildPopupMenu(menu, &parent);
    again->popup(parent.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    // No action is active yet, so Up wraps around to the last action, Properties.
    QTest::keyClick(again, Qt::Key_Up);
    ASSERT_EQ(again->activeAction(), again->actions().constLast());
    QTest::keyClick(again, Qt::Key_Return);
    EXPECT_EQ(propertiesClicks, 1);
    // The earlier mouse click left ShowMergeFields true. Return chose only Properties, so the
    // property did not toggle again.
    EXPECT_TRUE(component.ShowMergeFields()) << "only the chosen item ran";
}

#include "PopupMenuTest.moc"
