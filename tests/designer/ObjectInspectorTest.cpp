// tests/designer/ObjectInspectorTest.cpp — the object inspector driven with the mouse and the keyboard
// on real components: what each row shows, what each editor writes into the component, edits through
// OnEdit, values a setter refuses, and components that change or go away behind its back.
#include "Host/designer/ObjectInspector.h"
#include "Host/core/Exception.h"
#include "Host/designer/StringListDialog.h"
#include "Host/model/ClassRegistry.h"
#include "tests/designer/InspectorTestSupport.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/Screenshots.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace TppFieldEnums;
using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace ppUnitEnums;
using namespace designertest;
using testing_support::saveScreenshot;

// A component whose state cannot always be read: its getter raises as host getters do.
class TUnreadableComponent : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int RecordCount READ RecordCount)
    Q_PROPERTY(bool Ready READ Ready WRITE SetReady)

public:
    using TComponent::TComponent;
    // Every read raises, so whatever reads this property has to catch the exception; the last test
    // expects the message to show as the row's text while the Ready row stays usable.
    int RecordCount() const { throw Exception(QStringLiteral("The data is not open")); }
    bool Ready() const { return FReady; }
    void SetReady(bool ready) { FReady = ready; }

private:
    // Starts false, so the first click on the Ready check box in the last test turns it true.
    bool FReady = false;
};

namespace {

// Each test gets a fresh ListingModule and an inspector showing its label, with the window active
// before any key or click is sent. The members are destroyed in reverse order of declaration, so
// the inspector always goes before the module whose components it shows.
class ObjectInspector : public ::testing::Test
{
protected:
    // The root is set before the component; it fixes which components the reference lists, such as
    // DataPipeline and ShiftRelativeTo, can offer.
    void SetUp() override
    {
        ensureGuiTestApplication();
        inspector = std::make_unique<TppObjectInspector>();
        // The tall window keeps most rows in view; clickCheckBox still scrolls its row into view
        // before it works out where to click.
        inspector->resize(420, 900);
        inspector->SetRoot(data.module.get());
        inspector->SetComponent(data.label);
        inspector->show();
        inspector->activateWindow();
        // Key clicks go to whichever widget has the focus, and openEditor reads
        // QApplication::focusWidget, so a window that never becomes active stops the test here
        // instead of sending input nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
        // A non-owning pointer into the inspector. It dangles once ClosesWithADialogStillOpen
        // resets the inspector, and that test does not touch it afterwards.
        tree = inspector->PropertyTree();
    }

    void TearDown() override
    {
        // An error box left open by a test would only hide the next one's.
        if (inspector) {
            // Every message box under the inspector is closed, not only visible ones named
            // inspectorError. The null check is there because ClosesWithADialogStillOpen destroys
            // the inspector before TearDown runs.
            for (QMessageBox *box : inspector->findChildren<QMessageBox *>())
                box->close();
        }
    }

    QTreeWidgetItem *row(const QStringList &path)
    {
        // This is a non-fatal EXPECT because gtest's ASSERT macros can only be used in functions
        // returning void. The test carries on and callers must check for nullptr themselves.
        QTreeWidgetItem *item = findRow(tree, path);
        EXPECT_NE(item, nullptr) << path.join('.').toStdString();
        return item;
    }
    // Returns the text of column 1, or an empty string when the row is missing. An expected value
    // of "" can then match, but row has already recorded the failure.
    QString shown(const QStringList &path)
    {
        QTreeWidgetItem *item = row(path);
        return item ? item->text(1) : QString();
    }

    // Opens a row's sub-rows the way a user does: select its name, press "+".
    void expand(const QStringList &path)
    {
        QTreeWidgetItem *item = row(path);
        ASSERT_NE(item, nullptr);
        // Selecting the name cell first makes the row current, so the "+" key expands that row and
        // no other.
        clickCell(tree, item, 0);
        QTest::keyClick(tree, Qt::Key_Plus);
        ASSERT_TRUE(item->isExpanded());
    }

    // Clicks the value cell; the editor that opens has the focus (the tree when none opens).
    QWidget *openEditor(const QStringList &path)
    {
        QTreeWidgetItem *item = row(path);
        if (!item)
            return nullptr;
        // A click on the value cell opens whatever editor the row has. When there is none, the
        // focus stays on the tree itself, which ReadOnlyPropertiesShowButDoNotEdit depends on.
        clickCell(tree, item, 1);
        return QApplication::focusWidget();
    }

    // Types text over the value of a row and presses Return.
    void type(const QStringList &path, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(openEditor(path));
        ASSERT_NE(edit, nullptr) << path.join('.').toStdString();
        // Select-all then Delete clears the old value, so the typed text replaces it instead of
        // being inserted. With an empty text, Return commits an empty field.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents(); // the view commits what Return ends on its next turn
    }

    // Picks a value in a row's list with the arrow keys, and Return.
    void choose(const QStringList &path, const QString &choice)
    {
        auto *combo = qobject_cast<QComboBox *>(openEditor(path));
        ASSERT_NE(combo, nullptr) << path.join('.').toStdString();
        // findText needs an exact match, so "" finds the blank first entry that reference lists
        // offer.
        const int target = combo->findText(choice);
        ASSERT_GE(target, 0) << choice.toStdString();
        // Each key press moves the current entry one step toward the target. For example, from
        // entry 0 to entry 2 takes two Down presses, and a combo already on the target gets no
        // arrow key at all.
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The check box of a boolean row, where the style draws it.
    void clickCheckBox(const QStringList &path)
    {
        QTreeWidgetItem *item = row(path);
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        // The style option describes the value cell with a check indicator and display text, as
        // the view paints it. The style then places the indicator inside that cell, and the click
        // lands on its centre. A click elsewhere in the cell does not toggle the value.
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        const QRect rowRect = tree->visualItemRect(item);
        option.rect = QRect(tree->header()->sectionViewportPosition(1), rowRect.top(),
                            tree->header()->sectionSize(1), rowRect.height());
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }

    // The error box on show; nullptr when none is.
    QMessageBox *errorBox() const
    {
        // Only boxes with this object name that are visible count. A box that has been closed but
        // not yet deleted is skipped, so the check right after closing sees nullptr.
        for (QMessageBox *box : inspector->findChildren<QMessageBox *>(QStringLiteral("inspectorError")))
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Closes the error box as its OK button does; the inspector's window is active again.
    void closeErrorBox()
    {
        QMessageBox *box = errorBox();
        ASSERT_NE(box, nullptr);
        // Return presses the box's default button. Activation is then given back to the inspector,
        // because key clicks in the rest of the test need its window to be active.
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(errorBox(), nullptr);
        inspector->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    }

    // Declared first, so it is built before the inspector that SetUp points at it.
    ListingModule data;
    std::unique_ptr<TppObjectInspector> inspector;
    QTreeWidget *tree = nullptr;
};

} // namespace

// The Name row always comes first and the rest are sorted case-insensitively; that is why the sort
// skips the first entry. The objectName property that every QObject inherits is never listed.
TEST_F(ObjectInspector, ShowsPublishedPropertiesByNameWithSubObjectsToExpand)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names.append(tree->topLevelItem(i)->text(0));
    EXPECT_EQ(names.first(), "Name");
    EXPECT_TRUE(names.contains("Caption"));
    EXPECT_TRUE(names.contains("Font"));
    EXPECT_FALSE(names.contains("DataPipeline")) << "a label does not publish it";
    EXPECT_FALSE(names.contains("objectName"));
    QStringList sorted = names.mid(1);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names.mid(1), sorted);

    // The expected text of each row for the module's label. Left and Width are shown in
    // millimetres, while the same Left is stored in thousandths (10000, as a later test checks).
    // Font shows a summary, and its Style an empty set "[]" whose members are boolean rows.
    const struct
    {
        QStringList path;
        const char *text;
    } rows[] = {
        {{"Name"}, "Title"},
        {{"Caption"}, "Customers"},
        {{"Left"}, "10"}, // millimetres, the report's unit
        {{"Width"}, "40"},
        {{"Visible"}, "True"},
        {{"Alignment"}, "taLeftJustify"},
        {{"Color"}, "clWhite"},
        {{"Font"}, "(TFont) Arial, 10 pt"},
        {{"Font", "Size"}, "10"},
        {{"Font", "Color"}, "clBlack"},
        {{"Font", "Style"}, "[]"},
        {{"Font", "Style", "fsBold"}, "False"},
        {{"ShiftRelativeTo"}, ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(shown(r.path), r.text) << r.path.join('.').toStdString();
}

TEST_F(ObjectInspector, EveryRegisteredClassShowsEachPublishedProperty)
{
    // Serves as the owner passed to each created object. SetComponent(nullptr) at the end of each
    // pass runs before the unique_ptr deletes the object.
    TComponent owner;
    const QStringList classNames = ppRegisteredClassNames();
    ASSERT_GT(classNames.size(), 20);
    for (const QString &className : classNames) {
        std::unique_ptr<TPersistent> object(ppCreateObject(className, &owner));
        ASSERT_NE(object, nullptr) << className.toStdString();
        inspector->SetComponent(object.get());
        const QMetaObject *meta = object->metaObject();
        // propertyCount includes inherited properties, so subtracting TPersistent's own count
        // leaves those declared by the class and its ancestors below TPersistent. For example, 15
        // against TPersistent's 1 gives 14 rows, plus the Name row when the object is a
        // TComponent.
        const int published = meta->propertyCount() - TPersistent::staticMetaObject.propertyCount();
        const int nameRow = qobject_cast<TComponent *>(object.get()) ? 1 : 0;
        EXPECT_EQ(tree->topLevelItemCount(), published + nameRow) << className.toStdString();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = tree->topLevelItem(i);
            // A row whose name is no Qt property of the class is the Name row that the inspector
            // adds for components, so it is skipped.
            const int index = meta->indexOfProperty(item->text(0).toLatin1().constData());
            if (index < 0)
                continue; // the Name row
            const QMetaProperty property = meta->property(index);
            // Booleans show their state; a read-only value never edits (a font edits in place, through
            // its dialog, however it is published).
            const bool inPlace = property.metaType().flags().testFlag(QMetaType::PointerToQObject);
            if (property.metaType().id() == QMetaType::Bool) {
                EXPECT_EQ(item->checkState(1) == Qt::Checked, property.read(object.get()).toBool())
                    << className.toStdString() << "." << property.name();
            }
            if (!property.isWritable() && !inPlace) {
                EXPECT_FALSE(item->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
                    << className.toStdString() << "." << property.name();
            }
        }
        inspector->SetComponent(nullptr);
    }
}

// Each typed value is read in the report's unit and stored in thousandths of a millimetre. For
// example, 12.5 mm gives 12500, 1 inch gives 25400, half an inch gives 12700, 3333 thousandths
// stay 3333, and 72 points are one inch, so 25400.
TEST_F(ObjectInspector, LengthsAreTypedInTheReportUnitAndStoredInThousandths)
{
    const struct
    {
        TppUnitType unit;
        const char *typed;
        int storedMMThou;
        const char *shownAfter;
    } cases[] = {
        {utMillimeters, "12.5", 12500, "12.5"}, {utInches, "1", 25400, "1"},
        {utInches, "0.5", 12700, "0.5"},        {utMMThousandths, "3333", 3333, "3333"},
        {utPoints, "72", 25400, "72"},
    };
    for (const auto &c : cases) {
        data.report->SetUnits(c.unit);
        // Reload after the unit change makes the grid show and read values in the new unit before
        // anything is typed.
        inspector->Reload();
        type({"Left"}, QString::fromLatin1(c.typed));
        EXPECT_EQ(data.label->Left(), c.storedMMThou) << c.typed;
        EXPECT_EQ(shown({"Left"}), c.shownAfter) << c.typed;
    }

    // The same stored length shows in whatever unit the report has now.
    data.report->SetUnits(utMillimeters);
    inspector->Reload();
    // The last case stored 25400, which reads as 25.4 in millimetres. Height was never typed here,
    // so it shows the module's own value converted the same way.
    EXPECT_EQ(shown({"Left"}), "25.4");
    EXPECT_EQ(shown({"Height"}), "5");

    // A band's height and the printer setup's margins are lengths as well; the band's column count is not.
    inspector->SetComponent(data.band);
    // A band height of 20 mm is stored as 20000, while Columns is a plain count and stores exactly
    // what was typed. MarginLeft lives on the PrinterSetup sub-object, so its row only exists once
    // PrinterSetup is expanded.
    type({"Height"}, "20");
    EXPECT_EQ(data.band->Height(), 20000);
    type({"Columns"}, "3");
    EXPECT_EQ(data.band->Columns(), 3);
    inspector->SetComponent(data.report);
    expand({"PrinterSetup"});
    type({"PrinterSetup", "MarginLeft"}, "15");
    EXPECT_EQ(data.report->PrinterSetup()->MarginLeft(), 15000);
}

TEST_F(ObjectInspector, TextThatIsNoNumberIsRefusedAndShown)
{
    // Letters, two separators, an empty field and an eleven-digit number are each refused with the
    // same message. Left keeps the module's 10000, shown as 10.
    for (const char *typed : {"abc", "12,5,1", "", "99999999999"}) {
        type({"Left"}, QString::fromLatin1(typed));
        EXPECT_EQ(data.label->Left(), 10000) << typed;
        EXPECT_EQ(shown({"Left"}), "10") << typed;
        QMessageBox *box = errorBox();
        ASSERT_NE(box, nullptr) << typed;
        EXPECT_TRUE(box->text().contains("not a valid length")) << box->text().toStdString();
        // Closed before the next attempt; otherwise the keys typed next would go to the box and
        // not to the inspector.
        closeErrorBox();
    }
}

TEST_F(ObjectInspector, EnumerationValueIsChosenFromItsList)
{
    auto *combo = qobject_cast<QComboBox *>(openEditor({"Alignment"}));
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // Entries appear in this order. Escape then closes the list without choosing anything.
    EXPECT_EQ(offered, QStringList({"taLeftJustify", "taRightJustify", "taCenter"}));
    QTest::keyClick(combo, Qt::Key_Escape);

    choose({"Alignment"}, "taCenter");
    // After the edit the grid reads the other rows again, which is why the TextAlignment row shows
    // what the Alignment setter set alongside it.
    EXPECT_EQ(data.label->Alignment(), taCenter);
    // The setter keeps TextAlignment in step, and the grid shows that too.
    EXPECT_EQ(shown({"TextAlignment"}), "taCentered");
    EXPECT_EQ(data.label->TextAlignment(), taCentered);
}

TEST_F(ObjectInspector, BooleansToggleWithTheMouseAndTheSpaceBar)
{
    // Visible starts as True, so this first click on the box turns it off.
    clickCheckBox({"Visible"});
    EXPECT_FALSE(data.label->Visible());
    EXPECT_EQ(row({"Visible"})->checkState(1), Qt::Unchecked);

    // A click beside the box makes the row current without toggling it; the space bar toggles.
    clickCell(tree, row({"Visible"}), 1);
    EXPECT_FALSE(data.label->Visible());
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(data.label->Visible());
    EXPECT_EQ(shown({"Visible"}), "True");
}

TEST_F(ObjectInspector, FontSizeStyleAndColourChangeThroughTheirRows)
{
    // Each committed edit emits one signal carrying the edited component and the dotted path of
    // the property. For a sub-object row that component is the label that owns the font, not the
    // font itself.
    QSignalSpy changed(inspector.get(), &TppObjectInspector::PropertyChanged);
    expand({"Font"});
    type({"Font", "Size"}, "14");
    EXPECT_EQ(data.label->Font()->Size(), 14);
    EXPECT_EQ(shown({"Font"}), "(TFont) Arial, 14 pt");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<TPersistent *>(), data.label);
    EXPECT_EQ(changed[0][1].toString(), "Font.Size");

    expand({"Font", "Style"});
    // Each click toggles one member of the set. The row then lists the members in set order,
    // separated by a comma with no space.
    clickCheckBox({"Font", "Style", "fsBold"});
    clickCheckBox({"Font", "Style", "fsItalic"});
    EXPECT_EQ(data.label->Font()->Style(), TFontStyles(fsBold | fsItalic));
    EXPECT_EQ(shown({"Font", "Style"}), "[fsBold,fsItalic]");
    EXPECT_EQ(changed.last()[1].toString(), "Font.Style");

    choose({"Font", "Color"}, "clRed");
    EXPECT_EQ(data.label->Font()->Color(), clRed);

    // A colour list is also typed into: a name or $00BBGGRR.
    auto *combo = qobject_cast<QComboBox *>(openEditor({"Color"}));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo->lineEdit(), "$00336699");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(data.label->Color(), 0x336699);
    EXPECT_EQ(shown({"Color"}), "$00336699");
}

TEST_F(ObjectInspector, FontAndCustomColourComeFromTheirDialogs)
{
    ASSERT_NE(openEditor({"Font"}), nullptr);
    // The "..." button is a child of the viewport, created with the editor that openEditor just
    // opened.
    auto *button = tree->viewport()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    auto *fontDialog = inspector->findChild<QFontDialog *>();
    ASSERT_NE(fontDialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fontDialog));
    EXPECT_EQ(fontDialog->currentFont().pointSize(), 10) << "the dialog starts from the component's font";
    QFont chosen(QStringLiteral("DejaVu Serif"), 16);
    chosen.setItalic(true);
    fontDialog->setCurrentFont(chosen);
    // The family is read back from the dialog, because the dialog can report a different family
    // from the one requested, and that reported family is what the component should receive.
    const QString family = fontDialog->currentFont().family();
    QTest::mouseClick(fontDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(data.label->Font()->Name(), family);
    EXPECT_EQ(data.label->Font()->Size(), 16);
    EXPECT_EQ(data.label->Font()->Style(), TFontStyles(fsItalic));
    EXPECT_EQ(shown({"Font"}), QStringLiteral("(TFont) %1, 16 pt").arg(family));

    // The colour list's last entry opens the colour dialog.
    inspector->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    choose({"Color"}, "Custom...");
    auto *colorDialog = inspector->findChild<QColorDialog *>();
    ASSERT_NE(colorDialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(colorDialog));
    // Red 0x11, green 0x22 and blue 0x33 are stored in $00BBGGRR order, which gives 0x332211.
    colorDialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
    QTest::mouseClick(colorDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(data.label->Color(), 0x332211) << "stored as $00BBGGRR";
    EXPECT_EQ(shown({"Color"}), "$00332211");
}

TEST_F(ObjectInspector, StringListIsEditedInItsDialog)
{
    inspector->SetComponent(data.memo);
    QWidget *editor = openEditor({"Lines"});
    ASSERT_NE(editor, nullptr);
    auto *button = tree->viewport()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    // The dialog is a child of the inspector, so findChild finds it, and its lifetime ends with
    // the inspector's (see ClosesWithADialogStillOpen).
    auto *dialog = inspector->findChild<TppStringListDialog *>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_NE(memo, nullptr);
    QTest::keyClicks(memo, "First line");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Second line");
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("Buttons"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);

    EXPECT_EQ(data.memo->Lines(), QStringList({"First line", "Second line"}));
    // Two lines of text become two list entries, and the row shows only their count.
    EXPECT_EQ(shown({"Lines"}), "(2 lines)");

    // Cancel leaves the lines alone.
    openEditor({"Lines"});
    button = tree->viewport()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    dialog = inspector->findChild<TppStringListDialog *>();
    ASSERT_NE(dialog, nullptr);
    // A reopened dialog starts from the component's current lines. Text typed into it and then
    // cancelled never reaches the memo.
    EXPECT_EQ(dialog->Lines(), QStringList({"First line", "Second line"}));
    QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo")), "more");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    EXPECT_EQ(data.memo->Lines(), QStringList({"First line", "Second line"}));
}

TEST_F(ObjectInspector, PipelineReferenceIsChosenAmongThePipelinesUnderTheRoot)
{
    inspector->SetComponent(data.dbText);
    EXPECT_EQ(shown({"DataPipeline"}), "Customers");
    auto *combo = qobject_cast<QComboBox *>(openEditor({"DataPipeline"}));
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // The blank first entry stands for no pipeline, followed by the pipelines found under the
    // root.
    EXPECT_EQ(offered, QStringList({"", "Customers", "Orders"}));
    QTest::keyClick(combo, Qt::Key_Escape);

    choose({"DataPipeline"}, "Orders");
    EXPECT_EQ(data.dbText->DataPipeline(), data.orders);
    // Choosing the blank entry clears the reference to nullptr, and the row goes blank too.
    choose({"DataPipeline"}, "");
    EXPECT_EQ(data.dbText->DataPipeline(), nullptr);
    EXPECT_EQ(shown({"DataPipeline"}), "");

    // A reference to a component offers the components of that class, never the component itself.
    combo = qobject_cast<QComboBox *>(openEditor({"ShiftRelativeTo"}));
    ASSERT_NE(combo, nullptr);
    offered.clear();
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    EXPECT_EQ(offered, QStringList({"", "Title", "Notes"}));
    QTest::keyClick(combo, Qt::Key_Escape);
}

TEST_F(ObjectInspector, RefusedValueKeepsThePropertyAndShowsTheError)
{
    // The setter's own check: a name must be an identifier no sibling has.
    for (const char *name : {"1abc", "CustomerName", "two words"}) {
        type({"Name"}, QString::fromLatin1(name));
        EXPECT_EQ(data.label->Name(), "Title") << name;
        EXPECT_EQ(shown({"Name"}), "Title") << name;
        QMessageBox *box = errorBox();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_FALSE(box->text().isEmpty());
        closeErrorBox();
    }

    // A published setter that raises: a component that would shift relative to itself through another.
    data.dbText->SetShiftRelativeTo(data.label);
    QSignalSpy changed(inspector.get(), &TppObjectInspector::PropertyChanged);
    choose({"ShiftRelativeTo"}, "CustomerName");
    EXPECT_EQ(data.label->ShiftRelativeTo(), nullptr);
    EXPECT_EQ(shown({"ShiftRelativeTo"}), "");
    ASSERT_NE(errorBox(), nullptr);
    EXPECT_TRUE(errorBox()->text().contains("shift")) << errorBox()->text().toStdString();
    closeErrorBox();
    EXPECT_EQ(changed.count(), 0);

    // A valid rename after the refusals still works, so the refused edits left the inspector
    // usable.
    type({"Name"}, "Heading");
    EXPECT_EQ(data.label->Name(), "Heading");
}

TEST_F(ObjectInspector, EditsGoThroughOnEditWhichCallsApply)
{
    QString description;
    std::function<void()> pending;
    // Once OnEdit is set, the inspector passes it a description and an apply function instead of
    // writing the value itself. Nothing changes until apply runs.
    inspector->OnEdit = [&](const QString &text, const std::function<void()> &apply) {
        description = text;
        pending = apply;
    };
    expand({"Font"});
    type({"Font", "Size"}, "18");
    EXPECT_EQ(description, "Change Title.Font.Size");
    EXPECT_EQ(data.label->Font()->Size(), 10) << "the designer decides when apply runs";
    ASSERT_TRUE(pending);
    pending();
    EXPECT_EQ(data.label->Font()->Size(), 18);

    // A wrapper that calls apply sees the setter's exception pass through it, and records nothing.
    int recorded = 0;
    bool sawException = false;
    // The wrapper rethrows, so the setter's exception travels back through OnEdit to the
    // inspector, which shows the error box that closeErrorBox below expects. The counter only
    // rises when apply returns normally.
    inspector->OnEdit = [&](const QString &text, const std::function<void()> &apply) {
        description = text;
        try {
            apply();
        } catch (...) {
            sawException = true;
            throw;
        }
        ++recorded;
    };
    type({"Name"}, "9lives");
    EXPECT_TRUE(sawException);
    EXPECT_EQ(recorded, 0);
    EXPECT_EQ(description, "Rename Title to 9lives");
    closeErrorBox();
    type({"Caption"}, "Our customers");
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(data.label->Caption(), "Our customers");

    // Entering the value a property already has is no edit.
    type({"Caption"}, "Our customers");
    EXPECT_EQ(recorded, 1);
}

TEST_F(ObjectInspector, ReloadShowsWhatChangedBehindItsBack)
{
    // These setters bypass the inspector, so the grid keeps the old text until Reload reads the
    // component again. The Font.Size row is found without expanding Font, and 50000 thousandths
    // read as 50 mm.
    data.label->SetCaption(QStringLiteral("Renamed elsewhere"));
    data.label->SetLeft(50000);
    data.label->Font()->SetSize(22);
    EXPECT_EQ(shown({"Caption"}), "Customers");
    inspector->Reload();
    EXPECT_EQ(shown({"Caption"}), "Renamed elsewhere");
    EXPECT_EQ(shown({"Left"}), "50");
    EXPECT_EQ(shown({"Font", "Size"}), "22");
}

TEST_F(ObjectInspector, ReadOnlyPropertiesShowButDoNotEdit)
{
    inspector->SetComponent(data.report);
    EXPECT_EQ(shown({"Version"}), QStringLiteral("1.0")); // a template sets it; the designer only shows it
    // No editor opens on a read-only row, so the focus stays on the tree.
    QWidget *focus = openEditor({"Version"});
    EXPECT_EQ(focus, tree) << "no editor opens";
    EXPECT_FALSE(row({"Version"})->flags().testFlag(Qt::ItemIsEditable));
}

TEST_F(ObjectInspector, NoComponentAndAFreedComponentShowNothing)
{
    inspector->SetComponent(nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(inspector->Component(), nullptr);
    // Reloading with no component must leave the grid empty and not fail.
    inspector->Reload();

    // Freed while its Left is being typed: the editor goes with the rows, nothing is written.
    inspector->SetComponent(data.label);
    auto *edit = qobject_cast<QLineEdit *>(openEditor({"Left"}));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "5");
    // The inspector notices the deletion without being told: its component becomes nullptr and its
    // rows, together with the open editor, go away. Setting data.label to nullptr keeps later code
    // from touching the freed label.
    delete data.label;
    data.label = nullptr;
    EXPECT_EQ(inspector->Component(), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // Lets any deferred deletion of the editor run. The typed "5" must not be written anywhere as
    // that happens.
    QApplication::processEvents();
    inspector->Reload();
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    // A font shown on its own goes when its component goes.
    inspector->SetComponent(data.dbText->Font());
    EXPECT_GT(tree->topLevelItemCount(), 0);
    // A font inspected on its own has no component Name row, so the "Name" row here is the font's
    // own property.
    EXPECT_EQ(findRow(tree, {"Name"})->text(1), "Arial") << "a font's Name is its own property";
    // Deleting the data text also frees its font, and the inspector empties its grid for the font
    // it was showing.
    delete data.dbText;
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(ObjectInspector, ShowsADataTextForTheScreenshot)
{
    inspector->SetComponent(data.dbText);
    expand({"Font"});
    clickCell(tree, row({"DataField"}), 0);
    QApplication::processEvents();
    EXPECT_EQ(shown({"DataPipeline"}), "Customers");
    EXPECT_EQ(shown({"DataField"}), "Name");
    EXPECT_EQ(shown({"Font", "Name"}), "Arial");

    // What the grid paints: the names, and values in dark text on light rows.
    const QImage image = inspector->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Samples every second pixel in both directions, a quarter of the image, and counts grey
    // levels below 96 as dark. More than 200 dark samples means names and values were actually
    // painted.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 96;
    EXPECT_GT(dark, 200);
    saveScreenshot(inspector.get(), "inspector");
}

TEST_F(ObjectInspector, ClosesWithADialogStillOpen)
{
    inspector->SetComponent(data.memo);
    ASSERT_NE(openEditor({"Lines"}), nullptr);
    auto *button = tree->viewport()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // A QPointer becomes null when the dialog is destroyed, so the check after the reset can tell
    // that the dialog went with the inspector.
    QPointer<TppStringListDialog> dialog = inspector->findChild<TppStringListDialog *>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo")), "never applied");

    // Destroys the inspector while the dialog is still open. The text typed into it is never
    // applied, and the memo keeps its empty lines.
    inspector.reset();
    EXPECT_TRUE(dialog.isNull()) << "the dialog goes with the inspector";
    EXPECT_TRUE(data.memo->Lines().isEmpty());
}

TEST_F(ObjectInspector, AGetterThatRaisesShowsItsMessageInItsRow)
{
    TUnreadableComponent unreadable;
    // The RecordCount row shows the getter's exception message instead of a value. The Ready row
    // is still edited normally, and it keeps that message on every later read.
    inspector->SetComponent(&unreadable);
    EXPECT_EQ(shown({"RecordCount"}), "The data is not open");
    clickCheckBox({"Ready"});
    EXPECT_TRUE(unreadable.Ready()) << "the other rows still work";
    EXPECT_EQ(shown({"RecordCount"}), "The data is not open");
}

#include "ObjectInspectorTest.moc"
