// tests/editors/PickersTest.cpp — the merge-field picker and the display-format picker, driven with the
// mouse and the keyboard: what they list, what a reference preloads, the reference they give back, the
// display format written at once, and the merge-field command of the text editor through the real
// picker.
#include "Host/data/JITPipeline.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelDisplayFormatPropertiesForm.h"
#include "Source/editors/VandrelFormatSampleList.h"
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"
#include "Source/editors/VandrelTextPropertiesForm.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WidgetDriving.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Tests drive the merge-field and display-format pickers as real widgets. The PickerTest fixture
// builds an owning module with pipelines, a report and a merge-enabled text, and picker() opens
// the merge-field form on that text with a reference preloaded. Small helpers read the combo items
// and the sample list's formats back for comparison. The text editor's modal Merge Field command
// is driven through whenPickerOpens, which queues the driving code on the event loop before the
// key that blocks inside the dialog is sent. The constant here is the character that a list entry
// holds between its sample text and its format, as the sample-list checks show.
const QChar sampleSeparator(1);

// Collects every item text in row order, so comparisons check both what is offered and its
// ordering; an empty combo gives an empty list.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int index = 0; index < combo->count(); ++index)
        items.append(combo->itemText(index));
    return items;
}

// Maps each entry through FormatOf, so entries with or without a sample text compare by their
// format alone; rowOfFormat uses the position in this list as the list row.
QStringList formatsOf(const TVandrelFormatSampleList *samples)
{
    QStringList formats;
    for (const QString &entry : samples->Entries())
        formats.append(TVandrelFormatSampleList::FormatOf(entry));
    return formats;
}

// Gives -1 when no entry has that format, hence the ASSERT_GE checks before a row is used; the
// qsizetype index is narrowed to int for item() and clickRow.
int rowOfFormat(const TVandrelFormatSampleList *samples, const QString &format)
{
    return int(formatsOf(samples).indexOf(format));
}

// A module ("Form1") with three pipelines — Customer (the report's own), Orders and a hidden one — and
// a report with one text on its detail band.
class PickerTest : public ::testing::Test
{
protected:
    // Customer holds five fields, one of them dtNotKnown, so tests can check that only four are
    // offered. Orders shares a Name field with Customer so a pipeline switch can keep it, and the
    // hidden pipeline checks what the picker leaves out. Every object is owned by FOwner, so
    // TearDown frees them together.
    void SetUp() override
    {
        // The GUI application must exist before any widget is constructed.
        ensureGuiTestApplication();
        FOwner = std::make_unique<TComponent>();
        FOwner->SetName(QStringLiteral("Form1"));
        FCustomer = pipeline("Customer",
                             {{"Name", dtString},
                              {"City", dtString},
                              {"Balance", dtCurrency},
                              {"Joined", dtDate},
                              {"Notes", dtNotKnown}});
        FOrders = pipeline("Orders", {{"OrderNo", dtInteger}, {"Name", dtString}, {"Total", dtDouble}});
        pipeline("Hidden", {{"Secret", dtString}})->SetVisible(false);
        FReport = new TppReport(FOwner.get());
        FReport->SetName(QStringLiteral("Report1"));
        // Binding the report to Customer makes it the pipeline whose name the picker drops from
        // references, as the preload cases show.
        FReport->SetDataPipeline(FCustomer);
        auto *band = addBand<TppDetailBand>(FReport, 20 * mm);
        band->SetName(QStringLiteral("Detail1"));
        FText = addText<TQxText>(band, 5 * mm, 2 * mm, 60 * mm, 6 * mm);
        FText->SetName(QStringLiteral("Text1"));
        // The text editor tests run the Merge Field command on this text; the orphan test turns
        // merging on in the same way.
        FText->SetMergeEnabled(true);
    }

    void TearDown() override
    {
        // Destroying the owner frees the pipelines, report, band and text; the deferred deletions
        // are then run so nothing queued for deleteLater outlives the test.
        FOwner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each field is defined with size 20 whatever its type; FOwner owns the pipeline, so the
    // returned raw pointer stays valid until TearDown.
    TppJITPipeline *pipeline(const char *name,
                             std::initializer_list<std::pair<const char *, TppDataType>> fields)
    {
        auto *result = new TppJITPipeline(FOwner.get());
        result->SetName(QLatin1String(name));
        for (const auto &[field, type] : fields)
            result->DefineField(QLatin1String(field), type, 20);
        return result;
    }

    // The picker as the text editor opens it, preloaded with reference.
    std::unique_ptr<TVandrelMergeFieldProperties> picker(const QString &reference = {})
    {
        auto result = std::make_unique<TVandrelMergeFieldProperties>();
        // The component is set before the reference because splitting a reference needs the
        // component's owner, as WithoutAnOwnerNothingCanBeChosen shows.
        result->SetTheComponent(FText);
        result->SetMergeField(reference);
        return result;
    }

    // Owns everything the fixture creates; the pointer members below point into it and are never
    // deleted on their own.
    std::unique_ptr<TComponent> FOwner;
    TppJITPipeline *FCustomer = nullptr;
    TppJITPipeline *FOrders = nullptr;
    TppReport *FReport = nullptr;
    TQxText *FText = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// The merge-field picker
// ---------------------------------------------------------------------------------------------------

TEST_F(PickerTest, OpensOnTheReportsPipelineWithNoFieldAndGivesNothingWithoutOne)
{
    // Opened with no reference, so the captions, buttons and defaults are those of an empty form.
    const auto form = picker();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Merge Field"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const struct
    {
        const char *label;
        const char *caption;
    } labels[] = {{"lbPipeline", "Data Pipeline"},
                  {"lbField", "Field"},
                  {"lbFormat", "Display Format"},
                  {"lbFormatSamples", "Format Samples"}};
    for (const auto &l : labels)
        EXPECT_EQ(control<QLabel>(form.get(), l.label)->text(), QLatin1String(l.caption)) << l.label;
    EXPECT_EQ(control<QPushButton>(form.get(), "btnOk")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>(form.get(), "btnCancel")->text(), QStringLiteral("Cancel"));

    // The visible pipelines of the module, by name; the report's own chosen.
    auto *pipelines = control<QComboBox>(form.get(), "thePipeline");
    // Hidden is missing because SetVisible(false) was called on it.
    EXPECT_EQ(itemsOf(pipelines), QStringList({"Customer", "Orders"}));
    EXPECT_EQ(pipelines->currentText(), QStringLiteral("Customer"));
    EXPECT_EQ(form->Pipeline(), FCustomer);
    // Its printable fields by name; none chosen.
    auto *fields = control<QComboBox>(form.get(), "theField");
    // Notes, of unknown type, is left out, and the fields come alphabetically rather than in their
    // definition order (Name, City, Balance, Joined).
    EXPECT_EQ(itemsOf(fields), QStringList({"Balance", "City", "Joined", "Name"}));
    EXPECT_EQ(fields->currentIndex(), -1);
    EXPECT_EQ(control<QLineEdit>(form.get(), "theFormat")->text(), QString());
    EXPECT_EQ(form->GetMergeField(), QString());

    // OK without a field gives an empty reference.
    form->show();
    QTest::mouseClick(control<QPushButton>(form.get(), "btnOk"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->GetMergeField(), QString());
}

TEST_F(PickerTest, AReferencePreloadsItsPipelineFieldAndFormat)
{
    // Each row holds a reference, what the three controls show after preloading it, and what
    // GetMergeField returns with no further input; an empty pipeline or field means nothing is
    // chosen in that combo.
    const struct
    {
        QString reference;
        QString pipeline; // empty: none chosen
        QString field;
        QString format;
        QString returned; // what OK gives back unchanged
    } cases[] = {
        {"{Orders.Total:#,0.00}", "Orders", "Total", "#,0.00", "{Orders.Total:#,0.00}"},
        {"{Name}", "Customer", "Name", "", "{Name}"}, // the report's own pipeline goes unnamed
        {"{Customer.Balance:$#,0.00}", "Customer", "Balance", "$#,0.00", "{Balance:$#,0.00}"},
        {"{orders.total}", "Orders", "Total", "", "{Orders.Total}"}, // names ignore case
        {"{Time:hh.nn}", "Customer", "", "", ""}, // no such field: the pipeline only
        {"{Orders.Missing:0}", "Orders", "", "", ""},
        {"{Nowhere.Name}", "", "", "", ""},
        // A hidden pipeline is not offered, but a reference to it is kept as it was.
        {"{Hidden.Secret}", "", "Secret", "", "{Hidden.Secret}"},
    };
    // Each case gets its own picker, so nothing chosen for one reference carries over to the next.
    for (const auto &c : cases) {
        const auto form = picker(c.reference);
        EXPECT_EQ(control<QComboBox>(form.get(), "thePipeline")->currentText(), c.pipeline)
            << c.reference.toStdString();
        EXPECT_EQ(control<QComboBox>(form.get(), "theField")->currentText(), c.field)
            << c.reference.toStdString();
        EXPECT_EQ(control<QLineEdit>(form.get(), "theFormat")->text(), c.format) << c.reference.toStdString();
        EXPECT_EQ(form->GetMergeField(), c.returned) << c.reference.toStdString();
    }
}

TEST_F(PickerTest, ChoosingAnotherPipelineKeepsAFieldOfTheSameName)
{
    // The format suits a string field, so it survives the switch only because Orders.Name is a
    // string as well.
    const auto form = picker(QStringLiteral("{Customer.Name:&Case U}"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto *fields = control<QComboBox>(form.get(), "theField");

    // Switching pipelines refills the field combo from Orders and then looks for a field named
    // like the current one.
    chooseWithMouse(control<QComboBox>(form.get(), "thePipeline"), QStringLiteral("Orders"));
    EXPECT_EQ(itemsOf(fields), QStringList({"Name", "OrderNo", "Total"}));
    EXPECT_EQ(fields->currentText(), QStringLiteral("Name"));
    // The chosen field is Orders' own Name object, not Customer's, so the field object changes
    // along with the pipeline.
    EXPECT_EQ(form->Field(), FOrders->FieldObjectForFieldName(QStringLiteral("Name")));
    EXPECT_EQ(form->GetMergeField(), QStringLiteral("{Orders.Name:&Case U}")) << "same type, same format";

    // Back to a pipeline without an OrderNo: nothing chosen, nothing given back.
    chooseWithMouse(fields, QStringLiteral("OrderNo"));
    chooseWithMouse(control<QComboBox>(form.get(), "thePipeline"), QStringLiteral("Customer"));
    EXPECT_EQ(fields->currentIndex(), -1);
    EXPECT_EQ(form->Field(), nullptr);
    EXPECT_EQ(control<QLineEdit>(form.get(), "theFormat")->text(), QString());
    EXPECT_EQ(form->GetMergeField(), QString());
}

TEST_F(PickerTest, AFieldOfAnotherTypeBringsItsSamplesAndClearsTheFormat)
{
    // No reference is preloaded, so the first field chosen decides the sample list.
    const auto form = picker();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto *fields = control<QComboBox>(form.get(), "theField");
    auto *format = control<QLineEdit>(form.get(), "theFormat");
    auto *samples = control<TVandrelFormatSampleList>(form.get(), "FormatSamples");

    chooseWithMouse(fields, QStringLiteral("City"));
    EXPECT_TRUE(formatsOf(samples).contains(QStringLiteral("(000) 000-0000;0;_"))) << "string formats";
    EXPECT_FALSE(formatsOf(samples).contains(QStringLiteral("&CWords")));
    // Typing goes straight into the reference, with no OK needed, as GetMergeField shows on the
    // next line.
    QTest::keyClicks(format, QStringLiteral("&Case U"));
    EXPECT_EQ(form->GetMergeField(), QStringLiteral("{City:&Case U}"));

    // Another string field keeps what was typed.
    chooseWithMouse(fields, QStringLiteral("Name"));
    EXPECT_EQ(format->text(), QStringLiteral("&Case U"));
    EXPECT_EQ(form->GetMergeField(), QStringLiteral("{Name:&Case U}"));

    // A currency field clears it and offers money formats and cheque amounts.
    chooseWithMouse(fields, QStringLiteral("Balance"));
    EXPECT_EQ(format->text(), QString());
    EXPECT_TRUE(formatsOf(samples).contains(QStringLiteral("&CWords")));
    EXPECT_TRUE(formatsOf(samples).contains(QStringLiteral("#,0.00;(#,0.00)")));
    EXPECT_FALSE(formatsOf(samples).contains(QStringLiteral("(000) 000-0000;0;_")));

    // A sample with a sample text gives the format after the separator; a bare format gives itself.
    const int cheque = rowOfFormat(samples, QStringLiteral("&CAmount"));
    ASSERT_GE(cheque, 0);
    EXPECT_TRUE(samples->item(cheque)->text().contains(sampleSeparator));
    clickRow(samples, cheque);
    EXPECT_EQ(format->text(), QStringLiteral("&CAmount"));
    const int bare = rowOfFormat(samples, QStringLiteral("#,0.00;(#,0.00)"));
    ASSERT_GE(bare, 0);
    EXPECT_FALSE(samples->item(bare)->text().contains(sampleSeparator));
    clickRow(samples, bare);
    EXPECT_EQ(format->text(), QStringLiteral("#,0.00;(#,0.00)"));
    // Down arrow in the list chooses the next entry as a click would.
    QTest::keyClick(samples, Qt::Key_Down);
    EXPECT_EQ(format->text(), formatsOf(samples).at(bare + 1));
    EXPECT_EQ(form->GetMergeField(), QStringLiteral("{Balance:%1}").arg(formatsOf(samples).at(bare + 1)));
    saveScreenshot(form.get(), "merge-field-picker");
}

TEST_F(PickerTest, AFirstFieldOfUnknownTypeLeavesTheSamplesUnfilled)
{
    const auto form = picker();
    auto *samples = control<TVandrelFormatSampleList>(form.get(), "FormatSamples");
    // Such a field is not offered in the list, but a caller may still choose it.
    form->SetField(FCustomer->FieldObjectForFieldName(QStringLiteral("Notes")));
    EXPECT_EQ(samples->count(), 0);
    EXPECT_EQ(form->GetMergeField(), QStringLiteral("{Notes}"));
}

TEST_F(PickerTest, WithoutAnOwnerNothingCanBeChosen)
{
    TQxText orphan; // no owner and no report
    // Declared after orphan, so the form is destroyed first when the test body ends.
    TVandrelMergeFieldProperties form;
    form.SetTheComponent(&orphan);
    // try/catch instead of EXPECT_THROW, so the exception's message can be checked too.
    try {
        form.SetMergeField(QStringLiteral("{Customer.Name}"));
        ADD_FAILURE() << "a reference was split without an owner";
    } catch (const VandrelException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("UltimateOwner property cannot be nil"));
    }
    // Each setter needs the owner as well, even with a null or empty argument.
    EXPECT_THROW(form.SetPipeline(nullptr), VandrelException);
    EXPECT_THROW(form.SetField(nullptr), VandrelException);
    EXPECT_THROW(form.SetFormat(QString()), VandrelException);
}

// ---------------------------------------------------------------------------------------------------
// The text editor's "Merge Field" through the picker
// ---------------------------------------------------------------------------------------------------

namespace {

// Runs drive on the merge-field picker once it is up as the modal window.
void whenPickerOpens(const std::function<void(TVandrelMergeFieldProperties *)> &drive, bool *ran)
{
    // singleShot(0) runs the lambda at the next turn of an event loop, which comes inside the
    // dialog's own loop once the caller's key press opens it; whenPickerOpens must therefore be
    // called before that key is sent.
    QTimer::singleShot(0, [drive, ran] {
        // The first turn of the event loop may come before the modal window is up, so it waits for
        // one instead of reading it at once.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *form = qobject_cast<TVandrelMergeFieldProperties *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "the picker is the modal window";
        // A check that gives up early must not leave the picker open: the command would never end.
        const auto closeLeftOpen = qScopeGuard([form] {
            // Rejects only when drive or a failed assertion left the picker open, so an OK or
            // Cancel clicked by drive is never overridden.
            if (form->isVisible())
                form->reject();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        *ran = true;
        drive(form);
    });
}

} // namespace

TEST_F(PickerTest, MergeFieldInTheTextEditorReplacesTheReferenceWithThePickedOne)
{
    // The caret is later put at position 9, inside {Customer.Name}, which starts at position 5
    // after "Dear ".
    FText->SetCaption(QStringLiteral("Dear {Customer.Name}, you owe"));
    // Opens the text editor for FText, which is then fetched through GetPropertiesEditor.
    FText->HandlePropertiesClick(nullptr);
    auto *editor = qobject_cast<TVandrelTextProperties *>(FText->GetPropertiesEditor());
    ASSERT_NE(editor, nullptr);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    // The text menu is prepared first, then the Merge Field action's enabled state is read from
    // it.
    editor->TextMenu();
    EXPECT_TRUE(control<QAction>(editor, "MergeField1")->isEnabled()) << "the picker is there by itself";

    // The caret inside the reference: the picker opens on it, modal, beside the cursor.
    QCursor::setPos(QPoint(100, 200));
    QTextCursor caret = theText->textCursor();
    caret.setPosition(9);
    theText->setTextCursor(caret);
    bool ran = false;
    whenPickerOpens(
        [](TVandrelMergeFieldProperties *form) {
            EXPECT_TRUE(form->isModal());
            EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(120, 195));
            EXPECT_EQ(control<QComboBox>(form, "theField")->currentText(), QStringLiteral("Name"));
            chooseWithMouse(control<QComboBox>(form, "theField"), QStringLiteral("Balance"));
            QTest::keyClicks(control<QLineEdit>(form, "theFormat"), QStringLiteral("$#,0.00"));
            QTest::mouseClick(control<QPushButton>(form, "btnOk"), Qt::LeftButton);
        },
        &ran);
    // Ctrl+M runs the Merge Field command, which blocks in the modal picker until the queued drive
    // closes it; only then does the next line run.
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    // The whole of {Customer.Name} is replaced and the new reference left selected; Balance
    // belongs to the report's own pipeline, so its pipeline is not named.
    EXPECT_EQ(FText->Caption(), QStringLiteral("Dear {Balance:$#,0.00}, you owe"));
    EXPECT_EQ(theText->textCursor().selectedText(), QStringLiteral("{Balance:$#,0.00}"));

    // Cancel leaves the text as it was.
    ran = false;
    whenPickerOpens(
        [](TVandrelMergeFieldProperties *form) {
            chooseWithMouse(control<QComboBox>(form, "thePipeline"), QStringLiteral("Orders"));
            chooseWithMouse(control<QComboBox>(form, "theField"), QStringLiteral("Total"));
            QTest::mouseClick(control<QPushButton>(form, "btnCancel"), Qt::LeftButton);
        },
        &ran);
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_EQ(FText->Caption(), QStringLiteral("Dear {Balance:$#,0.00}, you owe"));

    // At the end, outside any reference: a blank picker, and the reference of another pipeline goes in
    // at the caret with its pipeline named.
    theText->moveCursor(QTextCursor::End);
    ran = false;
    whenPickerOpens(
        [](TVandrelMergeFieldProperties *form) {
            EXPECT_EQ(control<QComboBox>(form, "theField")->currentIndex(), -1);
            chooseWithMouse(control<QComboBox>(form, "thePipeline"), QStringLiteral("Orders"));
            chooseWithMouse(control<QComboBox>(form, "theField"), QStringLiteral("OrderNo"));
            // Space on the OK button presses it, covering the keyboard path as well as the click
            // used above.
            QTest::keyClick(control<QPushButton>(form, "btnOk"), Qt::Key_Space);
        },
        &ran);
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    // Orders is not the report's pipeline, so its name stays in the inserted reference.
    EXPECT_EQ(FText->Caption(), QStringLiteral("Dear {Balance:$#,0.00}, you owe{Orders.OrderNo}"));
    editor->close();
}

TEST_F(PickerTest, MergeFieldOnATextWithoutOwnerTellsWhyAndChangesNothing)
{
    TQxText orphan;
    orphan.SetMergeEnabled(true);
    orphan.SetCaption(QStringLiteral("Hello {Name}"));
    // The editor is built directly on the ownerless text and registered as its properties editor.
    auto *editor = new TVandrelTextProperties(nullptr, &orphan);
    orphan.SetPropertiesEditor(editor);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QString message;
    // The modal window must be a message box; its text is kept and the box accepted so the command
    // can return.
    QTimer::singleShot(0, [&message] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "a message, not the picker";
        message = box->text();
        box->accept();
    });
    auto *theText = control<QPlainTextEdit>(editor, "theText");
    theText->moveCursor(QTextCursor::End);
    // With no owner, the command shows the owner error instead of a picker, and the caption stays
    // as it was.
    QTest::keyClick(theText, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(message, QStringLiteral("UltimateOwner property cannot be nil"));
    EXPECT_EQ(orphan.Caption(), QStringLiteral("Hello {Name}"));
    editor->close();
    // Runs deferred deletions before the stack-held orphan goes out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------------------
// The display-format picker
// ---------------------------------------------------------------------------------------------------

TEST_F(PickerTest, DisplayFormatPickerWritesTheFormatAtOnce)
{
    // Created on the same band as FText and bound to Balance, a currency field, with a starting
    // format of 0.00.
    auto *amount = new TQxDBText(FText->Band());
    amount->SetName(QStringLiteral("Amount"));
    amount->SetDataPipeline(FCustomer);
    amount->SetDataField(QStringLiteral("Balance"));
    amount->SetDisplayFormat(QStringLiteral("0.00"));
    int repaints = 0;
    // Counts DesignControlInvalidated signals so the test can see that a format change asks for a
    // repaint.
    QObject::connect(amount, &TppComponent::DesignControlInvalidated, [&repaints] { ++repaints; });

    TVandrelDisplayFormatProperties form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Display Formats"));
    EXPECT_EQ(control<QLabel>(&form, "lbFormat")->text(), QStringLiteral("Display Format"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Binding the control fills the edit from its current format and the samples from the type of
    // Balance.
    form.SetTheControl(amount);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *format = control<QLineEdit>(&form, "theFormat");
    auto *samples = control<TVandrelFormatSampleList>(&form, "FormatSamples");
    EXPECT_EQ(format->text(), QStringLiteral("0.00"));
    EXPECT_EQ(amount->DisplayFormat(), QStringLiteral("0.00"));
    EXPECT_TRUE(formatsOf(samples).contains(QStringLiteral("&CWords"))) << "currency samples";

    // Each keystroke is in the component, which repaints.
    format->setFocus();
    // End and then 0 append to 0.00, so the component holds 0.000 straight away, with no OK
    // pressed.
    QTest::keyClick(format, Qt::Key_End);
    QTest::keyClick(format, Qt::Key_0);
    EXPECT_EQ(amount->DisplayFormat(), QStringLiteral("0.000"));
    EXPECT_GT(repaints, 0);
    const int sample = rowOfFormat(samples, QStringLiteral("&CWords"));
    ASSERT_GE(sample, 0);
    clickRow(samples, sample);
    EXPECT_EQ(format->text(), QStringLiteral("&CWords"));
    EXPECT_EQ(amount->DisplayFormat(), QStringLiteral("&CWords"));
    saveScreenshot(&form, "display-format-picker");

    // Clearing the edit clears the format; closing keeps it.
    format->setFocus();
    format->selectAll();
    QTest::keyClick(format, Qt::Key_Delete);
    EXPECT_EQ(amount->DisplayFormat(), QString());
    // Closing the form leaves the cleared format in the component instead of restoring 0.00.
    form.close();
    EXPECT_EQ(amount->DisplayFormat(), QString());
}

TEST_F(PickerTest, DisplayFormatPickerOffersTheSamplesForTheFieldsType)
{
    auto *joined = new TQxDBText(FText->Band());
    joined->SetDataPipeline(FCustomer);
    joined->SetDataField(QStringLiteral("Joined"));
    auto *unbound = new TQxDBText(FText->Band());
    // A date-bound text is offered date samples but not money ones; an unbound text is offered
    // only the samples valid for any value, such as &Case U.
    const struct
    {
        const char *situation;
        TVandrelCustomComponent *component;
        const char *offered;
        const char *notOffered;
    } cases[] = {
        {"a date field", joined, "mmmm d, yyyy", "#,0.00;(#,0.00)"},
        // Without pipeline or field: only the options every value takes.
        {"no field", unbound, "&Case U", "mmmm d, yyyy"},
    };
    for (const auto &c : cases) {
        // A new form per case, never shown; SetTheControl alone fills its sample list.
        TVandrelDisplayFormatProperties form;
        form.SetTheControl(c.component);
        const QStringList formats = formatsOf(control<TVandrelFormatSampleList>(&form, "FormatSamples"));
        EXPECT_TRUE(formats.contains(QLatin1String(c.offered))) << c.situation;
        EXPECT_FALSE(formats.contains(QLatin1String(c.notOffered))) << c.situation;
    }
    // No component: nothing bound, nothing written.
    TVandrelDisplayFormatProperties form;
    // With no control bound, the typed format has nowhere to go and TheControl stays null.
    form.SetTheControl(nullptr);
    QTest::keyClicks(control<QLineEdit>(&form, "theFormat"), QStringLiteral("0"));
    EXPECT_EQ(form.TheControl(), nullptr);
}
