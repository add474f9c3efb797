// tests/designer/InspectorNamesTest.cpp — what the designer names for the user: enumerations held as
// ordinals shown and chosen by caption, sizes the report could not print refused with the reason, and
// undo steps named after what changed.
#include "Host/core/Exception.h"
#include "tests/designer/DesignerWindowFixture.h"

using namespace ppSystemVariableEnums;
using namespace ppUnitEnums;
using namespace designertest;
using namespace testing_support;

namespace {

// Adds to the designer window fixture three helpers the tests below read after each edit: placing
// a label through the document, the current undo text, and the inspector's error box.
class InspectorNamesTest : public DesignerWindowTest
{
protected:
    // Places a label 30 mm wide and 5 mm high, 1 mm down the detail band, inside one Change named
    // Place, so each call adds one undo step. The label is returned by looking it up by name,
    // since the pointer made inside the lambda does not leave it.
    TppLabel *placeLabel(const char *name, int leftMMThou)
    {
        window->Document()->Change(QStringLiteral("Place"), [&] {
            auto *label = new TppLabel(report()->DetailBand());
            label->SetName(QLatin1String(name));
            label->SetBoundsMMThou(leftMMThou, 1000, 30000, 5000);
        });
        return component<TppLabel>(name);
    }

    QString undoText() const { return window->Document()->UndoStack()->undoText(); }

    // findChild gives nullptr when the inspector is showing no error box with this object name.
    QMessageBox *errorBox() const
    {
        return window->Inspector()->findChild<QMessageBox *>(QStringLiteral("inspectorError"));
    }
};

} // namespace

TEST_F(InspectorNamesTest, UnitsShowAndAreChosenByNameWhileTheTemplateKeepsTheOrdinal)
{
    // Nothing selected: the inspector shows the report, in millimetres.
    surface()->Select({});
    QTreeWidget *tree = window->Inspector()->PropertyTree();
    EXPECT_EQ(findRow(tree, {"Units"})->text(1), "Millimetres");

    // Units must open as a combo box, and its items, in the order checked below, are the captions
    // of every unit offered.
    auto *combo = qobject_cast<QComboBox *>(openInInspector("Units"));
    ASSERT_NE(combo, nullptr) << "Units is a list, not a number to type";
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    EXPECT_EQ(offered,
              (QStringList {"Inches", "Millimetres", "Screen pixels", "Printer pixels",
                            "Thousandths of a millimetre", "Points"}));
    EXPECT_EQ(combo->currentText(), "Millimetres");
    // processEvents lets events still queued from the mouse choice run before the report's Units
    // is read.
    chooseWithMouse(combo, QStringLiteral("Points"));
    QApplication::processEvents();
    EXPECT_EQ(report()->Units(), utPoints);
    EXPECT_EQ(findRow(tree, {"Units"})->text(1), "Points");
    // The document text writes Units as the integer of utPoints, while the tree row shows its
    // caption.
    EXPECT_TRUE(window->Document()->Text().contains(QStringLiteral("Units = %1").arg(int(utPoints))))
        << "templates keep the number";

    // The same change made through the helper, this time from Points to Inches.
    chooseInInspector("Units", QStringLiteral("Inches"));
    EXPECT_EQ(report()->Units(), utInches);

    // An ordinal outside the type, as code may set one, shows as its number.
    report()->SetUnits(42);
    // SetUnits(42) changes the report without going through the inspector, so the tree is reloaded
    // before its row is read.
    window->Inspector()->Reload();
    EXPECT_EQ(findRow(tree, {"Units"})->text(1), "42");
}

TEST_F(InspectorNamesTest, SystemVariableKindsReadAsWhatTheyPrint)
{
    // A variable on the stack, shown alone in the inspector; SetComponent(nullptr) at the end
    // clears it so the inspector keeps no pointer to it once it is destroyed.
    TppSystemVariable variable;
    variable.SetName(QStringLiteral("PageNumbers"));
    TppObjectInspector *inspector = window->Inspector();
    inspector->SetComponent(&variable);
    const struct
    {
        TppVarType kind;
        const char *caption;
    } cases[] = {
        {vtPageSetDesc, "Page N of M"},
        {vtPageNoDesc, "Page N"},
        {vtPageCount, "Page count (M)"},
        {vtDate, "Date"},
        {vtPrintDateTime, "Date and time printed"},
    };
    for (const auto &c : cases) {
        // The kind is set without going through the inspector, so each round reloads the tree
        // before reading the VarType row.
        variable.SetVarType(c.kind);
        inspector->Reload();
        EXPECT_EQ(findRow(inspector->PropertyTree(), {"VarType"})->text(1), c.caption) << c.caption;
        EXPECT_EQ(variable.DesignText(), c.caption) << "the surface shows what the inspector does";
    }

    inspector->OnEdit = nullptr; // this variable belongs to no design
    chooseInInspector("VarType", QStringLiteral("Page N of M"));
    EXPECT_EQ(variable.VarType(), vtPageSetDesc);
    inspector->SetComponent(nullptr);
}

TEST_F(InspectorNamesTest, ASizeTheReportCouldNotPrintIsRefusedWithTheReasonAndRecordsNothing)
{
    TppLabel *label = placeLabel("Label1", 0);
    surface()->Select({label});
    // Counted after the label is placed, so a refused entry must leave this count unchanged.
    const int steps = window->Document()->UndoStack()->count();
    const struct
    {
        const char *property;
        const char *typed;
        const char *reason;
    } cases[] = {
        {"Height", "-5", "a height of -5 mm cannot print"},
        {"Width", "-0.5", "a width of -0.5 mm cannot print"},
        {"Height", "6000", "a height of 6000 mm cannot print"},
    };
    // Each round closes the error box and makes the window active again, so the next entry is
    // typed into the inspector rather than into the box.
    for (const auto &c : cases) {
        typeInInspector(c.property, QLatin1String(c.typed));
        ASSERT_NE(errorBox(), nullptr) << c.typed;
        EXPECT_TRUE(errorBox()->text().contains(QLatin1String(c.reason))) << errorBox()->text().toStdString();
        errorBox()->close();
        QApplication::processEvents();
        window->activateWindow(); // the box had taken the keyboard
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        label = component<TppLabel>("Label1");
        EXPECT_EQ(label->Width(), 30000) << c.typed;
        EXPECT_EQ(label->Height(), 5000) << c.typed;
        EXPECT_EQ(window->Document()->UndoStack()->count(), steps) << c.typed << ": nothing recorded";
    }
}

// Size rules also hold below the inspector. Negative sizes throw, both from setters and from
// reading a template, while a zero height and a negative Left are accepted.
TEST(ComponentSizes, ANegativeSizeIsRefusedByTheSetterAndByTheTemplateReader)
{
    TppDetailBand band;
    band.SetName(QStringLiteral("Detail"));
    EXPECT_THROW(band.SetHeight(-1), Exception);
    EXPECT_NO_THROW(band.SetHeight(0));
    TppLabel label(&band);
    label.SetName(QStringLiteral("Label1"));
    label.SetBoundsMMThou(0, 0, 10000, 5000);
    EXPECT_THROW(label.SetWidth(-1), Exception);
    // A -1 height refuses the whole call, so the 10 width is not applied either, as the two checks
    // below show with 10000 by 5000 kept.
    EXPECT_THROW(label.SetBoundsMMThou(0, 0, 10, -1), Exception);
    EXPECT_EQ(label.Width(), 10000) << "a refused size changes nothing";
    EXPECT_EQ(label.Height(), 5000) << "a refused size changes nothing";
    EXPECT_NO_THROW(label.SetLeft(-1000)) << "a place left of the band is the user's to choose";

    // Height = -5000 thousandths of a millimetre is the -5 mm named in the expected message, after
    // the band's name.
    const QString text
        = QStringLiteral("object Listing: TppReport\n  object Detail: TppDetailBand\n    Height = "
                         "-5000\n  end\nend\n");
    const QString error = errorOf([&] { delete ppReadComponent(text); });
    EXPECT_TRUE(error.contains("Band 'Detail': a height of -5 mm cannot print")) << error.toStdString();
}

// Each edit's undo name is read just after it. A property gives Change Name.Property, and a nested
// font row adds its path. A rename names the old and new names, surface keys give Move or Resize
// under the new name, and a selection of several components is counted.
TEST_F(InspectorNamesTest, UndoStepsAreNamedAfterWhatChanged)
{
    TppLabel *label = placeLabel("Label1", 0);
    // A second label, so that SelectAll below moves two components.
    placeLabel("Label2", 40000);
    label = component<TppLabel>("Label1");
    surface()->Select({label});

    typeInInspector("Caption", QStringLiteral("Total"));
    EXPECT_EQ(undoText(), "Change Label1.Caption");
    QTreeWidget *tree = window->Inspector()->PropertyTree();
    QTreeWidgetItem *size = findRow(tree, {"Font", "Size"});
    ASSERT_NE(size, nullptr);
    tree->scrollToItem(size);
    QApplication::processEvents(); // the expanded font's rows laid out
    // Clicking the value cell opens its line edit. Ctrl+A selects the old size so that typing 14
    // replaces it.
    clickCell(tree, size, 1);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("14"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents(); // the view commits what Return ends on its next turn
    EXPECT_EQ(undoText(), "Change Label1.Font.Size");
    typeInInspector("Name", QStringLiteral("Total"));
    EXPECT_EQ(undoText(), "Rename Label1 to Total");

    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Right);
    EXPECT_EQ(undoText(), "Move Total");
    // Shift with an arrow key resizes rather than moves, and the undo name tells the two apart.
    QTest::keyClick(surface(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(undoText(), "Resize Total");
    surface()->SelectAll();
    QTest::keyClick(surface(), Qt::Key_Left);
    EXPECT_EQ(undoText(), "Move 2 components");
    // The Undo action's text carries the same step name after &Undo.
    EXPECT_EQ(window->Action(QStringLiteral("EditUndo"))->text(), "&Undo Move 2 components");

    // With nothing selected the inspector edits the report itself, so the step is named after
    // Listing.
    surface()->Select({});
    chooseInInspector("Units", QStringLiteral("Inches"));
    EXPECT_EQ(undoText(), "Change Listing.Units");
}
