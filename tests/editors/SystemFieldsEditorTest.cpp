// tests/editors/SystemFieldsEditorTest.cpp — the system pipeline's field editor on a pipeline of its
// own, driven with synthesized mouse and keyboard: how added fields are named and numbered, what a
// chosen identifier makes of a field, what removing leaves selected, and a second showing.
#include "Source/controls/VandrelSupportControls.h"
#include "Source/pipes/VandrelPipes.h"
#include "Source/pipes/VandrelSystemPipelineFieldEditorForm.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/WidgetDriving.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace testing_support;

namespace {

class SystemFieldsEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        FPipeline = std::make_unique<TQxSystemPipeline>();
    }
    void TearDown() override
    {
        FPipeline.reset(); // closes the editor
        runDeferredDeletes();
        EXPECT_TRUE(FEditor.isNull());
    }

    // Opens the editor on the pipeline as the designer's command does, the active window.
    QWidget *open()
    {
        FEditor = TVandrelSystemPipelineFieldEditor::ShowFor(FPipeline.get());
        FEditor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FEditor));
        return FEditor;
    }

    void clickAdd() { QTest::mouseClick(control<QPushButton>(FEditor, "btnAdd"), Qt::LeftButton); }
    void clickRemove() { QTest::mouseClick(control<QPushButton>(FEditor, "btnRemove"), Qt::LeftButton); }
    QListWidget *list() const { return control<QListWidget>(FEditor, "FieldList"); }

    void select(const QString &name)
    {
        const QList<QListWidgetItem *> found = list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        clickRow(list(), list()->row(found.first()));
    }

    // Adds a field and types its name over the made-up one.
    void addNamed(const QString &name)
    {
        clickAdd();
        auto *edit = control<QLineEdit>(FEditor, "FieldName");
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    tQxSystemField field(const QString &name) const
    {
        const int index = FPipeline->IndexOfFieldEntry(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return index < 0 ? tQxSystemField {} : FPipeline->FieldEntries.at(index);
    }

    std::unique_ptr<TQxSystemPipeline> FPipeline;
    QPointer<QWidget> FEditor;
};

} // namespace

TEST_F(SystemFieldsEditorTest, AddedFieldsAreNamedAfterTheirPlaceAndNumberedAfterTheLargestIdentifier)
{
    open();
    for (int i = 0; i < 3; ++i)
        clickAdd();
    ASSERT_EQ(FPipeline->FieldEntries.size(), 31);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FPipeline->FieldEntries.at(28 + i),
                  (tQxSystemField {QStringLiteral("New Field (%1)").arg(28 + i), dtInteger, 1 + i, 0, 6, 4}));
    }
    // The place of the next field is 30 again once one is gone; its name is the next one free, so that
    // no two fields share a name.
    select(QStringLiteral("New Field (28)"));
    clickRemove();
    clickAdd();
    EXPECT_EQ(FPipeline->FieldEntries.last().FieldName, QStringLiteral("New Field (31)"));
    EXPECT_EQ(FPipeline->FieldEntries.last().FieldIdentifier, 4);
    // The host's field objects follow: the new field is offered, the removed one not.
    QStringList offered;
    ASSERT_TRUE(FPipeline->GetFieldNames(offered));
    EXPECT_TRUE(offered.contains(QStringLiteral("New Field (31)")));
    EXPECT_FALSE(offered.contains(QStringLiteral("New Field (28)")));
    EXPECT_EQ(FPipeline->FieldCount(), 31);
}

TEST_F(SystemFieldsEditorTest, AChosenIdentifierGivesTheFieldItsTypeWidthAndSize)
{
    open();
    auto *identifier = control<QComboBox>(FEditor, "FieldIdentifier");
    auto *tag = control<TQxNumericEdit>(FEditor, "FieldTag");
    const struct
    {
        const char *choice;
        tQxSystemField expected; // name, type, identifier, tag, width, size
    } cases[] = {
        {"Current Date & Time [-2]", {"Made", dtDateTime, -2, 0, 8, 8}},
        {"Page Number In Group [-28]", {"Made", dtLongint, -28, 0, 6, 4}},
        {"Copy Count [-6]", {"Made", dtLongint, -6, 0, 6, 4}},
        {"Report Name [-10]", {"Made", dtString, -10, 0, 32, 256}},
        {"Vandrel Version [-17]", {"Made", dtString, -17, 0, 32, 256}},
        {"Application Title [-26]", {"Made", dtString, -26, 0, 256, 256}},
        {"Auto Search Description [-29]", {"Made", dtString, -29, 0, 256, 256}},
    };
    for (const auto &c : cases) {
        addNamed(QStringLiteral("Made"));
        typeAndLeave(tag, QStringLiteral("7")); // a built-in value hands over no tag
        chooseWithMouse(identifier, QString::fromUtf8(c.choice));
        EXPECT_EQ(field(QStringLiteral("Made")), c.expected) << c.choice;
        EXPECT_EQ(tag->text(), QStringLiteral("0")) << c.choice;
        clickRemove();
    }

    // A field of the application's that takes another's identifier takes its shape too, and keeps its
    // tag: both are asked for the same value, the tag telling them apart.
    addNamed(QStringLiteral("Amount"));
    chooseWithMouse(control<QComboBox>(FEditor, "FieldType"), QStringLiteral("String"));
    typeAndLeave(control<TQxNumericEdit>(FEditor, "DataSize"), QStringLiteral("20"));
    typeAndLeave(control<TQxNumericEdit>(FEditor, "DisplayWidth"), QStringLiteral("9"));
    const qint32 amountIdentifier = field(QStringLiteral("Amount")).FieldIdentifier;
    addNamed(QStringLiteral("Amount In Words"));
    typeAndLeave(tag, QStringLiteral("5"));
    chooseWithMouse(identifier, QStringLiteral("%1 (user defined)").arg(amountIdentifier));
    EXPECT_EQ(field(QStringLiteral("Amount In Words")),
              (tQxSystemField {"Amount In Words", dtString, amountIdentifier, 5, 9, 20}));
    QStringList asked;
    FPipeline->OnGetValue = [&](QObject *, const QString &name, qint32 id, qint32 fieldTag, Variant &value) {
        asked.append(QStringLiteral("%1/%2/%3").arg(name).arg(id).arg(fieldTag));
        value = Variant(QStringLiteral("one hundred"));
    };
    EXPECT_EQ(FPipeline->GetFieldValue(QStringLiteral("Amount In Words")).toString(),
              QStringLiteral("one hundred"));
    EXPECT_EQ(asked, QStringList {QStringLiteral("Amount In Words/%1/5").arg(amountIdentifier)});
}

TEST_F(SystemFieldsEditorTest, RemovingTheLastEntrySelectsTheNewLastAndTheOnlyOneSelectsNothing)
{
    FPipeline->ReleaseFieldList();
    FPipeline->MakeFieldEntry(QStringLiteral("Alpha"), 1, 0, dtString, 6, 10);
    FPipeline->MakeFieldEntry(QStringLiteral("Beta"), 2, 0, dtString, 6, 10);
    open();
    auto *properties = control<QLabel>(FEditor, "lbProperties");
    // The identifiers the pipeline's own fields use are offered beside the built-in ones.
    auto *identifier = control<QComboBox>(FEditor, "FieldIdentifier");
    EXPECT_GE(identifier->findText(QStringLiteral("user defined [1]")), 0);
    EXPECT_GE(identifier->findText(QStringLiteral("user defined [2]")), 0);

    select(QStringLiteral("Beta"));
    clickRemove();
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(properties->text(), QStringLiteral("Properties: Alpha"));
    clickRemove();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_TRUE(FPipeline->FieldEntries.isEmpty());
    EXPECT_EQ(properties->text(), QStringLiteral("Properties:"));
    EXPECT_FALSE(control<QWidget>(FEditor, "pnlFieldProperties")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(FEditor, "btnRemove")->isEnabled());
    EXPECT_EQ(FPipeline->GetFieldList(), QString());
}

TEST_F(SystemFieldsEditorTest, ASecondShowingKeepsTheSelectionAndTheLists)
{
    open();
    addNamed(QStringLiteral("Region"));
    select(QStringLiteral("Username"));
    auto *identifier = control<QComboBox>(FEditor, "FieldIdentifier");
    const int identifiers = identifier->count();
    FEditor->hide();
    // Fields made meanwhile in code show in the list only when the editor is opened anew.
    FPipeline->MakeFieldEntry(QStringLiteral("Made In Code"), 9, 0, dtString, 6, 10);
    EXPECT_EQ(TVandrelSystemPipelineFieldEditor::ShowFor(FPipeline.get()), FEditor.data());
    EXPECT_TRUE(FEditor->isVisible());
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Username"));
    EXPECT_EQ(control<QLabel>(FEditor, "lbProperties")->text(), QStringLiteral("Properties: Username"));
    EXPECT_EQ(identifier->count(), identifiers);
    EXPECT_EQ(identifier->currentText(), QStringLiteral("Username [-8]"));
    EXPECT_EQ(list()->count(), 29);
}
