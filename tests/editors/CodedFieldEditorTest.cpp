// tests/editors/CodedFieldEditorTest.cpp — the coded field editor opened from the designer on a listing of
// the demo database's orders: every control changed with mouse and keyboard and the saved design printing
// each order's stage by its status; the code list's keys, buttons, numbering, dragging, text files and
// merge fields, each change reaching the component at once.
#include "Host/core/Exception.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelCodeValuesPage.h"
#include "Source/editors/VandrelCodedFieldPropertiesForm.h"
#include "Source/editors/VandrelTextCommands.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/Screenshots.h"

#include <QRegularExpression>

using namespace VandrelEnums;
using namespace ppGraphicsEnums;

namespace {

using namespace editortest;

// Orders (with their status, 1 to 5) and the company's one row, whose fields are all text.
QString ordersData(const QString &database)
{
    // The text is the database section followed by two tables, each with its source and pipeline.
    // The report is later opened over OrderPipeline.
    return databaseData(database)
        + tableData(QStringLiteral("Orders"), QStringLiteral("Orders"), QStringLiteral("OrderSource"),
                    QStringLiteral("OrderPipeline"))
        + tableData(QStringLiteral("Company"), QStringLiteral("Company"), QStringLiteral("CompanySource"),
                    QStringLiteral("CompanyPipeline"));
}

// The order number prints from OrderNo. The coded field starts unbound, and the tests bind it
// through the editor.
const char *const orderStage = R"(      object OrderNumber: TQxDBText
        Left = 2000
        Top = 1000
        Width = 20000
        Height = 5000
        DataField = 'OrderNo'
      end
      object Stage: TQxCodedField
        Left = 30000
        Top = 1000
        Width = 40000
        Height = 5000
      end
)";

// The stage for status n is at index n - 1, while the code base value is 1. The printing test
// relies on this mapping.
const QStringList stages {QStringLiteral("Open"), QStringLiteral("Packed"), QStringLiteral("Shipped"),
                          QStringLiteral("Delivered"), QStringLiteral("Cancelled")};

// openStage fills in stage, list, edit and valueNo, and the other helpers use them, so it must be
// called first in each test that uses them.
class CodedFieldEditorTest : public EditorInDesignerTest
{
protected:
    // The merge field picker is a static setting of TVandrelTextCommands. Clearing it here, before
    // the base teardown, keeps a picker set by one test from reaching the next.
    void TearDown() override
    {
        TVandrelTextCommands::SetMergeFieldPicker({});
        EditorInDesignerTest::TearDown();
    }

    // Opens the listing with the coded field, its codes and base value given, and its editor on the
    // Code Values page.
    TVandrelCodedFieldProperties *openStage(const QStringList &codes = {}, int base = 1)
    {
        // The codes and base value are set before the editor opens, so the editor reads them as it
        // starts. If the component is missing, this returns null and leaves the member pointers
        // unset.
        openDetailOver(ordersData(FDatabase), QStringLiteral("OrderPipeline"),
                       QString::fromLatin1(orderStage));
        stage = component<TQxCodedField>("Stage");
        EXPECT_NE(stage, nullptr);
        if (!stage)
            return nullptr;
        stage->SetCodeValues(codes);
        stage->SetBaseValue(base);
        auto *editor = openProperties<TVandrelCodedFieldProperties>(stage);
        if (editor) {
            showPage(editor, "tsCodeValues");
            list = control<QListWidget>(editor, "CodeValueList");
            edit = control<QLineEdit>(editor, "aCodeValue");
            valueNo = control<QLabel>(editor, "lbValueNo");
        }
        return editor;
    }

    // These are the list's row texts in order, compared directly with the component's CodeValues
    // to show that the two match.
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }

    // The result is -1 when no row is selected, as after a row is removed.
    int selectedRow() const
    {
        const QList<QListWidgetItem *> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.constFirst());
    }

    // Focusing the edit first makes the key go to it and not to whichever widget last had focus.
    void key(Qt::Key pressed)
    {
        edit->setFocus();
        QTest::keyClick(edit, pressed);
    }

    QPoint rowCentre(int row) const { return list->visualItemRect(list->item(row)).center(); }

    // Presses on row, moves the mouse through the given points of the list's viewport, releases at the
    // last.
    void drag(int row, const QList<QPoint> &path)
    {
        // The press and release go to the viewport, where the list takes mouse input. The path
        // must not be empty, because the release is made at its last point.
        QWidget *viewport = list->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(row));
        for (const QPoint &point : path)
            QTest::mouseMove(viewport, point);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, path.last());
    }

    TQxCodedField *stage = nullptr;
    QListWidget *list = nullptr;
    QLineEdit *edit = nullptr;
    QLabel *valueNo = nullptr;
};

// How many orders the demo database holds with each status.
QMap<int, int> ordersByStatus(const QString &database)
{
    // The rows come from grouping Orders by Status. A status with no orders has no entry, and
    // value() then returns 0 for it.
    QMap<int, int> counts;
    for (const QList<QVariant> &row :
         queryRows(database, QStringLiteral("SELECT Status, COUNT(*) FROM Orders GROUP BY Status")))
        counts[row.at(0).toInt()] = row.at(1).toInt();
    return counts;
}

int wordCount(const QStringList &pages, const QString &word)
{
    // The \b anchors count whole words only. "Open" found inside a longer word is not counted, but
    // each separate "Open" is.
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word));
    int count = 0;
    for (const QString &page : pages)
        count += int(page.count(whole));
    return count;
}

// Each page of the editor is driven with mouse and keyboard, and each change is checked on the
// component. The saved design is then printed, and each stage's name must appear exactly as often
// as orders of its status.
TEST_F(CodedFieldEditorTest, EveryControlIsWrittenAndTheSavedListingPrintsEachOrdersStage)
{
    auto *editor = openStage();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Stage"));
    const QStringList titles {QStringLiteral("General"), QStringLiteral("Position"),
                              QStringLiteral("Code Values"), QStringLiteral("Appearance")};
    auto *pages = control<QTabWidget>(editor, "PageControl");
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(pages->tabText(i), titles.at(i));

    // The codes typed as a user does: each Enter moves on to a new empty row.
    edit->setFocus();
    // Return is pressed between codes but not after the last, so no empty trailing row is left.
    // The last row, index 4 at base 1, is numbered 5.
    for (const QString &code : stages) {
        QTest::keyClicks(edit, code);
        if (code != stages.last())
            key(Qt::Key_Return);
    }
    EXPECT_EQ(stage->CodeValues(), stages);
    EXPECT_EQ(valueNo->text(), QStringLiteral("5"));

    // Status 0 has no stage yet: a row above the first, its code typed, the numbers starting at 0.
    clickRow(list, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Open"));
    // The new row above becomes the selected row with an empty edit, and "Unknown" is typed into
    // it.
    QTest::mouseClick(control<QPushButton>(editor, "btnInsCodeAbove"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QString());
    typeOver(edit, QStringLiteral("Unknown"));
    // With base 0 the selected first row is numbered 0, so "Unknown" stands for status 0.
    typeAndLeave(control<QLineEdit>(editor, "BaseValue"), QStringLiteral("0"));
    EXPECT_EQ(stage->BaseValue(), 0);
    EXPECT_EQ(valueNo->text(), QStringLiteral("0"));
    // A row added below the last and taken away again leaves the codes as they were.
    clickRow(list, list->count() - 1);
    // After "Unknown" and the five stages, the new row below the last is the seventh code.
    // Removing it leaves the six.
    QTest::mouseClick(control<QPushButton>(editor, "btnInsCodeBelow"), Qt::LeftButton);
    EXPECT_EQ(stage->CodeValues().size(), 7);
    QTest::mouseClick(control<QPushButton>(editor, "btnRemoveCode"), Qt::LeftButton);
    EXPECT_EQ(stage->CodeValues(), QStringList {QStringLiteral("Unknown")} + stages);
    clickRow(list, 2);
    saveScreenshot(editor, "coded-field-code-values");

    showPage(editor, "tsGeneral");
    auto *pipelines = control<QComboBox>(editor, "thePipeline");
    auto *fields = control<QComboBox>(editor, "theField");
    // The company's fields are all text: none can be coded.
    chooseWithMouse(pipelines, QStringLiteral("CompanyPipeline"));
    // Every Company field is text, so the field list is empty once that pipeline is chosen.
    EXPECT_EQ(fields->count(), 0);
    chooseWithMouse(pipelines, QStringLiteral("OrderPipeline"));
    EXPECT_EQ(stage->DataPipeline(), report()->DataPipeline());
    // Number and date fields can be coded, which is why OrderDate is offered alongside OrderNo,
    // CustNo and Status.
    for (const char *codable : {"OrderNo", "CustNo", "OrderDate", "Status"})
        EXPECT_GE(fields->findText(QLatin1String(codable)), 0) << codable;
    chooseWithMouse(fields, QStringLiteral("Status"));
    EXPECT_EQ(stage->DataField(), QStringLiteral("Status"));
    typeAndLeave(control<QLineEdit>(editor, "UserName"), QStringLiteral("OrderStage"));
    // The editor's title follows the component's user name, as it showed "Stage" on opening.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("OrderStage"));
    chooseWithMouse(control<QComboBox>(editor, "ZeroBehavior"), QStringLiteral("Blank"));
    EXPECT_EQ(stage->ZeroBehavior(), zbBlank);
    clickCheck(control<QListWidget>(editor, "Properties"), QStringLiteral("Word Wrap"));
    EXPECT_TRUE(stage->WordWrap());
    saveScreenshot(editor, "coded-field-general");

    showPage(editor, "tsLocation");
    typeAndLeave(control<QLineEdit>(editor, "PosLeft"), QStringLiteral("35"));
    // A Left of 35 typed on the Position page is stored as 35000.
    EXPECT_EQ(stage->Left(), 35000);
    saveScreenshot(editor, "coded-field-position");
    showPage(editor, "tsAppearance");
    clickButton(control<QCheckBox>(editor, "Bold"));
    EXPECT_TRUE(stage->Font()->Style().testFlag(fsBold));
    saveScreenshot(editor, "coded-field-appearance");

    backToDesigner();
    const QStringList printed = saveAndPrintPages(path("saved.rtm"));
    ASSERT_FALSE(printed.isEmpty());
    // Each order prints the stage of its status, and no order prints one it does not have.
    const QMap<int, int> counts = ordersByStatus(FDatabase);
    ASSERT_FALSE(counts.isEmpty());
    for (int status = 1; status <= 5; ++status)
        EXPECT_EQ(wordCount(printed, stages.at(status - 1)), counts.value(status)) << status;
    EXPECT_EQ(wordCount(printed, QStringLiteral("Unknown")), counts.value(0));
    const QString saved = QString::fromUtf8(fileBytes(path("saved.rtm")));
    // The quoted codes check that the first and last entries of the code list were saved.
    for (const char *line : {"DataPipeline = OrderPipeline", "DataField = 'Status'", "BaseValue = 0",
                             "UserName = 'OrderStage'", "'Unknown'", "'Cancelled'"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line;
}

// The component is changed directly and PropertyChange is called. The editor then shows the new
// codes and numbers: row 2 at base 7 is 7 + 2 = 9. The refresh writes nothing back, so the
// component keeps 3 codes and base 7.
TEST_F(CodedFieldEditorTest, ChangesMadeElsewhereShowWithoutBeingWrittenBack)
{
    auto *editor = openStage({QStringLiteral("Yes"), QStringLiteral("No")});
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Yes"), QStringLiteral("No")}));

    stage->SetCodeValues({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    stage->SetBaseValue(7);
    stage->PropertyChange();
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    EXPECT_EQ(control<QLineEdit>(editor, "BaseValue")->text(), QStringLiteral("7"));
    EXPECT_EQ(control<TVandrelCodeValuesPage>(editor, "CodeValuesPage")->ValueNumber(2), 9);
    EXPECT_EQ(stage->CodeValues().size(), 3);
    EXPECT_EQ(stage->BaseValue(), 7);
}

TEST_F(CodedFieldEditorTest, OnlyACodedFieldCanBeEdited)
{
    openDetailOver(ordersData(FDatabase), QStringLiteral("OrderPipeline"), QString::fromLatin1(orderStage));
    auto *text = component<TQxDBText>("OrderNumber");
    ASSERT_NE(text, nullptr);
    // A component of another class and no component at all are refused with the same message,
    // raised by the constructor.
    EXPECT_EQ(errorOf([&] { TVandrelCodedFieldProperties editor(nullptr, text); }),
              QStringLiteral("ERROR: A control to edit is required"));
    EXPECT_EQ(errorOf([] { TVandrelCodedFieldProperties editor(nullptr, nullptr); }),
              QStringLiteral("ERROR: A control to edit is required"));
}

// ---------------------------------------------------------------------------------------------------
// The code list
// ---------------------------------------------------------------------------------------------------

TEST_F(CodedFieldEditorTest, EnterInAnEmptyListMakesTheFirstCodeAndMovesOnToANewOne)
{
    // Return with no row selected turns the edit's text into the first code and opens an empty
    // second row. That row is numbered 2, which is base 1 plus row 1.
    auto *editor = openStage();
    ASSERT_NE(editor, nullptr);
    // With no row selected, typing changes nothing in the list or the component.
    typeOver(edit, QStringLiteral("Open"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(stage->CodeValues().isEmpty());

    // The typed "Open" was held only in the edit until Return, which wrote it and the new row to
    // the component together.
    key(Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Open"), QString()}));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(valueNo->text(), QStringLiteral("2"));
    EXPECT_EQ(stage->CodeValues(), rows());

    // Down on the last row adds another; Up walks back and stops at the first.
    QTest::keyClicks(edit, QStringLiteral("Packed"));
    // Down on the last row acts like Return: it keeps "Packed" and adds an empty row.
    key(Qt::Key_Down);
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Open"), QStringLiteral("Packed"), QString()}));
    // Four Up presses from row 2 go past row 0, but the selection stops at the first row. The
    // row's text is then selected in the edit, ready to be typed over.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Open"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Open"));
    EXPECT_EQ(list->count(), 3);
}

// Every row's number is base plus row. Row 2 is 3 at base 1, 2 at base 0, and 1 at base -1, which
// the spinner's down step reaches.
TEST_F(CodedFieldEditorTest, TheBaseValueNumbersEveryRowAtOnce)
{
    auto *editor = openStage(stages, 1);
    ASSERT_NE(editor, nullptr);
    auto *page = control<TVandrelCodeValuesPage>(editor, "CodeValuesPage");
    clickRow(list, 2);
    EXPECT_EQ(valueNo->text(), QStringLiteral("3"));
    EXPECT_EQ(page->ValueNumber(0), 1);

    typeAndLeave(control<QLineEdit>(editor, "BaseValue"), QStringLiteral("0"));
    EXPECT_EQ(stage->BaseValue(), 0);
    EXPECT_EQ(valueNo->text(), QStringLiteral("2"));
    EXPECT_EQ(page->ValueNumber(0), 0);
    // The spinner's step too, below zero.
    auto *spinner = control<TQxNumericSpinner>(editor, "BaseValueSetter");
    QTest::mouseClick(spinner->downButton(), Qt::LeftButton);
    EXPECT_EQ(stage->BaseValue(), -1);
    EXPECT_EQ(valueNo->text(), QStringLiteral("1"));
    EXPECT_EQ(page->ValueNumber(0), -1);
}

// Remove and the two inserts need a selected row, but Add does not. Each button writes the codes
// to the component as soon as it is pressed.
TEST_F(CodedFieldEditorTest, ButtonsChangeTheRowsAndEachChangeIsWrittenAtOnce)
{
    auto *editor = openStage({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_NE(editor, nullptr);
    auto *remove = control<QPushButton>(editor, "btnRemoveCode");
    auto *above = control<QPushButton>(editor, "btnInsCodeAbove");
    auto *below = control<QPushButton>(editor, "btnInsCodeBelow");
    // No row has been chosen yet: only Add acts.
    for (QPushButton *button : {remove, above, below})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    // Add copies the edit's text into a new last row.
    clickRow(list, 1);
    // Typing over the selected row 1 already changes it to C. Add then appends another C, giving
    // A, C, C, with the new row selected and numbered 3.
    typeOver(edit, QStringLiteral("C"));
    QTest::mouseClick(control<QPushButton>(editor, "btnAddCode"), Qt::LeftButton);
    const QStringList added {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("C")};
    EXPECT_EQ(rows(), added);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(valueNo->text(), QStringLiteral("3"));

    // Removing is written at once: closing the window right after loses nothing.
    clickRow(list, 0);
    // Removing clears the selection, so the value number goes blank and the row buttons are
    // disabled again.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(stage->CodeValues(), (QStringList {QStringLiteral("C"), QStringLiteral("C")}));
    EXPECT_EQ(valueNo->text(), QString());
    EXPECT_EQ(selectedRow(), -1);
    for (QPushButton *button : {remove, above, below})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    clickRow(list, 1);
    // Below inserts an empty row after row 1 and selects it. Above, used next on row 0, inserts
    // before it and selects the new first row.
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_EQ(stage->CodeValues(), (QStringList {QStringLiteral("C"), QStringLiteral("C"), QString()}));
    EXPECT_EQ(selectedRow(), 2);
    clickRow(list, 0);
    QTest::mouseClick(above, Qt::LeftButton);
    EXPECT_EQ(stage->CodeValues(),
              (QStringList {QString(), QStringLiteral("C"), QStringLiteral("C"), QString()}));
    EXPECT_EQ(selectedRow(), 0);
    // Closing and running deferred deletes removes the editor. The component keeps all four codes,
    // because each one was written when its button was pressed.
    editor->close();
    runDeferredDeletes();
    EXPECT_EQ(stage->CodeValues().size(), 4);
}

TEST_F(CodedFieldEditorTest, ADraggedRowFollowsTheMouseAndGoesBackWhenDroppedElsewhere)
{
    const QStringList codes {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D")};
    auto *editor = openStage(codes);
    ASSERT_NE(editor, nullptr);
    // This point is two row heights below the last row's centre and is asserted to be inside the
    // viewport, so the drop lands in the list past its end.
    const QPoint belowLast = rowCentre(3) + QPoint(0, list->visualItemRect(list->item(3)).height() * 2);
    ASSERT_TRUE(list->viewport()->rect().contains(belowLast));

    // Below the last row: the row moves to the end and stays there.
    drag(1, {rowCentre(1) + QPoint(0, 8), rowCentre(2), belowLast});
    // B, dragged from row 1, ends last and stays selected at row 3. The component's codes follow
    // the new order.
    EXPECT_EQ(
        rows(),
        (QStringList {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("B")}));
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(stage->CodeValues(), rows());
    auto *page = control<TVandrelCodeValuesPage>(editor, "CodeValuesPage");
    EXPECT_FALSE(page->Dragging());

    // Dragged up to the top, then let go outside the list: it goes back where it started.
    const QStringList before = rows();
    // The press alone selects row 2, so the edit and its number show D before the mouse moves.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    // The press chooses the row at once: the edit shows it before any drag.
    EXPECT_EQ(edit->text(), QStringLiteral("D"));
    EXPECT_EQ(valueNo->text(), QStringLiteral("3"));
    // The first short move starts the drag. While dragging, the row moves with the mouse, so D is
    // already first and DragCurrent is 0 before any release.
    QTest::mouseMove(list->viewport(), rowCentre(2) - QPoint(0, 8));
    QTest::mouseMove(list->viewport(), rowCentre(0));
    EXPECT_TRUE(page->Dragging());
    EXPECT_EQ(rows().first(), QStringLiteral("D")); // following the mouse
    EXPECT_EQ(page->DragCurrent(), 0);
    // This point is 40 pixels past the viewport's right edge. Releasing there puts every row back
    // where it was and reselects the dragged row at 2.
    const QPoint outside(list->viewport()->width() + 40, rowCentre(0).y());
    QTest::mouseMove(list->viewport(), outside);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(stage->CodeValues(), before);
    EXPECT_FALSE(page->Dragging());
}

TEST_F(CodedFieldEditorTest, TextFilesLoadAndSaveTheCodes)
{
    auto *editor = openStage({QStringLiteral("Old")});
    ASSERT_NE(editor, nullptr);
    const QString codes = path("codes.txt");
    // The file mixes CRLF and LF endings and has an empty line. The loaded codes drop the CR and
    // keep the empty line as an empty code.
    writeFile(codes, QByteArray("Open\r\nPacked\n\nShipped\n"));
    whenDialogShows<QFileDialog>([&codes](QFileDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("OpenDialog"));
        dialog->selectFile(codes);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(control<QPushButton>(editor, "btnLoadFromFile"), Qt::LeftButton);
    const QStringList loaded {QStringLiteral("Open"), QStringLiteral("Packed"), QString(),
                              QStringLiteral("Shipped")};
    EXPECT_EQ(rows(), loaded);
    EXPECT_EQ(stage->CodeValues(), loaded);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Open"));

    // Saving starts from the file just loaded.
    const QString saved = path("saved.txt");
    whenDialogShows<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SaveDialog"));
        // The save dialog opens on the file that was just loaded. The saved file uses LF endings
        // only and keeps the empty code as an empty line.
        EXPECT_EQ(dialog->selectedFiles().value(0), codes);
        dialog->selectFile(saved);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(control<QPushButton>(editor, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(fileBytes(saved), QByteArray("Open\nPacked\n\nShipped\n"));

    // A file too large to be codes is refused with its reason, and the list stays as it was.
    const QString huge = path("huge.txt");
    // This file is one byte over TVandrelTextCommands::MaxFileBytes.
    writeFile(huge, QByteArray(TVandrelTextCommands::MaxFileBytes + 1, 'x'));
    QString refusal;
    whenDialogShows<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(huge);
        // The message box handler is registered before the file dialog is accepted, so it is
        // waiting when the refusal appears.
        whenDialogShows<QMessageBox>([&refusal](QMessageBox *box) {
            refusal = box->text();
            box->accept();
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(control<QPushButton>(editor, "btnLoadFromFile"), Qt::LeftButton);
    EXPECT_TRUE(refusal.contains(QStringLiteral("larger than"))) << refusal.toStdString();
    // After the refusal the component still holds the codes loaded from the first file.
    EXPECT_EQ(stage->CodeValues(), loaded);
}

TEST_F(CodedFieldEditorTest, AMergeFieldGoesIntoTheSelectedCode)
{
    auto *editor = openStage({QStringLiteral("Due {Old}")});
    ASSERT_NE(editor, nullptr);
    // The picker is given the merge field at the cursor, "{Old}", and returns true after replacing
    // it, so the text is changed.
    TVandrelTextCommands::SetMergeFieldPicker(
        [](TVandrelCustomComponent *component, QString &mergeField, QWidget *) {
            EXPECT_NE(component, nullptr);
            EXPECT_EQ(mergeField, QStringLiteral("{Old}"));
            mergeField = QStringLiteral("{OrderPipeline.Amount}");
            return true;
        });
    clickRow(list, 0);
    // Merging off: the command is not offered.
    QMenu *menu = control<TVandrelCodeValuesPage>(editor, "CodeValuesPage")->CodeMenu();
    // The Merge Field command is listed in the code menu but stays disabled until merging is
    // turned on.
    EXPECT_FALSE(control<QAction>(editor, "MergeField1")->isEnabled());
    EXPECT_TRUE(control<QAction>(editor, "Copy1")->isEnabled());
    QStringList captions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            captions.append(action->text());
    EXPECT_EQ(captions,
              (QStringList {QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                            QStringLiteral("Se&lect All"), QStringLiteral("Load From File"),
                            QStringLiteral("Save To File"), QStringLiteral("&Merge Field")}));

    // PropertyChange makes the editor read the new merge setting and enable the command.
    stage->SetMergeEnabled(true);
    stage->PropertyChange();
    edit->setFocus();
    // Position 6 falls inside "{Old}", since the brace is at 4. Ctrl+M then replaces the whole
    // field under the cursor, selects the new field, and writes the code to the component.
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("Due {OrderPipeline.Amount}"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("{OrderPipeline.Amount}"));
    EXPECT_EQ(stage->CodeValues(), QStringList {QStringLiteral("Due {OrderPipeline.Amount}")});
}

} // namespace
