// tests/editors/RichTextEditorTest.cpp — the rich text editor opened from the designer on a letter to the
// customer of each order in the demo database's order listing: every control changed with mouse and
// keyboard, the edits committed, the design saved and printed with the customer's name merged in its
// formatting; merge fields kept whole, Cancel Edits, closing with edits not committed, the tab-stop
// dialog, files and printing.
#include "Host/output/PdfDevice.h"
#include "Host/output/PrinterChoice.h"
#include "Host/text/RtfReader.h"
#include "Source/controls/QxCustomColorHolder.h"
#include "Source/controls/QxRichEdit.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"
#include "Source/editors/VandrelRichTextCommands.h"
#include "Source/editors/VandrelRichTextPrinting.h"
#include "Source/editors/VandrelRichTextPropertiesForm.h"
#include "Source/editors/VandrelRichTextTabStopsForm.h"
#include "Source/editors/VandrelTextCommands.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/PdfRuns.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

using namespace VandrelEnums;
using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppUnitEnums;

namespace {

using namespace editortest;

// One rich text component named Letter, whose name becomes the editor's title and the print
// header. Merging is enabled so that "{Customer}" prints as each order's customer. Left is 2000
// here, and typing 3 in the position box later stores 3000.
const char *const letterText = R"(      object Letter: TQxRichText
        Left = 2000
        Top = 1000
        Width = 150000
        Height = 10000
        MergeEnabled = True
      end
)";

// A paragraph with a tab stop at half an inch, as a word processor writes it.
const char *const tabbedRtf
    = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\tx720\\f0\\fs22 Item\\tab Price\\par}";

class RichTextEditorTest : public EditorInDesignerTest
{
protected:
    // The merge-field picker is set through a static call, so an answer installed by pickerAnswers
    // would otherwise reach every later test. Clearing it with {} leaves the default picker
    // dialog, which the first test drives.
    void TearDown() override
    {
        TVandrelTextCommands::SetMergeFieldPicker({});
        EditorInDesignerTest::TearDown();
    }

    // Opens the listing with the letter holding caption, in a report of the given unit, and its editor
    // through "Properties".
    TVandrelRichTextProperties *openLetter(const QString &caption, int units = 1)
    {
        // units is the report's unit, passed on to openDetail; the tab-stop test passes utInches
        // so that the dialog shows inches.
        openDetail(QString::fromLatin1(letterText), units);
        letter = component<TQxRichText>("Letter");
        EXPECT_NE(letter, nullptr);
        if (!letter)
            return nullptr;
        // The caption is set before the editor opens, because the editor loads the component's
        // caption as its working copy.
        letter->SetCaption(caption);
        auto *editor = openProperties<TVandrelRichTextProperties>(letter);
        if (editor)
            text = control<TQxRichEdit>(editor, "RText");
        return editor;
    }

    // The merge-field picker answers reference at once.
    static void pickerAnswers(const QString &reference)
    {
        // The lambda copies reference, so it outlives the caller's string. It writes the answer
        // into field and returns true, as a user pressing OK would, with no dialog shown.
        TVandrelTextCommands::SetMergeFieldPicker(
            [reference](TVandrelCustomComponent *, QString &field, QWidget *) {
                field = reference;
                return true;
            });
    }

    void type(const QString &keys)
    {
        // Focus is set on every call because a dialog or menu may have taken it since the last
        // key.
        text->setFocus();
        QTest::keyClicks(text, keys);
    }

    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
    {
        text->setFocus();
        QTest::keyClick(text, pressed, modifiers);
    }

    static void clickTool(QWidget *editor, const char *name)
    {
        // The click goes through the mouse, so the tool button's own handler runs just as it does
        // for a user.
        QTest::mouseClick(control<QToolButton>(editor, name), Qt::LeftButton);
    }

    // Makes the editor the active window again after a modal dialog, as a user does by clicking into it.
    static void backToEditor(QWidget *editor)
    {
        // A modal dialog leaves activation wherever the window system puts it; waiting until the
        // editor is active again keeps the following clicks and focus checks on the editor.
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    }

    static bool offered(QWidget *editor, const char *button)
    {
        // The tests read btnOk and btnCancel as the sign of edits not yet committed: both are off
        // after opening, Commit Edits, Cancel Edits and an Undo of the only edit.
        return control<QPushButton>(editor, button)->isEnabled();
    }

    // The demo database's customers in the order the listing prints them.
    QStringList customers() const
    {
        // Each row of the listing yields one letter, so this order is the order in which the names
        // appear on the printed pages.
        QStringList names;
        for (const QList<QVariant> &row :
             queryRows(FDatabase, QStringLiteral("SELECT Customer FROM OrderListing")))
            names.append(row.at(0).toString());
        return names;
    }

    TQxRichText *letter = nullptr;
    TQxRichEdit *text = nullptr;
};

// Runs drive on the merge-field picker once it is the modal window, and closes it should drive not.
void whenPickerOpens(const std::function<void(TVandrelMergeFieldProperties *)> &drive)
{
    // The scope guard rejects the picker if drive returns while it is still visible, as a failed
    // ASSERT inside drive does; otherwise the modal picker would keep waiting and the test would
    // hang.
    whenDialogShows<TVandrelMergeFieldProperties>([drive](TVandrelMergeFieldProperties *form) {
        const auto closeLeftOpen = qScopeGuard([form] {
            if (form->isVisible())
                form->reject();
        });
        // drive starts only once the picker is on screen, so its mouse clicks land on visible
        // controls.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        drive(form);
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Every control, committed, saved and printed
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, EveryControlChangesTheTextOrTheComponentAndTheSavedLettersPrintTheMergedNames)
{
    // The window title is the component's name, and the Text page opens first with the caret in
    // the text; with nothing edited, neither Commit nor Cancel is offered.
    auto *editor = openLetter(QStringLiteral("Dear "));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Letter"));
    auto *pages = control<QTabWidget>(editor, "PageControl");
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Text"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Other Properties"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tsText"));
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->Text(), QStringLiteral("Dear "));
    EXPECT_FALSE(offered(editor, "btnOk"));
    EXPECT_FALSE(offered(editor, "btnCancel"));

    // The customer's name from the picker, as a user picks it, goes in whole, selected and protected.
    key(Qt::Key_End, Qt::ControlModifier);
    // The handler is set before Ctrl+M because the picker runs modally from that key press, and
    // the test cannot act again until it closes.
    whenPickerOpens([](TVandrelMergeFieldProperties *form) {
        EXPECT_EQ(control<QComboBox>(form, "thePipeline")->currentText(), QStringLiteral("OrderPipeline"));
        chooseWithMouse(control<QComboBox>(form, "theField"), QStringLiteral("Customer"));
        QTest::mouseClick(control<QPushButton>(form, "btnOk"), Qt::LeftButton);
    });
    key(Qt::Key_M, Qt::ControlModifier);
    backToEditor(editor);
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {Customer}"));
    // The inserted field stays selected, so the Bold click that follows applies to the field
    // alone.
    EXPECT_EQ(text->SelText(), QStringLiteral("{Customer}"));
    EXPECT_EQ(text->SelectionProtection(), TQxRichEdit::Protected);
    EXPECT_TRUE(offered(editor, "btnOk"));
    EXPECT_TRUE(offered(editor, "btnCancel"));
    // Edits live in the editor's working copy; the caption still holds what it had when the editor
    // opened.
    EXPECT_EQ(letter->Caption(), QStringLiteral("Dear ")) << "nothing is written before Commit Edits";

    // Bold on the selected field; then not bold for what is typed after it.
    clickTool(editor, "rFontBold");
    EXPECT_TRUE(text->SelectionHasStyle(fsBold));
    EXPECT_TRUE(control<QToolButton>(editor, "rFontBold")->isChecked());
    // Ctrl+End collapses the selection at the end, and clicking Bold there turns bold off for what
    // is typed next, which would otherwise take the field's bold format.
    key(Qt::Key_End, Qt::ControlModifier);
    clickTool(editor, "rFontBold");
    type(QStringLiteral(", thank you."));
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {Customer}, thank you."));
    // "Dear {Customer}" is 15 characters, so start 15 with length 12 selects exactly ", thank
    // you.".
    text->Select(15, 12);
    EXPECT_EQ(text->SelectionProtection(), TQxRichEdit::NotProtected)
        << "typed text is not part of the field";
    EXPECT_FALSE(text->SelectionHasStyle(fsBold));

    // A second paragraph, formatted with every font control.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    type(QStringLiteral("Yours sincerely"));
    // Shift+Home selects back to the start of the second paragraph, so the font controls change
    // only the closing line.
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(text->SelText(), QStringLiteral("Yours sincerely"));
    chooseWithMouse(control<QComboBox>(editor, "rFontName"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(text->SelectionFontName(), QStringLiteral("Liberation Serif"));
    // The size typed applies once focus leaves the box; the spinner's up button then adds one
    // point, from 14 to 15.
    typeAndLeave(control<QLineEdit>(editor, "rFontSize"), QStringLiteral("14"));
    EXPECT_EQ(text->SelectionFontSize(), 14);
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "rFontSizeSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(text->SelectionFontSize(), 15);
    chooseWithMouse(control<QComboBox>(editor, "rFontColor"), QStringLiteral("Red"));
    EXPECT_EQ(text->SelectionFontColor(), clRed);
    // Each style button toggles its style on the selection; a second click on Strikeout takes that
    // style off again.
    for (const char *style : {"rFontItalic", "rFontUnderline", "rFontStrikeout"})
        clickTool(editor, style);
    EXPECT_TRUE(text->SelectionHasStyle(fsItalic));
    EXPECT_TRUE(text->SelectionHasStyle(fsUnderline));
    EXPECT_TRUE(text->SelectionHasStyle(fsStrikeOut));
    clickTool(editor, "rFontStrikeout");
    EXPECT_FALSE(text->SelectionHasStyle(fsStrikeOut));

    // The paragraph's alignment, indents (50 twips a click, never left of the edge) and bullet.
    const auto paragraph = [this] { return text->ParaFormat(); };
    clickTool(editor, "rParaCenter");
    EXPECT_EQ(paragraph().alignment, Qt::AlignHCenter);
    clickTool(editor, "rParaRight");
    EXPECT_EQ(paragraph().alignment, Qt::AlignRight);
    EXPECT_TRUE(control<QToolButton>(editor, "rParaRight")->isChecked());
    EXPECT_FALSE(control<QToolButton>(editor, "rParaCenter")->isChecked());
    clickTool(editor, "rParaLeft");
    EXPECT_EQ(paragraph().alignment, Qt::AlignLeft);
    // At zero indent the three decrease buttons change nothing, because no indent goes below zero.
    for (const char *decrease : {"rParaOutFirst", "rParaOutLeft", "rParaOutRight"})
        clickTool(editor, decrease);
    EXPECT_EQ(paragraph().startIndentTwips, 0);
    EXPECT_EQ(paragraph().offsetTwips, 0);
    EXPECT_EQ(paragraph().rightIndentTwips, 0);
    // Indent First moves the start by 50 and the offset by -50 in one click; Outdent First takes
    // both back to 0.
    clickTool(editor, "rParaInFirst");
    EXPECT_EQ(paragraph().startIndentTwips, 50);
    EXPECT_EQ(paragraph().offsetTwips, -50) << "only the first line moves";
    clickTool(editor, "rParaOutFirst");
    EXPECT_EQ(paragraph().startIndentTwips, 0);
    EXPECT_EQ(paragraph().offsetTwips, 0);
    // Two steps in and one out leave the start at 50 twips, with the offset untouched.
    clickTool(editor, "rParaInLeft");
    clickTool(editor, "rParaInLeft");
    clickTool(editor, "rParaOutLeft");
    EXPECT_EQ(paragraph().startIndentTwips, 50);
    EXPECT_EQ(paragraph().offsetTwips, 0) << "the whole paragraph moves";
    clickTool(editor, "rParaInRight");
    EXPECT_EQ(paragraph().rightIndentTwips, 50);
    clickTool(editor, "rParaBullet");
    EXPECT_TRUE(paragraph().bullet);
    EXPECT_TRUE(control<QToolButton>(editor, "rParaBullet")->isChecked());
    // The first paragraph has no bullet and is 11 points, and the toolbar shows this as soon as
    // the caret moves there.
    text->Select(0, 0);
    EXPECT_FALSE(control<QToolButton>(editor, "rParaBullet")->isChecked()) << "the buttons follow the caret";
    EXPECT_EQ(control<QLineEdit>(editor, "rFontSize")->text(), QStringLiteral("11"));

    // The background is the component's, and the text shows on it.
    chooseWithMouse(control<QComboBox>(editor, "rBackground"), QStringLiteral("Yellow"));
    EXPECT_EQ(letter->Color(), clYellow);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::yellow));
    saveScreenshot(editor, "rich-text-text");

    // The other properties are written at once.
    showPage(editor, "tsOtherProps");
    typeAndLeave(control<QLineEdit>(editor, "UserName"), QStringLiteral("CustomerLetter"));
    EXPECT_EQ(letter->UserName(), QStringLiteral("CustomerLetter"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("CustomerLetter"));
    chooseWithMouse(control<QComboBox>(editor, "ZeroBehavior"), QStringLiteral("Blank"));
    EXPECT_EQ(letter->ZeroBehavior(), zbBlank);
    // The maximum length is set on both the component and the editor control; the spinner then
    // raises it by one, from 5000 to 5001.
    typeAndLeave(control<QLineEdit>(editor, "rtMaxLength"), QStringLiteral("5000"));
    EXPECT_EQ(letter->MaxLength(), 5000);
    EXPECT_EQ(text->MaxLength(), 5000);
    QTest::mouseClick(control<TQxNumericSpinner>(editor, "rtMaxLengthSetter")->upButton(), Qt::LeftButton);
    EXPECT_EQ(letter->MaxLength(), 5001);
    // The box shows the position in the report's unit, so typing 3 stores 3000.
    typeAndLeave(control<QLineEdit>(editor, "PosLeft"), QStringLiteral("3"));
    EXPECT_EQ(letter->Left(), 3000);
    clickCheck(control<QListWidget>(editor, "Properties"), QStringLiteral("Stretch"));
    EXPECT_TRUE(letter->Stretch());
    // The colours dialog is modal, so clicking its button blocks. The zero-delay timer fires
    // inside the dialog's event loop and presses Escape on whatever modal widget is active.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(control<QToolButton>(editor, "btnColors"), Qt::LeftButton);
    backToEditor(editor);
    // A custom colour holder exists for the letter's report even though the dialog was cancelled.
    EXPECT_NE(QxFindCustomColorHolder(letter), nullptr) << "the report keeps its colours";
    saveScreenshot(editor, "rich-text-other-properties");

    showPage(editor, "tsText");
    // Commit Edits writes the working copy into the caption as RTF, keeping the field's \protect
    // group, and leaves nothing to commit or cancel.
    QTest::mouseClick(control<QPushButton>(editor, "btnOk"), Qt::LeftButton);
    EXPECT_TRUE(letter->Caption().startsWith(QLatin1String("{\\rtf1"))) << letter->Caption().toStdString();
    EXPECT_TRUE(letter->Caption().contains(QLatin1String("\\protect"))) << "the field is kept protected";
    EXPECT_FALSE(offered(editor, "btnOk"));
    EXPECT_FALSE(offered(editor, "btnCancel"));

    backToDesigner();
    // Saving and printing uses the demo database, and the result holds one text entry per page.
    // The first page holds the letters of the first two customers.
    const QStringList printed = saveAndPrintPages(path("letters.rtm"));
    ASSERT_FALSE(printed.isEmpty());
    const QStringList names = customers();
    ASSERT_GE(names.size(), 2);
    EXPECT_TRUE(printed.first().contains(QStringLiteral("Dear %1, thank you.").arg(names.at(0))))
        << printed.first().left(300).toStdString();
    EXPECT_TRUE(printed.first().contains(QStringLiteral("Dear %1, thank you.").arg(names.at(1))));
    // No page shows the field reference itself, only the merged names.
    EXPECT_FALSE(printed.join(QString()).contains(QLatin1String("{Customer}")));
    // The name prints in its field's format, bold; the closing in its own.
    const QList<PdfRun> runs = pdfRuns(path("letters.rtm.pdf"));
    const PdfRun name = pdfRunHolding(runs, names.at(0));
    // Only the name is bold; ", thank you." was typed after Bold was turned off, so it stays
    // plain.
    EXPECT_TRUE(name.boldText.contains(names.at(0))) << name.text.toStdString();
    EXPECT_FALSE(name.boldText.contains(QLatin1String("thank you")));
    const PdfRun closing = pdfRunHolding(runs, QStringLiteral("Yours sincerely"));
    // The PDF font name "LiberationSerif" has no space, unlike the name chosen in the combo box.
    EXPECT_EQ(closing.fontFamily, QStringLiteral("LiberationSerif"));
    EXPECT_EQ(closing.color, QStringLiteral("#ff0000"));
    EXPECT_EQ(closing.italicText, QStringLiteral("Yours sincerely"));
    // The saved report file holds the properties set on the Other Properties page.
    const QString saved = QString::fromUtf8(fileBytes(path("letters.rtm")));
    for (const char *line : {"UserName = 'CustomerLetter'", "MaxLength = 5001", "Stretch = True"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
}

// ---------------------------------------------------------------------------------------------------
// Merge fields stay whole
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, TypingNeitherEntersNorBreaksAMergeFieldAndItsCommandsTakeItWhole)
{
    // The two spaces leave room for the field between them at 5, which puts "{" at 5 and "}" at
    // 14.
    auto *editor = openLetter(QStringLiteral("Dear  today"));
    ASSERT_NE(editor, nullptr);
    pickerAnswers(QStringLiteral("{Customer}"));
    text->Select(5, 0);
    key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(text->Text(), QStringLiteral("Dear {Customer} today"));
    const QString merged = text->Text();

    // Inside the field every key that would change it is refused: typing, deleting either way, Return,
    // cutting and pasting.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Carets 6, 10 and 14 all fall inside the field, with 14 just before "}"; the clipboard holds
    // text, so the paste is refused rather than empty.
    for (const int caret : {6, 10, 14}) {
        text->Select(caret, 0);
        type(QStringLiteral("x"));
        key(Qt::Key_Backspace);
        key(Qt::Key_Delete);
        key(Qt::Key_Return);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text->Text(), merged) << "caret at " << caret;
    }
    // A selection reaching into it can be neither typed over nor deleted.
    text->Select(3, 5);
    type(QStringLiteral("y"));
    key(Qt::Key_Delete);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text->Text(), merged);

    // Beside it, and in insert mode, typing goes in, unprotected.
    text->Select(5, 0);
    type(QStringLiteral("A"));
    text->Select(16, 0);
    type(QStringLiteral("B"));
    EXPECT_EQ(text->Text(), QStringLiteral("Dear A{Customer}B today"));
    for (const int typed : {5, 16}) {
        EXPECT_FALSE(text->IsProtected(typed)) << typed;
    }
    EXPECT_TRUE(text->IsProtected(6));
    EXPECT_TRUE(text->IsProtected(15));
    // Overwriting there would take the brace: refused.
    key(Qt::Key_Insert);
    EXPECT_TRUE(editor->Commands()->OverwriteMode());
    text->Select(6, 0);
    type(QStringLiteral("Z"));
    EXPECT_EQ(text->Text(), QStringLiteral("Dear A{Customer}B today"));
    text->Select(0, 0);
    type(QStringLiteral("H"));
    EXPECT_EQ(text->Text(), QStringLiteral("Hear A{Customer}B today")) << "overwriting plain text";
    key(Qt::Key_Insert);
    EXPECT_FALSE(editor->Commands()->OverwriteMode());

    // The menu on a caret inside the field selects the field and offers its own commands only.
    text->Select(9, 0);
    // TextMenu sets the menu's actions for the current caret or selection; with the caret inside a
    // field it also selects the whole field.
    editor->TextMenu();
    EXPECT_EQ(text->SelText(), QStringLiteral("{Customer}"));
    const auto enabled = [editor](const char *item) { return control<QAction>(editor, item)->isEnabled(); };
    EXPECT_TRUE(enabled("CutMergeField1"));
    EXPECT_TRUE(enabled("DeleteMergeField1"));
    EXPECT_TRUE(enabled("Copy1"));
    EXPECT_FALSE(enabled("Cut1"));
    EXPECT_FALSE(enabled("Delete1"));
    EXPECT_TRUE(enabled("MergeField1"));
    // A selection holding part of it offers nothing that changes or copies text, but Undo.
    text->Select(2, 6);
    editor->TextMenu();
    EXPECT_EQ(text->SelLength(), 6) << "a mixed selection is left as it is";
    for (const char *item :
         {"Paste1", "Cut1", "Copy1", "Delete1", "MergeField1", "CutMergeField1", "DeleteMergeField1"})
        EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled("Undo1"));
    // Plain text is cut and deleted as plain text is.
    text->Select(18, 5);
    editor->TextMenu();
    EXPECT_TRUE(enabled("Cut1"));
    EXPECT_FALSE(enabled("CutMergeField1"));

    // Delete Merge Field takes it whole; Undo brings it back, still protected.
    text->Select(9, 0);
    editor->TextMenu();
    control<QAction>(editor, "DeleteMergeField1")->trigger();
    EXPECT_EQ(text->Text(), QStringLiteral("Hear AB today"));
    editor->TextMenu();
    control<QAction>(editor, "Undo1")->trigger();
    EXPECT_EQ(text->Text(), QStringLiteral("Hear A{Customer}B today"));
    // Position 10 lies inside the restored field.
    EXPECT_TRUE(text->IsProtected(10));

    // Cut Merge Field puts it on the clipboard as RTF: pasted, it is a merge field again.
    text->Select(9, 0);
    editor->TextMenu();
    control<QAction>(editor, "CutMergeField1")->trigger();
    EXPECT_EQ(text->Text(), QStringLiteral("Hear AB today"));
    // The cut field was put on the clipboard as RTF, so pasting it at the end brings back a
    // protected field spanning 13 to 22.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->Text(), QStringLiteral("Hear AB today{Customer}"));
    EXPECT_TRUE(text->IsProtected(13));
    EXPECT_TRUE(text->IsProtected(22));

    // After Select All one change may take the whole text, fields and all.
    editor->TextMenu();
    control<QAction>(editor, "SelectAll1")->trigger();
    editor->TextMenu();
    EXPECT_FALSE(enabled("Cut1")) << "the whole text holds a field";
    EXPECT_TRUE(enabled("MergeField1"));
    key(Qt::Key_Delete);
    EXPECT_EQ(text->Text(), QString());
}

TEST_F(RichTextEditorTest, AMergeFieldPickedAgainReplacesTheFieldUnderTheCaret)
{
    auto *editor = openLetter(QStringLiteral("Dear "));
    ASSERT_NE(editor, nullptr);
    pickerAnswers(QStringLiteral("{Customer}"));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(text->Text(), QStringLiteral("Dear {Customer}"));

    // The picker starts from the field under the caret, and its answer takes the field's place.
    QString offered;
    TVandrelTextCommands::SetMergeFieldPicker(
        [&offered](TVandrelCustomComponent *, QString &field, QWidget *) {
            offered = field;
            field = QStringLiteral("{City}");
            return true;
        });
    // Caret 8 is inside "{Customer}" (5 to 14). The picker gets that reference as its starting
    // value, and its answer replaces the whole field.
    text->Select(8, 0);
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(offered, QStringLiteral("{Customer}"));
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {City}"));
    EXPECT_EQ(text->SelText(), QStringLiteral("{City}"));
    EXPECT_EQ(text->SelectionProtection(), TQxRichEdit::Protected);
    // One step undoes it.
    editor->Commands()->Undo();
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {Customer}"));
}

// ---------------------------------------------------------------------------------------------------
// The working copy: Cancel Edits, closing
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, CancelEditsBringsTheComponentsTextBack)
{
    auto *editor = openLetter(QStringLiteral("Dear friend"));
    ASSERT_NE(editor, nullptr);
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" of ours"));
    clickTool(editor, "rParaCenter");
    EXPECT_TRUE(offered(editor, "btnOk"));
    EXPECT_TRUE(offered(editor, "btnCancel"));

    // Cancel Edits reloads the committed caption, with its left alignment, and clears the undo
    // history.
    QTest::mouseClick(control<QPushButton>(editor, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(text->Text(), QStringLiteral("Dear friend"));
    EXPECT_EQ(text->ParaFormat().alignment, Qt::AlignLeft);
    EXPECT_FALSE(offered(editor, "btnOk"));
    EXPECT_FALSE(offered(editor, "btnCancel"));
    EXPECT_FALSE(text->CanUndo()) << "the edits cancelled cannot come back by Undo";
    EXPECT_EQ(letter->Caption(), QStringLiteral("Dear friend"));

    // Undoing every edit is no edit either.
    type(QStringLiteral("!"));
    EXPECT_TRUE(offered(editor, "btnOk"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(offered(editor, "btnOk"));
}

TEST_F(RichTextEditorTest, ClosingWithEditsNotCommittedAsksWhetherToKeepThem)
{
    auto *editor = openLetter(QStringLiteral("Dear friend"));
    ASSERT_NE(editor, nullptr);
    QPointer<TVandrelRichTextProperties> open = editor;
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" of ours"));

    // Installs a handler that records the question and presses answer, then closes the editor. It
    // then runs deferred deletes so that a closed editor is destroyed and open becomes null.
    const auto closeAnswering = [&open](QMessageBox::StandardButton answer) {
        QString asked;
        whenDialogShows<QMessageBox>([&asked, answer](QMessageBox *box) {
            asked = box->text();
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        open->close();
        runDeferredDeletes();
        return asked;
    };
    // Cancel keeps the window open, above the designer, with the edits.
    EXPECT_EQ(closeAnswering(QMessageBox::Cancel), QStringLiteral("Do you wish to save your changes?"));
    ASSERT_FALSE(open.isNull());
    EXPECT_TRUE(open->isVisible());
    // The editor stays on top of the designer and remains the component's registered editor.
    EXPECT_TRUE(open->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(letter->GetPropertiesEditor(), open.data());
    EXPECT_EQ(text->Text(), QStringLiteral("Dear friend of ours"));

    // No closes it and drops them.
    closeAnswering(QMessageBox::No);
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(letter->GetPropertiesEditor(), nullptr);
    EXPECT_EQ(letter->Caption(), QStringLiteral("Dear friend"));

    // Yes commits them.
    editor = openProperties<TVandrelRichTextProperties>(letter);
    ASSERT_NE(editor, nullptr);
    open = editor;
    text = control<TQxRichEdit>(editor, "RText");
    EXPECT_EQ(text->Text(), QStringLiteral("Dear friend"));
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" indeed"));
    closeAnswering(QMessageBox::Yes);
    EXPECT_TRUE(open.isNull());
    QTextDocument committed;
    // The caption is RTF; its Latin-1 bytes are parsed back to plain text for the comparison.
    TppRtfReader::Read(letter->Caption().toLatin1(), &committed);
    EXPECT_EQ(committed.toPlainText(), QStringLiteral("Dear friend indeed"));

    // Without edits nothing is asked.
    editor = openProperties<TVandrelRichTextProperties>(letter);
    ASSERT_NE(editor, nullptr);
    open = editor;
    // No handler is installed here: without edits, the close completes with no question.
    open->close();
    runDeferredDeletes();
    EXPECT_TRUE(open.isNull());
}

TEST_F(RichTextEditorTest, EditsOfATextThatIsDeletedGoWithItWithoutAQuestion)
{
    auto *editor = openLetter(QStringLiteral("Dear friend"));
    ASSERT_NE(editor, nullptr);
    QPointer<TVandrelRichTextProperties> open = editor;
    type(QStringLiteral("Oh, "));
    // Deleting the component in the designer closes its editor; there is nothing to keep the edits in.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onSurface(letter).center());
    backToDesigner();
    QTest::keyClick(surface(), Qt::Key_Delete);
    // Deleting the component closes its editor and drops the edits; the deferred deletes destroy
    // both.
    runDeferredDeletes();
    EXPECT_EQ(component<TQxRichText>("Letter"), nullptr);
    EXPECT_TRUE(open.isNull());
}

TEST_F(RichTextEditorTest, AReportPrintedWhileItsTextIsEditedPrintsTheEdits)
{
    auto *editor = openLetter(QStringLiteral("Dear "));
    ASSERT_NE(editor, nullptr);
    QPointer<TVandrelRichTextProperties> open = editor;
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral("valued customer"));

    // A program prints the report itself: the text lets go of its editor as it prints, and what was
    // typed is neither lost nor left out.
    const PrintedPdf pdf = printToPdf(report(), path("live.pdf"));
    runDeferredDeletes();
    EXPECT_TRUE(open.isNull());
    ASSERT_GE(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("Dear valued customer")))
        << pdf.text(1).left(200).toStdString();
}

// ---------------------------------------------------------------------------------------------------
// Tab stops
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, TheTabStopDialogEditsTheParagraphsTabsInTheReportsUnit)
{
    // 720 twips is half an inch at 1440 twips to the inch, and the report is in inches, so the
    // dialog shows inches.
    auto *editor = openLetter(QString::fromLatin1(tabbedRtf), utInches);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(text->ParaFormat().tabsTwips, QList<int>({720}));
    bool shown = false;
    // The handler runs while the dialog is open; shown proves that it ran at all.
    whenDialogShows<TVandrelRichTextTabs>([&shown](TVandrelRichTextTabs *dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tab Stops"));
        auto *stops = control<QListWidget>(dialog, "TabStops");
        auto *value = control<QLineEdit>(dialog, "aTabStop");
        auto *add = control<QPushButton>(dialog, "btnAdd");
        auto *remove = control<QPushButton>(dialog, "btnRemove");
        EXPECT_EQ(control<QLabel>(dialog, "lbTSUnits")->text(), QStringLiteral("Inches"));
        // Half an inch, with four decimals, padded on the left to seven characters.
        ASSERT_EQ(stops->count(), 1);
        EXPECT_EQ(stops->item(0)->text(), QStringLiteral(" 0.5000"));
        // Neither button is offered before a value is typed or a stop is picked.
        EXPECT_FALSE(add->isEnabled());
        EXPECT_FALSE(remove->isEnabled());

        // Nothing at or left of the edge.
        typeOver(value, QStringLiteral("0"));
        EXPECT_FALSE(add->isEnabled());
        typeOver(value, QStringLiteral("-1"));
        EXPECT_FALSE(add->isEnabled());
        // A new stop goes in its place in the list and into the paragraph at once.
        typeOver(value, QStringLiteral("1.25"));
        EXPECT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(stops->count(), 2);
        EXPECT_EQ(stops->item(1)->text(), QStringLiteral(" 1.2500"));
        EXPECT_FALSE(add->isEnabled()) << "a stop listed cannot be added twice";
        EXPECT_TRUE(remove->isEnabled());
        saveScreenshot(dialog, "rich-text-tab-stops");
        // A click on a stop offers it for removal.
        clickRow(stops, 0);
        EXPECT_EQ(value->text(), QStringLiteral("0.5000"));
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(stops->count(), 1);
        dialog->accept();
    });
    clickTool(editor, "rParaTabs");
    ASSERT_TRUE(shown);
    backToEditor(editor);
    // Only the 1800-twip stop remains in the working copy; the caption gains \tx1800 only on
    // Commit Edits.
    EXPECT_EQ(text->ParaFormat().tabsTwips, QList<int>({1800}));
    EXPECT_TRUE(offered(editor, "btnOk")) << "the tabs change the working copy";
    EXPECT_FALSE(letter->Caption().contains(QLatin1String("tx1800")));
    QTest::mouseClick(control<QPushButton>(editor, "btnOk"), Qt::LeftButton);
    EXPECT_TRUE(letter->Caption().contains(QLatin1String("\\tx1800"))) << letter->Caption().toStdString();

    // In pixels, whole numbers padded to seven characters; the menu opens the same dialog.
    EXPECT_THROW(TVandrelRichTextTabs(editor, nullptr, utInches), VandrelException);
    // Built directly on the stack, the dialog in screen pixels lists the same 720-twip stop as a
    // whole number.
    TVandrelRichTextTabs pixels(editor, text, utScreenPixels);
    const auto *stops = control<QListWidget>(&pixels, "TabStops");
    ASSERT_EQ(stops->count(), 1);
    EXPECT_EQ(stops->item(0)->text(), QStringLiteral("    120"));
}

// ---------------------------------------------------------------------------------------------------
// Files and printing
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, FilesSaveFormattedTextByTheRtfExtensionAndLoadWhatTheyHold)
{
    auto *editor = openLetter(QStringLiteral("Dear "));
    ASSERT_NE(editor, nullptr);
    pickerAnswers(QStringLiteral("{Customer}"));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_M, Qt::ControlModifier);
    clickTool(editor, "rFontBold");

    // Installs a handler for the next file dialog, before the key or button that opens it. The
    // handler checks the dialog's object name, picks file and accepts.
    const auto chooseFile = [](const char *dialogName, const QString &file) {
        whenDialogShows<QFileDialog>([dialogName, file](QFileDialog *dialog) {
            EXPECT_EQ(dialog->objectName(), QLatin1String(dialogName));
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    // ".RTF" in any case is formatted text; anything else plain text.
    chooseFile("SaveDialog", path("letter.RTF"));
    // Ctrl+S and the Save button open the same save dialog; the extension of the chosen file
    // decides the format.
    key(Qt::Key_S, Qt::ControlModifier);
    const QByteArray formatted = fileBytes(path("letter.RTF"));
    EXPECT_TRUE(formatted.startsWith("{\\rtf1")) << formatted.left(40).constData();
    EXPECT_TRUE(formatted.contains("\\protect")) << formatted.constData();
    chooseFile("SaveDialog", path("letter.txt"));
    QTest::mouseClick(control<QPushButton>(editor, "btnSave"), Qt::LeftButton);
    // The plain-text file holds the field reference as text and ends in a newline.
    EXPECT_EQ(fileBytes(path("letter.txt")), QByteArray("Dear {Customer}\n"));

    // Loading takes plain text as text and RTF with its formatting; neither is committed.
    QTest::mouseClick(control<QPushButton>(editor, "btnOk"), Qt::LeftButton);
    const QString committed = letter->Caption();
    writeFile(path("note.txt"), QByteArray("Plain words\nover two lines\n"));
    chooseFile("OpenDialog", path("note.txt"));
    key(Qt::Key_L, Qt::ControlModifier);
    // The loaded text drops the file's final newline, and it counts as an edit that offers Commit.
    EXPECT_EQ(text->Text(), QStringLiteral("Plain words\nover two lines"));
    EXPECT_TRUE(offered(editor, "btnOk"));
    chooseFile("OpenDialog", path("letter.RTF"));
    QTest::mouseClick(control<QPushButton>(editor, "btnLoad"), Qt::LeftButton);
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {Customer}"));
    // The reloaded field is protected again, and characters 6 and 7 inside it are bold.
    EXPECT_TRUE(text->IsProtected(5));
    text->Select(6, 2);
    EXPECT_TRUE(text->SelectionHasStyle(fsBold));
    EXPECT_EQ(letter->Caption(), committed);

    // A damaged file is refused with its reason, and the text stays.
    writeFile(path("broken.rtf"), QByteArray("{\\rtf1 {unclosed"));
    QString refusal;
    // The message-box handler is installed inside the file-dialog handler, before that dialog is
    // accepted, so it is waiting when the load reports its error.
    whenDialogShows<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(path("broken.rtf"));
        whenDialogShows<QMessageBox>([&refusal](QMessageBox *box) {
            refusal = box->text();
            box->accept();
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    key(Qt::Key_L, Qt::ControlModifier);
    // Only that some reason is shown is checked, not its wording.
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(text->Text(), QStringLiteral("Dear {Customer}"));
}

TEST_F(RichTextEditorTest, PrintsTheTextOnThePrinterChosenEachPageHeadedByNameAndNumber)
{
    // An opening line plus 90 more lines take more than one page, so the header's page number is
    // checked on at least two pages.
    QString caption = QStringLiteral("Opening line\n");
    for (int line = 1; line <= 90; ++line)
        caption += QStringLiteral("Line %1 of the long text\n").arg(line);
    auto *editor = openLetter(caption);
    ASSERT_NE(editor, nullptr);
    const QString pdf = path("printed.pdf");
    // Escape cancels the print dialog, so no PDF is written.
    whenPrintDialogShows(pdf, Qt::Key_Escape);
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(pdf)) << "cancelled in the dialog, nothing prints";

    whenPrintDialogShows(pdf, Qt::Key_Return);
    editor->TextMenu();
    control<QAction>(editor, "Print1")->trigger();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    // Each header holds the component's name, the print date and time in brackets, and the page
    // number, which is filled in for %1 on each page.
    const QRegularExpression header(
        QStringLiteral("Letter \\[\\d{1,2}-[A-Z][a-z]{2}-\\d{4} \\d{1,2}:\\d\\d [ap]m\\], Page %1"));
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages[page - 1].contains(QRegularExpression(header.pattern().arg(page))))
            << pages[page - 1].left(120).toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Opening line")));
    // Every line prints once, on one page or the next.
    const QString all = pages.join(QLatin1Char('\n'));
    // Lines from the start, middle and end each print exactly once, so no line is lost or repeated
    // at a page break.
    for (const int line : {1, 45, 90})
        EXPECT_EQ(all.count(QStringLiteral("Line %1 of the long text").arg(line)), 1) << line;
}

// ---------------------------------------------------------------------------------------------------
// Opening the editors
// ---------------------------------------------------------------------------------------------------

TEST_F(RichTextEditorTest, ADoubleClickOpensTheEditorOfARichTextAndNothingElseIsEdited)
{
    openDetail(QString::fromLatin1(letterText));
    letter = component<TQxRichText>("Letter");
    ASSERT_NE(letter, nullptr);
    letter->SetCaption(QStringLiteral("Hello"));
    auto *editor = openByDoubleClick<TVandrelRichTextProperties>(letter);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(control<TQxRichEdit>(editor, "RText")->Text(), QStringLiteral("Hello"));

    // errorOf returns the message that the constructor raises; a null control and a TQxDBRichText
    // are refused with the same message.
    EXPECT_EQ(errorOf([] { TVandrelRichTextProperties edited(nullptr, nullptr); }),
              QStringLiteral("ERROR: A control to edit is required"));
    TQxDBRichText other;
    EXPECT_EQ(errorOf([&other] { TVandrelRichTextProperties edited(nullptr, &other); }),
              QStringLiteral("ERROR: A control to edit is required"));
}

// ---------------------------------------------------------------------------------------------------
// Printing on its own
// ---------------------------------------------------------------------------------------------------

TEST(RichTextPrinting, TheTitleNamesTheTextAndWhenItPrinted)
{
    // Day and hour have no leading zero, the month is abbreviated, minutes have two digits, and
    // the clock is 12-hour with am or pm, so 15:07 prints as 3:07 pm.
    EXPECT_EQ(qxRichTextPrintTitle(QStringLiteral("Letter"), QDateTime(QDate(2026, 3, 5), QTime(15, 7))),
              QStringLiteral("Letter [5-Mar-2026 3:07 pm]"));
    EXPECT_EQ(qxRichTextPrintTitle(QStringLiteral("Note"), QDateTime(QDate(2026, 12, 24), QTime(9, 30))),
              QStringLiteral("Note [24-Dec-2026 9:30 am]"));
}

TEST(RichTextPrinting, OnlyThePagesOfTheRangeChosenAreSentEachWithItsNumber)
{
    ensureGuiTestApplication();
    QTemporaryDir dir;
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int line = 1; line <= 150; ++line)
        cursor.insertText(QStringLiteral("%1Line %2 of the notes")
                              .arg(line > 1 ? QStringLiteral("\n") : QString())
                              .arg(line));
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));

    // A new choice and PDF device are built for each print because the device is moved into the
    // choice; every call overwrites the same file.
    const auto print = [&](TppPrinterChoice::Range range, int from, int to) {
        TppPrinterChoice choice;
        auto device = std::make_unique<TppPdfDevice>();
        device->SetFileName(pdf);
        choice.device = std::move(device);
        choice.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        choice.range = range;
        choice.fromPage = from;
        choice.toPage = to;
        return qxPrintRichText(document, 0, document.characterCount() - 2, QStringLiteral("Notes"), choice);
    };
    // From and to pages of 1 do not limit AllPages: the whole text prints, at least three pages
    // here.
    const int all = print(TppPrinterChoice::AllPages, 1, 1);
    ASSERT_GE(all, 3);
    const QStringList allPages = pdfPages(pdf);
    ASSERT_EQ(allPages.size(), all);
    EXPECT_EQ(allPages.join(QString()).count(QStringLiteral("Line 150 of the notes")), 1);

    // PageRange 2 to 3 sends two pages, numbered 2 and 3 as in the whole text and with the same
    // content.
    EXPECT_EQ(print(TppPrinterChoice::PageRange, 2, 3), 2);
    const QStringList ranged = pdfPages(pdf);
    ASSERT_EQ(ranged.size(), 2);
    EXPECT_TRUE(ranged[0].contains(QStringLiteral("Notes, Page 2")));
    EXPECT_TRUE(ranged[1].contains(QStringLiteral("Notes, Page 3")));
    // The same lines as pages 2 and 3 of the whole text.
    EXPECT_EQ(ranged[0], allPages[1]);
    EXPECT_EQ(ranged[1], allPages[2]);
}
