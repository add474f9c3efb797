// tests/editors/GraphicEditorsTest.cpp — the shape, line and page break editors on live components of a
// report, driven with the mouse and the keyboard: what each control writes, how a pen's width and style
// go together, a clear brush taking a hatch, the page break's minimum in the report's unit, and every
// change of a component showing in its editor without being written back.
#include "Host/output/ImageDevice.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/QxCustomColorHolder.h"
#include "Source/controls/VandrelPropertyList.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelLinePropertiesForm.h"
#include "Source/editors/VandrelPageBreakPropertiesForm.h"
#include "Source/editors/VandrelShapePropertiesForm.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace VandrelEnums;
using namespace ppColors;
using namespace ppDrawEnums;
using namespace ppGraphicsEnums;
using namespace ppUnitEnums;
using namespace testing_support;

// A shape of the application's own: editors edit descendants of their class too.
class TTestBadge : public TQxShape
{
    Q_OBJECT
public:
    using TQxShape::TQxShape;
};

namespace {

// Collects the tab captions of the editor's "PageControl" in tab order, so a whole page list can
// be compared with one expectation.
QStringList pageTitles(QWidget *editor)
{
    auto *pages = control<QTabWidget>(editor, "PageControl");
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles.append(pages->tabText(i));
    return titles;
}

// Makes editor the active window: the window the keyboard types into.
void activate(QWidget *editor)
{
    editor->activateWindow();
    // The wait returns false if the window is not active in time; the failure is recorded here,
    // and keys typed afterwards may then reach another window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
}

// A report in millimetres whose detail band holds a text, a shape, a line and a page break.
class GraphicEditorsTest : public ::testing::Test
{
protected:
    // Builds a fresh report for every test. Bounds are in thousandths of a millimetre: the spinner
    // test below steps a 20 * mm height to 20100, so mm is 1000 here and the shape's bounds are 5
    // mm left, 10 mm top, 30 mm wide and 20 mm high.
    void SetUp() override
    {
        ensureGuiTestApplication();
        FOwner = std::make_unique<TComponent>();
        FOwner->SetName(QStringLiteral("Form1"));
        FReport = new TppReport(FOwner.get());
        FReport->SetName(QStringLiteral("Report1"));
        FReport->SetUnits(utMillimeters);
        FBand = addBand<TppDetailBand>(FReport, 40 * mm);
        FBand->SetName(QStringLiteral("Detail1"));
        FText = addText<TQxText>(FBand, 5 * mm, 1 * mm, 60 * mm, 6 * mm);
        FText->SetName(QStringLiteral("Text1"));
        FShape = new TQxShape(FBand);
        FShape->SetName(QStringLiteral("Shape1"));
        FShape->SetBoundsMMThou(5 * mm, 10 * mm, 30 * mm, 20 * mm);
        FLine = new TQxLine(FBand);
        FLine->SetName(QStringLiteral("Line1"));
        FLine->SetBoundsMMThou(40 * mm, 10 * mm, 50 * mm, 5 * mm);
        FPageBreak = new TQxPageBreak(FBand);
        FPageBreak->SetName(QStringLiteral("PageBreak1"));
        FPageBreak->SetBoundsMMThou(0, 35 * mm, 100 * mm, 4 * mm);
        // The report's unit is not taken over by its components here: each is given millimetres
        // itself, as the unit change at the end of the file does for the inches case.
        for (TppComponent *component :
             std::initializer_list<TppComponent *> {FText, FShape, FLine, FPageBreak})
            component->SetUnits(utMillimeters);
    }

    void TearDown() override
    {
        // Destroying the owner first takes the report and its components with it; the deferred
        // deletes then remove editor windows closed during the test, which are only deleted later
        // (as the opening test shows), before the next test builds its own report.
        FOwner.reset();
        runDeferredDeletes();
    }

    // The editor "Properties" opens for component, active.
    template<typename Editor> Editor *openEditor(TVandrelCustomComponent *component)
    {
        // Does what the "Properties" menu item does; the component then holds the editor, and
        // GetPropertiesEditor reads it back. The qobject_cast yields null when the editor is of
        // another class, so the expectation fails naming the component.
        component->HandlePropertiesClick(nullptr);
        auto *editor = qobject_cast<Editor *>(component->GetPropertiesEditor());
        EXPECT_NE(editor, nullptr) << component->Name().toStdString();
        if (editor) {
            editor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        }
        return editor;
    }

    // Counts the changes component reports from now on.
    void countChanges(TppComponent *component)
    {
        // Each call adds a connection that stays until the component is destroyed; FChanges is
        // reset, but an earlier connection to the same component would go on counting too, so each
        // test calls this once per component.
        FChanges = 0;
        QObject::connect(component, &TppComponent::PropertyChanged, [this] { ++FChanges; });
    }

    // Owns the whole report tree; every raw pointer below points into that tree and is valid only
    // between SetUp and TearDown.
    std::unique_ptr<TComponent> FOwner;
    TppReport *FReport = nullptr;
    TppDetailBand *FBand = nullptr;
    TQxText *FText = nullptr;
    TQxShape *FShape = nullptr;
    TQxLine *FLine = nullptr;
    TQxPageBreak *FPageBreak = nullptr;
    // Written by the countChanges connections; read right after a change to see how many
    // PropertyChanged signals it caused.
    int FChanges = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------------

TEST_F(GraphicEditorsTest, EachEditorEditsItsOwnClassAndDescendantsOnly)
{
    using Build = std::function<void(TVandrelCustomComponent *)>;
    // Each case builds one editor on the stack inside its lambda and lists the components it must
    // refuse, the null component among them; a built editor would be destroyed at the lambda's
    // end.
    const struct
    {
        const char *editor;
        Build build;
        QList<TVandrelCustomComponent *> refused;
    } cases[] = {
        {"shape",
         [](TVandrelCustomComponent *c) { TVandrelShapeProperties editor(nullptr, c); },
         {FLine, FPageBreak, FText, nullptr}},
        {"line",
         [](TVandrelCustomComponent *c) { TVandrelLineProperties editor(nullptr, c); },
         {FShape, FPageBreak, FText, nullptr}},
        {"page break",
         [](TVandrelCustomComponent *c) { TVandrelPageBreakProperties editor(nullptr, c); },
         {FShape, FLine, FText, nullptr}},
    };
    for (const auto &c : cases) {
        for (TVandrelCustomComponent *component : c.refused) {
            const QString name = component ? component->Name() : QStringLiteral("no component");
            QString message;
            // An editor that refuses throws a VandrelException; if none is thrown, message stays
            // empty and the expectation below fails with the editor's and component's names.
            try {
                c.build(component);
            } catch (const VandrelException &error) {
                message = error.Message();
            }
            EXPECT_EQ(message, QStringLiteral("ERROR: A control to edit is required"))
                << c.editor << " editor on " << name.toStdString();
        }
    }
    // No window was left showing, and no component took an editor.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<tVandrelPropertiesEditorForm *>(window))
            << window->metaObject()->className();
    // A refused construction must leave no trace: none of the four components holds an editor
    // afterwards.
    for (TVandrelCustomComponent *component :
         std::initializer_list<TVandrelCustomComponent *> {FShape, FLine, FPageBreak, FText})
        EXPECT_EQ(component->GetPropertiesEditor(), nullptr);

    // TTestBadge is only a subclass of TQxShape, so the shape editor accepting it shows that
    // descendants are taken; the window title comes from the user name, "Badge".
    TTestBadge badge(FBand);
    badge.SetUserName(QStringLiteral("Badge"));
    TVandrelShapeProperties editor(nullptr, &badge);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Badge"));
}

TEST_F(GraphicEditorsTest, PropertiesOpensEachEditorOnItsGeneralPageAboveTheDesigner)
{
    // The page break's editor has no tab pages, so its empty page list skips the page and focus
    // checks below.
    const struct
    {
        TVandrelCustomComponent *component;
        const char *editorClass;
        QStringList pages;
        const char *focused;
    } cases[] = {
        {FShape, "TVandrelShapeProperties", {"General", "Position", "Appearance"}, "theShape"},
        {FLine, "TVandrelLineProperties", {"General", "Position", "Pen"}, "LinePosition"},
        {FPageBreak, "TVandrelPageBreakProperties", {}, "isEnabled"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.editorClass);
        // A QPointer, so that after the window is closed and deferred deletes run, isNull can
        // prove the editor was deleted instead of leaving a dangling pointer.
        QPointer<tVandrelPropertiesEditorForm> editor = openEditor<tVandrelPropertiesEditorForm>(c.component);
        ASSERT_NE(editor, nullptr);
        EXPECT_STREQ(editor->metaObject()->className(), c.editorClass);
        EXPECT_TRUE(editor->isVisible());
        // Modeless and parentless, yet kept above other windows, so the designer stays usable
        // beneath it.
        EXPECT_FALSE(editor->isModal());
        EXPECT_EQ(editor->parent(), nullptr);
        EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The window's size is its own: the user cannot drag it larger or smaller.
        EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
        EXPECT_EQ(editor->windowTitle(), c.component->UserName());
        if (!c.pages.isEmpty()) {
            EXPECT_EQ(pageTitles(editor), c.pages);
            EXPECT_EQ(control<QTabWidget>(editor, "PageControl")->currentIndex(), 0);
            // The focused control is the first one on the General page, one name per editor in the
            // table.
            EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(editor, c.focused));
        }
        // A second "Properties" brings the same window up again.
        c.component->HandlePropertiesClick(nullptr);
        // The second click returns the window already open rather than building another.
        EXPECT_EQ(c.component->GetPropertiesEditor(), editor);
        editor->close();
        // Closing releases the component's hold at once; the object itself only goes when the
        // deferred deletes run on the next line.
        EXPECT_EQ(c.component->GetPropertiesEditor(), nullptr);
        runDeferredDeletes();
        EXPECT_TRUE(editor.isNull());
    }
}

TEST_F(GraphicEditorsTest, ShapeAndLineOfferFiveLengthsAndThePageBreakOnlyItsOffset)
{
    // placement lists the five length controls the shape and line editors show; continuation lists
    // controls hidden on their Position page.
    const QStringList placement = {"PosLeft", "PosWidth", "PosTop", "PosHeight", "BottomOffset"};
    const QStringList continuation = {"OverflowOffset", "StopPosition"};
    auto *shapeEditor = openEditor<TVandrelShapeProperties>(FShape);
    auto *lineEditor = openEditor<TVandrelLineProperties>(FLine);
    auto *pageBreakEditor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
    ASSERT_TRUE(shapeEditor && lineEditor && pageBreakEditor);
    for (QWidget *editor : std::initializer_list<QWidget *> {shapeEditor, lineEditor}) {
        showPage(editor, "tsLocation");
        for (const QString &name : placement)
            EXPECT_TRUE(control<QWidget>(editor, name.toLatin1().constData())->isVisible())
                << name.toStdString();
        for (const QString &name : continuation)
            EXPECT_FALSE(control<QWidget>(editor, name.toLatin1().constData())->isVisible())
                << name.toStdString();
        EXPECT_EQ(control<QLabel>(editor, "lbLocationUnits")->text(), QStringLiteral("Millimeters"));
        EXPECT_TRUE(control<QComboBox>(editor, "ShiftRelativeTo")->isVisible());
    }
    // The page break editor shows only its shift target, its offset and its minimum, and none of
    // the placement or continuation controls.
    for (const char *name : {"ShiftRelativeTo", "BottomOffset", "MinLeft", "lbUnitsOnPage"})
        EXPECT_TRUE(control<QWidget>(pageBreakEditor, name)->isVisible()) << name;
    for (const char *name :
         {"PosLeft", "PosWidth", "PosTop", "PosHeight", "OverflowOffset", "StopPosition", "lbLocationUnits"})
        EXPECT_FALSE(control<QWidget>(pageBreakEditor, name)->isVisible()) << name;

    // The lengths the page offers are written; the shape's height through its spinner, one step of
    // 0.1 mm.
    activate(shapeEditor);
    // The editor is activated first because typeAndLeave types into the active window.
    showPage(shapeEditor, "tsLocation");
    typeAndLeave(control<TQxNumericEdit>(shapeEditor, "PosLeft"), QStringLiteral("7.5"));
    // 7.5 mm typed is kept in thousandths of a millimetre: 7500.
    EXPECT_EQ(FShape->Left(), 7500);
    QTest::mouseClick(control<TQxNumericSpinner>(shapeEditor, "PosHeightSetter")->upButton(), Qt::LeftButton);
    // One spinner step is 0.1 mm, or 100 thousandths: the 20 mm height of 20000 becomes 20100.
    EXPECT_EQ(FShape->Height(), 20100);
    activate(pageBreakEditor);
    // A negative bottom offset is accepted: -1.5 mm becomes -1500 on the page break itself.
    typeAndLeave(control<TQxNumericEdit>(pageBreakEditor, "BottomOffset"), QStringLiteral("-1.5"));
    EXPECT_EQ(FPageBreak->BottomOffset(), -1500);
}

TEST_F(GraphicEditorsTest, EveryEditorsPagesLookRight)
{
    // Saves one screenshot per page of each editor, switching pages with showPage between them.
    auto *shapeEditor = openEditor<TVandrelShapeProperties>(FShape);
    ASSERT_NE(shapeEditor, nullptr);
    saveScreenshot(shapeEditor, "shape-properties-general");
    showPage(shapeEditor, "tsLocation");
    saveScreenshot(shapeEditor, "shape-properties-position");
    showPage(shapeEditor, "tsAppearance");
    saveScreenshot(shapeEditor, "shape-properties-appearance");

    auto *lineEditor = openEditor<TVandrelLineProperties>(FLine);
    ASSERT_NE(lineEditor, nullptr);
    saveScreenshot(lineEditor, "line-properties-general");
    showPage(lineEditor, "tsLocation");
    saveScreenshot(lineEditor, "line-properties-position");
    showPage(lineEditor, "tsPen");
    saveScreenshot(lineEditor, "line-properties-pen");

    // A 30 mm minimum before opening, so the page break editor is shown with a minimum set.
    FPageBreak->SetMinHeight(30);
    auto *pageBreakEditor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
    ASSERT_NE(pageBreakEditor, nullptr);
    saveScreenshot(pageBreakEditor, "page-break-properties");

    // Every caption is whole: no label, box or button is narrower than its text needs; and every control
    // lies wholly inside its window, on each page.
    auto insideWindow = [](QWidget *editor) {
        // Checks each visible edit, combo box, button and list. For each one, every widget it lies
        // in, up to the editor, must hold its whole rectangle: the control's origin is mapped into
        // the holder and the control's size added, then compared with the holder's own rect.
        for (QWidget *part : editor->findChildren<QWidget *>()) {
            if (!part->isVisibleTo(editor)
                || !(qobject_cast<QLineEdit *>(part) || qobject_cast<QComboBox *>(part)
                     || qobject_cast<QAbstractButton *>(part) || qobject_cast<QListWidget *>(part)))
                continue;
            // Nor clipped by any of the widgets it lies in.
            for (QWidget *holder = part->parentWidget(); holder; holder = holder->parentWidget()) {
                const QRect at(part->mapTo(holder, QPoint(0, 0)), part->size());
                EXPECT_TRUE(holder->rect().contains(at))
                    << part->objectName().toStdString() << " in " << holder->objectName().toStdString();
                // Stops at the editor, the top-level window, since the opening test shows it has
                // no parent.
                if (holder == editor)
                    break;
            }
        }
    };
    for (QWidget *editor : std::initializer_list<QWidget *> {shapeEditor, lineEditor}) {
        for (const char *page :
             {"tsGeneral", "tsLocation", editor == lineEditor ? "tsPen" : "tsAppearance"}) {
            showPage(editor, page);
            insideWindow(editor);
        }
    }
    insideWindow(pageBreakEditor);
    for (QWidget *editor : std::initializer_list<QWidget *> {shapeEditor, lineEditor, pageBreakEditor}) {
        for (QLabel *label : editor->findChildren<QLabel *>()) {
            // Word-wrapped labels are skipped; every other visible label must be at least as wide
            // as its size hint, so no caption is cut.
            if (!label->wordWrap() && label->isVisibleTo(editor)) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            }
        }
        for (QAbstractButton *button : editor->findChildren<QAbstractButton *>()) {
            // Only buttons with text are checked, against their minimum size hint rather than
            // their size hint.
            if (button->isVisibleTo(editor) && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->minimumSizeHint().width())
                    << button->objectName().toStdString();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Shape
// ---------------------------------------------------------------------------------------------------

TEST_F(GraphicEditorsTest, ShapeFigureNameSwitchesAndBrushAreWrittenAsChosen)
{
    auto *editor = openEditor<TVandrelShapeProperties>(FShape);
    ASSERT_NE(editor, nullptr);
    countChanges(FShape);
    chooseWithMouse(control<QComboBox>(editor, "theShape"), QStringLiteral("Rounded Square"));
    EXPECT_EQ(FShape->Shape(), TShapeType::stRoundSquare);
    // At least one change, not exactly one: a single choice may report more than one change.
    EXPECT_GE(FChanges, 1) << "the designer is told";

    auto *userName = control<QLineEdit>(editor, "UserName");
    typeOver(userName, QStringLiteral("Stamp"));
    EXPECT_EQ(FShape->UserName(), QStringLiteral("Stamp"));
    // The window title follows the user name as it is typed.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Stamp"));

    auto *switches = control<TVandrelPropertyList>(editor, "Properties");
    // The shape's switch list offers no Stretch entry at all.
    EXPECT_TRUE(switches->findItems(TVandrelPropertyList::Caption(bpStretch), Qt::MatchExactly).isEmpty());
    clickCheck(switches, TVandrelPropertyList::Caption(bpTransparent));
    EXPECT_TRUE(FShape->Transparent());

    showPage(editor, "tsAppearance");
    auto *brushColor = control<TQxColorCombo>(editor, "BrushColor");
    // The brush colour picker lists 16 colours by default.
    EXPECT_EQ(brushColor->count(), 16);
    chooseWithMouse(brushColor, QStringLiteral("Olive"));
    EXPECT_EQ(FShape->Brush()->Color(), 32896);
    chooseWithMouse(control<QComboBox>(editor, "BrushStyle"), QStringLiteral("Diagonal Up"));
    EXPECT_EQ(FShape->Brush()->Style(), bsBDiagonal);
    // Choosing a brush style keeps the colour chosen just before.
    EXPECT_EQ(FShape->Brush()->Color(), 32896);
    chooseWithMouse(control<QComboBox>(editor, "PenColor"), QStringLiteral("Navy"));
    EXPECT_EQ(FShape->Pen()->Color(), 8388608);
    chooseWithMouse(control<QComboBox>(editor, "PenMode"), QStringLiteral("NOT XOR"));
    EXPECT_EQ(FShape->Pen()->Mode(), pmNotXor);
}

TEST_F(GraphicEditorsTest, ShapeDashesAreOnePixelWide)
{
    // Set before opening, so the editor starts from a dashed pen of width 1.
    FShape->Pen()->SetStyle(psDash);
    auto *editor = openEditor<TVandrelShapeProperties>(FShape);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    auto *width = control<TQxNumericEdit>(editor, "PenWidth");
    auto *style = control<TQxPenStyleCombo>(editor, "PenStyle");
    EXPECT_EQ(width->text(), QStringLiteral("1"));
    EXPECT_EQ(style->GetPenStyle(), psDash);

    // Typed, not left: the width is written as it is typed, and a dashed pen widened becomes solid.
    typeOver(width, QStringLiteral("3"));
    // Unlike the line's width, the shape's width is written while typing; width 3 on a dashed pen
    // turns it solid in the pen and in the combo box.
    EXPECT_EQ(FShape->Pen()->Width(), 3);
    EXPECT_EQ(FShape->Pen()->Style(), psSolid);
    EXPECT_EQ(style->GetPenStyle(), psSolid);
    EXPECT_EQ(width->text(), QStringLiteral("3"));
    QTest::keyClicks(width, QStringLiteral("2"));
    // keyClicks appends to the shown "3", so the edit reads "32" and the pen takes 32 at once.
    EXPECT_EQ(FShape->Pen()->Width(), 32);

    // A dotted style narrows a wide pen to 1 first.
    chooseWithMouse(style, QStringLiteral("Dot"));
    EXPECT_EQ(FShape->Pen()->Style(), psDot);
    // A dotted style brings the width back from 32 to 1, in the pen and in the edit.
    EXPECT_EQ(FShape->Pen()->Width(), 1);
    EXPECT_EQ(width->text(), QStringLiteral("1"));

    // Solid and clear pens keep their width; so does the spinner's step on a solid pen.
    chooseWithMouse(style, QStringLiteral("Solid"));
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "PenWidthSetter")->upButton(), Qt::LeftButton);
    // On a solid pen one step up goes from 1 to 2 and keeps the style.
    EXPECT_EQ(FShape->Pen()->Width(), 2);
    chooseWithMouse(style, QStringLiteral("Clear"));
    EXPECT_EQ(FShape->Pen()->Style(), psClear);
    // A clear pen keeps the width of 2.
    EXPECT_EQ(FShape->Pen()->Width(), 2);
    // A step up on a thin pen makes it solid, as typing does.
    chooseWithMouse(style, QStringLiteral("Thin"));
    // Choosing the thin pen sets the width to 1.
    EXPECT_EQ(FShape->Pen()->Width(), 1);
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "PenWidthSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(FShape->Pen()->Width(), 2);
    // Stepping from 1 to 2 on the thin pen makes it solid, as typing 3 did on the dashed pen
    // above.
    EXPECT_EQ(FShape->Pen()->Style(), psSolid);
}

TEST_F(GraphicEditorsTest, ShapeClearBrushTakesAHatchInThePickedColour)
{
    // The brush starts clear, so the colour below is chosen while nothing is filled.
    FShape->Brush()->SetStyle(bsClear);
    auto *editor = openEditor<TVandrelShapeProperties>(FShape);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    // The colour is chosen while the brush is still clear, then the hatch.
    chooseWithMouse(control<QComboBox>(editor, "BrushColor"), QStringLiteral("Maroon"));
    // Picking a colour while the brush is clear leaves it clear.
    EXPECT_EQ(FShape->Brush()->Style(), bsClear);
    chooseWithMouse(control<QComboBox>(editor, "BrushStyle"), QStringLiteral("Cross Hatch"));
    EXPECT_EQ(FShape->Brush()->Style(), bsDiagCross);
    // Choosing the hatch keeps the colour picked while clear, and the picker still shows it
    // selected.
    EXPECT_EQ(FShape->Brush()->Color(), 128);
    EXPECT_EQ(control<TQxColorCombo>(editor, "BrushColor")->SelectedColor(), 128);

    // Printed, the hatch shows in that colour over the page's white.
    QTemporaryDir dir;
    // The image device writes each printed page to a file, here at 150 pixels per inch.
    TppImageDevice device;
    device.SetFileName(dir.filePath(QStringLiteral("page")));
    device.SetPixelsPerInch(150);
    // Only the shape is left visible, so nothing else is drawn on the page.
    FText->SetVisible(false);
    FLine->SetVisible(false);
    FPageBreak->SetVisible(false);
    FReport->Print(&device);
    // The first file written is the first page.
    const QImage page(device.FileNames().value(0));
    ASSERT_FALSE(page.isNull());
    // The shape's inside, well within its frame: 15 to 25 mm right and 13 to 27 mm down of the page's
    // printable corner (6.35 mm margins).
    auto pixels = [](double mmFromEdge) { return int((mmFromEdge + 6.35) * 150 / 25.4); };
    int maroon = 0;
    int white = 0;
    for (int y = pixels(13); y < pixels(27); ++y) {
        for (int x = pixels(10); x < pixels(30); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as maroon when strongly red with little green and blue; as white when
            // its lightness is above 240; pixels of neither kind, such as blended edges, are not
            // counted.
            if (c.red() > 90 && c.green() < 60 && c.blue() < 60)
                ++maroon;
            else if (c.lightness() > 240)
                ++white;
        }
    }
    EXPECT_GT(maroon, 50) << "no hatch lines";
    // More white than maroon in the sampled area shows a hatch and not a solid fill.
    EXPECT_GT(white, maroon) << "a hatch leaves gaps";
}

TEST_F(GraphicEditorsTest, CustomisedColoursReachBothPickersOfTheShapeAndTheLinesPicker)
{
    auto *editor = openEditor<TVandrelShapeProperties>(FShape);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    // No custom colour holder exists before the colours button is used.
    ASSERT_EQ(QxFindCustomColorHolder(FShape), nullptr);
    // Queued before the click: the colours dialog runs modally, its event loop fires this timer,
    // and Escape dismisses the dialog; without it the click would not return.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(control<QToolButton>(editor, "btnColors"), Qt::LeftButton);
    // Even a dismissed dialog leaves a holder for the shape, holding the list the brush picker
    // shows.
    tQxCustomColorHolder *holder = QxFindCustomColorHolder(FShape);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Colors(), control<TQxColorCombo>(editor, "BrushColor")->GetColorList());

    // The shape's white brush and black pen are among them.
    const QString reportColors = QStringLiteral("Black,0;Ink,1193046;Paper,15794175;White,16777215");
    holder->SetColors(reportColors);
    // Setting the holder's colours alone does not refresh the open editor; the shape's
    // PropertyChange does.
    FShape->PropertyChange();
    EXPECT_EQ(control<TQxColorCombo>(editor, "BrushColor")->GetColorList(), reportColors);
    EXPECT_EQ(control<TQxColorCombo>(editor, "PenColor")->GetColorList(), reportColors);
    // A line editor opened afterwards finds the same holder and shows the same list.
    auto *lineEditor = openEditor<TVandrelLineProperties>(FLine);
    ASSERT_NE(lineEditor, nullptr);
    EXPECT_EQ(control<TQxColorCombo>(lineEditor, "PenColor")->GetColorList(), reportColors);
}

// ---------------------------------------------------------------------------------------------------
// Line
// ---------------------------------------------------------------------------------------------------

TEST_F(GraphicEditorsTest, LineEdgeStyleAndPenAreWrittenAsChosen)
{
    auto *editor = openEditor<TVandrelLineProperties>(FLine);
    ASSERT_NE(editor, nullptr);
    auto *position = control<QComboBox>(editor, "LinePosition");
    auto *style = control<QComboBox>(editor, "LineStyle");
    // The edges are listed in this order from index 0, and a new line starts as a single line.
    const QStringList edges = {"Across Top", "Across Bottom", "Along Left Side", "Along Right Side"};
    for (int i = 0; i < edges.size(); ++i)
        EXPECT_EQ(position->itemText(i), edges.at(i));
    EXPECT_EQ(style->itemText(0), QStringLiteral("Single Line"));
    EXPECT_EQ(style->itemText(1), QStringLiteral("Double Line"));
    EXPECT_EQ(style->currentIndex(), 0);

    chooseWithMouse(position, QStringLiteral("Along Right Side"));
    EXPECT_EQ(FLine->Position(), lpRight);
    chooseWithMouse(style, QStringLiteral("Double Line"));
    EXPECT_EQ(FLine->Style(), lsDouble);

    showPage(editor, "tsPen");
    auto *width = control<TQxNumericEdit>(editor, "PenWidth");
    // Written when the edit is left, not while typing.
    typeOver(width, QStringLiteral("4"));
    // The line's width is not written while typing: the pen still has 1 until Tab leaves the edit.
    EXPECT_EQ(FLine->Pen()->Width(), 1);
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_EQ(FLine->Pen()->Width(), 4);
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "PenWidthSetter")->downButton(), Qt::LeftButton);
    // The spinner writes at once: one step down from 4 gives 3.
    EXPECT_EQ(FLine->Pen()->Width(), 3);
    // A dashed line keeps its width.
    chooseWithMouse(control<QComboBox>(editor, "PenStyle"), QStringLiteral("Dash"));
    EXPECT_EQ(FLine->Pen()->Style(), psDash);
    // Unlike the shape, a dashed line keeps a width of 3.
    EXPECT_EQ(FLine->Pen()->Width(), 3);
    chooseWithMouse(control<QComboBox>(editor, "PenColor"), QStringLiteral("Teal"));
    EXPECT_EQ(FLine->Pen()->Color(), 8421376);
    chooseWithMouse(control<QComboBox>(editor, "PenMode"), QStringLiteral("Mask"));
    EXPECT_EQ(FLine->Pen()->Mode(), pmMask);

    // Typed but not left: closing the window writes it.
    typeOver(width, QStringLiteral("7"));
    editor->close();
    // Text typed but not yet written is written when the window closes, so 7 reaches the pen.
    EXPECT_EQ(FLine->Pen()->Width(), 7);
}

TEST_F(GraphicEditorsTest, LineThinPenShowsWidthOneAndWideningItMakesItSolid)
{
    // A thin pen of width 3 before opening: the editor shows 1 without writing it.
    FLine->Pen()->SetStyle(psInsideFrame);
    FLine->Pen()->SetWidth(3);
    auto *editor = openEditor<TVandrelLineProperties>(FLine);
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsPen");
    auto *width = control<TQxNumericEdit>(editor, "PenWidth");
    auto *style = control<TQxPenStyleCombo>(editor, "PenStyle");
    EXPECT_EQ(width->text(), QStringLiteral("1"));
    EXPECT_EQ(FLine->Pen()->Width(), 3) << "shown, not yet written";

    typeAndLeave(width, QStringLiteral("2"));
    EXPECT_EQ(FLine->Pen()->Width(), 2);
    // Any width other than 1 on the thin pen makes it solid, in the pen and in the combo box.
    EXPECT_EQ(FLine->Pen()->Style(), psSolid);
    EXPECT_EQ(style->GetPenStyle(), psSolid);

    // Choosing the thin pen shows width 1 at once; leaving the width's edit writes it.
    chooseWithMouse(style, QStringLiteral("Thin"));
    EXPECT_EQ(FLine->Pen()->Style(), psInsideFrame);
    EXPECT_EQ(width->text(), QStringLiteral("1"));
    // Choosing with the mouse leaves the focus on the combo box, so the width edit is focused
    // first for Tab to leave it and write the 1.
    width->setFocus();
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_EQ(FLine->Pen()->Width(), 1);
    EXPECT_EQ(FLine->Pen()->Style(), psInsideFrame) << "width 1 keeps the thin pen";
}

// ---------------------------------------------------------------------------------------------------
// Page break
// ---------------------------------------------------------------------------------------------------

TEST_F(GraphicEditorsTest, PageBreakMinimumIsShownAndWrittenInTheReportsUnit)
{
    // One case per unit: the label, the decimals the edit accepts, the spinner's largest value,
    // text typed, text the edit takes, text shown once left, and the minimum kept in thousandths
    // of a millimetre.
    const struct
    {
        TppUnitType unit;
        const char *label;
        int decimals;
        double maximum;
        const char *typed;
        const char *taken;
        const char *shown;
        // Millimetres: 25.1234 kept as 25123, shown 25.1230. Inches: 1.5 × 25.4 = 38.1 mm, so
        // 38100. Screen pixels take no decimals, so the point is refused and 965 remains; 965 / 96
        // × 25.4 = 255.3229 mm, so 255323.
        int minHeightMMThou;
    } cases[] = {
        {utMillimeters, "Millimeters left on page", 4, 100, "25.123456", "25.1234", "25.1230", 25123},
        {utInches, "Inches left on page", 4, 100, "1.5", "1.5", "1.5000", 38100},
        {utScreenPixels, "Screen Pixels left on page", 0, 1000000, "96.5", "965", "965", 255323},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Both the report and the page break are given the unit before the editor opens.
        FReport->SetUnits(c.unit);
        FPageBreak->SetUnits(c.unit);
        QPointer<TVandrelPageBreakProperties> editor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(control<QLabel>(editor, "lbUnitsOnPage")->text(), QLatin1String(c.label));
        auto *minLeft = control<TQxNumericEdit>(editor, "MinLeft");
        auto *setter = control<TQxNumericSpinner>(editor, "MinLeftSetter");
        EXPECT_EQ(minLeft->AllowedDecimals(), c.decimals);
        EXPECT_EQ(setter->MaxValue(), c.maximum);
        EXPECT_EQ(setter->MinValue(), 0);
        // The bottom offset's spinner goes as far below zero as the minimum goes above it.
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "BottomOffsetSetter")->MinValue(), -c.maximum);

        typeOver(minLeft, QLatin1String(c.typed));
        EXPECT_EQ(minLeft->text(), QLatin1String(c.taken)) << "digits beyond the unit's decimals are refused";
        QTest::keyClick(minLeft, Qt::Key_Tab);
        EXPECT_EQ(minLeft->text(), QLatin1String(c.shown)); // as kept, in thousandths of a millimetre
        EXPECT_EQ(FPageBreak->MinHeightMMThou(), c.minHeightMMThou);
        // Closed and deleted before the next unit's editor opens.
        editor->close();
        runDeferredDeletes();
    }

    // A minimum larger than the spinner's limit still shows as it is.
    FReport->SetUnits(utMillimeters);
    FPageBreak->SetUnits(utMillimeters);
    // 150 mm is above the millimetre spinner's largest value of 100.
    FPageBreak->SetMinHeight(150);
    auto *editor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
    ASSERT_NE(editor, nullptr);
    // Shown as kept, not cut down to the spinner's limit.
    EXPECT_EQ(control<TQxNumericEdit>(editor, "MinLeft")->text(), QStringLiteral("150.0000"));
}

TEST_F(GraphicEditorsTest, PageBreakForcedIgnoresTheMinimumAndNoMinimumSwitchesItOff)
{
    // A non-zero minimum before opening, so the editor starts with the page break enabled.
    FPageBreak->SetMinHeight(20);
    auto *editor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
    ASSERT_NE(editor, nullptr);
    auto *forced = control<QCheckBox>(editor, "ForcePageBreak");
    auto *enabled = control<QCheckBox>(editor, "isEnabled");
    auto *minimum = control<QGroupBox>(editor, "grpMinLeft");
    EXPECT_EQ(forced->text(), QStringLiteral("Force Page Break"));
    EXPECT_EQ(minimum->title(), QStringLiteral("Force new page if less than"));
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_FALSE(forced->isChecked());
    EXPECT_TRUE(minimum->isEnabled());

    clickButton(forced);
    EXPECT_TRUE(FPageBreak->ForcePageBreak());
    // Forcing the break disables the minimum's group; clearing it enables the group again.
    EXPECT_FALSE(minimum->isEnabled());
    clickButton(forced);
    EXPECT_FALSE(FPageBreak->ForcePageBreak());
    EXPECT_TRUE(minimum->isEnabled());

    clickButton(enabled);
    // The enabled check box writes the page break's Visible.
    EXPECT_FALSE(FPageBreak->Visible());
    clickButton(enabled);
    EXPECT_TRUE(FPageBreak->Visible());

    // No minimum: the page break has nothing to decide and is switched off.
    auto *minLeft = control<TQxNumericEdit>(editor, "MinLeft");
    typeAndLeave(minLeft, QStringLiteral("0"));
    EXPECT_EQ(FPageBreak->MinHeightMMThou(), 0);
    // A minimum of 0 also hides the page break and clears the enabled check box.
    EXPECT_FALSE(FPageBreak->Visible());
    EXPECT_FALSE(enabled->isChecked());
    // A step up from it sets the minimum again through the spinner.
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "MinLeftSetter")->upButton(), Qt::LeftButton);
    // One step up from 0 gives 0.1 mm, kept as 100.
    EXPECT_EQ(FPageBreak->MinHeightMMThou(), 100);
}

// ---------------------------------------------------------------------------------------------------
// Refresh
// ---------------------------------------------------------------------------------------------------

TEST_F(GraphicEditorsTest, AChangeMadeElsewhereShowsWithoutBeingWrittenBack)
{
    // All three editors are open at once, each on its own component.
    auto *shapeEditor = openEditor<TVandrelShapeProperties>(FShape);
    auto *lineEditor = openEditor<TVandrelLineProperties>(FLine);
    auto *pageBreakEditor = openEditor<TVandrelPageBreakProperties>(FPageBreak);
    ASSERT_TRUE(shapeEditor && lineEditor && pageBreakEditor);

    // The shape: a dashed three-pixel pen is kept as it is, though the editor would not make one.
    FShape->SetShape(TShapeType::stCircle);
    // These setters change the shape without refreshing the editor; the editor is only checked
    // after the shape's PropertyChange.
    FShape->SetUserName(QStringLiteral("Seal"));
    FShape->Brush()->SetColor(clYellow);
    FShape->Brush()->SetStyle(bsCross);
    FShape->Pen()->SetStyle(psDash);
    FShape->Pen()->SetWidth(3);
    FShape->Pen()->SetMode(pmXor);
    FShape->SetTop(12500);
    FShape->SetShiftRelativeTo(FText);
    countChanges(FShape);
    FShape->PropertyChange();
    // One change only: had the refresh written the controls back to the shape, more changes would
    // be counted.
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(control<TQxShapeTypeCombo>(shapeEditor, "theShape")->GetShapeType(), TShapeType::stCircle);
    EXPECT_EQ(control<QLineEdit>(shapeEditor, "UserName")->text(), QStringLiteral("Seal"));
    EXPECT_EQ(shapeEditor->windowTitle(), QStringLiteral("Seal"));
    EXPECT_EQ(control<TQxColorCombo>(shapeEditor, "BrushColor")->currentText(), QStringLiteral("Yellow"));
    EXPECT_EQ(control<TQxBrushStyleCombo>(shapeEditor, "BrushStyle")->GetBrushStyle(), bsCross);
    EXPECT_EQ(control<TQxPenStyleCombo>(shapeEditor, "PenStyle")->GetPenStyle(), psDash);
    EXPECT_EQ(control<TQxNumericEdit>(shapeEditor, "PenWidth")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<TQxPenModeCombo>(shapeEditor, "PenMode")->GetPenMode(), pmXor);
    // The top of 12500 thousandths shows as 12.5 mm with four decimals.
    EXPECT_EQ(control<TQxNumericEdit>(shapeEditor, "PosTop")->text(), QStringLiteral("12.5000"));
    // A shift list entry starts with the component's user name, so the text's user name is matched
    // as a prefix.
    EXPECT_TRUE(
        control<QComboBox>(shapeEditor, "ShiftRelativeTo")->currentText().startsWith(FText->UserName()));
    EXPECT_EQ(FShape->Pen()->Style(), psDash);
    // Still dashed at width 3, though typing 3 on a dashed pen made it solid above: refreshing
    // writes nothing.
    EXPECT_EQ(FShape->Pen()->Width(), 3);

    // The line.
    FLine->SetPosition(lpBottom);
    FLine->SetStyle(lsDouble);
    FLine->Pen()->SetColor(clRed);
    FLine->Pen()->SetWidth(5);
    FLine->SetParentWidth(true);
    countChanges(FLine);
    FLine->PropertyChange();
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(control<QComboBox>(lineEditor, "LinePosition")->currentText(), QStringLiteral("Across Bottom"));
    EXPECT_EQ(control<QComboBox>(lineEditor, "LineStyle")->currentText(), QStringLiteral("Double Line"));
    EXPECT_EQ(control<TQxColorCombo>(lineEditor, "PenColor")->currentText(), QStringLiteral("Red"));
    EXPECT_EQ(control<TQxNumericEdit>(lineEditor, "PenWidth")->text(), QStringLiteral("5"));
    // The ParentWidth switch shows as set in the line's switch list.
    EXPECT_TRUE(control<TVandrelPropertyList>(lineEditor, "Properties")->GetBoolProperty(bpParentWidth));

    // The page break.
    FPageBreak->SetMinHeight(42.5);
    FPageBreak->SetForcePageBreak(true);
    FPageBreak->SetUserName(QStringLiteral("Chapter"));
    countChanges(FPageBreak);
    FPageBreak->PropertyChange();
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(control<TQxNumericEdit>(pageBreakEditor, "MinLeft")->text(), QStringLiteral("42.5000"));
    EXPECT_TRUE(control<QCheckBox>(pageBreakEditor, "ForcePageBreak")->isChecked());
    // A forced break shows its minimum's group disabled, as clicking the check box did.
    EXPECT_FALSE(control<QGroupBox>(pageBreakEditor, "grpMinLeft")->isEnabled());
    EXPECT_EQ(pageBreakEditor->windowTitle(), QStringLiteral("Chapter"));
    // 42.5 mm is kept as 42500.
    EXPECT_EQ(FPageBreak->MinHeightMMThou(), 42500);

    // The report's unit changes: every edit follows.
    FReport->SetUnits(utInches);
    // Each component is given inches as well as the report, as in SetUp.
    for (TppComponent *component : std::initializer_list<TppComponent *> {FShape, FLine, FPageBreak})
        component->SetUnits(utInches);
    EXPECT_EQ(control<QLabel>(lineEditor, "lbLocationUnits")->text(), QStringLiteral("Inches"));
    EXPECT_EQ(control<QLabel>(pageBreakEditor, "lbUnitsOnPage")->text(),
              QStringLiteral("Inches left on page"));
    // The shape's 5 mm left, in inches: 5 / 25.4 = 0.19685, shown to four decimals as 0.1969.
    EXPECT_EQ(control<TQxNumericEdit>(shapeEditor, "PosLeft")->text(), QStringLiteral("0.1969"));
}

#include "GraphicEditorsTest.moc"
