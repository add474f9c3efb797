// tests/editors/SystemFieldsEditorDesignerTest.cpp — the system pipeline's field editor, opened from the
// designer's Data pane and driven with synthesized mouse and keyboard: fields added, renamed, retyped,
// resized, retagged and removed, built-in values kept as they must be, names refused that the stored
// list could not keep; checked by the pipeline, the saved template and the page the saved module prints.
#include "Source/controls/VandrelSupportControls.h"
#include "Source/pipes/VandrelPipes.h"
#include "Source/pipes/VandrelSystemPipelineFieldEditorForm.h"
#include "tests/editors/EditorInDesignerFixture.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/Screenshots.h"

#include <QScreen>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

using namespace editortest;

namespace {

// A module whose report prints, once, fields of the system pipeline that the test makes: a field of the
// application's own, a renamed built-in, a built-in chosen for a new field, and the engine version.
QString systemModuleText(const QString &database)
{
    return QStringLiteral(R"(object Shop: TDataModule
%1  object ppSystemInfo: TQxSystemPipeline
    Report = Listing
  end
  object Listing: TppReport
    DataPipeline = ppSystemInfo
    Units = 1
    object Detail: TppDetailBand
      Height = 40000
      object RegionText: TQxText
        Left = 0
        Top = 0
        Width = 150000
        Height = 6000
        Caption = 'Region [{ppSystemInfo.Region}]'
        MergeEnabled = True
      end
      object PrintedByText: TQxText
        Left = 0
        Top = 8000
        Width = 150000
        Height = 6000
        Caption = 'Printed by [{ppSystemInfo.Printed By}]'
        MergeEnabled = True
      end
      object HostText: TQxText
        Left = 0
        Top = 16000
        Width = 150000
        Height = 6000
        Caption = 'Host [{ppSystemInfo.Host}]'
        MergeEnabled = True
      end
      object EngineText: TQxText
        Left = 0
        Top = 24000
        Width = 150000
        Height = 6000
        Caption = 'Engine [{ppSystemInfo.Report Engine Version}]'
        MergeEnabled = True
      end
    end
  end
end
)")
        .arg(orderListingData(database));
}

QString userName()
{
    const passwd *user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

QStringList listed(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// The whole screen, menus that are open included, when screenshots are asked for.
class SystemFieldsEditorInDesignerTest : public EditorInDesignerTest
{
protected:
    void openSystemModule()
    {
        modulePath = path("system.rtm");
        writeFile(modulePath, systemModuleText(FDatabase).toUtf8());
        ASSERT_TRUE(window->OpenFile(modulePath));
    }

    TQxSystemPipeline *pipeline() const
    {
        return window->Document()->Root()->findChild<TQxSystemPipeline *>(QStringLiteral("ppSystemInfo"));
    }

    // Right-clicks the pipeline's row in the Data pane and clicks "Fields Editor" in the menu that
    // opens. The editor then showing, made the active window; nullptr (with a failure) when none shows.
    TVandrelSystemPipelineFieldEditor *openFromDataPane()
    {
        QTreeWidget *tree = window->DataTree();
        QTreeWidgetItem *row = findRow(tree, {QStringLiteral("ppSystemInfo")});
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        const QPoint at = tree->visualItemRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        QAction *command = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Fields Editor"))
                command = action;
        }
        EXPECT_NE(command, nullptr) << "no Fields Editor on the pipeline's row";
        if (!command) {
            menu->close();
            return nullptr;
        }
        QTest::mouseMove(menu, menu->actionGeometry(command).center());
        saveScreenScreenshot(QStringLiteral("01-data-pane-fields-editor-command"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        return shown();
    }

    TVandrelSystemPipelineFieldEditor *shown()
    {
        auto *editor = qobject_cast<TVandrelSystemPipelineFieldEditor *>(pipeline()->FieldEditorForm);
        EXPECT_NE(editor, nullptr) << "the pipeline's FieldEditorForm is no field editor";
        if (!editor)
            return nullptr;
        EXPECT_TRUE(editor->isVisible());
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }

    // Clicks the list entry with that name.
    void select(QWidget *editor, const QString &name)
    {
        auto *list = control<QListWidget>(editor, "FieldList");
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        clickRow(list, list->row(found.first()));
        ASSERT_EQ(control<QLabel>(editor, "lbProperties")->text(), QStringLiteral("Properties: ") + name);
    }

    // The pipeline's entry of that name, by value; a failure when there is none.
    tQxSystemField entry(const QString &name) const
    {
        const int index = pipeline()->IndexOfFieldEntry(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return index < 0 ? tQxSystemField {} : pipeline()->FieldEntries.at(index);
    }

    QString refusal(QWidget *editor) const
    {
        auto *label = control<QLabel>(editor, "lbRefusal");
        return label->isVisible() ? label->text() : QString();
    }
};

} // namespace

TEST_F(SystemFieldsEditorInDesignerTest, FieldsMadeInTheEditorAreSavedWithTheReportAndPrint)
{
    const auto componentSet = loadComponentSet();
    openSystemModule();
    const QString host = QSysInfo::machineHostName();

    TVandrelSystemPipelineFieldEditor *editor = openFromDataPane();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("ppSystemInfo"));
    auto *list = control<QListWidget>(editor, "FieldList");
    // Every built-in field, by name without regard to case; nothing chosen yet.
    QStringList builtIns;
    for (const tQxSystemField &field : QxSystemPipelineBuiltInFields())
        builtIns.append(field.FieldName);
    std::sort(builtIns.begin(), builtIns.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed(list), builtIns);
    EXPECT_EQ(control<QLabel>(editor, "lbProperties")->text(), QStringLiteral("Properties:"));
    EXPECT_FALSE(control<QWidget>(editor, "pnlFieldProperties")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(editor, "btnRemove")->isEnabled());
    saveScreenScreenshot(QStringLiteral("02-fields-editor-opened-beside-the-designer"));

    // Add: a field of the application's own, named after its place, its name ready to be typed over.
    QTest::mouseClick(control<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
    auto *name = control<QLineEdit>(editor, "FieldName");
    auto *identifier = control<QComboBox>(editor, "FieldIdentifier");
    auto *type = control<QComboBox>(editor, "FieldType");
    auto *size = control<TQxNumericEdit>(editor, "DataSize");
    auto *width = control<TQxNumericEdit>(editor, "DisplayWidth");
    auto *tag = control<TQxNumericEdit>(editor, "FieldTag");
    EXPECT_EQ(pipeline()->FieldEntries.size(), 29);
    EXPECT_EQ(pipeline()->FieldEntries.last(), (tQxSystemField {"New Field (28)", dtInteger, 1, 0, 6, 4}));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("New Field (28)"));
    EXPECT_EQ(identifier->currentText(), QStringLiteral("1 (user defined)"));
    EXPECT_EQ(type->currentText(), QStringLiteral("Integer"));
    EXPECT_TRUE(size->isReadOnly()) << "an integer's size is its type's";
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), QStringLiteral("New Field (28)"));

    // Renamed by typing over the name; the Data pane lists the field under its new name at once.
    QTest::keyClicks(name, QStringLiteral("Region"));
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(entry(QStringLiteral("Region")).FieldIdentifier, 1);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Region"));
    EXPECT_EQ(control<QLabel>(editor, "lbProperties")->text(), QStringLiteral("Properties: Region"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return findRow(window->DataTree(), {QStringLiteral("ppSystemInfo"), QStringLiteral("Region")});
    }));

    // Each of its other controls once: a string of 40 characters, 7 wide, tag -12.
    chooseWithMouse(type, QStringLiteral("String"));
    EXPECT_EQ(entry(QStringLiteral("Region")).DataType, dtString);
    EXPECT_FALSE(size->isReadOnly()) << "a string's size is the user's";
    typeAndLeave(size, QStringLiteral("40"));
    auto *widthUp = control<TQxNumericSpinner>(editor, "DisplayWidthSetter")->upButton();
    QTest::mouseClick(widthUp, Qt::LeftButton);
    EXPECT_EQ(width->text(), QStringLiteral("7"));
    typeAndLeave(tag, QStringLiteral("-12"));
    EXPECT_EQ(entry(QStringLiteral("Region")), (tQxSystemField {"Region", dtString, 1, -12, 7, 40}));
    EXPECT_EQ(pipeline()->GetFieldDataType(QStringLiteral("Region")), dtString);
    EXPECT_EQ(pipeline()->FieldByName(QStringLiteral("Region"))->DisplayWidth(), 7)
        << "field objects rebuilt";
    saveScreenshot(editor, "03-fields-editor-user-field");

    // A second field takes the next identifier, and then the user name's: a string the system fills.
    QTest::mouseClick(control<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(pipeline()->FieldEntries.last().FieldName, QStringLiteral("New Field (29)"));
    EXPECT_EQ(pipeline()->FieldEntries.last().FieldIdentifier, 2);
    QTest::keyClicks(name, QStringLiteral("Printed By"));
    QTest::keyClick(name, Qt::Key_Tab);
    chooseWithMouse(identifier, QStringLiteral("Username [-8]"));
    EXPECT_EQ(entry(QStringLiteral("Printed By")), (tQxSystemField {"Printed By", dtString, -8, 0, 32, 256}));
    EXPECT_EQ(pipeline()->GetFieldValue(QStringLiteral("Printed By")).toString(), userName());
    // A built-in value keeps its type, size and tag; only its display width is the user's.
    EXPECT_FALSE(type->isEnabled());
    EXPECT_TRUE(size->isReadOnly());
    EXPECT_TRUE(tag->isReadOnly());
    EXPECT_FALSE(control<TQxNumericSpinner>(editor, "FieldTagSetter")->isEnabled());
    typeOver(tag, QStringLiteral("5"));
    typeOver(size, QStringLiteral("9"));
    QTest::keyClick(size, Qt::Key_Up); // the spinner's arrow key does nothing either
    EXPECT_EQ(entry(QStringLiteral("Printed By")), (tQxSystemField {"Printed By", dtString, -8, 0, 32, 256}));
    QTest::mouseClick(widthUp, Qt::LeftButton);
    EXPECT_EQ(entry(QStringLiteral("Printed By")).DisplayWidth, 33);
    saveScreenshot(editor, "04-fields-editor-built-in-value");

    // Names the stored list could not keep are refused, and say why; the field keeps its name.
    select(editor, QStringLiteral("Username"));
    const struct
    {
        const char *typed;
        const char *why;
    } refused[] = {
        {"region", "There is a field named \"Region\" already"},
        {"User, Name", "A field name holds no comma and no colon"},
        {"User:Name", "A field name holds no comma and no colon"},
        {"   ", "A field needs a name"},
    };
    for (const auto &r : refused) {
        typeAndLeave(name, QString::fromUtf8(r.typed));
        EXPECT_TRUE(refusal(editor).startsWith(QLatin1String(r.why))) << refusal(editor).toStdString();
        EXPECT_EQ(name->text(), QStringLiteral("Username")) << r.typed;
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Username")) << r.typed;
        if (&r == &refused[0])
            saveScreenshot(editor, "05-fields-editor-duplicate-name-refused");
    }
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(refusal(editor).startsWith(QLatin1String("A field needs a name")))
        << refusal(editor).toStdString();
    saveScreenshot(editor, "06-fields-editor-empty-name-refused");
    EXPECT_GE(pipeline()->IndexOfFieldEntry(QStringLiteral("Username")), 0);
    // A number beyond what a field keeps is refused too: each digit counts as it is typed, so the field
    // keeps the last number it could, and leaving the edit shows that one again.
    select(editor, QStringLiteral("Region"));
    typeOver(size, QStringLiteral("99999999999"));
    EXPECT_EQ(
        refusal(editor),
        QStringLiteral("Data Size takes a whole number from 0 to 2147483647: the field keeps 999999999."));
    QTest::keyClick(size, Qt::Key_Tab);
    EXPECT_EQ(size->text(), QStringLiteral("999999999"));
    EXPECT_EQ(entry(QStringLiteral("Region")).DataSize, 999999999);
    typeAndLeave(size, QStringLiteral("40"));
    EXPECT_EQ(refusal(editor), QString());
    EXPECT_EQ(entry(QStringLiteral("Region")).DataSize, 40);

    // A built-in field renamed yields what it did under its old name.
    select(editor, QStringLiteral("Computer Name"));
    typeAndLeave(name, QStringLiteral("Host"));
    EXPECT_EQ(entry(QStringLiteral("Host")).FieldIdentifier, -9);
    EXPECT_EQ(pipeline()->GetFieldValue(QStringLiteral("Host")).toString(), host);
    EXPECT_EQ(refusal(editor), QString());

    // Removing a field takes it out at once; the entry now in its place is chosen.
    select(editor, QStringLiteral("Document Name"));
    QTest::mouseClick(control<QPushButton>(editor, "btnRemove"), Qt::LeftButton);
    EXPECT_EQ(pipeline()->IndexOfFieldEntry(QStringLiteral("Document Name")), -1);
    EXPECT_FALSE(listed(list).contains(QStringLiteral("Document Name")));
    EXPECT_EQ(control<QLabel>(editor, "lbProperties")->text(), QStringLiteral("Properties: Host"));
    // A field added by mistake, removed again: the last entry of the list goes, its new last is chosen.
    // Its identifier is the one Printed By left free when it took the user name's, listed once.
    QTest::mouseClick(control<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(pipeline()->FieldEntries.last().FieldIdentifier, 2);
    EXPECT_EQ(identifier->currentText(), QStringLiteral("2 (user defined)"));
    int listedTwo = 0;
    for (int i = 0; i < identifier->count(); ++i)
        listedTwo += identifier->itemData(i).toInt() == 2 ? 1 : 0;
    EXPECT_EQ(listedTwo, 1);
    QTest::keyClicks(name, QStringLiteral("Zone"));
    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_EQ(list->currentRow(), list->count() - 1);
    QTest::mouseClick(control<QPushButton>(editor, "btnRemove"), Qt::LeftButton);
    EXPECT_EQ(pipeline()->IndexOfFieldEntry(QStringLiteral("Zone")), -1);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Vandrel Version"));
    EXPECT_EQ(pipeline()->FieldEntries.size(), 29);
    // Every entry still finds its own field after the removals.
    for (int row = 0; row < list->count(); ++row) {
        clickRow(list, row);
        EXPECT_EQ(name->text(), list->item(row)->text());
    }

    // The command again, from the Data menu: the open editor comes to the front, no second one opens.
    backToDesigner();
    chooseFromMenuBar({QStringLiteral("&Data"), QStringLiteral("Fields Editor")});
    EXPECT_EQ(shown(), editor);
    int editors = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        editors += qobject_cast<TVandrelSystemPipelineFieldEditor *>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(editors, 1);

    // Saved with the report, and printed from the saved module by the program on its own.
    backToDesigner();
    const QString saved = path("fields.rtm");
    const QStringList pages = saveAndPrintPages(saved);
    const QString text = QString::fromUtf8(fileBytes(saved));
    for (const char *stored : {":Region,1,10,7,40,-12", ":Printed By,-8,10,33,256,0", ":Host,-9,10,256,32,0",
                               ":Username,-8,10,256,32,0"})
        EXPECT_TRUE(text.contains(QLatin1String(stored))) << stored << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Document Name"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Zone"))) << text.toStdString();
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first().simplified();
    for (const QString &printed :
         {QStringLiteral("Region []"), QStringLiteral("Printed by [%1]").arg(userName()),
          QStringLiteral("Host [%1]").arg(host), QStringLiteral("Engine [1.0]")})
        EXPECT_TRUE(page.contains(printed)) << printed.toStdString() << " in " << page.toStdString();
}

TEST_F(SystemFieldsEditorInDesignerTest, TheEditorClosesWithItsPipelineAndAnUndoneDesign)
{
    const auto componentSet = loadComponentSet();
    openSystemModule();
    QPointer<TVandrelSystemPipelineFieldEditor> editor = openFromDataPane();
    ASSERT_FALSE(editor.isNull());

    // The field made in the editor is one step of undo, taken in when the designer is active again.
    QTest::mouseClick(control<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
    backToDesigner();
    EXPECT_NE(window->Document()->Text().indexOf(QLatin1String("New Field (28)")), -1);
    EXPECT_TRUE(window->Document()->IsModified());
    // Undone, the design is built again without it: the editor of the pipeline that went closes with it.
    window->Document()->UndoStack()->undo();
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(pipeline()->FieldEditorForm, nullptr);
    EXPECT_EQ(pipeline()->IndexOfFieldEntry(QStringLiteral("New Field (28)")), -1);

    // Closed by the user, the editor lets go of the pipeline; the next command opens a new one.
    editor = openFromDataPane();
    ASSERT_FALSE(editor.isNull());
    editor->close();
    runDeferredDeletes();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(pipeline()->FieldEditorForm, nullptr);
    // A double click on the pipeline's row edits it as Edit… does: with the pipeline's own editor.
    QTreeWidget *tree = window->DataTree();
    QTreeWidgetItem *row = findRow(tree, {QStringLiteral("ppSystemInfo")});
    ASSERT_NE(row, nullptr);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    EXPECT_NE(shown(), nullptr);
}

TEST(SystemFieldsEditor, RefusesToOpenWithoutAPipeline)
{
    ensureGuiTestApplication();
    try {
        TVandrelSystemPipelineFieldEditor editor(nullptr, nullptr);
        ADD_FAILURE() << "opened without a pipeline";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("ERROR: A pipeline is required"));
    }
}
