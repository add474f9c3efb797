// tests/editors/TextPropertiesTest.cpp — the text properties editor on a live text of a report, driven
// with the mouse and the keyboard: every change is in the component at once, every change of the
// component shows in the editor without being written back, and the editor goes away with its window,
// its component or a print run.
#include "Source/components/VandrelControls.h"
#include "Source/controls/QxCustomColorHolder.h"
#include "Source/controls/VandrelPropertyList.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace VandrelEnums;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace ppUnitEnums;
using namespace testing_support;

namespace {

// A report with one text, "Text1" reading "Hello", on its detail band; the editor as "Properties" opens it.
class TextPropertiesEditorTest : public ::testing::Test
{
protected:
    // Each test gets a fresh owner, and the report, band and text hang under it. Resetting the
    // owner in TearDown removes them all together. Units are millimetres, and lengths are passed
    // in thousandths of a millimetre through mm. So the text is 60 mm wide and reads back as
    // 60000, which the spinner test relies on when one click gives 60100.
    void SetUp() override
    {
        ensureGuiTestApplication();
        FOwner = std::make_unique<TComponent>();
        FOwner->SetName(QStringLiteral("Form1"));
        FReport = new TppReport(FOwner.get());
        FReport->SetName(QStringLiteral("Report1"));
        FReport->SetUnits(utMillimeters);
        FBand = addBand<TppDetailBand>(FReport, 20 * mm);
        FBand->SetName(QStringLiteral("Detail1"));
        FText = addText<TQxText>(FBand, 5 * mm, 2 * mm, 60 * mm, 6 * mm);
        FText->SetName(QStringLiteral("Text1"));
        FText->SetCaption(QStringLiteral("Hello"));
        // The counter must be wired before any test runs, so that every PropertyChanged the text
        // sends is counted.
        connect();
    }

    void TearDown() override
    {
        // The merge-field picker is set through a static call, and one test installs a lambda that
        // captures a local list by reference. Clearing it here, before anything else, keeps a
        // later test from calling into a dead frame.
        TVandrelTextCommands::SetMergeFieldPicker({});
        // Deleting the owner takes the text with it, and a text's editor closes when its text
        // goes. Running the deferred deletes afterwards ensures no editor window from this test is
        // still around when the next one opens.
        FOwner.reset();
        runDeferredDeletes();
    }

    void connect()
    {
        // There is no receiver object, so the connection lives as long as the text does. Tests
        // zero FPropertyChanges just before the step they measure.
        QObject::connect(FText, &TppComponent::PropertyChanged, [this] { ++FPropertyChanges; });
    }

    TVandrelTextProperties *openEditor()
    {
        // Goes through the component's own properties handler, as the menu command would. The
        // editor is then read back from the component, because that pointer is what the tests
        // compare against.
        FText->HandlePropertiesClick(nullptr);
        auto *editor = qobject_cast<TVandrelTextProperties *>(FText->GetPropertiesEditor());
        // qobject_cast gives null when there is no editor or it is of another class. In that case
        // the activation wait is skipped and the caller's ASSERT reports the failure.
        if (editor) {
            editor->activateWindow();
            // The window must be active before synthesized keys are sent, or they would not reach
            // its focused control. The focus checks on the text area also depend on it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        }
        return editor;
    }

    std::unique_ptr<TComponent> FOwner;
    TppReport *FReport = nullptr;
    TppDetailBand *FBand = nullptr;
    TQxText *FText = nullptr;
    // Counts PropertyChanged signals from the text. It is used to prove that a refresh of the
    // editor sends nothing back to the component.
    int FPropertyChanges = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Opening, closing, and what ends the editor
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, PropertiesOpensOneModelessEditorOnTheGeneralPageAboveTheDesigner)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    // With no parent the editor is a top-level window of its own. The stays-on-top flag, not
    // ownership, keeps it above the designer.
    EXPECT_EQ(editor->parent(), nullptr);
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Text1"));
    EXPECT_EQ(control<QTabWidget>(editor, "PageControl")->currentWidget(),
              control<QWidget>(editor, "tsGeneral"));
    EXPECT_EQ(control<QPlainTextEdit>(editor, "theText")->toPlainText(), QStringLiteral("Hello"));
    // The caret starts in the text area, so a user can type straight away.
    EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>(editor, "theText"));
    // The page order is checked by tab label, three pages in all.
    const QStringList pages = {control<QTabWidget>(editor, "PageControl")->tabText(0),
                               control<QTabWidget>(editor, "PageControl")->tabText(1),
                               control<QTabWidget>(editor, "PageControl")->tabText(2)};
    EXPECT_EQ(pages, QStringList({"General", "Position", "Appearance"}));

    // A picture is saved of each of the three pages, switching pages between shots.
    saveScreenshot(editor, "text-properties-general");
    showPage(editor, "tsLocation");
    saveScreenshot(editor, "text-properties-position");
    showPage(editor, "tsAppearance");
    saveScreenshot(editor, "text-properties-appearance");

    // A second "Properties" brings the same window up again.
    editor->hide();
    FText->HandlePropertiesClick(nullptr);
    // The same pointer comes back, so the hidden window is shown again rather than rebuilt.
    EXPECT_EQ(FText->GetPropertiesEditor(), editor);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(TextPropertiesEditorTest, ClosingFreesTheEditorAndTheComponentForgetsIt)
{
    QPointer<TVandrelTextProperties> editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->close();
    // The component drops its pointer as soon as the window closes. The object itself stays alive
    // until the deferred deletes run, which is why the QPointer is only checked afterwards.
    EXPECT_EQ(FText->GetPropertiesEditor(), nullptr);
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());

    // The next "Properties" builds a fresh editor, back on the General page.
    TVandrelTextProperties *again = openEditor();
    ASSERT_NE(again, nullptr);
    // A rebuilt editor starts on the General page, whichever page the old one was showing.
    EXPECT_EQ(control<QTabWidget>(again, "PageControl")->currentWidget(),
              control<QWidget>(again, "tsGeneral"));
}

TEST_F(TextPropertiesEditorTest, DeletingTheComponentClosesItsEditor)
{
    QPointer<TVandrelTextProperties> editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // FText is nulled so that nothing in the fixture touches the deleted text again.
    delete FText;
    FText = nullptr;
    // Right after the delete, the editor is either already gone or at least hidden. It is fully
    // freed once the deferred deletes run.
    EXPECT_FALSE(editor && editor->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(TextPropertiesEditorTest, PrintingTheReportClosesTheEditorAndPrintsWhatWasTyped)
{
    QPointer<TVandrelTextProperties> editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    theText->moveCursor(QTextCursor::End);
    // The typed words go into the caption at once, so the print run below sees "Hello printed"
    // without the editor being closed first.
    QTest::keyClicks(theText, QStringLiteral(" printed"));

    QTemporaryDir dir;
    const PrintedPdf pdf = printToPdf(FReport, dir.filePath(QStringLiteral("report.pdf")));
    // Starting a print run clears the component's editor pointer; the window itself is freed with
    // the deferred deletes.
    EXPECT_EQ(FText->GetPropertiesEditor(), nullptr);
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(pdf.allText().contains(QStringLiteral("Hello printed"))) << pdf.allText().toStdString();
}

TEST_F(TextPropertiesEditorTest, OnlyATextCanBeEdited)
{
    // A data text on the same band is not a plain text, so building an editor for it has to fail.
    TQxDBText dbText(FBand);
    // The try block lets the message be checked. If construction does not throw, ADD_FAILURE
    // records that.
    try {
        TVandrelTextProperties editor(nullptr, &dbText);
        ADD_FAILURE() << "an editor was built for a data text";
    } catch (const VandrelException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("ERROR: A control to edit is required"));
    }
    // A null control is refused in the same way.
    EXPECT_THROW(TVandrelTextProperties(nullptr, nullptr), VandrelException);
    // The failed construction leaves the data text with no editor registered.
    EXPECT_EQ(dbText.GetPropertiesEditor(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Write-through and refresh
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, TypingWritesTheCaptionAtOnceAndKeepsTheCaret)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    theText->moveCursor(QTextCursor::End);
    // Each key is written through as it is typed. After " wor" the caption already reads "Hello
    // wor", and one more key gives "Hello word".
    QTest::keyClicks(theText, QStringLiteral(" wor"));
    EXPECT_EQ(FText->Caption(), QStringLiteral("Hello wor"));
    QTest::keyClick(theText, Qt::Key_D);
    EXPECT_EQ(FText->Caption(), QStringLiteral("Hello word"));

    // Typing in the middle: each keystroke's refresh leaves the caret where the user put it.
    theText->moveCursor(QTextCursor::Start);
    QTest::keyClicks(theText, QStringLiteral("Oh"));
    EXPECT_EQ(FText->Caption(), QStringLiteral("OhHello word"));
    // After typing "Oh" at the start, the caret sits at 2, just past what was typed.
    EXPECT_EQ(theText->textCursor().position(), 2);

    // Tab inserts a tab character; Return starts a new line.
    QTest::keyClick(theText, Qt::Key_Tab);
    QTest::keyClick(theText, Qt::Key_Return);
    EXPECT_EQ(FText->Caption(), QStringLiteral("Oh\t\nHello word"));
    // Focus is still on the text area, so Tab went into the text instead of moving to the next
    // control.
    EXPECT_EQ(QApplication::focusWidget(), theText);
}

TEST_F(TextPropertiesEditorTest, AChangeMadeElsewhereShowsWithoutBeingWrittenBack)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);

    // These changes go straight to the component, bypassing the editor. The single PropertyChange
    // after them is what tells the editor to refresh.
    FText->SetCaption(QStringLiteral("Changed in the designer"));
    FText->Font()->SetName(QStringLiteral("Courier New"));
    FText->Font()->SetStyle(fsItalic);
    FText->SetLeft(12500);
    FText->SetUserName(QStringLiteral("Greeting"));
    FText->SetWordWrap(true);
    // Zeroed here so that only the signals sent from the PropertyChange call on are counted.
    FPropertyChanges = 0;
    FText->PropertyChange();

    // Exactly the one change: nothing the refresh put into a control came back as a write.
    EXPECT_EQ(FPropertyChanges, 1);
    EXPECT_EQ(control<QPlainTextEdit>(editor, "theText")->toPlainText(),
              QStringLiteral("Changed in the designer"));
    EXPECT_EQ(control<TQxFontNameCombo>(editor, "FontName")->GetFontName(), QStringLiteral("Courier New"));
    EXPECT_TRUE(control<QCheckBox>(editor, "Italic")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(editor, "Bold")->isChecked());
    // 12500 thousandths shows as 12.5 millimetres, written with four decimals.
    EXPECT_EQ(control<TQxNumericEdit>(editor, "PosLeft")->text(), QStringLiteral("12.5000"));
    EXPECT_EQ(control<QLineEdit>(editor, "UserName")->text(), QStringLiteral("Greeting"));
    // The window title follows the user name, not the component name.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Greeting"));
    EXPECT_TRUE(control<TVandrelPropertyList>(editor, "Properties")->GetBoolProperty(bpWordWrap));
    EXPECT_EQ(FText->Caption(), QStringLiteral("Changed in the designer"));
    EXPECT_EQ(FText->Left(), 12500);
}

TEST_F(TextPropertiesEditorTest, UserNameAndZeroBehaviourAreWrittenAsTheyChange)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *userName = control<QLineEdit>(editor, "UserName");
    userName->setFocus();
    userName->selectAll();
    QTest::keyClicks(userName, QStringLiteral("Big Title "));
    // The name is kept trimmed, and the space just typed stays in the edit for the next word.
    EXPECT_EQ(FText->UserName(), QStringLiteral("Big Title"));
    EXPECT_EQ(userName->text(), QStringLiteral("Big Title "));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Big Title"));

    // The combo holds three choices, with "No Change" first. Picking an entry by mouse writes the
    // matching enum value at once.
    auto *zero = control<QComboBox>(editor, "ZeroBehavior");
    EXPECT_EQ(zero->count(), 3);
    EXPECT_EQ(zero->itemText(0), QStringLiteral("No Change"));
    chooseWithMouse(zero, QStringLiteral("Suppress"));
    EXPECT_EQ(FText->ZeroBehavior(), zbSuppress);
    chooseWithMouse(zero, QStringLiteral("Blank"));
    EXPECT_EQ(FText->ZeroBehavior(), zbBlank);
}

TEST_F(TextPropertiesEditorTest, TheSwitchListWritesTheComponentsBooleans)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *properties = control<TVandrelPropertyList>(editor, "Properties");
    // Each click toggles a switch found by its caption. A second click on Word Wrap clears it
    // again.
    clickCheck(properties, QStringLiteral("Word Wrap"));
    EXPECT_TRUE(FText->WordWrap());
    clickCheck(properties, QStringLiteral("Keep Together"));
    EXPECT_TRUE(FText->KeepTogether());
    clickCheck(properties, QStringLiteral("Word Wrap"));
    EXPECT_FALSE(FText->WordWrap());
}

// ---------------------------------------------------------------------------------------------------
// Position page
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, ThePositionPageShowsAndWritesLengthsInTheReportsUnit)
{
    // Each row gives a unit, the left position typed in it, the stored thousandths of a
    // millimetre, the text shown back, and the spinner step, maximum and offset minimum for that
    // unit. For example, one inch typed as "1" is stored as 25400. In screen pixels, "96" also
    // gives 25400, as the table expects for that unit.
    const struct
    {
        TppUnitType unit;
        const char *unitName;
        const char *typedLeft;
        int leftMMThou;
        const char *shownLeft;
        double step;
        double maximum;
        double offsetMinimum;
    } cases[] = {
        {utMillimeters, "Millimeters", "12.5", 12500, "12.5000", 0.1, 100, -100},
        {utInches, "Inches", "1", 25400, "1.0000", 0.1, 100, -100},
        {utScreenPixels, "Screen Pixels", "96", 25400, "96", 1, 1000000, -1000000},
        {utMMThousandths, "Thousandths of MM", "7000", 7000, "7000", 1, 1000000, -1000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unitName);
        // Both the report and the text are switched to the unit before opening. The editor is
        // closed and freed at the end of each pass, so the next pass builds a new one that reads
        // the new unit.
        FReport->SetUnits(c.unit);
        FText->SetUnits(c.unit);
        TVandrelTextProperties *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        showPage(editor, "tsLocation");
        EXPECT_EQ(control<QLabel>(editor, "lbLocationUnits")->text(), QLatin1String(c.unitName));
        // Millimetres and inches step by 0.1 up to 100. Pixels and thousandths step by 1 up to
        // 1000000.
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "PosLeftSetter")->IncValue(), c.step);
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "PosLeftSetter")->MaxValue(), c.maximum);
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "PosLeftSetter")->MinValue(), 0);
        // The two offsets may go below zero, down to minus the maximum. Left and stop position
        // start at 0.
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "BottomOffsetSetter")->MinValue(), c.offsetMinimum);
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "OverflowOffsetSetter")->MinValue(), c.offsetMinimum);
        EXPECT_EQ(control<TQxNumericSpinner>(editor, "StopPositionSetter")->MinValue(), 0);

        // The value is written only when the edit is left. The shown text is then reformatted, so
        // "12.5" comes back as "12.5000".
        typeAndLeave(control<TQxNumericEdit>(editor, "PosLeft"), QLatin1String(c.typedLeft));
        EXPECT_EQ(FText->Left(), c.leftMMThou);
        EXPECT_EQ(control<TQxNumericEdit>(editor, "PosLeft")->text(), QLatin1String(c.shownLeft));
        editor->close();
        runDeferredDeletes();
    }
}

TEST_F(TextPropertiesEditorTest, SpinnersCommitTheirEditAndClosingCommitsTheFocusedOne)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsLocation");
    // Width 60 mm: one click up on its spinner is 60.1 mm, written at once.
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "PosWidthSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(FText->Width(), 60100);
    // An offset takes the sign: -2.5 mm is stored as -2500.
    typeAndLeave(control<TQxNumericEdit>(editor, "BottomOffset"), QStringLiteral("-2.5"));
    EXPECT_EQ(FText->BottomOffset(), -2500);
    // A width is never negative: the edit refuses the sign, and letters.
    typeAndLeave(control<TQxNumericEdit>(editor, "PosWidth"), QStringLiteral("-4x5"));
    // The sign and the letter are dropped, leaving "45", which is stored as 45000.
    EXPECT_EQ(FText->Width(), 45000);

    // Typed but not left: closing the window writes it.
    auto *top = control<TQxNumericEdit>(editor, "PosTop");
    top->setFocus();
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("4"));
    // Typing alone has not written anything yet, and the top is still 2 mm.
    EXPECT_EQ(FText->Top(), 2000);
    editor->close();
    // The close commits the focused edit, giving 4 mm.
    EXPECT_EQ(FText->Top(), 4000);
}

TEST_F(TextPropertiesEditorTest, ShiftRelativeToListsTheBandsOtherTextsAndWritesTheChoice)
{
    // A second text on the same band. The list offers it next to "none", but not Text1 itself, so
    // there are two entries.
    auto *above = addText<TQxText>(FBand, 5 * mm, 10 * mm, 60 * mm, 6 * mm);
    above->SetName(QStringLiteral("Above"));
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsLocation");
    auto *shift = control<QComboBox>(editor, "ShiftRelativeTo");
    ASSERT_EQ(shift->count(), 2);
    EXPECT_EQ(shift->currentIndex(), 0); // none
    // Choosing the second entry makes the other text the one to shift relative to. Choosing the
    // first clears it back to null.
    chooseWithMouse(shift, shift->itemText(1));
    EXPECT_EQ(FText->ShiftRelativeTo(), above);
    chooseWithMouse(shift, shift->itemText(0));
    EXPECT_EQ(FText->ShiftRelativeTo(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Appearance page
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, TheFontBlockWritesFontColourAlignmentAndLeading)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");

    auto *fontColor = control<TQxColorCombo>(editor, "FontColor");
    // The two colour pickers hold lists of different lengths.
    EXPECT_EQ(fontColor->count(), 21);
    EXPECT_EQ(control<TQxColorCombo>(editor, "Background")->count(), 17);
    chooseWithMouse(fontColor, QStringLiteral("Soft Blue"));
    // Picking by name writes that entry's colour value into the font. The background picker writes
    // to the text's own colour.
    EXPECT_EQ(FText->Font()->Color(), 13154216);
    chooseWithMouse(control<TQxColorCombo>(editor, "Background"), QStringLiteral("Yellow"));
    EXPECT_EQ(FText->Color(), 65535);

    clickButton(control<QCheckBox>(editor, "Bold"));
    clickButton(control<QCheckBox>(editor, "Underline"));
    // Each checkbox toggles its own flag in the style set. Clearing Bold leaves only Underline.
    EXPECT_EQ(FText->Font()->Style(), TFontStyles(fsBold | fsUnderline));
    clickButton(control<QCheckBox>(editor, "Bold"));
    EXPECT_EQ(FText->Font()->Style(), TFontStyles(fsUnderline));

    QTest::mouseClick(control<TQxNumericSpinner>(editor, "FontSizeSetter")->upButton(), Qt::LeftButton);
    // One click up from the starting size gives 11.
    EXPECT_EQ(FText->Font()->Size(), 11);
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "LeadingSetter")->downButton(), Qt::LeftButton);
    // One click down leaves the leading at -1, below zero.
    EXPECT_EQ(FText->GetLeading(), -1);

    auto *center = control<QRadioButton>(editor, "HorizontalAlignmentCenter");
    EXPECT_EQ(center->text(), QStringLiteral("Center"));
    clickButton(center);
    EXPECT_EQ(FText->TextAlignment(), taCentered);
    clickButton(control<QCheckBox>(editor, "JustifyLastLine"));
    EXPECT_TRUE(FText->ForceJustifyLastLine());

    // The font name list is built when opened, from the installed families.
    auto *fontName = control<TQxFontNameCombo>(editor, "FontName");
    // The list is built explicitly here so that it holds the installed families before one is
    // chosen.
    fontName->BuildFontList();
    // Takes whichever of the first two entries is not current, so the choice is a real change.
    // This needs at least two families.
    const QString other = fontName->itemText(fontName->currentIndex() == 0 ? 1 : 0);
    chooseWithMouse(fontName, other);
    EXPECT_EQ(FText->Font()->Name(), other);
}

TEST_F(TextPropertiesEditorTest, TabStopsAreAddedOnceAndRemovedFromTheComponent)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    auto *value = control<TQxNumericEdit>(editor, "aTabStop");
    auto *add = control<QPushButton>(editor, "btnAdd");
    auto *remove = control<QPushButton>(editor, "btnRemove");
    EXPECT_EQ(control<QLabel>(editor, "lbTSUnits")->text(), QStringLiteral("Millimeters"));

    // Selecting all first makes each typed value replace the last one instead of being appended to
    // it.
    auto type = [value](const char *stop) {
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, QLatin1String(stop));
    };
    for (const char *stop : {"10", "25.5"}) {
        type(stop);
        // A new value can only be added, since there is nothing listed to remove.
        EXPECT_TRUE(add->isEnabled());
        EXPECT_FALSE(remove->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
    }
    // Stops are stored as typed, in millimetres, in the order they were added.
    EXPECT_EQ(FText->GetTabStops(), QStringList({"10", "25.5"}));

    // A value already listed cannot be added twice, only removed.
    type("10");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(FText->GetTabStops(), QStringList({"25.5"}));
    // The list widget follows the component and drops to one row.
    EXPECT_EQ(control<QListWidget>(editor, "TabStops")->count(), 1);
}

TEST_F(TextPropertiesEditorTest, CustomisedColoursAreKeptInTheReportAndOfferedByEveryEditor)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showPage(editor, "tsAppearance");
    // At the start the report has no holder for custom colours.
    ASSERT_EQ(QxFindCustomColorHolder(FText), nullptr);

    // Cancelling the dialog still leaves the report with its own list.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(control<QToolButton>(editor, "btnColors"), Qt::LeftButton);
    tQxCustomColorHolder *holder = QxFindCustomColorHolder(FText);
    ASSERT_NE(holder, nullptr);
    // The holder is created on the report under this fixed name and holds the font picker's
    // current list.
    EXPECT_EQ(holder->Name(), QStringLiteral("VandrelColors"));
    EXPECT_EQ(holder->Colors(), control<TQxColorCombo>(editor, "FontColor")->GetColorList());

    // Another text's editor offers the report's colours in both pickers.
    const QString reportColors = QStringLiteral("Black,0;Ink,1193046;Paper,15794175;White,16777215");
    // After this change, an editor for another text should take its list from the report's holder.
    holder->SetColors(reportColors);
    auto *second = addText<TQxText>(FBand, 5 * mm, 10 * mm, 60 * mm, 6 * mm);
    // The second editor is not waited on, because only its colour lists are read, not its
    // keyboard.
    second->HandlePropertiesClick(nullptr);
    auto *secondEditor = second->GetPropertiesEditor();
    ASSERT_NE(secondEditor, nullptr);
    EXPECT_EQ(control<TQxColorCombo>(secondEditor, "FontColor")->GetColorList(), reportColors);
    EXPECT_EQ(control<TQxColorCombo>(secondEditor, "Background")->GetColorList(), reportColors);
}

// ---------------------------------------------------------------------------------------------------
// The text area's commands
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, OpensWhollyOnTheScreenThatHoldsTheCursor)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The available geometry leaves out taskbars and docks, so the editor has to fit inside it.
    const QRect workArea = screen->availableGeometry();
    // Beside each corner the editor has to open left of or above the cursor.
    for (const QPoint &corner : {workArea.bottomRight() - QPoint(2, 2), workArea.topRight() + QPoint(-2, 2),
                                 workArea.bottomLeft() + QPoint(2, -2), workArea.center()}) {
        QCursor::setPos(corner);
        // Stops the test on a platform that ignores the cursor move, since the placement check
        // would mean nothing there.
        ASSERT_EQ(QCursor::pos(), corner) << "the platform does not move the cursor";
        TVandrelTextProperties *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        // The frame geometry includes the window border, so the whole window has to lie on the
        // screen.
        EXPECT_TRUE(workArea.contains(editor->frameGeometry()))
            << "cursor " << corner.x() << "," << corner.y() << ": editor at " << editor->frameGeometry().x()
            << "," << editor->frameGeometry().y() << " " << editor->frameGeometry().width() << "x"
            << editor->frameGeometry().height() << " on " << workArea.width() << "x" << workArea.height();
        // Each editor is closed so that the next pass builds a fresh one, placed for the new
        // cursor position.
        editor->close();
        QTest::qWait(10);
    }
}

TEST_F(TextPropertiesEditorTest, CtrlEEnlargesTheTextAreaAndCtrlZUndoesTyping)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    const QString before = FText->Caption();
    QTest::keyClicks(theText, QStringLiteral("x"));
    const QString typed = FText->Caption();
    // The typing must change the caption, or the undo at the end would prove nothing.
    ASSERT_NE(typed, before);
    const int narrow = theText->width();
    EXPECT_EQ(control<QLabel>(editor, "lbZoomPrompt")->text(),
              QStringLiteral("Ctrl+E to enlarge text edit area"));

    // Ctrl+E hides both property panels and swaps the prompt and the action text to their
    // "decrease" wording. The caption is left as typed.
    QTest::keyClick(theText, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(editor->Enlarged());
    EXPECT_FALSE(control<QWidget>(editor, "pnlRightProperties")->isVisible());
    EXPECT_FALSE(control<QWidget>(editor, "pnlBottomProperties")->isVisible());
    EXPECT_EQ(control<QLabel>(editor, "lbZoomPrompt")->text(),
              QStringLiteral("Ctrl+E to view other properties on page"));
    EXPECT_EQ(control<QAction>(editor, "EnlargeTextEdit1")->text(),
              QStringLiteral("Decrease Text Edit Area"));
    EXPECT_EQ(FText->Caption(), typed);
    // Lets the layout settle before the widths are compared.
    QTest::qWait(0);
    EXPECT_GT(theText->width(), narrow);

    QTest::keyClick(theText, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(editor->Enlarged());
    EXPECT_TRUE(control<QWidget>(editor, "pnlRightProperties")->isVisible());
    EXPECT_EQ(control<QLabel>(editor, "lbZoomPrompt")->text(),
              QStringLiteral("Ctrl+E to enlarge text edit area"));
    EXPECT_EQ(control<QAction>(editor, "EnlargeTextEdit1")->text(), QStringLiteral("Enlarge Text Edit Area"));

    // Ctrl+Z is Undo here as everywhere else: the typing goes, the area keeps its size.
    QTest::keyClick(theText, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FText->Caption(), before);
    // Undo removes the typed "x" but leaves the area's size alone.
    EXPECT_FALSE(editor->Enlarged());
}

TEST_F(TextPropertiesEditorTest, ClipboardCommandsChangeTheCaption)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    // The menu is built here, and its action states are read before any selection exists.
    QMenu *menu = editor->TextMenu();
    EXPECT_FALSE(control<QAction>(editor, "Cut1")->isEnabled()); // nothing selected
    EXPECT_FALSE(control<QAction>(editor, "Copy1")->isEnabled());
    ASSERT_NE(menu, nullptr);

    theText->moveCursor(QTextCursor::Start);
    theText->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    // From the start, NextWord with KeepAnchor selects "Hello". Cutting it empties the caption.
    QTest::keyClick(theText, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello"));
    EXPECT_EQ(FText->Caption(), QString());

    QTest::keyClicks(theText, QStringLiteral("Say "));
    // The paste goes in after "Say ", giving "Say Hello".
    QTest::keyClick(theText, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FText->Caption(), QStringLiteral("Say Hello"));

    theText->moveCursor(QTextCursor::Start);
    theText->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    // Called again so that the action states reflect the new selection.
    editor->TextMenu();
    EXPECT_TRUE(control<QAction>(editor, "Delete1")->isEnabled());
    // The selection is "Say " with its space, so deleting it leaves "Hello".
    QTest::keyClick(theText, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(FText->Caption(), QStringLiteral("Hello"));
}

TEST(MergeFieldAround, FindsTheReferenceAtTheCaret)
{
    // The reference is 15 characters long, and the closing brace is at 14.
    const QString reference = QStringLiteral("{Customer.Name}"); // 15 characters
    const struct
    {
        const char *situation;
        QString text;
        int caret;
        int start;
        int length;
    } cases[] = {
        {"before the opening brace", reference, 0, 0, 15},
        {"inside the name", reference, 5, 0, 15},
        {"before the last character ahead of the closing brace", reference, 13, 0, 15},
        {"before the closing brace", reference, 14, -1, 0},
        {"after the closing brace", reference, 15, -1, 0},
        {"in text around it", QStringLiteral("Dear {Customer.Name},"), 8, 5, 15},
        {"between two references", QStringLiteral("{A} x {B}"), 4, -1, 0},
        {"a stray closing brace ends the span", QStringLiteral("{A} x }"), 4, 2, 5},
        {"no braces", QStringLiteral("plain"), 2, -1, 0},
        {"empty braces", QStringLiteral("{}"), 0, -1, 0},
        {"empty text", QString(), 0, -1, 0},
    };
    for (const auto &c : cases) {
        const tQxTextRange found = QxMergeFieldAround(c.text, c.caret);
        EXPECT_EQ(found.start, c.start) << c.situation;
        // Length is compared only when a span was found, because a start of -1 carries no length.
        if (c.start >= 0) {
            EXPECT_EQ(found.length, c.length) << c.situation;
        }
    }
}

TEST_F(TextPropertiesEditorTest, MergeFieldReplacesTheReferenceAtTheCaretThroughThePicker)
{
    FText->SetCaption(QStringLiteral("Dear {Customer.Name},"));
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *theText = control<QPlainTextEdit>(editor, "theText");

    // Merging off (as a new text has it): the command is not offered.
    editor->TextMenu();
    // With merging off, the command is disabled.
    EXPECT_FALSE(control<QAction>(editor, "MergeField1")->isEnabled());

    QStringList offered;
    // The picker records the reference it was handed and replaces it with a balance reference.
    // Returning true accepts the choice.
    TVandrelTextCommands::SetMergeFieldPicker(
        [&offered](TVandrelCustomComponent *component, QString &mergeField, QWidget *) {
            EXPECT_NE(component, nullptr);
            offered.append(mergeField);
            mergeField = QStringLiteral("{Customer.Balance}");
            return true;
        });
    // Even with a picker installed, merging off still leaves the command disabled. PropertyChange
    // makes the editor pick up each switch.
    FText->SetMergeEnabled(false);
    FText->PropertyChange();
    editor->TextMenu();
    EXPECT_FALSE(control<QAction>(editor, "MergeField1")->isEnabled());

    FText->SetMergeEnabled(true);
    FText->PropertyChange();
    // A shortcut keeps the user's own selection, even inside a reference.
    QTextCursor part = theText->textCursor();
    // Selects characters 6 to 14, the word "Customer" inside the reference. Copy takes exactly
    // that, not the whole reference.
    part.setPosition(6);
    part.setPosition(14, QTextCursor::KeepAnchor);
    theText->setTextCursor(part);
    QTest::keyClick(theText, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Customer"));

    QTextCursor caret = theText->textCursor();
    // Caret at 8, inside "{Customer.Name}", which starts at 5.
    caret.setPosition(8);
    theText->setTextCursor(caret);
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    // The picker was called exactly once, with the whole reference around the caret.
    EXPECT_EQ(offered, QStringList({"{Customer.Name}"}));
    EXPECT_EQ(FText->Caption(), QStringLiteral("Dear {Customer.Balance},"));
    // The new reference replaces the old one and is left selected.
    EXPECT_EQ(theText->textCursor().selectedText(), QStringLiteral("{Customer.Balance}"));

    // Outside any reference the picker starts blank and the reference goes in at the caret.
    theText->moveCursor(QTextCursor::End);
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(offered.last(), QString());
    // At the end of the text the picker is handed an empty string, and its reference is inserted
    // at the caret.
    EXPECT_EQ(FText->Caption(), QStringLiteral("Dear {Customer.Balance},{Customer.Balance}"));
}

// ---------------------------------------------------------------------------------------------------
// Text files
// ---------------------------------------------------------------------------------------------------

TEST_F(TextPropertiesEditorTest, TextFilesSaveAndLoadTheTextLineByLine)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    FText->SetCaption(QStringLiteral("First line\nSecond\tline"));
    FText->PropertyChange();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.txt"));
    editor->SaveToFile(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each line is written with a newline after it, including the last, and the tab is kept.
    EXPECT_EQ(saved.readAll(), QByteArray("First line\nSecond\tline\n"));
    saved.close();

    FText->SetCaption(QStringLiteral("something else"));
    FText->PropertyChange();
    editor->LoadFromFile(path);
    // Loading takes the lines back without the final newline, so the caption matches the one
    // saved.
    EXPECT_EQ(FText->Caption(), QStringLiteral("First line\nSecond\tline"));

    // A file that cannot be read changes nothing.
    EXPECT_THROW(editor->LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))), Exception);
    // The failed load throws and leaves the caption unchanged.
    EXPECT_EQ(FText->Caption(), QStringLiteral("First line\nSecond\tline"));
}

TEST_F(TextPropertiesEditorTest, AFailedSaveKeepsTheOldFile)
{
    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTemporaryDir dir;
    // A name as long as a folder entry may be: there is no room left beside it for the name of the new
    // file that is written first, so the save fails before the old file is replaced.
    const QString path = dir.filePath(QString(251, QLatin1Char('k')) + QStringLiteral(".txt"));
    // The first save here succeeds and gives the old file, "Hello" plus a newline.
    editor->SaveToFile(path);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        ASSERT_EQ(old.readAll(), QByteArray("Hello\n"));
    }

    FText->SetCaption(QStringLiteral("New text"));
    FText->PropertyChange();
    QString message;
    try {
        // The save is expected to throw, and the message should start with "Cannot save " followed
        // by the path.
        editor->SaveToFile(path);
    } catch (const Exception &error) {
        message = error.Message();
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot save ") + path)) << message.toStdString();

    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("Hello\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing half-written left behind
}

TEST_F(TextPropertiesEditorTest, SaveToFileAsksForTheFileInTheDocumentsFolder)
{
    // A home of the test's own, with its documents folder.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    // HOME is pointed at a temporary folder so that the documents location falls inside it. The
    // guard puts the real value back even if an assertion returns early.
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&realHome] { qputenv("HOME", realHome); });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the test where the documents folder does not follow HOME.
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    ASSERT_TRUE(QDir().mkpath(documents));

    TVandrelTextProperties *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.txt"));
    QString startFolder;
    // Queued before the trigger. It runs inside the save dialog's event loop, records the folder
    // the dialog opened in, checks its name and suffix, then picks the file and accepts.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        startFolder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SaveDialog"));
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The trigger returns only after the queued step has closed the dialog, so the start folder
    // and the file can be checked straight after.
    control<QAction>(editor, "SaveToFile1")->trigger();
    EXPECT_EQ(startFolder, QDir(documents).absolutePath());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Hello\n"));
}
