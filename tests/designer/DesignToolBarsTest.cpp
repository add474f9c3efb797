// tests/designer/DesignToolBarsTest.cpp — the formatting and layout toolbars and the inspector over
// several selected components, driven with the mouse and keyboard in a designer window.
#include "Host/designer/FormatToolBar.h"
#include "Host/designer/LayoutToolBar.h"
#include "tests/designer/DesignerWindowFixture.h"

using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace designertest;

namespace {

// Each test starts with four components placed on the detail band in one change and the three
// labels selected, Serif first. The tests treat Serif as the lead whose values the toolbars show
// and others align to.
class DesignToolBarsTest : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, since the window and its report must exist before anything
        // is placed.
        DesignerWindowTest::SetUp();
        // Three labels in three different fonts and a line (which has no font) on the detail band.
        window->Document()->Change(QStringLiteral("Place"), [this] {
            TppBand *detail = report()->DetailBand();
            addLabel(detail, "Serif", "Liberation Serif", 10, fsItalic, 2000);
            addLabel(detail, "Sans", "Liberation Sans", 14, {}, 30000);
            addLabel(detail, "Mono", "Liberation Mono", 8, TFontStyles(fsUnderline), 60000);
            auto *line = new TppLine(detail);
            line->SetName(QStringLiteral("Rule"));
            line->SetBoundsMMThou(90000, 1000, 30000, 2000);
        });
        surface()->Select({label("Serif"), label("Sans"), label("Mono")});
        // Recorded after placing and selecting, so each test counts only the undo steps it causes
        // itself.
        stepsBefore = undoStack()->count();
    }

    // Bounds follow from left: a left of 30000 gives a top of 2500 and a width of 23000, and a
    // left of 2000 gives a top of 1100 and a width of 20200. This spreads the labels along the
    // band at slightly different tops and widths.
    static void addLabel(TppBand *band, const char *name, const char *family, int size, TFontStyles style,
                         int left)
    {
        auto *added = new TppLabel(band);
        added->SetName(QLatin1String(name));
        added->SetCaption(QLatin1String(name));
        added->Font()->SetName(QLatin1String(family));
        added->Font()->SetSize(size);
        added->Font()->SetStyle(style);
        added->SetBoundsMMThou(left, 1000 + left / 20, 20000 + left / 10, 5000);
    }

    // Looks the label up by its name through the fixture's component helper.
    TppLabel *label(const char *name) const { return component<TppLabel>(name); }
    QUndoStack *undoStack() const { return window->Document()->UndoStack(); }

    // Sums up the three labels in the fixed order Serif, Sans, Mono, whatever the selection, as
    // "family size" followed by any of bold, italic and underline. For example "Liberation Serif
    // 10 italic", joined with " | ".
    QString fonts() const
    {
        QStringList fonts;
        for (const char *name : {"Serif", "Sans", "Mono"}) {
            const TFont *font = label(name)->Font();
            fonts.append(QStringLiteral("%1 %2%3%4%5")
                             .arg(font->Name())
                             .arg(font->Size())
                             .arg(font->Style().testFlag(fsBold) ? " bold" : "")
                             .arg(font->Style().testFlag(fsItalic) ? " italic" : "")
                             .arg(font->Style().testFlag(fsUnderline) ? " underline" : ""));
        }
        return fonts.join(QLatin1String(" | "));
    }

    // Clicks the toolbar button that shows the named action with the mouse, as a user would, then
    // lets queued events run so the edit and the toolbar refresh both happen before the test
    // checks.
    void click(const char *actionName)
    {
        auto *action = window->findChild<QAction *>(QLatin1String(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        QWidget *button = nullptr;
        for (QToolBar *toolbar : window->findChildren<QToolBar *>()) {
            // Stops at the first toolbar that shows the action; an action shown on no toolbar, or
            // shown disabled, fails the test.
            if ((button = toolbar->widgetForAction(action)))
                break;
        }
        ASSERT_NE(button, nullptr) << actionName;
        ASSERT_TRUE(button->isEnabled()) << actionName;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    int stepsBefore = 0;
};

} // namespace

TEST_F(DesignToolBarsTest, BoldFlipsOnlyBoldOnEachComponentAndOneUndoRestoresThemAll)
{
    const QString before = window->Document()->Text();
    // Bold must be added to each font without touching italic or underline, and the three changes
    // must form one step named for the count.
    click("FormatBold");
    EXPECT_EQ(fonts(),
              QLatin1String("Liberation Serif 10 bold italic | Liberation Sans 14 bold | "
                            "Liberation Mono 8 bold underline"));
    EXPECT_EQ(undoStack()->count(), stepsBefore + 1);
    EXPECT_EQ(undoStack()->undoText(), QLatin1String("Bold 3 components"));
    auto *bold = window->findChild<QAction *>(QStringLiteral("FormatBold"));
    EXPECT_TRUE(bold->isChecked()) << "the toolbar shows the lead's font as it is now";

    // One undo must restore the document text exactly, which proves all three fonts were changed
    // within the same step.
    undoStack()->undo();
    EXPECT_EQ(window->Document()->Text(), before);
    EXPECT_EQ(fonts(),
              QLatin1String("Liberation Serif 10 italic | Liberation Sans 14 | Liberation Mono 8 underline"));
    // The selection is found again after the undo: a second click bolds the three again.
    click("FormatBold");
    EXPECT_EQ(fonts(),
              QLatin1String("Liberation Serif 10 bold italic | Liberation Sans 14 bold | "
                            "Liberation Mono 8 bold underline"));
}

TEST_F(DesignToolBarsTest, ShowingTheSelectionNeverWritesIntoTheDesign)
{
    const QString before = window->Document()->Text();
    // Leads of different fonts and a component without one: every control is set to show them.
    surface()->Select({label("Sans"), label("Serif")});
    surface()->Select({label("Mono")});
    surface()->Select({component<TppLine>("Rule"), label("Mono")});
    surface()->Select({});
    surface()->Select({label("Serif"), label("Sans"), label("Mono")});
    EXPECT_EQ(undoStack()->count(), stepsBefore);
    EXPECT_EQ(window->Document()->Text(), before);
    auto *format = window->findChild<TppFormatToolBar *>();
    ASSERT_NE(format, nullptr);
    // After the last selection, the toolbar shows Serif, the first selected.
    EXPECT_EQ(format->ShownState().family, QLatin1String("Liberation Serif"));
    EXPECT_EQ(format->ShownState().size, 10);
    EXPECT_TRUE(format->ShownState().italic);
}

TEST_F(DesignToolBarsTest, FontSizeAndAlignmentChangeEveryComponentThatHasThemInOneStepEach)
{
    // The line has no font, so the size step covers only the three labels, as the "3 components"
    // text shows.
    surface()->Select({label("Serif"), component<TppLine>("Rule"), label("Sans"), label("Mono")});
    auto *size = window->findChild<QComboBox *>(QStringLiteral("FormatFontSize"));
    ASSERT_NE(size, nullptr);
    // "12" is in the size list and "13" is not; both must be taken, each as one step, so the count
    // rises by two.
    for (const char *typed : {"12", "13"}) { // one in the list, one not
        QTest::mouseClick(size->lineEdit(), Qt::LeftButton);
        // Ctrl+A selects the current text so the typed value replaces it instead of being
        // appended.
        QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size->lineEdit(), QLatin1String(typed));
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(
            fonts(),
            QStringLiteral("Liberation Serif %1 italic | Liberation Sans %1 | Liberation Mono %1 underline")
                .arg(QLatin1String(typed)));
        EXPECT_EQ(undoStack()->undoText(),
                  QStringLiteral("Font size %1 for 3 components").arg(QLatin1String(typed)));
    }
    EXPECT_EQ(undoStack()->count(), stepsBefore + 2);

    // A family shows and is taken by its own name, installed here or not.
    auto *family = window->findChild<QComboBox *>(QStringLiteral("FormatFontFamily"));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->currentText(), QLatin1String("Liberation Serif"));
    QTest::mouseClick(family->lineEdit(), Qt::LeftButton);
    QTest::keyClick(family->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(family->lineEdit(), QStringLiteral("Arial"));
    QTest::keyClick(family->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    // The family is set on every label while the size of 13 from the previous step and each
    // label's style are kept.
    EXPECT_EQ(fonts(), QLatin1String("Arial 13 italic | Arial 13 | Arial 13 underline"));
    EXPECT_EQ(family->currentText(), QLatin1String("Arial"));
    EXPECT_EQ(undoStack()->count(), stepsBefore + 3);
    // The family step is undone here. The alignment step pushed next discards it, so the count
    // goes from stepsBefore + 2 back to stepsBefore + 3.
    undoStack()->undo();

    // Only the labels have a text alignment; the line in the selection is passed over.
    click("FormatAlignCentre");
    for (const char *name : {"Serif", "Sans", "Mono"})
        EXPECT_EQ(label(name)->TextAlignment(), taCentered) << name;
    EXPECT_EQ(undoStack()->count(), stepsBefore + 3);

    // One component: the step names its property.
    surface()->Select({label("Sans")});
    click("FormatAlignRight");
    EXPECT_EQ(label("Sans")->TextAlignment(), taRightJustified);
    EXPECT_EQ(label("Serif")->TextAlignment(), taCentered);
    EXPECT_EQ(undoStack()->undoText(), QLatin1String("Change Sans.TextAlignment"));
}

TEST_F(DesignToolBarsTest, LayoutButtonsArrangeAndRestackTheSelectionAsOneStep)
{
    // Serif is the lead, so aligning left moves Sans and Mono to its left edge, and Serif itself
    // stays put.
    const int leadLeft = label("Serif")->Left();
    click("LayoutAlignLeft");
    for (const char *name : {"Sans", "Mono"})
        EXPECT_EQ(label(name)->Left(), leadLeft) << name;
    EXPECT_EQ(undoStack()->undoText(), QLatin1String("Align left 3 components"));

    // Widths are matched to the lead's as a second step, so the count is stepsBefore + 2.
    click("LayoutSameWidth");
    for (const char *name : {"Sans", "Mono"})
        EXPECT_EQ(label(name)->Width(), label("Serif")->Width()) << name;
    EXPECT_EQ(undoStack()->count(), stepsBefore + 2);

    surface()->Select({label("Serif")});
    auto *spaceAcross = window->findChild<QAction *>(QStringLiteral("LayoutSpaceAcross"));
    ASSERT_NE(spaceAcross, nullptr);
    // With one component selected the spacing action is disabled, since it needs at least three.
    EXPECT_FALSE(spaceAcross->isEnabled()) << "spacing needs three components";
    click("LayoutBringToFront");
    QStringList order;
    // Objects lists the band's components back to front, so bringing Serif to the front moves it
    // from first to last.
    for (const TppComponent *placed : report()->DetailBand()->Objects())
        order.append(placed->Name());
    EXPECT_EQ(order.join(' '), QLatin1String("Sans Mono Rule Serif"));
    EXPECT_EQ(undoStack()->undoText(), QLatin1String("Bring Serif to front"));
}

TEST_F(DesignToolBarsTest, InspectorEditsEverySelectedComponentAsOneStep)
{
    QTreeWidget *tree = window->Inspector()->PropertyTree();
    // With three components selected, rows whose values differ are blank, and rows that agree show
    // the shared value. A height of 5000 shows as "5".
    EXPECT_EQ(findRow(tree, {QStringLiteral("Name")}), nullptr) << "a name belongs to one component";
    EXPECT_EQ(findRow(tree, {QStringLiteral("Caption")})->text(1), QString()) << "the captions differ";
    EXPECT_EQ(findRow(tree, {QStringLiteral("Height")})->text(1), QLatin1String("5")) << "the heights agree";
    // Only Serif's font is italic, so the shared tick is partly checked.
    EXPECT_EQ(findRow(tree, {QStringLiteral("Font"), QStringLiteral("Style"), QStringLiteral("fsItalic")})
                  ->checkState(1),
              Qt::PartiallyChecked);

    // "4.5" is read in the unit the rows show, so it becomes a Top of 4500 on each label, in one
    // step.
    typeInInspector("Top", QStringLiteral("4.5"));
    for (const char *name : {"Serif", "Sans", "Mono"})
        EXPECT_EQ(label(name)->Top(), 4500) << name;
    EXPECT_EQ(undoStack()->count(), stepsBefore + 1);
    EXPECT_EQ(undoStack()->undoText(), QLatin1String("Change Top of 3 components"));

    // A set member: ticking italic keeps each font's other style members.
    QTreeWidgetItem *italic
        = findRow(tree, {QStringLiteral("Font"), QStringLiteral("Style"), QStringLiteral("fsItalic")});
    ASSERT_NE(italic, nullptr);
    // Ticking sets italic on each font alone: Sans gains italic, and Mono keeps its underline.
    italic->setCheckState(1, Qt::Checked);
    QApplication::processEvents();
    EXPECT_EQ(fonts(),
              QLatin1String("Liberation Serif 10 italic | Liberation Sans 14 italic | "
                            "Liberation Mono 8 italic underline"));
    EXPECT_EQ(undoStack()->count(), stepsBefore + 2);

    // With a line among them only the rows all share remain.
    surface()->Select({label("Serif"), component<TppLine>("Rule")});
    EXPECT_EQ(findRow(tree, {QStringLiteral("Font")}), nullptr);
    EXPECT_NE(findRow(tree, {QStringLiteral("Left")}), nullptr);
}
